// What lies ahead of the runner, as the bot reads it from the level: items and props with their
// goodness, choice pairs with the value of each door, and things to keep clear of. Objects are
// known by their registered component type, so kinds that a build lacks are simply not seen.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class World;
}

namespace game::bot {

enum class ThingKind {
    Item,    ///< run through it or past it; goodness says which is good
    Doors,   ///< a pair of doors: the side of the runner's x (left below 0) is taken
    Hazard,  ///< stops or knocks the runner back: kept clear of
    Finish,  ///< the end of the run
};

/// One thing on the track as seen this frame.
struct TrackThing {
    ThingKind kind = ThingKind::Item;
    /// Stable for the thing's life: the key of its choice.
    std::uint64_t key = 0;
    std::string type;  ///< registered type name, for reports
    float x = 0.0f;    ///< world centre
    float z = 0.0f;
    /// Reach of its colliders along x from its centre.
    float halfWidth = 0.5f;
    /// Items: above 0 good, below 0 bad, 0 neither.
    float goodness = 0.0f;
    /// Items: it has had its effect once and is live again (an obstacle that rests a second after
    /// each knock). Never wanted again, only kept clear of: running into it again and again would
    /// hold the runner there for good.
    bool spent = false;
    /// Doors: the two doors' world x and values.
    float leftX = -1.2f, rightX = 1.2f;
    float leftValue = 0.0f, rightValue = 0.0f;
};

class TrackReader {
public:
    /// The things that are live now. The object list is gathered again only when the world's
    /// object count changes or a second has passed, so a frame costs little.
    /// Only things whose z lies in zMin..zMax are described (the finish line always is).
    const std::vector<TrackThing>& Read(engine::World& world, double now, float zMin, float zMax);
    /// Forgets everything (a new scene).
    void Clear();

private:
    struct Entry {
        ThingKind kind;
        std::string type;
        engine::Ref<engine::GameObject> object;
        float goodness = 0.0f;
        bool goodnessKnown = false;
        /// Its colliders were seen off, or it threw her back: it has had its effect, even if it
        /// is live again.
        bool spent = false;
        /// Its reach along x when its colliders were last seen on.
        float halfWidth = 0.0f;
    };
    void Gather(engine::World& world);
    float ItemGoodness(engine::World& world, const engine::GameObject& object, const std::string& type) const;
    bool Describe(engine::World& world, Entry& entry, TrackThing& out);

    /// Marks spent what the runner ran into when she is thrown back from `from` to `to`.
    void NoteKnockBack(float from, float to);

    std::vector<Entry> entries_;
    float lastZ_ = 0.0f;  ///< the furthest the runner has got since her last knock
    std::vector<TrackThing> things_;
    std::size_t objectCount_ = 0;
    double gatheredAt_ = -1e9;
};

}  // namespace game::bot
