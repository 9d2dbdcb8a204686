// Reflection reads for the bot.
#include "game/bot/Peek.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"

namespace game::bot {
namespace {

// Writes references as indices into a list of the objects they point to.
class CollectingContext final : public engine::WriteContext {
public:
    explicit CollectingContext(std::vector<engine::GameObject*>* refs) : refs_(refs) {}
    engine::Json Reference(const engine::GameObject* target) override {
        // Without a list the base class writes the reference, which is how plain FieldOf calls get
        // a path instead of an index.
        if (!refs_) return WriteContext::Reference(target);
        // A null reference becomes JSON null and adds nothing to the list, so the list holds no
        // null entries and every index written still matches its object.
        if (!target) return nullptr;
        refs_->push_back(const_cast<engine::GameObject*>(target));
        return static_cast<int>(refs_->size() - 1);
    }

private:
    std::vector<engine::GameObject*>* refs_;
};

const engine::FieldInfo* FindField(const engine::TypeInfo& info, std::string_view field) {
    return info.FindField(field);
}

}  // namespace

engine::Component* ComponentNamed(const engine::GameObject& object, std::string_view typeName) {
    const engine::TypeInfo* info = engine::TypeRegistry::Instance().Find(typeName);
    // A registered type that is not a component ends the same way as an unknown name, before
    // getFrom is asked for anything.
    if (!info || !info->isComponent()) return nullptr;
    return info->getFrom(object);
}

bool InPlay(const engine::GameObject& object) {
    if (object.isPendingDestroy()) return false;
    // An object that belongs to no scene counts as in play.
    return !object.scene() || object.scene()->kind() != engine::SceneKind::Templates;
}

std::vector<engine::GameObject*> ObjectsWith(engine::World& world, std::string_view typeName) {
    std::vector<engine::GameObject*> out;
    const engine::TypeInfo* info = engine::TypeRegistry::Instance().Find(typeName);
    if (!info || !info->isComponent()) return out;
    for (engine::GameObject* object : world.objects()) {
        if (!InPlay(*object)) continue;
        // The component only decides membership, so an object carrying several of the type is
        // listed once.
        if (info->getFrom(*object)) out.push_back(object);
    }
    return out;
}

// Null has several causes here: an unregistered component type, an unknown field, or a reference
// that is itself null. Callers cannot tell them apart, which is why the typed reads below test the
// JSON type rather than for null.
engine::Json FieldOf(const engine::Component& component, std::string_view field, std::vector<engine::GameObject*>* refs) {
    const engine::TypeInfo* info = engine::TypeRegistry::Instance().TypeOf(component);
    if (!info) return nullptr;
    const engine::FieldInfo* f = FindField(*info, field);
    if (!f) return nullptr;
    auto* self = const_cast<engine::Component*>(&component);
    CollectingContext ctx(refs);
    return f->write(f->access(info->fromComponent(self)), ctx);
}

float FloatOf(const engine::Component& component, std::string_view field, float fallback) {
    const engine::Json v = FieldOf(component, field);
    return v.is_number() ? v.get<float>() : fallback;
}

int IntOf(const engine::Component& component, std::string_view field, int fallback) {
    const engine::Json v = FieldOf(component, field);
    // Rounds to nearest with halves away from zero, so 2.5 gives 3 and -2.5 gives -3. Reading as
    // double keeps large integers exact where float would not.
    return v.is_number() ? static_cast<int>(std::lround(v.get<double>())) : fallback;
}

bool BoolOf(const engine::Component& component, std::string_view field, bool fallback) {
    const engine::Json v = FieldOf(component, field);
    return v.is_boolean() ? v.get<bool>() : fallback;
}

std::string NameOf(const engine::Component& component, std::string_view field) {
    const engine::Json v = FieldOf(component, field);
    return v.is_string() ? v.get<std::string>() : std::string();
}

engine::GameObject* ObjectOf(const engine::Component& component, std::string_view field) {
    std::vector<engine::GameObject*> refs;
    const engine::Json v = FieldOf(component, field, &refs);
    // The list starts empty, so a single reference is written as index 0, while a null one fails
    // the integer test. The field must be a reference: a plain integer would pass the test with no
    // entry behind it, and at() would throw.
    return v.is_number_integer() ? refs.at(v.get<std::size_t>()) : nullptr;
}

std::vector<engine::GameObject*> ObjectsOf(const engine::Component& component, std::string_view field) {
    std::vector<engine::GameObject*> refs;
    // The JSON is dropped because writing the field fills the list as a side effect, in the order
    // the references are written and with repeats kept.
    FieldOf(component, field, &refs);
    return refs;
}

float HalfWidthX(const engine::GameObject& object) {
    const float x0 = object.transform().position().x;
    float lo = x0, hi = x0;
    bool any = false;
    for (const engine::Collider* c : object.GetComponentsInChildren<engine::Collider>()) {
        // Skipping disabled colliders lets TrackReader see a result of 0 as an item that has had
        // its effect.
        if (!c->enabled()) continue;
        const engine::Transform& t = c->gameObject().transform();
        const glm::vec3 scale = glm::abs(t.lossyScale());
        const glm::vec3 centre = t.TransformPoint(c->center());
        glm::vec3 half(0.0f);
        if (const auto* box = dynamic_cast<const engine::BoxCollider*>(c)) {
            // The box's reach along world x, turned as its object is.
            const glm::vec3 h = box->size() * scale * 0.5f;
            const glm::vec3 ax = t.right(), ay = t.up(), az = t.forward();
            // For example, half sizes of 1 along x and z, turned 45 degrees about y, reach 0.71 +
            // 0.71 = 1.41.
            half.x = std::abs(ax.x) * h.x + std::abs(ay.x) * h.y + std::abs(az.x) * h.z;
        } else if (const auto* sphere = dynamic_cast<const engine::SphereCollider*>(c)) {
            half.x = sphere->radius() * std::max({scale.x, scale.y, scale.z});
        } else if (const auto* capsule = dynamic_cast<const engine::CapsuleCollider*>(c)) {
            half.x = capsule->radius() * std::max(scale.x, scale.z);
        }
        // Any other collider shape keeps a half width of 0 and counts as a point at its centre.
        lo = std::min(lo, centre.x - half.x);
        hi = std::max(hi, centre.x + half.x);
        any = true;
    }
    // The wider side wins: an object at x 2 with a collider from 1.5 to 3.5 gives 1.5. The 0.05
    // floor keeps a tiny collider distinct from none.
    return any ? std::max({x0 - lo, hi - x0, 0.05f}) : 0.0f;
}

}  // namespace game::bot
