// Every template under Track/ loads without errors and carries the component it is made for.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/data/Data.h"
#include "tests/game/runner/TrackFixture.h"

namespace game::testing {
namespace {

// Runs one table of template paths through the resource loader and looks for the named component
// on the loaded original, without making a copy in a scene. A row's path is split into the
// template and an optional child, and the component's name is turned into a type through the
// registry. The table is also counted against the folder on disk, so it has to hold exactly one
// row per template file.
struct TemplateCase {
    const char* path;
    const char* component;  // on the root, or on the child named after the slash
};

TEST_F(TrackTest, EveryTrackTemplateLoadsWithItsComponent) {
    const TemplateCase cases[] = {
        {"Track/FinishLine", "FinishLine"},        {"Track/HurdleStumble", "Hurdle"},
        {"Track/HurdleKill", "Hurdle"},            {"Track/BoosterFast", "Booster"},
        {"Track/BoosterSlow", "Booster"},          {"Track/DrunkPuddle", "DrunkEffect"},
        {"Track/SideZone", "ChangeRampWidth"},     {"Track/Crate", "Hit"},
        {"Track/Tree", "HitableObj"},              {"Track/GloveButton/Button", "InterectableButton"},
        {"Track/GateButton/Button", "InterectableButton"}, {"Track/Ramp/Slope", "BoxCollider"},
        {"Track/RewardCar", "RampRewards"},        {"Track/RewardWings", "RampRewards"},
        {"Track/RewardMotherWing", "RampRewards"}, {"Track/RewardRocket", "RampRewards"},
        {"Track/RewardStairs", "RampRewards"},     {"Track/Skies", "MultiEnv"},
        {"Track/BabyCar/Seat", ""},                {"Track/BabyWings", "Animator"},
        {"Track/MotherWings", "Animator"},         {"Track/Bag", ""},
    };
    for (const TemplateCase& c : cases) {
        SCOPED_TRACE(c.path);
        std::string path = c.path;
        std::string child;
        // The search starts at 6, just past "Track/", so only a second slash splits off a child.
        // "Track/BabyCar/Seat" becomes the template "Track/BabyCar" and the child "Seat", while
        // "Track/Crate" stays whole.
        if (const auto slash = path.find('/', 6); slash != std::string::npos) {
            child = path.substr(slash + 1);
            path = path.substr(0, slash);
        }
        const engine::GameObject* original = engine::Resources::LoadTemplate(path);
        // An expectation rather than an assertion, so one failed load is reported and the
        // remaining rows are still tried.
        EXPECT_NE(original, nullptr) << log.Joined();
        const engine::Transform* holder =
            !original ? nullptr : child.empty() ? &original->transform() : original->transform().Find(child);
        if (!holder) continue;
        // An empty component name means the row checks only that the template loads, as for
        // "Track/Bag".
        if (*c.component) {
            const engine::TypeInfo* type = engine::TypeRegistry::Instance().Find(c.component);
            ASSERT_NE(type, nullptr);
            EXPECT_NE(type->getFrom(holder->gameObject()), nullptr) << c.component;
        }
    }
    // A template added later belongs in the list above.
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(engine::DefaultAssetsRoot() / "resources/Track"))
        if (entry.path().extension() == ".json") ++files;
    // The iterator does not descend into subfolders. A second row for the same template would also
    // break this count.
    EXPECT_EQ(files, std::size(cases));
}

}  // namespace
}  // namespace game::testing
