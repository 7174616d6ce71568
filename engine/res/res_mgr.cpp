#include "engine/res/res_mgr.h"

#include <unistd.h>

#include <cctype>
#include <climits>
#include <cstring>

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
  vornApplyEngineOverride(m_engine);
  g_currentResMgr = this;
  if (scriptName) LoadScript(scriptName);
}

vornResMgr::~vornResMgr() {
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
  for (const std::string& open : m_openScripts)
    if (open == key) return;
  if (m_openScripts.size() >= kMaxIncludeDepth) return;
  int size = 0;
  char* buf = m_engine->ReadPackFile(fileName, &size);
  if (m_listener) m_listener->OnScript(fileName, buf != nullptr);
  if (!buf) return;
  if (size > 0) {
    m_openScripts.push_back(key);
    LoadScriptText(fileName, buf, size);
    m_openScripts.pop_back();
  }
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
  RES_TEXTURE* texture = nullptr;
  RES_SPRITE* sprite = nullptr;
  RES_ANIMATION* anim = nullptr;
  RES_FONT* font = nullptr;
  char* file = nullptr;
  size_t fileSize = 0;
  switch (keyword) {
    case VORN_TOK_TEXTURE:
      item = texture = new RES_TEXTURE(name.c_str());
      file = texture->file, fileSize = sizeof texture->file;
      break;
    case VORN_TOK_SOUND: {
      auto* s = new RES_SOUND(name.c_str());
      item = s, file = s->file, fileSize = sizeof s->file;
      break;
    }
    case VORN_TOK_MUSIC: {
      auto* m = new RES_MUSIC(name.c_str());
      item = m, file = m->file, fileSize = sizeof m->file;
      break;
    }
    case VORN_TOK_VAF: {
      auto* v = new RES_VAF(name.c_str());
      item = v, file = v->file, fileSize = sizeof v->file;
      break;
    }
    case VORN_TOK_SPRITE: item = sprite = new RES_SPRITE(name.c_str()); break;
    case VORN_TOK_ANIMATION: item = sprite = anim = new RES_ANIMATION(name.c_str()); break;
    case VORN_TOK_FONT:
      item = font = new RES_FONT(name.c_str());
      file = font->file, fileSize = sizeof font->file;
      break;
    default: return;
  }
  t.NextToken();
  if (std::strcmp(t.Text(), ",") == 0) {
    t.NextToken();
    item->group = ParseDecimalInt(t.Text());
  } else {
    t.UngetToken();  // the first token of the body
  }
  for (;;) {
    const vornTokenKind k = t.NextToken();
    if (k == VORN_TOK_CLOSE || k == VORN_TOK_END) break;
    if (k == VORN_TOK_FILENAME && file) {
      ReadKeyText(t, file, fileSize);
      if (m_listener) m_listener->OnTextValue(k, t);
    } else if (k == VORN_TOK_MIPMAP && texture) {
      texture->mipmap = ReadKeyBool(t);
    } else if (sprite) {
      switch (k) {
        case VORN_TOK_TEXTURE:
          ReadKeyValue(t);
          if (m_listener) m_listener->OnTextValue(k, t);
          CopyField(sprite->textureName, sizeof sprite->textureName, t.Text());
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
    } else if (font) {
      switch (k) {
        case VORN_TOK_ZORDER: font->z = ReadKeyFloat(t); break;
        case VORN_TOK_SCALE: font->scale = ReadKeyFloat(t); break;
        case VORN_TOK_TRACK: font->tracking = ReadKeyFloat(t); break;
        case VORN_TOK_ROT: font->rotation = ReadKeyFloat(t); break;
        case VORN_TOK_BLEND: font->blend = ReadBlendList(t); break;
        case VORN_TOK_COLOR: font->color = ReadKeyHex(t); break;
        default: break;
      }
    }
  }
  m_entries.PushBack(item);
}

int vornResMgr::Find(int kind, uint32_t hash) const {
  for (int i = 0; i < m_entries.Count(); ++i) {
    const RES_ITEM* e = m_entries[i];
    if (e->kind == kind && e->hash == hash) return i;
  }
  return -1;
}

intptr_t vornResMgr::Lookup(int kind, uint32_t hash) {
  const int i = Find(kind, hash);
  if (i < 0) return 0;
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

intptr_t vornResMgr::CreateItem(int index) {
  RES_ITEM* e = Entry(index);
  if (!e || !m_engine) return 0;
  switch (e->kind) {
    case RES_KIND_TEXTURE: {
      auto* t = static_cast<RES_TEXTURE*>(e);
      t->object = reinterpret_cast<intptr_t>(m_engine->LoadTexture(t->file, 0, t->mipmap));
      break;
    }
    case RES_KIND_SPRITE: {
      auto* d = static_cast<RES_SPRITE*>(e);
      vornTexture* tex = reinterpret_cast<vornTexture*>(Lookup(RES_KIND_TEXTURE, d->textureHash));
      auto* s = new vornSprite(tex, d->rectX, d->rectY, d->rectW, d->rectH);
      ApplySpriteValues(s, d);
      d->object = reinterpret_cast<intptr_t>(s);
      break;
    }
    case RES_KIND_ANIMATION: {
      auto* d = static_cast<RES_ANIMATION*>(e);
      vornTexture* tex = reinterpret_cast<vornTexture*>(Lookup(RES_KIND_TEXTURE, d->textureHash));
      auto* a = new vornAnimation(tex, d->frames, d->fps, d->rectX, d->rectY, d->rectW, d->rectH);
      ApplySpriteValues(a, d);
      a->SetMode(d->mode);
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
      f->proportion = 1.0f;
      f->lineSpacing = 1.0f;
      d->object = reinterpret_cast<intptr_t>(f);
      break;
    }
    case RES_KIND_SOUND: e->object = m_engine->LoadSample(static_cast<RES_SOUND*>(e)->file); break;
    case RES_KIND_MUSIC: e->object = m_engine->LoadStream(static_cast<RES_MUSIC*>(e)->file); break;
    default: break;  // texts exist from their declaration
  }
  return e->object;
}

bool vornResMgr::LoadNextOfGroup(int group) {
  for (int i = 0; i < m_entries.Count(); ++i) {
    RES_ITEM* e = m_entries[i];
    if (group != -1 && e->group != group) continue;
    if (e->tried || e->object) continue;
    e->tried = true;  // a failed creation is not retried by this pass
    CreateItem(i);
    return true;
  }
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
    m_entries.RemoveAt(i);
    delete e;
  }
}
