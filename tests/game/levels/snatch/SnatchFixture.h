// A snatch-run level for the tests: the track test level (project templates, services, a flat
// lane with its surface at 0, the running mother with the baby and the bag, the meter and the
// fail screen) made a snatch run, with the crowd, the prop catalogue of every shipped prop
// template, and a main camera behind the start. Civilians and props are copies of the shipped
// templates under Snatch/, run into as the player would.
#pragma once

#include <string>
#include <vector>

#include "game/levels/snatch/Civillian.h"
#include "game/levels/snatch/CrowdManager.h"
#include "game/levels/snatch/NaughtySpawner.h"
#include "tests/game/runner/TrackFixture.h"

namespace game::testing {

class SnatchTest : public TrackTest {
protected:
    SnatchTest();

    /// The snatch run with the crowd's limit `totalCount`, standing at the start.
    void OpenSnatch(int totalCount = 2);
    /// A copy named `name` of the civilian template `path` at `at`, facing the start.
    Civillian* PlaceCivilian(const std::string& path, glm::vec3 at, const std::string& name = "Civilian");
    /// A prop spawner of `type` at `at`, run as level content runs.
    NaughtySpawner* PlaceSpawner(SnatchType type, glm::vec3 at, float yPos = 0.0f, glm::vec3 rotation = glm::vec3(0.0f));
    /// Makes `c` a chaser now (as the crowd's newest) running at `speed` straight at the player.
    void MakeChaser(Civillian& c, float speed);
    /// Runs the given seconds.
    void Wait(float seconds) { tw.RunSeconds(seconds); }

    /// The crowd's chasers, by object name, in order.
    std::vector<std::string> Chasers() const;
    static bool Shown(const engine::Ref<engine::GameObject>& o) { return o && o->activeInHierarchy(); }
    static std::string State(const Civillian& c) { return c.anim ? c.anim->currentState() : ""; }
    glm::vec3 At() const { return player->transform().position(); }
    bool Failed() const { return failScreen->activeSelf(); }

    CrowdManager* crowd = nullptr;
    SnatchData* table = nullptr;
    engine::GameObject* camera = nullptr;
};

}  // namespace game::testing
