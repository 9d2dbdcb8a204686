// The hidden shelf of template copies.
#include "game/levels/decor/TemplateShelf.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Instantiate.h"

namespace game::decor {
namespace {

constexpr const char* kShelf = "Template Shelf";

engine::Transform& Shelf(engine::Component& owner) {
    if (engine::Transform* shelf = owner.transform().Find(kShelf)) return *shelf;
    engine::GameObject* shelf = owner.gameObject().world().CreateObject(kShelf, owner.gameObject().scene());
    shelf->SetActive(false);  // before it has a parent, so that nothing on it ever wakes
    shelf->transform().SetParent(&owner.transform(), false);
    return shelf->transform();
}

}  // namespace

void Keep(engine::Component& owner, engine::Ref<engine::GameObject>& original) {
    const engine::GameObject* object = original.get();
    if (!object) return;
    // Local placement kept: copies made from the shelf copy come out as copies of the template would.
    original = engine::Instantiate(*object, &Shelf(owner), false);
}

}  // namespace game::decor
