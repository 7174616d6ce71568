/*
 * Turns resource scripts into a list of entries and creates the object behind an entry when it is
 * first asked for. LoadScript fetches a script from the packs and LoadScriptText walks its tokens,
 * handing each declaration to a reader that fills an entry; INCLUDE leads back into LoadScript.
 * The getters hash a name and go through Lookup, which calls CreateItem while the entry has no
 * object. LoadNextOfGroup calls CreateItem ahead of need, and FreeGroup releases what was made.
 */
#include "engine/res/res_mgr.h"

#include <unistd.h>

#include <cctype>
#include <climits>
#include <cstring>
#include <functional>

#include "engine/core/diag_log.h"
#include "engine/draw/anim_vaf.h"
#include "engine/draw/animation.h"
#include "engine/draw/bitmap_font.h"
#include "engine/draw/sprite.h"
#include "engine/res/key_reader.h"
#include "engine/script/vorn_tokenizer.h"
#include "engine/util/engine_override.h"

namespace {

// Script names compare as the packs do: '\' and '/' alike, ASCII case ignored.
std::string ScriptKey(const char* name) {
  std::string k = name ? name : "";
  for (char& c : k) {
    if (c == '\\') c = '/';
    // The cast keeps bytes above 127 from reaching tolower as negative values, which it does not
    // accept.
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return k;
}

// How deep INCLUDEs may nest, beyond the cycle check.
constexpr size_t kMaxIncludeDepth = 32;

vornResMgr* g_currentResMgr = nullptr;

}  // namespace

vornResMgr* vornResMgr::Current() { return g_currentResMgr; }

vornResMgr::vornResMgr(const char* scriptName) {
  // Comes before LoadScript, which returns at once when m_engine is null.
  vornApplyEngineOverride(m_engine);
  g_currentResMgr = this;
  if (scriptName) LoadScript(scriptName);
}

vornResMgr::~vornResMgr() {
  // A newer manager may have taken the place, and its pointer must survive this one's end.
  if (g_currentResMgr == this) g_currentResMgr = nullptr;
  FreeGroup(-1, false);
  m_entries.Free();
}

void vornResMgr::AttachFolder(const char* folderName) {
  if (!m_engine) return;
  char cwd[PATH_MAX];
  if (!getcwd(cwd, sizeof cwd)) return;
  std::string path = cwd;
  if (folderName) path += std::string("/") + folderName;
  m_engine->AddPack(path.c_str(), false);
}

void vornResMgr::LoadScript(const char* fileName) {
  if (!m_engine || !fileName) return;
  const std::string key = ScriptKey(fileName);
  // Only scripts still open are compared, so a script included twice in a row is read twice; Find
  // then stops at the first set of entries.
  for (const std::string& open : m_openScripts) {
    if (open == key) {
      vorn::DiagLog("resources: script \"%s\" is already being read (an INCLUDE cycle); skipped", fileName);
      return;
    }
  }
  // The outermost script counts too: with 32 open, a 33rd is refused.
  if (m_openScripts.size() >= kMaxIncludeDepth) {
    vorn::DiagLog("resources: script \"%s\" is nested deeper than %zu INCLUDEs; skipped", fileName, kMaxIncludeDepth);
    return;
  }
  int size = 0;
  char* buf = m_engine->ReadPackFile(fileName, &size);
  if (m_listener) m_listener->OnScript(fileName, buf != nullptr);
  if (!buf) {
    vorn::DiagLog("resources: script \"%s\" is in no pack; its declarations are missing", fileName);
    return;
  }
  if (size > 0) {
    m_openScripts.push_back(key);
    LoadScriptText(fileName, buf, size);
    m_openScripts.pop_back();
  }
  // Freed only now because the tokenizer reads this buffer in place; an empty script passes
  // through here as well.
  m_engine->FreePackFile(buf);
}

void vornResMgr::LoadScriptText(const char* sourceName, const char* text, int length) {
  if (!text || length < 1) return;
  vornTokenizer t(sourceName, text, length);
  for (;;) {
    const vornTokenKind k = t.NextToken();
    switch (k) {
      case VORN_TOK_END: return;
      case VORN_TOK_INCLUDE: {
        t.NextToken();
        const std::string name = t.Text();
        // The included script gets a tokenizer of its own, so this one resumes behind the name.
        // Its entries are appended before those that follow the INCLUDE and win over later ones of
        // the same kind and name.
        LoadScript(name.c_str());
        break;
      }
      case VORN_TOK_TEXT: ReadText(t); break;
      case VORN_TOK_ANIMATION:
      case VORN_TOK_TEXTURE:
      case VORN_TOK_SPRITE:
      case VORN_TOK_MUSIC:
      case VORN_TOK_SOUND:
      case VORN_TOK_FONT:
      case VORN_TOK_VAF: ReadDeclaration(t, k); break;
      default: break;  // skipped by itself, blocks of other kinds included
    }
  }
}

void vornResMgr::ReadText(vornTokenizer& t) {
  t.NextToken();
  if (m_listener) m_listener->OnName(VORN_TOK_TEXT, t);
  // Copied, because the next NextToken overwrites the tokenizer's text. For TEXT greet "Hi" the
  // name is greet and the value Hi, with no "=" or braces between.
  const std::string name = t.Text();
  t.NextToken();
  if (m_listener) m_listener->OnTextValue(VORN_TOK_TEXT, t);
  m_entries.PushBack(new RES_TEXT(name.c_str(), t.Text()));
}

void vornResMgr::ReadDeclaration(vornTokenizer& t, int keyword) {
  t.NextToken();
  if (m_listener) m_listener->OnName(static_cast<vornTokenKind>(keyword), t);
  const std::string name = t.Text();
  RES_ITEM* item = nullptr;
  switch (keyword) {
    case VORN_TOK_TEXTURE: item = ReadTexture(t, name.c_str()); break;
    case VORN_TOK_SOUND: {
      auto* s = new RES_SOUND(name.c_str());
      item = ReadFileOnly(t, s, s->file, sizeof s->file);
      break;
    }
    case VORN_TOK_MUSIC: {
      auto* m = new RES_MUSIC(name.c_str());
      item = ReadFileOnly(t, m, m->file, sizeof m->file);
      break;
    }
    case VORN_TOK_VAF: {
      auto* v = new RES_VAF(name.c_str());
      item = ReadFileOnly(t, v, v->file, sizeof v->file);
      break;
    }
    case VORN_TOK_SPRITE: item = ReadSprite(t, new RES_SPRITE(name.c_str()), nullptr); break;
    case VORN_TOK_ANIMATION: {
      auto* a = new RES_ANIMATION(name.c_str());
      // The same object goes in twice: as the sprite for the shared keys and as the animation for
      // FRAMES, FPS and MODE.
      item = ReadSprite(t, a, a);
      break;
    }
    case VORN_TOK_FONT: item = ReadFont(t, name.c_str()); break;
    default: return;
  }
  m_entries.PushBack(item);
}

void vornResMgr::ReadBody(vornTokenizer& t, RES_ITEM* item, char* file, size_t fileSize,
                          const std::function<void(vornTokenKind)>& readKey) {
  t.NextToken();
  // In "SOUND click, 3 { ... }" the comma announces group 3. Without a comma the group keeps its
  // default 0 and the token goes back for the loop below.
  if (std::strcmp(t.Text(), ",") == 0) {
    t.NextToken();
    item->group = ParseDecimalInt(t.Text());
  } else {
    t.UngetToken();  // the first token of the body
  }
  for (;;) {
    const vornTokenKind k = t.NextToken();
    // A text that ends inside the body also stops the loop, and the entry keeps what was read so
    // far.
    if (k == VORN_TOK_CLOSE || k == VORN_TOK_END) break;
    if (k == VORN_TOK_FILENAME && file) {
      // The listener is told afterwards, when the tokenizer stands on the value and no longer on
      // the key.
      ReadKeyText(t, file, fileSize);
      if (m_listener) m_listener->OnTextValue(k, t);
    } else if (readKey) {
      // The callback takes its own values from the tokenizer. What it leaves unread, the opening
      // brace included, comes round this loop as further tokens.
      readKey(k);  // keys of other kinds are passed over
    }
  }
}

RES_ITEM* vornResMgr::ReadFileOnly(vornTokenizer& t, RES_ITEM* item, char* file, size_t fileSize) {
  ReadBody(t, item, file, fileSize, nullptr);
  return item;
}

RES_ITEM* vornResMgr::ReadTexture(vornTokenizer& t, const char* name) {
  auto* texture = new RES_TEXTURE(name);
  ReadBody(t, texture, texture->file, sizeof texture->file, [&t, texture](vornTokenKind k) {
    if (k == VORN_TOK_MIPMAP) texture->mipmap = ReadKeyBool(t);
  });
  return texture;
}

RES_ITEM* vornResMgr::ReadSprite(vornTokenizer& t, RES_SPRITE* sprite, RES_ANIMATION* anim) {
  // No file field is passed: a sprite refers to a declared texture by name, so a FILENAME key
  // falls to the default case.
  ReadBody(t, sprite, nullptr, 0, [this, &t, sprite, anim](vornTokenKind k) {
    switch (k) {
      case VORN_TOK_TEXTURE:
        ReadKeyValue(t);
        if (m_listener) m_listener->OnTextValue(k, t);
        CopyField(sprite->textureName, sizeof sprite->textureName, t.Text());
        // Hashed from the token, since the field may hold a cut name. The texture is looked up
        // only when the sprite is created, so it may be declared later in the script.
        sprite->textureHash = HashResourceName(t.Text());
        break;
      case VORN_TOK_RECT: {
        float r[4];
        ReadKeyValues(t, r, 4);
        sprite->rectX = r[0], sprite->rectY = r[1], sprite->rectW = r[2], sprite->rectH = r[3];
        break;
      }
      case VORN_TOK_HOTSPOT:
        sprite->hotX = ReadKeyFloat(t);
        sprite->hotY = ReadKeyFloat(t);
        break;
      case VORN_TOK_ZORDER: sprite->z = ReadKeyFloat(t); break;
      case VORN_TOK_BLEND: sprite->blend = ReadBlendList(t); break;
      case VORN_TOK_COLOR: sprite->color = ReadKeyHex(t); break;
      case VORN_TOK_FLIP:
        sprite->flipX = ReadKeyBool(t);
        sprite->flipY = ReadKeyBool(t);
        break;
      case VORN_TOK_FRAMES:
        if (anim) anim->frames = ReadKeyInt(t);
        break;
      case VORN_TOK_FPS:
        if (anim) anim->fps = ReadKeyFloat(t);
        break;
      case VORN_TOK_MODE:
        if (anim) anim->mode = ReadModeList(t);
        break;
      default: break;
    }
  });
  return sprite;
}

RES_ITEM* vornResMgr::ReadFont(vornTokenizer& t, const char* name) {
  auto* font = new RES_FONT(name);
  // Keys the script leaves out keep the defaults of RES_FONT, such as scale 1.
  ReadBody(t, font, font->file, sizeof font->file, [&t, font](vornTokenKind k) {
    switch (k) {
      case VORN_TOK_ZORDER: font->z = ReadKeyFloat(t); break;
      case VORN_TOK_SCALE: font->scale = ReadKeyFloat(t); break;
      case VORN_TOK_TRACK: font->tracking = ReadKeyFloat(t); break;
      case VORN_TOK_ROT: font->rotation = ReadKeyFloat(t); break;
      case VORN_TOK_BLEND: font->blend = ReadBlendList(t); break;
      case VORN_TOK_COLOR: font->color = ReadKeyHex(t); break;
      default: break;
    }
  });
  return font;
}

int vornResMgr::Find(int kind, uint32_t hash) const {
  for (int i = 0; i < m_entries.Count(); ++i) {
    const RES_ITEM* e = m_entries[i];
    // Kind and hash must both match, so a texture and a sprite can share a name. The names
    // themselves are not compared.
    if (e->kind == kind && e->hash == hash) return i;
  }
  return -1;
}

intptr_t vornResMgr::Lookup(int kind, uint32_t hash) {
  const int i = Find(kind, hash);
  if (i < 0) return 0;
  // An object that failed to load stays 0 and is tried again on the next lookup; the tried flag
  // counts only for the loading pass.
  if (!m_entries[i]->object) CreateItem(i);
  return m_entries[i]->object;
}

vornTexture* vornResMgr::GetTexture(const char* name) {
  return reinterpret_cast<vornTexture*>(Lookup(RES_KIND_TEXTURE, HashResourceName(name)));
}

vornSprite* vornResMgr::GetSprite(const char* name) {
  return reinterpret_cast<vornSprite*>(Lookup(RES_KIND_SPRITE, HashResourceName(name)));
}

vornAnimation* vornResMgr::GetAnimation(const char* name) {
  return reinterpret_cast<vornAnimation*>(Lookup(RES_KIND_ANIMATION, HashResourceName(name)));
}

vornAnimVAF* vornResMgr::GetVAF(const char* name) {
  return reinterpret_cast<vornAnimVAF*>(Lookup(RES_KIND_VAF, HashResourceName(name)));
}

vornBitmapFont* vornResMgr::GetFont(const char* name) {
  return reinterpret_cast<vornBitmapFont*>(Lookup(RES_KIND_FONT, HashResourceName(name)));
}

int vornResMgr::GetSound(const char* name) { return static_cast<int>(Lookup(RES_KIND_SOUND, HashResourceName(name))); }

int vornResMgr::GetMusic(const char* name) { return static_cast<int>(Lookup(RES_KIND_MUSIC, HashResourceName(name))); }

const char* vornResMgr::GetText(const char* name) {
  const char* text = reinterpret_cast<const char*>(Lookup(RES_KIND_TEXT, HashResourceName(name)));
  return text ? text : "";
}

// Applies a declaration's sprite values in the order the objects expect.
static void ApplySpriteValues(vornSprite* s, const RES_SPRITE* e) {
  s->hotX = e->hotX;
  s->hotY = e->hotY;
  s->SetColor(e->color, -1);
  s->SetZOrder(e->z, -1);
  s->quad.blend = static_cast<uint32_t>(e->blend);
  s->SetFlip(e->flipX, e->flipY, false);
}

vornTexture* vornResMgr::SpriteTexture(const RES_SPRITE* d) {
  const intptr_t tex = Lookup(RES_KIND_TEXTURE, d->textureHash);
  // Only a name that no entry carries is reported here; a declared texture that did not load is
  // reported by CreateItem.
  if (!tex && d->textureName[0] != '\0' && Find(RES_KIND_TEXTURE, d->textureHash) < 0) {
    vorn::DiagLog("resources: %s \"%s\" names texture \"%s\", which is not declared",
                  d->kind == RES_KIND_ANIMATION ? "animation" : "sprite", d->name, d->textureName);
  }
  return reinterpret_cast<vornTexture*>(tex);
}

// Lookup and LoadNextOfGroup call this only while the object is 0, because the new one is stored
// without freeing an earlier one.
intptr_t vornResMgr::CreateItem(int index) {
  RES_ITEM* e = Entry(index);
  if (!e || !m_engine) return 0;
  switch (e->kind) {
    case RES_KIND_TEXTURE: {
      auto* t = static_cast<RES_TEXTURE*>(e);
      t->object = reinterpret_cast<intptr_t>(m_engine->LoadTexture(t->file, 0, t->mipmap));
      if (!t->object) vorn::DiagLog("resources: texture \"%s\": its file \"%s\" did not load", t->name, t->file);
      break;
    }
    case RES_KIND_SPRITE: {
      auto* d = static_cast<RES_SPRITE*>(e);
      // Goes through Lookup, so the texture is made first if need be. A null result does not stop
      // the sprite from being created.
      vornTexture* tex = SpriteTexture(d);
      auto* s = new vornSprite(tex, d->rectX, d->rectY, d->rectW, d->rectH);
      ApplySpriteValues(s, d);
      d->object = reinterpret_cast<intptr_t>(s);
      break;
    }
    case RES_KIND_ANIMATION: {
      auto* d = static_cast<RES_ANIMATION*>(e);
      vornTexture* tex = SpriteTexture(d);
      auto* a = new vornAnimation(tex, d->frames, d->fps, d->rectX, d->rectY, d->rectW, d->rectH);
      ApplySpriteValues(a, d);
      a->SetMode(d->mode);
      // Stored as a vornAnimation pointer, the type that GetAnimation and
      // RES_ANIMATION::FreeObject cast back to.
      d->object = reinterpret_cast<intptr_t>(a);
      break;
    }
    case RES_KIND_VAF: {
      auto* d = static_cast<RES_VAF*>(e);
      d->object = reinterpret_cast<intptr_t>(new vornAnimVAF(d->file));
      break;
    }
    case RES_KIND_FONT: {
      auto* d = static_cast<RES_FONT*>(e);
      auto* f = new vornBitmapFont(d->file);
      f->SetBlend(d->blend);
      f->SetColor(d->color);
      f->SetZOrder(d->z);
      f->scale = d->scale;
      f->rotation = d->rotation;
      f->tracking = d->tracking;
      // ReadFont has no keys for these two, so they are fixed here.
      f->proportion = 1.0f;
      f->lineSpacing = 1.0f;
      d->object = reinterpret_cast<intptr_t>(f);
      break;
    }
    // Handles, not pointers: GetSound and GetMusic narrow the field back to int.
    case RES_KIND_SOUND: e->object = m_engine->LoadSample(static_cast<RES_SOUND*>(e)->file); break;
    case RES_KIND_MUSIC: e->object = m_engine->LoadStream(static_cast<RES_MUSIC*>(e)->file); break;
    default: break;  // texts exist from their declaration
  }
  return e->object;
}

bool vornResMgr::LoadNextOfGroup(int group) {
  // A pass over every group resumes where it stopped: all before that point
  // has been tried or made (entries are only appended, and a removal starts
  // the search again).
  for (int i = group == -1 ? m_passCursor : 0; i < m_entries.Count(); ++i) {
    RES_ITEM* e = m_entries[i];
    if (group != -1 && e->group != group) continue;
    // An object made by a lookup, or a texture made for its sprite, needs no second creation.
    if (e->tried || e->object) continue;
    e->tried = true;  // a failed creation is not retried by this pass
    if (group == -1) m_passCursor = i + 1;
    CreateItem(i);
    // Means that an entry was tried, not that it loaded. With entries in groups 0, 2 and 2, a pass
    // over group 2 returns true twice, then false.
    return true;
  }
  if (group == -1) m_passCursor = m_entries.Count();
  return false;
}

void vornResMgr::FreeGroup(int group, bool keepEntries) {
  for (int i = 0; i < m_entries.Count();) {
    RES_ITEM* e = m_entries[i];
    if (group != -1 && e->group != group) {
      ++i;
      continue;
    }
    e->FreeObject();
    if (keepEntries) {
      ++i;
      continue;
    }
    // The next entry now stands at i, so the index is not advanced.
    m_entries.RemoveAt(i);
    delete e;
    // Positions have shifted and the old cursor could pass over untried entries: with cursor 3 and
    // entry 0 removed, the untried entry 3 moves to 2.
    m_passCursor = 0;
  }
}
