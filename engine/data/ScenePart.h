// Scene parts: an object tree written once (the level HUD, say) and included by every scene that
// shows it. Unlike a template, a part is laid into the including file before anything is read,
// so its references ("GameManager", "Canvas/Settings") resolve in that file, as if written there.
//
//   {"name": "Canvas", "include": "Level HUD",          // assets/parts/Level HUD.json
//    "children": [
//      {"name": "Tutorial", "children": [{"name": "Hint", "components": [{"type": "Text", "text": "Drag"}]}]},
//      {"name": "Meter", "remove": true},
//      {"name": "EndingSpin", "before": "Coins", ...}]}
//
// The including object's keys are laid over the part's object:
//   - plain keys (name, position, active, ...) replace the part's;
//   - each component entry patches the part's entry of the same type (the n-th entry of a type
//     patches the n-th), field by field; one the part lacks is added;
//   - each child patches the part's child of the same name, by these same rules; one the part
//     lacks is added after the part's children, or before the sibling its "before" names;
//     "remove": true drops the part's child of that name;
//   - a part may include another part; the outer one is laid over the inner one.
// A part file holds one object: {"object": {...}}.
#pragma once

#include <optional>
#include <string>

#include "engine/data/Reflection.h"

namespace engine {

class Resources;

/// How deeply parts may include parts.
inline constexpr int kMaxPartDepth = 16;

/// `over` laid over `base` (two object specs) by the rules above. "remove" and "before" keys
/// that found their child are used up; ones that found nothing stay for the reader to report.
Json MergeObjectSpec(Json base, const Json& over);

/// `spec` with its "include" (and those of the parts it names) laid out; nullopt with `error`
/// set when a part cannot be read, includes itself or nests deeper than kMaxPartDepth.
std::optional<Json> ExpandInclude(const Json& spec, Resources& resources, std::string& error);

}  // namespace engine
