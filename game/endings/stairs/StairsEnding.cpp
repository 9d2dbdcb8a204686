// The climb, the break with the walk to the door, the top with the spin, and the final scenes.
#include "game/endings/stairs/StairsEnding.h"

#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/ui/Input.h"
#include "game/core/GameManager.h"
#include "game/endings/stairs/EndingSpin.h"
#include "game/runner/CamFollow.h"
#include "game/runner/PlayerMovement.h"
#include "game/services/ParticleManager.h"
#include "game/services/SoundManager.h"

namespace game {
namespace {

// Runs the ending as a chain of tweens and delayed callbacks. The climb tween carries the holder
// while evolution points advance evolutionIndex, and after each advance Verify decides whether to
// break the stairs. A break pauses the climb, brings the partner over and sends the pair to the
// door; the top figure leads to the spin instead, where one tap picks a scene. The figures live on
// the runner and are looked up through the manager on each use, so the steps test for null.
// evolutionIndex ties the figure, the partner and the floor together.
void Fire(engine::Animator* animator, const char* trigger) {
    if (animator) animator->SetTrigger(trigger);
}

void Show(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

engine::GameObject* ObjectOf(engine::Animator* animator) { return animator ? &animator->gameObject() : nullptr; }

void Burst(ParticleType type, const glm::vec3& position) {
    if (ParticleManager* effects = ParticleManager::Instance.get()) effects->spawnParticles(type, position);
}

void Sound(SoundType type) {
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayOnShot(type, 1.0f);
}

}  // namespace

// --- what the ending reaches ---

GameManager* StairsEnding::Manager() const {
    GameManager::SetInstance();
    return GameManager::Instance.get();
}

// Null also when the manager's player is of another type than PlayerMovement.
PlayerMovement* StairsEnding::Runner() const {
    const GameManager* manager = Manager();
    return manager ? dynamic_cast<PlayerMovement*>(manager->Player.get()) : nullptr;
}

// Without a manager the kind reads as BabyRaise.
LevelType StairsEnding::Kind() const {
    const GameManager* manager = Manager();
    return manager ? manager->levelType : LevelType::BabyRaise;
}

int StairsEnding::FigureCount() const {
    const PlayerMovement* runner = Runner();
    return runner ? static_cast<int>(runner->evolutionbabies.size()) : 0;
}

// Indices outside the list give null, which lets callers pass evolutionIndex - 1 even before the
// first point, when it is -1.
engine::Animator* StairsEnding::Figure(int i) const {
    const PlayerMovement* runner = Runner();
    if (!runner || i < 0 || i >= static_cast<int>(runner->evolutionbabies.size())) return nullptr;
    return runner->evolutionbabies[static_cast<std::size_t>(i)].get();
}

// evolutionIndex has already moved past the figure on show, hence the - 1. After two points it is
// 2, so the walker is figure 1 and the partner is Girls[1], on floor 2.
engine::Animator* StairsEnding::Walker() const {
    return Kind() == LevelType::CareerSelection ? Figure(FigureCount() - 1) : Figure(evolutionIndex - 1);
}

engine::Animator* StairsEnding::Partner() const {
    const int k = evolutionIndex - 1;
    return k >= 0 && k < static_cast<int>(Girls.size()) ? Girls[static_cast<std::size_t>(k)].get() : nullptr;
}

engine::GameObject* StairsEnding::Holder() const {
    const PlayerMovement* runner = Runner();
    return runner ? runner->babiesHolder.get() : nullptr;
}

// Looks the rig up on the moving camera; SpinDecision later points it at the holder.
void StairsEnding::Start() {
    const GameManager* manager = Manager();
    if (manager && manager->movingCamera)
        cam = engine::Ref<VirtualCamera>(manager->movingCamera->gameObject().GetComponent<VirtualCamera>());
}

// --- the climb ---

void StairsEnding::OnPlayerStartMove() {
    PlayerMovement* runner = Runner();
    engine::GameObject* holder = Holder();
    if (!runner || !holder) return;
    // Manager() needs no null test here, because a non-null runner was reached through it.
    if (auto* follow = dynamic_cast<CamFollow*>(Manager()->movingCamera.get())) follow->Target = holder;
    // The holder leaves its parent before the path tween starts, so the tween alone carries it up
    // the stairs.
    holder->transform().SetParent(nullptr, true);
    Fire(runner->BabyAnim.get(), "Walk");
    if (const ExtraPath* climb = path.get()) pathTween = engine::Tweens::DoPath(*holder, climb->SmoothPoints, kClimbSeconds);
}

// Hides the starting baby as well as the later figures, so that UpdateEvolution can then show
// exactly one. Career levels skip this and leave the visibility of their figures alone.
void StairsEnding::DisableAllEvolutions() {
    if (const PlayerMovement* runner = Runner()) {
        Show(ObjectOf(runner->BabyAnim.get()), false);
        for (const auto& figure : runner->evolutionbabies) Show(ObjectOf(figure.get()), false);
    }
}

void StairsEnding::UpdateEvolution() {
    const bool career = Kind() == LevelType::CareerSelection;
    const int k = evolutionIndex;
    if (!career) DisableAllEvolutions();
    // Index 3 is the top. This branch returns before the index advances and before Verify, so the
    // stairs cannot break here; it shrinks the figure, lowers it and brings up the ending screen
    // and camera.
    if (k == 3) {
        engine::Animator* grownUp = Figure(3);
        if (!career) Show(ObjectOf(grownUp), true);
        if (engine::Animator* before = Figure(2)) Burst(ParticleType::Poof, before->transform().position() + glm::vec3(0, 1, 0));
        Fire(grownUp, "Idle");
        if (grownUp) {
            engine::Tweens::DoScale(grownUp->gameObject(), glm::vec3(0.7f), 1.0f);
            engine::Tweens::DoLocalMoveY(grownUp->gameObject(), -0.074f, 1.0f);
        }
        if (GameManager* manager = Manager()) {
            SetShown(manager->EndingScreen, true);
            SetShown(manager->endingCam, true);
        }
        return;
    }
    engine::Animator* figure = Figure(k);
    if (!career) Show(ObjectOf(figure), true);
    if (figure) Burst(ParticleType::Poof, figure->transform().position() + glm::vec3(0, 1, 0));
    Sound(SoundType::Pick3);
    if (!career) Fire(figure, "Walk");
    // Advances before Verify, so from here on the index counts the figures reached and
    // Figure(evolutionIndex - 1) is the current one. It stops at the number of figures.
    if (k < FigureCount()) evolutionIndex = k + 1;
    Verify();
}

void StairsEnding::Verify() {
    const int k = evolutionIndex;
    switch (Kind()) {
        case LevelType::SnatchRun:
        case LevelType::CareerSelection:
        case LevelType::BabyMakeOver: {
            const int n = FigureCount();
            // With 4 figures the first point gives 1/3, so the climb breaks at a fill of about
            // 0.233 or less; the third gives 1 and breaks at 0.9 or less. The n > 1 test avoids a
            // division by zero.
            scaleVal = n > 1 ? static_cast<float>(k) / static_cast<float>(n - 1) : 0.0f;
            const GameManager* manager = Manager();
            // A missing bar counts as an empty meter.
            const float fill = manager && manager->playerBar ? manager->playerBar->FillAmount() : 0.0f;
            if (fill <= scaleVal - 0.1f) {
                Sound(SoundType::MomUpgrade);
                breakStairs();
            }
            break;
        }
        case LevelType::BabyRaise: {
            const PlayerMovement* runner = Runner();
            const CoustumeControllerBase* costume = runner ? runner->motherCoustume.get() : nullptr;
            // A costume index of 2 lets the child past the first point and breaks the stairs at
            // the second. Without a costume the climb goes on.
            if (costume && k >= costume->index) breakStairs();
            break;
        }
        // Other kinds have no stop test here, so their climb is not broken.
        default:
            break;
    }
}

// --- the break ---

void StairsEnding::disableGirls() {
    for (const auto& girl : Girls) Show(ObjectOf(girl.get()), false);
}

void StairsEnding::disableTexts() {
    for (const auto& text : Texts) Show(text.get(), false);
}

void StairsEnding::breakStairs() {
    // Copied so that the delayed callback uses the floor of the break, whatever evolutionIndex
    // holds by then.
    const int k = evolutionIndex;
    Show(LastEndingPart.get(), false);
    // All partners are hidden first, so that only the one for this floor is left showing.
    disableGirls();
    Show(ObjectOf(Partner()), true);
    // Stops the holder on the path; the tween is not resumed in this ending.
    pathTween.Pause();
    Delay(0.5f, [this, k] {
        if (Kind() == LevelType::CareerSelection) {
            Fire(Figure(FigureCount() - 1), "Idle");
            // In career levels the last figure does the walking. The figure at index k, if there
            // is one, settles to local height 0 over one second.
            if (engine::Animator* stage = Figure(k)) engine::Tweens::DoLocalMoveY(stage->gameObject(), 0.0f, 1.0f);
        } else {
            Fire(Figure(k - 1), "Idle");
        }
        JoinAndMove();
    });
    // The fold starts at once and takes a second, so it is still running when the pair begins to
    // join after half a second. The index doubles as the floor number: two points passed means
    // floor 2.
    if (Stairs* steps = stair.get()) steps->Handler_Stairs_Door(k);
    disableTexts();
}

void StairsEnding::JoinAndMove() {
    engine::Animator* walker = Walker();
    engine::Animator* partner = Partner();
    if (!walker || !partner) return;
    // Taken once as the meeting place: the partner heads for the walker's height and z, at x -0.3.
    lastBabyPos = walker->transform().position();
    Fire(partner, "Walk");
    engine::Tweens::DoRotate(partner->gameObject(), glm::vec3(0.0f), 2.0f);
    engine::Tweens::DoMove(partner->gameObject(), glm::vec3(-0.3f, lastBabyPos.y, lastBabyPos.z), 2.0f)
        .OnComplete(WhileAlive([this, partner = engine::Ref<engine::Animator>(partner)] {
            // The callback runs two seconds later, so it holds the partner as a Ref and asks for
            // the pointer again instead of keeping the raw one.
            Fire(partner.get(), "Idle");
            Delay(1.0f, [this] { MoveToDoor(); });
        }));
}

void StairsEnding::MoveToDoor() {
    engine::Animator* walker = Walker();
    engine::Animator* partner = Partner();
    GameManager* manager = Manager();
    if (!walker || !manager) return;
    // The camera has followed the holder since the climb began; the walker now moves on its own,
    // so it becomes the target.
    if (auto* follow = dynamic_cast<CamFollow*>(manager->movingCamera.get())) follow->Target = &walker->gameObject();
    Fire(walker, "Walk");
    if (partner) {
        // As a child of the walker the partner is carried along, so one tween moves both.
        partner->transform().SetParent(&walker->transform(), true);
        Fire(partner, "Walk");
    }
    const glm::vec3 from = walker->transform().position();
    const engine::GameObject* ramp = stair ? stair->DoorRamp.get() : nullptr;
    // The walk aims 10 units beyond the ramp: a ramp at z 40 gives a target of z 50. Without a
    // ramp the walker's own z is the base.
    const float doorZ = ramp ? ramp->transform().position().z : from.z;
    engine::Tweens::DoMove(walker->gameObject(), glm::vec3(0.3f, from.y, doorZ + 10.0f), 10.0f);
    // Fires three seconds into the ten-second walk. A DoorSwing driven by this controller turns
    // its leaf once the "Open" state is entered.
    Delay(3.0f, [this] { Fire(DoorAnim.get(), "Open"); });
    manager->LvlComplete(5.0f);
}

// --- the top and the spin ---

void StairsEnding::EnableSpin() {
    if (GameManager* manager = Manager()) {
        if (EndingSpin* panel = manager->endingSpinPanel.get()) panel->gameObject().SetActive(true);
    }
    canSpin = true;
}

void StairsEnding::Update() {
    // Taps count only between EnableSpin and the decision below, which clears canSpin so that one
    // spin picks one scene.
    if (!canSpin || !engine::Input::GetMouseButtonDown(0)) return;
    const GameManager* manager = Manager();
    EndingSpin* panel = manager ? manager->endingSpinPanel.get() : nullptr;
    if (!panel) return;
    // The swing has to stop before the angle is read, so that the arrow stays where it was judged.
    if (ArrowSwing* swing = panel->arrowPlayer.get()) swing->SetEnabled(false);
    const int multiplier = panel->Multiplier();
    SpinDecision(multiplier);
    canSpin = false;
}

// A multiplier other than 3 or 5 leads to the dance. The scene starts first, then the ending
// camera is hidden and the rig looks at the holder, which the scene's path moves.
void StairsEnding::SpinDecision(int multiplier) {
    if (multiplier == 3)
        OnBillionaireScene();
    else if (multiplier == 5)
        OnNaughtyScene();
    else
        OnDanceScene();
    GameManager* manager = Manager();
    if (!manager) return;
    SetShown(manager->endingCam, false);
    if (VirtualCamera* rig = cam.get()) rig->LookAt = Holder();
    Delay(0.0f, [this] {
        if (GameManager* m = Manager())
            if (EndingSpin* panel = m->endingSpinPanel.get()) panel->gameObject().SetActive(false);
    });
}

void StairsEnding::Move(ExtraPath* p, float time, std::function<void()> onComplete) {
    engine::GameObject* holder = Holder();
    Fire(Figure(3), "Walk");
    // With no path, no holder or an empty path, nothing moves and onComplete is not called. The
    // empty test also guards back() below.
    if (!p || !holder || p->SmoothPoints.empty()) return;
    engine::Tweens::DoPath(*holder, p->SmoothPoints, time).OnComplete(WhileAlive(std::move(onComplete)));
    // Turned once, from the start of the walk, to face the path's last point.
    holder->transform().LookAt(p->SmoothPoints.back());
}

void StairsEnding::OnBillionaireScene() {
    Move(Option1Path.get(), 5.0f, [this] {
        if (engine::Animator* girl = RichGirl.get()) {
            girl->SetTrigger("kiss");
            Burst(ParticleType::HeartStream, girl->transform().position() + glm::vec3(0, 1, 0));
        }
        Fire(Figure(3), "kiss");
        // The walk takes 5 s and this wait 4 s, so the level completes about nine seconds after
        // the tap.
        Delay(4.0f, [this] {
            if (GameManager* manager = Manager()) manager->LvlComplete(0.0f);
        });
    });
}

void StairsEnding::OnDanceScene() {
    Move(Option3Path.get(), 5.0f, [this] {
        Fire(Figure(3), "dance");
        Delay(4.0f, [this] {
            if (GameManager* manager = Manager()) manager->LvlComplete(0.0f);
        });
    });
}

// Unlike the other two scenes this one does not complete the level itself. After the path and a
// one-second move to the bed it shows the action panel, and the chosen action completes the level
// through EndBedAction.
void StairsEnding::OnNaughtyScene() {
    Move(Option2Path.get(), 5.0f, [this] {
        Fire(Figure(3), "Walk");
        engine::GameObject* holder = Holder();
        const engine::GameObject* bed = BedPosition.get();
        if (!holder || !bed) return;
        engine::Tweens::DoMove(*holder, bed->transform().position(), 1.0f).OnComplete(WhileAlive([this] {
            Fire(Figure(3), "Idle");
            if (GameManager* manager = Manager()) SetShown(manager->ActionPanel, true);
        }));
    });
}

// --- the bed-scene actions ---

void StairsEnding::EndBedAction() {
    Show(rotationCam.get(), true);
    if (GameManager* manager = Manager()) manager->LvlComplete(5.0f);
}

// Either figure may be missing: its part is skipped and the level still completes. The same holds
// for the other bed actions.
void StairsEnding::Kiss() {
    engine::Animator* grownUp = Figure(3);
    engine::Animator* girl = bedGirl.get();
    if (grownUp)
        engine::Tweens::DoMoveZ(grownUp->gameObject(), grownUp->transform().position().z + 0.08f, 0.2f);
    Fire(grownUp, "kiss");
    Fire(girl, "kiss");
    if (girl) Burst(ParticleType::HeartStream, girl->transform().position() + glm::vec3(0.1f, 0, 0));
    EndBedAction();
}

void StairsEnding::Kick() {
    Fire(bedGirl.get(), "kick");
    // The reaction starts a tenth of a second after the kick, so that it reads as its result.
    Delay(0.1f, [this] { Fire(Figure(3), "hit"); });
    EndBedAction();
}

void StairsEnding::Dance() {
    engine::Animator* grownUp = Figure(3);
    engine::Animator* girl = bedGirl.get();
    if (grownUp) {
        engine::Tweens::DoRotate(grownUp->gameObject(), glm::vec3(0.0f, -90.0f, 0.0f), 0.5f);
        // The two figures step 0.15 in opposite directions along x, which changes the distance
        // between them on that axis by 0.3.
        engine::Tweens::DoMoveX(grownUp->gameObject(), grownUp->transform().position().x + 0.15f, 0.2f);
    }
    if (girl) {
        engine::Tweens::DoRotate(girl->gameObject(), glm::vec3(0.0f, 100.0f, 0.0f), 0.5f);
        engine::Tweens::DoMoveX(girl->gameObject(), girl->transform().position().x - 0.15f, 0.2f);
        Burst(ParticleType::HeartStream, girl->transform().position() + glm::vec3(0.1f, 0, 0));
    }
    Fire(girl, "dance");
    Fire(grownUp, "dance");
    EndBedAction();
}

// Built like Kiss, with other triggers and a longer step of 0.2 along z.
void StairsEnding::On_XXXX_Job() {
    engine::Animator* grownUp = Figure(3);
    engine::Animator* girl = bedGirl.get();
    Fire(girl, "job");
    if (girl) Burst(ParticleType::HeartStream, girl->transform().position() + glm::vec3(0.1f, 0, 0));
    if (grownUp)
        engine::Tweens::DoMoveZ(grownUp->gameObject(), grownUp->transform().position().z + 0.2f, 0.2f);
    Fire(grownUp, "Sit");
    EndBedAction();
}

// Tweens run on the figures, which may outlive the ending by a frame when the scene goes.
std::function<void()> StairsEnding::WhileAlive(std::function<void()> action) {
    // The wrapped actions capture a raw this, so the Ref is tested before they run. An empty
    // action is skipped too.
    return [self = engine::Ref<StairsEnding>(this), action = std::move(action)] {
        if (self && action) action();
    };
}

// Runs as a routine of this component, so actions passed here go without the WhileAlive wrapper
// that the tween callbacks use.
void StairsEnding::Delay(float time, std::function<void()> action) {
    StartRoutine(engine::Delay(std::move(action), time));
}

// Run-time state such as evolutionIndex and canSpin is registered beside the scene content;
// pathTween is not.
void StairsEnding::Reflect(engine::TypeBuilder<StairsEnding>& t) {
    t.Field("Girls", &StairsEnding::Girls)
        .Field("path", &StairsEnding::path)
        .Field("Option1Path", &StairsEnding::Option1Path)
        .Field("Option2Path", &StairsEnding::Option2Path)
        .Field("Option3Path", &StairsEnding::Option3Path)
        .Field("RichGirl", &StairsEnding::RichGirl)
        .Field("bedGirl", &StairsEnding::bedGirl)
        .Field("BedPosition", &StairsEnding::BedPosition)
        .Field("rotationCam", &StairsEnding::rotationCam)
        .Field("stair", &StairsEnding::stair)
        .Field("LastEndingPart", &StairsEnding::LastEndingPart)
        .Field("DoorAnim", &StairsEnding::DoorAnim)
        .Field("Texts", &StairsEnding::Texts)
        .Field("evolutionIndex", &StairsEnding::evolutionIndex)
        .Field("scaleVal", &StairsEnding::scaleVal)
        .Field("lastBabyPos", &StairsEnding::lastBabyPos)
        .Field("canSpin", &StairsEnding::canSpin)
        .Field("cam", &StairsEnding::cam)
        .Method("OnPlayerStartMove", &StairsEnding::OnPlayerStartMove)
        .Method("UpdateEvolution", &StairsEnding::UpdateEvolution)
        .Method("EnableSpin", &StairsEnding::EnableSpin)
        .Method("Kiss", &StairsEnding::Kiss)
        .Method("Kick", &StairsEnding::Kick)
        .Method("Dance", &StairsEnding::Dance)
        .Method("On_XXXX_Job", &StairsEnding::On_XXXX_Job);
}

}  // namespace game
