/*
 * Plays two scenes with the bot and prints a trace to read by eye; the one thing asserted is that
 * the project loads. Both tests register the types before loading the project, then start the bot
 * before opening the scene. Environment variables vary the run: POL sets the policy on the track,
 * COINS and UNL the market's starting save.
 */
#include <gtest/gtest.h>
#include <iostream>
#include "engine/app/Application.h"
#include "engine/data/Data.h"
#include "game/GameTypes.h"
#include "game/bot/AutoPlayer.h"
#include "game/core/GameManager.h"
#include "game/core/GameData.h"
#include "game/runner/PlayerMovement.h"
#include "tests/support/TestWorld.h"
#include "engine/platform/Platform.h"

namespace game {
TEST(Explore, RunnerTrack) {
    engine::RegisterEngineTypes();
    RegisterGameTypes();
    engine::testing::TestWorld tw;
    std::string error;
    ASSERT_TRUE(engine::LoadProject(tw.world(), engine::DefaultAssetsRoot(), error)) << error;
    // Only the exact value "bad" selects the bad policy; unset or anything else plays the good
    // one.
    BotOptions o; o.policy = getenv("POL") && std::string(getenv("POL"))=="bad" ? BotPolicy::Bad : BotPolicy::Good;
    StartAutoPlayer(tw.world(), o);
    tw.world().scenes().LoadScene("Runner Track");
    // 400 steps of 0.1 s, 40 seconds of play.
    for (int i = 0; i < 40 * 10; ++i) {
        tw.RunSeconds(0.1f);
        GameManager* m = GameManager::Instance.get();
        if (!m) continue;
        auto* p = dynamic_cast<PlayerMovement*>(m->Player.get());
        // -1 marks a missing gauge or costume in the trace.
        float fill = m->playerBar ? m->playerBar->FillAmount() : -1;
        int idx = p && p->motherCoustume ? p->motherCoustume->index : -1;
        if (p) std::cout << "t=" << tw.world().time().time << " z=" << p->transform().position().z << " x=" << p->transform().position().x << " fill=" << fill << " idx=" << idx << " " << tw.world().Module<AutoPlayer>().doing() << "\n";
    }
}
}
namespace game {
TEST(Explore, Market) {
    engine::RegisterEngineTypes();
    RegisterGameTypes();
    engine::testing::TestWorld tw;
    std::string error;
    ASSERT_TRUE(engine::LoadProject(tw.world(), engine::DefaultAssetsRoot(), error)) << error;
    BotOptions o;
    StartAutoPlayer(tw.world(), o);
    // Set before the scene loads, so that it starts with these values.
    if (getenv("COINS")) GameData::SetCoins(atoi(getenv("COINS")));
    if (getenv("UNL")) engine::Platform::Store().SetInt("UnlockCount", atoi(getenv("UNL")));
    tw.world().scenes().LoadScene("Idle Part");
    for (int i = 0; i < 900; ++i) {
        tw.RunSeconds(0.1f);
        std::string scene = tw.world().scenes().activeScene().name();
        // Looked up afresh at each step, so no pointer outlives a scene change.
        engine::GameObject* p = nullptr;
        for (auto* r : tw.world().scenes().activeScene().GetRootGameObjects()) if (r->name() == "Player") p = r;
        // Every fifth step, about twice a second.
        if (i % 5 == 0 && p) std::cout << "t=" << tw.world().time().time << " " << scene << " pos=" << p->transform().position().x << "," << p->transform().position().z << " coins=" << GameData::Coins() << " " << tw.world().Module<AutoPlayer>().doing() << "\n";
        if (scene != "Idle Part") { std::cout << "left to " << scene << " at " << tw.world().time().time << "\n"; break; }
    }
}
}
