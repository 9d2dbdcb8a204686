// The tree's upkeep: inserts choose the sibling that grows the tree's surface least and rotations
// keep both sides of every node within one level of each other.
#include "engine/physics/AabbTree.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::physics_detail {

// Keeps boxes in a binary tree whose inner nodes enclose both their children. Nodes live in nodes_
// and refer to each other by index; unused slots form a list starting at free_. Insert, Replace
// and Remove work through InsertLeaf and RemoveLeaf, which call Refit to update boxes and heights
// up to the root, with Balance rotating where one side is too tall. Enlarge only changes boxes in
// place, and Rebuild makes the inner nodes anew. A leaf's index is its handle and stays the same
// until Remove.
int AabbTree::Allocate() {
    if (free_ == kNone) {
        nodes_.emplace_back();
        return static_cast<int>(nodes_.size()) - 1;
    }
    const int id = free_;
    Node& n = nodes_[static_cast<std::size_t>(id)];
    // A free slot uses `parent` as the link to the next free one, so the link must be read before
    // the node is reset.
    free_ = n.parent;
    n = Node{};
    return id;
}

void AabbTree::Free(int node) {
    Node& n = nodes_[static_cast<std::size_t>(node)];
    n = Node{};
    n.parent = free_;
    n.height = -1;
    free_ = node;
}

int AabbTree::Insert(const Aabb& fat, void* user) {
    const int leaf = Allocate();
    Node& n = nodes_[static_cast<std::size_t>(leaf)];
    n.box = fat;
    n.user = user;
    n.height = 0;
    InsertLeaf(leaf);
    ++leafCount_;
    ++insertsSinceRebuild_;
    return leaf;
}

void AabbTree::Remove(int leaf) {
    RemoveLeaf(leaf);
    Free(leaf);
    --leafCount_;
}

// Keeps the leaf's index and user pointer. The box is written between the two steps because
// InsertLeaf chooses the new place from it.
void AabbTree::Replace(int leaf, const Aabb& fat) {
    RemoveLeaf(leaf);
    nodes_[static_cast<std::size_t>(leaf)].box = fat;
    InsertLeaf(leaf);
}

// Leaves the tree's shape alone, unlike Replace. Ancestors can only grow here, so they may stay
// larger than their contents need.
void AabbTree::Enlarge(int leaf, const Aabb& fat) {
    nodes_[static_cast<std::size_t>(leaf)].box = fat;
    for (int p = nodes_[static_cast<std::size_t>(leaf)].parent; p != kNone; p = nodes_[static_cast<std::size_t>(p)].parent) {
        Node& n = nodes_[static_cast<std::size_t>(p)];
        if (n.box.Contains(fat)) break;  // and so do all above it
        n.box = n.box.Union(fat);
    }
}

void AabbTree::InsertLeaf(int leaf) {
    if (root_ == kNone) {
        root_ = leaf;
        nodes_[static_cast<std::size_t>(leaf)].parent = kNone;
        return;
    }
    const Aabb box = nodes_[static_cast<std::size_t>(leaf)].box;

    // Walk down to the sibling whose pairing with the new leaf adds the least surface.
    int index = root_;
    while (!nodes_[static_cast<std::size_t>(index)].IsLeaf()) {
        const Node& n = nodes_[static_cast<std::size_t>(index)];
        const float area = n.box.Area();
        const float combined = n.box.Union(box).Area();
        const float here = 2.0f * combined;              // a new parent of this node and the leaf
        const float inherited = 2.0f * (combined - area);  // what every node below pays for the growth
        // A leaf child would need a new parent, so the whole joint box counts; an inner child's
        // box already exists, so only its growth does. With area 10 and combined 12, `here` is 24
        // and `inherited` 4. A leaf whose joint box is 7 costs 11, an inner child growing from 6
        // to 8 costs 6, so the walk enters the inner child.
        auto descend = [&](int child) {
            const Node& c = nodes_[static_cast<std::size_t>(child)];
            const float grown = c.box.Union(box).Area();
            return c.IsLeaf() ? grown + inherited : grown - c.box.Area() + inherited;
        };
        const float cost1 = descend(n.child1);
        const float cost2 = descend(n.child2);
        if (here < cost1 && here < cost2) break;
        index = cost1 < cost2 ? n.child1 : n.child2;
    }

    const int sibling = index;
    const int oldParent = nodes_[static_cast<std::size_t>(sibling)].parent;
    const int parent = Allocate();
    {
        Node& p = nodes_[static_cast<std::size_t>(parent)];
        p.parent = oldParent;
        p.box = box.Union(nodes_[static_cast<std::size_t>(sibling)].box);
        p.height = nodes_[static_cast<std::size_t>(sibling)].height + 1;
        p.child1 = sibling;
        p.child2 = leaf;
    }
    if (oldParent != kNone) {
        Node& op = nodes_[static_cast<std::size_t>(oldParent)];
        (op.child1 == sibling ? op.child1 : op.child2) = parent;
    } else {
        root_ = parent;
    }
    nodes_[static_cast<std::size_t>(sibling)].parent = parent;
    nodes_[static_cast<std::size_t>(leaf)].parent = parent;
    Refit(parent);
}

