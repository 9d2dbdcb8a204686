// Every file under assets/ damaged in two ways, cut short and with one value of a type nothing
// accepts there, and loaded the way the game loads it: the error names the file (and for object
// trees the object path and field), nothing crashes, a broken scene stops the program as a fatal
// error, and a level whose content is broken gives way to the next level of its scene.
//
// One value per file by default, picked from the file's name; BROKEN_ASSET_VALUES=all tries every
// value of every file (the "long" run).
#include <gtest/gtest.h>

#include "engine/render/Material.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/demo/DemoComponents.h"
#include "engine/app/Application.h"
#include "engine/data/Data.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PlatformServices.h"
#include "game/GameTypes.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "tests/support/TempFolder.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TestWorld.h"

namespace reliability {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

using engine::testing::ReadBytes;

// A place in a file where a value can be given the wrong type, and how the error must name it.
struct Spot {
    Json::json_pointer at;
    std::string objectPath;  // empty outside object trees
    std::string field;
};

// Object keys read as values (the rest hold the tree itself); component entries by "Type.field".
void ObjectSpots(const Json& object, const Json::json_pointer& at, const std::string& parent, std::vector<Spot>& out) {
    if (!object.is_object()) return;
    const std::string name = object.contains("name") && object["name"].is_string() ? object["name"].get<std::string>()
                                                                                    : "GameObject";
    const std::string path = parent.empty() ? name : parent + "/" + name;
    for (const auto& [key, value] : object.items()) {
        if (key != "name" && key != "children" && key != "components") out.push_back({at / key, path, key});
    }
    if (object.contains("components") && object["components"].is_array()) {
        const Json& components = object["components"];
        for (std::size_t i = 0; i < components.size(); ++i) {
            const Json& c = components[i];
            if (!c.is_object()) continue;
            // A component whose type has a field named "type" is named by "component".
            const char* nameKey = c.contains("component") ? "component" : "type";
            if (!c.contains(nameKey) || !c[nameKey].is_string()) continue;
            for (const auto& [key, value] : c.items()) {
                if (key != nameKey)
                    out.push_back({at / "components" / i / key, path, c[nameKey].get<std::string>() + "." + key});
            }
        }
    }
    if (object.contains("children") && object["children"].is_array()) {
        for (std::size_t i = 0; i < object["children"].size(); ++i)
            ObjectSpots(object["children"][i], at / "children" / i, path, out);
    }
}

// Scalars of a flat settings file, named as its loader names them ("primary.fillRate").
void LeafSpots(const Json& value, const Json::json_pointer& at, const std::string& name, std::vector<Spot>& out) {
    if (value.is_object()) {
        for (const auto& [key, v] : value.items()) LeafSpots(v, at / key, name.empty() ? key : name + "." + key, out);
    } else if (value.is_array()) {
        for (std::size_t i = 0; i < value.size(); ++i) LeafSpots(value[i], at / i, name, out);
    } else {
        out.push_back({at, "", name});
    }
}

enum class Kind { BuildList, Scene, LevelContent, Template, Material, AdSettings, RemoteSettings };

struct AssetFile {
    std::string relative;  // to assets/
    Kind kind;
    std::string resourcePath;  // resources: the path the game loads it by
    // Level content: the scene, and the level index in its list, that plays it.
    std::string scene;
    int buildIndex = -1;
    int levelIndex = -1;
};

std::vector<Spot> SpotsOf(const AssetFile& file, const Json& doc) {
    std::vector<Spot> spots;
    switch (file.kind) {
        case Kind::Scene:
            if (doc.contains("objects") && doc["objects"].is_array())
                for (std::size_t i = 0; i < doc["objects"].size(); ++i)
                    ObjectSpots(doc["objects"][i], Json::json_pointer("/objects") / i, "", spots);
            break;
        case Kind::LevelContent:
        case Kind::Template:
            if (doc.contains("object")) ObjectSpots(doc["object"], Json::json_pointer("/object"), "", spots);
            break;
        case Kind::BuildList:
            // Named by the list they are in: 'scenes', 'layers.8', 'tags'.
            LeafSpots(doc, Json::json_pointer(), "", spots);
            break;
        case Kind::Material:
            if (doc.contains("material")) LeafSpots(doc["material"], Json::json_pointer("/material"), "", spots);
            // Material errors name the material's own key ("ramp"), not the entry inside it.
            for (Spot& spot : spots) spot.field = spot.field.substr(0, spot.field.find('.'));
            break;
        case Kind::AdSettings:
        case Kind::RemoteSettings:
            LeafSpots(doc, Json::json_pointer(), "", spots);
            break;
    }
    return spots;
}

// A value of a type that nothing accepts where `original` stood. Remote settings take any
// scalar, so there only a nested object is wrong.
Json WrongType(const Json& original, Kind kind) {
    if (kind == Kind::RemoteSettings) return Json::object({{"nested", true}});
    if (original.is_number()) return "not a number";
    if (original.is_boolean()) return 7;
    return true;
}

std::uint32_t Fnv(const std::string& text) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : text) h = (h ^ c) * 16777619u;
    return h;
}

