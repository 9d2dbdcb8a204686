/*
 * Brings the counter from the shared `oldvalue` to the saved total. While the two differ, Update
 * first runs `d` down, then adds frame time to `t` and shows values in between; once `t` reaches 1
 * it stores the total in `oldvalue`, which ends the count and rearms the delay.
 */
#include "game/meta/UIUpdate.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/data/Reflection.h"
#include "engine/ui/Text.h"
#include "game/core/GameData.h"

namespace game {

engine::WorldLocal<int> UIUpdate::oldvalue{0};

void UIUpdate::Show(int value) {
    lastVisible = value;
    if (Text) Text->text = GameData::Sortrn(static_cast<float>(value));
}

void UIUpdate::OnEnable() {
    Show(GameData::Coins());
    d = Delay;
}

void UIUpdate::Update() {
    const int n = GameData::Coins();
    if (n == oldvalue) return;
    const float dt = engine::Time::deltaTime();
    if (d > 0.0f) {
        d -= dt;
        return;
    }
    if (t <= 1.0f) {
        t += dt;
        const float factor = std::clamp(t * Speed, 0.0f, 1.0f);
        const double from = oldvalue;
        const double counted = from + (static_cast<double>(n) - from) * factor;
        const int v = static_cast<int>(std::trunc(counted));
        // With 100 shown and a threshold of 50, a counted 140 is held back and 160 is written.
        if (v - lastVisible > threshold) Show(v);
    }
    if (t >= 1.0f) {
        t = 0.0f;
        oldvalue = n;
        Show(n);
        d = Delay;
    }
}

void UIUpdate::Reflect(engine::TypeBuilder<UIUpdate>& b) {
    b.Field("Text", &UIUpdate::Text)
        .Field("Delay", &UIUpdate::Delay)
        .Field("Speed", &UIUpdate::Speed)
        .Field("threshold", &UIUpdate::threshold)
        .Field("d", &UIUpdate::d)
        .Field("t", &UIUpdate::t)
        .Field("lastVisible", &UIUpdate::lastVisible);
}

}  // namespace game
