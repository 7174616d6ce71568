// The real application over the demo data on the headless platform, played
// with injected mouse input in virtual time: the first demo level of each
// mode is won, one is lost on time. The profile and the save table on disk
// are then compared byte by byte with the files from before the level: the
// bytes that changed must be exactly the ones the level end's rules give
// (scores, time bonus, records, cup, achievements, progress, Top10), and
// what the level load and the play wrote (clock, budget, scene and music,
// the mode's score); every other byte must be as it was.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/sound/vorn_music_mgr.h"
#include "game/app/app_globals.h"
#include "game/app/c_app.h"
#include "game/app/screen_id.h"
#include "game/gui/button.h"
#include "game/match3/level_file.h"
#include "game/match3/match3_snake.h"
#include "game/modes/hog_mode.h"
#include "game/modes/memory_mode.h"
#include "game/modes/mode_level.h"
#include "game/panels/level_win.h"
#include "game/profile/profile_files.h"
#include "game/scene/aquarium.h"
#include "game/scene/hog_items.h"
#include "game/screens/game_screen.h"
#include "game/screens/level_list.h"
#include "game/screens/map_links.h"
#include "game/screens/map_screen.h"
#include "platform/headless/headless_services.h"
#include "platform/headless/recording_device.h"
#include "support/headless_fixture.h"

namespace fs = std::filesystem;
using S = GameScreenState;
using Bytes = std::vector<uint8_t>;

namespace {

// File offsets of the two records.
namespace prof {
constexpr size_t kTimeLeft = 0x05C, kTimeBudget = 0x060, kTotalScore = 0x068, kLevelScore = 0x06C,
                 kBonusCounter = 0x070, kCups = 0x084, kBestTime = 0x1C4, kBestScore = 0x304, kAchievements = 0x444,
                 kReached = 0x454, kCurrent = 0x458, kSavedGame = 0x45C, kPlayState = 0x460, kMusic = 0x464,
                 kScene = 0x4A4, kCupCount = 0x4EC, kHogCount = 0x4F8;
}  // namespace prof
namespace table {
constexpr size_t kTop10Score = 0x0014, kTop10Name = 0x003C, kBestTime = 0x02BC, kBestTimeName = 0x03FC,
                 kBestScore = 0x17FC, kBestScoreName = 0x193C;
}  // namespace table

constexpr char kPlayer[] = "Marlin";
constexpr int kSlot = 3;

void PutI32(Bytes& b, size_t at, int32_t v) { std::memcpy(b.data() + at, &v, 4); }
void PutF32(Bytes& b, size_t at, float v) { std::memcpy(b.data() + at, &v, 4); }
void PutName(Bytes& b, size_t at, const std::string& s) {
  std::memset(b.data() + at, 0, kNameSize);
  std::memcpy(b.data() + at, s.data(), std::min<size_t>(s.size(), kNameSize - 1));
}
int32_t GetI32(const Bytes& b, size_t at) {
  int32_t v;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}

Bytes ReadAll(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(f)), {});
}
void WriteAll(const fs::path& p, const Bytes& b) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary)
      .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

std::set<size_t> Changed(const Bytes& a, const Bytes& b) {
  std::set<size_t> out;
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
    if (a[i] != b[i]) out.insert(i);
  return out;
}

// Both sets of changed offsets equal, and every byte as expected; a failure
// lists the offsets that differ from the expectation.
void ExpectBytes(const char* what, const Bytes& before, const Bytes& expected, const Bytes& actual) {
  ASSERT_EQ(actual.size(), expected.size()) << what;
  EXPECT_EQ(Changed(before, actual), Changed(before, expected)) << what << ": the set of changed offsets";
  std::ostringstream wrong;
  int shown = 0;
  for (size_t i = 0; i < actual.size(); ++i) {
    if (actual[i] == expected[i]) continue;
    if (shown++ < 24)
      wrong << " 0x" << std::hex << i << ": was " << int(before[i]) << " want " << int(expected[i]) << " got "
            << int(actual[i]) << std::dec << ";";
  }
  EXPECT_EQ(shown, 0) << what << ":" << wrong.str();
}

