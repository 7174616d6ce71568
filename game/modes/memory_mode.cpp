/*
 * Runs the card-matching mode on top of the shared scene list. LoadLevel reads a level file and
 * ApplyLevel writes its header to the profile and adds its cards to the scene. After that Update
 * finds the cards again on each call by their type, so the mode keeps no card pointers of its own.
 * A call to Update handles the help bubble, then the win check, then the open pair, and takes a
 * click only when no pair is in progress.
 */
#include "game/modes/memory_mode.h"

#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/diag_log.h"
#include "engine/core/tick_count.h"
#include "engine/res/res_mgr.h"
#include "game/app/app_globals.h"
#include "game/gui/dialog.h"
#include "game/profile/profile_files.h"
#include "game/scene/aquarium.h"
#include "game/scene/hog_items.h"

namespace {

constexpr const char* kCardAnimations[kMemoryKindCount] = {
    "aniMeduza", "aniUstrica", "aniMonet", "rakuska", "aniMonet", "seaurchin_black", "seaurchin_blue",
    "seaurchin_violet"};

// Cuts a name that is too long for the field and still terminates it.
void BoundedCopy(char* field, size_t size, const char* name) { std::snprintf(field, size, "%s", name); }

// States 5 to 7 cover a card from the click, which sets 5, to fully open, which is 7.
bool Opening(const OysterMiniObj& c) { return c.GetState() >= 5 && c.GetState() <= 7; }

}  // namespace

const char* MemoryCardAnimation(int32_t kind) {
  return kind >= 1 && kind <= kMemoryKindCount ? kCardAnimations[kind - 1] : nullptr;
}

// The help period counts from construction, not from Show().
cMemoryGame::cMemoryGame() : cGame(GAME_MEMORY), m_dialog(new Dialog), m_helpTick(vornTickCount()) {}

cMemoryGame::~cMemoryGame() { delete m_dialog; }

vornVec3& cMemoryGame::GetPosition(vornVec3& out) {
  out = vornVec3(0.0f, 0.0f, 0.0f);
  return out;
}

// With the flag cleared, the next LoadLevel starts with the full time budget.
void cMemoryGame::SaveState() { g_profile.savedGame = 0; }

bool cMemoryGame::LoadLevel(const char* name) {
  m_allFound = false;
  // Built whole: a level name of any length gives its own file name.
  const std::string file = std::string(name ? name : "") + ".lvl";
  const bool ok = ParseLevel(file.c_str());
  // Runs after the parse because a TIME entry may just have changed the budget. With a saved game
  // the remaining time is kept.
  if (!g_profile.savedGame) g_profile.timeLeft = static_cast<float>(g_profile.timeBudget);
  return ok;
}

bool cMemoryGame::ParseLevel(const char* fileName) {
  if (!m_engine) return false;
  int size = 0;
  char* text = m_engine->ReadPackFile(fileName, &size);
  if (!text) {
    vorn::DiagLog("memory mode: level file %s is in no pack", fileName);
    return false;
  }
  // The text is read into a separate object first, so a refused level changes neither profile nor
  // scene.
  auto level = std::make_unique<MemoryLevelFile>();
  const bool ok = ParseMemoryLevel(fileName, text, size, level.get());
  m_engine->FreePackFile(text);
  if (!ok) return false;
  ApplyLevel(*level);
  return true;
}

void cMemoryGame::ApplyLevel(const MemoryLevelFile& level) {
  const ModeLevelHeader& h = level.header;
  if (h.hasTime) g_profile.timeBudget = h.timeBudgetMs;
  if (h.hasScene) BoundedCopy(g_profile.scene, sizeof g_profile.scene, h.scene);
  if (h.hasMusic) BoundedCopy(g_profile.music, sizeof g_profile.music, h.music);
  if (!g_aquarium) return;
  // The old cards are closed before the new ones are added; in the other order this loop would
  // close the new cards as well.
  AquaList& scene = g_aquarium->Objects();
  for (int i = 0; i < scene.Count(); ++i)
    if (auto* card = dynamic_cast<OysterMiniObj*>(scene[i])) card->SetState(3);
  for (int i = 0; i < level.cardCount; ++i) {
    const MemoryLevelCard& c = level.cards[i];
    const char* anim = MemoryCardAnimation(c.kind);
    if (!anim) continue;  // the reader keeps only 1..8
    vornAnimation* picture = g_resMgr ? g_resMgr->GetAnimation(anim) : nullptr;
    if (!picture) vorn::DiagLog("memory mode: animation %s is not declared", anim);
    g_aquarium->Add(new OysterMiniObj(c.kind, c.x, c.y, c.z, picture));
  }
}

