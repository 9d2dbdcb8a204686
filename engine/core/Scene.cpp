// Scene queries over the world's object list.
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    for (GameObject* object : world_.objects())
        if (object->scene() == this && !object->transform().parent() && !object->isPendingDestroy())
            roots.push_back(object);
    return roots;
}

}  // namespace engine