// The level's budget, scene and music as its file gives them.
struct LevelHeader {
  int32_t budgetMs = 0;
  std::string scene, music;
};

LevelHeader ReadHeader(const fs::path& file, int kind) {
  const Bytes text = ReadAll(file);
  const char* t = reinterpret_cast<const char*>(text.data());
  const int n = static_cast<int>(text.size());
  LevelHeader h;
  if (kind == GAME_HOG || kind == GAME_MEMORY) {
    ModeLevelHeader header;
    if (kind == GAME_HOG) {
      auto level = std::make_unique<HogLevelFile>();
      EXPECT_TRUE(ParseHogLevel("level", t, n, level.get()));
      header = level->header;
    } else {
      auto level = std::make_unique<MemoryLevelFile>();
      EXPECT_TRUE(ParseMemoryLevel("level", t, n, level.get()));
      header = level->header;
    }
    EXPECT_TRUE(header.hasTime && header.hasScene && header.hasMusic);
    h = {header.timeBudgetMs, header.scene, header.music};
  } else {
    auto level = std::make_unique<LevelDescription>();
    EXPECT_TRUE(ParseLevel("level", t, n, level.get()));
    EXPECT_TRUE(level->hasTime && level->hasScene && level->hasMusic);
    h = {level->timeBudgetMs, level->scene, level->music};
  }
  return h;
}

// The profile and table before a level: a player with some history, so that
// every rule has something to change. Hints and tutorials are marked seen,
// so the play writes nothing but the level's own fields.
struct Before {
  UserProfile p;
  SaveTable t;
};

Before History(int index) {
  Before b;
  SetProfileDefaults(&b.p);
  CopyName(b.p.name, kNameSize, kPlayer);
  b.p.fullscreen = 0;  // client pixels are game pixels
  CopyName(b.p.scene, kNameSize, "old scene");
  CopyName(b.p.music, kNameSize, "old.ogg");
  b.p.totalScore = 9990;
  b.p.puzzleHintsShown = 0x1FFFF;
  b.p.memoryHelpShown = 1;
  b.p.hogTutorialStep = 6;  // what the mode clamps a finished tutorial to
  b.p.bonusCounter = 7;
  b.p.achievements[0] = 0;
  b.p.achievements[1] = 0;
  b.p.achievements[2] = 3;  // the match-3 mode raises Seastar itself: no room left
  b.p.achievements[3] = 1;
  b.p.cupCount[0] = 2;
  b.p.cupCount[1] = 1;
  b.p.cupCount[2] = 9;  // one gold more gives the first Dolphin
  b.p.hogCount = 1;
  for (int k = 0; k < index; ++k) {
    b.p.cups[k] = 1 + k % 3;
    b.p.bestTime[k] = 40.0f + static_cast<float>(k);
    b.p.bestScore[k] = 100 * (k + 1);
  }
  b.p.cups[index] = CUP_BRONZE;  // played before, slowly, for little
  b.p.bestTime[index] = 1999.0f;
  b.p.bestScore[index] = 1;
  b.p.current = index;
  b.p.reached = index + 1;  // index itself a replay; the next level not yet
  SetSaveTableDefaults(&b.t);
  b.t.currentSlot = kSlot;
  // The player's old row is an earlier, lower total: the new one moves up.
  static const char* const kNames[10] = {"Coral", "Reef",   "Sandy", "Finn",  "Pearl",
                                         "Kelp",  "Shelly", "Wave",  kPlayer, "Bubbles"};
  const int32_t kScores[10] = {90000, 50000, 30000, 20000, 15000, 9000, 5000, 500, 300, 100};
  for (int r = 0; r < 10; ++r) {
    b.t.top10Score[r] = kScores[r];
    CopyName(b.t.top10Name[r], kNameSize, kNames[r]);
  }
  for (int k = 0; k < kLevelCount; ++k) {
    b.t.bestTime[k] = 1500.0f;  // slow records: any play beats them
    CopyName(b.t.bestTimeName[k], kNameSize, "Slowpoke");
    b.t.bestScore[k] = 0;
    CopyName(b.t.bestScoreName[k], kNameSize, "Nobody");
  }
  return b;
}

