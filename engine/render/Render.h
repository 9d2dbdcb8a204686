// engine/render: drawing the scene and the UI.
//
//   RenderSystem.h   the world module that gathers a frame and hands it to the backend;
//                    RenderSettings (fog, ambient, sky material, quality, frame rate, resolution)
//   Renderer.h       backend interface, RenderStats, NullRenderer (counts, draws nothing)
//   GlRenderer.h     OpenGL 3.3 backend: scene target, outlines, distortion, UI, screenshots
//   Window.h         SDL window and GL context (offscreen driver without a display), pointer input
//   Mesh.h           generated primitives and their cache
//   Material.h       materials, overrides by property name, material files, MaterialLibrary
//   Texture.h        in-memory textures, gradients and sky ramps, built-in patterns, hex colours
//   MeshRenderer.h   a primitive with a material and overrides
//   Camera.h         Camera, DistortionEffect, Light
//   SceneLighting.h  a scene's sky, fog and ambient light from its data
//   TextureScroll.h  slides a renderer's texture (water stripes)
//   ParticleSystem.h CPU particles with presets (hearts, puffs, confetti, rain, wind, sparkles)
//   WorldRenderers.h LineRenderer, SpriteRenderer, TextMesh
//   SpriteAtlas.h    generated sprites (panels, icons, particles) by name
//   Font.h           DejaVu distance-field glyph atlas and text layout
//   UiBatch.h        UI image and text quads; UiDraw.h draws the canvases with them
//
// Set-up in a program with a picture:
//   std::string error;
//   auto window = engine::Window::Create({.width = 540, .height = 960}, error);   // outlives the world
//   world.Module<engine::RenderSystem>().SetRenderer(std::make_unique<engine::GlRenderer>(*window));
//   ... each frame: window->PollEvents(pointers); world.Step(dt);   // Step draws and presents
//   world.Module<engine::RenderSystem>().Screenshot("shot.png", 640, 480);
#pragma once

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneLighting.h"
#include "engine/render/TextureScroll.h"
#include "engine/render/Texture.h"
#include "engine/render/WorldRenderers.h"
