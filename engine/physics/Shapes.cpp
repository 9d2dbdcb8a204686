// Exact overlap and ray tests for boxes, spheres and capsules. Overlaps are yes-or-no questions:
// separating axes for two boxes, closest distances for everything round. Rays are solved in double
// precision, since a ray may start thousands of units from what it hits.
#include "engine/physics/Shapes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::physics_detail {
namespace {

using Kind = WorldShape::Kind;

// Box against box: overlapping unless one of the 15 axes of the two boxes separates them. The
// small pad on the edge-edge axes keeps near-parallel edges from inventing a separation.
bool BoxBox(const WorldShape& a, const WorldShape& b) {
    constexpr float kPad = 1e-6f;
    glm::mat3 r, absR;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            r[j][i] = glm::dot(a.axes[i], b.axes[j]);  // r[j][i]: a's axis i against b's axis j
            absR[j][i] = std::abs(r[j][i]);
        }
    const glm::vec3 d = b.center - a.center;
    const glm::vec3 t(glm::dot(d, a.axes[0]), glm::dot(d, a.axes[1]), glm::dot(d, a.axes[2]));
    const glm::vec3& ha = a.half;
    const glm::vec3& hb = b.half;
    auto R = [&](int i, int j) { return r[j][i]; };
    auto A = [&](int i, int j) { return absR[j][i]; };
    auto Ap = [&](int i, int j) { return absR[j][i] + kPad; };

