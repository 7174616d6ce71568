// Text effects of the game screen: words laid out as single glyphs that wait,
// widen, settle, rise and fade with a trail of bubbles; and the level-start
// banner ("attention" rises and rests, then "go" springs in, wobbles and
// fades). The banner's state 2 is the signal to start the level.
#pragma once

#include <cstdint>

#include "engine/core/c_vorn.h"

class vornAnimation;
class vornBitmapFont;
class vornParticleEffect;
class vornSprite;
struct vornTexture;

class cjMessageObj : public vornBasic {
 public:
  ~cjMessageObj() override = default;
  virtual void Render() = 0;
  // True: finished; the owner deletes it.
  virtual bool Update(float dt) = 0;
};

class SpriteFall : public cjMessageObj {
 public:
  // The glyph picture is copied; its hot spot becomes (hotSpotX, its height)
  // so the glyph stands on its bottom edge at (x, y).
  SpriteFall(const vornSprite* glyph, float x, float y, float hotSpotX, float scale, float delay, float fadeRate,
             const vornAnimation* bubbleAnim);
  ~SpriteFall() override;
  void Render() override;
  bool Update(float dt) override;

  vornSprite* sprite = nullptr;
  float x = 0.0f;
  float y = 0.0f;
  float scaleX = 0.7f;
  float scaleY = 1.2f;
  int32_t state = 0;  // 0 waiting, 1 widening, 2 settling, 3 fading
  float timer = 0.0f;
  float delay = 0.0f;
  float fadeRate = 1.0f;
  float alpha = 0.0f;
  float scale = 1.0f;
  float riseSpeed = 0.0f;
  vornParticleEffect* bubbles = nullptr;
};

constexpr int kMessageSlots = 1024;  // slot 0 is never used

class cjMessage : public vornBasic {
 public:
  cjMessage();
  ~cjMessage() override;
  cjMessage(const cjMessage&) = delete;
  cjMessage& operator=(const cjMessage&) = delete;

  // Centred on x by the widest line; each glyph shows delayStep after the
  // one before (spaces add no delay).
  void AddText(vornBitmapFont* font, float x, float y, float firstDelay, float fadeRate, float delayStep, float scale,
               float lineSpacing, const char* text);
  // Takes the glyph; when every slot is taken it is deleted.
  void AddGlyph(cjMessageObj* glyph);
  void UpdateAll(float dt);
  void RenderAll();

  cjMessageObj* glyphs[kMessageSlots] = {};
  bool busy = false;
  vornTexture* bubbleTexture = nullptr;
  vornAnimation* bubbleAnim = nullptr;
};

class cMessageGo : public vornBasic {
 public:
  cMessageGo();
  ~cMessageGo() override;
  cMessageGo(const cMessageGo&) = delete;
  cMessageGo& operator=(const cMessageGo&) = delete;

  void Start() { state = 1; }
  int GetState() const { return state; }
  void Update(float dt);
  void Render();

  vornSprite* go = nullptr;
  vornSprite* attention = nullptr;
  vornParticleEffect* bubbles = nullptr;
  // 0 idle, 1 start, 4 rising, 5 resting, 2 go placed (one update), 6 go
  // springs in, 7 and 8 wobble, 9 fade, 3 end.
  int32_t state = 0;
  float phase = 0.0f;
  float motion = 0.0f;
  float goX = 512.0f, goY = 300.0f, goAlpha = 0.0f, goRotation = 0.0f, goScale = 1.0f, goWobble = 0.0f;
  float attX = 512.0f, attY = 300.0f, attAlpha = 0.0f, attScale = 0.0f, attBob = 0.0f;

 private:
  void FadeAttention(float dt);
};
