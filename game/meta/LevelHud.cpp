/*
 * Turns the runner's position into a bar fill, and the visible level id into text. The bar needs
 * the start-to-finish length and direction first: Start tries to measure them, and Update tries
 * again each frame until the level controller, finish line and starting position are all there.
 * After that Update works out the progress and eases the fill towards it, while the level text is
 * written on enable alone.
 */
#include "game/meta/LevelHud.h"

#include <algorithm>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/data/Reflection.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"

namespace game {

namespace {

GameManager* Manager() {
    GameManager::SetInstance();
    return GameManager::Instance.get();
}

}  // namespace

bool levelProgressBar::MeasureTrack() {
    GameManager* manager = Manager();
    if (!manager || !manager->FinishLine) return false;
    const LevelProperty* level = manager->CurrentLevel();
    if (!level || !level->StartingPosition) return false;
    const glm::vec3 toFinish = manager->FinishLine->transform().position() - level->StartingPosition->transform().position();
    totalDistance = glm::length(toFinish);
    // When start and finish coincide, dividing by the zero length would give NaN, so the default
    // direction is kept.
    if (totalDistance > 0.0f) direction_ = toFinish / totalDistance;
    measured_ = true;
    return true;
}

void levelProgressBar::Start() {
    if (progressBar) progressBar->SetFillAmount(0.0f);
    MeasureTrack();
}

void levelProgressBar::Update() {
    if (!measured_ && !MeasureTrack()) return;
    GameManager* manager = Manager();
    if (!manager || !manager->Player || !manager->FinishLine) return;
    const glm::vec3 toFinish = manager->FinishLine->transform().position() - manager->Player->transform().position();
    distanceToFinish = glm::length(toFinish);
    // Straight-line distance grows again beyond the finish; past it the bar must stay full.
    if (glm::dot(toFinish, direction_) < 0.0f) distanceToFinish = -distanceToFinish;
    // A start on the finish line has nothing left to run.
    progress = totalDistance > 0.0f ? std::clamp(1.0f - distanceToFinish / totalDistance, 0.0f, 1.0f) : 1.0f;
    if (progressBar) {
        const float fill = progressBar->fillAmount();
        // The clamp keeps a long frame from overshooting: 0.02 s closes 4% of the gap, and 0.5 s
        // or more lands exactly on `progress`.
        const float factor = std::clamp(2.0f * engine::Time::deltaTime(), 0.0f, 1.0f);
        progressBar->SetFillAmount(fill + (progress - fill) * factor);
    }
}

void levelProgressBar::Reflect(engine::TypeBuilder<levelProgressBar>& t) {
    t.Field("progressBar", &levelProgressBar::progressBar)
        .Field("totalDistance", &levelProgressBar::totalDistance)
        .Field("distanceToFinish", &levelProgressBar::distanceToFinish)
        .Field("progress", &levelProgressBar::progress);
}

void LevelId_Text::OnEnable() {
    if (!txt) return;
    // The visible id counts from zero here: with offset 0, id 8 gives "09" and id 9 gives "10".
    const int n = SaturatingAdd(SaturatingAdd(GameData::VisibleLevelId(), offset), 1);
    txt->text = PreString + (n > 9 ? "" : "0") + std::to_string(n);
}

void LevelId_Text::Reflect(engine::TypeBuilder<LevelId_Text>& t) {
    t.Field("txt", &LevelId_Text::txt).Field("PreString", &LevelId_Text::PreString).Field("offset", &LevelId_Text::offset);
}

}  // namespace game
