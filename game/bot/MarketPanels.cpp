// The bot at the market's chest room and upgrade list.
#include "game/bot/MarketPanels.h"

#include <nlohmann/json.hpp>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectNode.h"
#include "game/bot/Finger.h"
#include "game/bot/Peek.h"

namespace game::bot {
namespace {

// A person looks at the opened chest before the next tap, and at the list before buying.
constexpr double kBetweenChests = 0.8;
constexpr double kLookAtList = 0.6;
// The chest room opens a moment after the market fades in; the list waits for it.
constexpr double kChestRoomChance = 2.0;

bool Shown(const engine::GameObject* o) { return o && o->activeInHierarchy(); }

// The control a part of a chest belongs to: the nearest object above it with a button.
engine::GameObject* ButtonAbove(engine::GameObject* part) {
    for (engine::Transform* t = part ? &part->transform() : nullptr; t; t = t->parent())
        if (t->gameObject().GetComponent<engine::Button>()) return &t->gameObject();
    return nullptr;
}

// A shown button that shows `panel` when clicked.
engine::GameObject* OpenerOf(engine::World& world, const engine::GameObject& panel) {
    for (engine::GameObject* o : world.objects()) {
        const engine::Button* button = o->GetComponent<engine::Button>();
        if (!button || !InPlay(*o) || !o->activeInHierarchy()) continue;
        for (const engine::SceneEventCall& call : button->onClick.calls)
            if (call.method == "SetActive" && call.target.get() == &panel) return o;
    }
    return nullptr;
}

}  // namespace

bool MarketPanels::Tap(engine::World& world, Finger& finger, engine::GameObject& object, double patience) {
    const double now = world.time().time;
    if (now - tappedAt_ < patience) return false;
    const engine::RectNode* node = object.GetComponent<engine::RectNode>();
    if (!node) return false;
    if (finger.down() && !finger.tapping()) finger.Lift();  // off the joystick first
    if (!finger.TapOn(*node, object)) return false;
    tappedAt_ = now;
    return true;
}

bool MarketPanels::Play(engine::World& world, Finger& finger) {
    if (enteredAt_ < 0.0) enteredAt_ = world.time().time;
    if (PlayChests(world, finger)) return true;
    return buyUpgrades_ && PlayUpgrades(world, finger);
}

bool MarketPanels::PlayChests(engine::World& world, Finger& finger) {
    for (engine::GameObject* room : ObjectsWith(world, "ChestBoxController")) {
        if (!room->activeInHierarchy()) continue;
        const engine::Component& panel = *ComponentNamed(*room, "ChestBoxController");
        doing_ = "opening chests";
        int keys = 0;
        for (engine::GameObject* key : ObjectsOf(panel, "AllKeys")) keys += Shown(key);
        if (keys > 0) {
            std::vector<engine::GameObject*> refs;
            const engine::Json chests = FieldOf(panel, "m_Chests", &refs);
            for (const engine::Json& chest : chests.is_array() ? chests : engine::Json::array()) {
                auto part = [&](const char* name) -> engine::GameObject* {
                    const engine::Json& i = chest.contains(name) ? chest[name] : engine::Json();
                    return i.is_number_integer() ? refs.at(i.get<std::size_t>()) : nullptr;
                };
                engine::GameObject* shut = part("close");
                if (!Shown(shut) || Shown(part("open"))) continue;
                if (engine::GameObject* control = ButtonAbove(shut); control && Tap(world, finger, *control, kBetweenChests))
                    ++chests_;
                return true;
            }
            return true;
        }
        // Every key spent: leave when the way out comes up (the claim would need an ad).
        for (const char* way : {"FinalColse", "CloseBtn"})
            if (engine::GameObject* out = ObjectOf(panel, way); Shown(out)) {
                Tap(world, finger, *out, kBetweenChests);
                break;
            }
        return true;
    }
    return false;
}

bool MarketPanels::PlayUpgrades(engine::World& world, Finger& finger) {
    if (upgradesDone_ || world.time().time - enteredAt_ < kChestRoomChance) return false;
    for (engine::GameObject* list : ObjectsWith(world, "Upgrading")) {
        const engine::Component& panel = *ComponentNamed(*list, "Upgrading");
        doing_ = "looking at the upgrades";
        if (!list->activeInHierarchy()) {
            engine::GameObject* opener = OpenerOf(world, *list);
            if (!opener) continue;
            Tap(world, finger, *opener, kLookAtList);
            return true;
        }
        std::vector<engine::GameObject*> refs;
        const engine::Json entries = FieldOf(panel, "UpgradeButtons", &refs);
        if (!upgradeTapped_) {
            for (const engine::Json& entry : entries.is_array() ? entries : engine::Json::array()) {
                const engine::Json& i = entry.contains("coinsBtn") ? entry["coinsBtn"] : engine::Json();
                engine::GameObject* buy = i.is_number_integer() ? refs.at(i.get<std::size_t>()) : nullptr;
                if (!Shown(buy)) continue;
                if (Tap(world, finger, *buy, kLookAtList)) {
                    upgradeTapped_ = true;
                    ++upgrades_;
                }
                return true;
            }
        }
        // Bought, or nothing the coins pay for: the list's own close (a control that hides it).
        for (engine::Button* button : list->GetComponentsInChildren<engine::Button>())
            for (const engine::SceneEventCall& call : button->onClick.calls)
                if (call.method == "SetActive" && call.target.get() == list && Tap(world, finger, button->gameObject(), kLookAtList)) {
                    upgradesDone_ = true;
                    return true;
                }
        return true;
    }
    upgradesDone_ = true;
    return false;
}

}  // namespace game::bot
