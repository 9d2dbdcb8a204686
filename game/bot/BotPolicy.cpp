// Policy parsing and the per-choice answers.
#include "game/bot/BotPolicy.h"

#include <algorithm>

namespace game {

// Turns policy names into values and back, and answers the bot's choices. Good and Bad are fixed
// answers that use no random numbers; the mix tosses a weighted coin per key and remembers it
// until Forget. Those coins and Pick draw from one generator, so the order of calls affects later
// results.
std::optional<BotPolicy> ParseBotPolicy(std::string_view text) {
    if (text == "good") return BotPolicy::Good;
    if (text == "bad") return BotPolicy::Bad;
    if (text == "mix") return BotPolicy::SeededMix;
    return std::nullopt;
}

const char* BotPolicyName(BotPolicy policy) {
    switch (policy) {
        case BotPolicy::Good: return "good";
        case BotPolicy::Bad: return "bad";
        case BotPolicy::SeededMix: return "mix";
    }
    return "?";
}

Chooser::Chooser(const BotOptions& options)
    : policy_(options.policy), goodShare_(std::clamp(options.goodShare, 0.0f, 1.0f)), random_(options.seed) {}

bool Chooser::TakesGood(std::uint64_t key) {
    if (policy_ == BotPolicy::Good) return true;
    if (policy_ == BotPolicy::Bad) return false;
    auto it = answers_.find(key);
    if (it != answers_.end()) return it->second;
    const bool good = random_.NextUnitInclusive() < goodShare_;
    answers_.emplace(key, good);
    return good;
}

// With one option or none it returns 0 without spending a draw.
int Chooser::Pick(int n) { return n <= 1 ? 0 : static_cast<int>(random_.NextBelow(static_cast<std::uint32_t>(n))); }

}  // namespace game
