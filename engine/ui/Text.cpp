// Text: its reflection table.
#include "engine/ui/Text.h"

#include "engine/data/Reflection.h"

namespace engine {

// Lists the Text fields that data can name, after ReflectGraphic() has added color and
// raycastTarget, which Text shares with other graphics.
void Text::Reflect(TypeBuilder<Text>& t) {
    ReflectGraphic(t);
    t.Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("bold", &Text::bold)
        .Field("outline", &Text::outline)
        .Field("outlineColor", &Text::outlineColor);
}

}  // namespace engine