// What the mode and the clock left when the level was decided: the inputs of
// the level end.
struct Facts {
  int32_t levelScore = 0;
  float timeLeft = 0.0f;
  int32_t bonusCounter = 0;
  bool hogNoHint = false;
};

// The rules of a won level, timed play, applied to the before files.
void ExpectWin(const Before& b, const Bytes& profileBefore, const Bytes& tableBefore, int kind, const LevelHeader& h,
               const Facts& f, Bytes* profile, Bytes* table) {
  const int i = b.p.current;
  *profile = profileBefore;
  *table = tableBefore;
  PutF32(*profile, prof::kTimeLeft, f.timeLeft);
  PutI32(*profile, prof::kTimeBudget, h.budgetMs);
  PutName(*profile, prof::kScene, h.scene);
  PutName(*profile, prof::kMusic, h.music);
  PutI32(*profile, prof::kLevelScore, f.levelScore);
  PutI32(*profile, prof::kBonusCounter, f.bonusCounter);

  const float budget = static_cast<float>(h.budgetMs);
  const float used = std::max(0.0f, (budget - f.timeLeft) / 1000.0f);
  const int32_t bonus = 10 * (static_cast<int32_t>(f.timeLeft) / 1000);
  const int32_t total = b.p.totalScore + f.levelScore + bonus;
  PutI32(*profile, prof::kTotalScore, total);
  if (b.p.bestScore[i] < f.levelScore) PutI32(*profile, prof::kBestScore + 4 * i, f.levelScore);
  if (used > 0.0f && (b.p.bestTime[i] == 0.0f || used < b.p.bestTime[i]))
    PutF32(*profile, prof::kBestTime + 4 * i, used);
  if (b.t.bestScore[i] < f.levelScore) {
    PutI32(*table, table::kBestScore + 4 * i, f.levelScore);
    PutName(*table, table::kBestScoreName + kNameSize * i, kPlayer);
  }
  const float share = f.timeLeft / budget;
  const int cup = share > 0.75f ? CUP_GOLD : share > 0.5f ? CUP_SILVER : share > 0.25f ? CUP_BRONZE : CUP_NONE;
  int32_t cupCount[3] = {b.p.cupCount[0], b.p.cupCount[1], b.p.cupCount[2]};
  if (cup != CUP_NONE) ++cupCount[cup - 1];
  for (int c = 0; c < 3; ++c) PutI32(*profile, prof::kCupCount + 4 * c, cupCount[c]);
  if (used > 0.0f && b.t.bestTime[i] > used) {
    PutF32(*table, table::kBestTime + 4 * i, used);
    PutName(*table, table::kBestTimeName + kNameSize * i, kPlayer);
  }
  if (cup > b.p.cups[i]) PutI32(*profile, prof::kCups + 4 * i, cup);

  static constexpr int32_t kSeahorse[4] = {0, 10000, 50000, 100000}, kDolphin[4] = {0, 10, 20, 50},
                           kTurtle[4] = {0, 1, 2, 4};
  int32_t seahorse = b.p.achievements[1];
  for (int32_t step = 1; step <= 3; ++step)
    if (total > kSeahorse[step]) seahorse = std::max(seahorse, step);
  PutI32(*profile, prof::kAchievements + 4, seahorse);
  int32_t dolphin = b.p.achievements[0];
  for (int32_t step = 1; step <= 3; ++step)
    if (cupCount[2] >= kDolphin[step]) dolphin = std::max(dolphin, step);
  PutI32(*profile, prof::kAchievements, dolphin);
  if (kind == GAME_HOG && f.hogNoHint) {
    const int32_t hogCount = b.p.hogCount + 1;
    PutI32(*profile, prof::kHogCount, hogCount);
    int32_t turtle = b.p.achievements[3];
    for (int32_t step = 1; step <= 3; ++step)
      if (hogCount >= kTurtle[step]) turtle = std::max(turtle, step);
    PutI32(*profile, prof::kAchievements + 12, turtle);
  }

  int32_t reached = b.p.reached, current = b.p.current;
  if (current == reached) ++reached;
  reached = std::min(reached, kLevelCount);
  current = std::min(current + 1, kLevelCount - 1);
  PutI32(*profile, prof::kReached, reached);
  PutI32(*profile, prof::kCurrent, current);
  PutI32(*profile, prof::kPlayState, PLAY_NONE);
  profile->at(prof::kSavedGame) = 0;

  // The Top10: the player's lower row out (row 9 becomes 1 "Test"), then the
  // total in below the last row that holds at least as much.
  struct Row {
    int32_t score;
    std::string name;
  };
  std::vector<Row> rows;
  for (int r = 0; r < 10; ++r) rows.push_back({b.t.top10Score[r], b.t.top10Name[r]});
  for (int r = 0; r < 10; ++r) {
    if (rows[r].name == kPlayer && rows[r].score < total) {
      rows.erase(rows.begin() + r);
      rows.push_back({1, "Test"});
      break;
    }
  }
  int j = 9;
  while (j >= 0 && rows[j].score < total) --j;
  if (j < 9) {
    rows.insert(rows.begin() + j + 1, {total, kPlayer});
    rows.pop_back();
  }
  for (int r = 0; r < 10; ++r) {
    PutI32(*table, table::kTop10Score + 4 * r, rows[r].score);
    PutName(*table, table::kTop10Name + kNameSize * r, rows[r].name);
  }
}

