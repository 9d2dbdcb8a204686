// The broadphase tree: queries and rays find exactly the boxes a full scan finds, through inserts,
// removals, moves and in-place growth, and a track laid out in order stays shallow.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "engine/core/Random.h"
#include "engine/physics/AabbTree.h"

namespace engine::physics_detail {
namespace {

// Half sizes run from 0.05 to 2, so each box has a positive volume and sides of up to 4. Only the
// centre is limited by the spread, so a box may reach up to 2 beyond it.
Aabb RandomBox(RandomGenerator& r, float spread) {
    const glm::vec3 c(r.Range(-spread, spread), r.Range(-spread, spread), r.Range(-spread, spread));
    const glm::vec3 h(r.Range(0.05f, 2.0f), r.Range(0.05f, 2.0f), r.Range(0.05f, 2.0f));
    return {c - h, c + h};
}

// Leaf ids are handed out by the tree; the user pointer carries our own number.
void* Tag(std::intptr_t n) { return reinterpret_cast<void*>(n); }
std::intptr_t Untag(void* p) { return reinterpret_cast<std::intptr_t>(p); }

// Narrows the range of t in which the segment lies between the faces of each axis; the box is met
// if a range remains. From x 0 with delta 1, a box from 2 to 4 leaves t 2 to 4. Touching counts.
bool SegmentMeets(const Aabb& b, glm::vec3 from, glm::vec3 delta, float maxT) {
    float t0 = 0.0f, t1 = maxT;
    for (int i = 0; i < 3; ++i) {
        // A segment parallel to these faces cannot be divided by its delta, so its start must
        // already lie between them.
        if (delta[i] == 0.0f) {
            if (from[i] < b.min[i] || from[i] > b.max[i]) return false;
            continue;
        }
        float a = (b.min[i] - from[i]) / delta[i], c = (b.max[i] - from[i]) / delta[i];
        if (a > c) std::swap(a, c);
        t0 = std::max(t0, a);
        t1 = std::min(t1, c);
    }
    return t0 <= t1;
}

// The seed is fixed, so a failure repeats. The map mirrors each change as a plain list to scan.
TEST(AabbTree, FindsWhatAFullScanFindsThroughEveryKindOfChange) {
    RandomGenerator r;
    r.Seed(5);
    AabbTree tree;
    std::map<std::intptr_t, std::pair<int, Aabb>> live;  // our number -> leaf id, box
    std::intptr_t next = 1;
    for (int round = 0; round < 2000; ++round) {
        // Of five equally likely values two insert, so the tree tends to grow. An empty map forces
        // an insert, as the other changes need a leaf.
        const int op = live.empty() ? 0 : r.Range(0, 5);
        if (op <= 1) {
            const Aabb b = RandomBox(r, 30.0f);
            live[next] = {tree.Insert(b, Tag(next)), b};
            ++next;
            continue;
        }
        auto it = std::next(live.begin(), r.Range(0, static_cast<int>(live.size())));
        auto& [leaf, box] = it->second;
        if (op == 2) {
            // The leaf id is a reference into the map entry, so it must be used before the entry
            // is erased.
            tree.Remove(leaf);
            live.erase(it);
        } else if (op == 3) {
            box = RandomBox(r, 30.0f);
            tree.Replace(leaf, box);
        } else {
            // The union contains the old box, so the leaf only ever grows here.
            box = box.Union(RandomBox(r, 30.0f));
            tree.Enlarge(leaf, box);
        }
        if (round == 1000) tree.Rebuild();
    }
    ASSERT_EQ(tree.leafCount(), static_cast<int>(live.size()));

    for (int q = 0; q < 300; ++q) {
        const Aabb probe = RandomBox(r, 30.0f);
        std::vector<std::intptr_t> got, want;
        tree.Query(probe, [&](void* user) {
            got.push_back(Untag(user));
            return true;
        });
        for (const auto& [n, entry] : live)
            if (entry.second.Overlaps(probe)) want.push_back(n);
        std::sort(got.begin(), got.end());
        ASSERT_EQ(got, want) << "query " << q;

        const glm::vec3 from = probe.min, delta = glm::normalize(probe.max - probe.min + glm::vec3(0.0f, -3.0f, 0.0f));
        got.clear();
        want.clear();
        // Returning maxT unchanged keeps the ray at full length, so it reports every box and not
        // just the nearest.
        tree.Ray(from, delta, 40.0f, [&](void* user, float maxT) {
            got.push_back(Untag(user));
            return maxT;
        });
        for (const auto& [n, entry] : live)
            if (SegmentMeets(entry.second, from, delta, 40.0f)) want.push_back(n);
        std::sort(got.begin(), got.end());
        ASSERT_EQ(got, want) << "ray " << q;
    }
}

TEST(AabbTree, ATrackLaidOutInOrderStaysShallow) {
    constexpr int kPieces = 4096;  // log2: 12
    AabbTree tree;
    // Sorted input is the hardest for balance. Tags start at 1, so no user pointer is null.
    for (int i = 0; i < kPieces; ++i) {
        const float z = 2.5f * static_cast<float>(i);
        tree.Insert({{-1.0f, 0.0f, z}, {1.0f, 2.0f, z + 0.5f}}, Tag(i + 1));
    }
    EXPECT_LE(tree.height(), 2 * 12) << "inserts alone keep both sides of every node within a level";
    tree.Rebuild();
    EXPECT_EQ(tree.height(), 12) << "a rebuild halves the pieces at every level";
    int found = 0;
    // Piece 40 spans z 100 to 100.5; its neighbours end at 98 and start at 102.5, outside the
    // probe.
    tree.Query({{-0.1f, 0.5f, 100.0f}, {0.1f, 0.6f, 101.0f}}, [&](void*) {
        ++found;
        return true;
    });
    EXPECT_EQ(found, 1) << "only the piece at z 100 is there";
}

}  // namespace
}  // namespace engine::physics_detail
