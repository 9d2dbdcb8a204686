// Reading the track ahead.
#include "game/bot/TrackReader.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/bot/Peek.h"

namespace game::bot {
namespace {

struct Rule {
    const char* type;
    ThingKind kind;
};

// The track's pieces by registered type. Hurdles, speed pads, coins, keys and the candidate
// fathers are items too: run into the good ones, keep clear of the bad ones.
constexpr Rule kRules[] = {
    {"Pickable", ThingKind::Item},        {"Hurdle", ThingKind::Item},          {"Booster", ThingKind::Item},
    {"DadData", ThingKind::Item},         {"cashPick", ThingKind::Item},        {"BridePickable", ThingKind::Item},
    {"BabyOutfitPickable", ThingKind::Item}, {"Civillian", ThingKind::Item},    {"CareerPickable", ThingKind::Item},
    {"Pickable_Gem", ThingKind::Item},    {"PickableCrown", ThingKind::Item},   {"Pickable_Decore", ThingKind::Item},
    {"Key", ThingKind::Item},
    {"GatesHandler", ThingKind::Doors},   {"DecoreWall", ThingKind::Doors},     {"FinishLine", ThingKind::Finish},
};

// The fastest chaser runs 1 m/s faster than she does and sets off half a second after the
// touch, some 4.5 m behind: it needs about 4.3 s, some 40 m of track, to reach her.
constexpr float kSafeRobbingMetres = 30.0f;

float Sign(float v) { return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f); }

float GoodnessOfType(const std::string& itemType) {
    if (itemType == "Good") return 1.0f;
    if (itemType == "Bad") return -1.0f;
    return 0.0f;
}

// Two doors' places and values: the bar's changes, or their looks when the changes are equal.
void Sides(const engine::GameObject& left, const engine::Component& l, const engine::GameObject& right,
           const engine::Component& r, const char* value, const char* goodness, TrackThing& out) {
    out.leftX = left.transform().position().x;
    out.rightX = right.transform().position().x;
    out.leftValue = FloatOf(l, value);
    out.rightValue = FloatOf(r, value);
    if (out.leftValue == out.rightValue) {
        out.leftValue = GoodnessOfType(NameOf(l, goodness));
        out.rightValue = GoodnessOfType(NameOf(r, goodness));
    }
}

// A decor wall's sides are its panels, each with its entry's meter change; a wall whose trigger
// is off has given its pick.
bool DescribeWall(const engine::GameObject& wall, TrackThing& out) {
    const engine::Component* w = ComponentNamed(wall, "DecoreWall");
    if (!w || HalfWidthX(wall) <= 0.0f) return false;
    auto panel = [w](const char* side) -> engine::GameObject* {
        std::vector<engine::GameObject*> refs;
        const engine::Json v = FieldOf(*w, side, &refs);
        const engine::Json* obj = v.is_object() && v.contains("Obj") ? &v["Obj"] : nullptr;
        return obj && obj->is_number_integer() ? refs.at(obj->get<std::size_t>()) : nullptr;
    };
    engine::GameObject* left = panel("LeftSide");
    engine::GameObject* right = panel("RightSide");
    const engine::Component* l = left ? ComponentNamed(*left, "Pickable_Decore") : nullptr;
    const engine::Component* r = right ? ComponentNamed(*right, "Pickable_Decore") : nullptr;
    if (!l || !r) return false;
    Sides(*left, *l, *right, *r, "XValue", "condition", out);
    return true;
}

}  // namespace

void TrackReader::Clear() {
    entries_.clear();
    things_.clear();
    objectCount_ = 0;
    gatheredAt_ = -1e9;
    lastZ_ = 0.0f;
}

void TrackReader::Gather(engine::World& world) {
    std::vector<Entry> fresh;
    for (const Rule& rule : kRules) {
        for (engine::GameObject* object : ObjectsWith(world, rule.type)) {
            Entry e{rule.kind, rule.type, object};
            // Keep what was learnt about objects seen before.
            for (const Entry& old : entries_)
                if (old.object.get() == object) {
                    e.goodness = old.goodness;
                    e.goodnessKnown = old.goodnessKnown;
                    e.spent = old.spent;
                    e.halfWidth = old.halfWidth;
                }
            fresh.push_back(std::move(e));
        }
    }
    entries_ = std::move(fresh);
}

