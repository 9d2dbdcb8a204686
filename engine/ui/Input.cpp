// Input and Screen over the current world's UiInput.
#include "engine/ui/Input.h"

#include "engine/core/World.h"
#include "engine/ui/UiInput.h"

namespace engine {
namespace {
// Static front for game code: each call looks up the current world's UiInput and forwards to it,
// so no state is kept here and a change of current world takes effect on the next call. Position
// and button queries read pointer 0, while touchCount() counts held pointers of every id.
UiInput& Current() { return World::Current().Module<UiInput>(); }
}  // namespace

glm::vec2 Input::mousePosition() { return Current().pointerPosition(); }
glm::vec3 Input::mousePosition3() { return glm::vec3(Current().pointerPosition(), 0.0f); }
// Any button but 0 returns false before the world is looked up.
bool Input::GetMouseButton(int button) { return button == 0 && Current().pointerHeld(); }
bool Input::GetMouseButtonDown(int button) { return button == 0 && Current().pointerPressed(); }
bool Input::GetMouseButtonUp(int button) { return button == 0 && Current().pointerReleased(); }
int Input::touchCount() { return Current().heldPointerCount(); }
void Input::Inject(const PointerEvent& event) { Current().Inject(event); }

int Screen::width() { return Current().screenSize().width; }
int Screen::height() { return Current().screenSize().height; }
ScreenSize Screen::size() { return Current().screenSize(); }
void Screen::SetSize(int width, int height) { Current().SetScreenSize({width, height}); }

}  // namespace engine
