// A door's contents, colours and its taking.
#include "game/meter/Gate.h"

#include "engine/data/Reflection.h"
#include "game/core/GameManager.h"
#include "game/meter/GatesData.h"
#include "game/meter/MeterScene.h"

namespace game {

// Only the label changes visibly here. The tint, arrow and particles follow the new type once
// Setup runs, so Setup belongs after Fill.
void Gate::Fill(const GateMainData& row) {
    if (engine::TextMesh* label = text.get()) label->text = row.Text;
    value = row.value;
    type = row.type;
    ontrigger = row.OnTrigger;
}

void Gate::Setup() {
    // Any type other than Bad gets the good look.
    if (type == ItemType::Bad)
        SwitchToBad();
    else
        SwitchToGood();
}

void Gate::SwitchToGood() {
    const GameManager* manager = meter::Manager();
    // The colours and arrows belong to the manager's gate table. Without a manager or table the
    // door keeps its current look.
    if (const GatesData* table = manager ? manager->gatesData.get() : nullptr) Tint(table->GoodColor, table->GoodArrow, true);
}

void Gate::SwitchToBad() {
    const GameManager* manager = meter::Manager();
    if (const GatesData* table = manager ? manager->gatesData.get() : nullptr) Tint(table->BadColor, table->BadArrow, false);
}

// Small devices leave the particle objects as they are.
void Gate::Tint(const glm::vec4& color, const std::string& arrow, bool good) {
    if (engine::SpriteRenderer* tinted = gradient.get()) tinted->color = color;
    if (engine::SpriteRenderer* shown = Icon.get()) shown->sprite = arrow;
    // The tint and arrow are set before this return, so the door still tells good from bad on
    // devices without decoration.
    if (!meter::DeviceShowsDecoration()) return;
    // Both objects are set each time, so switching a door from good to bad also hides the good
    // particles.
    SetShown(GoodParticle, good);
    SetShown(BadParticle, !good);
}

// Uses the value and event that Fill copied from the row; a negative value moves the bar down. The
// door is deactivated last, so the event's listeners run while it is still active.
void Gate::OnPlayerHit() {
    meter::MoveBar(value);
    meter::AnswerPick(type, value);
    ontrigger.Invoke();
    gameObject().SetActive(false);
}

void Gate::Reflect(engine::TypeBuilder<Gate>& t) {
    t.Field("type", &Gate::type)
        .Field("value", &Gate::value)
        .Field("text", &Gate::text)
        .Field("_img", &Gate::_img)
        .Field("Icon", &Gate::Icon)
        .Field("gradient", &Gate::gradient)
        .Field("GoodParticle", &Gate::GoodParticle)
        .Field("BadParticle", &Gate::BadParticle)
        .Field("Tempenvironment", &Gate::Tempenvironment)
        .Field("ontrigger", &Gate::ontrigger)
        .Method("Setup", &Gate::Setup)
        .Method("SwitchToGood", &Gate::SwitchToGood)
        .Method("SwitchToBad", &Gate::SwitchToBad)
        .Method("OnPlayerHit", &Gate::OnPlayerHit);
}

}  // namespace game
