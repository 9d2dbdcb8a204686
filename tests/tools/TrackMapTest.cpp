// The track map: what it reads from a level (where each piece lands and in which colour) and
// what it draws (start at the bottom, finish at the top, the colours of the legend).
#include <gtest/gtest.h>

#include <fstream>

#include "engine/data/Resources.h"
#include "game/core/GameManager.h"
#include "tests/tools/ToolFixture.h"
#include "tools/LevelScan.h"
#include "tools/ToolWorld.h"
#include "tools/TrackMap.h"

namespace tools::testing {
namespace {

using Shape = MarkerRule::Shape;

// Tests the two halves of the track map apart. Reading tests go through Read, which writes a
// track, opens its scene and passes level and track to ReadTrackMap; drawing tests fill a
// TrackMapData by hand and look at the pixels or the PNG. Map areas are in metres, with world x
// across and world z as y. The types are registered before each test because Read loads scenes
// that name them.
class TrackMapTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterTypes(); }

    // Writes the project with `track` children, opens its level and reads the map.
    TrackMapData Read(const Json& children, float levelZ = 0.0f) {
        WriteOneLevelProject(assets, levelZ);
        // Must follow WriteOneLevelProject, which writes a track of its own to the same file.
        assets.WriteJson("resources/Tracks/T1.json", Json{{"object", {{"name", "T1"}, {"children", children}}}});
        std::string error;
        world = OpenScene(assets.root(), "Level", 1, error);
        EXPECT_TRUE(world) << error;
        // An EXPECT does not end the function, and an ASSERT cannot be used in one that returns a
        // value, so the null world is caught by hand.
        if (!world) return {};
        game::LevelProperty* level = Controllers(*world).front()->Levels.front().get();
        const engine::GameObject* track = world->Module<engine::Resources>().Load("Tracks/T1");
        EXPECT_TRUE(track);
        return track ? ReadTrackMap(*world, *level, *track, TestRules()) : TrackMapData{};
    }

    TempAssets assets;
    // Declared after `assets`, so it is destroyed before the temporary folder is removed.
    std::unique_ptr<engine::World> world;
};

Json Placed(const char* name, glm::vec3 at, Json components) {
    return {{"name", name}, {"position", {at.x, at.y, at.z}}, {"components", std::move(components)}};
}

TEST_F(TrackMapTest, PiecesLandWhereTheLevelPutsThem) {
    // The level stands at z 100. The road is centred at 50 and 100 long, so it covers 200 down to
    // 100. The ramp's collider is centred 5 further on than its object and is 10 long: 100 + 120 +
    // 5 gives 225, so it covers 220 to 230.
    const TrackMapData map = Read(Json::array({
        {{"name", "Road"}, {"layer", "Ground"}, {"position", {0, 0, 50}}, {"scale", {6, 0.5, 100}}},
        {{"name", "Ramp"}, {"layer", "Ground"}, {"position", {2, 0, 120}},
         {"components", {{{"type", "BoxCollider"}, {"size", {4, 1, 10}}, {"center", {0, 0, 5}}}}}},
        {{"name", "Lane group"}, {"layer", "Ground"}, {"children", {{{"name", "Piece"}, {"layer", "Ground"}, {"position", {0, 0, 10}}}}}},
    }), 100.0f);
    ASSERT_EQ(map.lane.size(), 3u);  // the group is not a piece; its child is
    EXPECT_EQ(map.lane[0].min, glm::vec2(-3, 100));
    EXPECT_EQ(map.lane[0].max, glm::vec2(3, 200));
    EXPECT_EQ(map.lane[1].min, glm::vec2(0, 220));
    EXPECT_EQ(map.lane[1].max, glm::vec2(4, 230));
    ASSERT_TRUE(map.start);
    EXPECT_EQ(*map.start, glm::vec2(0, 105));
}

// `centre` is the middle of the mark's area as x and z; the size of the area is not compared.
struct MarkCase {
    const char* name;
    Json object;
    Shape shape;
    Tone tone;
    glm::vec2 centre;
};
void PrintTo(const MarkCase& c, std::ostream* os) { *os << c.name; }

class Marks : public TrackMapTest, public ::testing::WithParamInterface<MarkCase> {};

TEST_P(Marks, ShowWhatTheyStandFor) {
    const TrackMapData map = Read(Json::array({GetParam().object}));
    ASSERT_EQ(map.marks.size(), 1u);
    const MapMark& m = map.marks.front();
    EXPECT_EQ(m.shape, GetParam().shape);
    EXPECT_EQ(m.tone, GetParam().tone);
    EXPECT_FLOAT_EQ((m.area.min.x + m.area.max.x) * 0.5f, GetParam().centre.x);
    EXPECT_FLOAT_EQ((m.area.min.y + m.area.max.y) * 0.5f, GetParam().centre.y);
}

