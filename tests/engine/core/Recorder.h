// A component that writes every hook it receives into a shared journal, for lifecycle tests.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Core.h"

namespace engine::testing {

using Journal = std::vector<std::string>;

class Recorder : public Component {
public:
    Journal* journal = nullptr;
    std::string label;

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { if (recordFrames) Note("FixedUpdate"); }
    void Update() override { if (recordFrames) Note("Update"); }
    void LateUpdate() override { if (recordFrames) Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    bool recordFrames = false;

private:
    void Note(const char* hook) {
        if (journal) journal->push_back(label.empty() ? hook : label + "." + hook);
    }
};

/// Adds a Recorder that writes to `journal`; the object's name labels the entries.
inline Recorder* AddRecorder(GameObject& object, Journal& journal) {
    // Inside a construction, so that the journal is set before Awake runs.
    object.world().BeginConstruction();
    auto* r = object.AddComponent<Recorder>();
    r->journal = &journal;
    r->label = object.name();
    object.world().EndConstruction();
    return r;
}

}  // namespace engine::testing
