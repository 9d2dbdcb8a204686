// Objects found by their path from a root, as tests name them: "Canvas/Coins/Count".
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Core.h"

namespace engine::testing {

/// The first of `roots` named by the path's first part and not being destroyed, then its
/// descendant by the rest; null when there is none.
inline GameObject* FindByPath(const std::vector<GameObject*>& roots, std::string_view path) {
    const std::size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (GameObject* root : roots) {
        if (root->name() != first || root->isPendingDestroy()) continue;
        if (slash == std::string_view::npos) return root;
        if (Transform* t = root->transform().Find(path.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
}

}  // namespace engine::testing
