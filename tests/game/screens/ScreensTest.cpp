// The shipped splash and settings screens, driven by taps: the privacy panel holds everything
// back until it is accepted, the loading bar then runs for five seconds into the game scene, and
// the settings switches reach the music, the one-shots and the vibrator at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/NullAudio.h"
#include "engine/core/Transform.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/screens/SettingsPanel.h"
#include "game/screens/Splash.h"
#include "game/services/SoundManager.h"
#include "tests/support/ShippedProject.h"

namespace game::testing {
namespace {

// The fixture records browser launches instead of performing them, finds objects by path, and taps
// by injecting pointer events at the centre of a rectangle. The tests then read what a tap did
// from the stored GameData, the events of the null audio backend, the vibrator's pulses and the
// launched list. Events and pulses pile up as the game runs, so tests clear them just before the
// tap they want to measure. The splash tests start from scene 0, while SettingsTest accepts the
// privacy panel beforehand and starts in scene 1.
class ScreensTest : public ShippedProjectTest {
protected:
    ScreensTest() {
        // The launcher keeps the argument list and reports success, so no real browser is opened.
        // It captures this fixture, because the tests read the calls back from launched.
        engine::Platform::Get().browser().SetLauncher([this](const std::vector<std::string>& argv) {
            launched.push_back(argv);
            return true;
        });
    }

    // Hidden objects too: the root by name, the rest down its hierarchy.
    engine::GameObject& Object(const std::string& path) {
        // "UI/Loading/Bar/Fill" looks up the root "UI" and then "Loading/Bar/Fill" beneath it.
        // Without a slash the position is npos, and substr returns the whole path as the root's
        // name.
        const std::size_t slash = path.find('/');
        engine::GameObject* found = engine::GameObject::Find(path.substr(0, slash));
        if (found && slash != std::string::npos) {
            engine::Transform* child = found->transform().Find(path.substr(slash + 1));
            found = child ? &child->gameObject() : nullptr;
        }
        EXPECT_TRUE(found) << path;
        // The function returns a reference, so it cannot go on without an object. The expectation
        // above names the path, and the exception ends the test.
        if (!found) throw std::runtime_error("missing " + path);
        return *found;
    }
    bool Shown(const std::string& path) { return Object(path).activeInHierarchy(); }

    // Presses and lifts in the middle of a UI object, as a player would.
    void Tap(const std::string& path) {
        const glm::vec2 centre = Object(path).GetComponent<engine::RectNode>()->screenRect().center();
        engine::Input::Inject(engine::PointerEvent::Down(centre));
        // The press gets a frame of its own before the lift is injected, so the two are not
        // handled in the same step.
        tw.Step();
        engine::Input::Inject(engine::PointerEvent::Up(centre));
        tw.Step();
    }

    void OpenSplash() {
        scenes().LoadScene(0);
        tw.Step(2);
        tw.RunSeconds(1.2f);  // the fader's cover clears
    }
    int ActiveIndex() { return scenes().activeScene().buildIndex(); }
    Splash& TheSplash() { return *Object("UI").GetComponent<Splash>(); }

    // The cast is on a reference, so a backend of another kind throws std::bad_cast rather than
    // giving null.
    engine::NullAudio& audio() { return dynamic_cast<engine::NullAudio&>(engine::Audio::Get().backend()); }
    std::vector<std::string> OneShots() {
        std::vector<std::string> out;
        for (const engine::AudioEvent& e : audio().events())
            if (e.kind == engine::AudioEvent::Kind::OneShot) out.push_back(e.clip + "@" + std::to_string(e.volume).substr(0, 4));
        return out;
    }

