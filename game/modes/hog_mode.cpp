/*
 * Runs a hidden-object level: the player clicks the items named on a waving panel until the list
 * is empty. Loading writes time, scene and music into the profile, sends the old items off and
 * adds the new ones. UpdateGame slides the panel in or out even while the mode is hidden, whereas
 * Update runs the tutorial, a requested hint and the click, in that order, only while it is shown.
 * Tutorial progress lives in the profile and so outlasts the mode object.
 */
#include "game/modes/hog_mode.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <numbers>
#include <string>

#include "engine/core/diag_log.h"
#include "engine/draw/batch_types.h"
#include "engine/draw/bitmap_font.h"
#include "engine/draw/sprite.h"
#include "engine/res/res_mgr.h"
#include "game/app/app_globals.h"
#include "game/gui/dialog.h"
#include "game/profile/profile_files.h"
#include "game/scene/aquarium.h"
#include "game/scene/heroine.h"
#include "game/scene/hog_items.h"

namespace {

constexpr uint32_t kListColor = 0xff654943u;

// The heroine's places in the tutorial: off the left edge, and in view.
constexpr float kHeroineAwayX = -200.0f;
constexpr float kHeroineInX = 80.0f;
constexpr float kHeroineDepth = 300.0f;

// Cuts a name that is too long and still ends it with a zero; size must be that of the whole
// array.
void BoundedCopy(char* field, size_t size, const char* name) { std::snprintf(field, size, "%s", name); }

}  // namespace

cHOG::cHOG() : cGame(GAME_HOG) {
  m_sail = g_resMgr ? g_resMgr->GetSprite("aquaParus") : nullptr;
  if (!m_sail) vorn::DiagLog("hidden-object mode: sprite aquaParus is not declared");
  m_dialog = new Dialog;
  // Going back to step 6 lets each new game explain wrong clicks again, while the introduction,
  // steps 0 to 5, is not repeated.
  if (g_profile.hogTutorialStep > 6) g_profile.hogTutorialStep = 6;
}

cHOG::~cHOG() {
  ClearList();
  m_list.Free();
  delete m_dialog;
}

void cHOG::ClearList() {
  for (int i = 0; i < m_list.Count(); ++i) delete m_list[i];
  m_list.Clear();
}

vornVec3& cHOG::GetPosition(vornVec3& out) {
  out = vornVec3(0.0f, 0.0f, -400.0f);
  return out;
}

void cHOG::Show() {
  m_shown = true;
  m_listOpen = true;
}

void cHOG::Hide() {
  m_shown = false;
  m_listOpen = false;
}

// GAME_LOST is never returned; wrong clicks only shorten timeLeft in the profile.
GameResult cHOG::GetResult() { return m_list.Count() == 0 ? GAME_WON : GAME_RUNNING; }

// No snapshot is kept for this mode. With the flag cleared, the next LoadLevel starts from the
// full time budget.
void cHOG::SaveState() { g_profile.savedGame = 0; }

bool cHOG::RequestHint() {
  const bool can = CanHint();
  if (can) {
    // Only noted here, because finding the item needs the scene that Update is given.
    m_hintAsked = true;
    m_hintTimer = 0.0f;
  }
  return can;
}

bool cHOG::LoadLevel(const char* name) {
  m_wrongClicks = 0;
  // Built whole: a level name of any length gives its own file name.
  const std::string file = std::string(name ? name : "") + ".lvl";
  ParseLevel(file.c_str());
  // Has to follow ParseLevel, which may have written a new timeBudget; a level without one leaves
  // the earlier value in force.
  if (!g_profile.savedGame) g_profile.timeLeft = static_cast<float>(g_profile.timeBudget);
  m_noHint = true;
  return true;
}

bool cHOG::ParseLevel(const char* fileName) {
  if (!m_engine) return false;
  int size = 0;
  char* text = m_engine->ReadPackFile(fileName, &size);
  if (!text) {
    vorn::DiagLog("hidden-object mode: level file %s is in no pack", fileName);
    return false;
  }
  auto level = std::make_unique<HogLevelFile>();
  const bool ok = ParseHogLevel(fileName, text, size, level.get());
  // Freed before the result is tested, so both outcomes release it. The parsed level must hold its
  // own copies, since ApplyLevel runs after this.
  m_engine->FreePackFile(text);
  if (!ok) return false;
  ApplyLevel(*level);
  return true;
}

