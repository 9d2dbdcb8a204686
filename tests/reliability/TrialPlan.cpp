// The trials' player, written against the same keys the game's save layer uses.
#include "TrialPlan.h"

#include <bit>
#include <cstdio>

namespace reliability {
namespace {

const char* const kStalls[] = {"Bakery", "Florist", "Toys"};
// Runs parallel to kStalls: the one index drawn in PlanAction picks both name and price.
constexpr int kStallPrices[] = {1200, 500, 3000};

}  // namespace

// Built on the first call and shared afterwards: 5 plain keys, 2 for each of 5 levels and 4 for
// each of 3 stalls, 27 in all. A new key queued in PlanAction has to be added here too.
const std::vector<std::string>& PlanKeys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> k = {"Coins", "LevelNo", "VisibleLevelId", "Vibration", "SoundVolume"};
        for (int level = 0; level < 5; ++level) {
            k.push_back("SubLvlNo" + std::to_string(level));
            k.push_back("VisibleSubLvlNo" + std::to_string(level));
        }
        for (const char* stall : kStalls) {
            k.push_back(stall);
            k.push_back(std::string("RemaningPrice_") + stall);
            k.push_back(std::string("IsTotalPriceSet_") + stall);
            k.push_back(std::string("UnlockPercent_") + stall);
        }
        return k;
    }();
    return keys;
}

// rfind from position 0 can match only at the start, so this is a prefix test.
bool IsFloatKey(const std::string& key) { return key.rfind("UnlockPercent_", 0) == 0; }

std::string Describe(const SavedValue& value) {
    if (const int* i = std::get_if<int>(&value)) return std::to_string(*i);
    char text[32];
    // Hexadecimal notation loses no bits, and widening a float to double is exact.
    std::snprintf(text, sizeof text, "%a", static_cast<double>(std::get<float>(value)));
    return text;
}

std::string Describe(const PlannedWrite& write) { return write.key + "=" + Describe(write.value); }

bool SameValue(const SavedValue& a, const SavedValue& b) {
    // Must come first: std::get throws when the two hold different types.
    if (a.index() != b.index()) return false;
    if (const int* i = std::get_if<int>(&a)) return *i == std::get<int>(b);
    // Compares bits, so 0.0 and -0.0 differ while a NaN equals its own copy.
    return std::bit_cast<std::uint32_t>(std::get<float>(a)) == std::bit_cast<std::uint32_t>(std::get<float>(b));
}

// planned_ copies state_, not start, which has been moved from by then.
TrialPlan::TrialPlan(std::uint64_t seed, SaveState start)
    : random_(seed), state_(std::move(start)), planned_(state_) {}

// Loops because an action may queue nothing, as when a stall whose price is set meets an empty
// purse.
PlannedWrite TrialPlan::Next() {
    while (queue_.empty()) PlanAction();
    PlannedWrite write = std::move(queue_.front());
    queue_.pop_front();
    state_[write.key] = write.value;
    return write;
}

// Reads planned_, not state_, so later steps of an action build on writes still in the queue. A
// missing key or a float gives the fallback.
int TrialPlan::Get(const std::string& key, int fallback) const {
    auto it = planned_.find(key);
    const int* value = it == planned_.end() ? nullptr : std::get_if<int>(&it->second);
    return value ? *value : fallback;
}

void TrialPlan::Queue(const std::string& key, SavedValue value) {
    planned_[key] = value;
    queue_.push_back({key, value});
}

void TrialPlan::PlanAction() {
    const int roll = random_.Range(0, 100);
    if (roll < 50) {
        // A coin picked up on the track.
        Queue("Coins", Get("Coins", 0) + random_.Range(1, 11));
    } else if (roll < 70) {
        // A level completed: its reward, the counters, the next scene.
        const int level = Get("LevelNo", 0);
        const std::string n = std::to_string(level);
        Queue("Coins", Get("Coins", 0) + random_.Range(50, 301));
        Queue("VisibleLevelId", Get("VisibleLevelId", 0) + 1);
        Queue("VisibleSubLvlNo" + n, Get("VisibleSubLvlNo" + n, 0) + 1);
        // Cycles through 0 to 3, while the visible counter above keeps growing.
        Queue("SubLvlNo" + n, (Get("SubLvlNo" + n, 0) + 1) % 4);
        Queue("LevelNo", level + 1 > 4 ? 0 : level + 1);
    } else if (roll < 95) {
        // A stall paid in steps while the player stands on its pad.
        const int s = random_.Range(0, 3);
        const std::string name = kStalls[s];
        const std::string remainingKey = "RemaningPrice_" + name;
        // The flag is queued last: a plan resumed from a state with the price but no flag writes
        // all three again.
        if (Get("IsTotalPriceSet_" + name, 0) != 1) {
            Queue(name, kStallPrices[s]);
            Queue(remainingKey, kStallPrices[s]);
            Queue("IsTotalPriceSet_" + name, 1);
        }
        const int total = Get(name, kStallPrices[s]);
        for (int step = random_.Range(1, 6); step > 0; --step) {
            const int coins = Get("Coins", 0), remaining = Get(remainingKey, total);
            if (coins <= 0 || remaining <= 0) break;
            int amount = std::min(random_.Range(1, 120), remaining);
            // With 30 coins and a draw of 80, 30 are paid and the next step breaks on zero coins.
            if (coins <= amount) amount = coins;
            Queue("Coins", coins - amount);
            Queue("UnlockPercent_" + name, static_cast<float>(total - remaining) / static_cast<float>(total));
            Queue(remainingKey, remaining - amount);
        }
    } else {
        // A switch flipped on the settings screen.
        const char* key = random_.Range(0, 2) == 0 ? "Vibration" : "SoundVolume";
        // An unset switch counts as on, so its first flip writes 0.
        Queue(key, Get(key, 1) == 1 ? 0 : 1);
    }
}

}  // namespace reliability
