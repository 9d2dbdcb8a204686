// The finish line's one reaction.
#include "game/runner/FinishLine.h"

#include "engine/data/Reflection.h"
#include "engine/platform/Platform.h"
#include "game/ads/AdsManager.h"
#include "game/runner/CrowdBase.h"
#include "game/runner/RunnerScene.h"

namespace game {

// Claims the manager's slot only while it is empty, so a line named in the scene, or one that
// started earlier, stays in place.
void FinishLine::Start() {
    if (GameManager* manager = runner::Manager(); manager && !manager->FinishLine) manager->FinishLine = &gameObject();
}

void FinishLine::OnTriggerEnter(engine::Collider& other) {
    if (!runner::IsPlayer(other)) return;
    engine::Collider* trigger = collider ? collider.get() : gameObject().GetComponent<engine::Collider>();
    if (trigger && !trigger->enabled()) return;  // a second collider of the line already counted it
    // The advert, the memory reclaim and the crowd's event all come before the manager's finish
    // handling.
    if (AdsManager* ads = runner::Ads()) ads->ShowInterstitial({}, "Gameplay_Finish");
    engine::Platform::Get().memoryNotices().ReclaimMemory();
    if (runner::LevelIs(LevelType::SnatchRun))
        if (CrowdBase* crowd = runner::Crowd()) crowd->OnLvlFinish.Invoke();
    if (GameManager* manager = runner::Manager()) manager->OnFinishLine();
    // Switching the trigger off is what makes the enabled check above return on later entries, so
    // one crossing ends the level once.
    if (trigger) trigger->SetEnabled(false);
}

void FinishLine::Reflect(engine::TypeBuilder<FinishLine>& t) { t.Field("collider", &FinishLine::collider); }

}  // namespace game
