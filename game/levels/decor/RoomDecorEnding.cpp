// Sending the boxes into the room and opening them.
#include "game/levels/decor/RoomDecorEnding.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Input.h"
#include "game/levels/decor/RoomDecorManager.h"
#include "game/meter/MeterScene.h"

namespace game {

// Runs the room-decor ending from the pile of boxes to the finished room. InitEnding starts a
// routine that sends the boxes off from the top of the pile down, then arms the tap prompt. From
// there Update turns a tap into ClickOpen, whose swell ends in Open, and Open lowers `a` and lets
// the next tap in. Box positions are looked up afresh in the level's pile at each stage, so the
// pile must keep its order while the ending runs.
RoomDecorManager* RoomDecorEnding::Pile() const {
    const GameManager* manager = meter::Manager();
    return manager ? manager->roomDecor.get() : nullptr;
}

// Returns null for a bad index, which is logged, and also for an entry whose reference is empty,
// which is not.
engine::GameObject* RoomDecorEnding::RoomItem(int index) const {
    if (index >= 0 && index < static_cast<int>(roomItems.size())) return roomItems[static_cast<std::size_t>(index)].get();
    engine::Log::Error(engine::Concat("RoomDecorEnding on '", gameObject().transform().path(), "' has no room item ", index));
    return nullptr;
}

void RoomDecorEnding::InitEnding() {
    SetShown(EndingCam, true);
    StartRoutine(DisplaceBoxes());
}

engine::Routine RoomDecorEnding::DisplaceBoxes() {
    RoomDecorManager* pile = Pile();
    const int count = pile ? static_cast<int>(pile->boxes.size()) : 0;
    j = count - 1;
    while (j >= 0) {
        pile = Pile();
        // Looked up again after each wait, because the level may have dropped the pile or this box
        // meanwhile; a lost box still takes its turn of 0.3 s.
        DecorBoxe* box = pile && j < static_cast<int>(pile->boxes.size()) ? pile->boxes[static_cast<std::size_t>(j)].get() : nullptr;
        if (box) {
            engine::GameObject& object = box->gameObject();
            engine::Tweens::DoScale(object, object.transform().localScale() * 3.0f, kGrowSeconds);
            if (const engine::GameObject* place = RoomItem(box->Index)) {
                const glm::vec3 to = place->transform().position() + glm::vec3(0.0f, kLandHeight, 0.0f);
                engine::Tweens::DoJump(object, to, kJumpHeight, 1, kJumpSeconds);
            }
        }
        --j;
        // Also waits after the last box: three boxes leave at 0, 0.3 and 0.6 s, and the prompt
        // comes at 0.9 s.
        co_await engine::Wait{kWait};
    }
    if (count == 0) {
        // Nothing to open: the room stays empty, and the level is won all the same, since this
        // ending never fails.
        if (GameManager* manager = meter::Manager()) manager->LvlComplete(kLeaveDelay);
        co_return;
    }
    // Opening starts again from the top of the pile: with three boxes `a` runs 2, 1, 0 and ends at
    // -1.
    a = count - 1;
    OpenBoxes_Click();
}

void RoomDecorEnding::OpenBoxes_Click() {
    SetShown(TapText, true);
    canClick = true;
}

void RoomDecorEnding::Update() {
    // Open sets canClick even after the last box, so the test of `a` is what makes later taps do
    // nothing.
    if (!canClick || a < 0 || !engine::Input::GetMouseButtonDown(0)) return;
    ClickOpen();
    SetShown(TapText, false);
    canClick = false;
}

void RoomDecorEnding::ClickOpen() {
    RoomDecorManager* pile = Pile();
    // Kept by value for the callback, which runs half a second later and must open the box that
    // swelled.
    const int at = a;
    DecorBoxe* box = pile && at < static_cast<int>(pile->boxes.size()) ? pile->boxes[static_cast<std::size_t>(at)].get() : nullptr;
    if (box) {
        engine::GameObject& object = box->gameObject();
        engine::Tweens::DoScale(object, object.transform().localScale() * 1.5f, kSwellSeconds)
            .SetEase(engine::Ease::OutCirc)
            .OnComplete([self = engine::Ref<RoomDecorEnding>(this), at] {
                if (self) self->Open(at);
            });
    } else {
        Open(at);  // a box the level lost still counts, so that the ending goes on
    }
    // Counted from the tap, not from the opening: of the 3 s before leaving, the swell takes 0.5 s
    // and about 2.5 s remain to see the last piece.
    if (at <= 0) {
        if (GameManager* manager = meter::Manager()) manager->LvlComplete(kLeaveDelay);
    }
}

void RoomDecorEnding::Open(int at) {
    RoomDecorManager* pile = Pile();
    DecorBoxe* box = pile && at >= 0 && at < static_cast<int>(pile->boxes.size()) ? pile->boxes[static_cast<std::size_t>(at)].get() : nullptr;
    if (box) {
        const glm::vec3 where = box->transform().position();
        meter::Burst(ParticleType::Poof, where);
        if (ParticleManager* effects = ParticleManager::Instance.get())
            effects->spawnParticles(ParticleType::ConfettiBlast, where, glm::vec3(0.0f), nullptr, false, glm::vec3(3.0f));
        meter::PlaySound(SoundType::Pick3, 1.0f);
        // Hidden but left in the pile, so the positions of the boxes below still match `a`.
        box->gameObject().SetActive(false);
        SetShown(RoomItem(box->Index), true);
    }
    a -= 1;
    canClick = true;
    if (a >= 0) SetShown(TapText, true);
}

void RoomDecorEnding::Reflect(engine::TypeBuilder<RoomDecorEnding>& t) {
    t.Field("roomItems", &RoomDecorEnding::roomItems)
        .Field("EndingCam", &RoomDecorEnding::EndingCam)
        .Field("TapText", &RoomDecorEnding::TapText)
        .Field("j", &RoomDecorEnding::j)
        .Field("a", &RoomDecorEnding::a)
        .Field("canClick", &RoomDecorEnding::canClick)
        .Method("InitEnding", &RoomDecorEnding::InitEnding);
}

}  // namespace game
