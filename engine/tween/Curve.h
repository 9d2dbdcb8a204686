// Curve: a keyframed float curve (time, value, tangents), evaluated the way common engines'
// animation curves are: cubic Hermite between keys, held flat before the first key and after the
// last. Tweens use one as a custom ease over normalized time; components keep them as data fields.
//
// In data: {"keys": [{"time": 0, "value": 0, "inTangent": 0, "outTangent": 2}, ...]}. A key given
// without either tangent gets a smooth slope through its neighbours.
#pragma once

#include <cstddef>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

template <class C>
class TypeBuilder;

struct Keyframe {
    float time = 0.0f;        ///< seconds, or normalized time for eases
    float value = 0.0f;
    float inTangent = 0.0f;   ///< slope (value per unit of time) arriving at the key
    float outTangent = 0.0f;  ///< slope leaving the key; an infinite one holds the value until the next key

    friend bool operator==(const Keyframe&, const Keyframe&) = default;
    static void Reflect(TypeBuilder<Keyframe>& t);
};

class Curve {
public:
    /// An empty curve evaluates to 0 everywhere.
    Curve() = default;
    /// Keys are sorted by time (keys of equal time keep their order: a jump in the curve).
    explicit Curve(std::vector<Keyframe> keys);

    /// A straight line from (t0, v0) to (t1, v1).
    static Curve Linear(float t0, float v0, float t1, float v1);
    /// From (t0, v0) to (t1, v1), starting and ending flat.
    static Curve EaseInOut(float t0, float v0, float t1, float v1);
    /// The same value everywhere.
    static Curve Constant(float value);

    float Evaluate(float time) const;

    const std::vector<Keyframe>& keys() const { return keys_; }
    bool empty() const { return keys_.empty(); }
    /// Inserts a key after those of the same or earlier time; returns its index.
    std::size_t AddKey(const Keyframe& key);
    /// Sets both tangents of key `index` to the slope through its neighbours (one-sided at the
    /// ends), which gives a smooth curve through the values.
    void SmoothTangents(std::size_t index);

    friend bool operator==(const Curve&, const Curve&) = default;
    static void Reflect(TypeBuilder<Curve>& t);

private:
    std::vector<Keyframe> keys_;
};

// --- data codec: the reflected fields, then keys put in time order and missing tangents smoothed ---

class ReadContext;
class WriteContext;
template <class T, class Enable>
struct FieldCodec;

template <>
struct FieldCodec<Curve, void> {
    static bool Read(Curve& out, const nlohmann::json& v, ReadContext& ctx);
    static nlohmann::json Write(const Curve& v, WriteContext& ctx);
};

}  // namespace engine
