// The idle market's controller: the coin floor on arrival, which stalls are shown, the guide
// line to the first stall on the first visit, the money bundles of a payment, the done control
// and the way back to the next game scene.
//
// One per idle scene; stalls and gates reach it through IdleManager::Instance.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/tween/Curve.h"
#include "engine/core/WorldLocal.h"

namespace engine {
template <class C>
class TypeBuilder;
class LineRenderer;
}  // namespace engine

namespace game {

class IdleMoneyBucks;
class Stall;

class IdleManager : public engine::Component {
public:
    /// The market in use: the first one that ran; null again once its scene has gone.
    static engine::WorldLocal<engine::Ref<IdleManager>> Instance;

    /// Coins a visit starts with at least.
    static constexpr int kCoinFloor = 1000;
    /// Seconds after the scene starts (or a later unlock) before the done control shows.
    static constexpr float kDoneDelay = 15.0f;

    /// The walking character.
    engine::Ref<engine::GameObject> Player;
    /// The space the guide line's points are expressed in.
    engine::Ref<engine::GameObject> TargetPoint;
    /// Where payment money bundles start (world position).
    engine::Ref<engine::GameObject> CashPoint;
    /// The guide line from the first stall (point 0) to the player (point 1) on the first visit.
    engine::Ref<engine::LineRenderer> Line;
    /// The guide line's material; its "_MainTex" scrolls one texture width per second.
    engine::MaterialRef mat;
    /// Every stall of the market in order; the first is the starter stall.
    std::vector<engine::Ref<Stall>> AllParts;
    /// The done control, shown after kDoneDelay on visits that began with an unlock stored.
    engine::Ref<engine::GameObject> DoneButton;
    /// A hint shown until the first touch.
    engine::Ref<engine::GameObject> Tutorial;
    /// A camera shown at the first unlock.
    engine::Ref<engine::GameObject> OpeningCam;
    /// One money bundle (a template).
    engine::Ref<IdleMoneyBucks> moneyTemplate;
    /// Ease of the bundle's jump over its 0.6 s; the default ease when it has no keys.
    engine::Curve moneyMove;
    /// Set when the scene starts with at least one unlock stored.
    bool canShowExitBtn = false;
    /// Height above the player's origin where the guide line ends. (0, 0.4, 0) by default.
    glm::vec3 ofset{0.0f, 0.4f, 0.0f};

    /// Stalls unlocked so far ("UnlockCount", default 0).
    static int UnlockCount();
    /// Stores the count and applies the stall visibility again.
    void SetUnlockCount(int count);

    /// Shows every stall once one is unlocked, only the first before; starts the done-control
    /// wait or points the guide line at the first stall.
    void SetupPart();
    /// A stall became unlocked.
    void OnSomeOneUnlock();
    /// One money bundle jumping from world position `Pos` onto `BtnPos`.
    void SpawnCash_MoveToBtn(const glm::vec3& Pos, engine::Transform& BtnPos);
    /// Leaves through the exit gate.
    void SwitchLevel();
    /// Leaves through the done control.
    void NextBtn();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    static void Reflect(engine::TypeBuilder<IdleManager>& t);

    /// Shows or hides the guide line's object (stalls hide it while the player is on a pad).
    void ShowGuideLine(bool shown);

private:
    void Leave(const std::string& placement);
    void UpdateGuideLine();
};

}  // namespace game
