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

constexpr std::string_view kSaved = "isDresSaved";
constexpr std::string_view kSkirt = "PreviousSkirt";
constexpr std::string_view kHair = "PreviousHair";
constexpr std::string_view kUpperBody = "PreviousUpperBody";
constexpr std::string_view kShoes = "PreviousShoes";
constexpr std::string_view kCrown = "PreviousCrown";
constexpr std::string_view kGroups = "PreviousDressGroups";

int Bit(BrideMakeOverType group) { return 1 << static_cast<int>(group); }

int Read(std::string_view key) { return engine::Platform::Store().GetInt(key, 0); }
void Write(std::string_view key, int value) { engine::Platform::Store().SetInt(key, value); }

void HideAll(const DressHolder::Pieces& pieces) {
    for (const auto& piece : pieces) SetShown(piece, false);
}

}  // namespace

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
int DressHolder::PreviousDressGroups() { return engine::Platform::Store().GetInt(kGroups, -1); }

void DressHolder::DisableAllSkirt() { HideAll(Skirt); }
void DressHolder::DisableAllHairs() { HideAll(Hairs); }
void DressHolder::DisableAllUpperBody() { HideAll(UpperBody); }
void DressHolder::DisableAllShoes() { HideAll(Shoes); }
void DressHolder::DisableAllCrowns() { HideAll(Crowns); }

bool DressHolder::SaveShown(const Pieces& pieces, std::string_view key) {
    bool shown = false;
    for (std::size_t i = 0; i < pieces.size(); ++i)
        if (const engine::GameObject* piece = pieces[i].get(); piece && piece->activeInHierarchy()) {
            Write(key, static_cast<int>(i));
            shown = true;
        }
    return shown;
}

// A group with nothing shown keeps its stored place; the group bits say it was not worn, so
// that a bride who ran barefoot does not get her old shoes back at the wedding.
void DressHolder::SetPrevious() {
    int groups = 0;
    if (SaveShown(Hairs, kHair)) groups |= Bit(BrideMakeOverType::Hairs);
    if (SaveShown(Shoes, kShoes)) groups |= Bit(BrideMakeOverType::Shoes);
    if (SaveShown(Crowns, kCrown)) groups |= Bit(BrideMakeOverType::Crown);
    if (SaveShown(UpperBody, kUpperBody)) groups |= Bit(BrideMakeOverType::UpperBody);
    if (SaveShown(Skirt, kSkirt)) groups |= Bit(BrideMakeOverType::Skirt);
    Write(kGroups, groups);
    SetisDresSaved(1);
}

// A stored place from an older figure (or a damaged save) may lie outside the list: the nearest
// piece is shown and stored instead.
void DressHolder::ShowAt(const Pieces& pieces, std::string_view key) {
    if (pieces.empty()) return;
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
        if (count == 0) return;
        index = engine::Random::Range(0, count);
    } else {
        const LevelProperty* level = manager->CurrentLevel();
        if (!level) return;
        index = level->startBrideClothIndex;
    }
    catalogue->UpdateItem(BrideMakeOverType::Skirt, index);
}

// Unlike GetPrevious the dress stays saved: a restart of the wedding, or the next one, shows it
// again. A save from before the group bits were kept puts every group back.
void DressHolder::WearSaved() {
    const int groups = PreviousDressGroups();
    auto wore = [groups](BrideMakeOverType group) { return groups < 0 || (groups & Bit(group)) != 0; };
    if (wore(BrideMakeOverType::Hairs)) ShowAt(Hairs, kHair);
    if (wore(BrideMakeOverType::Crown)) ShowAt(Crowns, kCrown);
    if (wore(BrideMakeOverType::Shoes)) ShowAt(Shoes, kShoes);
    if (wore(BrideMakeOverType::UpperBody)) ShowAt(UpperBody, kUpperBody);
    if (wore(BrideMakeOverType::Skirt)) ShowAt(Skirt, kSkirt);
}

void DressHolder::WearStartSkirt() {
    GameManager* manager = meter::Manager();
    const LevelProperty* level = manager ? manager->CurrentLevel() : nullptr;
    if (!level) return;
    const int index = level->startBrideClothIndex;
    if (index < 0 || index >= static_cast<int>(Skirt.size())) return;
    DisableAllSkirt();
    SetShown(Skirt[static_cast<std::size_t>(index)], true);
}

void DressHolder::Start() {
    if (!wearSavedDress) return;
    if (isDresSaved() == 1)
        WearSaved();
    else
        WearStartSkirt();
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
