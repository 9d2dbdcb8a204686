// Lane choice and the steering drag.
#include "game/bot/RunSteering.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/bot/Finger.h"
#include "game/bot/Peek.h"
#include "game/runner/PlayerMovement.h"

namespace game::bot {
namespace {

constexpr float kLaneStep = 0.1f;
constexpr float kMinLookAhead = 8.0f;

float Sign(float v) { return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f); }

// How much the runner passing a thing at `at` is worth under the policy.
float Utility(const TrackThing& t, float at, float radius, Chooser& chooser) {
    switch (t.kind) {
        case ThingKind::Item: {
            if (t.goodness == 0.0f) return 0.0f;
            const bool wanted = !t.spent && (chooser.TakesGood(t.key) ? t.goodness > 0.0f : t.goodness < 0.0f);
            const float reach = t.halfWidth + radius;
            const float off = std::abs(at - t.x);
            // Aim well inside what is wanted and keep a margin from what is not.
            if (wanted) return off < reach - 0.1f ? 1.0f + 0.3f * (1.0f - off / reach) : 0.0f;
            if (off < reach) return -1.0f;
            return off < reach + 0.25f ? -0.3f : 0.0f;
        }
        case ThingKind::Doors: {
            const bool left = at < 0.0f;
            const float taken = left ? t.leftValue : t.rightValue;
            const float other = left ? t.rightValue : t.leftValue;
            const float u = Sign(taken - other) * (chooser.TakesGood(t.key) ? 1.0f : -1.0f);
            // The side is decided at x 0 exactly: stay clear of the seam.
            return 2.0f * u * std::min(1.0f, std::abs(at));
        }
        case ThingKind::Hazard: {
            const float off = std::abs(at - t.x);
            return off < t.halfWidth + radius + 0.2f ? -3.0f : 0.0f;
        }
        case ThingKind::Finish:
            return 0.0f;
    }
    return 0.0f;
}

}  // namespace

// The lane is planned over the rows ahead as a whole: for each row the runner can only be where
// her sideways speed takes her from the row before, and the best run through all of them picks
// where to be at the first. A greedy choice would trade a door that is about to be decided for
// a line of coins further on.
float ChooseLane(const LaneQuestion& q, const std::vector<TrackThing>& ahead, Chooser& chooser) {
    const float lo = q.minX + 0.1f;
    const float hi = std::max(lo, q.maxX - 0.1f);
    const float speed = std::max(q.speed, 1.0f);
    const float sideSpeed = RunSteering::kMaxSideSpeed * 0.75f;
    const int count = static_cast<int>(std::floor((hi - lo) / kLaneStep + 0.5f)) + 1;
    auto lane = [&](int i) { return lo + kLaneStep * static_cast<float>(i); };

    // Rows: things less than a step apart along z are passed together.
    struct Row {
        float z;
        std::vector<const TrackThing*> things;
    };
    std::vector<Row> rows;
    for (const TrackThing& t : ahead) {
        if (t.z - q.z < 0.1f || t.kind == ThingKind::Finish) continue;
        if (rows.empty() || t.z - rows.back().z > 0.8f) rows.push_back({t.z, {}});
        rows.back().things.push_back(&t);
    }
    if (rows.empty()) return std::clamp(q.previous, lo, hi);

    // value[i]: the best sum from this row on, being in lane i at it.
    std::vector<float> value(static_cast<std::size_t>(count), 0.0f), next(value);
    for (std::size_t k = rows.size(); k-- > 0;) {
        const float reach = k + 1 < rows.size() ? sideSpeed * (rows[k + 1].z - rows[k].z) / speed : 0.0f;
        const int span = static_cast<int>(std::floor(reach / kLaneStep));
        for (int i = 0; i < count; ++i) {
            float here = 0.0f;
            for (const TrackThing* t : rows[k].things) here += Utility(*t, lane(i), q.radius, chooser);
            float later = 0.0f;
            if (k + 1 < rows.size()) {
                later = -1e9f;
                for (int j = std::max(0, i - span); j <= std::min(count - 1, i + span); ++j) later = std::max(later, value[j]);
            }
            next[static_cast<std::size_t>(i)] = here + later;
        }
        std::swap(value, next);
    }

    // The first row: only lanes she can reach by then, the nearer and the one held before preferred.
    const float firstReach = sideSpeed * std::max(0.0f, (rows.front().z - q.z - q.lead) / speed - 0.15f);
    float best = std::clamp(q.previous, lo, hi);
    float bestScore = -1e9f;
    float worstInReach = 1e9f;
    for (int i = 0; i < count; ++i) {
        const float x = lane(i);
        if (std::abs(x - q.x) > firstReach + kLaneStep * 0.5f) continue;
        worstInReach = std::min(worstInReach, value[static_cast<std::size_t>(i)]);
        float score = value[static_cast<std::size_t>(i)] - 0.02f * std::abs(x - q.x);
        if (std::abs(x - q.previous) < 0.15f) score += 0.05f;
        if (score > bestScore + 1e-4f) {
            bestScore = score;
            best = x;
        }
    }
    // Nothing reachable in time: head for the nearest edge of what is.
    if (bestScore <= -1e8f) best = std::clamp(q.x, lo, hi);
    // Every lane in reach is as bad as the next and clearly worse than one further off (an
    // obstacle she cannot clear in time, as after a knock that threw her back in front of it):
    // start towards that lane rather than wait in front of it.
    float farScore = -1e9f, farX = best;
    for (int i = 0; i < count; ++i) {
        const float score = value[static_cast<std::size_t>(i)] - 0.02f * std::abs(lane(i) - q.x);
        if (score > farScore + 1e-4f) {
            farScore = score;
            farX = lane(i);
        }
    }
    const bool nothingToChoose = bestScore - worstInReach < 0.1f;
    if (bestScore > -1e8f && nothingToChoose && farScore > bestScore + 0.5f)
        best = std::clamp(q.x + std::clamp(farX - q.x, -firstReach, firstReach), lo, hi);
    return best;
}