// The leaf's parent would be left with one child, so it is freed and the sibling moves into its
// place. The leaf itself stays allocated: Replace inserts it again, and Remove frees it.
void AabbTree::RemoveLeaf(int leaf) {
    if (leaf == root_) {
        root_ = kNone;
        return;
    }
    const int parent = nodes_[static_cast<std::size_t>(leaf)].parent;
    const Node& p = nodes_[static_cast<std::size_t>(parent)];
    const int grandParent = p.parent;
    const int sibling = p.child1 == leaf ? p.child2 : p.child1;
    if (grandParent != kNone) {
        Node& g = nodes_[static_cast<std::size_t>(grandParent)];
        (g.child1 == parent ? g.child1 : g.child2) = sibling;
        nodes_[static_cast<std::size_t>(sibling)].parent = grandParent;
        Free(parent);
        Refit(grandParent);
    } else {
        root_ = sibling;
        nodes_[static_cast<std::size_t>(sibling)].parent = kNone;
        Free(parent);
    }
    nodes_[static_cast<std::size_t>(leaf)].parent = kNone;
}

// Walks up from `node`, balancing and refreshing boxes and heights.
void AabbTree::Refit(int node) {
    // After a rotation Balance returns the node that moved up, and the walk goes on from there,
    // not from the one that went down.
    for (int index = node; index != kNone;) {
        index = Balance(index);
        Node& n = nodes_[static_cast<std::size_t>(index)];
        const Node& a = nodes_[static_cast<std::size_t>(n.child1)];
        const Node& b = nodes_[static_cast<std::size_t>(n.child2)];
        n.height = 1 + std::max(a.height, b.height);
        n.box = a.box.Union(b.box);
        index = n.parent;
    }
}

// One rotation at `a` when its two sides differ by more than a level; returns the node now in
// a's place.
int AabbTree::Balance(int aId) {
    Node& a = nodes_[static_cast<std::size_t>(aId)];
    if (a.IsLeaf() || a.height < 2) return aId;
    const int bId = a.child1, cId = a.child2;
    // Taken from the children, since Refit updates a's own height only after this call. With
    // heights 0 for child1 and 2 for child2 this is 2: child2 goes up, its child of height 1 stays
    // with it, the one of height 0 moves to `a`, and the height here falls from 3 to 2.
    const int balance = nodes_[static_cast<std::size_t>(cId)].height - nodes_[static_cast<std::size_t>(bId)].height;
    if (balance >= -1 && balance <= 1) return aId;

    // The taller child goes up; its taller grandchild stays under it and the other comes to `a`.
    const int upId = balance > 1 ? cId : bId;
    const int stayId = balance > 1 ? bId : cId;
    Node& up = nodes_[static_cast<std::size_t>(upId)];
    const int fId = up.child1, gId = up.child2;
    up.child1 = aId;
    up.parent = a.parent;
    a.parent = upId;
    if (up.parent != kNone) {
        Node& p = nodes_[static_cast<std::size_t>(up.parent)];
        (p.child1 == aId ? p.child1 : p.child2) = upId;
    } else {
        root_ = upId;
    }
    Node& f = nodes_[static_cast<std::size_t>(fId)];
    Node& g = nodes_[static_cast<std::size_t>(gId)];
    const Node& stay = nodes_[static_cast<std::size_t>(stayId)];
    const bool fTaller = f.height > g.height;
    const int keepId = fTaller ? fId : gId;  // stays under `up`
    const int moveId = fTaller ? gId : fId;  // goes to `a`
    Node& keep = nodes_[static_cast<std::size_t>(keepId)];
    Node& move = nodes_[static_cast<std::size_t>(moveId)];
    up.child2 = keepId;
    if (balance > 1)
        a.child2 = moveId;
    else
        a.child1 = moveId;
    move.parent = aId;
    // `a` is finished first because up's box and height are made from it, and Refit does not come
    // back down to it.
    a.box = stay.box.Union(move.box);
    a.height = 1 + std::max(stay.height, move.height);
    up.box = a.box.Union(keep.box);
    up.height = 1 + std::max(a.height, keep.height);
    return upId;
}