class TestApp final : public CApp {
 public:
  vornWidget* Screen(int id) { return FindScreen(id); }
  bool Shown(int id) {
    m_updateOrder->SeekHead();
    while (auto* s = static_cast<vornWidget*>(m_updateOrder->Next()))
      if (s->m_id == id) return true;
    return false;
  }
};

// One message a frame, queued by the players.
struct Input {
  enum Kind { Down, Move, Up } kind;
  int x, y;
};

// A point where `target` is the frontmost of the objects `hits` accepts, or
// false.
template <typename T>
bool FrontmostPoint(AquaList& scene, T* target, const std::function<bool(T*, float, float)>& hits,
                    const std::function<bool(T*)>& good, int* outX, int* outY) {
  for (int y = 2; y < 768; y += 4) {
    for (int x = 2; x < 1024; x += 4) {
      T* front = nullptr;
      for (int k = scene.Count() - 1; k >= 0 && !front; --k) {
        auto* o = dynamic_cast<T*>(scene[k]);
        if (o && hits(o, static_cast<float>(x), static_cast<float>(y))) front = o;
      }
      if (front == target || (front && good(front))) {
        *outX = x;
        *outY = y;
        return true;
      }
    }
  }
  return false;
}

class LevelResultE2E : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    hs.services.devices = &devices;
    run = fs::path(NEREON_BINARY_DIR) / "run";
    ASSERT_TRUE(fs::exists(run / "lorvane.vrc")) << "build the demo data first";
    char tmpl[] = "/tmp/nereon-result-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root = tmpl;
    oldCwd = fs::current_path();
    fs::current_path(run);
    setenv("XDG_DATA_HOME", (root / "share").c_str(), 1);
    g_profile = UserProfile{};
    g_saveTable = SaveTable{};
    const Bytes listText = ReadAll(run / "script" / "level_list.txt");
    ParseLevelList(reinterpret_cast<const char*>(listText.data()), static_cast<int>(listText.size()), &levels);
  }
  void TearDown() override {
    EndApp();
    // The records are process-wide: the next test starts from zero.
    g_profile = UserProfile{};
    g_saveTable = SaveTable{};
    fs::current_path(oldCwd);
    fs::remove_all(root);
    HeadlessTest::TearDown();
  }
  void EndApp() {
    delete app;
    app = nullptr;
    delete g_musicMgr;
    g_musicMgr = nullptr;
    delete g_aquarium;
    g_aquarium = nullptr;
    // The application links the map to its game screen and panel, and
    // leaves the links behind when it goes.
    LinkMapScreen(nullptr);
    SetMapAchievePanelMaker(nullptr);
  }
  fs::path Folder() const { return root / "share" / "Lorvane"; }
  fs::path ProfilePath() const { return Folder() / ("User_" + std::to_string(kSlot) + ".dat"); }
  fs::path TablePath() const { return Folder() / "user.cfg"; }

  // The first level of the list of that kind.
  int FirstOf(int kind) const {
    for (size_t k = 0; k < levels.size(); ++k)
      if (levels[k].mode == kind) return static_cast<int>(k);
    return -1;
  }

  // Writes the before files, runs the application into the level and calls
  // play(game) before every frame while the level is played; `done` ends the
  // run (checked before every frame too).
  void RunLevel(int index, const Before& b, const std::function<void(cjGame*)>& play,
                const std::function<bool(cjGame*)>& done) {
    Bytes profile(kUserProfileFileSize), tableBytes(kSaveTableFileSize);
    EncodeUserProfile(b.p, profile.data());
    EncodeSaveTable(b.t, tableBytes.data());
    WriteAll(ProfilePath(), profile);
    WriteAll(TablePath(), tableBytes);
    profileBefore = profile;
    tableBefore = tableBytes;
    const LevelEntry& level = levels[index];
    app = new TestApp;
    cjGame* game = nullptr;
    int frame = 0;
    hs.windows.onPump = [&] {
      auto* device = devices.device;
      if (!device || device->Count(platform::headless::Call::Present) == 0) return;
      device->ClearLog();
      ++frame;
      if (frame > 60000) {
        ADD_FAILURE() << "the level did not end";
        hs.windows.InjectClose();
        return;
      }
      if (frame == 2) {
        game = dynamic_cast<cjGame*>(app->Screen(SCREEN_GAME));
        if (!game) return hs.windows.InjectClose();
        app->HideScreen(SCREEN_LOGO);
        game->SetLevel(level.mode, level.name, level.file);
        app->ShowScreen(SCREEN_GAME, false);
        return;
      }
      if (!game || frame < 3) return;
      if (done(game)) return hs.windows.InjectClose();
      play(game);
    };
    testing::internal::CaptureStderr();
    const bool ran = app->Run("ignored", "Title");
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(ran) << err;
    ASSERT_NE(game, nullptr);
  }

  // Sends the queued input, one message a frame.
  bool Send() {
    if (inputs.empty()) return false;
    const Input in = inputs.front();
    inputs.pop_front();
    if (in.kind == Input::Move)
      hs.windows.InjectMouseMove(in.x, in.y);
    else
      hs.windows.InjectButton(1, in.kind == Input::Down, in.x, in.y);
    return true;
  }
  void Click(int x, int y) {
    inputs.push_back({Input::Move, x, y});
    inputs.push_back({Input::Down, x, y});
    inputs.push_back({Input::Up, x, y});
  }

  // Plays the level of `kind` to a win and checks both files as the level
  // end wrote them.
  void WinAndCheck(int kind, const std::function<void(cjGame*)>& player) {
    const int index = FirstOf(kind);
    ASSERT_GE(index, 0) << "no demo level of kind " << kind;
    const LevelEntry& level = levels[index];
    SCOPED_TRACE(level.file);
    const LevelHeader h = ReadHeader(run / "levels" / (std::string(level.file) + ".lvl"), kind);
    const Before b = History(index);
    Facts facts;
    bool decided = false, written = false, leftForMap = false;
    Bytes profileAtEnd, tableAtEnd;
    int afterEnd = 0;
    RunLevel(
        index, b,
        [&](cjGame* game) {
          if (game->state == S::GAME_PLAYING) {
            if (!Send()) player(game);
            return;
          }
          if (game->state != S::GAME_FINISH) return;
          if (!decided) {
            // Won in the frame just drawn; the bookkeeping runs in the next.
            decided = true;
            facts.levelScore = g_profile.levelScore;
            facts.timeLeft = g_profile.timeLeft;
            facts.bonusCounter = g_profile.bonusCounter;
            if (auto* h = dynamic_cast<cHOG*>(game->mode)) facts.hogNoHint = h->NoHint();
            return;
          }
          if (!written && game->finishStep >= 1) {
            written = true;
            profileAtEnd = ReadAll(ProfilePath());
            tableAtEnd = ReadAll(TablePath());
          }
          // The result panel closes with its button.
          if (!Send() && game->levelWin && game->levelWin->state == 8 && ++afterEnd % 10 == 1) {
            const Button& close = *game->levelWin->close;
            Click(static_cast<int>(close.x), static_cast<int>(close.y));
          }
        },
        [&](cjGame* game) {
          if (written && game->finishStep == 5) leftForMap = app->Shown(SCREEN_MAP);
          return written && game->finishStep == 5;
        });
    ASSERT_TRUE(decided) << "the level was not won";
    ASSERT_TRUE(written);
    EXPECT_TRUE(leftForMap);
    EXPECT_EQ(facts.hogNoHint, kind == GAME_HOG);
    // The play took time, and the clock counts in whole steps.
    EXPECT_LT(facts.timeLeft, static_cast<float>(h.budgetMs));
    EXPECT_GT(facts.timeLeft, 0.0f);
    EXPECT_EQ(std::fmod(static_cast<float>(h.budgetMs) - facts.timeLeft, 100.0f), 0.0f);

    Bytes profileWant, tableWant;
    ExpectWin(b, profileBefore, tableBefore, kind, h, facts, &profileWant, &tableWant);
    ExpectBytes("profile", profileBefore, profileWant, profileAtEnd);
    ExpectBytes("save table", tableBefore, tableWant, tableAtEnd);
    // The total moved up the Top10, past the player's old row.
    EXPECT_EQ(GetI32(tableAtEnd, table::kTop10Score + 4 * 8), b.t.top10Score[7]);
  }

  platform::headless::RecordingDeviceFactory devices;
  TestApp* app = nullptr;
  fs::path run, root, oldCwd;
  std::vector<LevelEntry> levels;
  Bytes profileBefore, tableBefore;
  std::deque<Input> inputs;
};

