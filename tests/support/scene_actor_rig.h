// A fixture for the scene's characters (heroine, crab): the real engine over
// the headless platform with the recording device, a folder pack with a small
// resource script ("actors_test.vrc") that declares every part they look up,
// and a resource manager over it installed as g_resMgr.
//
// Declared sizes (all on plain white pages):
//   VAF irvia0: 4 frames 60x80, hot spot (30, 40), FPS 8, LOOP
//   VAF irvia1: 35 frames 50x50, hot spot (20, 25); irvia2: 40 frames, FPS 40,
//   FWD (no loop); irvia3: 4 frames, LOOP
//   SPRITE fish_shadow 32x8, crab sprites 32x32, ANIMATION crab_* 4 frames of
//   16x16 at FPS 10 (claw1/claw2 and crab_morganie1 FWD, the rest LOOP)
//   "bubbles1.psi": a block that emits 100 a second for ever.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/draw/batch_types.h"
#include "support/recording_engine.h"

class vornResMgr;
class vornSprite;

struct RecordedQuad {
  const void* texture;  // the device texture drawn from (null: none)
  vornVertex v[4];
};

class SceneActorRig : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The quads drawn by `draw` inside one scene, in order.
  std::vector<RecordedQuad> Capture(const std::function<void()>& draw);
  // The device texture of a sprite, to tell the quads apart.
  static const void* TextureOf(const vornSprite* sprite);
  // The key goes down (and up) in this frame's input; NextFrame clears it.
  void PressKey(int vk);
  void MoveMouse(int x, int y);
  void NextFrame();

  RecordingEngine e;
  std::string folder;
  std::unique_ptr<vornResMgr> res;
};

// Vertex positions equal within a small tolerance.
void ExpectSameQuad(const RecordedQuad& actual, const RecordedQuad& expected);
