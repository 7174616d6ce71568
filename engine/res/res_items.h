// The entries of the resource manager: one per declaration of the resource
// script, each holding the declaration's values and, once made, its object.
#pragma once

#include <cstdint>

#include "engine/core/c_vorn.h"

enum vornResKind : int32_t {
  RES_KIND_TEXTURE = 1,
  RES_KIND_SPRITE = 2,
  RES_KIND_ANIMATION = 3,
  RES_KIND_VAF = 4,
  RES_KIND_FONT = 5,
  RES_KIND_SOUND = 8,
  RES_KIND_MUSIC = 9,
  RES_KIND_TEXT = 10,
};

// h = h x 65599 + each byte as a signed char, wrapping at 32 bits.
uint32_t HashResourceName(const char* name);

class RES_ITEM : public vornBasic {
 public:
  RES_ITEM(vornResKind kind, const char* name);
  // Leaves the object alone: FreeObject gives it back.
  ~RES_ITEM() override = default;
  // Frees the object by its kind and clears it.
  virtual void FreeObject();

  intptr_t object = 0;  // a pointer or a texture, sample or stream handle; 0 until made
  int32_t kind;
  int32_t group = 0;
  uint32_t hash;  // of the full name, also when the field below holds it cut
  char name[32];
  bool tried = false;  // the loading pass has tried to make it
};

class RES_TEXTURE : public RES_ITEM {
 public:
  explicit RES_TEXTURE(const char* n) : RES_ITEM(RES_KIND_TEXTURE, n) {}
  void FreeObject() override;
  bool mipmap = false;
  char file[32] = {};
};

class RES_SOUND : public RES_ITEM {
 public:
  explicit RES_SOUND(const char* n) : RES_ITEM(RES_KIND_SOUND, n) {}
  void FreeObject() override;
  char file[32] = {};
};

class RES_MUSIC : public RES_ITEM {
 public:
  explicit RES_MUSIC(const char* n) : RES_ITEM(RES_KIND_MUSIC, n) {}
  void FreeObject() override;
  char file[32] = {};
};

class RES_VAF : public RES_ITEM {
 public:
  explicit RES_VAF(const char* n) : RES_ITEM(RES_KIND_VAF, n) {}
  void FreeObject() override;
  char file[64] = {};
};

class RES_SPRITE : public RES_ITEM {
 public:
  explicit RES_SPRITE(const char* n, vornResKind k = RES_KIND_SPRITE) : RES_ITEM(k, n) {}
  void FreeObject() override;
  float rectX = 0.0f, rectY = 0.0f, rectW = 0.0f, rectH = 0.0f;
  float hotX = 0.0f, hotY = 0.0f;
  int32_t blend = 2;
  uint32_t color = 0xFFFFFFFFu;
  float z = 0.0f;
  bool flipX = false, flipY = false;
  char textureName[32] = {};
  uint32_t textureHash = 0;  // of the full texture name
};

class RES_ANIMATION : public RES_SPRITE {
 public:
  explicit RES_ANIMATION(const char* n) : RES_SPRITE(n, RES_KIND_ANIMATION) {}
  void FreeObject() override;
  int32_t frames = 1;
  float fps = 0.0f;
  int32_t mode = 0;
};

class RES_FONT : public RES_ITEM {
 public:
  explicit RES_FONT(const char* n) : RES_ITEM(RES_KIND_FONT, n) {}
  void FreeObject() override;
  int32_t blend = 2;
  uint32_t color = 0xFFFFFFFFu;
  float z = 0.0f;
  float scale = 1.0f;
  float rotation = 0.0f;
  float tracking = 0.0f;
  char file[32] = {};
};

// The object is the text itself, a 1,024-byte buffer made with the entry.
class RES_TEXT : public RES_ITEM {
 public:
  static constexpr int kSize = 1024;
  RES_TEXT(const char* n, const char* text);
  void FreeObject() override;
  const char* Text() const { return reinterpret_cast<const char*>(object); }
};
