// The idle market as the bot walks it: the finger on the on-screen joystick takes the character
// to every stall the coins cover (standing on its pad until it opens or the coins run out), then
// out through the exit gate; every third visit that the market shows its side gate, it walks
// straight through that into a side run instead. Where a straight walk would run into something solid, it goes by
// the market's aisle: the line through the exit gate along z. A done control that shows while
// the walk is stuck is tapped instead.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class World;
}

namespace game::bot {

class Finger;

class MarketWalk {
public:
    /// Seconds in the market after which a shown done control is tapped.
    static constexpr float kDoneAfter = 60.0f;
    /// Ways out through the exit gate before the side gate is taken (when it stands).
    static constexpr int kExitsBetweenSideRuns = 2;

    explicit MarketWalk(bool buyStalls) : buyStalls_(buyStalls) {}

    /// One frame in the market. `market` is the object of the scene's market controller.
    void Play(engine::World& world, engine::GameObject& market, Finger& finger);
    void Reset();

    /// Stalls the walk stood on until they opened, this visit.
    int stallsBought() const { return bought_; }
    /// True once this visit chose the side gate.
    bool leavingBySide() const { return bySide_; }

private:
    enum class Phase { Choose, Walk, OnPad, Leave };

    /// Finds the market's pieces again once a second (stalls show up after the first unlock).
    void Look(engine::World& world);
    engine::GameObject* NextStall(const glm::vec2& from) const;
    /// Drives the stick towards the next waypoint; true once the last one is reached.
    bool WalkRoute(engine::World& world, engine::GameObject& walker, Finger& finger, float arriveWithin);
    void PlanRoute(engine::World& world, const engine::GameObject& walker, glm::vec2 to);
    void PlanWayOut(engine::World& world, const engine::GameObject& walker);
    bool Clear(engine::World& world, const engine::GameObject& walker, glm::vec2 from, glm::vec2 to) const;
    void Stick(Finger& finger, glm::vec2 tilt);

    bool buyStalls_;
    double lookedAt_ = -1e9;
    std::vector<engine::Ref<engine::GameObject>> stalls_;
    engine::Ref<engine::GameObject> gate_;
    engine::Ref<engine::GameObject> sideGate_;
    /// The gate this visit leaves by: the exit, or the side gate.
    engine::GameObject* Way() const;
    engine::Ref<engine::GameObject> stick_;
    Phase phase_ = Phase::Choose;
    engine::Ref<engine::GameObject> stall_;
    std::set<std::uint64_t> done_;
    std::vector<glm::vec2> route_;
    std::optional<glm::vec2> approach_;  // the point in front of a gate walked into straight on
    double enteredAt_ = -1.0;
    double padSince_ = 0.0;
    double coinsChangedAt_ = 0.0;
    int lastCoins_ = 0;
    glm::vec2 grip_{0.0f};
    glm::vec2 lastPos_{0.0f};
    double progressAt_ = 0.0;
    float aisleX_ = 0.0f;
    int bought_ = 0;
    bool bySide_ = false;
    // Kept across visits: exits through the main gate since the last side run.
    int exitsSinceSide_ = 0;
};

}  // namespace game::bot