void cHOG::ApplyLevel(const HogLevelFile& level) {
  const ModeLevelHeader& h = level.header;
  if (h.hasTime) g_profile.timeBudget = h.timeBudgetMs;
  if (h.hasScene) BoundedCopy(g_profile.scene, sizeof g_profile.scene, h.scene);
  if (h.hasMusic) BoundedCopy(g_profile.music, sizeof g_profile.music, h.music);
  if (g_aquarium) {
    // Old items are sent off before new ones are added; done later, this loop would catch the new
    // ones too.
    AquaList& scene = g_aquarium->Objects();
    for (int i = 0; i < scene.Count(); ++i)
      if (auto* item = dynamic_cast<HOGObj*>(scene[i])) item->SetState(4);
  }
  ClearList();
  for (int i = 0; i < level.itemCount; ++i) {
    const HogLevelItem& it = level.items[i];
    if (g_aquarium) {
      vornSprite* picture = g_resMgr ? g_resMgr->GetSprite(it.sprite) : nullptr;
      if (!picture) vorn::DiagLog("hidden-object mode: sprite %s is not declared", it.sprite);
      g_aquarium->Add(new HOGObj(it.x, it.y, it.z, it.scale, it.name, picture));
    }
    // Equal names (exact) make one entry, in the order of first appearance.
    HOGListItem* same = nullptr;
    for (int j = 0; j < m_list.Count() && !same; ++j)
      if (std::strcmp(m_list[j]->name, it.name) == 0) same = m_list[j];
    if (same) {
      // The count holds the copies beyond the first: three items of one name make one entry with
      // count 2, shown as name(3).
      ++same->count;
    } else {
      auto* entry = new HOGListItem;
      BoundedCopy(entry->name, sizeof entry->name, it.name);
      m_list.PushBack(entry);
    }
  }
}

void cHOG::UpdateGame(float dt) {
  m_sailPhase += 80.0f * dt;
  m_hintTimer += dt;
  if (m_listOpen)
    m_panelX = std::max(kPanelOpenX, m_panelX - 300.0f * dt);
  else
    m_panelX = std::min(kPanelClosedX, m_panelX + 300.0f * dt);
}

void cHOG::Update(float dt, AquaList& scene) {
  if (!m_shown) return;
  UpdateTutorial(dt, scene);
  float mx = 0.0f, my = 0.0f;
  if (m_engine) m_engine->GetMousePosition(&mx, &my);
  if (m_hintAsked) ShowHint(scene);
  if (m_engine && m_engine->WasKeyPressed(1)) Click(mx, my, scene);
}

void cHOG::ShowHint(AquaList& scene) {
  m_hintTimer = 0.0f;
  m_noHint = false;
  m_hintAsked = false;
  // The request is already cleared, so a hint asked for with an empty list is dropped.
  if (m_list.Count() == 0) return;
  // Only an item still to be found can show itself: one flying away after a
  // find, or one leaving from the previous level, would waste the hint.
  const char* name = m_list[0]->name;
  for (int i = 0; i < scene.Count(); ++i) {
    auto* item = dynamic_cast<HOGObj*>(scene[i]);
    if (!item || std::strcmp(item->GetName(), name) != 0) continue;
    if (item->GetState() != 0 && item->GetState() != 5) continue;
    item->SetState(5);
    return;
  }
}

void cHOG::Click(float x, float y, AquaList& scene) {
  HOGObj* hit = nullptr;
  // Scanned from the end, so where items overlap the last one in the scene takes the click and
  // those before it are not tried.
  for (int i = scene.Count() - 1; i >= 0 && !hit; --i) {
    auto* item = dynamic_cast<HOGObj*>(scene[i]);
    if (item && item->HitTest(x, y)) hit = item;
  }
  if (hit) {
    // Only names on view count: an item whose name is further down the list makes a wrong click.
    const int shown = std::min(kShownNames, m_list.Count());
    for (int i = 0; i < shown; ++i) {
      HOGListItem* entry = m_list[i];
      if (std::strcmp(entry->name, hit->GetName()) != 0) continue;
      if (hit->GetState() == 0 || hit->GetState() == 5) hit->SetState(1);
      // With count 2, two finds lower it to 0 and the third removes the entry, which brings the
      // next name into view.
      if (entry->count > 0) {
        --entry->count;
      } else {
        delete entry;
        m_list.RemoveAt(i);
      }
      m_wrongClicks = 0;
      return;
    }
  }
  // Every left click that finds nothing counts, in untimed play too.
  if (++m_wrongClicks > 5) {
    // The sixth wrong click in a row costs kPenaltyMs and starts the count again; a find also sets
    // it back to 0.
    g_profile.timeLeft = std::max(0.0f, g_profile.timeLeft - kPenaltyMs);
    m_wrongClicks = 0;
  }
}

void cHOG::ShowBubble(const char* textKey) {
  const char* text = g_resMgr ? g_resMgr->GetText(textKey) : "";
  m_dialog->Show(170.0f, 410.0f, DIALOG_SELF, 0.7f, 0.6f, text);
  if (m_engine) m_engine->PlayStreamOnce("2.ogg", g_profile.soundVolume);
}

