// A scripted path: an ordered list of scene points. Rides walk the mother along `points`; the
// endings follow `SmoothPoints`, the closed, smoothed loop baked from them by the level tools.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
template <class C>
class TypeBuilder;
}

namespace game {

class ExtraPath : public engine::Component {
public:
    /// The path's points in walking order; when left empty in data, the path object's children.
    std::vector<engine::Ref<engine::GameObject>> points;
    /// Fraction of a segment between smoothed points: 1 / curveDetail points per segment, rounded
    /// up. 0.2 (five per segment) by default.
    float curveDetail = 0.2f;
    /// World positions of the smoothed path, baked with BakeSmoothPoints.
    std::vector<glm::vec3> SmoothPoints;

    /// The world positions of `points` that still exist, in order.
    std::vector<glm::vec3> PointPositions() const;
    /// The smoothed, closed path through `positions`: each segment (the last one back to the
    /// first point) bent towards the slerp of its ends and sampled without its end point.
    std::vector<glm::vec3> GetEdgePoints(const std::vector<glm::vec3>& positions) const;
    /// Stores the smoothed path of `points` in SmoothPoints (a level tool's step).
    void BakeSmoothPoints();

    void Awake() override;

    static void Reflect(engine::TypeBuilder<ExtraPath>& t);
};

}  // namespace game
