/*
 * Turns a VAF text into a sprite whose frames may lie on different textures. The constructor
 * parses the text, copies its settings and records, loads the pages and shows frame 0. After that
 * Update asks vornAnimAdvance for the next frame, and SetFrame applies it by switching texture,
 * rectangle and hot spot together. SetFrame reads both the records and the pages, so the
 * constructor fills them before its first call.
 */
#include "engine/draw/anim_vaf.h"

#include <cstdio>

#include "engine/core/diag_log.h"
#include "engine/res/key_reader.h"
#include "engine/script/vorn_tokenizer.h"

void ParseVafScript(const char* text, int length, vornVafScript* out) {
  *out = vornVafScript{};
  if (!text || length < 1) return;
  vornTokenizer t("vaf", text, length);
  vornTokenKind k;
  // Skips whatever stands before the first ANIMATION. The next loop ends at the first close token,
  // so later blocks are not read.
  while ((k = t.NextToken()) != VORN_TOK_END && k != VORN_TOK_ANIMATION) {
  }
  if (k == VORN_TOK_END) return;
  while ((k = t.NextToken()) != VORN_TOK_END && k != VORN_TOK_CLOSE) {
    switch (k) {
      case VORN_TOK_TEXTURE: ReadKeyText(t, out->texturePrefix, sizeof out->texturePrefix); break;
      case VORN_TOK_HOTSPOT:
        out->hotX = ReadKeyFloat(t);
        out->hotY = ReadKeyFloat(t);
        break;
      case VORN_TOK_FRAMES: out->frames = ReadKeyInt(t); break;
      case VORN_TOK_BLEND:
        out->hasBlend = true;
        out->blend = ReadBlendList(t);
        break;
      case VORN_TOK_COLOR:
        out->hasColor = true;
        out->color = ReadKeyHex(t);
        break;
      case VORN_TOK_RECT: {
        vornVAFFrame f;
        f.page = ReadKeyInt(t);
        float v[6];
        ReadKeyValues(t, v, 6);
        f.offsetX = v[0], f.offsetY = v[1], f.x = v[2], f.y = v[3], f.w = v[4], f.h = v[5];
        out->records.push_back(f);
        break;
      }
      case VORN_TOK_MODE:
        out->hasMode = true;
        out->mode = ReadModeList(t);
        break;
      case VORN_TOK_FPS:
        out->hasFps = true;
        out->fps = ReadKeyFloat(t);
        break;
      default: break;
    }
  }
}

vornVAFFrame VafFrameAt(const vornArray<vornVAFFrame>& records, int n) {
  if (n < 0 || n >= records.Count()) return vornVAFFrame{};
  return records[n];
}

vornAnimVAF::vornAnimVAF(const char* vafFile) : vornSprite(static_cast<vornTexture*>(nullptr), 0, 0, 0, 0) {
  SetZOrder(0.0f, -1);
  secondsPerFrame = vornSecondsPerFrame(0.0f);
  vornVafScript script;
  int size = 0;
  char* buf = (m_engine && vafFile) ? m_engine->ReadPackFile(vafFile, &size) : nullptr;
  if (buf) {
    ParseVafScript(buf, size, &script);
    // The script keeps its prefix and records in its own storage, so the file buffer can go before
    // they are used.
    m_engine->FreePackFile(buf);
    if (script.records.empty()) vorn::DiagLog("vaf: \"%s\" has no ANIMATION with frames; it draws nothing", vafFile);
  } else if (m_engine && vafFile) {
    vorn::DiagLog("vaf: \"%s\" is in no pack; it draws nothing", vafFile);
  }
  // Without a parsed file the script still holds its defaults, so the same steps serve both cases.
  baseHotX = script.hotX;
  baseHotY = script.hotY;
  frames = script.frames < 1 ? 1 : script.frames;
  if (script.hasBlend) quad.blend = static_cast<uint32_t>(script.blend);
  if (script.hasColor) SetColor(script.color, -1);
  if (script.hasMode) mode = script.mode;
  if (script.hasFps) secondsPerFrame = vornSecondsPerFrame(script.fps);
  for (const vornVAFFrame& f : script.records) frameRecords.PushBack(f);

  // Pages are loaded in the order the frames first use them, one more each
  // time a frame names a page above the last one loaded.
  int last = -1;
  // Frames on pages 0, 2, 2 load pictures 0, 1 and 2 in turn; a frame on a page already passed
  // loads nothing.
  for (const vornVAFFrame& f : script.records) {
    if (f.page <= last) continue;
    const int k = last + 1;
    char name[96];
    std::snprintf(name, sizeof name, "%s%i.png", script.texturePrefix, k);
    vornTexture* page = m_engine ? m_engine->LoadTexture(name, 0, false) : nullptr;
    if (!page && m_engine) vorn::DiagLog("vaf: \"%s\" has no page picture \"%s\"", vafFile, name);
    // A failed load is stored as null too, which keeps the array index equal to the page number.
    pageTextures.PushBack(page);
    last = k;
  }
  SetFrame(0);
}

vornAnimVAF::~vornAnimVAF() {
  for (int i = 0; i < pageTextures.Count(); ++i) {
    if (pageTextures[i] && m_engine) m_engine->FreeTexture(pageTextures[i]);
  }
  pageTextures.Free();
  frameRecords.Free();
}

void vornAnimVAF::SetFrame(int n) {
  if (frames < 1) frames = 1;
  n = vornWrapFrame(n, frames);
  currentFrame = n;
  const vornVAFFrame f = VafFrameAt(frameRecords, n);
  // A page that was never loaded (or is out of range) draws untextured.
  vornTexture* page = (f.page >= 0 && f.page < pageTextures.Count()) ? pageTextures[f.page] : nullptr;
  SetTexture(page);
  SetTextureRect(f.x, f.y, f.w, f.h, true);
  // Converts the anchor from the untrimmed frame to the trimmed rectangle. With anchor 40, offset
  // 10 and width 50 it is 40 - 10 = 30 from the left edge; flipped, 10 + 50 - 40 = 20, the same
  // point measured from the right edge.
  hotX = flipX ? f.offsetX + f.w - baseHotX : baseHotX - f.offsetX;
  hotY = flipY ? f.offsetY + f.h - baseHotY : baseHotY - f.offsetY;
  frameTimer = 0.0f;
}

void vornAnimVAF::SetMode(int newMode) {
  mode = newMode;
  // Changing the mode also rewinds, but leaves the playing flag as it was.
  SetFrame(vornAnimRewind(mode, frames, &step));
}

void vornAnimVAF::Play() {
  playing = true;
  SetFrame(vornAnimRewind(mode, frames, &step));
}

void vornAnimVAF::Update(float dt) {
  // A result of -1 keeps the current frame and its timer; SetFrame would zero the timer.
  const int next = vornAnimAdvance(dt, mode, frames, currentFrame, secondsPerFrame, &playing, &frameTimer, &step);
  if (next >= 0) SetFrame(next);
}
