// The idle market's controller.
#include "game/idle/IdleManager.h"

#include <climits>

#include "engine/core/Time.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Reflection.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/WorldRenderers.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Input.h"
#include "game/core/GameData.h"
#include "game/core/SceneHandler.h"
#include "game/idle/IdleMoneyBucks.h"
#include "game/idle/IdleServices.h"
#include "game/idle/Stall.h"

namespace game {
namespace {

// Runs a market visit from the stored unlock count. Start raises the coins to the floor and calls
// SetupPart, which shows the stalls and then either starts the wait for the done control or sets
// up the guide line. An unlock arrives through OnSomeOneUnlock, which stores the new count and so
// runs SetupPart again. Both ways out end in Leave.
constexpr const char* kUnlockCountKey = "UnlockCount";

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.get()) o->SetActive(shown);
}

// Switches the object in the stall's Parent field; an empty stall or Parent is skipped.
void SetStallShown(const engine::Ref<Stall>& stall, bool shown) {
    if (Stall* s = stall.get()) SetShown(s->Parent, shown);
}

}  // namespace

engine::WorldLocal<engine::Ref<IdleManager>> IdleManager::Instance;

int IdleManager::UnlockCount() { return GameData::ReadInRange(kUnlockCountKey, 0, 0, INT_MAX); }

void IdleManager::SetUnlockCount(int count) {
    // Stored first, because SetupPart reads the count back from the store.
    engine::Platform::Store().SetInt(kUnlockCountKey, count);
    SetupPart();
}

void IdleManager::Awake() {
    if (!Instance) Instance = this;
}

void IdleManager::Start() {
    // Tried again for a manager whose Awake found another one registered that has gone since.
    if (!Instance) Instance = this;
    // Only ever raises the balance: 300 coins become 1000, 2500 stay.
    if (GameData::Coins() < kCoinFloor) GameData::SetCoins(kCoinFloor);
    SetupPart();
    // Small devices go without fog.
    engine::RenderSystem::Current().settings.fog = idle::Ram() > 2.0f;
    // Set once per visit. On a first visit it stays false here after later unlocks too, so their
    // waits end without showing the control. SetupPart may run before it because the flag is read
    // when a wait ends.
    canShowExitBtn = UnlockCount() > 0;
}

void IdleManager::OnDestroy() {
    // A manager that never became the instance must not clear the one in use.
    if (Instance == this) Instance = nullptr;
}

void IdleManager::SetupPart() {
    const bool anyUnlocked = UnlockCount() > 0;
    for (std::size_t i = 0; i < AllParts.size(); ++i) SetStallShown(AllParts[i], anyUnlocked || i == 0);
    if (anyUnlocked) {
        // Each call starts its own wait: a later unlock shows the control again 15 s on.
        StartRoutine(engine::Delay(
            [self = engine::Ref<IdleManager>(this)] {
                // The manager may be gone after the wait, so it is reached through a reference and
                // checked again.
                if (IdleManager* m = self.get(); m && m->canShowExitBtn) SetShown(m->DoneButton, true);
            },
            kDoneDelay));
        return;
    }
    ShowGuideLine(true);
    if (engine::LineRenderer* line = Line.get(); line && !AllParts.empty() && AllParts.front()) {
        const glm::vec3 stall = AllParts.front()->transform().position();
        engine::Transform& own = line->transform();
        // The line's object takes x and z from the stall but keeps its own height.
        own.SetPosition({stall.x, own.position().y, stall.z});
    }
}

void IdleManager::ShowGuideLine(bool shown) {
    if (engine::LineRenderer* line = Line.get()) line->gameObject().SetActive(shown);
}

void IdleManager::UpdateGuideLine() {
    engine::LineRenderer* line = Line.get();
    // A hidden line skips the scrolling below as well as the end point.
    if (!line || !line->gameObject().activeInHierarchy()) return;
    if (engine::GameObject* player = Player.get()) {
        const glm::vec3 end = player->transform().position() + ofset;
        const engine::GameObject* space = TargetPoint.get();
        // Point 1 follows the player each frame, converted to TargetPoint's local space, or left
        // in world space without one.
        line->SetPosition(1, space ? space->transform().InverseTransformPoint(end) : end);
    }
    if (mat) mat->SetTextureOffset("_MainTex", {engine::Time::realtimeSinceStartup(), 0.0f});
}