bool RunSteering::GripPoint(const Finger& finger, const engine::GameObject& area, glm::vec2 preferred, glm::vec2& out) {
    const engine::ScreenSize s = finger.screen();
    const float w = static_cast<float>(s.width), h = static_cast<float>(s.height);
    const float ys[] = {preferred.y, 0.72f * h, 0.6f * h, 0.85f * h, 0.5f * h, 0.4f * h};
    const float xs[] = {preferred.x, 0.5f * w, 0.3f * w, 0.7f * w};
    for (float y : ys)
        for (float x : xs) {
            const glm::vec2 p(x, y);
            if (finger.ReceiverAt(p) == &area) {
                out = p;
                return true;
            }
        }
    return false;
}

void RunSteering::Steer(engine::World& world, PlayerMovement& player, const engine::GameObject& area, Finger& finger,
                        Chooser& chooser, TrackReader& reader) {
    const engine::ScreenSize s = finger.screen();
    const float w = static_cast<float>(s.width);
    const glm::vec3 at = player.transform().position();
    const float speed = std::max(player.ForwordSpeed, 1.0f);

    LaneQuestion q;
    q.x = at.x;
    q.z = at.z;
    q.speed = speed;
    q.minX = player.minWidth;
    q.maxX = player.maxWidth;
    q.radius = std::clamp(HalfWidthX(player.gameObject()), 0.2f, 0.6f);
    // A gem line she pushes meets things before she does, and sways wider than she is.
    if (const StackLineBase* line = player.GemRef.get()) {
        for (const engine::GameObject* item : ObjectsOf(*line, "AllObjsToFollow")) {
            if (!item->activeInHierarchy()) continue;
            const glm::vec3 p = item->transform().position();
            q.lead = std::max(q.lead, p.z - at.z);
            q.radius = std::max(q.radius, std::abs(p.x - at.x) + HalfWidthX(*item));
        }
    }
    q.radius = std::min(q.radius, 1.2f);
    q.previous = target_;
    // Slowed down or thrown back she still sees what is just ahead, or she would run blind into
    // the obstacle that threw her.
    const float lookAhead = std::max(speed * kLookAheadSeconds, kMinLookAhead);
    const auto& ahead = reader.Read(world, world.time().time, at.z, at.z + lookAhead);
    target_ = ChooseLane(q, ahead, chooser);

    if (!finger.down()) {
        glm::vec2 grip;
        if (GripPoint(finger, area, {0.5f * w, 0.72f * s.height}, grip)) finger.Press(grip);
        return;
    }

    const float error = target_ - at.x;
    const float side = std::abs(error) < 0.04f ? 0.0f : std::clamp(error * 5.0f, -kMaxSideSpeed, kMaxSideSpeed);
    const float fixedDt = engine::Time::fixedDeltaTime();
    const float gain = fixedDt * fixedDt * static_cast<float>(std::max(player.TurnSpeed, 1)) * 70.0f;
    const float pixels = side * w / gain * engine::Time::deltaTime();
    if (pixels == 0.0f) return;
    glm::vec2 next = finger.position() + glm::vec2(pixels, 0.0f);
    if (next.x < 0.06f * w || next.x > 0.94f * w) {
        // Out of room: lift and grip again on the side the swipe comes from.
        glm::vec2 grip;
        const glm::vec2 wanted(pixels > 0.0f ? 0.12f * w : 0.88f * w, finger.position().y);
        if (GripPoint(finger, area, wanted, grip)) finger.Press(grip);
        return;
    }
    finger.MoveTo(next);
}

}  // namespace game::bot
