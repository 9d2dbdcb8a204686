// Image: its reflection table; the fill amount goes through UnitFloat so data cannot overfill it.
#include "engine/ui/Image.h"

#include "engine/data/Reflection.h"
#include "engine/ui/UnitFloatCodec.h"

namespace engine {

void Image::Reflect(TypeBuilder<Image>& t) {
    ReflectGraphic(t);
    t.Field("sprite", &Image::sprite)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("preserveAspect", &Image::preserveAspect)
        .Field("fillAmount", &Image::fillAmount_)
        .Method("SetFillAmount", &Image::SetFillAmount);
}

}  // namespace engine
