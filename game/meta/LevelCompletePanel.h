// The word of what a won level earned: when the level controller pays a completed level, this
// shows its panel with the coins paid while the coins fly to the counter, and holds the scene
// long enough for it to be read before it leaves for the market.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
template <class C>
class TypeBuilder;
class GameObject;
class Text;
}  // namespace engine

namespace game {

class GameManager;

class LevelCompletePanel : public engine::Component {
public:
    /// Hidden until the level is complete.
    engine::Ref<engine::GameObject> panel;
    /// Shows "+" and the coins paid.
    engine::Ref<engine::Text> amount;
    /// Seconds the panel is shown at least before the scene starts to fade out (the fade adds its
    /// own second). 1 by default: endings that wait longer are not held.
    float holdSeconds = 1.0f;

    /// Shows the panel for `coins` paid.
    void Show(int coins);

    void Start() override;
    void OnDestroy() override;

    static void Reflect(engine::TypeBuilder<LevelCompletePanel>& t);

private:
    engine::Ref<GameManager> manager_;
    engine::Event<int, float&>::Token token_ = 0;
};

}  // namespace game
