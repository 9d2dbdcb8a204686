// The level HUD's two small elements: the progress bar that trails the runner from the level's
// start to the finish line, and the level number text ("01", "02", ... "10").
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
template <class C>
class TypeBuilder;
class Image;
class Text;
}  // namespace engine

namespace game {

/// Fills `progressBar` with the runner's share of the straight-line distance from the current
/// level's StartingPosition to the level controller's FinishLine. The fill eases towards that
/// share (factor 2·dt a frame), so it never jumps; behind the start it is empty, and once she is
/// past the finish line (levels whose run goes on) it stays full.
class levelProgressBar : public engine::Component {
public:
    /// The bar; its fill amount is the bar's length.
    engine::Ref<engine::Image> progressBar;
    /// World units from the level's start to the finish line, taken when the bar first runs (or,
    /// while either end is still missing then, on the first frame both are there).
    float totalDistance = 0.0f;
    /// World units from the runner to the finish line, this frame; negative once she is past it
    /// (beyond the plane through the finish line square to the start-to-finish direction).
    float distanceToFinish = 0.0f;
    /// The fill the bar moves towards, 0..1.
    float progress = 0.0f;

    void Start() override;
    void Update() override;

    static void Reflect(engine::TypeBuilder<levelProgressBar>& t);

private:
    bool MeasureTrack();
    bool measured_ = false;
    glm::vec3 direction_{0.0f, 0.0f, 1.0f};  // start to finish, unit length
};

/// Writes PreString and the level number (VisibleLevelId + offset + 1, two digits at least) into
/// `txt` each time it is enabled; it does not change while shown.
class LevelId_Text : public engine::Component {
public:
    engine::Ref<engine::Text> txt;
    /// Put before the number. Empty by default.
    std::string PreString;
    /// Added to the level number. 0 by default.
    int offset = 0;

    void OnEnable() override;

    static void Reflect(engine::TypeBuilder<LevelId_Text>& t);
};

}  // namespace game
