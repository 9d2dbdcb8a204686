// The bot's frame: what is on screen decides what the finger does.
#include "game/bot/AutoPlayer.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/Text.h"
#include "game/bot/Finger.h"
#include "game/bot/MarketPanels.h"
#include "game/bot/MarketWalk.h"
#include "game/bot/Peek.h"
#include "game/bot/RunSteering.h"
#include "game/bot/TrackReader.h"
#include "game/core/FixedTouchFieldBase.h"
#include "game/core/GameManager.h"
#include "game/runner/PlayerMovement.h"

namespace game {
namespace {

// Seconds a tapped control gets to take effect before it is tapped again. A rewarded revive
// runs its ad first, which takes longer.
constexpr double kTapPatience = 3.0;
// Counted from the first frame the fail screen is seen, not from the tap on the revive control.
constexpr double kRevivePatience = 25.0;
// Seconds between two taps on the room-decor prompt, as a person would look at each opened box.
constexpr double kPromptPatience = 0.4;
// Seconds a person looks at a fresh scene before the first press.
constexpr double kLookBeforeRun = 0.5;


// Finds a control by the method its onClick is wired to, not by its label or place. One matching
// call among several is enough; a button with no calls never matches.
bool Calls(const engine::Button& button, std::initializer_list<const char*> methods) {
    for (const engine::SceneEventCall& call : button.onClick.calls)
        for (const char* m : methods)
            if (call.method == m) return true;
    return false;
}

// Keeps the order GetComponentsInChildren gives, which decides what "the first button" and a
// seeded index mean to the callers below.
std::vector<engine::Button*> LiveButtons(const engine::GameObject& screen) {
    std::vector<engine::Button*> out;
    for (engine::Button* b : screen.GetComponentsInChildren<engine::Button>())
        if (b->IsInteractable()) out.push_back(b);
    return out;
}

}  // namespace

// Members are built in the order the header declares them. options_ has to stay declared ahead of
// chooser_, market_ and panels_, which read it here.
AutoPlayer::AutoPlayer(engine::World& world)
    : WorldModule(world),
      chooser_(std::make_unique<Chooser>(options_)),
      finger_(std::make_unique<bot::Finger>(world)),
      reader_(std::make_unique<bot::TrackReader>()),
      steering_(std::make_unique<bot::RunSteering>()),
      market_(std::make_unique<bot::MarketWalk>(options_.buyStalls)),
      panels_(std::make_unique<bot::MarketPanels>(options_.buyUpgrades)) {}

// Defined here because the header only forward-declares the bot classes, and unique_ptr needs the
// complete types to delete them.
AutoPlayer::~AutoPlayer() = default;

// Only the helpers that take options when built are made anew. The per-scene state is left to
// OnSceneChanged, which the next FrameEnd calls because sceneId_ no longer matches.
void AutoPlayer::Configure(const BotOptions& options) {
    options_ = options;
    chooser_ = std::make_unique<Chooser>(options_);
    market_ = std::make_unique<bot::MarketWalk>(options_.buyStalls);
    panels_ = std::make_unique<bot::MarketPanels>(options_.buyUpgrades);
    reader_->Clear();
    steering_->Reset();
    // An empty name matches neither "Game " nor "Idle Part", so the scene change forced here
    // counts no level or market as left.
    scene_.clear();
    sceneId_ = -1;
}

AutoPlayer& StartAutoPlayer(engine::World& world, const BotOptions& options) {
    AutoPlayer& bot = world.Module<AutoPlayer>();
    bot.Configure(options);
    return bot;
}

std::function<void(engine::World&)> AutoplayHook(BotOptions options) {
    // Mutable because the seed is written into the lambda's own copy of the options. A seed the
    // caller set is overwritten, and each call draws a fresh one from the world it is given.
    return [options](engine::World& world) mutable {
        options.seed = world.random().NextUInt();
        StartAutoPlayer(world, options);
        engine::Log::Info(engine::Concat("autoplay: the bot plays with the ", BotPolicyName(options.policy), " policy"));
    };
}

void AutoPlayer::OnSceneChanged(const std::string& from, const std::string& to) {
    // rfind with position 0 is a prefix test: "Game 3" passes, "Endgame 3" does not.
    const bool fromGame = from.rfind("Game ", 0) == 0;
    if (fromGame && to == "Idle Part") ++stats_.levelsLeft;
    if (from == "Idle Part" && to.rfind("Game ", 0) == 0) ++stats_.marketsLeft;
    // These three counts are taken over before market_ is reset and panels_ replaced below.
    // stats() therefore shows a scene's stalls, chests and upgrades only after that scene has been
    // left.
    stats_.stallsBought += market_->stallsBought();
    stats_.chestsOpened += panels_->chestsOpened();
    stats_.upgradesBought += panels_->upgradesBought();
    finger_->Lift();
    chooser_->Forget();
    reader_->Clear();
    steering_->Reset();
    market_->Reset();
    panels_ = std::make_unique<bot::MarketPanels>(options_.buyUpgrades);
    area_.reset();
    marketObject_.reset();
    // Far enough in the past that the half-second pause in FrameEnd has already run out, so the
    // new scene is searched on its first frame.
    marketLookedAt_ = -1e9;
    loadedSince_ = -1.0;
    runStarted_ = false;
    failSince_ = -1.0;
    spinShownAt_ = -1.0;
    spun_ = false;
    endingTapped_ = false;
    actionTapped_ = false;
    lastTapped_.reset();
}

// A chain of priorities, where the first stage with something on screen ends the frame: ad
// overlay, level, market, privacy panel. The stages share one finger, so two of them acting in the
// same frame would disturb each other's touches.
void AutoPlayer::FrameEnd() {
    engine::World& w = world();
    finger_->Update();
    engine::Scene& scene = w.scenes().activeScene();
    if (scene.id() != sceneId_) {
        // A copy, since scene_ is overwritten before OnSceneChanged gets both names.
        const std::string previous = scene_;
        scene_ = scene.name();
        sceneId_ = scene.id();
        OnSceneChanged(previous, scene_);
    }
    if (HandleAdOverlay()) return;

    GameManager* manager = GameManager::Instance.get();
    if (manager && manager->gameObject().activeInHierarchy()) {
        PlayLevel(*manager);
        return;
    }
    // While no market is held, the objects are searched at most every half second of game time
    // instead of every frame. If several are active, the last one found is kept.
    if (!marketObject_ && w.time().time - marketLookedAt_ > 0.5) {
        marketLookedAt_ = w.time().time;
        for (engine::GameObject* market : bot::ObjectsWith(w, "IdleManager"))
            if (market->activeInHierarchy()) marketObject_ = market;
    }
    if (engine::GameObject* market = marketObject_.get(); market && market->activeInHierarchy()) {
        // An open panel takes the finger first; the walk goes on only in frames where the panels
        // have nothing to do.
        if (panels_->Play(w, *finger_)) {
            doing_ = panels_->doing();
            return;
        }
        doing_ = "walking the market";
        market_->Play(w, *market, *finger_);
        return;
    }
    if (AcceptPrivacy()) return;
    doing_ = "waiting in " + scene_;
}

// The splash's privacy panel: read like a person would and accepted with a tap.
bool AutoPlayer::AcceptPrivacy() {
    for (engine::GameObject* splash : bot::ObjectsWith(world(), "Splash")) {
        if (!splash->activeInHierarchy()) continue;
        const engine::Component* component = bot::ComponentNamed(*splash, "Splash");
        engine::GameObject* panel = component ? bot::ObjectOf(*component, "PP") : nullptr;
        if (!panel || !panel->activeInHierarchy()) continue;
        doing_ = "accepting the privacy policy";
        const double now = world().time().time;
        // loadedSince_ also serves PlayLevel. It stays at -1 until there is something to look at,
        // and OnSceneChanged puts it back.
        if (loadedSince_ < 0.0) loadedSince_ = now;
        if (now - loadedSince_ < kLookBeforeRun) return true;
        TapButtonCalling(*panel, {"Accept"});
        return true;
    }
    return false;
}

// A full-screen ad with a close control (the desktop overlay): closed once its countdown says so.
bool AutoPlayer::HandleAdOverlay() {
    // Returns true for as long as the overlay is up, tapped or not, so nothing beneath it is
    // played. Only the roots of the persistent scene are looked at.
    for (engine::GameObject* root : world().scenes().persistentScene().GetRootGameObjects()) {
        if (root->name() != "Ad Overlay" || !root->activeInHierarchy()) continue;
        doing_ = "watching an ad";
        finger_->Lift();
        const engine::Transform* countdown = root->transform().Find("Card/Countdown");
        const engine::Text* text = countdown ? countdown->gameObject().GetComponent<engine::Text>() : nullptr;
        // Any other text, or no countdown at all, counts as finished, and then only the close
        // button's own state holds the tap back.
        const bool running = text && (text->text.rfind("Reward in", 0) == 0 || text->text.rfind("Ad ends in", 0) == 0);
        const engine::Transform* close = root->transform().Find("Close");
        engine::Button* button = close ? close->gameObject().GetComponent<engine::Button>() : nullptr;
        if (!running && button && button->IsInteractable() && TapOnce(*button)) ++stats_.adsClosed;
        return true;
    }
    return false;
}

engine::GameObject* AutoPlayer::SteeringArea() {
    // The remembered area is reused only while active; otherwise all objects are scanned again and
    // the first match replaces it.
    if (engine::GameObject* a = area_.get(); a && a->activeInHierarchy()) return a;
    for (engine::GameObject* o : world().objects()) {
        if (!bot::InPlay(*o) || !o->activeInHierarchy()) continue;
        if (o->GetComponent<FixedTouchFieldBase>()) {
            area_ = o;
            return o;
        }
    }
    return nullptr;
}

bool AutoPlayer::TapOnce(engine::Button& button) {
    const double now = world().time().time;
    engine::GameObject& object = button.gameObject();
    // Only the last tapped control waits: tapped at 10.0, it is refused until 13.0, while another
    // control may be tapped at once. A tap the finger refuses is not recorded, so it can be tried
    // again on the next frame.
    if (lastTapped_.get() == &object && now - lastTapAt_ < kTapPatience) return false;
    const engine::RectNode* node = object.GetComponent<engine::RectNode>();
    if (!node || !finger_->TapOn(*node, object)) return false;
    lastTapped_ = &object;
    lastTapAt_ = now;
    return true;
}

bool AutoPlayer::TapButtonCalling(const engine::GameObject& screen, std::initializer_list<const char*> methods) {
    // Only the first matching button is tried. If TapOnce refuses it, a second match is not tapped
    // in its place.
    for (engine::Button* b : LiveButtons(screen))
        if (Calls(*b, methods)) return TapOnce(*b);
    return false;
}

bool AutoPlayer::TapAnyButton(const engine::GameObject& screen, bool seededPick) {
    const std::vector<engine::Button*> buttons = LiveButtons(screen);
    // Leaving here keeps Pick from being asked for a choice among zero buttons. Its result is used
    // as an index unchecked, so it must lie below the count.
    if (buttons.empty()) return false;
    const int pick = seededPick ? chooser_->Pick(static_cast<int>(buttons.size())) : 0;
    return TapOnce(*buttons[static_cast<std::size_t>(pick)]);
}

// The fail screens are checked before the run, because either can be up while the touch field's
// flag is still set.
void AutoPlayer::PlayLevel(GameManager& manager) {
    engine::World& w = world();
    const double now = w.time().time;

    if (engine::ActiveInHierarchy(manager.LvlFailscreen)) {
        // Ends a steering drag but lets a tap in progress finish, since lifting would cut it
        // short.
        if (finger_->down() && !finger_->tapping()) finger_->Lift();
        // True only on the first frame of a fail. failCount_ is never set back, so each fail gives
        // the chooser a new key, while every frame of the same fail gives the same one.
        if (failSince_ < 0.0) {
            failSince_ = now;
            failTapped_ = false;
            ++failCount_;
        }
        // The policy decides once per fail; a revive whose reward never comes ends in a restart.
        const bool revive = chooser_->TakesGood(0x5245564956450000ull + static_cast<std::uint64_t>(failCount_));
        const bool gaveUp = now - failSince_ > kRevivePatience;
        doing_ = revive && !gaveUp ? "reviving" : "restarting";
        // Revive is tapped once per fail. With the screen first seen at 40.0 and still up just
        // after 65.0, the branch below turns to Restart, which has no such flag and is paced by
        // TapOnce alone.
        if (revive && !gaveUp) {
            if (!failTapped_ && TapButtonCalling(*manager.LvlFailscreen, {"Revive"})) {
                failTapped_ = true;
                ++stats_.revives;
            }
        } else if (TapButtonCalling(*manager.LvlFailscreen, {"Restart"})) {
            ++stats_.restarts;
        }
        return;
    }
    failSince_ = -1.0;
    if (engine::ActiveInHierarchy(manager.LvlFailscreenOnEnd)) {
        doing_ = "restarting after the ending";
        if (finger_->down() && !finger_->tapping()) finger_->Lift();
        if (TapButtonCalling(*manager.LvlFailscreenOnEnd, {"RestartOnFail"})) ++stats_.restarts;
        return;
    }

    // Null when there is no player or it is of another type; the bot then does not steer.
    PlayerMovement* player = dynamic_cast<PlayerMovement*>(manager.Player.get());
    engine::GameObject* area = SteeringArea();
    if (!FixedTouchFieldBase::Flag) {
        doing_ = "in the menu";
        // The first press waits for the level's content, so that the bot sees what lies ahead.
        bool loaded = false;
        for (const auto& level : manager.Levels)
            if (level && level->obj) loaded = true;
        if (!loaded) return;
        // The look starts once a level's content is there, not when the scene opens, so slow
        // loading does not use it up.
        if (loadedSince_ < 0.0) loadedSince_ = now;
        if (now - loadedSince_ < kLookBeforeRun || !player || !area) return;
        steering_->Steer(w, *player, *area, *finger_, *chooser_, *reader_);
        return;
    }
    // Cleared only by a scene change, so going on after a revive in the same scene is not counted
    // as another run.
    if (!runStarted_) {
        runStarted_ = true;
        ++stats_.runsStarted;
    }
    if (player && area && !player->TempStop && area->activeInHierarchy()) {
        char heading[48];
        std::snprintf(heading, sizeof heading, "running for x %.1f", steering_->target());
        doing_ = heading;
        steering_->Steer(w, *player, *area, *finger_, *chooser_, *reader_);
        return;
    }
    PlayEnding(manager);
}

// After the finish line: the spin, the ending's screens and their actions.
void AutoPlayer::PlayEnding(GameManager& manager) {
    engine::World& w = world();
    const double now = w.time().time;
    doing_ = "watching the ending";
    if (finger_->down() && !finger_->tapping()) finger_->Lift();

    if (engine::GameObject* spin = bot::ObjectOf(manager, "endingSpinPanel"); spin && spin->activeInHierarchy()) {
        doing_ = "spinning";
        // The wait is drawn once, when the panel is first seen, and then holds. A pick of 4 under
        // the seeded mix gives 1.2 s; other policies wait 0.5 s.
        if (spinShownAt_ < 0.0) {
            spinShownAt_ = now;
            // A person lets the arrow swing a moment; the mix waits a seeded while.
            spinWait_ = options_.policy == BotPolicy::SeededMix ? 0.3f * static_cast<float>(chooser_->Pick(8)) : 0.5f;
        }
        if (spun_ || now - spinShownAt_ < spinWait_ || finger_->down()) return;
        // Any tap decides; one away from every control.
        const engine::ScreenSize s = finger_->screen();
        // Tries four heights on the middle column and taps the first that no button receives. On a
        // 1080 by 1920 screen these are y 960, 672, 1248 and 384. If buttons cover all four, spun_
        // stays false and the next frame tries again.
        for (float y : {0.5f, 0.35f, 0.65f, 0.2f}) {
            const glm::vec2 p(0.5f * s.width, y * s.height);
            engine::GameObject* receiver = finger_->ReceiverAt(p);
            if (receiver && receiver->GetComponent<engine::Button>()) continue;
            finger_->Tap(p);
            spun_ = true;
            ++stats_.endingTaps;
            return;
        }
        return;
    }
    // The room-decor ending asks for a tap per box while its prompt shows, anywhere off the controls.
    if (engine::GameObject* ending = bot::ObjectOf(manager, "decorEnding")) {
        const engine::Component* room = bot::ComponentNamed(*ending, "RoomDecorEnding");
        engine::GameObject* prompt = room ? bot::ObjectOf(*room, "TapText") : nullptr;
        if (prompt && prompt->activeInHierarchy()) {
            doing_ = "opening a gift box";
            // Paced by time instead of an answered flag, because every box needs its own tap.
            if (finger_->down() || now - promptTapAt_ < kPromptPatience) return;
            const engine::ScreenSize s = finger_->screen();
            finger_->Tap(glm::vec2(0.5f * s.width, 0.4f * s.height));
            promptTapAt_ = now;
            ++stats_.endingTaps;
            return;
        }
    }
    // Each of the ending's panels is answered once: a second tap would start its sequence again.
    if (engine::ActiveInHierarchy(manager.ActionPanel)) {
        doing_ = "choosing an ending action";
        // The flag is set only when the tap went out, so a refused one is repeated. The return
        // below keeps the ending screen waiting until this panel is gone.
        if (!actionTapped_ && TapAnyButton(*manager.ActionPanel, options_.policy == BotPolicy::SeededMix)) {
            actionTapped_ = true;
            ++stats_.endingTaps;
        }
        return;
    }
    if (engine::ActiveInHierarchy(manager.EndingScreen)) {
        doing_ = "tapping the ending screen";
        if (!endingTapped_ && TapAnyButton(*manager.EndingScreen, false)) {
            endingTapped_ = true;
            ++stats_.endingTaps;
        }
    }
}

}  // namespace game
