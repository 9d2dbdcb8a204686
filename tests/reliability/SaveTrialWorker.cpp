// The crash trials' child: opens the save in the data folder as the game does, then plays on
// through the game's save layer for ever, writing one line to stdout right after each write has
// returned: "<index> <key>=<value>". The parent kills it at a moment of its choosing.
//
//   save_trial_worker DATA_FOLDER SEED
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "TrialPlan.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SqliteStore.h"
#include "game/core/GameData.h"

namespace {

using game::GameData;

void Apply(const reliability::PlannedWrite& write, engine::KeyValueStore& store) {
    if (const float* f = std::get_if<float>(&write.value)) {
        store.SetFloat(write.key, *f);  // a stall's paid fraction, written as the stall does
        return;
    }
    const int value = std::get<int>(write.value);
    if (write.key == "Coins") GameData::SetCoins(value);
    else if (write.key == "LevelNo") GameData::SetLevelNo(value);
    else if (write.key == "VisibleLevelId") GameData::SetVisibleLevelId(value);
    else if (write.key == "Vibration") GameData::SetVibration(value);
    else if (write.key == "SoundVolume") GameData::SetSoundVolume(value);
    else if (write.key == GameData::SubLevelKey()) GameData::SetSubLevelNo(value);
    else if (write.key == GameData::VisibleSubLevelKey()) GameData::SetVisibleSubLevelNo(value);
    else store.SetInt(write.key, value);  // the stalls' own keys
}

bool WriteAll(const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(STDOUT_FILENO, text.data() + done, text.size() - done);
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: save_trial_worker DATA_FOLDER SEED\n";
        return 2;
    }
    engine::World world;
    engine::Platform& platform = world.Module<engine::Platform>();
    platform.SetStore(engine::SqliteStore::Open(argv[1]));
    engine::KeyValueStore& store = platform.store();
    if (!dynamic_cast<engine::SqliteStore*>(&store)) return 3;  // said why on stderr

    reliability::SaveState start;
    for (const std::string& key : reliability::PlanKeys()) {
        if (!store.HasKey(key)) continue;
        if (reliability::IsFloatKey(key)) start[key] = store.GetFloat(key);
        else start[key] = store.GetInt(key);
    }
    reliability::TrialPlan plan(std::strtoull(argv[2], nullptr, 10), std::move(start));
    for (long index = 0; index < 10'000'000; ++index) {
        const reliability::PlannedWrite write = plan.Next();
        Apply(write, store);
        if (!WriteAll(std::to_string(index) + " " + reliability::Describe(write) + "\n")) return 4;
    }
    return 0;
}
