// The level's still, written beside the save.
#include "game/core/TakeScreenShot.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Reflection.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SqliteStore.h"
#include "engine/render/RenderSystem.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/services/MainCamera.h"

namespace game {
namespace {

// The screen shows the deepest camera; the main one is lifted above the rest for the picture.
class LiftAbove {
public:
    // Raises the camera to at least one above the deepest camera in the list: at depth 0 with
    // others at 2 and 5, it ends at 6. A null camera makes the whole object do nothing.
    explicit LiftAbove(engine::Camera* camera) : camera_(camera) {
        if (!camera_) return;
        previous_ = camera_->depth;
        for (const engine::Camera* other : engine::RenderSystem::Current().cameras())
            camera_->depth = std::max(camera_->depth, other->depth + 1.0f);
    }
    ~LiftAbove() {
        if (camera_) camera_->depth = previous_;
    }
    // A copy would write the old depth back a second time, possibly while the original is still
    // lifting.
    LiftAbove(const LiftAbove&) = delete;
    LiftAbove& operator=(const LiftAbove&) = delete;

private:
    engine::Camera* camera_;
    float previous_ = 0.0f;
};

}  // namespace

std::filesystem::path TakeScreenShot::ScreenshotPath() {
    // The data folder is the save file's; a run without a save file has none.
    const auto* save = dynamic_cast<const engine::SqliteStore*>(&engine::Platform::Store());
    // The cast gives null for any store that is not the SQLite one, and the empty path tells
    // CaptureImage to skip the picture.
    if (!save) return {};
    // With LevelNo 3 the picture is "3.png"; another one taken at the same LevelNo gets the same
    // path.
    return save->Path().parent_path() / (std::to_string(GameData::LevelNo()) + ".png");
}

void TakeScreenShot::CaptureImage() {
    const std::filesystem::path path = ScreenshotPath();
    if (path.empty()) {
        engine::Log::Warning("screenshot not saved: this run keeps no data folder");
    } else {
        GameManager* manager = GameManager::Instance.get();
        // The controller's own camera comes first; the general lookup serves scenes without a
        // controller or with that field unset.
        engine::GameObject* cameraObject = manager && manager->MainCamera ? manager->MainCamera.get() : MainCameraObject();
        engine::Camera* camera = cameraObject ? cameraObject->GetComponent<engine::Camera>() : nullptr;
        if (camera && !camera->isActiveAndEnabled()) camera = nullptr;  // the screen's camera then
        // Looks unused but works by its lifetime: the depth stays raised through the Screenshot
        // call and drops back when this block ends, before the level completes.
        const LiftAbove lift(camera);
        std::string error;
        if (!engine::RenderSystem::Current().Screenshot(path.string(), desiredWidth, desiredHeight, &error, false))
            engine::Log::Warning(error);
    }
    // Kept outside both branches, so a missing folder or a failed write still leads on to
    // LvlComplete; returning early above would leave the level unfinished.
    if (engine::GameObject* shown = clickedImage.get()) shown->SetActive(true);
    if (GameManager* manager = GameManager::Instance.get()) manager->LvlComplete(1.0f);
}

void TakeScreenShot::Reflect(engine::TypeBuilder<TakeScreenShot>& t) {
    t.Field("desiredWidth", &TakeScreenShot::desiredWidth)
        .Field("desiredHeight", &TakeScreenShot::desiredHeight)
        .Field("clickedImage", &TakeScreenShot::clickedImage)
        .Method("CaptureImage", &TakeScreenShot::CaptureImage);
}

}  // namespace game
