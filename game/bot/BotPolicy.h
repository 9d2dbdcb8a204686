// How the bot chooses wherever the game offers a choice: always the good side, always the bad
// side, or a seeded coin per choice. Every choice is asked for once per object (by its instance
// id), so a door keeps its answer while the bot runs at it, and the same seed makes the same
// choices in the same session.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "engine/core/Random.h"

namespace game {

enum class BotPolicy {
    Good,       ///< good items and doors, revives after a fail, buys what it can afford
    Bad,        ///< bad items and doors, restarts after a fail
    SeededMix,  ///< a seeded coin for every choice, with BotOptions::goodShare on the good side
};

/// "good", "bad" or "mix"; nullopt for anything else.
std::optional<BotPolicy> ParseBotPolicy(std::string_view text);
const char* BotPolicyName(BotPolicy policy);

struct BotOptions {
    BotPolicy policy = BotPolicy::Good;
    /// Seeds the coins of SeededMix (and nothing of the game's own randomness).
    std::uint64_t seed = 1;
    /// SeededMix: the chance that a choice goes the good way (0..1).
    float goodShare = 0.5f;
    /// Idle market: pay into stalls the coins cover. Off leaves straight for the exit.
    bool buyStalls = true;
    /// Idle market: open the upgrade list once a visit, before the stalls, and buy the first
    /// upgrade the coins pay for. Off by default.
    bool buyUpgrades = false;
};

class Chooser {
public:
    explicit Chooser(const BotOptions& options);

    BotPolicy policy() const { return policy_; }
    /// Whether the choice known by `key` goes the good way; asked once per key.
    bool TakesGood(std::uint64_t key);
    /// A seeded draw in [0, n) for choices between equals (ending actions, spin timing).
    int Pick(int n);
    /// Drops the answers kept for objects of a scene that has gone.
    void Forget() { answers_.clear(); }

private:
    BotPolicy policy_;
    float goodShare_;
    engine::RandomGenerator random_;
    std::unordered_map<std::uint64_t, bool> answers_;
};

}  // namespace game
