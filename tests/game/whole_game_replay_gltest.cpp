// The whole game replayed from recorded input: the real application on the
// real window and OpenGL device (Xvfb and Mesa) on virtual time, over the
// demo data, fed only the recorded messages frame by frame. The first start
// has no profile and goes through the logo, the name entry, the intro comic
// and the map, where the cheat word opens every level so that the route is
// short: the comic before the first hidden-object level and that level won,
// a memory level won, the achievements panel, a match-3 board left half
// played through the bar's menu, then the options and the exit. The second
// start, in a user data folder holding what the first one left, goes back
// into the saved board. Screenshots at the recorded frames must match the
// pictures under tests/fixtures/replay (downscaled, with a small tolerance
// for the software renderer), and the profile and save table bytes each run
// leaves must match the expected files there.
//
// The recording is made by a scripted player that reads the screens' state
// to find where to click; it is made again whenever the demo data changes,
// by the test itself with NEREON_REPLAY_RECORD set (one command line):
//
//   cmake --build build -j 4 --target nereon_gl_tests nereon_data
//   NEREON_REPLAY_RECORD=1 ALSOFT_DRIVERS=null xvfb-run -a -s "-screen 0 1280x1024x24"
//     ./build/tests/nereon_gl_tests --gtest_filter=WholeGameReplay.*
//
// It rewrites tests/fixtures/replay/ in the source tree, then replays what it
// wrote. Look at the new pictures before committing them. A failed replay
// leaves the actual picture and a diff in <build>/replay_failures/.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/c_vorn.h"
#include "engine/core/vorn_impl.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_edit.h"
#include "engine/gui/gui_manager.h"
#include "engine/gui/gui_window.h"
#include "engine/sound/vorn_music_mgr.h"
#include "engine/util/ptr_list.h"
#include "game/app/app_globals.h"
#include "game/app/c_app.h"
#include "game/app/gui_windows.h"
#include "game/app/screen_id.h"
#include "game/app/shared_layers.h"
#include "game/gui/bars.h"
#include "game/gui/button.h"
#include "game/gui/dialog.h"
#include "game/match3/match3_snake.h"
#include "game/modes/hog_mode.h"
#include "game/modes/memory_mode.h"
#include "game/panels/level_win.h"
#include "game/profile/profile_files.h"
#include "game/scene/aquarium.h"
#include "game/scene/hog_items.h"
#include "game/scene/map_objects.h"
#include "game/scene/menu_oyster.h"
#include "game/screens/comic_screens.h"
#include "game/screens/game_screen.h"
#include "game/screens/load_screen.h"
#include "game/screens/main_menu.h"
#include "game/screens/map_screen.h"
#include "platform/platform.h"
#include "support/replay_log.h"
#include "support/replay_platform.h"

namespace fs = std::filesystem;
using platform::Message;
using platform::MessageKind;
using S = GameScreenState;

namespace {

constexpr int kYes = 4112;
constexpr int kNameEntry = 4143;
constexpr int kNameOk = 4144;
constexpr int kOptionsOk = 4107;
constexpr const char* kPlayerName = "Coral";
// Per channel on the downscaled picture, and how many of its pixels may
// still differ: the software renderer's rounding, not a changed screen.
constexpr int kTolerance = 10;
constexpr int kMaxDiffering = 40;
constexpr int kFrameLimit = 20000;

fs::path FixtureDir() { return fs::path(NEREON_SOURCE_DIR) / "tests" / "fixtures" / "replay"; }
fs::path FailureDir() { return fs::path(NEREON_BINARY_DIR) / "replay_failures"; }

class ReplayApp final : public CApp {
 public:
  bool OnConfigure() override {
    const bool ok = CApp::OnConfigure();
    // Other tests' windows on the same display may take the focus.
    m_engine->SetState(VORN_RUNINBACKGROUND, 1);
    return ok;
  }
  // The hook runs at the start of each frame, before the frame takes its
  // input event: a screenshot shows the frame drawn last.
  bool OnFrame(float dt) override {
    ++frame;
    if (onFrame) onFrame(frame);
    return CApp::OnFrame(dt);
  }
  bool Shown(int id) {
    m_updateOrder->SeekHead();
    while (auto* s = static_cast<vornWidget*>(m_updateOrder->Next()))
      if (s->m_id == id) return true;
    return false;
  }
  vornWidget* Screen(int id) { return FindScreen(id); }
  c_VORN* Engine() { return m_engine; }

