// VAF animations: trimmed frames spread over several page textures, each with
// its own page, rectangle and offset, described by a small text file:
//
//   ANIMATION {
//     TEXTURE = "image\hero"   // page prefix: pages are prefix + "%i.png"
//     HOTSPOT = 40, 90         // the anchor, in untrimmed frame coordinates
//     FRAMES = 12  FPS = 15  MODE = LOOP  BLEND = ALPHABLEND  COLOR = "FFFFFFFF"
//     RECT = page, offset x, offset y, x, y, w, h   // one per frame, in order
//   }
//
// Play rules are those of vornAnimation.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/draw/animation.h"
#include "engine/draw/sprite.h"
#include "engine/util/vorn_array.h"

struct vornVAFFrame {
  int32_t page;
  float offsetX, offsetY;  // the trimmed rectangle's corner in the untrimmed frame
  float x, y, w, h;        // the rectangle on its page, in texels
};

// What a VAF file says, before any page is loaded.
struct vornVafScript {
  char texturePrefix[64] = {};
  float hotX = 0.0f;
  float hotY = 0.0f;
  int32_t frames = 0;
  bool hasBlend = false;
  int32_t blend = 2;
  bool hasColor = false;
  uint32_t color = 0xFFFFFFFFu;
  bool hasMode = false;
  int32_t mode = VORN_ANIM_LOOP;
  bool hasFps = false;
  float fps = 0.0f;
  std::vector<vornVAFFrame> records;
};

// Reads a VAF text of length bytes (no terminator needed). Never fails: what
// the text does not say keeps its default.
void ParseVafScript(const char* text, int length, vornVafScript* out);
// Record n, or a zero record when the file gave fewer.
vornVAFFrame VafFrameAt(const vornArray<vornVAFFrame>& records, int n);

class vornAnimVAF : public vornSprite {
 public:
  // A missing or broken file gives an animation that draws nothing visible.
  explicit vornAnimVAF(const char* vafFile);
  ~vornAnimVAF() override;
  vornAnimVAF(const vornAnimVAF&) = delete;
  vornAnimVAF& operator=(const vornAnimVAF&) = delete;

  void SetFrame(int n);
  void SetMode(int newMode);
  void Play();
  void Update(float dt);

  bool playing = false;
  float secondsPerFrame = 0.0f;
  float frameTimer = 0.0f;
  int mode = VORN_ANIM_LOOP;
  int step = 1;
  int frames = 1;
  int currentFrame = 0;
  vornArray<vornVAFFrame> frameRecords;
  vornArray<vornTexture*> pageTextures;  // owned; index = page
  float baseHotX = 0.0f;
  float baseHotY = 0.0f;
};
