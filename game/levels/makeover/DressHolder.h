// The bride's dress pieces, five lists of objects on her figure, and the copy of her dress kept
// in the save store: saved at the finish line of a bride level and put back on by GetPrevious.
// A piece is saved by its place in its list; the catalogue's pieces of a group are the same
// objects in the same order.
//
// Stored integers (a key never written reads 0): "isDresSaved" (1 after a save, 0 after it was
// put back), "PreviousHair", "PreviousShoes", "PreviousCrown", "PreviousUpperBody",
// "PreviousSkirt". Every read and write goes to the store at once.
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
    /// Put the saved dress on when the figure first runs, if one is saved (a scene that shows
    /// the bride as she left her last bride level). Off by default: nothing is restored.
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
    static void SaveShown(const Pieces& pieces, std::string_view key);
    static void ShowAt(const Pieces& pieces, std::string_view key);
};

}  // namespace game