// Every asset file, with how the game comes to load it.
std::vector<AssetFile> AssetFiles() {
    const fs::path assets = engine::DefaultAssetsRoot();
    // Which scene plays which level content.
    std::map<std::string, AssetFile> levels;
    Json build = Json::parse(ReadBytes(assets / "build.json"));
    const std::vector<std::string> sceneList = build["scenes"].get<std::vector<std::string>>();
    for (std::size_t index = 0; index < sceneList.size(); ++index) {
        const Json scene = Json::parse(ReadBytes(assets / "scenes" / (sceneList[index] + ".json")), nullptr, false);
        if (scene.is_discarded()) continue;
        // The level list of the scene's GameManager, in order, and each level's Path.
        std::map<std::string, std::string> pathOfLevel;
        std::vector<std::string> order;
        const std::function<void(const Json&, const std::string&)> walk = [&](const Json& o, const std::string& parent) {
            if (!o.is_object()) return;
            const std::string path = (parent.empty() ? "" : parent + "/") + o.value("name", std::string("GameObject"));
            for (const Json& c : o.value("components", Json::array())) {
                if (c.value("type", "") == "LevelProperty" && c.contains("Path")) pathOfLevel[path] = c["Path"];
                if (c.value("type", "") == "GameManager" && c.contains("Levels")) order = c["Levels"].get<std::vector<std::string>>();
            }
            for (const Json& child : o.value("children", Json::array())) walk(child, path);
        };
        for (const Json& o : scene.value("objects", Json::array())) walk(o, "");
        for (std::size_t i = 0; i < order.size(); ++i) {
            auto it = pathOfLevel.find(order[i]);
            if (it == pathOfLevel.end()) continue;
            AssetFile f;
            f.kind = Kind::LevelContent;
            f.scene = sceneList[index];
            f.buildIndex = static_cast<int>(index);
            f.levelIndex = static_cast<int>(i);
            levels.emplace(it->second, f);
        }
    }

    std::vector<AssetFile> files;
    for (const auto& entry : fs::recursive_directory_iterator(assets)) {
        if (!entry.is_regular_file()) continue;
        AssetFile f;
        f.relative = fs::relative(entry.path(), assets).generic_string();
        if (f.relative == "build.json") f.kind = Kind::BuildList;
        else if (f.relative == "ads.json") f.kind = Kind::AdSettings;
        else if (f.relative == "remote_settings.json") f.kind = Kind::RemoteSettings;
        else if (f.relative.starts_with("scenes/")) f.kind = Kind::Scene;
        else if (f.relative.starts_with("resources/") && f.relative.ends_with(".json")) {
            f.resourcePath = f.relative.substr(10, f.relative.size() - 15);
            auto level = levels.find(f.resourcePath);
            if (level != levels.end()) {
                const std::string keep = f.relative, path = f.resourcePath;
                f = level->second;
                f.relative = keep;
                f.resourcePath = path;
            } else {
                // Materials are their own files: {"material": {...}}.
                const Json doc = Json::parse(ReadBytes(entry.path()), nullptr, false);
                f.kind = doc.is_object() && doc.contains("material") ? Kind::Material : Kind::Template;
            }
        } else {
            continue;  // not data the game reads (none so far)
        }
        files.push_back(f);
    }
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.relative < b.relative; });
    return files;
}

