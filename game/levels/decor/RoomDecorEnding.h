// The room-decor ending, the level controller's decorEnding: the ending camera shows the empty
// room, the boxes of the pile grow and jump one by one (top first, one every 0.3 s) to the places
// of their furniture, and a prompt asks for a tap. Each tap opens one box, top of the pile first:
// it swells for 0.5 s, bursts in a puff and confetti, and its furniture appears. The tap on the
// last box completes the level. An ending reached with no box completes the level at once.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/core/LevelParts.h"

namespace engine {
template <class C>
class TypeBuilder;
}

namespace game {

class RoomDecorManager;

class RoomDecorEnding : public RoomDecorEndingBase {
public:
    /// Seconds between two boxes leaving the pile, and of a box's growth and jump.
    static constexpr float kWait = 0.3f;
    static constexpr float kGrowSeconds = 1.0f;
    static constexpr float kJumpSeconds = 2.0f;
    static constexpr float kJumpHeight = 3.0f;
    /// Height over its furniture where a box lands.
    static constexpr float kLandHeight = 0.75f;
    /// Seconds of the swell before a box opens.
    static constexpr float kSwellSeconds = 0.5f;
    /// Seconds from the last tap to leaving the scene.
    static constexpr float kLeaveDelay = 3.0f;

    /// The room's furniture, hidden until revealed; entry k is shown by a box of Index k.
    std::vector<engine::Ref<engine::GameObject>> roomItems;
    /// The ending camera, shown when the ending starts.
    engine::Ref<engine::GameObject> EndingCam;
    /// The prompt that asks for a tap.
    engine::Ref<engine::GameObject> TapText;
    /// The box now being displaced.
    int j = 0;
    /// The box the next tap opens; -1 when none is left.
    int a = -1;
    /// A tap is taken.
    bool canClick = false;

    void InitEnding() override;

    void Update() override;

    static void Reflect(engine::TypeBuilder<RoomDecorEnding>& t);

private:
    RoomDecorManager* Pile() const;
    engine::Routine DisplaceBoxes();
    void OpenBoxes_Click();
    void ClickOpen();
    void Open(int at);
    engine::GameObject* RoomItem(int index) const;
};

}  // namespace game
