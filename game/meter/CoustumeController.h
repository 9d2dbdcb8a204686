// The mother's five costumes, one per grade of the alignment meter (index 0 Evil … 4 Angel). The
// controller shows the costume of her grade, plays the change (confetti and a fanfare when she
// rises, a puff and a curse when she falls), stores her look so that a later scene can dress her
// the same way, and fires the costume's own event, which the scenes bind to a Mother reaction.
//
//   Coustume_Types   one combination: objects shown and hidden together
//   Coustume         one costume: its combinations and the counter that picks the next one
//   CoustumeData     a costume with its display name and event
//   CoustumeController
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/SceneEvent.h"
#include "game/core/LevelParts.h"

namespace engine {
template <class C>
class TypeBuilder;
}

namespace game {

struct Coustume_Types {
    std::vector<engine::Ref<engine::GameObject>> Parts;

    void Active(bool action) const;

    static void Reflect(engine::TypeBuilder<Coustume_Types>& t);
};

class Coustume : public engine::Component {
public:
    /// The variants of the costume; at least one.
    std::vector<Coustume_Types> Combinations;
    /// Activation counter that picks the next combination. Starts at 0.
    int count = 0;

    /// Hides every combination and, with `action`, shows the next one. Each activation moves the
    /// counter on by two and stores the combination after the one shown (GameData.MotherClothType).
    void Active(bool action);
    /// Hides every combination and, with `action`, shows combination `ind`; 0 restarts the counter.
    void Active(bool action, int ind);

    static void Reflect(engine::TypeBuilder<Coustume>& t);

private:
    void HideAll() const;
};

struct CoustumeData {
    engine::Ref<Coustume> cloth;
    /// Shown on the alignment bar's label while she wears it.
    std::string Name;
    /// Fired when she changes into it; may be empty.
    engine::SceneEvent OnUpdate;

    static void Reflect(engine::TypeBuilder<CoustumeData>& t);
};

class CoustumeController : public CoustumeControllerBase {
public:
    /// Five entries in ClothCatergory order.
    std::vector<CoustumeData> Data;
    /// Dress her from the stored look instead of the level's starting grade.
    bool getfromPrevious = false;
    /// The starting costume, taken from the level.
    int startIndex = 0;
    /// The costume worn before the last change; -1 before the first.
    int previousIndex = -1;

    /// Changes into costume `ind` with its effects; the costume already worn changes nothing.
    void UpdatePlayer(int ind);
    /// Shows costume `index` (none for -1) without effects, and its name on the bar.
    void Active(int index);
    /// Shows combination `count` of costume `index` (none for -1).
    void ActiveWithCount(int index, int count);

    void Start() override;

    static void Reflect(engine::TypeBuilder<CoustumeController>& t);

private:
    Coustume* Cloth(int index) const;
    void HideAll() const;
};

}  // namespace game