// Index 1 picks the second row, Rifle, hence Bad. Phone has no row and Doll has a row without a
// template, and both must show as Missing. The fast booster names no speed and relies on the
// default; its collider's centre moves the mark from (0, 40) to (1, 42).
INSTANTIATE_TEST_SUITE_P(
    Cases, Marks,
    ::testing::Values(
        MarkCase{"good_item", Placed("S", {1, 0, 20}, {{{"type", "TestSpawner"}, {"item", "Carrot"}}}), Shape::Item, Tone::Good, {1, 20}},
        MarkCase{"bad_item_by_index", Placed("S", {0, 0, 30}, {{{"type", "TestSpawner"}, {"kind", "Slot"}, {"index", 1}}}),
                 Shape::Item, Tone::Bad, {0, 30}},
        MarkCase{"item_naming_nothing", Placed("S", {0, 0, 30}, {{{"type", "TestSpawner"}, {"item", "Phone"}}}), Shape::Item,
                 Tone::Missing, {0, 30}},
        MarkCase{"item_whose_row_has_no_template", Placed("S", {0, 0, 30}, {{{"type", "TestSpawner"}, {"item", "Doll"}}}),
                 Shape::Item, Tone::Missing, {0, 30}},
        MarkCase{"slow_booster", Placed("B", {-1, 0, 40}, {{{"type", "TestBooster"}, {"speed", "slow"}}}), Shape::Booster,
                 Tone::Slow, {-1, 40}},
        MarkCase{"fast_booster_with_its_collider",
                 Placed("B", {0, 0, 40}, {{{"type", "TestBooster"}}, {{"type", "BoxCollider"}, {"size", {2, 1, 4}}, {"center", {1, 0, 2}}}}),
                 Shape::Booster, Tone::Fast, {1, 42}},
        MarkCase{"finish", Placed("F", {0, 0, 90}, {{{"type", "TestFinish"}}}), Shape::Finish, Tone::Neutral, {0, 90}}),
    [](const auto& test) { return std::string(test.param.name); });

// The pair stands at x 0.5 and the rules shift the doors by 1.2 to each side, giving -0.7 and 1.7.
// The marks are expected in the order of the lookups, left first.
TEST_F(TrackMapTest, APairOfDoorsShowsEachDoorOnItsSideInItsColour) {
    const TrackMapData map = Read(Json::array({Placed("Pair", {0.5f, 0, 60}, {{{"type", "TestDoors"}}})}));
    ASSERT_EQ(map.marks.size(), 2u);
    EXPECT_EQ(map.marks[0].shape, Shape::Door);
    EXPECT_EQ(map.marks[0].tone, Tone::Good);  // left: Carrot
    EXPECT_FLOAT_EQ((map.marks[0].area.min.x + map.marks[0].area.max.x) * 0.5f, -0.7f);
    EXPECT_EQ(map.marks[1].tone, Tone::Bad);  // right: Rifle
    EXPECT_FLOAT_EQ((map.marks[1].area.min.x + map.marks[1].area.max.x) * 0.5f, 1.7f);
}

// Finds the topmost row holding a pixel of exactly that colour, or -1.
int RowOf(const Image& image, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            // Pixels are stored row by row, four bytes each: in an image 100 wide, x 2 in row 1
            // starts at byte 408. The cast makes the product a size_t rather than an int.
            const std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
            if (p[0] == r && p[1] == g && p[2] == b) return y;
        }
    return -1;
}

TEST_F(TrackMapTest, TheRunGoesUpTheMapInTheLegendsColours) {
    TrackMapData map;
    map.lane.push_back({{-3, 0}, {3, 100}});
    map.marks.push_back({Shape::Item, Tone::Bad, {{-0.4f, 19.6f}, {0.4f, 20.4f}}, "near"});
    map.marks.push_back({Shape::Item, Tone::Good, {{-0.4f, 79.6f}, {0.4f, 80.4f}}, "far"});
    MapStyle style;
    // The legend uses the same colours, and its pixels could be found instead of the marks.
    style.legend = false;
    const Image image = DrawTrackMap(map, style);
    const int good = RowOf(image, 60, 203, 90), bad = RowOf(image, 232, 69, 60);
    ASSERT_GE(good, 0);
    ASSERT_GE(bad, 0);
    // Rows count downwards, so the farther mark has the smaller row. Both marks are equally tall,
    // so their top rows differ by the distance of 60 m times the scale, give or take rounding.
    EXPECT_NEAR(bad - good, 60 * style.pixelsPerMetre, 2.0f);  // 60 m apart, the far one higher

    style.pixelsPerMetre *= 2;
    EXPECT_GT(DrawTrackMap(map, style).height, image.height + 500);
}

TEST_F(TrackMapTest, WritesAPngOrSaysWhyNot) {
    TrackMapData map;
    map.lane.push_back({{-3, 0}, {3, 50}});
    const Image image = DrawTrackMap(map);
    const std::filesystem::path file = assets.root() / "map.png";
    std::string error;
    ASSERT_TRUE(WritePng(image, file, error)) << error;
    std::ifstream in(file, std::ios::binary);
    // A PNG starts with an 8-byte signature, then a chunk length and type of 4 bytes each, so
    // width is at byte 16 and height at 20, both big-endian: 0, 0, 1, 44 reads as 300. Unsigned
    // bytes keep values above 127 from turning negative.
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(header + 1), 3), "PNG");
    EXPECT_EQ((header[16] << 24) | (header[17] << 16) | (header[18] << 8) | header[19], image.width);
    EXPECT_EQ((header[20] << 24) | (header[21] << 16) | (header[22] << 8) | header[23], image.height);

    // WritePng is expected to fail here, not to create the folder.
    EXPECT_FALSE(WritePng(image, assets.root() / "no-such-folder" / "map.png", error));
    EXPECT_NE(error.find("cannot write"), std::string::npos);
}

}  // namespace
}  // namespace tools::testing