  std::function<void(int)> onFrame;
  int frame = 0;
};

// ---------------------------------------------------------------- recorder

GUIWindow* WindowOf(vornGUIObject* w) {
  if (auto* b = dynamic_cast<GUIButton*>(w)) return b->window;
  if (auto* e = dynamic_cast<GUIEdit*>(w)) return e->window;
  return nullptr;
}

// A control of the manager in a window at rest on the screen.
vornGUIObject* Ready(vornGUIManager* m, int id) {
  vornGUIObject* w = m ? m->FindWidget(id) : nullptr;
  GUIWindow* window = w ? WindowOf(w) : nullptr;
  if (!w || !window || window->kind != GUI_TRANSITION_NONE || !window->visible || w->rect.x2 <= w->rect.x1)
    return nullptr;
  if (window->currentY <= 0.0f || window->currentY >= 768.0f) return nullptr;
  return w;
}

bool Clickable(const Button* b) { return b && b->scale > 0.5f && b->halfWidth > 0.0f && b->halfHeight > 0.0f; }

// Input for the next frames, one message a frame, written into the log as
// it is injected. The window is 1024 x 768 and shows the virtual screen 1:1.
class Pointer {
 public:
  Pointer(ReplayWindowSystem& windows, ReplayLog& log) : m_windows(windows), m_log(log) {}
  void Click(float x, float y) {
    MoveTo(x, y);
    Button(true, x, y);
    Button(false, x, y);
  }
  void MoveTo(float x, float y) { Push(MessageKind::MouseMove, 0, x, y, 0); }
  void Button(bool down, float x, float y) { Push(down ? MessageKind::ButtonDown : MessageKind::ButtonUp, 1, x, y, 0); }
  void Key(int vk, unsigned mods) {
    Push(MessageKind::KeyDown, vk, -1, -1, mods);
    Push(MessageKind::KeyUp, vk, -1, -1, mods);
  }
  void Close() { Push(MessageKind::Close, 0, -1, -1, 0); }
  void Step(int frame) {
    if (m_queue.empty()) return;
    m_windows.Inject(m_queue.front());
    m_log.input.emplace(frame, m_queue.front());
    m_queue.pop_front();
  }
  bool Busy() const { return !m_queue.empty(); }

 private:
  void Push(MessageKind kind, int key, float x, float y, unsigned mods) {
    Message m;
    m.kind = kind;
    m.key = key;
    m.x = x < 0 ? -1 : static_cast<int>(x);
    m.y = y < 0 ? -1 : static_cast<int>(y);
    m.mods = mods;
    m_queue.push_back(m);
  }
  ReplayWindowSystem& m_windows;
  ReplayLog& m_log;
  std::deque<Message> m_queue;
};

// A point between the object's left and right edges where a click reaches
// it and no other object of its kind lies over it: the middle one of those
// found down the whole screen.
template <typename T>
bool FrontPoint(AquaList& scene, const T* target, float x1, float x2, float* px, float* py) {
  std::vector<std::pair<float, float>> hits;
  for (int gy = 2; gy < 768; gy += 4)
    for (int gx = 1; gx < 8; ++gx) {
      const float x = x1 + (x2 - x1) * gx / 8.0f, y = static_cast<float>(gy);
      const T* front = nullptr;
      for (int i = scene.Count() - 1; i >= 0 && !front; --i) {
        auto* o = dynamic_cast<T*>(scene[i]);
        if (o && o->HitTest(x, y)) front = o;
      }
      if (front == target) hits.emplace_back(x, y);
    }
  if (hits.empty()) return false;
  *px = hits[hits.size() / 2].first;
  *py = hits[hits.size() / 2].second;
  return true;
}

// The scripted player of the recording: what it reads of the game decides
// its input, and nothing it does changes the game's own state (the mode's
// chain search draws from the engine's random generator: its state is put
// back).
class Recorder {
 public:
  Recorder(ReplayApp& app, Pointer& pointer, ReplayLog& log, bool secondRun)
      : m_app(app), m_pointer(pointer), m_log(log), m_second(secondRun) {}

  void Frame(int frame) {
    m_frame = frame;
    if (frame % 100 == 0) Status();
    m_pointer.Step(frame);
    if (m_pointer.Busy()) return;
    if (m_wait > 0) {
      --m_wait;
      return;
    }
    if (m_second) SecondRun();
    else FirstRun();
  }

  // Where a recording stands, every few seconds of play.
  void Status() {
    auto* game = As<cjGame>(SCREEN_GAME);
    std::fprintf(stderr, "recording frame %d: wait %d busy %d", m_frame, m_wait, m_pointer.Busy());
    if (game && Shown(SCREEN_GAME)) {
      std::fprintf(stderr, " game state %d", static_cast<int>(game->state));
      if (auto* m = dynamic_cast<cMatch3Snake*>(game->mode))
        std::fprintf(stderr, " bubble %d/%d moving %d path %d wipe %d nomoves %d", m->dialog ? m->dialog->state : -1,
                     m->dialog ? m->dialog->type : -1, m->moving, m->pathLength, m->wipeRunning, m->noMovesState);
      if (auto* h = dynamic_cast<cHOG*>(game->mode))
        std::fprintf(stderr, " bubble %d/%d list %d", h->Bubble().state, h->Bubble().type, h->ListSize());
      if (auto* c = dynamic_cast<cMemoryGame*>(game->mode))
        std::fprintf(stderr, " bubble %d/%d", c->Bubble().state, c->Bubble().type);
    }
    std::fprintf(stderr, "\n");
  }

