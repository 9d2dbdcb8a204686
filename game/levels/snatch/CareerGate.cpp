// Career gates and their pair.
#include "game/levels/snatch/CareerGate.h"

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Reflection.h"
#include "game/meter/MeterScene.h"

namespace game {
namespace {

// Builds a pair of career gates, dresses each from the scene's CareerData and turns the player's
// crossing into one choice. The handler's Start spawns the gates and Setup fills their label, icon
// and tint. The trigger later picks a gate by the player's side, and that gate passes its career
// to SelectCareer. Gates are found through leftGate and RightGate, so those refs must match what
// currently stands under the handler.
CareerData* Careers() {
    GameManager* manager = meter::Manager();
    return manager ? manager->careerData.get() : nullptr;
}

}  // namespace

void CareerGate::Setup(CareerType ca) {
    career = ca;
    const CareerData* careers = Careers();
    // A career missing from the list gives an empty entry: the label still shows its name, but the
    // icon has no sprite and the backdrop turns white.
    c = careers ? careers->GetYouCareer(ca) : Carrer{};
    if (engine::TextMesh* label = text.get()) label->text = CareerName(ca);
    if (engine::SpriteRenderer* icon = Icon.get()) icon->sprite = c.sprite;
    if (engine::SpriteRenderer* fade = Fade.get()) fade->color = c.color;
}

void CareerGate::OnHit() {
    if (CareerData* careers = Careers()) careers->SelectCareer(career);
}

void CareerGate::Reflect(engine::TypeBuilder<CareerGate>& t) {
    t.Field("career", &CareerGate::career)
        .Field("Icon", &CareerGate::Icon)
        .Field("Fade", &CareerGate::Fade)
        .Field("text", &CareerGate::text)
        .Field("c", &CareerGate::c)
        .Method("OnHit", &CareerGate::OnHit);
}

void CarrerGateHandler::Start() {
    // A collider set in the scene wins; the handler's own is only the fallback.
    if (!trigger) trigger = gameObject().GetComponent<engine::Collider>();
    Spawn_n_Setup();
}

void CarrerGateHandler::DestroyObj() {
    if (CareerGate* gate = leftGate.get()) engine::DestroyImmediate(&gate->gameObject());
    if (CareerGate* gate = RightGate.get()) engine::DestroyImmediate(&gate->gameObject());
    leftGate.reset();
    RightGate.reset();
}

void CarrerGateHandler::Spawn_n_Setup() {
    // Old gates go first, even when no template is found and nothing replaces them.
    DestroyObj();
    const CareerData* careers = Careers();
    if (!careers || !careers->gate) return;
    const glm::quat none(1.0f, 0.0f, 0.0f, 0.0f);
    auto build = [&](float x) {
        // The offset is along world x, whatever the handler's rotation: a handler at x 0.5 puts
        // its gates at -0.7 and 1.7.
        const glm::vec3 at = transform().position() + glm::vec3(x, 0.0f, 0.0f);
        return engine::Instantiate(careers->gate->gameObject(), at, none, &transform())->GetComponent<CareerGate>();
    };
    leftGate = build(-kGateOffset);
    RightGate = build(kGateOffset);
    if (CareerGate* gate = leftGate.get()) gate->Setup(leftGatePickable);
    if (CareerGate* gate = RightGate.get()) gate->Setup(RightGatePickable);
    // Range gives 0 or 1 here, an even chance. The swap changes the gates but not the two
    // configured careers, so a rebuild starts from the same order again.
    if (engine::Random::Range(0, 2) == 1) SwitchSide();
}

void CarrerGateHandler::SwitchSide() {
    CareerGate* left = leftGate.get();
    CareerGate* right = RightGate.get();
    if (!left || !right) return;
    // Both careers are read before either Setup, since Setup overwrites the gate's career and the
    // second gate would otherwise get its own back.
    const CareerType wasLeft = left->career;
    const CareerType wasRight = right->career;
    right->Setup(wasLeft);
    left->Setup(wasRight);
}

void CarrerGateHandler::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    const GameManager* manager = meter::Manager();
    // The manager's player is preferred to the object that touched the trigger; the latter is used
    // only when no player is registered.
    const engine::GameObject& player = manager && manager->Player ? manager->Player->gameObject() : other.gameObject();
    // Against the track's centre line, wherever the pair stands.
    CareerGate* hit = player.transform().position().x < 0.0f ? leftGate.get() : RightGate.get();
    if (hit) {
        hit->OnHit();
        hit->gameObject().SetActive(false);
    }
    // Switched off even when the chosen gate is missing, so a second collider tagged Player cannot
    // choose again.
    if (engine::Collider* own = trigger.get()) own->SetEnabled(false);
}

void CarrerGateHandler::Reflect(engine::TypeBuilder<CarrerGateHandler>& t) {
    t.Field("leftGate", &CarrerGateHandler::leftGate)
        .Field("RightGate", &CarrerGateHandler::RightGate)
        .Field("leftGatePickable", &CarrerGateHandler::leftGatePickable)
        .Field("RightGatePickable", &CarrerGateHandler::RightGatePickable)
        .Field("trigger", &CarrerGateHandler::trigger)
        .Method("Spawn_n_Setup", &CarrerGateHandler::Spawn_n_Setup)
        .Method("DestroyObj", &CarrerGateHandler::DestroyObj)
        .Method("SwitchSide", &CarrerGateHandler::SwitchSide);
}

}  // namespace game
