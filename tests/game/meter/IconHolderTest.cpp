// The icon over a choice: the icon of its type (the last matching entry wins), shown again on
// Setup, and always turned to the level's main camera.
#include "game/meter/IconHolder.h"
#include "tests/game/meter/MeterFixture.h"

namespace game::testing {
namespace {

class IconHolderTest : public MeterTest {};

TEST_F(IconHolderTest, ShowsTheIconOfItsTypeAndFacesTheCamera) {
    Open();
    world().BeginConstruction();
    engine::GameObject* o = tw.Create("Icon");
    o->transform().SetPosition({1.0f, 2.0f, 20.0f});
    auto* display = o->AddComponent<engine::SpriteRenderer>();
    auto* holder = o->AddComponent<IconHolder>();
    holder->spriteRenderer = display;
    holder->iconData = {{IconType::Positive, "heart"}, {IconType::negative, "close"}, {IconType::Positive, "star"}};
    world().EndConstruction();
    tw.Step();
    EXPECT_EQ(display->sprite, "star") << "the last positive entry";

    holder->iconType = IconType::negative;
    EXPECT_EQ(display->sprite, "star") << "nothing changes until Setup";
    holder->Setup();
    EXPECT_EQ(display->sprite, "close");

    camera->transform().SetEulerAngles({30.0f, 10.0f, 0.0f});
    tw.Step();
    EXPECT_NEAR(glm::abs(glm::dot(o->transform().rotation(), camera->transform().rotation())), 1.0f, 1e-5f)
        << "turned like the camera, its face looks back at it";
}

}  // namespace
}  // namespace game::testing
