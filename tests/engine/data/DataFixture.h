// Components and a temporary assets folder shared by the data tests.
#pragma once

#include <filesystem>
#include <string>

#include "engine/data/Data.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"

namespace engine::testing {

enum class Kind { Good, Bad };

struct Entry {
    int index = 0;
    float value = 0.0f;
    Kind kind = Kind::Good;
    Ref<GameObject> item;
    static void Reflect(TypeBuilder<Entry>& t) {
        t.Field("index", &Entry::index).Field("value", &Entry::value).Field("kind", &Entry::kind).Field("item", &Entry::item);
    }
};

struct Door : Component {
    float speed = 2.0f;
    int count = 0;
    bool open = false;
    std::string label;
    glm::vec3 offset{0.0f};
    glm::quat turn{1, 0, 0, 0};
    Kind kind = Kind::Good;
    Ref<GameObject> frame;
    Ref<Door> partner;
    std::vector<Ref<GameObject>> hinges;
    std::vector<Entry> entries;
    SceneEvent onOpen;
    int opened = 0;        // not reflected: copies start from 0
    float lastSpeed = 0.0f;

    void Open() { ++opened; }
    void SetSpeed(float s) { lastSpeed = s; }

    static void Reflect(TypeBuilder<Door>& t) {
        t.Field("speed", &Door::speed)
            .Field("count", &Door::count)
            .Field("open", &Door::open)
            .Field("label", &Door::label)
            .Field("offset", &Door::offset)
            .Field("turn", &Door::turn)
            .Field("kind", &Door::kind)
            .Field("frame", &Door::frame)
            .Field("partner", &Door::partner)
            .Field("hinges", &Door::hinges)
            .Field("entries", &Door::entries)
            .Field("onOpen", &Door::onOpen)
            .Method("Open", &Door::Open)
            .Method("SetSpeed", &Door::SetSpeed);
    }
};

/// Registers the test types (once per process).
void RegisterDataTestTypes();

/// A world with the test types registered and a temporary assets folder with build.json.
class DataTest : public ::testing::Test {
protected:
    DataTest();

    /// Writes `text` to assets/<relative>.
    void WriteFile(const std::string& relative, const std::string& text) { root.Write(relative, text); }
    /// Builds objects from a JSON text into the active scene; empty on failure.
    std::vector<GameObject*> Build(const std::string& json, std::string* errors = nullptr);

    TempFolder root;
    TestWorld tw;
};

}  // namespace engine::testing
