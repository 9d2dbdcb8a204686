// Running the program in-process.
#include "tests/scenarios/ProgramRun.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/app/Application.h"
#include "engine/platform/SqliteStore.h"
#include "game/GameTypes.h"
#include "game/bot/AutoPlayer.h"

namespace game::testing {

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

int ProgramRun::StoredInt(const std::string& key, int fallback) const {
    return engine::SqliteStore::Open(dataDir)->GetInt(key, fallback);
}

namespace {

// The program run on `dataDir`, whose temporary folder `folder` holds it (and ends with the last run
// that shares it).
ProgramRun RunIn(std::shared_ptr<engine::testing::TempFolder> folder, const std::filesystem::path& dataDir,
                 std::vector<std::string> args, const std::function<void(engine::World&)>& onStart, const BotOptions& bot) {
    ProgramRun run;
    run.folder = std::move(folder);
    run.dataDir = dataDir;
    args.insert(args.begin(), "game");
    args.push_back("--data-dir");
    args.push_back(run.dataDir.string());
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());

    engine::AppSetup setup;
    setup.registerTypes = [] { RegisterGameTypes(); };
    setup.onStart = onStart;
    setup.autoplay = AutoplayHook(bot);
    run.exitCode = engine::RunApplication(static_cast<int>(argv.size()), argv.data(), setup);

    std::ifstream in(run.dataDir / "analytics.jsonl");
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) run.lines.push_back(nlohmann::json::parse(line, nullptr, false));
    return run;
}

}  // namespace

ProgramRun RunProgram(const std::string& folder, std::vector<std::string> args,
                      const std::function<void(engine::World&)>& onStart, const BotOptions& bot) {
    auto temp = std::make_shared<engine::testing::TempFolder>();
    const std::filesystem::path dataDir = *temp / folder;
    return RunIn(std::move(temp), dataDir, std::move(args), onStart, bot);
}

ProgramRun RunProgramAgain(const ProgramRun& earlier, std::vector<std::string> args, const BotOptions& bot) {
    return RunIn(earlier.folder, earlier.dataDir, std::move(args), {}, bot);
}

}  // namespace game::testing