void IdleManager::OnSomeOneUnlock() {
    // Tested before the new count is stored, so this runs for the first unlock only. The line must
    // be hidden here, as SetupPart leaves it alone once something is unlocked.
    if (UnlockCount() == 0) {
        ShowGuideLine(false);
        SetShown(OpeningCam, true);
    }
    SetUnlockCount(SaturatingAdd(UnlockCount(), 1));
}

// The bundle is created in world space and parented before its local position is read, so the
// start and the landing point are both in the space of BtnPos.
void IdleManager::SpawnCash_MoveToBtn(const glm::vec3& Pos, engine::Transform& BtnPos) {
    IdleMoneyBucks* money = moneyTemplate.get();
    if (!money) return;
    engine::GameObject* bundle = engine::Instantiate(money->gameObject(), Pos, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (!bundle) return;
    bundle->transform().SetParent(&BtnPos, true);

    const glm::vec3 onSphere = engine::Random::onUnitSphere();
    // Scatters the landing points within 0.5 local units of the origin, at height 0: (0.6, 0, 0.8)
    // on the sphere gives (0.3, 0, 0.4).
    const glm::vec3 landing{0.5f * onSphere.x, 0.0f, 0.5f * onSphere.z};
    const glm::vec3 start = bundle->transform().localPosition();
    constexpr float kJumpPower = 5.0f;
    // A jump in the stall's local space: the straight line plus one parabola on top.
    engine::Ref<engine::GameObject> ref(bundle);
    engine::Tween jump = engine::Tweens::DoFloat(
        ref, [] { return 0.0f; },
        [ref, start, landing](float e) {
            engine::GameObject* b = ref.get();
            if (!b) return;
            glm::vec3 p = start + (landing - start) * e;
            // Adds 3.75 at e = 0.25 and the full 5 at e = 0.5. An ease curve may leave 0..1, where
            // the parabola turns negative (-4.8 at e = 1.2), so it is dropped there.
            if (e > 0.0f && e < 1.0f) p.y += kJumpPower * 4.0f * e * (1.0f - e);
            b->transform().SetLocalPosition(p);
        },
        1.0f, 0.6f);
    if (!moneyMove.empty()) jump.SetEase(moneyMove);
    jump.OnComplete([ref] {
        if (engine::GameObject* b = ref.get()) engine::Destroy(b);
    });
    // The bundle is destroyed when the 0.6 s jump completes, so only about the first third of this
    // scaling plays.
    engine::Tweens::DoScale(*bundle, 0.0f, 1.9f).SetEase(engine::Ease::InBack);
}

void IdleManager::SwitchLevel() { Leave("Idle_End"); }

void IdleManager::NextBtn() { Leave("Idle_Done"); }

void IdleManager::Leave(const std::string& placement) {
    idle::ShowInterstitial(placement);
    SceneHandler::SwitchScene(false);
}

void IdleManager::Update() {
    UpdateGuideLine();
    if (engine::Input::GetMouseButtonDown(0)) SetShown(Tutorial, false);
}

void IdleManager::Reflect(engine::TypeBuilder<IdleManager>& t) {
    t.Field("Player", &IdleManager::Player)
        .Field("TargetPoint", &IdleManager::TargetPoint)
        .Field("CashPoint", &IdleManager::CashPoint)
        .Field("Line", &IdleManager::Line)
        .Field("mat", &IdleManager::mat)
        .Field("AllParts", &IdleManager::AllParts)
        .Field("DoneButton", &IdleManager::DoneButton)
        .Field("Tutorial", &IdleManager::Tutorial)
        .Field("OpeningCam", &IdleManager::OpeningCam)
        .Field("moneyTemplate", &IdleManager::moneyTemplate)
        .Field("moneyMove", &IdleManager::moneyMove)
        .Field("canShowExitBtn", &IdleManager::canShowExitBtn)
        .Field("ofset", &IdleManager::ofset)
        .Method("SetupPart", &IdleManager::SetupPart)
        .Method("OnSomeOneUnlock", &IdleManager::OnSomeOneUnlock)
        .Method("SwitchLevel", &IdleManager::SwitchLevel)
        .Method("NextBtn", &IdleManager::NextBtn);
}

}  // namespace game
