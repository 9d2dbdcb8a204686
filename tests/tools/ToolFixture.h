// Fixtures of the tool tests: a temporary assets folder (written from snippets or copied from the
// real one and then broken), a small one-level project, and component types standing in for
// track parts that the tools know only by name.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/data/Reflection.h"
#include "tests/support/TempFolder.h"
#include "tools/LevelRules.h"

namespace tools::testing {

using Json = nlohmann::json;

/// Registers the engine's, the game's, the demo scenes' and the stand-in types (once).
void RegisterTypes();

/// A folder named "assets" under a fresh temporary directory, removed at the end.
class TempAssets {
public:
    TempAssets();

    const std::filesystem::path& root() const { return root_; }
    void Write(const std::string& relative, const std::string& text) const;
    void WriteJson(const std::string& relative, const Json& json) const { Write(relative, json.dump(2)); }
    Json Read(const std::string& relative) const;
    void Edit(const std::string& relative, const std::function<void(Json&)>& edit) const;
    /// Copies the real assets folder here.
    void CopyRealAssets() const;

private:
    engine::testing::TempFolder base_;
    std::filesystem::path root_;
};

/// One game scene "Level" with a catalogue (Carrot good, Rifle bad, Doll bad without a template), a level at `levelZ` whose start is 5 units ahead of
/// it, and its track "Tracks/T1" holding a ground piece, a finish line 90 units in and a spawner
/// naming the catalogue's Carrot.
void WriteOneLevelProject(const TempAssets& assets, float levelZ = 0.0f);
/// Adds an "Idle Part" scene to that project and has its level open it half a second in.
void LeaveTheLevelForIdle(const TempAssets& assets);

/// The first object named `name` among `objects` and their children (a scene's or a track's).
Json* FindNamed(Json& objects, const std::string& name);

/// The component of that type on an object's data (named by "type", or by "component" where the
/// type has a field called type); throws when there is none.
Json& ComponentOf(Json& object, const std::string& type);

/// Rules for the stand-ins: TestFinish is the finish line; TestSpawner picks its lookup by `kind`
/// (Toy: by `item`, Slot: by `index`); TestDoors names a left and a right door; TestBooster is a
/// booster coloured by `speed`.
LevelRules TestRules();

}  // namespace tools::testing
