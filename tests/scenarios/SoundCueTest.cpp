// Every pick, gate, coin and ending answers with a sound: the bot plays the first level of each
// kind with good and with bad choices while the audio log lists what was heard, and every touch
// of a pick, a gate or a coin, and the level's end, must have a one-shot cue in the log at that
// moment.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioLog.h"
#include "engine/physics/Collider.h"
#include "game/levels/decor/Pickable_Decore.h"
#include "game/levels/makeover/BabyOutfitPickable.h"
#include "game/levels/makeover/BridePickable.h"
#include "game/levels/makeover/DadData.h"
#include "game/levels/snatch/CareerGate.h"
#include "game/levels/snatch/CareerPickable.h"
#include "game/levels/snatch/Civillian.h"
#include "game/levels/snatch/SnatchProps.h"
#include "game/levels/stack/CrownProperties.h"
#include "game/levels/stack/GemProperties.h"
#include "game/levels/stack/PickableCrown.h"
#include "game/levels/stack/Pickable_Gem.h"
#include "game/meta/CashPick.h"
#include "game/meter/GatesHandler.h"
#include "game/meter/Pickable.h"
#include "tests/scenarios/Session.h"
#include "tests/support/TempFolder.h"

namespace game::testing {
namespace {

// What `o`, touched by `by`, is to the player, or empty for things that are neither (hurdles,
// zones). A gate of a gem or crown level works on the items of the line, not on her own body;
// the special decor panel asks for an ad first and is heard when its reward comes.
std::string KindOf(const engine::GameObject& by, const engine::GameObject& o) {
    if (o.GetComponent<cashPick>()) return "coin";
    if (o.GetComponent<GatesHandler>() || o.GetComponent<CareerGate>()) return "gate";
    if (const auto* gem = o.GetComponent<Pickable_Gem>(); gem && gem->enabled()) {
        if (gem->PickType == PickableType::IncreaseGem) return "pick";
        return gem->PickType == PickableType::Hurdle || !by.GetComponent<GemProperties>() ? "" : "gate";
    }
    if (const auto* crown = o.GetComponent<PickableCrown>(); crown && crown->enabled()) {
        using T = PickableCrown::PickableType;
        if (crown->PickType == T::IncreaseCrown) return "pick";
        return crown->PickType == T::Hurdle || !by.GetComponent<CrownProperties>() ? "" : "gate";
    }
    if (const auto* panel = o.GetComponent<Pickable_Decore>(); panel && panel->type == DecoreTypes::Special) return "";
    if (o.GetComponent<Pickable>() || o.GetComponent<BridePickable>() || o.GetComponent<BabyOutfitPickable>() ||
        o.GetComponent<CareerPickable>() || o.GetComponent<Pickable_Decore>() || o.GetComponent<StealableToy>() ||
        o.GetComponent<Civillian>() || o.GetComponent<DadData>())
        return "pick";
    return "";
}

// Sits on everything tagged "Player" (the runner, the items of a gem or crown line) and tells
// of each trigger it enters. Her own collider is older than the level's, so her side of a
// touch is told first, before the item can hide itself.
class TouchWitness : public engine::Component {
public:
    std::function<void(engine::GameObject& self, engine::GameObject& other)> touched;
    void OnTriggerEnter(engine::Collider& other) override {
        if (touched) touched(gameObject(), other.gameObject());
    }
};

struct Touch {
    double time;
    std::string kind;
    std::string path;
};

class SoundCueTest : public ::testing::Test {
protected:
    // Plays `scene`'s first level to its end; the touches and endings it saw, and the cues heard.
    void Play(const std::string& scene, BotPolicy policy) {
        touches.clear();
        const engine::testing::TempFolder folder;
        const std::filesystem::path logPath = folder / "sound.tsv";
        Session s(policy, 1);
        engine::AudioLog log(s.world().Module<engine::Audio>(), logPath);
        ASSERT_TRUE(log.ok()) << log.error();
        std::set<const engine::GameObject*> touchedOnce;
        std::size_t progressions = 0;
        s.Open(scene);
        const bool ended = s.RunUntil(
            [&] {
                for (engine::GameObject* o : s.world().objects()) {
                    if (!o->CompareTag("Player") || o->GetComponent<TouchWitness>()) continue;
                    o->AddComponent<TouchWitness>()->touched = [&, this](engine::GameObject& self, engine::GameObject& other) {
                        const std::string kind = KindOf(self, other);
                        if (kind.empty() || !touchedOnce.insert(&other).second) return;
                        touches.push_back({s.world().time().time, kind, other.transform().path()});
                    };
                }
                const std::vector<std::string> p = s.Progressions();
                for (; progressions < p.size(); ++progressions) {
                    const std::string& e = p[progressions];
                    const bool win = e.ends_with("_Complete"), fail = e.ends_with("_Fail") || e.ends_with("_FailEnd");
                    if (win || fail) touches.push_back({s.world().time().time, win ? "win" : "fail", e});
                }
                return !touches.empty() && (touches.back().kind == "win" || touches.back().kind == "fail");
            },
            120.0f);
        ASSERT_TRUE(ended) << s.Trace();
        cues = engine::AudioLog::Read(logPath);
    }

    // Touches with no one-shot from the frame of the touch to a few frames after it.
    std::vector<std::string> Silent() const {
        std::vector<std::string> silent;
        for (const Touch& t : touches) {
            bool heard = false;
            for (const engine::CuePlayed& c : cues) {
                if (c.kind != engine::CuePlayed::Kind::OneShot || c.time < t.time - 0.1 || c.time > t.time + 0.1) continue;
                if (t.kind == "win") heard = heard || c.cue == "Win";
                else if (t.kind == "fail") heard = heard || c.cue == "Fail";
                else heard = true;
            }
            if (!heard) silent.push_back(t.kind + " " + t.path + " at " + std::to_string(t.time));
        }
        return silent;
    }

    std::vector<Touch> touches;
    std::vector<engine::CuePlayed> cues;
};

TEST_F(SoundCueTest, EveryPickGateCoinAndEndingIsHeard) {
    for (const char* scene :
         {"Game 1", "Bride Run", "Snatch Run", "Career Run", "Baby Makeover", "Room Decor", "Gem Run", "Crown Run"}) {
        for (const BotPolicy policy : {BotPolicy::Good, BotPolicy::Bad}) {
            SCOPED_TRACE(std::string(scene) + (policy == BotPolicy::Good ? ", good choices" : ", bad choices"));
            Play(scene, policy);
            if (HasFatalFailure()) return;
            std::map<std::string, int> kinds;
            for (const Touch& t : touches) ++kinds[t.kind];
            EXPECT_GT(kinds["pick"] + kinds["gate"], 0) << "the bot took nothing on its way";
            const std::vector<std::string> silent = Silent();
            EXPECT_TRUE(silent.empty()) << ::testing::PrintToString(silent);
        }
    }
}

}  // namespace
}  // namespace game::testing