// A table item takes its goodness from the scene's item table: the sign of the bar's change, or
// the row's look when the change is 0. An item that acts by itself has its own.
float TrackReader::ItemGoodness(engine::World& world, const engine::GameObject& object, const std::string& type) const {
    const engine::Component* item = ComponentNamed(object, type);
    if (!item) return 0.0f;
    // A stumble costs time and usually meter; a killing hurdle ends the runs it can end.
    if (type == "Hurdle") {
        const float value = FloatOf(*item, "Value");
        return NameOf(*item, "type") == "Stumble" && value > 0.0f ? 1.0f : -1.0f;
    }
    if (type == "Booster") return NameOf(*item, "boostType") == "slow" ? -1.0f : 1.0f;
    if (type == "DadData") return GoodnessOfType(NameOf(*item, "type"));
    if (type == "cashPick") return IntOf(*item, "value") > 0 ? 1.0f : 0.0f;
    if (type == "Key") return 1.0f;
    // Robbing a civilian fills the meter a little but sets it on her heels, and a catch ends the
    // run: worth it only with something in its hands and a stop wall or the finish line so near
    // ahead that no chaser reaches her first.
    if (type == "Civillian") {
        if (NameOf(*item, "item") != "Item") return -1.0f;
        const float z = object.transform().position().z;
        for (const char* end : {"StopWall", "FinishLine"})
            for (const engine::GameObject* o : ObjectsWith(world, end)) {
                const float ahead = o->transform().position().z - z;
                if (ahead > 0.0f && ahead <= kSafeRobbingMetres) return 1.0f;
            }
        return -1.0f;
    }
    // A career item is good once its career is the one chosen at the gates.
    if (type == "CareerPickable") return BoolOf(*item, "isSelected") ? 1.0f : -1.0f;
    // Loose gems and the gates that shape them are worth running through; an obstacle costs a gem.
    if (type == "Pickable_Gem") return NameOf(*item, "PickType") == "Hurdle" ? -1.0f : 1.0f;
    // Crowns and their good parts likewise; a bad part spoils the crown the princess judges.
    if (type == "PickableCrown") return NameOf(*item, "PickType") == "Hurdle" || BoolOf(*item, "isBad") ? -1.0f : 1.0f;
    // A dress or outfit item carries its catalogue entry's meter change once the catalogue has run.
    if (type == "BridePickable" || type == "BabyOutfitPickable") {
        const float value = FloatOf(*item, "value");
        return value != 0.0f ? Sign(value) : GoodnessOfType(NameOf(*item, "condition"));
    }
    // A decor panel carries its entry's meter change once it is set up.
    if (type == "Pickable_Decore") {
        const float value = FloatOf(*item, "XValue");
        return value != 0.0f ? Sign(value) : GoodnessOfType(NameOf(*item, "condition"));
    }
    if (BoolOf(*item, "onlyCollide")) return GoodnessOfType(NameOf(*item, "itemType"));
    const std::string key = NameOf(*item, "item");
    for (engine::GameObject* holder : ObjectsWith(world, "PickableData")) {
        if (!holder->activeInHierarchy()) continue;
        const engine::Json rows = FieldOf(*ComponentNamed(*holder, "PickableData"), "toyData");
        if (!rows.is_array()) continue;
        for (const engine::Json& row : rows) {
            if (!row.is_object() || row.value("item", std::string()) != key) continue;
            const float value = row.value("Value", 0.0f);
            return value != 0.0f ? Sign(value) : GoodnessOfType(row.value("type", std::string()));
        }
        return 0.0f;  // the first table rules; no row, no effect
    }
    return 0.0f;
}