void cHOG::UpdateTutorial(float dt, AquaList& scene) {
  m_dialog->Update(dt);
  LorvaneObj* heroine = nullptr;
  for (int i = 0; i < scene.Count() && !heroine; ++i)
    if (scene[i] && scene[i]->GetType() == AQUA_HEROINE) heroine = dynamic_cast<LorvaneObj*>(scene[i]);
  if (!heroine) return;  // the tutorial waits for a scene with her
  int32_t& step = g_profile.hogTutorialStep;
  const bool arrived = !heroine->IsFarFromTarget();
  const bool bubbleGone = m_dialog->state == 0;
  bool acted = true;
  switch (step) {
    case 0:
      heroine->SetPosition(-650.0f, 0.0f, kHeroineDepth);
      heroine->SwimTo(kHeroineInX, 0.0f, kHeroineDepth);
      break;
    case 1:
      // Here and below, acted takes the value of the condition, so a step that still waits leaves
      // the counter alone and is tried again on the next update.
      if ((acted = arrived)) ShowBubble("HelpHint_30");
      break;
    case 2:
    case 5:
    case 8:
      if ((acted = bubbleGone)) heroine->SwimTo(kHeroineAwayX, 0.0f, kHeroineDepth);
      break;
    case 3:
      if ((acted = arrived)) heroine->SwimTo(kHeroineInX, 0.0f, kHeroineDepth);
      break;
    case 4:
      if ((acted = arrived)) ShowBubble("HelpHint_31");
      break;
    case 6:
      // Comes at five wrong clicks, one before the penalty. Update runs the tutorial before Click,
      // so the five are seen before a sixth can reset the count.
      if ((acted = m_wrongClicks > 4)) heroine->SwimTo(kHeroineInX, 0.0f, kHeroineDepth);
      break;
    case 7:
      if ((acted = arrived)) ShowBubble("HelpHint_32");
      break;
    default: acted = false; break;  // 9 and above: done
  }
  if (acted) ++step;
}

void cHOG::Render() {
  if (m_sail) DrawSail(m_panelX, 0.0f, m_sailPhase, m_sail->texX, m_sail->texY);
  vornBitmapFont* font = g_resMgr ? g_resMgr->GetFont("arial_pro") : nullptr;
  if (font) {
    const int shown = std::min(kShownNames, m_list.Count());
    // The 16 extra bytes hold the brackets and an int of up to 11 characters.
    char line[kModeNameSize + 16];
    for (int i = 0; i < shown; ++i) {
      const HOGListItem& e = *m_list[i];
      // The font is shared: scale and colour are set before every entry.
      font->scale = 1.0f;
      font->SetColor(kListColor);
      if (e.count == 0)
        std::snprintf(line, sizeof line, "%s", e.name);
      else
        std::snprintf(line, sizeof line, "%s(%i)", e.name, static_cast<int>(e.count) + 1);
      // Each entry sits 8 px right of and 30 px below the one before: entry 2 is at m_panelX +
      // 126, y 140.
      font->DrawText(m_panelX + 110.0f + 8.0f * static_cast<float>(i), 80.0f + 30.0f * static_cast<float>(i),
                     VORN_ALIGN_LEFT, line);
    }
  }
  m_dialog->Render(1.0f);
}

void cHOG::DrawSail(float x, float y, float phase, float texelX, float texelY) {
  const float w = m_sail->texW;
  const float h = m_sail->texH;
  // One row at a time, each pushed sideways a little more towards the
  // bottom: the sail waves.
  for (int i = 0; static_cast<float>(i) < h; ++i) {
    const float fi = static_cast<float>(i);
    // The shift grows from 0 at the top row to less than 1 px at the bottom. One wave spans 512 /
    // 3, about 171 rows, and the phase gains 80 per second, so the sail sways once in about 2.1 s.
    const float dx = std::sin(3.0f * std::numbers::pi_v<float> * (fi + phase) / 256.0f) * fi / h;
    DrawStrip(x + dx, y + fi, texelX, texelY + fi, w, 1.0f);
  }
}

void cHOG::DrawStrip(float x, float y, float texelX, float texelY, float w, float h) {
  if (!m_engine) return;
  vornTexture* tex = m_sail->GetTexture();
  // The texture's own size, as the sprite's texture coordinates use.
  const int tw = tex ? m_engine->GetTextureWidth(tex, false) : 0;
  const int th = tex ? m_engine->GetTextureHeight(tex, false) : 0;
  // With no texture or no known size, 1 is used so that the divisions below never divide by zero.
  const float sw = tw > 0 ? static_cast<float>(tw) : 1.0f;
  const float sh = th > 0 ? static_cast<float>(th) : 1.0f;
  const float u0 = texelX / sw, u1 = (texelX + w) / sw;
  const float v0 = texelY / sh, v1 = (texelY + h) / sh;
  vornQuad q{};
  q.tex = tex;
  q.blend = m_sail->quad.blend;
  const float xs[4] = {x, x + w, x + w, x};
  const float ys[4] = {y, y, y + h, y + h};
  const float us[4] = {u0, u1, u1, u0};
  const float vs[4] = {v0, v0, v1, v1};
  for (int c = 0; c < 4; ++c) q.v[c] = vornVertex{xs[c], ys[c], 0.5f, 0xFFFFFFFFu, us[c], vs[c]};
  m_engine->DrawQuad(&q);
}
