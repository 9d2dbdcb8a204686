// Event<Args...>: listeners added in code, called in the order they subscribed. Subscribing or
// unsubscribing inside a call is safe: a listener removed during a call is not called after that.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;
    /// Identifies one subscription; 0 is none.
    using Token = std::uint64_t;

    Token Subscribe(Listener listener) {
        auto slot = std::make_shared<Slot>(Slot{nextToken_++, std::move(listener), true});
        slots_.push_back(slot);
        return slot->token;
    }

    void Unsubscribe(Token token) {
        for (auto& s : slots_)
            if (s->token == token) s->alive = false;
        std::erase_if(slots_, [token](const auto& s) { return s->token == token; });
    }

    void Invoke(Args... args) const {
        const auto snapshot = slots_;  // listeners may change the list while being called
        for (const auto& s : snapshot)
            if (s->alive && s->listener) s->listener(args...);
    }

    void Clear() {
        for (auto& s : slots_) s->alive = false;
        slots_.clear();
    }

    std::size_t listenerCount() const { return slots_.size(); }

private:
    struct Slot {
        Token token;
        Listener listener;
        bool alive;
    };
    std::vector<std::shared_ptr<Slot>> slots_;
    Token nextToken_ = 1;
};

}  // namespace engine
