// The coin counter: a text that follows the saved coin total by counting up to it over about a
// second, rewriting itself only in jumps of more than `threshold` coins and always ending on the
// exact total. A fall is not counted down: the old text stays until the count's second is over.
//
// `oldvalue`, the total the counters last finished counting to, is shared by every counter and
// lives for the whole run of the program, across scenes. It starts at 0, so the first counter
// spends `Delay` + 1 s bringing it up to the saved total while showing that total.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/WorldLocal.h"

namespace engine {
template <class C>
class TypeBuilder;
class Text;
}  // namespace engine

namespace game {

class UIUpdate : public engine::Component {
public:
    /// The counter text; written with GameData::Sortrn.
    engine::Ref<engine::Text> Text;
    /// Seconds to wait after a change before counting starts. 0 by default.
    float Delay = 0.0f;
    /// Counting speed factor: the count reaches the total after 1/Speed s (the counting second
    /// still runs out before the count ends). 1 by default.
    float Speed = 1.0f;
    /// Coins the counted value must rise by, past the value shown last, before it is shown. 50 by default.
    int threshold = 50;

    /// Shared by all counters, 0 at start-up.
    static engine::WorldLocal<int> oldvalue;

    // Counting state of this counter.
    /// Seconds of start delay left.
    float d = 0.0f;
    /// Seconds counted so far.
    float t = 0.0f;
    /// The value the text shows.
    int lastVisible = 0;

    void OnEnable() override;
    void Update() override;

    static void Reflect(engine::TypeBuilder<UIUpdate>& b);

private:
    void Show(int value);
};

}  // namespace game
