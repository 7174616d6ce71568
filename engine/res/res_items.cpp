/*
 * Hashes resource names and gives each kind of entry its way of releasing the object it holds. The
 * object field is a bare integer, so each FreeObject must cast it back to the type the manager
 * stored, then sets it to 0, so that a second call frees nothing. Texts differ from the other
 * kinds: their buffer is filled in the constructor.
 */
#include "engine/res/res_items.h"

#include "engine/draw/anim_vaf.h"
#include "engine/draw/animation.h"
#include "engine/draw/bitmap_font.h"
#include "engine/draw/sprite.h"
#include "engine/res/key_reader.h"
#include "engine/util/engine_override.h"

uint32_t HashResourceName(const char* name) {
  uint32_t h = 0;
  if (!name) return h;
  // For "AB" this goes from 65 to 65 x 65599 + 66 = 4264001.
  for (const char* p = name; *p; ++p) h = h * 65599u + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(*p)));
  return h;
}

RES_ITEM::RES_ITEM(vornResKind k, const char* n) : kind(k), hash(HashResourceName(n)) {
  vornApplyEngineOverride(m_engine);
  CopyField(name, sizeof name, n);
}

void RES_ITEM::FreeObject() { object = 0; }

void RES_TEXTURE::FreeObject() {
  if (object && m_engine) m_engine->FreeTexture(reinterpret_cast<vornTexture*>(object));
  object = 0;
}

void RES_SOUND::FreeObject() {
  if (object && m_engine) m_engine->FreeSample(static_cast<int>(object));
  object = 0;
}

void RES_MUSIC::FreeObject() {
  if (object && m_engine) m_engine->FreeStream(static_cast<int>(object));
  object = 0;
}

void RES_VAF::FreeObject() {
  delete reinterpret_cast<vornAnimVAF*>(object);
  object = 0;
}

void RES_SPRITE::FreeObject() {
  delete reinterpret_cast<vornSprite*>(object);
  object = 0;
}

void RES_ANIMATION::FreeObject() {
  delete reinterpret_cast<vornAnimation*>(object);
  object = 0;
}

void RES_FONT::FreeObject() {
  delete reinterpret_cast<vornBitmapFont*>(object);
  object = 0;
}

RES_TEXT::RES_TEXT(const char* n, const char* text) : RES_ITEM(RES_KIND_TEXT, n) {
  char* buf = new char[kSize];
  CopyField(buf, kSize, text);
  // "\n" in the script becomes a blank and a line feed, keeping the length.
  for (int i = 0; buf[i] && buf[i + 1]; ++i) {
    if (buf[i] == '\\' && buf[i + 1] == 'n') {
      buf[i] = ' ';
      buf[i + 1] = '\n';
      // Steps past the line feed just written; the script's "a\nb" stays four characters long.
      ++i;
    }
  }
  object = reinterpret_cast<intptr_t>(buf);
}

void RES_TEXT::FreeObject() {
  delete[] reinterpret_cast<char*>(object);
  object = 0;
}