TEST_F(LevelResultE2E, Match3LevelWonByDraggingChainsWritesTheLevelEnd) {
  WinAndCheck(GAME_MATCH3, [&](cjGame* game) {
    auto* m = dynamic_cast<cMatch3Snake*>(game->mode);
    ASSERT_NE(m, nullptr);
    if (m->moving || m->wipeRunning || m->pathLength != 0 || !m->IsShown()) return;
    // Of a few chains the mode offers, the one over the most gold.
    ChainRecord best;
    int bestGold = -1;
    for (int draw = 0; draw < 24; ++draw) {
      if (!m->FindBestChain()) break;
      int gold = 0;
      for (int c = 0; c < m->bestChain.length; ++c) gold += m->board[m->bestChain.cells[c]].gold != 0;
      if (gold > bestGold) {
        bestGold = gold;
        best = m->bestChain;
      }
    }
    if (best.length < 3) return;
    for (int c = 0; c < best.length; ++c) {
      const int x = static_cast<int>(m->CellX(best.cells[c])), y = static_cast<int>(m->CellY(best.cells[c]));
      if (c == 0) {
        inputs.push_back({Input::Move, x, y});
        inputs.push_back({Input::Down, x, y});
      }
      inputs.push_back({Input::Move, x, y});
    }
    const int last = best.cells[best.length - 1];
    inputs.push_back({Input::Up, static_cast<int>(m->CellX(last)), static_cast<int>(m->CellY(last))});
  });
}

