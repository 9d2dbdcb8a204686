// What the crash trials' game does, write by write: pick up coins, finish levels, pay stalls off
// and flip settings, as a player would. The plan is fixed by a seed and the saved state it
// starts from, so the parent of a killed worker can tell exactly which writes it made.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Random.h"

namespace reliability {

/// A saved value as the game writes it: the stall's paid fraction is a float, the rest ints.
using SavedValue = std::variant<int, float>;
/// Every key the plan touches that holds a value, by key.
using SaveState = std::map<std::string, SavedValue>;

struct PlannedWrite {
    std::string key;
    SavedValue value;
};

/// Every key the plan may write, so that a state can be read back in full.
const std::vector<std::string>& PlanKeys();
/// The type each key is written with.
bool IsFloatKey(const std::string& key);

/// "key=value" with the value in a form that reads back bit for bit.
std::string Describe(const PlannedWrite& write);
std::string Describe(const SavedValue& value);
bool SameValue(const SavedValue& a, const SavedValue& b);

class TrialPlan {
public:
    /// Plays on from `start`, the state the worker found in its save.
    TrialPlan(std::uint64_t seed, SaveState start);

    /// The next write, applied to state() as it is returned.
    PlannedWrite Next();
    /// The state with every write returned so far.
    const SaveState& state() const { return state_; }

private:
    void PlanAction();
    int Get(const std::string& key, int fallback) const;
    void Queue(const std::string& key, SavedValue value);

    engine::RandomGenerator random_;
    SaveState state_;
    SaveState planned_;  // state_ with the queued writes applied
    std::deque<PlannedWrite> queue_;
};

}  // namespace reliability
