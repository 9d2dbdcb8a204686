// engine/core: objects, transforms, components and their lifecycle, scenes, time, routines,
// events and the random generator. Everything the game builds on; knows nothing of the game.
//
//   World          one running game: objects, the frame (World::Step), modules
//   GameObject     name, tag, layer, active flag, Transform and components
//   Component      lifecycle hooks, enabled flag, routines
//   Ref<T>         weak handle that reads as null once its target is deleted
//   SceneManager   build list, LoadScene / LoadSceneAsync, DontDestroyOnLoad
//   Time, Random   clock and the seedable generator of the current world
//   LayerTable     the 32 named layers and the known tags
//   Routine        coroutines: Wait, WaitRealtime, NextFrame, EndOfFrame, WaitUntil, Delay
//   Event<...>     code-only listeners
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
