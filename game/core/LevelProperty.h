// One level of a game scene: a light descriptor placed in the scene whose track content is loaded
// by resource path only when the level is chosen, and copied under the level's own object.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/core/ClothCatergory.h"
#include "game/core/LevelType.h"

namespace engine {
template <class C>
class TypeBuilder;
class ResourceRequest;
}

namespace game {

class LevelProperty : public engine::Component {
public:
    /// Resource path of the track content ("Tracks/BabyRaise/Level1"). Anything from the first
    /// "." on is dropped, and the field keeps the shortened path after the first load.
    std::string Path;
    /// Where the player stands at reset; also where the level progress bar starts.
    engine::Ref<engine::GameObject> StartingPosition;
    /// Copied from the level controller every time the level is spawned.
    LevelType levelType = LevelType::BrideMakeOver;
    /// The mother's costume at the start, unless her look is carried over.
    ClothCatergory startingMother = ClothCatergory::Evil;
    /// The copy of the track content while it exists.
    engine::Ref<engine::GameObject> obj;
    /// Coins paid when the level is completed.
    int RewardedCash = 0;
    /// The bride's starting dress in bride levels.
    int startBrideClothIndex = 0;

    /// Destroys the previous content copy, shows the level and starts loading its content. The
    /// copy appears under this object once the load is done; nothing waits for it. When the load
    /// brings nothing, the level controller is told (it plays another level).
    void Spawn();

    static void Reflect(engine::TypeBuilder<LevelProperty>& t);

private:
    void OnLoaded(engine::ResourceRequest& request);

    std::shared_ptr<engine::ResourceRequest> loading_;  // the latest spawn's load
};

}  // namespace game
