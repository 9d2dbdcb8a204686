// The world the scene and resource targets load game data into, set up the way the program sets
// itself up for a headless run (every component type, platform services, null audio, the real
// project) with an in-memory save. It is built once and serves many inputs: an input is read from
// memory as the scene "Fuzz Scene" and the resource "Fuzz/Content", nothing is written to disk,
// and the templates the real data names stay loaded between inputs. What an input made is
// destroyed before the next one; every kInputsPerWorld inputs the world is made anew, so that
// what its services record (analytics events, toasts) cannot pile up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/World.h"

namespace fuzz {

class GameWorld {
public:
    static constexpr const char* kScene = "Fuzz Scene";
    static constexpr const char* kResource = "Fuzz/Content";
    static constexpr int kInputsPerWorld = 1000;

    /// The shared world, holding `data` as the text of kScene and kResource.
    static GameWorld& ForInput(const std::uint8_t* data, std::size_t size);

    engine::World& world() { return world_; }
    /// Runs `frames` headless frames.
    void Step(int frames);
    /// Destroys every object of the active and the persistent scene (after any scene load the
    /// input started) and forgets the resource read from it.
    void Clear();

private:
    GameWorld();

    engine::World world_;
    std::string input_;
    int inputs_ = 0;
};

}  // namespace fuzz
