// Tool test fixtures.
#include "tests/tools/ToolFixture.h"

#include <fstream>
#include <sstream>

#include "app/demo/DemoComponents.h"
#include "engine/app/Application.h"
#include "engine/data/Project.h"
#include "game/GameTypes.h"

namespace tools::testing {
namespace {

enum class TestKind { Toy = 0, Slot = 1 };
// The project's catalogue has no row for Phone and a row without a template for Doll, which gives
// the tests two different failing lookups.
enum class TestItem { Carrot = 0, Rifle = 1, Doll = 2, Phone = 3 };
enum class TestGoodness { Good = 0, Bad = 1 };
enum class TestSpeed { fast = 0, slow = 1 };

struct TestRow {
    TestItem item = TestItem::Carrot;
    TestGoodness good = TestGoodness::Good;
    // Refers to a scene object, written in JSON as its path; null leaves the row without a
    // template.
    engine::Ref<engine::GameObject> Template;
    static void Reflect(engine::TypeBuilder<TestRow>& t) {
        t.Field("item", &TestRow::item).Field("good", &TestRow::good).Field("Template", &TestRow::Template);
    }
};

struct TestCatalogue : engine::Component {
    std::vector<TestRow> rows;
    static void Reflect(engine::TypeBuilder<TestCatalogue>& t) { t.Field("rows", &TestCatalogue::rows); }
};

// The kind decides which other field counts: item for Toy, index for Slot. The track's Carrot
// leaves kind out and so is a Toy.
struct TestSpawner : engine::Component {
    TestKind kind = TestKind::Toy;
    TestItem item = TestItem::Carrot;
    int index = 0;
    static void Reflect(engine::TypeBuilder<TestSpawner>& t) {
        t.Field("kind", &TestSpawner::kind).Field("item", &TestSpawner::item).Field("index", &TestSpawner::index);
    }
};

struct TestDoors : engine::Component {
    TestItem left = TestItem::Carrot;
    TestItem right = TestItem::Rifle;
    static void Reflect(engine::TypeBuilder<TestDoors>& t) { t.Field("left", &TestDoors::left).Field("right", &TestDoors::right); }
};

struct TestBooster : engine::Component {
    TestSpeed speed = TestSpeed::fast;
    static void Reflect(engine::TypeBuilder<TestBooster>& t) { t.Field("speed", &TestBooster::speed); }
};

// Has no fields: being on an object is what marks the finish, and the object's position says
// where.
struct TestFinish : engine::Component {};

}  // namespace

void RegisterTypes() {
    // Shared by all tests in the process, so the types are registered by whichever test comes
    // first.
    static bool done = false;
    if (done) return;
    done = true;
    engine::RegisterEngineTypes();
    game::RegisterGameTypes();
    demo::RegisterDemoTypes();
    engine::RegisterEnum<TestKind>("TestKind", {{"Toy", 0}, {"Slot", 1}});
    engine::RegisterEnum<TestItem>("TestItem", {{"Carrot", 0}, {"Rifle", 1}, {"Doll", 2}, {"Phone", 3}});
    engine::RegisterEnum<TestGoodness>("TestGoodness", {{"Good", 0}, {"Bad", 1}});
    engine::RegisterEnum<TestSpeed>("TestSpeed", {{"fast", 0}, {"slow", 1}});
    // A row is a value inside the catalogue's list and not a component, so it is registered as a
    // struct.
    engine::RegisterStruct<TestRow>("TestRow");
    engine::RegisterComponent<TestCatalogue>("TestCatalogue");
    engine::RegisterComponent<TestSpawner>("TestSpawner");
    engine::RegisterComponent<TestDoors>("TestDoors");
    engine::RegisterComponent<TestBooster>("TestBooster");
    engine::RegisterComponent<TestFinish>("TestFinish");
}

// Needs base_ to be declared before root_ in the class, since members are initialised in that
// order.
TempAssets::TempAssets() : root_(base_ / "assets") { std::filesystem::create_directories(root_); }

void TempAssets::Write(const std::string& relative, const std::string& text) const {
    base_.Write(std::filesystem::path("assets") / relative, text);
}

Json TempAssets::Read(const std::string& relative) const {
    // A file that is missing leaves the stream unreadable, and parse then throws.
    std::ifstream in(root_ / relative);
    return Json::parse(in);
}

void TempAssets::Edit(const std::string& relative, const std::function<void(Json&)>& edit) const {
    // The whole file is read, changed in memory and written back, so an edit that throws leaves it
    // as it was.
    Json json = Read(relative);
    edit(json);
    WriteJson(relative, json);
}

void TempAssets::CopyRealAssets() const {
    // The target folder already exists, so the contents of the real folder land directly in it.
    // Files already there are replaced.
    std::filesystem::copy(engine::DefaultAssetsRoot(), root_,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
}

void WriteOneLevelProject(const TempAssets& assets, float levelZ) {
    // These two come from the real assets; overwriting lets the project be written twice into one
    // folder.
    for (const char* settings : {"ads.json", "remote_settings.json"})
        std::filesystem::copy_file(engine::DefaultAssetsRoot() / settings, assets.root() / settings,
                                   std::filesystem::copy_options::overwrite_existing);
    assets.Write("build.json", R"({"scenes": ["Level"], "layers": {"8": "Ground"}, "tags": ["Player"]})");
    // Start is a child of Level 1, so its z in the world is levelZ + 5. The level's position is
    // set after parsing because the raw text cannot hold the parameter. Catalogue stays first, as
    // a test erases it by position.
    Json scene = Json::parse(R"({"objects": [
      {"name": "Catalogue", "components": [{"type": "TestCatalogue", "rows": [
        {"item": "Carrot", "good": "Good", "Template": "Catalogue"},
        {"item": "Rifle", "good": "Bad", "Template": "Catalogue"},
        {"item": "Doll", "good": "Bad", "Template": null}]}]},
      {"name": "Levels", "children": [
        {"name": "Level 1", "components": [
          {"type": "LevelProperty", "Path": "Tracks/T1", "StartingPosition": "Levels/Level 1/Start"}],
         "children": [{"name": "Start", "position": [0, 0, 5]}]}]},
      {"name": "GameManager", "components": [{"type": "GameManager", "levelType": "BabyRaise", "Levels": ["Levels/Level 1"]}]}
    ]})");
    (*FindNamed(scene["objects"], "Level 1"))["position"] = Json::array({0, 0, levelZ});
    assets.WriteJson("scenes/Level.json", scene);
    // The track is placed under the level, which puts the finish at levelZ + 90. It carries
    // TestFinish for the test rules and the game's own FinishLine beside it.
    assets.Write("resources/Tracks/T1.json", R"({"object": {"name": "T1", "children": [
      {"name": "Ground", "layer": "Ground", "position": [0, 0, 50], "scale": [6, 0.5, 100]},
      {"name": "Finish", "position": [0, 0, 90], "components": [{"type": "TestFinish"}, {"type": "FinishLine"}]},
      {"name": "Carrot", "position": [1, 0, 20], "components": [{"type": "TestSpawner", "item": "Carrot"}]}]}})");
}

