// The snatch-run crowd: the chasers in the order they joined, held to a limit, and now and then
// an emoji over one of them. Its two notices (from CrowdBase) stop every chaser: the finish line
// raises OnLvlFinish, a catch or a killing hurdle raises OnPlayerStop.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "game/runner/CrowdBase.h"

namespace engine {
template <class C>
class TypeBuilder;
}

namespace game {

class Civillian;

class CrowdManager : public CrowdBase {
public:
    /// Seconds between emojis.
    static constexpr float kEmojiSeconds = 3.0f;

    /// The limit: the list holds at most totalCount + 1 chasers.
    int totalCount = 0;
    /// The chasers, in the order they joined.
    std::vector<engine::Ref<Civillian>> civillians;
    /// Seconds since the last emoji.
    float timeToSpawnRandomParticle = 0.0f;
    /// Index of the chaser whose emoji was shown last.
    int a = 0;

    /// Adds `civil` as the newest chaser (moving it to the end if it is listed already). When the
    /// list is full, the newest chaser so far stops where it is and leaves.
    void Remove_Add_Last(Civillian* civil);
    /// Takes `civil` off the list, if it is on it.
    void RemoveItem(Civillian* civil);
    /// More than totalCount chasers.
    bool isLimitExceed() const;
    /// Empties the list without stopping anyone.
    void RemoveAll();

    void LateUpdate() override;

    static void Reflect(engine::TypeBuilder<CrowdManager>& t);

private:
    void DropGone();
};

}  // namespace game