  std::vector<std::string> stages;  // what the run went through, in order
  std::vector<int> modesWon;         // GameMode of each level won
  bool leftHalfPlayed = false;

 private:
  template <typename T>
  T* As(int id) { return dynamic_cast<T*>(m_app.Screen(id)); }
  bool Shown(int id) { return m_app.Shown(id); }
  void Stage(const std::string& s) {
    if (!stages.empty() && stages.back() == s) return;
    stages.push_back(s);
    std::fprintf(stderr, "recording frame %d: %s\n", m_frame, s.c_str());
  }
  void Shot(const std::string& name) {
    for (const auto& [f, n] : m_log.shots)
      if (n == name) return;
    // Taken at the next frame's start: the frame this one draws.
    m_log.shots[m_frame + 1] = name;
    m_wait = 2;
  }
  bool Once(const std::string& name) {
    if (std::find(m_done.begin(), m_done.end(), name) != m_done.end()) return false;
    m_done.push_back(name);
    return true;
  }
  bool Done(const std::string& name) const { return std::find(m_done.begin(), m_done.end(), name) != m_done.end(); }
  // Holds the next step until the screen has been still for a few frames.
  bool Settled(const std::string& what, int frames) {
    if (m_settleOn != what) {
      m_settleOn = what;
      m_settleFrames = 0;
    }
    return ++m_settleFrames >= frames;
  }
  void ClickMiddle(vornGUIObject* w) {
    m_pointer.Click((w->rect.x1 + w->rect.x2) / 2, (w->rect.y1 + w->rect.y2) / 2);
    m_wait = 10;
  }
  bool ClickControl(vornGUIManager* m, int id) {
    if (vornGUIObject* w = Ready(m, id)) {
      ClickMiddle(w);
      return true;
    }
    return false;
  }
  bool Oyster(int id) {
    OysterObj* o = cMainMenu::Oyster();
    return o && o->GetResult() == 6 && ClickControl(o->Gui(), id);
  }

  // The start every run has: the logo clicked through, the loading screen.
  bool Start() {
    if (Shown(SCREEN_LOGO)) {
      Stage("logo");
      m_pointer.Click(512, 600);
      m_wait = 5;
      return true;
    }
    if (Shown(SCREEN_LOADING)) {
      Stage("loading");
      auto* load = As<cLoadScreen>(SCREEN_LOADING);
      if (load && load->state == cLoadScreen::LOADED && !TransitionRunning()) {
        m_pointer.Click(512, 600);
        m_wait = 20;
      }
      return true;
    }
    return false;
  }

  bool Comic() {
    for (int id : {SCREEN_INTRO, SCREEN_HOGINTRO, SCREEN_BRIEFING1, SCREEN_BRIEFING2}) {
      if (!Shown(id) || Shown(SCREEN_MAP)) continue;
      auto* c = As<ComicScreen>(id);
      Stage(id == SCREEN_INTRO ? "intro comic" : "comic " + std::to_string(id));
      if (!c || !c->button || TransitionRunning()) return true;
      const int page = c->PageOfStep(c->step);
      if (c->step < c->ButtonStep(page)) {
        m_pointer.Click(300, 300);
        m_wait = 5;
      } else if (c->buttonAlpha >= 1.0f && Clickable(c->button)) {
        if (Settled("comic", 20)) {
          Shot(id == SCREEN_INTRO ? "intro_comic" : "level_comic");
          if (m_wait > 0) return true;
          m_pointer.Click(c->button->x, c->button->y);
          m_wait = 30;
        }
      }
      return true;
    }
    return false;
  }

  bool MapDialog(cMap* map) {
    Dialog* d = map->dialog;
    if (!d || d->state != 2) return false;
    Button* b = d->type == DIALOG_TIMED ? d->second : d->first;
    if (d->type == DIALOG_SELF) {
      m_pointer.Click(512, 384);
    } else if (Clickable(b)) {
      m_pointer.Click(b->x, b->y);
    } else {
      return true;
    }
    m_wait = 40;
    return true;
  }

