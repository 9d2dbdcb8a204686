// How a UnitFloat field is read from data: any number, clamped into 0..1 on the way in.
#pragma once

#include "engine/data/Reflection.h"
#include "engine/ui/UiTypes.h"

namespace engine {

template <>
struct FieldCodec<UnitFloat> {
    static bool Read(UnitFloat& out, const Json& v, ReadContext& ctx) {
        float value = 0.0f;
        if (!FieldCodec<float>::Read(value, v, ctx)) return false;
        out = value;
        return true;
    }
    static Json Write(const UnitFloat& v, WriteContext&) { return v.value(); }
};

}  // namespace engine
