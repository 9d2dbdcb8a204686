// The synthesised cues: every cue the game asks for exists, is audible, stays inside full scale,
// sounds different from the others and comes out the same on every run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {
namespace {

// Examines the synthesised cues as plain sample data, without any audio device. Each name in this
// list is looked up in the shared bank and its clip is checked for length, level and quiet ends;
// further tests compare clips pairwise, build the bank twice and exercise ClipBank's aliases on a
// small hand-made bank. A cue added to the synthesis gets the per-clip checks only if it is also
// listed here, while the pairwise test walks the bank itself.
const char* const kCues[] = {"ButtonClick", "Win",     "Fail",   "Music", "Pick",  "Pick1", "Pick2",  "Pick3",
                             "Pick4",       "BadPick", "Curse",  "Curse1", "Curse2", "Curse3", "Curse4", "BabyCry",
                             "Upgrade",     "Coin",    "Gate",   "Cheer", "Hit",   "Jump",  "Money"};

TEST(ClipSynthesis, EveryCueIsAudibleAndInsideFullScale) {
    const ClipBank& bank = SynthesizedCues();
    for (const char* cue : kCues) {
        SCOPED_TRACE(cue);
        const AudioClip* clip = bank.Find(cue);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->name, cue);
        EXPECT_EQ(clip->sampleRate, kCueSampleRate);
        EXPECT_GT(clip->Seconds(), 0.02f);
        EXPECT_LT(clip->Seconds(), 10.0f);
        float peak = 0;
        bool finite = true;
        for (float s : clip->samples) {
            // NaN needs its own flag: std::max(peak, NaN) compares false and keeps the old peak,
            // so the level checks alone would miss it.
            finite = finite && std::isfinite(s);
            peak = std::max(peak, std::fabs(s));
        }
        EXPECT_TRUE(finite);
        EXPECT_LE(peak, 1.0f) << "clips beyond full scale";
        EXPECT_GT(peak, 0.5f) << "too quiet to hear";
        // Starting and ending at rest keeps one-shots and loop seams free of clicks.
        EXPECT_LT(std::fabs(clip->samples.front()), 0.05f);
        EXPECT_LT(std::fabs(clip->samples.back()), 0.05f);
    }
    EXPECT_TRUE(bank.Find("Music")->loops);
    EXPECT_TRUE(bank.Find("BabyCry")->loops);
    EXPECT_FALSE(bank.Find("Win")->loops);
    EXPECT_EQ(bank.Find("NoSuchCue"), nullptr);
}

TEST(ClipSynthesis, NoTwoClipsSoundAlike) {
    const auto& clips = SynthesizedCues().clips();
    for (std::size_t a = 0; a < clips.size(); ++a) {
        // Starting at a + 1 visits each pair once and never compares a clip with itself.
        for (std::size_t b = a + 1; b < clips.size(); ++b) {
            const auto& x = clips[a]->samples;
            const auto& y = clips[b]->samples;
            const std::size_t n = std::max(x.size(), y.size());
            double difference = 0;
            // The shorter clip is padded with silence, so a sound that continues in one clip and
            // has ended in the other counts as a difference. The sum becomes a root mean square:
            // clips that differ by 0.1 at every sample score 0.1, well above the 0.02 limit.
            for (std::size_t i = 0; i < n; ++i) {
                const float dx = i < x.size() ? x[i] : 0.0f;
                const float dy = i < y.size() ? y[i] : 0.0f;
                difference += (dx - dy) * (dx - dy);
            }
            EXPECT_GT(std::sqrt(difference / n), 0.02) << clips[a]->name << " and " << clips[b]->name << " are the same";
        }
    }
}

TEST(ClipSynthesis, TheSameSamplesOnEveryBuild) {
    // Two separate syntheses are compared sample for sample with no tolerance, so any unseeded
    // randomness or state carried over between builds would show.
    const ClipBank first = SynthesizeCueClips();
    const ClipBank second = SynthesizeCueClips();
    ASSERT_EQ(first.clips().size(), second.clips().size());
    for (std::size_t i = 0; i < first.clips().size(); ++i)
        EXPECT_EQ(first.clips()[i]->samples, second.clips()[i]->samples) << first.clips()[i]->name;
}

TEST(ClipBank, AliasesAndReplacementsResolveToOneClip) {
    ClipBank bank;
    // An alias may be added before its clip exists. Find resolves it at lookup, so BG gives null
    // now and the clip once Music is added.
    bank.AddAlias("BG", "Music");
    EXPECT_EQ(bank.Find("BG"), nullptr) << "an alias of a missing clip found something";
    bank.Add({"Music", 100, {0.1f}, true});
    const AudioClip* music = bank.Find("Music");
    EXPECT_EQ(bank.Find("BG"), music);
    // Adding a name again overwrites the clip in place: the address stays, the samples go from one
    // to two and the bank still holds one clip.
    bank.Add({"Music", 100, {0.2f, 0.3f}, true});
    EXPECT_EQ(bank.Find("Music"), music) << "replacing a clip moved it, so cached addresses dangle";
    EXPECT_EQ(music->samples.size(), 2u);
    EXPECT_EQ(bank.clips().size(), 1u);
}

}  // namespace
}  // namespace engine
