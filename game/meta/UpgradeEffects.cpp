// The upgrades' effects on a run.
#include "game/meta/UpgradeEffects.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/data/Reflection.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/meta/CashPick.h"
#include "game/meta/Upgrading.h"
#include "game/runner/PlayerMovement.h"

namespace game {
namespace {

// The caps are the playable ones: the bot completes every level of every kind at them.
constexpr UpgradeRule kRules[] = {
    {"Speed", 0.04f, 5},
    {"Income", 0.10f, 10},
    {"Magnet", 0.6f, 4},
};

// Added to the runner's position, so the magnet's sphere is centred 0.9 units above it.
const glm::vec3 kRunnerMiddle{0.0f, 0.9f, 0.0f};

// Rounds to the nearest whole percent, so 0.12 reads "+12%" even if the float product falls just
// short of 12.
std::string Percent(float fraction) { return "+" + std::to_string(static_cast<int>(std::lround(fraction * 100.0f))) + "%"; }

std::string WithMax(std::string text, int steps, int most) { return steps >= most ? text + " (max)" : text; }

}  // namespace

// The pointer leads into the constant table, so it stays valid for the whole run; an unknown name
// gives null.
const UpgradeRule* UpgradeEffect::FindRule(std::string_view name) {
    for (const UpgradeRule& rule : kRules)
        if (rule.name == name) return &rule;
    return nullptr;
}

// Levels count from 1 and steps from 0, so Speed with its 5 steps tops out at level 6.
int UpgradeEffect::TopLevel(std::string_view name, int fallback) {
    const UpgradeRule* rule = FindRule(name);
    return rule ? 1 + rule->steps : fallback;
}

// Level 1 means no steps. The clamp keeps a stored level outside the rule's range usable: 0 gives
// 0 steps, and 9 for Speed gives 8, cut to 5.
int UpgradeEffect::Steps() const {
    const UpgradeRule& r = rule();
    return std::clamp(UpgradeThing::StoredLevel(std::string(r.name)) - 1, 0, r.steps);
}

void UpgradeEffect::Start() { Apply(); }

// The label is written even when appliesToRun is off or there is no level controller; only the
// effect on the run depends on them.
void UpgradeEffect::Apply() {
    if (engine::Text* text = label.get()) text->text = Describe();
    if (!appliesToRun) return;
    GameManager::SetInstance();
    if (GameManager* manager = GameManager::Instance.get()) ApplyToRun(*manager);
}

// `label`, `appliesToRun` and `Apply` are inherited, so `&E::label` has the base class's
// member-pointer type; the casts turn each into a member pointer of E for its builder.
template <class E>
void UpgradeEffect::ReflectEffect(engine::TypeBuilder<E>& t) {
    t.Field("label", static_cast<engine::Ref<engine::Text> E::*>(&E::label))
        .Field("appliesToRun", static_cast<bool E::*>(&E::appliesToRun))
        .Method("Apply", static_cast<void (E::*)()>(&E::Apply));
}

// --- speed ---

const UpgradeRule& SpeedUpgrade::rule() const { return kRules[0]; }

// The base speed is what every boost and slow-down returns to, so both change together.
void SpeedUpgrade::ApplyToRun(GameManager& manager) {
    auto* runner = dynamic_cast<PlayerMovement*>(manager.Player.get());
    if (!runner) return;
    // The base is taken once, a negative value meaning not yet. Without it a second Apply would
    // compound: 10 at factor 1.2 would become 12, then 14.4.
    if (baseSpeed_ < 0.0f) baseSpeed_ = runner->tempSpeed;
    runner->tempSpeed = baseSpeed_ * Factor();
    runner->ForwordSpeed = runner->tempSpeed;
}

std::string SpeedUpgrade::Describe() const {
    return Steps() == 0 ? "Run faster" : WithMax(Percent(Amount()) + " speed", Steps(), rule().steps);
}

void SpeedUpgrade::Reflect(engine::TypeBuilder<SpeedUpgrade>& t) { ReflectEffect(t); }

// --- income ---

const UpgradeRule& IncomeUpgrade::rule() const { return kRules[1]; }

void IncomeUpgrade::ApplyToRun(GameManager& manager) {
    if (baseReward_ < 0) baseReward_ = manager.TempTotalCash;
    // Works in double and caps at the largest int, because converting a larger value to int is
    // undefined. A reward of 25 at factor 1.1 is 27.5 and pays 28.
    const double paid = std::round(static_cast<double>(baseReward_) * static_cast<double>(Factor()));
    manager.TempTotalCash = static_cast<int>(std::min(paid, 2147483647.0));
}

std::string IncomeUpgrade::Describe() const {
    return Steps() == 0 ? "More coins" : WithMax(Percent(Amount()) + " coins", Steps(), rule().steps);
}

void IncomeUpgrade::Reflect(engine::TypeBuilder<IncomeUpgrade>& t) { ReflectEffect(t); }

// --- magnet ---

const UpgradeRule& MagnetUpgrade::rule() const { return kRules[2]; }

// Only stores the reach; the pulling is done by Update, which returns at once while the reach is
// 0.
void MagnetUpgrade::ApplyToRun(GameManager&) { reach_ = Amount(); }

void MagnetUpgrade::Update() {
    if (reach_ <= 0.0f) return;
    const GameManager* manager = GameManager::Instance.get();
    engine::GameObject* runner = manager && manager->Player ? &manager->Player->gameObject() : nullptr;
    if (!runner) return;
    const glm::vec3 middle = runner->transform().position() + kRunnerMiddle;
    // A coin inside the sphere gets Attract again each frame until it is taken; colliders without
    // a cashPick are passed over.
    for (engine::Collider* collider : engine::Physics::OverlapSphere(middle, reach_, engine::LayerMask::kEverything, true))
        if (cashPick* coin = collider->gameObject().GetComponent<cashPick>(); coin && !coin->taken()) coin->Attract(*runner);
}

std::string MagnetUpgrade::Describe() const {
    if (Steps() == 0) return "Pull coins in";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f m reach", static_cast<double>(Amount()));
    return WithMax(text, Steps(), rule().steps);
}

void MagnetUpgrade::Reflect(engine::TypeBuilder<MagnetUpgrade>& t) { ReflectEffect(t); }

}  // namespace game