  void FirstRun() {
    if (Start()) return;
    if (Shown(SCREEN_PROFILES2)) {
      Stage("name entry");
      if (!Ready(g_guiMgr, kNameEntry) || TransitionRunning()) return;
      auto* e = dynamic_cast<GUIEdit*>(g_guiMgr->FindWidget(kNameEntry));
      if (!e) return;
      const size_t typed = std::strlen(e->GetText());
      if (typed < std::strlen(kPlayerName) && std::strncmp(e->GetText(), kPlayerName, typed) == 0) {
        const char c = kPlayerName[typed];
        const bool upper = c >= 'A' && c <= 'Z';
        m_pointer.Key(upper ? c : c - 'a' + 'A', upper ? platform::kModShift : 0u);
        m_wait = 6;  // the entry takes one character a frame, some frames later
        return;
      }
      ClickControl(g_guiMgr, kNameOk);
      return;
    }
    if (Comic()) return;
    if (Shown(SCREEN_OPTIONS)) {
      Stage("options");
      if (!Ready(g_guiMgr, kOptionsOk) || TransitionRunning() || !Settled("options", 30)) return;
      Shot("options");
      if (m_wait > 0) return;
      ClickControl(g_guiMgr, kOptionsOk);
      m_done.push_back("options");
      return;
    }
    if (Shown(SCREEN_GAME)) return Game();
    if (Shown(SCREEN_MAP)) return Map();
    if (Shown(SCREEN_MAINMENU) && !TransitionRunning()) {
      Stage("main menu");
      if (!Done("options") && leftHalfPlayed) {
        Oyster(OYSTER_BUTTON_PLAY + (OYSTER_OPTIONS - OYSTER_PLAY));
      } else if (Done("options")) {
        if (!Oyster(OYSTER_BUTTON_EXIT)) ClickControl(g_guiMgr, kYes);
      } else {
        Oyster(OYSTER_BUTTON_PLAY);
      }
      return;
    }
  }

  // The pearl of a level, once it rests on the map.
  static PearlObj* PearlOf(int level) {
    if (!g_aquarium) return nullptr;
    AquaList& objects = g_aquarium->Objects();
    for (int i = 0; i < objects.Count(); ++i)
      if (auto* p = dynamic_cast<PearlObj*>(objects[i]))
        if (p->levelIndex == level && p->state == PearlObj::kResting) return p;
    return nullptr;
  }
  static int FirstOf(const cMap* map, int mode) {
    for (size_t i = 0; i < map->levels.size(); ++i)
      if (map->levels[i].mode == mode) return static_cast<int>(i);
    return -1;
  }
  bool Won(int mode) const { return std::find(modesWon.begin(), modesWon.end(), mode) != modesWon.end(); }
  // What the map leads to next: a hidden-object level (the comic before the
  // first one plays on the way), a memory level, the achievements (-2), then
  // a match-3 level to leave half played.
  int NextTarget(const cMap* map) {
    if (!Won(GAME_HOG)) return FirstOf(map, GAME_HOG);
    if (!Won(GAME_MEMORY)) return FirstOf(map, GAME_MEMORY);
    if (Once("achievements")) return -2;
    return FirstOf(map, GAME_MATCH3);
  }

  void Map() {
    cMap* map = As<cMap>(SCREEN_MAP);
    if (!map || TransitionRunning()) return;
    Stage(map->state == MAP_ACHIEVEMENTS ? "achievements" : "map");
    if (map->state == MAP_ACHIEVEMENTS) {
      // The close button: under the board, which rests 270 below its start.
      if (!Settled("achievements", 240)) return;
      Shot("achievements");
      if (m_wait > 0) return;
      m_pointer.Click(512, 705);
      m_wait = 60;
      return;
    }
    if (map->state != MAP_ACTIVE || !map->bar->IsShown()) return;
    if (Once("cheat")) {
      // The map's cheat word opens every level: the route goes straight to
      // one level of each mode instead of through the whole campaign.
      for (const char* c = cMap::kCheatWord; *c; ++c) m_pointer.Key(*c, platform::kModShift);
      m_wait = 30;
      return;
    }
    if (MapDialog(map)) return;
    if (map->dialog->state != 0) return;
    if (!Settled("map", 60)) return;
    Shot("map");
    if (m_wait > 0) return;
    const int target = NextTarget(map);
    if (target == -2) {
      const vornRect& r = MapGui::kRects[MAPGUI_ACHIEVE - 1];
      m_pointer.Click((r.x1 + r.x2) / 2, (r.y1 + r.y2) / 2);
      m_wait = 30;
      return;
    }
    PearlObj* pearl = PearlOf(target);
    if (!pearl) return;
    m_pointer.Click(pearl->x, pearl->y);
    m_wait = 60;
  }

