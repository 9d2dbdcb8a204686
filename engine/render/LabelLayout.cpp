// Best-first placement: from the label's spot pushed into the screen, the nearest spot is
// searched among the moves that set it beside what it overlaps, and beside what it overlaps
// there, and so on, until a spot overlaps nothing.
#include "engine/render/LabelLayout.h"

#include <algorithm>
#include <limits>

namespace engine {
namespace {

// Spots tried per label; a label that finds no free spot among them takes the spot that
// overlaps least.
constexpr int kMaxSpots = 48;

bool Overlaps(const UiRect& a, const UiRect& b, float gap) {
    return a.min.x < b.max.x + gap && b.min.x < a.max.x + gap && a.min.y < b.max.y + gap && b.min.y < a.max.y + gap;
}

UiRect Moved(const UiRect& r, glm::vec2 by) { return {r.min + by, r.max + by}; }

// The move that brings `r` inside `area` along each axis; a label wider than the area keeps its
// left (or top) edge inside.
glm::vec2 IntoArea(const UiRect& r, const UiRect& area) {
    glm::vec2 by{0.0f};
    for (int axis = 0; axis < 2; ++axis) {
        if (r.max[axis] > area.max[axis]) by[axis] = area.max[axis] - r.max[axis];
        if (r.min[axis] + by[axis] < area.min[axis]) by[axis] = area.min[axis] - r.min[axis];
    }
    return by;
}

bool Inside(const UiRect& r, const UiRect& area) {
    constexpr float kSlack = 0.01f;
    return r.min.x >= area.min.x - kSlack && r.min.y >= area.min.y - kSlack && r.max.x <= area.max.x + kSlack &&
           r.max.y <= area.max.y + kSlack;
}

float Length(glm::vec2 v) { return std::abs(v.x) + std::abs(v.y); }

glm::vec2 Place(const UiRect& label, const std::vector<UiRect>& obstacles, const UiRect& area, float gap) {
    const glm::vec2 start = IntoArea(label, area);
    auto overlapCount = [&](glm::vec2 by) {
        const UiRect at = Moved(label, by);
        return static_cast<int>(
            std::count_if(obstacles.begin(), obstacles.end(), [&](const UiRect& o) { return Overlaps(at, o, gap); }));
    };
    std::vector<glm::vec2> open{start}, tried;
    glm::vec2 fallback = start;
    int fewest = std::numeric_limits<int>::max();
    while (!open.empty() && static_cast<int>(tried.size()) < kMaxSpots) {
        // The untried spot nearest the label's own.
        const auto next = std::min_element(open.begin(), open.end(), [&](glm::vec2 a, glm::vec2 b) {
            return Length(a - start) < Length(b - start);
        });
        const glm::vec2 by = *next;
        open.erase(next);
        tried.push_back(by);
        const UiRect at = Moved(label, by);
        const auto hit = std::find_if(obstacles.begin(), obstacles.end(), [&](const UiRect& o) { return Overlaps(at, o, gap); });
        if (hit == obstacles.end()) return by;
        if (const int count = overlapCount(by); count < fewest) {
            fewest = count;
            fallback = by;
        }
        const glm::vec2 beside[] = {
            {0.0f, hit->max.y + gap - at.min.y},  // below it
            {0.0f, hit->min.y - gap - at.max.y},  // above it
            {hit->max.x + gap - at.min.x, 0.0f},  // right of it
            {hit->min.x - gap - at.max.x, 0.0f},  // left of it
        };
        for (const glm::vec2& step : beside) {
            const glm::vec2 spot = by + step;
            if (!Inside(Moved(label, spot), area)) continue;
            auto same = [&](glm::vec2 s) { return Length(s - spot) < 0.5f; };
            if (std::none_of(tried.begin(), tried.end(), same) && std::none_of(open.begin(), open.end(), same))
                open.push_back(spot);
        }
    }
    return fallback;
}

}  // namespace

float NearLabelAlpha(float heightFraction) { return std::clamp((0.15f - heightFraction) / 0.05f, 0.0f, 1.0f); }

std::vector<glm::vec2> LayOutLabels(std::span<const UiRect> labels, std::span<const UiRect> keepOut, glm::vec2 screen,
                                    const LabelLayoutSettings& settings) {
    const UiRect area{glm::vec2(settings.margin), screen - glm::vec2(settings.margin)};
    const float largest = settings.largestKeepOut * screen.x * screen.y;
    std::vector<UiRect> obstacles;
    for (const UiRect& r : keepOut)
        if (!r.IsEmpty() && r.width() * r.height() <= largest) obstacles.push_back(r);

    std::vector<glm::vec2> moves;
    moves.reserve(labels.size());
    for (const UiRect& label : labels) {
        const glm::vec2 by = Place(label, obstacles, area, settings.gap);
        moves.push_back(by);
        obstacles.push_back(Moved(label, by));
    }
    return moves;
}

}  // namespace engine
