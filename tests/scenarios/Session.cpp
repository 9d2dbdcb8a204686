// The bot's test session.
#include "tests/scenarios/Session.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "game/core/GameData.h"
#include "tests/support/ShippedProject.h"

namespace game::testing {

namespace {
// Puts a test world, the shipped project and the bot together, and lets a test drive them frame by
// frame. Both constructors end in the one taking BotOptions, which seeds the world, loads the
// project and then starts the bot. Open and the run methods move the game forward; the others read
// the world's store, analytics and bot statistics as they stand at that moment. Time limits are in
// game time, so the speed of the machine does not change them.
BotOptions WithPolicy(BotPolicy policy) {
    BotOptions o;
    o.policy = policy;
    return o;
}
}  // namespace

Session::Session(BotPolicy policy, std::uint64_t seed) : Session(WithPolicy(policy), seed) {}

Session::Session(const BotOptions& options, std::uint64_t seed) : tw_(seed) {
    LoadShippedProject(world());
    StartAutoPlayer(world(), options);
}

engine::KeyValueStore& Session::store() { return world().Module<engine::Platform>().store(); }

engine::MemoryAnalytics& Session::analytics() {
    // The cast to a reference throws std::bad_cast if the world has another analytics backend, so
    // a wrong setup stops the test at once.
    return dynamic_cast<engine::MemoryAnalytics&>(world().Module<engine::Platform>().analytics());
}

void Session::Open(const std::string& scene) {
    world().scenes().LoadScene(scene);
    tw_.Step();
}

bool Session::RunUntil(const std::function<bool()>& done, float maxSeconds) {
    // The limit counts from the current game time: a call at 30 s with a maximum of 60 runs until
    // 90 at most.
    const double end = world().time().time + maxSeconds;
    while (world().time().time < end) {
        if (done()) return true;
        tw_.Step();
    }
    // Asks once more after the last step, since that frame may have met the condition. With a
    // limit of zero, this is the only check.
    return done();
}

std::string Session::sceneName() { return world().scenes().activeScene().name(); }

std::string Session::RunUntilSceneLeaves(float maxSeconds) {
    const int id = world().scenes().activeScene().id();
    // Compares ids rather than names, so a scene replaced by one of the same name but another id
    // counts as left. When time runs out, the caller gets the old scene's name.
    RunUntil([&] { return world().scenes().activeScene().id() != id; }, maxSeconds);
    return sceneName();
}

std::vector<std::string> Session::Progressions() {
    std::vector<std::string> out;
    for (const engine::ProgressionEvent& e : analytics().progressions())
        if (!e.levels.empty()) out.push_back(e.levels.front());
    return out;
}

std::vector<std::string> Session::Customs(const std::string& kind) {
    std::vector<std::string> out;
    for (const engine::CustomEvent& e : analytics().customs()) {
        if (e.name != kind) continue;
        std::string joined;
        // The space goes in only once something is joined: the pieces "LVL_0_0" and "_Start" give
        // "LVL_0_0 _Start".
        for (const std::string& piece : e.pieces) joined += (joined.empty() ? "" : " ") + piece;
        out.push_back(joined);
    }
    return out;
}

std::string Session::Trace() {
    const BotStats& s = bot().stats();
    return "scene " + sceneName() + " at " + std::to_string(world().time().time) + " s, bot " + bot().doing() +
           "; runs " + std::to_string(s.runsStarted) + ", revives " + std::to_string(s.revives) + ", restarts " +
           std::to_string(s.restarts) + ", levels left " + std::to_string(s.levelsLeft) + ", markets left " +
           std::to_string(s.marketsLeft) + "; LevelNo " + std::to_string(GameData::LevelNo()) + ", coins " +
           std::to_string(GameData::Coins());
}

int CountOf(const std::vector<std::string>& names, const std::string& name) {
    return static_cast<int>(std::count(names.begin(), names.end(), name));
}

}  // namespace game::testing