    for (int i = 0; i < 3; ++i) {
        const float rb = hb[0] * A(i, 0) + hb[1] * A(i, 1) + hb[2] * A(i, 2);
        if (std::abs(t[i]) >= ha[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = ha[0] * A(0, j) + ha[1] * A(1, j) + ha[2] * A(2, j);
        const float tj = t[0] * R(0, j) + t[1] * R(1, j) + t[2] * R(2, j);
        if (std::abs(tj) >= ra + hb[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const float ra = ha[i1] * Ap(i2, j) + ha[i2] * Ap(i1, j);
            const float rb = hb[j1] * Ap(i, j2) + hb[j2] * Ap(i, j1);
            const float tl = t[i2] * R(i1, j) - t[i1] * R(i2, j);
            if (std::abs(tl) >= ra + rb) return false;
        }
    }
    return true;
}

// A point in the box's own frame, relative to its centre.
glm::vec3 ToBox(const WorldShape& box, const glm::vec3& p) {
    const glm::vec3 d = p - box.center;
    return {glm::dot(d, box.axes[0]), glm::dot(d, box.axes[1]), glm::dot(d, box.axes[2])};
}

float PointBoxDistance2(const WorldShape& box, const glm::vec3& p) {
    const glm::vec3 local = ToBox(box, p);
    const glm::vec3 outside = glm::max(glm::abs(local) - box.half, glm::vec3(0.0f));
    return glm::dot(outside, outside);
}

// The smallest squared distance from the segment p0..p1 to the box. Along the segment each axis
// adds a square that is zero inside the slab; the sum is a quadratic between the points where the
// segment crosses a slab face, so the minimum is found piece by piece.
float SegmentBoxDistance2(const WorldShape& box, const glm::vec3& p0, const glm::vec3& p1) {
    const glm::vec3 a = ToBox(box, p0);
    const glm::vec3 d = ToBox(box, p1) - a;
    float cuts[8];
    int n = 0;
    cuts[n++] = 0.0f;
    for (int i = 0; i < 3; ++i) {
        if (d[i] == 0.0f) continue;
        for (float face : {-box.half[i], box.half[i]}) {
            const float t = (face - a[i]) / d[i];
            if (t > 0.0f && t < 1.0f) cuts[n++] = t;
        }
    }
    cuts[n++] = 1.0f;
    for (int i = 1; i < n; ++i)  // at most eight: an insertion sort
        for (int j = i; j > 0 && cuts[j - 1] > cuts[j]; --j) std::swap(cuts[j - 1], cuts[j]);
    float best = std::numeric_limits<float>::max();
    for (int k = 0; k + 1 < n; ++k) {
        const float t0 = cuts[k], t1 = cuts[k + 1];
        const float mid = 0.5f * (t0 + t1);
        // The quadratic q(t) = sum over axes outside their slab of (a + d t - face)^2.
        float qa = 0.0f, qb = 0.0f, qc = 0.0f;
        for (int i = 0; i < 3; ++i) {
            const float x = a[i] + d[i] * mid;
            float face;
            if (x > box.half[i])
                face = box.half[i];
            else if (x < -box.half[i])
                face = -box.half[i];
            else
                continue;
            const float e = a[i] - face;
            qa += d[i] * d[i];
            qb += 2.0f * d[i] * e;
            qc += e * e;
        }
        float t = qa > 0.0f ? std::clamp(-qb / (2.0f * qa), t0, t1) : t0;
        best = std::min(best, std::max(0.0f, (qa * t + qb) * t + qc));
        if (qa <= 0.0f) best = std::min(best, std::max(0.0f, (qa * t1 + qb) * t1 + qc));
        if (best == 0.0f) break;
    }
    return best;
}

float PointSegmentDistance2(const glm::vec3& p, const glm::vec3& s0, const glm::vec3& s1) {
    const glm::vec3 d = s1 - s0;
    const float len2 = glm::dot(d, d);
    const float t = len2 > 0.0f ? std::clamp(glm::dot(p - s0, d) / len2, 0.0f, 1.0f) : 0.0f;
    const glm::vec3 q = s0 + d * t - p;
    return glm::dot(q, q);
}

// Closest points of two segments (Ericson, Real-Time Collision Detection, 5.1.9).
float SegmentSegmentDistance2(const glm::vec3& p1, const glm::vec3& q1, const glm::vec3& p2, const glm::vec3& q2) {
    constexpr float kTiny = 1e-12f;
    const glm::vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    float s, t;
    if (a <= kTiny && e <= kTiny) {
        s = t = 0.0f;
    } else if (a <= kTiny) {
        s = 0.0f;
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= kTiny) {
            t = 0.0f;
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = glm::dot(d1, d2);
            const float denom = a * e - b * b;
            s = denom > 0.0f ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            if (t < 0.0f) {
                t = 0.0f;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    const glm::vec3 gap = (p1 + d1 * s) - (p2 + d2 * t);
    return glm::dot(gap, gap);
}

void Segment(const WorldShape& s, glm::vec3& p0, glm::vec3& p1) {
    p0 = s.center - s.axis * s.halfLength;
    p1 = s.center + s.axis * s.halfLength;
}

bool Within(float distance2, float reach) { return distance2 < reach * reach; }

// --- rays, in double precision ---

using dvec3 = glm::dvec3;

// Entry into a sphere from outside; `inside` reports a start within it.
bool RaySphere(const dvec3& o, const dvec3& d, const dvec3& c, double r, double& t, bool& inside) {
    const dvec3 f = o - c;
    const double tc = -glm::dot(f, d);
    const dvec3 closest = f + d * tc;  // nearest approach, computed without cancellation
    inside = glm::dot(f, f) < r * r;
    const double disc = r * r - glm::dot(closest, closest);
    if (inside || disc < 0.0) return false;
    t = tc - std::sqrt(disc);
    return t >= 0.0;
}

bool RayBox(const WorldShape& s, const dvec3& o, const dvec3& d, double maxT, double& t, glm::vec3& normal) {
    const glm::dmat3 axes(s.axes);
    const dvec3 rel = o - dvec3(s.center);
    const dvec3 lo(glm::dot(rel, axes[0]), glm::dot(rel, axes[1]), glm::dot(rel, axes[2]));
    const dvec3 ld(glm::dot(d, axes[0]), glm::dot(d, axes[1]), glm::dot(d, axes[2]));
    const dvec3 h(s.half);
    if (std::abs(lo.x) < h.x && std::abs(lo.y) < h.y && std::abs(lo.z) < h.z) return false;  // starts inside
    double enter = -std::numeric_limits<double>::infinity(), exit = maxT;
    int face = -1;
    for (int i = 0; i < 3; ++i) {
        if (ld[i] == 0.0) {
            if (lo[i] < -h[i] || lo[i] > h[i]) return false;
            continue;
        }
        double a = (-h[i] - lo[i]) / ld[i], b = (h[i] - lo[i]) / ld[i];
        if (a > b) std::swap(a, b);
        if (a > enter) {
            enter = a;
            face = i;
        }
        exit = std::min(exit, b);
    }
    if (face < 0 || enter < 0.0 || enter > exit) return false;
    t = enter;
    normal = s.axes[face] * (ld[face] > 0.0 ? -1.0f : 1.0f);
    return true;
}

bool RayCapsule(const WorldShape& s, const dvec3& o, const dvec3& d, double& t, glm::vec3& normal) {
    const dvec3 u(s.axis);
    const double r = s.radius, hl = s.halfLength;
    const dvec3 p0 = dvec3(s.center) - u * hl, p1 = dvec3(s.center) + u * hl;
    // Inside when the origin is within the radius of the segment.
    {
        const dvec3 m = o - p0;
        const double along = std::clamp(glm::dot(m, u), 0.0, 2.0 * hl);
        const dvec3 gap = m - u * along;
        if (glm::dot(gap, gap) < r * r) return false;
    }
    double best = std::numeric_limits<double>::infinity();
    dvec3 bestNormal(0.0);
    // The side: an infinite cylinder, kept where the hit lies between the caps.
    const dvec3 m = o - p0;
    const dvec3 mPerp = m - u * glm::dot(m, u), dPerp = d - u * glm::dot(d, u);
    const double a = glm::dot(dPerp, dPerp);
    if (a > 1e-18) {
        const double tc = -glm::dot(mPerp, dPerp) / a;
        const dvec3 closest = mPerp + dPerp * tc;
        const double disc = (r * r - glm::dot(closest, closest)) / a;
        if (disc >= 0.0) {
            const double ts = tc - std::sqrt(disc);
            const double along = glm::dot(m + d * ts, u);
            if (ts >= 0.0 && along >= 0.0 && along <= 2.0 * hl) {
                best = ts;
                bestNormal = (mPerp + dPerp * ts) / r;
            }
        }
    }
    for (const dvec3& c : {p0, p1}) {
        double tcap;
        bool inside;
        if (RaySphere(o, d, c, r, tcap, inside) && tcap < best) {
            best = tcap;
            bestNormal = (o + d * tcap - c) / r;
        }
    }
    if (!std::isfinite(best)) return false;
    t = best;
    normal = glm::vec3(bestNormal);
    return true;
}

}  // namespace

Aabb WorldShape::Bounds() const {
    switch (kind) {
        case Kind::Box: {
            const glm::vec3 extent = glm::abs(axes[0]) * half.x + glm::abs(axes[1]) * half.y + glm::abs(axes[2]) * half.z;
            return {center - extent, center + extent};
        }
        case Kind::Sphere:
            return {center - glm::vec3(radius), center + glm::vec3(radius)};
        case Kind::Capsule: {
            const glm::vec3 reach = glm::abs(axis) * halfLength + glm::vec3(radius);
            return {center - reach, center + reach};
        }
    }
    return {center, center};
}

bool Overlap(const WorldShape& a, const WorldShape& b) {
    if (a.kind > b.kind) return Overlap(b, a);  // Box < Sphere < Capsule
    glm::vec3 p0, p1, q0, q1;
    switch (a.kind) {
        case Kind::Box:
            switch (b.kind) {
                case Kind::Box:
                    return BoxBox(a, b);
                case Kind::Sphere:
                    return Within(PointBoxDistance2(a, b.center), b.radius);
                case Kind::Capsule:
                    Segment(b, q0, q1);
                    return Within(SegmentBoxDistance2(a, q0, q1), b.radius);
            }
            break;
        case Kind::Sphere:
            if (b.kind == Kind::Sphere) return Within(glm::dot(a.center - b.center, a.center - b.center), a.radius + b.radius);
            Segment(b, q0, q1);
            return Within(PointSegmentDistance2(a.center, q0, q1), a.radius + b.radius);
        case Kind::Capsule:
            Segment(a, p0, p1);
            Segment(b, q0, q1);
            return Within(SegmentSegmentDistance2(p0, p1, q0, q1), a.radius + b.radius);
    }
    return false;
}

bool RayHit(const WorldShape& s, const glm::vec3& origin, const glm::vec3& dir, float maxT, float& t, glm::vec3& normal) {
    const dvec3 o(origin), d(dir);
    double hitT = 0.0;
    switch (s.kind) {
        case Kind::Box:
            if (!RayBox(s, o, d, maxT, hitT, normal)) return false;
            break;
        case Kind::Sphere: {
            bool inside;
            if (!RaySphere(o, d, dvec3(s.center), s.radius, hitT, inside)) return false;
            normal = glm::vec3((o + d * hitT - dvec3(s.center)) / static_cast<double>(s.radius));
            break;
        }
        case Kind::Capsule:
            if (!RayCapsule(s, o, d, hitT, normal)) return false;
            break;
    }
    if (hitT > maxT) return false;
    t = static_cast<float>(hitT);
    return true;
}

}  // namespace engine::physics_detail