void LeaveTheLevelForIdle(const TempAssets& assets) {
    // Replaces the build list, so this must come after WriteOneLevelProject, which would write the
    // shorter list back.
    assets.Write("build.json", R"({"scenes": ["Level", "Idle Part"], "layers": {"8": "Ground"}})");
    assets.Write("scenes/Idle Part.json", R"({"objects": []})");
    assets.Edit("scenes/Level.json", [](Json& j) {
        j["objects"].push_back({{"name", "Done"}, {"components", {{{"type", "SceneSwitchOnStart"}, {"OpenIdle", true}, {"delay", 0.5}}}}});
    });
}

// Takes a single object or an array and searches depth first, a parent before its children. The
// pointer leads into the given JSON, so adding to an array that holds the object can invalidate
// it.
Json* FindNamed(Json& objects, const std::string& name) {
    if (objects.is_object()) {
        if (objects.value("name", "") == name) return &objects;
        return objects.contains("children") ? FindNamed(objects["children"], name) : nullptr;
    }
    for (Json& o : objects)
        if (Json* found = FindNamed(o, name)) return found;
    return nullptr;
}

Json& ComponentOf(Json& object, const std::string& type) {
    // An object without components gains a null entry here, which loops zero times and ends in the
    // throw. Where both keys are present, "component" wins over "type".
    for (Json& c : object["components"])
        if (c.value("component", c.value("type", "")) == type) return c;
    throw std::runtime_error("no " + type + " on " + object.value("name", "?"));
}

LevelRules TestRules() {
    using L = CatalogueLookup;
    LevelRules r;
    r.finishLine = "TestFinish";
    // Kind Toy with item Carrot finds the row whose item is Carrot. Kind Slot with index 0 takes
    // the first row, and its empty row field marks a lookup by position.
    r.spawners.push_back({"TestSpawner", "TestCatalogue", "kind",
                          {L{"Toy", "rows", "item", "item", "Template", "good", {}},
                           L{"Slot", "rows", "index", "", "Template", "good", {}}},
                          MapKind::Item});
    // No field selects between these lookups, so both doors count, set 1.2 to either side. They
    // name no template field.
    r.spawners.push_back({"TestDoors", "TestCatalogue", "",
                          {L{"", "rows", "left", "item", "", "good", {-1.2f, 0, 0}},
                           L{"", "rows", "right", "item", "", "good", {1.2f, 0, 0}}},
                          MapKind::Door});
    r.markers.push_back({"TestBooster", MarkerRule::Shape::Booster, "speed", "", "", "", {}});
    r.markers.push_back({"TestFinish", MarkerRule::Shape::Finish, "", "", "", "", {}});
    return r;
}

}  // namespace tools::testing
