// Path points and their smoothing.
#include "game/runner/ExtraPath.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "game/runner/Bezier.h"

namespace game {

// Turns scene points into a smooth closed loop of world positions. Awake fills an empty list from
// the object's children; baking reads the points that still exist, curves between neighbours and
// stores the samples. Baking does not fill the list itself, so it needs points from data or an
// earlier Awake.
void ExtraPath::Awake() {
    if (!points.empty()) return;
    for (engine::Transform* child : transform().children()) points.emplace_back(&child->gameObject());
}

std::vector<glm::vec3> ExtraPath::PointPositions() const {
    std::vector<glm::vec3> out;
    out.reserve(points.size());
    for (const engine::Ref<engine::GameObject>& point : points)
        if (const engine::GameObject* o = point.get()) out.push_back(o->transform().position());
    return out;
}

std::vector<glm::vec3> ExtraPath::GetEdgePoints(const std::vector<glm::vec3>& positions) const {
    std::vector<glm::vec3> out;
    // A detail of 0 or less would never finish a segment; one sample per segment is the least.
    const int perSegment = curveDetail > 0.0f ? std::max(1, static_cast<int>(std::ceil(1.0f / curveDetail))) : 1;
    const std::size_t n = positions.size();
    out.reserve(n * static_cast<std::size_t>(perSegment));
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec3& from = positions[i];
        // The modulo closes the loop: with 4 points, segment 3 runs from point 3 to point 0.
        const glm::vec3& to = positions[(i + 1) % n];
        // The slerp turns about the world origin. From (1,0,0) to (0,0,1) the middle is
        // (0.71,0,0.71), outside the chord's (0.5,0,0.5).
        const glm::vec3 mid = Bezier::Slerp(from, to, 0.5f);
        const glm::vec3 control = Bezier::Control(from, to, mid);
        // With a detail of 0.3 there are 4 samples, at 0, 0.25, 0.5 and 0.75; the next segment
        // supplies the end point.
        for (int k = 0; k < perSegment; ++k)
            out.push_back(Bezier::Curve(from, control, to, static_cast<float>(k) / static_cast<float>(perSegment)));
    }
    return out;
}

void ExtraPath::BakeSmoothPoints() { SmoothPoints = GetEdgePoints(PointPositions()); }

void ExtraPath::Reflect(engine::TypeBuilder<ExtraPath>& t) {
    t.Field("points", &ExtraPath::points)
        .Field("curveDetail", &ExtraPath::curveDetail)
        .Field("SmoothPoints", &ExtraPath::SmoothPoints)
        .Method("BakeSmoothPoints", &ExtraPath::BakeSmoothPoints);
}

}  // namespace game