  void Game() {
    auto* game = As<cjGame>(SCREEN_GAME);
    if (!game || !game->mode) return;
    const int kind = game->mode->GetMode();
    Stage(std::string("level ") + game->levelFile);
    switch (game->state) {
      case S::GAME_PLAYING:
        break;
      case S::GAME_FINISH:
        if (game->levelWin && game->levelWin->state == 8 && Clickable(game->levelWin->close)) {
          if (m_lastWon != game->levelFile) {
            m_lastWon = game->levelFile;
            modesWon.push_back(kind);
            m_levelClicks = 0;
          }
          m_pointer.Click(game->levelWin->close->x, game->levelWin->close->y);
          m_wait = 30;
        }
        return;
      case S::GAME_CONFIRMEXIT:
        if (ClickControl(g_guiMgr, kYes)) leftHalfPlayed = true;
        return;
      default:
        return;
    }
    if (auto* m = dynamic_cast<cMatch3Snake*>(game->mode)) {
      if (Done("achievements") && m_halfMoves >= 3) {
        // Left with the board half played: it goes into the profile.
        if (m->moving || m->pathLength > 0 || m->wipeRunning || !Settled("half played", 90)) return;
        Shot("match3_half_played");
        if (m_wait > 0) return;
        const vornRect& r = GameGui::kRects[GameGui::kMenu];
        m_pointer.Click((r.x1 + r.x2) / 2, (r.y1 + r.y2) / 2);
        m_wait = 30;
        return;
      }
      if (PlayMatch3(m) && Done("achievements")) ++m_halfMoves;
    } else if (auto* h = dynamic_cast<cHOG*>(game->mode)) {
      PlayHog(h);
    } else if (auto* c = dynamic_cast<cMemoryGame*>(game->mode)) {
      PlayMemory(c);
    }
  }

  bool CloseBubble(Dialog& d) {
    if (d.state == 1 || d.state == 3) return true;
    if (d.state != 2) return false;
    if (d.type == DIALOG_SELF) {
      m_pointer.Click(512, 384);
    } else if (Clickable(d.first)) {
      m_pointer.Click(d.first->x, d.first->y);
    } else {
      return true;
    }
    m_wait = 10;
    return true;
  }

  bool PlayMatch3(cMatch3Snake* mode) {
    if (mode->dialog && CloseBubble(*mode->dialog)) return false;
    if (mode->moving || mode->pathLength > 0 || mode->wipeRunning || mode->noMovesState != NOMOVES_IDLE) return false;
    const uint32_t seed = g_randomState;
    const ChainRecord kept = mode->bestChain;
    ChainRecord best;
    int bestGold = -1;
    for (int draw = 0; draw < 24; ++draw) {
      if (!mode->FindBestChain()) break;
      int gold = 0;
      for (int i = 0; i < mode->bestChain.length; ++i) gold += mode->board[mode->bestChain.cells[i]].gold != 0;
      if (gold > bestGold) {
        bestGold = gold;
        best = mode->bestChain;
      }
    }
    g_randomState = seed;
    mode->bestChain = kept;
    if (best.length < 3) return false;
    for (int i = 0; i < best.length; ++i) {
      const int cell = best.cells[i];
      if (mode->MouseToCell(mode->CellX(cell), mode->CellY(cell)) != cell) return false;
    }
    for (int i = 0; i < best.length; ++i) {
      const float x = mode->CellX(best.cells[i]), y = mode->CellY(best.cells[i]);
      m_pointer.MoveTo(x, y);
      if (i == 0) m_pointer.Button(true, x, y);
    }
    const int last = best.cells[best.length - 1];
    m_pointer.Button(false, mode->CellX(last), mode->CellY(last));
    m_wait = 2;
    return true;
  }

  void PlayHog(cHOG* mode) {
    if (CloseBubble(mode->Bubble()) || !g_aquarium) return;
    if (m_levelClicks == 3) Shot("hidden_object");
    if (m_wait > 0) return;
    AquaList& scene = g_aquarium->Objects();
    const int shown = std::min(cHOG::kShownNames, mode->ListSize());
    for (int n = 0; n < shown; ++n) {
      const char* name = mode->ListEntry(n).name;
      for (int i = 0; i < scene.Count(); ++i) {
        auto* item = dynamic_cast<HOGObj*>(scene[i]);
        if (!item || std::strcmp(item->GetName(), name) != 0) continue;
        if (item->GetState() != 0 && item->GetState() != 5) continue;
        vornVec3 box;
        item->GetBounds(box);  // x1, x2, height
        float x = 0.0f, y = 0.0f;
        if (!FrontPoint(scene, item, box.x, box.y, &x, &y)) continue;
        m_pointer.Click(x, y);
        ++m_levelClicks;
        m_wait = 15;
        return;
      }
    }
  }

