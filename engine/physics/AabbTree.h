// A bounding volume tree of axis-aligned boxes for the physics world's broadphase: leaves carry a
// "fat" box that may be larger than what it bounds, so that small motions change nothing. Inserts
// keep it balanced with rotations; Rebuild() builds it top down at once (after a level loads its
// hundreds of colliders one by one). Queries visit only the branches they touch.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace engine::physics_detail {

struct Aabb {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};

    bool Overlaps(const Aabb& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y && min.z <= o.max.z &&
               o.min.z <= max.z;
    }
    bool Contains(const Aabb& o) const {
        return min.x <= o.min.x && min.y <= o.min.y && min.z <= o.min.z && o.max.x <= max.x && o.max.y <= max.y &&
               o.max.z <= max.z;
    }
    Aabb Union(const Aabb& o) const { return {glm::min(min, o.min), glm::max(max, o.max)}; }
    Aabb Grown(float margin) const { return {min - glm::vec3(margin), max + glm::vec3(margin)}; }
    /// Surface area: the cost of a node in the insertion heuristic.
    float Area() const {
        const glm::vec3 d = max - min;
        return 2.0f * (d.x * d.y + d.y * d.z + d.z * d.x);
    }
};

class AabbTree {
public:
    static constexpr int kNone = -1;

    /// A new leaf with `fat` as its box; returns its id.
    int Insert(const Aabb& fat, void* user);
    void Remove(int leaf);
    /// Replaces a leaf's box, moving it in the tree.
    void Replace(int leaf, const Aabb& fat);
    /// Grows a leaf's box to `fat` (which must contain the old one) without moving the leaf: the
    /// cheap way to follow something that sways in place.
    void Enlarge(int leaf, const Aabb& fat);
    const Aabb& FatBox(int leaf) const { return nodes_[static_cast<std::size_t>(leaf)].box; }
    void* User(int leaf) const { return nodes_[static_cast<std::size_t>(leaf)].user; }

    /// Rebuilds the tree top down from its leaves (median splits): balanced whatever the order of
    /// inserts. Leaf ids stay the same.
    void Rebuild();
    /// Inserts since the last rebuild, for the caller's choice of when to rebuild.
    int insertsSinceRebuild() const { return insertsSinceRebuild_; }
    int leafCount() const { return leafCount_; }
    /// Longest path from the root to a leaf; 0 for an empty tree or a single leaf.
    int height() const { return root_ == kNone ? 0 : nodes_[static_cast<std::size_t>(root_)].height; }

    /// Calls `visit(user)` for every leaf whose box overlaps `box`; `visit` returns false to stop.
    template <class Visit>
    void Query(const Aabb& box, Visit&& visit) const {
        if (root_ == kNone) return;
        std::vector<int>& stack = stack_;
        stack.clear();
        stack.push_back(root_);
        while (!stack.empty()) {
            const Node& n = nodes_[static_cast<std::size_t>(stack.back())];
            stack.pop_back();
            if (!n.box.Overlaps(box)) continue;
            if (n.IsLeaf()) {
                if (!visit(n.user)) return;
            } else {
                stack.push_back(n.child1);
                stack.push_back(n.child2);
            }
        }
    }

    /// Calls `visit(user, maxT)` for every leaf whose box the segment `from + t * delta`,
    /// t in 0..maxT, passes through; `visit` returns the new maxT (smaller to clip the segment,
    /// 0 or less to stop).
    template <class Visit>
    void Ray(const glm::vec3& from, const glm::vec3& delta, float maxT, Visit&& visit) const {
        if (root_ == kNone) return;
        std::vector<int>& stack = stack_;
        stack.clear();
        stack.push_back(root_);
        const glm::vec3 inv = SafeInverse(delta);
        while (!stack.empty()) {
            const Node& n = nodes_[static_cast<std::size_t>(stack.back())];
            stack.pop_back();
            if (!SegmentHits(n.box, from, inv, maxT)) continue;
            if (n.IsLeaf()) {
                maxT = visit(n.user, maxT);
                if (maxT <= 0.0f) return;
            } else {
                stack.push_back(n.child1);
                stack.push_back(n.child2);
            }
        }
    }

private:
    struct Node {
        Aabb box;
        void* user = nullptr;
        int parent = kNone;  // also the next free node
        int child1 = kNone;
        int child2 = kNone;
        int height = 0;  // leaf 0, free -1
        bool IsLeaf() const { return child1 == kNone; }
    };

    static glm::vec3 SafeInverse(const glm::vec3& d);
    static bool SegmentHits(const Aabb& box, const glm::vec3& from, const glm::vec3& inv, float maxT);

    int Allocate();
    void Free(int node);
    void InsertLeaf(int leaf);
    void RemoveLeaf(int leaf);
    int Balance(int node);
    void Refit(int node);
    int Build(int* leaves, int count);

    std::vector<Node> nodes_;
    int root_ = kNone;
    int free_ = kNone;
    int leafCount_ = 0;
    int insertsSinceRebuild_ = 0;
    mutable std::vector<int> stack_;
};

}  // namespace engine::physics_detail
