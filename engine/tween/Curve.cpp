// Curve evaluation and its data codec.
#include "engine/tween/Curve.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/data/Reflection.h"

namespace engine {

// Builds, evaluates and edits a keyframed curve, and converts it to and from data. Evaluation
// relies on keys_ being in time order: the constructor sorts, AddKey inserts in place, and
// Evaluate finds its segment by binary search. Reading fills a temporary curve first, then sorts
// the keys and smooths those given without tangents.
Curve::Curve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

Curve Curve::Linear(float t0, float v0, float t1, float v1) {
    // Two keys at the same time would divide by zero, so they get flat tangents. With both
    // tangents equal to the slope the Hermite form becomes a straight line: Linear(0, 0, 2, 4) has
    // slope 2 and gives 1 at time 0.5.
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return Curve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

Curve Curve::EaseInOut(float t0, float v0, float t1, float v1) { return Curve({{t0, v0, 0, 0}, {t1, v1, 0, 0}}); }

Curve Curve::Constant(float value) { return Curve({{0.0f, value, 0, 0}, {1.0f, value, 0, 0}}); }

float Curve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // The first key after `time`; the one before it starts the segment.
    const auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                       [](float t, const Keyframe& k) { return t < k.time; });
    // Time now lies strictly between the first and last key, so both neighbours exist. Among keys
    // of equal time the search passes them all, so with keys at 0, 1, 1 and 2 the later key at 1
    // starts the segment.
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    const float span = b.time - a.time;
    if (span <= 0.0f) return b.value;
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;  // a stepped key
    const float s = (time - a.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    // Hermite basis; tangents are slopes per unit of time, so they scale with the key interval.
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    // For EaseInOut(0, 0, 2, 10) at time 0.5, s is 0.25 and h01 is 0.15625; the tangents are zero,
    // so the result is 1.5625.
    return h00 * a.value + h10 * a.outTangent * span + h01 * b.value + h11 * b.inTangent * span;
}

std::size_t Curve::AddKey(const Keyframe& key) {
    const auto at = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                                     [](float t, const Keyframe& k) { return t < k.time; });
    const auto inserted = keys_.insert(at, key);  // may reallocate: take begin() only after it
    return static_cast<std::size_t>(inserted - keys_.begin());
}

void Curve::SmoothTangents(std::size_t index) {
    if (index >= keys_.size()) return;
    const std::size_t lo = index > 0 ? index - 1 : index;
    const std::size_t hi = index + 1 < keys_.size() ? index + 1 : index;
    // Keys at times 0, 1, 3 with values 0, 5, 6 give the middle one a slope of 6 / 3 = 2. A lone
    // key, or neighbours sharing one time, gives 0.
    const float span = keys_[hi].time - keys_[lo].time;
    const float slope = span > 0.0f ? (keys_[hi].value - keys_[lo].value) / span : 0.0f;
    keys_[index].inTangent = slope;
    keys_[index].outTangent = slope;
}

void Keyframe::Reflect(TypeBuilder<Keyframe>& t) {
    t.Field("time", &Keyframe::time)
        .Field("value", &Keyframe::value)
        .Field("inTangent", &Keyframe::inTangent)
        .Field("outTangent", &Keyframe::outTangent);
}

void Curve::Reflect(TypeBuilder<Curve>& t) { t.Field("keys", &Curve::keys_); }

// --- codec ---

bool FieldCodec<Curve, void>::Read(Curve& out, const Json& v, ReadContext& ctx) {
    Curve read;
    // A failed read returns before `out` is assigned, so the caller's curve stays as it was.
    if (!detail::ReadStruct(TypeRegistry::Instance().Find(typeid(Curve)), &read, v, ctx)) return false;

    // Keys written by hand are often just (time, value): those get smooth tangents, which needs
    // their neighbours in time order first.
    const Json* keys = v.contains("keys") ? &v["keys"] : nullptr;
    std::vector<std::pair<Keyframe, bool>> marked;
    for (std::size_t i = 0; i < read.keys().size(); ++i) {
        const Json& k = (*keys)[i];
        // Pairing by index works only while the keys are still in file order, hence before the
        // sort. A key with just one of its tangents is not smoothed.
        marked.emplace_back(read.keys()[i], !k.contains("inTangent") && !k.contains("outTangent"));
    }
    std::stable_sort(marked.begin(), marked.end(), [](const auto& a, const auto& b) { return a.first.time < b.first.time; });
    std::vector<Keyframe> sorted;
    for (const auto& [key, _] : marked) sorted.push_back(key);
    // The constructor's stable sort leaves sorted keys where they are, so marked[i] still
    // describes key i below.
    Curve curve(std::move(sorted));
    for (std::size_t i = 0; i < marked.size(); ++i)
        if (marked[i].second) curve.SmoothTangents(i);
    out = std::move(curve);
    return true;
}

Json FieldCodec<Curve, void>::Write(const Curve& v, WriteContext& ctx) {
    return detail::WriteStruct(TypeRegistry::Instance().Find(typeid(Curve)), &v, ctx);
}

}  // namespace engine