TEST_F(LevelResultE2E, HiddenObjectLevelWonByClickingTheListWritesTheLevelEnd) {
  WinAndCheck(GAME_HOG, [&](cjGame* game) {
    auto* hog = dynamic_cast<cHOG*>(game->mode);
    ASSERT_NE(hog, nullptr);
    if (hog->ListSize() == 0) return;
    // A click on the first listed name still in the scene.
    std::set<std::string> listed;
    for (int k = 0; k < std::min(cHOG::kShownNames, hog->ListSize()); ++k) listed.insert(hog->ListEntry(k).name);
    AquaList& scene = g_aquarium->Objects();
    for (int k = 0; k < scene.Count(); ++k) {
      auto* item = dynamic_cast<HOGObj*>(scene[k]);
      if (!item || item->GetState() != 0 || !listed.count(item->GetName())) continue;
      int x = 0, y = 0;
      if (FrontmostPoint<HOGObj>(
              scene, item, [](HOGObj* o, float px, float py) { return o->HitTest(px, py); },
              [&](HOGObj* o) { return listed.count(o->GetName()) > 0; }, &x, &y)) {
        Click(x, y);
        return;
      }
    }
  });
}

TEST_F(LevelResultE2E, MemoryLevelWonByOpeningPairsWritesTheLevelEnd) {
  OysterMiniObj* second = nullptr;
  WinAndCheck(GAME_MEMORY, [&](cjGame*) {
    AquaList& scene = g_aquarium->Objects();
    std::vector<OysterMiniObj*> cards;
    for (int k = 0; k < scene.Count(); ++k)
      if (auto* c = dynamic_cast<OysterMiniObj*>(scene[k]); c && !c->IsDead()) cards.push_back(c);
    const auto pointOf = [&](OysterMiniObj* card, int* x, int* y) {
      return FrontmostPoint<OysterMiniObj>(
          scene, card, [](OysterMiniObj* o, float px, float py) { return o->HitTest(px, py); },
          [](OysterMiniObj*) { return false; }, x, y);
    };
    int x = 0, y = 0;
    if (second) {
      // The first of the pair is open: now its twin.
      if (std::find(cards.begin(), cards.end(), second) == cards.end()) {
        second = nullptr;
        return;
      }
      bool firstOpen = false;
      for (OysterMiniObj* c : cards) firstOpen = firstOpen || (c != second && c->GetState() == 7);
      if (!firstOpen) return;
      if (pointOf(second, &x, &y)) Click(x, y);
      second = nullptr;
      return;
    }
    // Every card closed and idle, then a pair of one kind.
    for (OysterMiniObj* c : cards)
      if (c->GetCard() != -1 && c->GetState() != 4) return;
    for (size_t a = 0; a < cards.size(); ++a) {
      if (cards[a]->GetCard() == -1) continue;
      for (size_t b = a + 1; b < cards.size(); ++b) {
        if (cards[b]->GetCard() != cards[a]->GetCard()) continue;
        if (!pointOf(cards[a], &x, &y)) continue;
        Click(x, y);
        second = cards[b];
        return;
      }
    }
  });
}

