// The reward pad's bar.
#include "game/idle/RewardBtn.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/data/Reflection.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Image.h"
#include "game/idle/RewardOnVideo.h"

namespace game {

// Turns time spent on a pad into one request for a reward. The trigger callbacks set and clear the
// player flag and move the pad, while Update fills or drains the bar from that flag and calls the
// reward when it is full. The reward calls ResetBar at payout, which clears both progress and
// flag.
void RewardBtn::ResetBar() {
    t = 0.0f;
    flag = false;
    if (engine::Image* bar = FillBar.get()) bar->SetFillAmount(0.0f);
}

void RewardBtn::Update() {
    const float dt = engine::Time::deltaTime();
    if (flag && t <= 1.0f) {
        t += kFillRate * dt;
        // Asked once: t stays above 1 while the player remains.
        if (t >= 1.0f)
            if (RewardOnVideo* reward = Item.get()) reward->UpgradeViaVideo();
    }
    // A full bar empties in a third of a second, against two thirds to fill.
    if (!flag && t >= 0.0f) t = std::max(0.0f, t - kDrainRate * dt);
    if (t >= 0.0f && t <= 1.0f)
        if (engine::Image* bar = FillBar.get()) bar->SetFillAmount(t);
}

// Progress is kept and drains once updates resume.
void RewardBtn::OnDisable() { flag = false; }

void RewardBtn::SinkPad(float from, float to, float seconds) {
    // Stops the previous move so two tweens never pull on the pad's height together.
    padTween_.Kill();
    if (engine::GameObject* pad = Btn.get()) padTween_ = engine::Tweens::DoLocalMoveY(*pad, to, seconds).From(from);
}

void RewardBtn::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    SinkPad(0.1f, -0.1f, 0.15f);
    flag = true;
}

void RewardBtn::OnTriggerExit(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    SinkPad(-0.1f, 0.1f, 0.3f);
    flag = false;
}

void RewardBtn::Reflect(engine::TypeBuilder<RewardBtn>& b) {
    b.Inherit<Stall>()
        .Field("Btn", &RewardBtn::Btn)
        .Field("FillBar", &RewardBtn::FillBar)
        .Field("Item", &RewardBtn::Item)
        .Field("flag", &RewardBtn::flag)
        .Field("t", &RewardBtn::t)
        .Method("ResetBar", &RewardBtn::ResetBar);
}

}  // namespace game
