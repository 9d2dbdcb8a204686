// Running the program in-process.
#include "tests/scenarios/ProgramRun.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/app/Application.h"
#include "engine/platform/SqliteStore.h"
#include "game/GameTypes.h"
#include "game/bot/AutoPlayer.h"

namespace game::testing {

// Runs the program inside the test process and turns what it left on disk into a ProgramRun.
// RunProgram makes a new temporary folder while RunProgramAgain takes over an earlier one; both
// hand over to Run, which starts the application and then parses analytics.jsonl. The query
// methods filter those parsed lines, except StoredInt, which goes to the save store.
std::vector<std::string> ProgramRun::Progressions(const std::string& status) const {
    std::vector<std::string> out;
    for (const nlohmann::json& line : lines)
        if (line.value("type", "") == "progression" && line.value("status", "") == status && !line["levels"].empty())
            out.push_back(line["levels"][0].get<std::string>());
    return out;
}

std::vector<std::string> ProgramRun::AllProgressions() const {
    std::vector<std::string> out;
    for (const nlohmann::json& line : lines)
        if (line.value("type", "") == "progression" && !line["levels"].empty()) out.push_back(line["levels"][0].get<std::string>());
    return out;
}

// The store is opened anew on each call, so an earlier run whose folder was used again reads the
// values the later run left.
int ProgramRun::StoredInt(const std::string& key, int fallback) const {
    return engine::SqliteStore::Open(dataDir)->GetInt(key, fallback);
}

namespace {

ProgramRun Run(ProgramRun run, std::vector<std::string> args, const std::function<void(engine::World&)>& onStart,
               const BotOptions& bot) {
    args.insert(args.begin(), "game");
    args.push_back("--data-dir");
    args.push_back(run.dataDir.string());
    // These pointers lead into the strings of args, so args must be complete by now and stay
    // unchanged until RunApplication returns.
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());

    engine::AppSetup setup;
    setup.registerTypes = [] { RegisterGameTypes(); };
    setup.onStart = onStart;
    setup.autoplay = AutoplayHook(bot);
    run.exitCode = engine::RunApplication(static_cast<int>(argv.size()), argv.data(), setup);

    std::ifstream in(run.dataDir / "analytics.jsonl");
    // The parser is told not to throw: a malformed line becomes a discarded value that still takes
    // its place in lines.
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) run.lines.push_back(nlohmann::json::parse(line, nullptr, false));
    return run;
}

}  // namespace

ProgramRun RunProgram(const std::string& folder, std::vector<std::string> args,
                      const std::function<void(engine::World&)>& onStart, const BotOptions& bot) {
    ProgramRun run;
    run.folder = std::make_shared<engine::testing::TempFolder>();
    run.dataDir = *run.folder / folder;
    return Run(std::move(run), std::move(args), onStart, bot);
}

ProgramRun RunProgramAgain(const ProgramRun& earlier, std::vector<std::string> args,
                           const std::function<void(engine::World&)>& onStart, const BotOptions& bot) {
    ProgramRun run;
    // Sharing ownership keeps the folder on disk for this run even if the earlier one is destroyed
    // first.
    run.folder = earlier.folder;
    run.dataDir = earlier.dataDir;
    return Run(std::move(run), std::move(args), onStart, bot);
}

}  // namespace game::testing
