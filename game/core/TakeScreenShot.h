// The screenshot button at the end of a level: saves a still of the main camera's view (no
// interface) as "<LevelNo>.png" beside the save file, shows the "taken" picture and completes
// the level a second later.
#pragma once

#include <filesystem>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
template <class C>
class TypeBuilder;
}

namespace game {

class TakeScreenShot : public engine::Component {
public:
    /// Pixels. 640 × 480 by default.
    int desiredWidth = 640;
    int desiredHeight = 480;
    /// Shown once the picture is taken; may be absent.
    engine::Ref<engine::GameObject> clickedImage;

    /// Where the picture of the current level goes; empty when progress is kept in memory only
    /// (there is no data folder to write to).
    static std::filesystem::path ScreenshotPath();

    /// Bound to the button. A picture that cannot be taken or written is reported; the level
    /// completes all the same.
    void CaptureImage();

    static void Reflect(engine::TypeBuilder<TakeScreenShot>& t);
};

}  // namespace game
