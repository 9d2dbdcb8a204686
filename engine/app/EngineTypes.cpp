// The one place that registers every engine module's types with the reflection table.
#include "engine/anim/Anim.h"
#include "engine/app/Application.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderSystem.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Ui.h"

namespace engine {

void RegisterEngineTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterPhysicsTypes();
    RegisterTweenTypes();
    RegisterAnimTypes();
    RegisterUiTypes();
    RegisterRenderTypes();
}

}  // namespace engine