    std::vector<std::vector<std::string>> launched;
};

TEST_F(ScreensTest, TheFirstStartWaitsOnThePrivacyPanelUntilAcceptThenLoadsForFiveSeconds) {
    // A value of 1 is planted first, so the 0 read below must have been written by the start. The
    // default of -1 keeps a missing key from passing as 0.
    engine::Platform::Store().SetInt("OneLevelPlayed", 1);
    OpenSplash();
    EXPECT_EQ(engine::Platform::Store().GetInt("OneLevelPlayed", -1), 0);
    EXPECT_TRUE(Shown("UI/PP"));
    EXPECT_FALSE(Shown("UI/Loading"));

    // Eight seconds is longer than the whole bar would take, so a bar running behind the panel
    // would show up here.
    tw.RunSeconds(8.0f);
    EXPECT_EQ(ActiveIndex(), 0) << "nothing moves on without the player's acceptance";
    EXPECT_FALSE(AdsManager::Instance()->initialized());
    EXPECT_EQ(TheSplash().progress(), 0.0f);

    audio().Clear();
    Tap("UI/PP/Panel/Accept");
    EXPECT_EQ(GameData::PP(), 1);
    EXPECT_EQ(OneShots(), std::vector<std::string>{"ButtonClick@1.00"});
    EXPECT_FALSE(Shown("UI/PP"));
    EXPECT_TRUE(Shown("UI/Loading"));
    EXPECT_TRUE(AdsManager::Instance()->initialized());

    // 4.5 of 5 seconds is a progress of about 0.9. The bound of 0.85 leaves room for frame
    // rounding, and the next second carries the bar past its end.
    tw.RunSeconds(4.5f);
    EXPECT_EQ(ActiveIndex(), 0) << "the bar is not full yet";
    EXPECT_GT(TheSplash().progress(), 0.85f);
    tw.RunSeconds(1.0f);
    EXPECT_GE(TheSplash().progress(), 1.0f);
    tw.RunSeconds(1.2f);  // the fade out
    // Scene 0 is the splash, so a level's scene index lies one above its level number.
    EXPECT_EQ(ActiveIndex(), GameData::LevelNo() + 1);
    EXPECT_TRUE(GameManager::Instance);
}

TEST_F(ScreensTest, ALaterStartSkipsThePanelAndTheBarAndTextFollowTheProgress) {
    // The acceptance has to be stored before the scene loads, because the splash picks between
    // panel and bar as it starts.
    GameData::SetPP(1);
    scenes().LoadScene(0);
    tw.Step(2);
    EXPECT_FALSE(Shown("UI/PP"));
    EXPECT_TRUE(Shown("UI/Loading"));
    EXPECT_TRUE(AdsManager::Instance()->initialized());

    const auto& bar = *Object("UI/Loading/Bar/Fill").GetComponent<engine::Image>();
    const auto& text = *Object("UI/Loading/Text").GetComponent<engine::Text>();
    bool sawFull = false;
    // The splash is looked up again in each round, and only while scene 0 is active, since it goes
    // away with that scene. The limit of 400 frames ends the loop if the scene never changes.
    for (int frame = 0; frame < 400 && ActiveIndex() == 0; ++frame) {
        const float t = TheSplash().progress();
        // Progress can pass 1, so the fill is compared with the capped value. The text uses the
        // raw value cut to a whole number, so 0.456 reads "Loading..45%".
        EXPECT_FLOAT_EQ(bar.fillAmount(), std::min(t, 1.0f));
        EXPECT_EQ(text.text, "Loading.." + std::to_string(static_cast<int>(t * 100.0f)) + "%");
        sawFull = sawFull || t >= 1.0f;
        tw.Step();
    }
    // The loop also ends when the scene changes or the frames run out, so this confirms that a
    // full bar was really seen on the splash.
    EXPECT_TRUE(sawFull);
    tw.RunSeconds(1.2f);
    EXPECT_EQ(ActiveIndex(), GameData::LevelNo() + 1);
}

TEST_F(ScreensTest, ThePrivacyLinksOpenTheConfiguredAddressThroughTheBrowser) {
    OpenSplash();
    // Copied while the splash is up and checked for content, so that the comparison with the
    // launched command means something.
    const std::string address = AdsManager::Instance()->PrivacyPolicy;
    ASSERT_FALSE(address.empty());
    Tap("UI/PP/Panel/Privacy Policy");
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", address}));
    EXPECT_TRUE(Shown("UI/PP")) << "the panel still waits for Accept";
    EXPECT_EQ(GameData::PP(), 0);

    Tap("UI/PP/Panel/Accept");
    // Five seconds of loading and the fade of about 1.2 s make 6.2 s, which leaves a small margin
    // before the scene index is read.
    tw.RunSeconds(6.5f);
    ASSERT_EQ(ActiveIndex(), GameData::LevelNo() + 1);
    tw.RunSeconds(1.2f);  // the fade in
    Tap("Canvas/Menu/SettingsButton");
    tw.RunSeconds(0.2f);  // the opening click rests
    audio().Clear();
    Tap("Canvas/Settings/Panel/Privacy Policy");
    ASSERT_EQ(launched.size(), 2u);
    // The settings panel must launch the very same command as the splash did.
    EXPECT_EQ(launched[1], launched[0]);
    EXPECT_EQ(OneShots(), std::vector<std::string>{"ButtonClick@1.00"});
}

// Starts in the game scene with the privacy panel already accepted, so these tests can tap the
// menu at once.
class SettingsTest : public ScreensTest {
protected:
    void SetUp() override {
        GameData::SetPP(1);
        scenes().LoadScene(1);
        tw.Step(2);
        // Time for the fader's cover to clear before the first tap.
        tw.RunSeconds(1.2f);
    }
    std::string Sprite(const std::string& path) { return Object(path).GetComponent<engine::Image>()->sprite; }
    engine::Vibrator& vibrator() { return engine::Platform::Get().vibrator(); }
};

TEST_F(SettingsTest, TheMenuButtonOpensThePanelWithAClickAndCloseHidesIt) {
    ASSERT_FALSE(Shown("Canvas/Settings"));
    audio().Clear();
    Tap("Canvas/Menu/SettingsButton");
    EXPECT_TRUE(Shown("Canvas/Settings"));
    EXPECT_EQ(OneShots(), std::vector<std::string>{"ButtonClick@1.00"});
    EXPECT_TRUE(GameManager::Instance->Menu->activeInHierarchy()) << "the tap did not start the run";

    Tap("Canvas/Settings/Panel/Close");
    EXPECT_FALSE(Shown("Canvas/Settings"));
    EXPECT_TRUE(GameManager::Instance->Menu->activeInHierarchy());
}

TEST_F(SettingsTest, SoundOffMutesTheMusicAtOnceAndOneShotsPlaySilentUntilItIsBackOn) {
    Tap("Canvas/Menu/SettingsButton");
    EXPECT_EQ(Sprite("Canvas/Settings/Panel/Sound/State"), "check");
    tw.RunSeconds(0.2f);  // the opening click rests
    audio().Clear();
    Tap("Canvas/Settings/Panel/Sound");
    EXPECT_EQ(GameData::SoundVolume(), 0);
    EXPECT_EQ(Sprite("Canvas/Settings/Panel/Sound/State"), "close");
    EXPECT_EQ(SoundManager::Instance->BgSound.volume(), 0.0f);
    // Each music volume event overwrites the flag, so it reflects the last one. A loop that was
    // silenced and then turned up again would fail.
    bool musicSilenced = false;
    for (const engine::AudioEvent& e : audio().events())
        if (e.kind == engine::AudioEvent::Kind::LoopVolume && e.channel == engine::LoopChannel::Music) musicSilenced = e.volume == 0.0f;
    EXPECT_TRUE(musicSilenced) << "the playing loop is turned down, not only the next one";
    // The click that switches sound off is itself played at volume 0, so the new setting must be
    // in force before the click sounds. The one-shot is still issued, just silently.
    EXPECT_EQ(OneShots(), std::vector<std::string>{"ButtonClick@0.00"});

    audio().Clear();
    // Full volume is asked for here, yet the event must show 0.00, because the setting overrides
    // the caller's volume.
    SoundManager::Instance->PlayOnShot(SoundType::Win, 1.0f);
    EXPECT_EQ(OneShots(), std::vector<std::string>{"Win@0.00"});

    Tap("Canvas/Settings/Panel/Sound");
    EXPECT_EQ(GameData::SoundVolume(), 1);
    EXPECT_EQ(Sprite("Canvas/Settings/Panel/Sound/State"), "check");
    EXPECT_EQ(SoundManager::Instance->BgSound.volume(), 1.0f);
}

TEST_F(SettingsTest, TheVibrationSwitchFlipsTheSettingAndPulsesOnlyWhenItIsOn) {
    // The services give no pulses on low-memory devices, so the count of one below could not be
    // met there.
    if (AdsManager::IsLowMemoryDevice()) GTEST_SKIP() << "no pulses on this device's memory size";
    Tap("Canvas/Menu/SettingsButton");
    // Cleared after the panel is open, so a pulse from the opening tap cannot be counted.
    vibrator().ClearPulses();
    Tap("Canvas/Settings/Panel/Vibration");
    EXPECT_EQ(GameData::Vibration(), 0);
    EXPECT_EQ(Sprite("Canvas/Settings/Panel/Vibration/State"), "close");
    EXPECT_TRUE(vibrator().pulses().empty()) << "switched off: silent";

    Tap("Canvas/Settings/Panel/Vibration");
    EXPECT_EQ(GameData::Vibration(), 1);
    EXPECT_EQ(Sprite("Canvas/Settings/Panel/Vibration/State"), "check");
    // The one pulse comes from switching back on, which means the setting is changed before the
    // pulse is asked for.
    ASSERT_EQ(vibrator().pulses().size(), 1u);
    EXPECT_EQ(vibrator().pulses()[0].milliseconds, 50);
}

}  // namespace
}  // namespace game::testing
