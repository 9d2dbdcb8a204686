// The bride's dress pieces, five lists of objects on her figure, and the copy of her dress kept
// in the save store: saved at the finish line of a bride level and put back on by GetPrevious.
// A piece is saved by its place in its list; the catalogue's pieces of a group are the same
// objects in the same order.
//
// Stored integers (a key never written reads 0): "isDresSaved" (1 after a save, 0 after it was
// put back), "PreviousHair", "PreviousShoes", "PreviousCrown", "PreviousUpperBody",
// "PreviousSkirt", and "PreviousDressGroups" (which groups had a piece shown at the last save,
// one bit per BrideMakeOverType; -1 before any save). Every read and write goes to the store at
// once.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/core/LevelParts.h"

namespace engine {
template <class C>
class TypeBuilder;
}

namespace game {

class DressHolder : public DressHolderBase {
public:
    using Pieces = std::vector<engine::Ref<engine::GameObject>>;

    // The pieces of each group; a list may hold empty places.
    Pieces Hairs;
    Pieces Shoes;
    Pieces Crowns;
    Pieces Skirt;
    Pieces UpperBody;
    /// A wedding bride: when the figure first runs she puts on the dress saved by the last bride
    /// level, the groups she wore then and no others, and it stays saved for a restart and the
    /// next wedding. With no dress saved she wears the current level's startBrideClothIndex
    /// skirt. Either way she starts dressed: no pick, no meter change. Off by default.
    bool wearSavedDress = false;

    static int isDresSaved();
    static void SetisDresSaved(int value);
    static int PreviousSkirt();
    static void SetPreviousSkirt(int value);
    static int PreviousHair();
    static void SetPreviousHair(int value);
    static int PreviousUpperBody();
    static void SetPreviousUpperBody(int value);
    static int PreviousShoes();
    static void SetPreviousShoes(int value);
    static int PreviousCrown();
    static void SetPreviousCrown(int value);
    /// Bit 1 << BrideMakeOverType of each group shown at the last save; -1 before any save.
    static int PreviousDressGroups();

    /// Hide every piece of one list.
    void DisableAllSkirt();
    void DisableAllHairs();
    void DisableAllUpperBody();
    void DisableAllShoes();
    void DisableAllCrowns();

    /// Stores the place of the shown piece of each list (the last one when several are shown; a
    /// list with none shown keeps its stored place), then "isDresSaved" 1.
    void SetPrevious() override;
    /// Shows the saved piece of each list, hiding nothing; a stored place outside its list is
    /// skipped. Then "isDresSaved" 0.
    void GetPrevious();
    /// Dresses her with one catalogue skirt: a random one with `auto_`, otherwise the current
    /// level's startBrideClothIndex. The pick moves the meter as a touched item does.
    void AutoDress(bool auto_);

    void Start() override;

    static void Reflect(engine::TypeBuilder<DressHolder>& t);

private:
    /// True when a piece of the list is shown; its place is then stored under `key`.
    static bool SaveShown(const Pieces& pieces, std::string_view key);
    static void ShowAt(const Pieces& pieces, std::string_view key);
    void WearSaved();
    void WearStartSkirt();
};

}  // namespace game
