// engine/data: reflection, data files and copies.
//
//   Reflection.h   per-type field and method tables (RegisterComponent, TypeBuilder)
//   SceneEvent.h   (target, method) calls set in data, plus code listeners
//   ObjectReader.h object trees from JSON, with references by id, path or resource
//   Resources.h    templates by resource path, cached, sync or async
//   ScenePart.h    object trees written once and included by many files
//   Instantiate.h  deep copies with inner references remapped
//   StateDump.h    state as JSON and its hash, for replays and regression checks
//   Project.h      build.json, scene files and the assets folder
#pragma once

#include "engine/data/Instantiate.h"
#include "engine/data/ObjectReader.h"
#include "engine/data/Project.h"
#include "engine/data/Reflection.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneEvent.h"
#include "engine/data/ScenePart.h"
#include "engine/data/StateDump.h"
