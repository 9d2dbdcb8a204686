// A decor panel's set-up and picks.
#include "game/levels/decor/Pickable_Decore.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Reflection.h"
#include "engine/tween/Tween.h"
#include "game/ads/AdsManager.h"
#include "game/levels/decor/DecoreWall.h"
#include "game/meter/GatesData.h"
#include "game/meter/ItemSpin.h"
#include "game/meter/MeterScene.h"

namespace game {
namespace {

// Fills a panel from a catalogue entry and carries out its pick. A wall calls Setup and onPicked
// itself; a stand-alone panel runs Setup from Start, and its trigger leads to StandAlonePick,
// directly or through an ad's reward, which ends in onPicked as well. Setup has to come first,
// because it writes the data and XValue that the pick uses. The catalogue and the mother's
// animator are looked up at each use and may be null. glm::quat takes w first, so this constant is
// the identity.
const glm::quat kNoRotation(1.0f, 0.0f, 0.0f, 0.0f);

DecoreReference* Catalogue() {
    const GameManager* manager = meter::Manager();
    return manager ? manager->decoreRef.get() : nullptr;
}

engine::Animator* MotherAnimator() {
    const GameManager* manager = meter::Manager();
    const PlayerMovementBase* player = manager ? manager->Player.get() : nullptr;
    return player ? player->PrincessAnim.get() : nullptr;
}

}  // namespace

void Pickable_Decore::Start() {
    // A wall's panel stops here: the wall calls its Setup and detects the hit with its own
    // trigger.
    if (!StandAlone) return;
    Setup();
    engine::BoxCollider* own = gameObject().AddComponent<engine::BoxCollider>();
    own->SetTrigger(true);
    own->SetCenter({0.0f, 0.5f, 0.0f});
    own->SetSize({1.7f, 1.0f, 0.15f});
    box_ = own;
}

void Pickable_Decore::Setup() {
    GameManager::SetInstance();
    DecoreReference* catalogue = Catalogue();
    std::optional<DecoreReference::ObjData> chosen = catalogue ? catalogue->getObj(type, condition) : std::nullopt;
    if (!chosen) {
        engine::Log::Error(engine::Concat("Pickable_Decore on '", gameObject().transform().path(),
                                          "': the decor catalogue has no entry of kind ", DecoreTypeName(type)));
    }
    // Without an entry the panel falls back to a default one: the label shows the kind's name, the
    // door is white and the meter's change is 0.
    data = chosen.value_or(DecoreReference::ObjData{});
    if (engine::TextMesh* label = txt.get()) label->text = data.Name.empty() ? DecoreTypeName(type) : data.Name;
    XValue = data.XValue;
    if (engine::GameObject* holder = Icon.get()) {
        engine::Transform& t = holder->transform();
        if (const engine::GameObject* model = data.ObjOnGate.get()) {
            const glm::vec3 at = t.localPosition();
            // The holder is moved before its world position is read for the copy. Local (0.2, 1,
            // 0) becomes (0.2, 0, -0.5).
            t.SetLocalPosition({at.x, 0.0f, at.z - 0.5f});
            // From here Icon means the copy, so later hiding acts on the model and leaves the
            // holder active.
            Icon = engine::Instantiate(*model, t.position(), kNoRotation, &t);
        } else if (!data.icon.empty()) {
            // A flat icon is shown at two thirds of full size, whatever scale the holder had.
            t.SetLocalScale(glm::vec3(1.0f / 1.5f));
            if (engine::SpriteRenderer* flat = holder->GetComponent<engine::SpriteRenderer>()) {
                flat->SetEnabled(true);
                flat->sprite = data.icon;
            }
            if (ItemSpin* spin = holder->GetComponent<ItemSpin>()) spin->SetEnabled(false);
        }
    }
    if (engine::SpriteRenderer* door = Img.get()) door->color = data.DoorColor;
    const GameManager* manager = meter::Manager();
    // The arrow follows the panel's request, not the entry's own condition. A bad request for a
    // kind with no bad entries receives a good entry but still shows the bad arrow.
    if (const GatesData* gates = manager ? manager->gatesData.get() : nullptr; gates && Arrow)
        Arrow->sprite = condition == ItemType::Bad ? gates->BadArrow : gates->GoodArrow;
}

void Pickable_Decore::OnTriggerEnter(engine::Collider& other) {
    engine::BoxCollider* own = box_.get();
    if (!StandAlone || !own || !own->enabled() || !other.gameObject().CompareTag("Player")) return;
    engine::Log::Info("special decor hit");
    if (type == DecoreTypes::Special) {
        // The reward comes frames later; the panel may be gone by then.
        if (AdsManager* ads = AdsManager::Instance()) {
            ads->ShowRewarded(
                [self = engine::Ref<Pickable_Decore>(this)] {
                    // The reference is tested when the reward arrives, so a panel destroyed in the
                    // meantime gives no pick.
                    if (self) self->StandAlonePick();
                },
                kSpecialPlacement);
        }
    } else {
        StandAlonePick();
    }
    // This runs at the hit, before a special panel's reward arrives, so touching the panel again
    // does not ask for a second ad.
    own->SetEnabled(false);
    // With canDestroy cleared, the icon stays visible until onPicked hides it.
    if (canDestroy && Icon) Icon->SetActive(false);
}

// Wraps the panel in a temporary side record, so that the catalogue handles it just like a wall's
// side. The record lives only for this call, and its Obj leads the catalogue to the panel's entry.
// Its itemCondition stays at the default Good.
void Pickable_Decore::StandAlonePick() {
    DecoreSides side;
    side.type = type;
    side.XValue = XValue;
    side.Obj = this;
    Hide(txt.get());
    if (DecoreReference* catalogue = Catalogue()) catalogue->Pickable(side);
    onPicked();
}

void Pickable_Decore::onPicked() {
    // A change of exactly 0 takes the curse sound, as a negative one does.
    if (XValue > 0.0f)
        meter::PlaySound(SoundType::Pick4, 1.0f);
    else
        meter::PlaySound(SoundType::Curse4, 0.5f);
    meter::MoveBar(XValue);
    StartRoutine(FillBar());
    if (engine::SpriteRenderer* door = Img.get()) door->SetEnabled(false);
    // The panel's own object is never deactivated here, because the FillBar routine just started
    // runs on it.
    if (engine::GameObject* holder = Icon.get(); holder && holder != &gameObject()) holder->SetActive(false);
    Hide(txt.get());
    Hide(Arrow.get());
}

// A part on the panel's own object is switched off rather than hidden, so that the walk check
// running on the panel goes on.
void Pickable_Decore::Hide(engine::Component* part) {
    if (!part) return;
    if (&part->gameObject() == &gameObject())
        part->SetEnabled(false);
    else
        part->gameObject().SetActive(false);
}

// Waits for the meter's move to finish, then reads the fill and blends the mother's "val" from its
// current value to the target. A fill of exactly 0.5 counts as good; a missing manager or bar
// counts as not good, giving 0.4 and no sound.
engine::Routine Pickable_Decore::FillBar() {
    co_await engine::Wait{kCheckDelay};
    const GameManager* manager = meter::Manager();
    const bool good = manager && manager->playerBar && manager->playerBar->FillAmount() >= 0.5f;
    if (engine::Animator* anim = MotherAnimator()) {
        // The tween runs for a second after this routine has ended, so both callbacks hold a
        // reference and test it on every call in case the mother is gone.
        const engine::Ref<engine::Animator> mother(anim);
        engine::Tweens::DoFloat(
            mother, [mother] { return mother ? mother->GetFloat("val") : 0.0f; },
            [mother](float v) {
                if (mother) mother->SetFloat("val", v);
            },
            good ? 0.2f : 0.4f, kWalkBlend);
    }
    // Plays after each pick that leaves the meter at half or more, even if her walk was already
    // upright.
    if (good) meter::PlaySound(SoundType::MomUpgrade, 1.0f);
}

// Exposes the scene's settings and the chosen entry. The trigger reference is left out, since
// Start makes it at run time.
void Pickable_Decore::Reflect(engine::TypeBuilder<Pickable_Decore>& t) {
    t.Field("StandAlone", &Pickable_Decore::StandAlone)
        .Field("type", &Pickable_Decore::type)
        .Field("XValue", &Pickable_Decore::XValue)
        .Field("condition", &Pickable_Decore::condition)
        .Field("canDestroy", &Pickable_Decore::canDestroy)
        .Field("Img", &Pickable_Decore::Img)
        .Field("Arrow", &Pickable_Decore::Arrow)
        .Field("txt", &Pickable_Decore::txt)
        .Field("Icon", &Pickable_Decore::Icon)
        .Field("data", &Pickable_Decore::data)
        .Method("Setup", &Pickable_Decore::Setup)
        .Method("StandAlonePick", &Pickable_Decore::StandAlonePick)
        .Method("onPicked", &Pickable_Decore::onPicked);
}

}  // namespace game
