// A small UI world for the tests: a canvas on the default 1080 × 1920 screen (one canvas unit per
// pixel), nodes placed by anchors, and a handler that journals every pointer event it receives.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/Ui.h"
#include "tests/support/TestWorld.h"

namespace engine::testing {

using Journal = std::vector<std::string>;

/// Writes "<object>.Down", ".Up", ".Click", ".Drag" into a journal and keeps the events.
class PointerLog : public Component, public PointerHandler {
public:
    Journal* journal = nullptr;
    std::vector<PointerEvent> events;

    void OnPointerDown(const PointerEvent& e) override { Note("Down", e); }
    void OnPointerUp(const PointerEvent& e) override { Note("Up", e); }
    void OnPointerClick(const PointerEvent& e) override { Note("Click", e); }
    void OnDrag(const PointerEvent& e) override { Note("Drag", e); }

private:
    void Note(const char* what, const PointerEvent& e) {
        events.push_back(e);
        if (journal) journal->push_back(gameObject().name() + "." + what);
    }
};

struct Placement {
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 size{100.0f};
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
};

/// Test names for parameterised cases, from their `what`.
struct CaseName {
    template <class Info>
    std::string operator()(const Info& info) const {
        std::string name = info.param.what;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    }
};

namespace {
/// Failure messages name a parameterised case by its `what` instead of dumping its bytes. (The
/// cases live in each test file's unnamed namespace, which is this one, so lookup finds it.)
template <class Case>
    requires requires(const Case& c) { std::string(c.what); }
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.what;
}
}  // namespace

class UiTest : public ::testing::Test {
protected:
    GameObject* MakeCanvas(const std::string& name = "Canvas", int sortOrder = 0) {
        GameObject* o = tw.Create(name);
        o->AddComponent<Canvas>()->sortOrder = sortOrder;
        return o;
    }
    GameObject* Node(GameObject* parent, const std::string& name, const Placement& p = {}) {
        GameObject* o = tw.Create(name);
        o->transform().SetParent(&parent->transform(), false);
        auto* node = o->AddComponent<RectNode>();
        node->anchoredPosition = p.anchoredPosition;
        node->sizeDelta = p.size;
        node->anchorMin = p.anchorMin;
        node->anchorMax = p.anchorMax;
        node->pivot = p.pivot;
        return o;
    }
    /// A node with an Image (a raycast target) and a PointerLog.
    GameObject* Target(GameObject* parent, const std::string& name, const Placement& p = {}) {
        GameObject* o = Node(parent, name, p);
        o->AddComponent<Image>();
        Listen(o);
        return o;
    }
    PointerLog* Listen(GameObject* o) {
        auto* log = o->AddComponent<PointerLog>();
        log->journal = &journal;
        return log;
    }
    static glm::vec2 CenterOf(GameObject* o) { return o->GetComponent<RectNode>()->screenRect().center(); }

    void Inject(PointerEventKind kind, glm::vec2 at, int id = 0) { tw.world().Module<UiInput>().Inject({kind, id, at}); }
    void Press(glm::vec2 at, int id = 0) { Inject(PointerEventKind::Down, at, id); }
    void MoveTo(glm::vec2 at, int id = 0) { Inject(PointerEventKind::Move, at, id); }
    void Release(glm::vec2 at, int id = 0) { Inject(PointerEventKind::Up, at, id); }
    /// Down and up at one point, routed in one frame.
    void Tap(glm::vec2 at) {
        Press(at);
        Release(at);
        tw.Step();
    }

    Journal journal;  // outlives the world
    TestWorld tw;
};

}  // namespace engine::testing