// Leaves keep their indices; only inner nodes are freed. A tree of n leaves has n - 1 inner nodes,
// so Build needs just the slots freed here and nodes_ does not grow.
void AabbTree::Rebuild() {
    insertsSinceRebuild_ = 0;
    if (root_ == kNone) return;
    std::vector<int> leaves;
    leaves.reserve(static_cast<std::size_t>(leafCount_));
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        Node& n = nodes_[i];
        // Without this, a free slot would be taken for a leaf or put on the free list twice.
        if (n.height < 0) continue;
        if (n.IsLeaf()) {
            leaves.push_back(static_cast<int>(i));
        } else {
            Free(static_cast<int>(i));
        }
    }
    root_ = Build(leaves.data(), static_cast<int>(leaves.size()));
    nodes_[static_cast<std::size_t>(root_)].parent = kNone;
}

// Splits at the median of the leaves' centres along the longest axis of those centres.
int AabbTree::Build(int* leaves, int count) {
    // Needs at least one leaf. From two up, both halves below are non-empty: 5 leaves split into 2
    // and 3.
    if (count == 1) return leaves[0];
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    auto centre = [this](int id) {
        const Aabb& b = nodes_[static_cast<std::size_t>(id)].box;
        return b.min + b.max;
    };
    for (int i = 0; i < count; ++i) {
        const glm::vec3 c = centre(leaves[i]);
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }
    const glm::vec3 span = hi - lo;
    const int axis = span.x >= span.y && span.x >= span.z ? 0 : (span.y >= span.z ? 1 : 2);
    const int half = count / 2;
    // Ties on the centre are broken by leaf id, so the same leaves always give the same tree.
    std::nth_element(leaves, leaves + half, leaves + count, [&](int a, int b) {
        const float ca = centre(a)[axis], cb = centre(b)[axis];
        return ca != cb ? ca < cb : a < b;
    });
    const int left = Build(leaves, half);
    const int right = Build(leaves + half, count - half);
    const int parent = Allocate();
    Node& p = nodes_[static_cast<std::size_t>(parent)];
    const Node& l = nodes_[static_cast<std::size_t>(left)];
    const Node& r = nodes_[static_cast<std::size_t>(right)];
    p.child1 = left;
    p.child2 = right;
    p.box = l.box.Union(r.box);
    p.height = 1 + std::max(l.height, r.height);
    nodes_[static_cast<std::size_t>(left)].parent = parent;
    nodes_[static_cast<std::size_t>(right)].parent = parent;
    return parent;
}

// A zero component gives infinity, which SegmentHits takes as the sign of a ray parallel to that
// slab.
glm::vec3 AabbTree::SafeInverse(const glm::vec3& d) {
    glm::vec3 inv;
    for (int i = 0; i < 3; ++i) inv[i] = d[i] != 0.0f ? 1.0f / d[i] : std::numeric_limits<float>::infinity();
    return inv;
}

// The slab test; a ray lying in a slab's plane counts as inside it.
bool AabbTree::SegmentHits(const Aabb& box, const glm::vec3& from, const glm::vec3& inv, float maxT) {
    // t counts in multiples of the vector that `inv` was made from. On one axis, with from 0, inv
    // 0.5 and a box from 4 to 6, the ray is inside for t = 2 to 3, so maxT 1 misses and maxT 2
    // just touches, which counts as a hit.
    float t0 = 0.0f, t1 = maxT;
    for (int i = 0; i < 3; ++i) {
        // Multiplying infinity by a zero distance would give NaN, so a parallel axis is settled by
        // position alone.
        if (std::isinf(inv[i])) {
            if (from[i] < box.min[i] || from[i] > box.max[i]) return false;
            continue;
        }
        float a = (box.min[i] - from[i]) * inv[i];
        float b = (box.max[i] - from[i]) * inv[i];
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1) return false;
    }
    return true;
}

}  // namespace engine::physics_detail
