#include "game/scene/aquarium.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "engine/core/diag_log.h"
#include "engine/draw/sprite.h"
#include "engine/res/res_mgr.h"
#include "engine/script/vorn_tokenizer.h"
#include "engine/util/engine_override.h"
#include "game/app/app_globals.h"
#include "game/scene/scene_factory.h"
#include "game/scene/scene_line_shape.h"

namespace {

constexpr const char* kSceneFile = "aquariums.vma";
constexpr int kMaxName = 63;       // SceneLine::name holds 63 characters and the NUL
constexpr int kMaxModelName = 59;  // so that ".vbm" still fits
// A school is loaded once per fish; a bigger one is cut to this.
constexpr int kMaxSchool = 64;

// The token text as a decimal integer; what does not fit an int is cut to
// the nearest one that does.
int TokenAsInt(const vornTokenizer& t) {
  char* end = nullptr;
  const long v = std::strtol(t.Text(), &end, 10);
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

// Depth as the sort reads it: a depth that is not a number sorts as the
// farthest, so the order is a strict weak one whatever the objects say.
float SortKey(AquaObj* obj) {
  vornVec3 p(0.0f, 0.0f, 0.0f);
  const float z = obj->GetPosition(p).z;
  return std::isnan(z) ? std::numeric_limits<float>::infinity() : z;
}

struct LineReader {
  vornTokenizer& t;
  SceneLine line;
  int nameLength = 0;
  bool finite = true;

  // False when the text ends before the line's last value.
  bool Read(const char* shape) {
    int nf = 0, ni = 0;
    for (const char* c = shape; *c; ++c) {
      if (t.NextToken() == VORN_TOK_END) return false;
      switch (*c) {
        case 'n':
          nameLength = t.TextLength();
          {
            const size_t n = std::min(static_cast<size_t>(std::max(nameLength, 0)), sizeof line.name - 1);
            std::memcpy(line.name, t.Text(), n);
            line.name[n] = '\0';
          }
          break;
        case 'f':
          line.f[nf] = t.TokenAsFloat();
          finite = finite && std::isfinite(line.f[nf]);
          ++nf;
          break;
        case 'i': line.i[ni++] = TokenAsInt(t); break;
        case 'b': line.flag = t.TokenAsBool(); break;
      }
    }
    return true;
  }
};

// Sprites and textures the lines name are the resource script's.
bool SpriteDeclared(const char* name) { return g_resMgr && g_resMgr->GetSprite(name) != nullptr; }

}  // namespace

cAquarium::cAquarium() { vornApplyEngineOverride(m_engine); }

cAquarium::~cAquarium() {
  Clear();
  m_objects.Free();
}

void cAquarium::Clear() {
  delete m_background;
  m_background = nullptr;
  while (m_objects.Count() > 0) {
    AquaObj* obj = m_objects.RemoveAt(0);
    // The game screen owns its mode object; the scene only lets go of it.
    if (obj && obj->GetType() != AQUA_GAME_MODE) delete obj;
  }
}

void cAquarium::Add(AquaObj* obj) {
  if (obj) m_objects.PushBack(obj);
}

void cAquarium::Load(const char* sceneName) {
  Clear();
  if (!sceneName || !m_engine) return;
  int size = 0;
  char* text = m_engine->ReadPackFile(kSceneFile, &size);
  if (!text) {
    vorn::DiagLog("aquarium: \"%s\" is in no pack; scene '%s' stays empty", kSceneFile, sceneName);
    return;
  }
  LoadText(sceneName, text, size);
  m_engine->FreePackFile(text);
}

void cAquarium::LoadText(const char* sceneName, const char* text, int length) {
  Clear();
  if (!sceneName || !text || length <= 0) return;
  vornTokenizer t(kSceneFile, text, length);
  bool found = false;
  while (t.NextToken() != VORN_TOK_END) {
    if (t.Kind() != VORN_TOK_AQUARIUM) continue;
    if (t.NextToken() == VORN_TOK_END) break;
    if (std::strcmp(t.Text(), sceneName) != 0) continue;
    found = true;
    if (t.NextToken() == VORN_TOK_END) break;
    const float factor = t.TokenAsFloat();
    if (std::isfinite(factor) && factor > 0.0f) {
      g_depthFactor = factor;
    } else {
      vorn::DiagLog("%s:%d: scene '%s' has no positive depth factor; %g kept", kSceneFile, t.Line(), sceneName,
                    static_cast<double>(g_depthFactor));
    }
    LoadSection(t);
  }
  if (!found) vorn::DiagLog("aquarium: \"%s\" has no scene '%s'", kSceneFile, sceneName);
}

void cAquarium::LoadSection(vornTokenizer& t) {
  for (;;) {
    const vornTokenKind kind = t.NextToken();
    if (kind == VORN_TOK_END || kind == VORN_TOK_CLOSE) return;
    const char* shape = SceneLineShape(kind);
    if (!shape) continue;  // anything else in a section is passed over
    const int lineNo = t.Line();
    LineReader r{t, {}};
    r.line.keyword = kind;
    if (!r.Read(shape)) return;
    AddLine(r.line, r.nameLength, r.finite, lineNo);
  }
}

void cAquarium::AddLine(SceneLine& line, int nameLength, bool finite, int lineNo) {
  const char* what = SceneKeywordName(line.keyword);
  auto skip = [&](const char* why) { vorn::DiagLog("%s:%d: %s line skipped: %s", kSceneFile, lineNo, what, why); };
  if (!finite) return skip("a value is not a finite number");
  const int nameLimit = line.keyword == VORN_TOK_FISH ? kMaxModelName : kMaxName;
  if (nameLength > nameLimit) return skip("the name is too long");

  switch (line.keyword) {
    case VORN_TOK_FON: {
      vornTexture* tex = g_resMgr ? g_resMgr->GetTexture(line.name) : nullptr;
      if (!tex) {
        vorn::DiagLog("%s:%d: FON line skipped: texture '%s' is not declared", kSceneFile, lineNo, line.name);
        return;
      }
      // The rectangle starts at the given column and keeps the whole width:
      // the part past the right edge repeats the texture from its left.
      auto* bg = new vornSprite(tex, line.f[0], 0.0f, static_cast<float>(m_engine->GetTextureWidth(tex, false)),
                                static_cast<float>(m_engine->GetTextureHeight(tex, false)));
      bg->SetColor(0xFFFFFFFFu, -1);
      bg->quad.blend = ALPHABLEND;
      delete m_background;
      m_background = bg;
      return;
    }
    case VORN_TOK_STATIC:
    case VORN_TOK_SHADOW:
    case VORN_TOK_ALGAE:
      if (!SpriteDeclared(line.name)) {
        vorn::DiagLog("%s:%d: %s line skipped: sprite '%s' is not declared", kSceneFile, lineNo, what, line.name);
        return;
      }
      break;
    case VORN_TOK_FISH: {
      if (line.i[0] < 0) return;  // a negative count makes no fish
      if (line.i[0] > kMaxSchool) {
        vorn::DiagLog("%s:%d: a school of %d fish is cut to %d", kSceneFile, lineNo, line.i[0], kMaxSchool);
        line.i[0] = kMaxSchool;
      }
      char file[sizeof line.name + 4];
      std::snprintf(file, sizeof file, "%s.vbm", line.name);
      int size = 0;
      char* model = m_engine ? m_engine->ReadPackFile(file, &size) : nullptr;
      if (!model) {
        vorn::DiagLog("%s:%d: FISH line skipped: model file '%s' is in no pack", kSceneFile, lineNo, file);
        return;
      }
      m_engine->FreePackFile(model);
      break;
    }
    case VORN_TOK_CAUSTIC: line.i[0] = std::clamp(line.i[0], 0, 255); break;
    case VORN_TOK_BUBBLE:
      // Delays are milliseconds from now; the interval is drawn from
      // [shortest, longest], which must not be empty nor reversed.
      for (int& ms : line.i) ms = std::max(ms, 0);
      if (line.i[1] > line.i[2]) std::swap(line.i[1], line.i[2]);
      break;
    default: break;
  }

  AquaList made;
  made.Init(0);
  CurrentSceneFactory().Create(line, made);
  for (int i = 0; i < made.Count(); ++i) Add(made[i]);
  made.Free();
}

void cAquarium::Update(float dt) {
  // Dead objects go first; the same index is looked at again after a removal.
  for (int i = 0; i < m_objects.Count();) {
    AquaObj* obj = m_objects[i];
    if (!obj->IsDead()) {
      ++i;
      continue;
    }
    m_objects.RemoveAt(i);
    if (obj->GetType() != AQUA_GAME_MODE) delete obj;
  }

  // Farthest first; equal depths keep the order they had, so a frame never
  // swaps two objects at one depth.
  const int n = m_objects.Count();
  m_sortScratch.clear();
  for (int i = 0; i < n; ++i) m_sortScratch.emplace_back(SortKey(m_objects[i]), m_objects[i]);
  std::stable_sort(m_sortScratch.begin(), m_sortScratch.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  for (int i = 0; i < n; ++i) m_objects[i] = m_sortScratch[i].second;

  // Objects added by these updates wait for the next frame; the bound is
  // checked at every step in case an update empties the scene.
  for (int i = 0; i < n && i < m_objects.Count(); ++i) m_objects[i]->Update(dt, m_objects);
}

void cAquarium::Render() { RenderAll(); }

void cAquarium::RenderAll() {
  if (m_background) m_background->Draw(0.0f, 0.0f);
  for (int i = 0; i < m_objects.Count(); ++i) m_objects[i]->RenderShadow();
  AquaObj* onTop = nullptr;
  for (int i = 0; i < m_objects.Count(); ++i) {
    AquaObj* obj = m_objects[i];
    if (obj->IsOnTop())
      onTop = obj;
    else
      obj->Render();
  }
  if (onTop) onTop->Render();
}

AquaObj* cAquarium::FindByType(int32_t code) {
  for (int i = 0; i < m_objects.Count(); ++i)
    if (m_objects[i]->GetType() == code) return m_objects[i];
  return nullptr;
}
