// The track map: a top view of one level, so that a level designer sees it without playing it.
// The lane, items and doors in their good and bad colours (a spawner naming nothing in magenta),
// boosters, hurdles, side zones, the start and the finish line, with metre marks and a legend.
// Doors are drawn on the sides the level names; ordinary pairs may swap them when the level runs.
//
//   tools::TrackMapData map = tools::ReadTrackMap(level, *track, scene, rules);
//   tools::WritePng(tools::DrawTrackMap(map), "level.png", error);
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "tools/LevelRules.h"

namespace engine {
class GameObject;
class World;
}
namespace game {
class LevelProperty;
}

namespace tools {

enum class Tone { Neutral, Good, Bad, Missing, Fast, Slow, Stumble, Kill, Left, Right, Mid };

/// An x/z rectangle in world units.
struct Area {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
};

struct MapMark {
    MarkerRule::Shape shape = MarkerRule::Shape::Item;
    Tone tone = Tone::Neutral;
    Area area;
    /// Where it comes from in the track.
    std::string object;
};

struct TrackMapData {
    std::string title;
    std::vector<Area> lane;
    std::vector<MapMark> marks;
    std::optional<glm::vec2> start;
};

/// Reads the map of `level` with its track template `track` (not yet copied); the scene's
/// catalogues give spawned items and doors their colours.
TrackMapData ReadTrackMap(engine::World& world, const game::LevelProperty& level, const engine::GameObject& track,
                          const LevelRules& rules);

struct MapStyle {
    /// Pixels per metre along the track.
    float pixelsPerMetre = 6.0f;
    /// Across the track the scale is this many times larger, so that a narrow lane stays readable.
    float lateralStretch = 4.0f;
    bool legend = true;
};

struct Image {
    int width = 0;
    int height = 0;
    /// RGBA rows, top row first.
    std::vector<std::uint8_t> rgba;
};

/// Start at the bottom, finish at the top.
Image DrawTrackMap(const TrackMapData& map, const MapStyle& style = {});
bool WritePng(const Image& image, const std::filesystem::path& file, std::string& error);

}  // namespace tools