TEST_F(LevelResultE2E, MemoryLevelLostOnTimeChangesOnlyTheLevelsClockAndPlace) {
  const int index = FirstOf(GAME_MEMORY);
  ASSERT_GE(index, 0);
  const LevelEntry& level = levels[index];
  const LevelHeader h = ReadHeader(run / "levels" / (std::string(level.file) + ".lvl"), GAME_MEMORY);
  const Before b = History(index);
  bool clicked = false, lost = false, restarted = false;
  RunLevel(
      index, b,
      [&](cjGame* game) {
        if (game->state == S::GAME_LOST) lost = true;
        if (game->state != S::GAME_PLAYING) return;
        // One click starts the clock; then every frame is a clock step.
        if (!clicked) {
          clicked = true;
          Click(20, 700);
        }
        Send();
        hs.clock.Advance(static_cast<uint32_t>(cjGame::kClockStepMs));
      },
      [&](cjGame* game) {
        restarted = lost && (game->state == S::GAME_START || game->state == S::GAME_WAITGO);
        return restarted;
      });
  ASSERT_TRUE(lost);
  ASSERT_TRUE(restarted);
  EndApp();  // the shutdown writes both files
  // Nothing of a level end: the table as it was; the profile holds the
  // restarted level with its full clock.
  Bytes profileWant = profileBefore;
  PutF32(profileWant, prof::kTimeLeft, static_cast<float>(h.budgetMs));
  PutI32(profileWant, prof::kTimeBudget, h.budgetMs);
  PutName(profileWant, prof::kScene, h.scene);
  PutName(profileWant, prof::kMusic, h.music);
  PutI32(profileWant, prof::kPlayState, PLAY_RESTARTED);
  PutI32(profileWant, prof::kLevelScore, 0);
  ExpectBytes("profile", profileBefore, profileWant, ReadAll(ProfilePath()));
  ExpectBytes("save table", tableBefore, tableBefore, ReadAll(TablePath()));
}

}  // namespace