// A copy of assets/ made of links to the real files, with `damaged` written in place of one.
fs::path DamagedAssets(const fs::path& into, const std::string& relative, const std::string& damaged) {
    const fs::path assets = fs::absolute(engine::DefaultAssetsRoot());
    fs::create_directories(into);
    for (const auto& entry : fs::recursive_directory_iterator(assets)) {
        const fs::path target = into / fs::relative(entry.path(), assets);
        if (entry.is_directory()) {
            fs::create_directories(target);
        } else if (fs::relative(entry.path(), assets).generic_string() == relative) {
            std::ofstream(target, std::ios::binary) << damaged;
        } else {
            fs::create_symlink(entry.path(), target);
        }
    }
    return into;
}

struct Damage {
    std::string what;     // for messages
    std::string bytes;    // the damaged file
    std::optional<Spot> spot;  // where the wrong value is, if that is the damage
};

// Loads the damaged file the way the game does and checks what happened. `reported` collects
// every error the game gave.
void LoadAsTheGameDoes(const AssetFile& file, const fs::path& assets, std::string& reported) {
    engine::testing::LogCapture log;
    engine::testing::TestWorld tw;
    engine::RegisterEngineTypes();
    game::RegisterGameTypes();
    demo::RegisterDemoTypes();  // the sample scenes' own components, as the program registers them
    std::string error;
    const bool project = engine::LoadProject(tw.world(), assets, error);
    switch (file.kind) {
        case Kind::BuildList:
            // The program stops with this message before anything starts.
            EXPECT_FALSE(project) << "a damaged build list was accepted";
            reported = error;
            return;
        case Kind::AdSettings:
        case Kind::RemoteSettings: {
            ASSERT_TRUE(project) << error;
            engine::PlatformSetup setup;
            setup.assetsFolder = assets;
            setup.headless = true;
            setup.overrides.deviceMemoryMb = 3072;
            engine::RegisterPlatformServices(tw.world(), setup);
            // Defaults are used and the game starts.
            tw.world().scenes().LoadScene(0);
            tw.Step(10);
            EXPECT_FALSE(tw.world().fatalError()) << *tw.world().fatalError();
            reported = log.Joined();
            return;
        }
        case Kind::Material: {
            ASSERT_TRUE(project) << error;
            // Renderers ask the library; a broken material is reported and drawn plain.
            std::string why;
            EXPECT_FALSE(tw.world().Module<engine::MaterialLibrary>().Load(file.resourcePath, &why));
            EXPECT_FALSE(tw.world().fatalError());
            reported = why + "\n" + log.Joined();
            return;
        }
        case Kind::Scene: {
            ASSERT_TRUE(project) << error;
            const std::string name = fs::path(file.relative).stem().string();
            auto op = tw.world().scenes().LoadScene(name);
            tw.Step(2);
            // The program reports this and exits non-zero.
            EXPECT_TRUE(op->failed()) << "a damaged scene loaded";
            EXPECT_TRUE(tw.world().fatalError().has_value());
            reported = op->error() + "\n" + log.Joined();
            return;
        }
        case Kind::Template: {
            ASSERT_TRUE(project) << error;
            EXPECT_EQ(tw.world().Module<engine::Resources>().Load(file.resourcePath), nullptr)
                << "a damaged template loaded";
            reported = log.Joined();
            return;
        }
        case Kind::LevelContent: {
            ASSERT_TRUE(project) << error;
            // The saved counters that make this level the one to play.
            game::GameData::SetLevelNo(file.buildIndex - 1);
            game::GameData::SetSubLevelNo(file.levelIndex);
            auto op = tw.world().scenes().LoadScene(file.buildIndex);
            tw.Step(3);
            ASSERT_FALSE(op->failed()) << op->error();
            game::GameManager* manager = game::GameManager::Instance.get();
            ASSERT_NE(manager, nullptr);
            ASSERT_NE(manager->CurrentLevel(), nullptr);
            ASSERT_GT(manager->Levels.size(), static_cast<std::size_t>(file.levelIndex));
            const game::LevelProperty* broken = manager->Levels[static_cast<std::size_t>(file.levelIndex)].get();
            ASSERT_NE(broken, nullptr);
            EXPECT_EQ(broken->Path, file.resourcePath) << "the test chose the wrong level";
            EXPECT_FALSE(broken->obj) << "broken content was copied into the level";
            // A level without its track cannot be played: the next one of the scene is.
            if (manager->Levels.size() > 1) {
                const int next = (file.levelIndex + 1) % static_cast<int>(manager->Levels.size());
                EXPECT_EQ(manager->CurrentLevel(), manager->Levels[static_cast<std::size_t>(next)].get());
                EXPECT_TRUE(manager->CurrentLevel()->obj) << "the level played instead has its track";
                EXPECT_FALSE(broken->gameObject().activeSelf()) << "nothing of the broken level shows";
            }
            tw.RunSeconds(2.0f);
            EXPECT_FALSE(tw.world().fatalError()) << "the game stopped over a level's content";
            reported = log.Joined();
            return;
        }
    }
}