  void PlayMemory(cMemoryGame* mode) {
    if (CloseBubble(mode->Bubble()) || !g_aquarium) return;
    if (m_levelClicks == 5) Shot("memory");
    if (m_wait > 0) return;
    AquaList& scene = g_aquarium->Objects();
    auto pointOf = [&](OysterMiniObj* card, float* x, float* y) {
      vornVec3 box;
      card->GetBounds(box);
      return FrontPoint(scene, card, box.x, box.y, x, y);
    };
    // Cards turn only while every one is at rest; the first of a pair is
    // opening once it has left its rest.
    OysterMiniObj* first = nullptr;
    for (int i = 0; i < scene.Count(); ++i) {
      auto* card = dynamic_cast<OysterMiniObj*>(scene[i]);
      if (!card || card->GetCard() == -1) continue;
      if (card == m_firstCard) first = card;
      else if (card->GetState() != 4) return;
    }
    if (m_firstCard && !first) m_firstCard = nullptr;
    if (first && first->GetState() == 4) first = m_firstCard = nullptr;
    for (int i = 0; i < scene.Count(); ++i) {
      auto* card = dynamic_cast<OysterMiniObj*>(scene[i]);
      if (!card || card->GetCard() == -1 || card == first || card->GetState() != 4) continue;
      if (first && card->GetCard() != first->GetCard()) continue;
      if (!first) {
        bool twin = false;
        for (int j = 0; j < scene.Count() && !twin; ++j) {
          auto* other = dynamic_cast<OysterMiniObj*>(scene[j]);
          twin = other && other != card && other->GetCard() == card->GetCard() && other->GetState() == 4;
        }
        if (!twin) continue;
      }
      float x = 0.0f, y = 0.0f;
      if (!pointOf(card, &x, &y)) continue;
      m_pointer.Click(x, y);
      ++m_levelClicks;
      m_firstCard = first ? nullptr : card;
      m_wait = first ? 20 : 3;
      return;
    }
  }

  // The second start: back into the saved board, a picture of it, and the
  // window closed while it runs.
  void SecondRun() {
    if (Start()) return;
    if (Shown(SCREEN_GAME)) {
      auto* game = As<cjGame>(SCREEN_GAME);
      Stage(std::string("level ") + (game ? game->levelFile : ""));
      if (!game || game->state != S::GAME_PLAYING || TransitionRunning()) return;
      if (auto* m = dynamic_cast<cMatch3Snake*>(game->mode))
        if (m->dialog && CloseBubble(*m->dialog)) return;
      if (!Settled("resumed", 90)) return;
      Shot("resumed_board");
      if (m_wait > 0) return;
      if (Once("close")) m_pointer.Close();
      return;
    }
    if (Shown(SCREEN_MAP)) {
      cMap* map = As<cMap>(SCREEN_MAP);
      Stage("map");
      if (!map || TransitionRunning() || map->state != MAP_ACTIVE || !map->bar->IsShown()) return;
      if (MapDialog(map)) return;
      if (map->dialog->state != 0 && map->dialog->state != 2) return;
      if (!Settled("map2", 60)) return;
      const vornRect& r = MapGui::kRects[MAPGUI_PLAY - 1];
      m_pointer.Click((r.x1 + r.x2) / 2, (r.y1 + r.y2) / 2);
      m_wait = 30;
      return;
    }
    if (Shown(SCREEN_MAINMENU) && !TransitionRunning()) {
      Stage("main menu");
      Oyster(OYSTER_BUTTON_PLAY);
    }
  }

