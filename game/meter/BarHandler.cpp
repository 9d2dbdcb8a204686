// Gauge and grade modes of the alignment meter.
#include "game/meter/BarHandler.h"

#include "engine/data/Reflection.h"
#include "engine/ui/UiTweens.h"
#include "game/meter/CoustumeController.h"
#include "game/meter/MeterScene.h"

namespace game {
namespace {

void Wear(int costume) {
    if (CoustumeController* costumes = meter::Costumes()) costumes->UpdatePlayer(costume);
}

}  // namespace

float BarHandler::FillAmount() const {
    const engine::Image* image = FillImg.get();
    return image ? image->fillAmount() : 0.0f;
}

void BarHandler::Start() {
    if (meter::InBabyRaise()) ColourBar();
}

// The image clamps what the tween writes, so the bar stops at empty or full and the rest is lost.
engine::Tween BarHandler::MoveFill(float change) {
    engine::Image* image = FillImg.get();
    if (!image) return {};
    return engine::Tweens::DoFillAmount(*image, image->fillAmount() + change, kFillSeconds);
}

void BarHandler::Updatebar(float val) {
    if (!meter::InBabyRaise()) {
        MoveFill(val);
        return;
    }
    if (val >= 0.0f) meter::PlaySound(SoundType::Pick4, 1.0f);
    // Tweens are never cancelled: several may run at once, each judging the bar when it ends.
    const engine::Ref<BarHandler> self(this);
    MoveFill(val).OnComplete([self, val] {
        BarHandler* bar = self.get();
        if (!bar) return;
        if (val < 0.0f)
            bar->AfterFall();
        else
            bar->AfterRise();
    });
}

void BarHandler::AfterFall() {
    if (FillAmount() > 0.0f) return;
    if (Index <= -max) {
        if (GameManager* manager = meter::Manager()) manager->LvlFail();
        return;
    }
    Index -= 1;
    Wear(max + Index);
    value -= 0.25f;
    Restart(1.0f, 0.8f);
}

// At Angel a full bar stays full.
void BarHandler::AfterRise() {
    if (FillAmount() < 1.0f || Index >= max) return;
    Index += 1;
    Wear(max + Index);
    value += 0.25f;
    Restart(0.0f, 0.2f);
}

void BarHandler::Restart(float from, float to) {
    if (engine::Image* image = FillImg.get()) {
        image->SetFillAmount(from);
        engine::Tweens::DoFillAmount(*image, to, kFillSeconds);
    }
    ColourBar();
}

void BarHandler::BecomeEvil() {
    const engine::Ref<BarHandler> self(this);
    MoveFill(-1.0f).OnComplete([self] {
        BarHandler* bar = self.get();
        if (!bar) return;
        Wear(static_cast<int>(ClothCatergory::Evil));
        bar->Index = -2;
        bar->value = 0.0f;
        bar->ColourBar();
    });
}

void BarHandler::ColourBar() {
    if (engine::Image* image = FillImg.get()) image->color = gradient.Evaluate(value);
}

void BarHandler::Reflect(engine::TypeBuilder<BarHandler>& t) {
    t.Field("FillImg", &BarHandler::FillImg)
        .Field("gradient", &BarHandler::gradient)
        .Field("Name", &BarHandler::Name)
        .Field("value", &BarHandler::value)
        .Field("max", &BarHandler::max)
        .Field("Index", &BarHandler::Index)
        .Method("Updatebar", &BarHandler::Updatebar)
        .Method("BecomeEvil", &BarHandler::BecomeEvil);
}

}  // namespace game
