// What the market's upgrades do to a run. Each effect reads its upgrade's stored level
// ("Upgrade" + name) and counts the levels above 1 up to a cap, so that no level of any kind
// becomes unplayable however often the upgrade is bought:
//
//   SpeedUpgrade   "Speed"   forward speed +4 % a level, +20 % at most (level 6)
//   IncomeUpgrade  "Income"  a completed level's coins +10 % a level, double at most (level 11)
//   MagnetUpgrade  "Magnet"  coins within 0.6 m a level of her are drawn to her, 2.4 m at most (level 5)
//
// In a game scene the effects sit on one object (template Meta/Upgrades) and apply when the scene
// starts, before the first press. Under the upgrade list each sits beside its entry, shows what
// the upgrade gives now, and is bound to the entry's onUpgrade so that a purchase shows at once.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
template <class C>
class TypeBuilder;
class Text;
}  // namespace engine

namespace game {

class GameManager;

/// One upgrade's effect per level.
struct UpgradeRule {
    std::string_view name;
    /// What one level above 1 adds (a fraction, or metres).
    float step;
    /// Levels above 1 that count.
    int steps;
};

class UpgradeEffect : public engine::Component {
public:
    /// Shows what the upgrade gives at its stored level; may be absent.
    engine::Ref<engine::Text> label;
    /// False for an effect that only shows its label (under the upgrade list), so that a scene
    /// holding both never applies an upgrade twice. True by default.
    bool appliesToRun = true;

    /// The rule of upgrade `name`, or null for a name without an effect.
    static const UpgradeRule* FindRule(std::string_view name);
    /// The highest level of `name` that still adds something (fallback for names without a rule).
    static int TopLevel(std::string_view name, int fallback);

    /// Levels above 1 that count at the stored level, 0 to the rule's steps.
    int Steps() const;
    /// Step × Steps: the fraction or distance the effect adds now.
    float Amount() const { return rule().step * static_cast<float>(Steps()); }

    /// Shows the label and, in a game scene when appliesToRun, applies the effect to the run
    /// (from the values the run started with, so applying again changes nothing).
    void Apply();

    void Start() override;

protected:
    /// The fields and methods every effect shows to data.
    template <class E>
    static void ReflectEffect(engine::TypeBuilder<E>& t);

    virtual const UpgradeRule& rule() const = 0;
    /// `manager` is the open scene's level controller.
    virtual void ApplyToRun(GameManager& manager) = 0;
    virtual std::string Describe() const = 0;
};

class SpeedUpgrade : public UpgradeEffect {
public:
    /// 1 + the added fraction.
    float Factor() const { return 1.0f + Amount(); }

    static void Reflect(engine::TypeBuilder<SpeedUpgrade>& t);

protected:
    const UpgradeRule& rule() const override;
    void ApplyToRun(GameManager& manager) override;
    std::string Describe() const override;

private:
    float baseSpeed_ = -1.0f;  // the runner's speed before the effect, taken once
};

class IncomeUpgrade : public UpgradeEffect {
public:
    float Factor() const { return 1.0f + Amount(); }

    static void Reflect(engine::TypeBuilder<IncomeUpgrade>& t);

protected:
    const UpgradeRule& rule() const override;
    void ApplyToRun(GameManager& manager) override;
    std::string Describe() const override;

private:
    int baseReward_ = -1;
};

/// Draws coins to her once they come within Amount() metres of her middle (a coin she runs
/// into is picked as ever). Nothing at level 1.
class MagnetUpgrade : public UpgradeEffect {
public:
    void Update() override;

    static void Reflect(engine::TypeBuilder<MagnetUpgrade>& t);

protected:
    const UpgradeRule& rule() const override;
    void ApplyToRun(GameManager& manager) override;
    std::string Describe() const override;

private:
    float reach_ = 0.0f;  // set when applied in a game scene
};

}  // namespace game
