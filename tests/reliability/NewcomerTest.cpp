// A newcomer's first minutes: the README's automation example runs as written, and on a machine
// without a display or a sound device the program and scripts/play.sh say what is going on in a
// line or two instead of running unseen or printing a page of sound-library errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "GameProcess.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempFolder.h"

namespace reliability {
namespace {

namespace fs = std::filesystem;

// The environment of a machine with neither a display nor a sound card: SDL looks for both.
const std::vector<std::string> kNoDisplayNoSound = {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER=",
                                                    "SDL_AUDIODRIVER=alsa", "ALSA_CARD=robust-no-such-card"};

// The text of the first fenced block after `from` in `text`, and where it ends.
std::string FencedBlock(const std::string& text, std::size_t& from) {
    const std::size_t open = text.find("```", from);
    if (open == std::string::npos) return {};
    const std::size_t body = text.find('\n', open) + 1;
    const std::size_t close = text.find("\n```", body);
    if (close == std::string::npos) return {};
    from = close + 4;
    return text.substr(body, close + 1 - body);
}

// A command line split the way the shell splits this one: words, and "quoted words".
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    bool quoted = false, any = false;
    for (const char c : line) {
        if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if (c == ' ' && !quoted) {
            if (any) words.push_back(word);
            word.clear();
            any = false;
        } else {
            word += c;
            any = true;
        }
    }
    if (any) words.push_back(word);
    return words;
}

TEST(Newcomer, TheReadmesAutomationExampleRunsAsWritten) {
    const std::string readme = engine::testing::ReadBytes(fs::path(SOURCE_DIR) / "README.md");
    std::size_t at = readme.find("### Automation scripts");
    ASSERT_NE(at, std::string::npos) << "the README has no automation section";
    const std::string command = FencedBlock(readme, at);
    const std::string script = FencedBlock(readme, at);
    ASSERT_FALSE(script.empty()) << "no script follows the command in the README";

    engine::testing::TempFolder folder;
    std::ofstream(folder / "demo.txt") << script;
    std::vector<std::string> words = Words(command.substr(0, command.find('\n')));
    ASSERT_GE(words.size(), 2u);
    ASSERT_EQ(words[0], "build/game") << "the README's command: " << command;
    words.erase(words.begin());
    for (std::string& w : words)
        if (w == "$(mktemp -d)") w = (folder / "data").string();

    const GameRun run = RunGame(words, folder.path());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(fs::exists(folder / "shot.png")) << run.err;
    EXPECT_TRUE(fs::exists(folder / "state.json")) << run.err;
    EXPECT_NE(run.out.find("demo.txt:12: Player Transform.position"), std::string::npos) << run.out;
}

TEST(Newcomer, WithoutDisplayOrSoundTheGameSaysSoInALineEach) {
    engine::testing::TempFolder folder;
    const GameRun run = RunGame({"--frames", "20", "--data-dir", (folder / "data").string()}, folder.path(), kNoDisplayNoSound);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Count(run.err, "no sound device; playing silent"), 1) << run.err;
    EXPECT_EQ(Count(run.err, "ALSA"), 0) << "the sound library's own errors stay out of sight:\n" << run.err;
    EXPECT_EQ(Count(run.err, "no display here"), 1) << run.err;
    EXPECT_NE(run.err.find("--screenshot"), std::string::npos) << "and how to see the game:\n" << run.err;
}

TEST(Newcomer, PlayShWithoutADisplaySaysHowToSeeTheGameInsteadOfRunningUnseen) {
    engine::testing::TempFolder folder;
    GameProcess play({(fs::path(SOURCE_DIR) / "scripts" / "play.sh").string()}, folder.path(), kNoDisplayNoSound,
                     "/bin/bash");
    EXPECT_EQ(play.Wait(std::chrono::seconds(30)), 2) << play.err();
    for (const char* hint : {"no display", "--screenshot", "xvfb-run", "Ctrl+C"})
        EXPECT_NE(play.err().find(hint), std::string::npos) << hint << " in:\n" << play.err();
}

}  // namespace
}  // namespace reliability