bool TrackReader::Describe(engine::World& world, Entry& entry, TrackThing& out) {
    engine::GameObject* object = entry.object.get();
    if (!object || !object->activeInHierarchy()) return false;
    // What she carries (a gem that joined her line) is part of her, not of the track ahead.
    if (object->CompareTag("Player")) return false;
    const glm::vec3 p = object->transform().position();
    out.kind = entry.kind;
    out.key = object->instanceId();
    out.type = entry.type;
    out.x = p.x;
    out.z = p.z;
    switch (entry.kind) {
        case ThingKind::Item:
            // A career item's goodness changes when the career is chosen.
            if (!entry.goodnessKnown || entry.type == "CareerPickable") {
                entry.goodness = ItemGoodness(world, *object, entry.type);
                entry.goodnessKnown = true;
            }
            out.goodness = entry.goodness;
            // An item whose colliders are all off has had its effect (or its choice was made). One
            // that hurts may only be resting after a knock: it is still kept clear of, as wide as
            // it was, or she would wait in it until it wakes and throws her back again.
            out.halfWidth = HalfWidthX(*object);
            if (out.halfWidth > 0.0f) {
                entry.halfWidth = out.halfWidth;
            } else {
                entry.spent = true;
                if (entry.goodness >= 0.0f || entry.halfWidth <= 0.0f) return false;
                out.halfWidth = entry.halfWidth;
            }
            out.spent = entry.spent;
            return true;
        case ThingKind::Doors: {
            if (entry.type == "DecoreWall") return DescribeWall(*object, out);
            const engine::Component* pair = ComponentNamed(*object, entry.type);
            engine::GameObject* left = pair ? ObjectOf(*pair, "leftGate") : nullptr;
            engine::GameObject* right = pair ? ObjectOf(*pair, "RightGate") : nullptr;
            // Not built yet, or a door already taken: nothing to choose.
            if (!left || !right || !left->activeInHierarchy() || !right->activeInHierarchy()) return false;
            const engine::Component* l = ComponentNamed(*left, "Gate");
            const engine::Component* r = ComponentNamed(*right, "Gate");
            if (!l || !r) return false;
            Sides(*left, *l, *right, *r, "value", "type", out);
            return true;
        }
        case ThingKind::Hazard:
            out.halfWidth = std::max(0.2f, HalfWidthX(*object));
            return true;
        case ThingKind::Finish:
            return true;
    }
    return false;
}

const std::vector<TrackThing>& TrackReader::Read(engine::World& world, double now, float zMin, float zMax) {
    if (world.objectCount() != objectCount_ || now - gatheredAt_ > 1.0) {
        Gather(world);
        objectCount_ = world.objectCount();
        gatheredAt_ = now;
    }
    // Falling back a little from the furthest point is a knock (it may take a few frames); a
    // long way back is a new run.
    if (zMin < lastZ_ - 10.0f) {
        lastZ_ = zMin;
    } else if (zMin < lastZ_ - 0.3f) {
        NoteKnockBack(lastZ_, zMin);
        lastZ_ = zMin;
    }
    lastZ_ = std::max(lastZ_, zMin);
    things_.clear();
    for (Entry& entry : entries_) {
        engine::GameObject* object = entry.object.get();
        if (!object) continue;
        const float z = object->transform().position().z;
        if (entry.kind != ThingKind::Finish && (z < zMin || z > zMax)) continue;
        TrackThing thing;
        if (Describe(world, entry, thing)) things_.push_back(std::move(thing));
    }
    std::sort(things_.begin(), things_.end(), [](const TrackThing& a, const TrackThing& b) { return a.z < b.z; });
    return things_;
}

void TrackReader::NoteKnockBack(float from, float to) {
    for (Entry& entry : entries_) {
        engine::GameObject* object = entry.object.get();
        // Only something that hurts throws her back: the gems and coins beside it are not to
        // blame, and keeping clear of them too can leave no way past.
        if (entry.kind != ThingKind::Item || !object || (entry.goodnessKnown && entry.goodness > 0.0f)) continue;
        const float z = object->transform().position().z;
        // What she carries ahead of her (a gem, a stack) meets things a few metres before she does.
        if (z >= to && z <= from + 4.0f) entry.spent = true;
    }
}

}  // namespace game::bot