bool AllValues() {
    const char* v = std::getenv("BROKEN_ASSET_VALUES");
    return v && std::string(v) == "all";
}

void PrintTo(const AssetFile& file, std::ostream* out) { *out << file.relative; }

class BrokenAsset : public ::testing::TestWithParam<AssetFile> {};

TEST_P(BrokenAsset, IsReportedByFileObjectAndFieldAndNeverCrashes) {
    const AssetFile& file = GetParam();
    const fs::path original = fs::path(engine::DefaultAssetsRoot()) / file.relative;
    const std::string bytes = ReadBytes(original);
    const Json doc = Json::parse(bytes);

    std::vector<Damage> damages;
    damages.push_back({"cut short", bytes.substr(0, bytes.size() / 2), std::nullopt});
    const std::vector<Spot> spots = SpotsOf(file, doc);
    ASSERT_FALSE(spots.empty()) << "no value to damage in " << file.relative;
    std::vector<Spot> chosen;
    if (AllValues()) chosen = spots;
    else chosen.push_back(spots[Fnv(file.relative) % spots.size()]);
    for (const Spot& spot : chosen) {
        Json broken = doc;
        broken[spot.at] = WrongType(doc[spot.at], file.kind);
        damages.push_back({"wrong type at " + spot.at.to_string(), broken.dump(2), spot});
    }

    if (AllValues()) std::cout << "broken assets: " << file.relative << ": " << damages.size() << " damaged copies\n";
    int n = 0;
    for (const Damage& damage : damages) {
        SCOPED_TRACE(file.relative + ", " + damage.what);
        engine::testing::TempFolder folder;
        const fs::path assets = DamagedAssets(folder / ("assets-" + std::to_string(n++)), file.relative, damage.bytes);
        std::string reported;
        LoadAsTheGameDoes(file, assets, reported);
        const std::string damagedFile = (assets / file.relative).string();
        EXPECT_NE(reported.find(damagedFile), std::string::npos) << "the file is not named in:\n" << reported;
        if (!damage.spot) continue;
        // The error line itself names the object and the field.
        bool named = false;
        for (std::size_t at = reported.find(damagedFile); at != std::string::npos; at = reported.find(damagedFile, at + 1)) {
            const std::string line = reported.substr(at, reported.find('\n', at) - at);
            const bool object = damage.spot->objectPath.empty() || line.find("object '" + damage.spot->objectPath + "'") != std::string::npos;
            named = named || (object && line.find(damage.spot->field) != std::string::npos);
        }
        EXPECT_TRUE(named) << "no error names object '" << damage.spot->objectPath << "' and field '"
                           << damage.spot->field << "':\n" << reported;
    }
}

INSTANTIATE_TEST_SUITE_P(Assets, BrokenAsset, ::testing::ValuesIn(AssetFiles()), [](const auto& asset) {
    std::string name = asset.param.relative;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
});

}  // namespace
}  // namespace reliability