void cMemoryGame::Update(float dt, AquaList& scene) {
  if (!m_shown) return;
  UpdateHelp(dt, scene);
  bool left = false;
  for (int i = 0; i < scene.Count() && !left; ++i) {
    auto* card = dynamic_cast<OysterMiniObj*>(scene[i]);
    left = card && card->GetCard() != -1;
  }
  // Tested before the pair step, so the last match counts as a win from the following Update. A
  // scene without cards also counts as won.
  m_allFound = !left;
  if (UpdatePair(scene)) return;
  float mx = 0.0f, my = 0.0f;
  if (!m_engine) return;
  m_engine->GetMousePosition(&mx, &my);
  if (!m_engine->WasKeyPressed(1)) return;
  // The frontmost card under the mouse takes the click, whether or not it
  // can open now.
  for (int i = scene.Count() - 1; i >= 0; --i) {
    auto* card = dynamic_cast<OysterMiniObj*>(scene[i]);
    if (card && card->HitTest(mx, my)) {
      card->SetState(5);
      return;
    }
  }
}

// Works in two passes. The first counts cards in states 5 to 7; with fewer than two it returns
// false, and a click may open another. The second collects cards in state 7. With one card at 5
// and one at 7 it returns true and waits, which also keeps a third card from being clicked.
bool cMemoryGame::UpdatePair(AquaList& scene) {
  int opening = 0;
  for (int i = 0; i < scene.Count() && opening < 2; ++i) {
    auto* card = dynamic_cast<OysterMiniObj*>(scene[i]);
    if (card && Opening(*card)) ++opening;
  }
  if (opening < 2) return false;
  OysterMiniObj* pair[2] = {};
  int open = 0;
  for (int i = 0; i < scene.Count() && open < 2; ++i) {
    auto* card = dynamic_cast<OysterMiniObj*>(scene[i]);
    if (card && card->GetState() == 7) pair[open++] = card;
  }
  if (open < 2) return true;  // wait until both have opened
  OysterMiniObj& a = *pair[0];
  OysterMiniObj& b = *pair[1];
  // Found cards all hold -1, so without the first test two empty shells would count as a match.
  if (a.GetCard() != -1 && a.GetCard() == b.GetCard()) {
    a.SetFound();
    b.SetFound();
    a.SetState(3);
    b.SetState(3);
  }
  // Both close again; a found pair stays as empty shells, its kind now -1.
  a.SetState(8);
  b.SetState(8);
  return true;
}

void cMemoryGame::UpdateHelp(float dt, AquaList& scene) {
  m_dialog->Update(dt);
  const uint32_t now = vornTickCount();
  // Unsigned subtraction stays right when the tick counter wraps: from 0xFFFFFFF0 to 5 gives 21
  // ms.
  if (now - m_helpTick <= m_helpPeriod || m_dialog->state != 0) return;
  m_helpTick = now;
  if (g_profile.memoryHelpShown != 0) return;
  for (int i = scene.Count() - 1; i >= 0; --i) {
    auto* card = dynamic_cast<OysterMiniObj*>(scene[i]);
    if (!card || card->GetCard() == -1) continue;
    vornVec3 p;
    card->GetPosition(p);
    const char* text = g_resMgr ? g_resMgr->GetText("HelpHint_20") : "";
    m_dialog->Show(p.x, p.y, DIALOG_SELF, 0.7f, 0.7f, text);
    if (m_engine) m_engine->PlayStreamOnce("2.ogg", g_profile.soundVolume);
    // Counted only once a bubble is really shown. If no unmatched card was there, the next try
    // comes after another period.
    ++g_profile.memoryHelpShown;
    return;
  }
}

void cMemoryGame::Render() { m_dialog->Render(1.0f); }
