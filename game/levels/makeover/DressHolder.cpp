// The bride's dress pieces and their saved copy.
#include "game/levels/makeover/DressHolder.h"

#include "engine/core/Random.h"
#include "engine/data/Reflection.h"
#include "engine/platform/Platform.h"
#include "game/core/GameData.h"
#include "game/levels/makeover/BrideMakeOverData.h"
#include "game/meter/MeterScene.h"

namespace game {
namespace {

// Remembers which dress piece is shown in each group as an integer place in the save store, and
// shows those pieces again later. SetPrevious writes the places and sets the saved flag; Start, on
// a figure with wearSavedDress, checks that flag and calls GetPrevious, which shows the pieces and
// clears it. AutoDress takes another path, dressing her through the bride catalogue. Stored
// numbers are list positions, so reordering a list changes which piece a saved number means.
constexpr std::string_view kSaved = "isDresSaved";
constexpr std::string_view kSkirt = "PreviousSkirt";
constexpr std::string_view kHair = "PreviousHair";
constexpr std::string_view kUpperBody = "PreviousUpperBody";
constexpr std::string_view kShoes = "PreviousShoes";
constexpr std::string_view kCrown = "PreviousCrown";

int Read(std::string_view key) { return engine::Platform::Store().GetInt(key, 0); }
void Write(std::string_view key, int value) { engine::Platform::Store().SetInt(key, value); }

void HideAll(const DressHolder::Pieces& pieces) {
    for (const auto& piece : pieces) SetShown(piece, false);
}

}  // namespace

// The flag has fixed bounds, 0 to 1, so they are applied here; the upper bound of a piece's place
// depends on its list and is applied in ShowAt.
int DressHolder::isDresSaved() { return GameData::ReadInRange(kSaved, 0, 0, 1); }
void DressHolder::SetisDresSaved(int value) { Write(kSaved, value); }
int DressHolder::PreviousSkirt() { return Read(kSkirt); }
void DressHolder::SetPreviousSkirt(int value) { Write(kSkirt, value); }
int DressHolder::PreviousHair() { return Read(kHair); }
void DressHolder::SetPreviousHair(int value) { Write(kHair, value); }
int DressHolder::PreviousUpperBody() { return Read(kUpperBody); }
void DressHolder::SetPreviousUpperBody(int value) { Write(kUpperBody, value); }
int DressHolder::PreviousShoes() { return Read(kShoes); }
void DressHolder::SetPreviousShoes(int value) { Write(kShoes, value); }
int DressHolder::PreviousCrown() { return Read(kCrown); }
void DressHolder::SetPreviousCrown(int value) { Write(kCrown, value); }

void DressHolder::DisableAllSkirt() { HideAll(Skirt); }
void DressHolder::DisableAllHairs() { HideAll(Hairs); }
void DressHolder::DisableAllUpperBody() { HideAll(UpperBody); }
void DressHolder::DisableAllShoes() { HideAll(Shoes); }
void DressHolder::DisableAllCrowns() { HideAll(Crowns); }

// The loop runs to the end, so with places 1 and 3 shown it writes 1, then 3, and 3 remains. A
// piece under an inactive parent counts as hidden, so the figure herself must be active when her
// dress is saved.
void DressHolder::SaveShown(const Pieces& pieces, std::string_view key) {
    for (std::size_t i = 0; i < pieces.size(); ++i)
        if (const engine::GameObject* piece = pieces[i].get(); piece && piece->activeInHierarchy())
            Write(key, static_cast<int>(i));
}

void DressHolder::SetPrevious() {
    SaveShown(Hairs, kHair);
    SaveShown(Shoes, kShoes);
    SaveShown(Crowns, kCrown);
    SaveShown(UpperBody, kUpperBody);
    SaveShown(Skirt, kSkirt);
    // Set last, so the flag goes up only after the places it vouches for are written.
    SetisDresSaved(1);
}

// A stored place from an older figure (or a damaged save) may lie outside the list: the nearest
// piece is shown and stored instead.
void DressHolder::ShowAt(const Pieces& pieces, std::string_view key) {
    // An empty list would make the upper bound below -1, leaving no valid place to index.
    if (pieces.empty()) return;
    // With four pieces the bounds are 0 to 3, so a stored 7 shows piece 3.
    const int at = GameData::ReadInRange(key, 0, 0, static_cast<int>(pieces.size()) - 1);
    SetShown(pieces[static_cast<std::size_t>(at)], true);
}

void DressHolder::GetPrevious() {
    ShowAt(Hairs, kHair);
    ShowAt(Crowns, kCrown);
    ShowAt(Shoes, kShoes);
    ShowAt(UpperBody, kUpperBody);
    ShowAt(Skirt, kSkirt);
    SetisDresSaved(0);
}

void DressHolder::AutoDress(bool auto_) {
    GameManager* manager = meter::Manager();
    auto* catalogue = manager ? dynamic_cast<BrideMakeOverData*>(manager->brideMakeOverData.get()) : nullptr;
    if (!catalogue) return;
    int index = 0;
    if (auto_) {
        const int count = static_cast<int>(catalogue->Skirt.size());
        // Without a skirt there is no index to draw.
        if (count == 0) return;
        index = engine::Random::Range(0, count);
    } else {
        const LevelProperty* level = manager->CurrentLevel();
        if (!level) return;
        index = level->startBrideClothIndex;
    }
    // The level's index is not checked here, since UpdateItem ignores one outside the group: index
    // 9 with five skirts leaves her as she is.
    catalogue->UpdateItem(BrideMakeOverType::Skirt, index);
}

void DressHolder::Start() {
    if (wearSavedDress && isDresSaved() == 1) GetPrevious();
}

void DressHolder::Reflect(engine::TypeBuilder<DressHolder>& t) {
    t.Field("Hairs", &DressHolder::Hairs)
        .Field("Shoes", &DressHolder::Shoes)
        .Field("Crowns", &DressHolder::Crowns)
        .Field("Skirt", &DressHolder::Skirt)
        .Field("UpperBody", &DressHolder::UpperBody)
        .Field("wearSavedDress", &DressHolder::wearSavedDress)
        .Method("SetPrevious", &DressHolder::SetPrevious)
        .Method("GetPrevious", &DressHolder::GetPrevious)
        .Method("AutoDress", &DressHolder::AutoDress)
        .Method("DisableAllSkirt", &DressHolder::DisableAllSkirt)
        .Method("DisableAllHairs", &DressHolder::DisableAllHairs)
        .Method("DisableAllUpperBody", &DressHolder::DisableAllUpperBody)
        .Method("DisableAllShoes", &DressHolder::DisableAllShoes)
        .Method("DisableAllCrowns", &DressHolder::DisableAllCrowns);
}

}  // namespace game