  ReplayApp& m_app;
  Pointer& m_pointer;
  ReplayLog& m_log;
  bool m_second;
  int m_frame = 0;
  int m_wait = 0;
  int m_halfMoves = 0;
  int m_levelClicks = 0;  // items or cards clicked in the level being played
  std::string m_settleOn;
  int m_settleFrames = 0;
  std::vector<std::string> m_done;
  std::string m_lastWon;
  OysterMiniObj* m_firstCard = nullptr;
};

// ---------------------------------------------------------------- the runs

struct RunResult {
  bool ran = false;          // the program started and its loop ended
  int frames = 0;
  std::map<std::string, ReplayPicture> shots;  // downscaled
  std::vector<uint8_t> table, profile;
  std::string profileName;   // the profile file written, e.g. "User_0.dat"
};

class WholeGameReplay : public ::testing::Test {
 protected:
  void SetUp() override {
    run = fs::path(NEREON_BINARY_DIR) / "run";
    ASSERT_TRUE(fs::exists(run / "lorvane.vrc")) << "build the demo data first";
    char tmpl[] = "/tmp/nereon-replay-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root = tmpl;
    oldCwd = fs::current_path();
    fs::current_path(run);
    if (const char* old = std::getenv("XDG_DATA_HOME")) oldXdg = old;
    setenv("ALSOFT_DRIVERS", "null", 1);
  }
  void TearDown() override {
    platform::Install(nullptr);
    fs::current_path(oldCwd);
    if (oldXdg) setenv("XDG_DATA_HOME", oldXdg->c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
    fs::remove_all(root);
  }

  // One start of the program in the user data folder `home`. The driver is
  // called at the start of every frame with the window system to inject
  // into; it returns false to stop the run by force.
  RunResult Start(const fs::path& home, const std::function<bool(ReplayApp&, ReplayWindowSystem&, int)>& driver,
                  const std::map<int, std::string>* shotsAt) {
    RunResult r;
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    // A new process as far as the game knows.
    g_profile = UserProfile{};
    g_saveTable = SaveTable{};
    g_showCursor = true;
    std::memset(g_typedKeys, 0, sizeof g_typedKeys);
    g_pearlTimer = 0.0f;
    ReplayPlatform rp;
    platform::Install(&rp.services);
    auto* app = new ReplayApp;
    bool forced = false;
    app->onFrame = [&](int frame) {
      if (forced) return;
      if (shotsAt) {
        const auto s = shotsAt->find(frame);
        if (s != shotsAt->end()) {
          const std::string bmp = (root / (s->second + ".bmp")).string();
          app->Engine()->SaveScreenshot(bmp.c_str());
          if (auto p = ReplayPicture::FromBmp(bmp)) r.shots[s->second] = p->Downscaled();
        }
      }
      if (frame >= kFrameLimit || !driver(*app, rp.windows, frame)) {
        forced = true;
        rp.windows.Inject(Message{MessageKind::Close});
      }
    };
    r.ran = app->Run("ignored", "Nereon replay");
    r.frames = app->frame;
    delete app;
    // The music manager and the scene live as long as the process in the game.
    delete g_musicMgr;
    g_musicMgr = nullptr;
    delete g_aquarium;
    g_aquarium = nullptr;
    platform::Install(nullptr);
    if (forced) r.ran = false;
    const fs::path folder = home / "Lorvane";
    r.table = ReadFileBytes((folder / "user.cfg").string());
    SaveTable t{};
    if (DecodeSaveTable(r.table.data(), r.table.size(), &t)) {
      r.profileName = "User_" + std::to_string(t.currentSlot) + ".dat";
      r.profile = ReadFileBytes((folder / r.profileName).string());
    }
    return r;
  }

  // The recorded input, frame by frame, and nothing else.
  RunResult Replay(const fs::path& home, const ReplayLog& log) {
    return Start(
        home,
        [&log](ReplayApp&, ReplayWindowSystem& windows, int frame) {
          const auto [from, to] = log.input.equal_range(frame);
          for (auto it = from; it != to; ++it) windows.Inject(it->second);
          return frame <= log.endFrame + 120;  // a run that does not end by itself is stopped
        },
        &log.shots);
  }

  void Record();
  void CheckRun(const std::string& name, const RunResult& r, const ReplayLog& log);

  fs::path run, root, oldCwd;
  std::optional<std::string> oldXdg;
};

// What each run of the recording is called in the fixture folder.
constexpr const char* kRunNames[2] = {"first_run", "second_run"};

void WholeGameReplay::Record() {
  const fs::path home = root / "record";
  fs::create_directories(FixtureDir());
  for (const auto& e : fs::directory_iterator(FixtureDir())) fs::remove(e.path());
  for (int n = 0; n < 2; ++n) {
    SCOPED_TRACE(kRunNames[n]);
    ReplayLog log;
    std::unique_ptr<Pointer> pointer;
    std::unique_ptr<Recorder> recorder;
    RunResult r = Start(
        home,
        [&](ReplayApp& app, ReplayWindowSystem& windows, int frame) {
          if (!recorder) {
            pointer = std::make_unique<Pointer>(windows, log);
            recorder = std::make_unique<Recorder>(app, *pointer, log, n == 1);
          }
          recorder->Frame(frame);
          return true;
        },
        &log.shots);
    log.endFrame = r.frames;
    std::string stages;
    for (const std::string& s : recorder->stages) stages += (stages.empty() ? "" : ", ") + s;
    ASSERT_TRUE(r.ran) << "the run did not end by itself after " << r.frames << " frames; it went through: "
                       << stages;
    if (n == 0) {
      EXPECT_TRUE(recorder->leftHalfPlayed) << stages;
      EXPECT_EQ(recorder->modesWon, (std::vector<int>{GAME_HOG, GAME_MEMORY})) << stages;
    }
    const std::string comment = std::string(kRunNames[n]) +
                                " of the whole-game replay (tests/game/whole_game_replay_gltest.cpp), made by its "
                                "recorder.\nStages: " + stages;
    ASSERT_TRUE(WriteFileBytes((FixtureDir() / (std::string(kRunNames[n]) + ".txt")).string(),
                               [&] {
                                 const std::string t = log.Write(comment);
                                 return std::vector<uint8_t>(t.begin(), t.end());
                               }()));
    for (const auto& [frame, name] : log.shots) {
      ASSERT_TRUE(r.shots.count(name)) << "no screenshot " << name;
      ASSERT_TRUE(r.shots[name].WritePng((FixtureDir() / (name + ".png")).string()));
    }
    ASSERT_FALSE(r.table.empty());
    ASSERT_FALSE(r.profile.empty());
    WriteFileBytes((FixtureDir() / (std::string(kRunNames[n]) + ".user.cfg")).string(), r.table);
    WriteFileBytes((FixtureDir() / (std::string(kRunNames[n]) + ".profile.dat")).string(), r.profile);
  }
}

void WholeGameReplay::CheckRun(const std::string& name, const RunResult& r, const ReplayLog& log) {
  SCOPED_TRACE(name);
  EXPECT_TRUE(r.ran) << "the replay did not end by itself by frame " << r.frames;
  EXPECT_EQ(r.frames, log.endFrame) << "the run ended at another frame";
  fs::create_directories(FailureDir());
  for (const auto& [frame, shot] : log.shots) {
    SCOPED_TRACE(shot + " at frame " + std::to_string(frame));
    const auto want = ReplayPicture::FromPng((FixtureDir() / (shot + ".png")).string());
    ASSERT_TRUE(want) << "no reference picture";
    const auto got = r.shots.find(shot);
    ASSERT_NE(got, r.shots.end()) << "no screenshot taken";
    const ReplayDiff d = ComparePictures(*want, got->second, kTolerance);
    std::printf("%s: %d pixels off by more than %d, the largest difference %d\n", shot.c_str(), d.differing,
                kTolerance, d.worst);
    if (d.differing > kMaxDiffering) {
      got->second.WritePng((FailureDir() / (shot + ".actual.png")).string());
      d.picture.WritePng((FailureDir() / (shot + ".diff.png")).string());
      ADD_FAILURE() << d.differing << " pixels differ, by up to " << d.worst << "; see " << FailureDir().string();
    }
  }
  EXPECT_EQ(r.table, ReadFileBytes((FixtureDir() / (name + ".user.cfg")).string())) << "save table bytes";
  EXPECT_EQ(r.profile, ReadFileBytes((FixtureDir() / (name + ".profile.dat")).string())) << "profile bytes";
}

ReplayLog LoadLog(const char* name) {
  std::string error;
  const std::vector<uint8_t> text = ReadFileBytes((FixtureDir() / (std::string(name) + ".txt")).string());
  auto log = ReplayLog::Parse(std::string(text.begin(), text.end()), &error);
  EXPECT_TRUE(log) << name << ": " << error;
  return log ? *log : ReplayLog{};
}

TEST_F(WholeGameReplay, FirstStartWithoutAProfileThroughTheModesToTheExit) {
  if (std::getenv("NEREON_REPLAY_RECORD")) {
    Record();
    if (HasFatalFailure()) return;
  }
  const ReplayLog log = LoadLog(kRunNames[0]);
  ASSERT_FALSE(log.input.empty());
  ASSERT_GE(log.shots.size(), 6u);
  const fs::path home = root / "replay";
  ASSERT_FALSE(fs::exists(home / "Lorvane" / "user.cfg"));
  const RunResult r = Replay(home, log);
  if (!r.ran && r.frames == 0) GTEST_SKIP() << "no OpenGL 3.3 context here";
  CheckRun(kRunNames[0], r, log);
  // It left the player's profile with a board half played.
  UserProfile saved{};
  ASSERT_TRUE(DecodeUserProfile(r.profile.data(), r.profile.size(), &saved));
  EXPECT_STREQ(saved.name, kPlayerName);
  EXPECT_EQ(saved.savedGame, 1);
}

// The second start begins with the files the first one must leave (checked
// above), so the two runs replay on their own.
TEST_F(WholeGameReplay, SecondStartContinuesTheSavedBoard) {
  const ReplayLog log = LoadLog(kRunNames[1]);
  ASSERT_FALSE(log.shots.empty());
  const fs::path home = root / "replay";
  const std::vector<uint8_t> table = ReadFileBytes((FixtureDir() / "first_run.user.cfg").string());
  SaveTable t{};
  ASSERT_TRUE(DecodeSaveTable(table.data(), table.size(), &t));
  fs::create_directories(home / "Lorvane");
  ASSERT_TRUE(WriteFileBytes((home / "Lorvane" / "user.cfg").string(), table));
  ASSERT_TRUE(WriteFileBytes((home / "Lorvane" / ("User_" + std::to_string(t.currentSlot) + ".dat")).string(),
                             ReadFileBytes((FixtureDir() / "first_run.profile.dat").string())));
  const RunResult r = Replay(home, log);
  if (!r.ran && r.frames == 0) GTEST_SKIP() << "no OpenGL 3.3 context here";
  CheckRun(kRunNames[1], r, log);
}

}  // namespace
