// Walking the idle market with the joystick.
#include "game/bot/MarketWalk.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectNode.h"
#include "game/bot/Finger.h"
#include "game/bot/Peek.h"
#include "game/core/GameData.h"

namespace game::bot {
namespace {

// Positions on the floor plane: the result's y holds world z, here and in the waypoints and
// directions built from it.
glm::vec2 XZ(const engine::GameObject& o) {
    const glm::vec3 p = o.transform().position();
    return {p.x, p.z};
}

// Where she has to stand to pay: the object in the stall's "Btn" field, or the stall itself when
// that field gives nothing, so the result is never null.
engine::GameObject* PadOf(const engine::GameObject& stall) {
    const engine::Component* c = ComponentNamed(stall, "UnlockStall");
    engine::GameObject* pad = c ? ObjectOf(*c, "Btn") : nullptr;
    return pad ? pad : const_cast<engine::GameObject*>(&stall);
}

engine::GameObject* FirstActive(engine::World& world, const char* type) {
    for (engine::GameObject* o : ObjectsWith(world, type))
        if (o->activeInHierarchy()) return o;
    return nullptr;
}

// A solid that lets the character through while she stands in its inner trigger.
bool Passable(const engine::GameObject& solid) {
    // Looks at direct children only; a StuckHandler deeper down leaves the solid counted as
    // blocking.
    for (engine::Transform* child : solid.transform().children())
        if (ComponentNamed(child->gameObject(), "StuckHandler")) return true;
    return false;
}

}  // namespace

// Ends a visit and clears what belongs to it. The count of exits is updated first because it reads
// bySide_ and enteredAt_, which are wiped below. enteredAt_ is negative until Play has run, so a
// Reset without a visit, or a second one in a row, counts nothing.
void MarketWalk::Reset() {
    // A market visit has ended: by the side gate, or by the exit or the done control.
    if (enteredAt_ >= 0.0) exitsSinceSide_ = bySide_ ? 0 : exitsSinceSide_ + 1;
    bySide_ = false;
    // Far enough in the past that the next Look searches at once instead of waiting out its
    // second.
    lookedAt_ = -1e9;
    stalls_.clear();
    gate_.reset();
    sideGate_.reset();
    approach_.reset();
    stick_.reset();
    phase_ = Phase::Choose;
    stall_.reset();
    done_.clear();
    route_.clear();
    enteredAt_ = -1.0;
    bought_ = 0;
}

void MarketWalk::Look(engine::World& world) {
    const double now = world.time().time;
    if (now - lookedAt_ < 1.0) return;
    lookedAt_ = now;
    stalls_.clear();
    for (engine::GameObject* o : ObjectsWith(world, "UnlockStall")) stalls_.push_back(o);
    gate_ = FirstActive(world, "FinishGate");
    sideGate_ = FirstActive(world, "SideRunGate");
    stick_ = FirstActive(world, "Joystick");
}

// Falls back to the exit gate when the side gate was chosen but is no longer found; null when
// neither is there.
engine::GameObject* MarketWalk::Way() const { return bySide_ && sideGate_ ? sideGate_.get() : gate_.get(); }

// The nearest stall, by straight distance to its pad, whose whole remaining price the coins cover.
// With 50 coins, a stall needing 30 qualifies and one needing 80 is passed over, however close.
// Null when none is left.
engine::GameObject* MarketWalk::NextStall(const glm::vec2& from) const {
    const int coins = GameData::Coins();
    engine::GameObject* best = nullptr;
    float bestDistance = 1e9f;
    for (const engine::Ref<engine::GameObject>& ref : stalls_) {
        engine::GameObject* o = ref.get();
        // done_ holds stalls bought from the pad as well as those given up on, so neither is
        // chosen again before Reset.
        if (!o || !o->activeInHierarchy() || done_.count(o->instanceId())) continue;
        const engine::Component* stall = ComponentNamed(*o, "UnlockStall");
        const int remaining = IntOf(*stall, "RemainigPriceToUnlock");
        if (BoolOf(*stall, "IsUnlocked") || remaining <= 0 || remaining > coins) continue;
        const float d = glm::length(XZ(*PadOf(*o)) - from);
        if (d < bestDistance) {
            bestDistance = d;
            best = o;
        }
    }
    return best;
}

bool MarketWalk::Clear(engine::World& world, const engine::GameObject& walker, glm::vec2 from, glm::vec2 to) const {
    (void)world;
    const glm::vec2 along = to - from;
    const float length = glm::length(along);
    // Already there; this also keeps the division below away from zero.
    if (length < 1e-3f) return true;
    const glm::vec2 dir = along / length;
    const glm::vec2 side(-dir.y, dir.x);
    // Every layer: the walker shares hers with the market's solids, and a ray starting inside
    // her own body does not hit it.
    const unsigned mask = engine::LayerMask::kEverything;
    // Three rays a body's width apart at waist height.
    for (float offset : {-0.35f, 0.0f, 0.35f}) {
        const glm::vec2 start = from + side * offset;
        engine::RaycastHit hit;
        if (!engine::Physics::Raycast({start.x, 0.5f, start.y}, {dir.x, 0.0f, dir.y}, length, mask, hit)) continue;
        if (!hit.collider) continue;
        const engine::GameObject& solid = hit.collider->gameObject();
        // Hits on her own body or its children, and on solids that let her through, do not block
        // the way.
        if (&solid == &walker || solid.transform().IsChildOf(walker.transform()) || Passable(solid)) continue;
        return false;
    }
    return true;
}

// Replaces the route with a straight walk, or with a detour by the aisle when something solid is
// in between. From (4, 2) to (-3, 10) with the aisle at x = 0, the points are (0, 2), (0, 10) and
// (-3, 10). The detour's own legs are not tested; WalkRoute's timer deals with getting stuck on
// them.
void MarketWalk::PlanRoute(engine::World& world, const engine::GameObject& walker, glm::vec2 to) {
    const glm::vec2 from = XZ(walker);
    route_.clear();
    approach_.reset();
    if (!Clear(world, walker, from, to)) {
        route_.push_back({aisleX_, from.y});
        route_.push_back({aisleX_, to.y});
    }
    route_.push_back(to);
}

// The exit is walked into straight on; the side gate from in front of its arch, whose sides are
// pillars.
void MarketWalk::PlanWayOut(engine::World& world, const engine::GameObject& walker) {
    const engine::GameObject* way = Way();
    if (!way) return;
    const glm::vec2 at = XZ(*way);
    const glm::vec3 f = way->transform().forward();
    if (!bySide_ || glm::length(glm::vec2(f.x, f.z)) < 1e-4f) {
        PlanRoute(world, walker, at);
        return;
    }
    // A point 1.5 units before the gate, against its forward direction, so that the last leg runs
    // along forward. A gate at (0, 20) facing +z gives (0, 18.5).
    const glm::vec2 front = at - glm::normalize(glm::vec2(f.x, f.z)) * 1.5f;
    PlanRoute(world, walker, front);
    // Set after PlanRoute, which clears it. WalkRoute needs it to keep the straight entry when it
    // reroutes.
    approach_ = front;
    route_.push_back(at);
}

// Turns a tilt on the floor plane (x, z; length up to 1) into finger movement. A tilt of about
// zero lifts the finger; otherwise the first call presses and later calls drag.
void MarketWalk::Stick(Finger& finger, glm::vec2 tilt) {
    if (glm::length(tilt) < 1e-3f) {
        finger.Lift();
        return;
    }
    engine::GameObject* stickObject = stick_.get();
    const engine::Component* stick = stickObject ? ComponentNamed(*stickObject, "Joystick") : nullptr;
    const engine::RectNode* area = stickObject ? stickObject->GetComponent<engine::RectNode>() : nullptr;
    const engine::Canvas* canvas = area ? area->canvas() : nullptr;
    if (!stick || !canvas) return;
    if (!finger.down()) {
        const engine::ScreenSize s = finger.screen();
        glm::vec2 grip(0.5f * s.width, 0.8f * s.height);
        if (!BoolOf(*stick, "floating", true)) {
            engine::GameObject* base = ObjectOf(*stick, "Base");
            if (const engine::RectNode* node = base ? base->GetComponent<engine::RectNode>() : nullptr) grip = node->screenRect().center();
        }
        // Presses only where the joystick itself would take the touch. While something covers it
        // nothing is pressed, and the next call tries again.
        if (finger.ReceiverAt(grip) != stickObject) return;
        finger.Press(grip);
        grip_ = grip;
        return;
    }
    // Canvas units up are screen pixels up (y down on screen).
    const float reach = 0.95f * FloatOf(*stick, "range", 160.0f) * canvas->scaleFactor();
    // Measured from the grip point, not from the finger's last position, so tilts do not add up.
    // With a range of 160 and a canvas scale of 2, full tilt is 304 pixels and a tilt of 0.5 is
    // 152.
    finger.MoveTo(grip_ + glm::vec2(tilt.x, -tilt.y) * reach);
}

bool MarketWalk::WalkRoute(engine::World& world, engine::GameObject& walker, Finger& finger, float arriveWithin) {
    const glm::vec2 at = XZ(walker);
    const double now = world.time().time;
    // Points on the way count as reached within 0.5 units, the last one within arriveWithin.
    // Several can drop in one call when they lie close together.
    while (!route_.empty() && glm::length(route_.front() - at) < (route_.size() == 1 ? arriveWithin : 0.5f))
        route_.erase(route_.begin());
    if (route_.empty()) {
        Stick(finger, glm::vec2(0.0f));
        return true;
    }
    // Progress means getting more than 0.3 units from the last noted spot, so jitter on the spot
    // does not restart the 3 second timer.
    if (glm::length(at - lastPos_) > 0.3f) {
        lastPos_ = at;
        progressAt_ = now;
    } else if (now - progressAt_ > 3.0) {
        // Held up by something: go by the aisle.
        progressAt_ = now;
        // Read before route_ is replaced: the final target stays the same, only the way to it
        // changes.
        const glm::vec2 to = route_.back();
        route_ = {{aisleX_, at.y}, {aisleX_, approach_ ? approach_->y : to.y}};
        if (approach_) route_.push_back(*approach_);
        route_.push_back(to);
    }
    const glm::vec2 to = route_.front() - at;
    const float distance = glm::length(to);
    // The distance cannot be zero here, since the loop above dropped points that close.
    const glm::vec2 dir = to / distance;
    const glm::vec3 f = walker.transform().forward();
    const glm::vec2 facing = glm::length(glm::vec2(f.x, f.z)) > 1e-4f ? glm::normalize(glm::vec2(f.x, f.z)) : dir;
    // She walks where she faces and turns towards the stick: a small tilt turns her nearly on the
    // spot, and she slows before the last point so as not to circle it.
    const float facingError = glm::dot(facing, dir);
    // The dot product is the cosine of the angle to the target: full tilt within about 26 degrees,
    // half within about 46, and a slight one beyond that.
    float tilt = facingError > 0.9f ? 1.0f : (facingError > 0.7f ? 0.5f : 0.15f);
    // Slows over the last 3 units: 1.5 units away caps the tilt at 0.5. The floor of 0.15 keeps
    // her moving, and a smaller tilt chosen for turning stays as it is.
    if (route_.size() == 1) tilt = std::min(tilt, std::max(0.15f, distance / 3.0f));
    Stick(finger, dir * tilt);
    return false;
}

void MarketWalk::Play(engine::World& world, engine::GameObject& market, Finger& finger) {
    const double now = world.time().time;
    if (enteredAt_ < 0.0) {
        enteredAt_ = now;
        progressAt_ = now;
    }
    const engine::Component* manager = ComponentNamed(market, "IdleManager");
    engine::GameObject* walker = manager ? ObjectOf(*manager, "Player") : nullptr;
    if (!walker) return;

    if (now - enteredAt_ > kDoneAfter) {
        engine::GameObject* done = ObjectOf(*manager, "DoneButton");
        engine::RectNode* node = done ? done->GetComponent<engine::RectNode>() : nullptr;
        if (done && node && done->activeInHierarchy() && done->GetComponent<engine::Button>()) {
            bySide_ = false;  // the done control leads on through the cycle
            // TapOn refuses while the finger is busy, so the joystick is let go first.
            finger.Lift();
            finger.TapOn(*node, *done);
            return;
        }
    }

    Look(world);
    engine::GameObject* gate = gate_.get();
    if (gate) aisleX_ = gate->transform().position().x;
    const glm::vec2 at = XZ(*walker);
    switch (phase_) {
        case Phase::Choose: {
            // A visit that takes the side run goes there at once, as an eager player would.
            if (sideGate_ && exitsSinceSide_ >= kExitsBetweenSideRuns) {
                // Two visits in a row that ended otherwise bring the counter to 2, so the next one
                // that finds a side gate comes here. Reset then sets it back to 0.
                bySide_ = true;
                PlanWayOut(world, *walker);
                phase_ = Phase::Leave;
                break;
            }
            // With neither a stall to buy nor a gate, the phase stays Choose and the search
            // repeats next frame.
            engine::GameObject* stall = buyStalls_ ? NextStall(at) : nullptr;
            if (stall) {
                stall_ = stall;
                PlanRoute(world, *walker, XZ(*PadOf(*stall)));
                phase_ = Phase::Walk;
            } else if (gate) {
                PlanWayOut(world, *walker);
                phase_ = Phase::Leave;
            }
            break;
        }
        case Phase::Walk: {
            engine::GameObject* stall = stall_.get();
            const engine::Component* s = stall ? ComponentNamed(*stall, "UnlockStall") : nullptr;
            // The stall has gone or opened while she was on her way; choose again without counting
            // it as bought.
            if (!s || !stall->activeInHierarchy() || BoolOf(*s, "IsUnlocked")) {
                phase_ = Phase::Choose;
                break;
            }
            if (WalkRoute(world, *walker, finger, 0.3f)) {
                phase_ = Phase::OnPad;
                // Arriving has lifted the finger, so she stands still. Both clocks start now, and
                // the coin count is noted to notice payment.
                padSince_ = now;
                coinsChangedAt_ = now;
                lastCoins_ = GameData::Coins();
            }
            break;
        }
        case Phase::OnPad: {
            engine::GameObject* stall = stall_.get();
            const engine::Component* s = stall ? ComponentNamed(*stall, "UnlockStall") : nullptr;
            if (!s) {
                phase_ = Phase::Choose;
                break;
            }
            if (BoolOf(*s, "IsUnlocked")) {
                ++bought_;
                done_.insert(stall->instanceId());
                phase_ = Phase::Choose;
                break;
            }
            const int coins = GameData::Coins();
            // Each change restarts the 1.5 second wait, so a slow payment is not cut off while
            // coins still move.
            if (coins != lastCoins_) {
                lastCoins_ = coins;
                coinsChangedAt_ = now;
            }
            // Paying starts after a wait on the pad; once the coins stop moving they have run out.
            if (now - padSince_ > 3.0 && now - coinsChangedAt_ > 1.5) {
                // Given up: marked as done but not counted in bought_, or Choose could pick the
                // same stall again.
                done_.insert(stall->instanceId());
                phase_ = Phase::Choose;
            } else if (glm::length(XZ(*PadOf(*stall)) - at) > 0.7f) {
                // She has drifted off the pad. Leaving takes 0.7 units while arriving takes 0.3,
                // which keeps the phases from flipping back and forth; arriving again restarts the
                // clocks.
                PlanRoute(world, *walker, XZ(*PadOf(*stall)));
                phase_ = Phase::Walk;
            }
            break;
        }
        case Phase::Leave:
            // Coins may arrive after the choice (the market's floor is paid when it starts).
            if (buyStalls_ && !bySide_ && NextStall(at)) {
                phase_ = Phase::Choose;
                break;
            }
            // Reaching the gate's point while still in the market plans the way out afresh, so she
            // keeps trying to go through.
            if (Way() && WalkRoute(world, *walker, finger, 0.1f)) PlanWayOut(world, *walker);
            break;
    }
}

}  // namespace game::bot
