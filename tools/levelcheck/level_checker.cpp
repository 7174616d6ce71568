/*
 * Plays levels in the real game without a display, on a virtual clock, to tell whether they can be
 * won in time. ReadCampaign or LevelFromPath describes the levels, PlayLevels runs the application
 * once over them, and Judge and PrintTable turn the runs into verdicts. Inside that run a Session
 * takes over the engine's frame callback, lets the game do its frame and then acts as the player.
 * Levels and results are matched by index, so a level with a problem stays in the list and is
 * merely not played.
 */
#include "tools/levelcheck/level_checker.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "engine/core/c_vorn.h"
#include "engine/sound/vorn_music_mgr.h"
#include "game/app/app_globals.h"
#include "game/app/c_app.h"
#include "game/app/screen_id.h"
#include "game/match3/level_file.h"
#include "game/match3/match3_snake.h"
#include "game/modes/mode_level.h"
#include "game/profile/profile_files.h"
#include "game/profile/user_profile.h"
#include "game/scene/aquarium.h"
#include "game/screens/game_screen.h"
#include "game/screens/level_list.h"
#include "platform/headless/headless_services.h"
#include "platform/headless/recording_device.h"
#include "platform/platform.h"

namespace fs = std::filesystem;
using S = GameScreenState;

namespace {

// Above a hidden-object level's penalty for wrong clicks.
constexpr float kTopUpBelowMs = 20000.0f;
// Whatever is added to the game's clock is also summed in m_extraMs, so that the time really used
// can still be worked out.
constexpr float kTopUpMs = 60000.0f;
// Frames the game screen may take to reach play (banner, scene load).
constexpr int kStartFrames = 2000;
// The game's frame step at 60 frames a second.
constexpr uint32_t kFrameMs = 16;

// A file that does not open gives ok = false and an empty text; binary mode keeps the bytes as
// they are on disk.
std::string ReadText(const fs::path& p, bool* ok) {
  std::ifstream in(p, std::ios::binary);
  *ok = static_cast<bool>(in);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

const char* KindWord(int32_t kind) {
  switch (kind) {
    case GAME_HOG: return "hidden";
    case GAME_MEMORY: return "memory";
    default: return "match-3";
  }
}

class Session;
// The engine's frame callback takes no argument, so FrameThunk finds its session here. PlayLevels
// sets it before the application runs and clears it afterwards.
Session* g_session = nullptr;

// Gives the session access to the engine and the screens, and hooks it in at the end of a normal
// startup.
class CheckerApp final : public CApp {
 public:
  c_VORN* Engine() { return m_engine; }
  vornWidget* Screen(int id) { return FindScreen(id); }
  bool OnStartup() override;
};

// One run of the application through every (level, seed) job.
class Session {
 public:
  // Keeps references to the options and levels, so both must outlive the session.
  Session(const CheckOptions& options, std::vector<CheckLevel>& levels, std::vector<std::vector<RunResult>>* results)
      : m_options(options), m_levels(levels), m_results(results) {
    // One empty list for each level lets EndJob store by level index; a level that is skipped or
    // not reached keeps its empty list, which Judge reports as an error.
    m_results->assign(levels.size(), {});
  }

  void Hook(CheckerApp* app) {
    m_app = app;
    c_VORN* e = app->Engine();
    // The game's callback has to be fetched before it is replaced, or Frame would end up calling
    // itself instead of the game.
    m_appFrame = reinterpret_cast<vornBoolCallback>(e->GetState(VORN_ONFRAME));
    e->SetState(VORN_ONFRAME, reinterpret_cast<intptr_t>(&Session::FrameThunk));
    // Nothing is drawn: the modes decide nothing from their drawing.
    e->SetState(VORN_ONRENDER, 0);
    for (const CheckLevel& l : m_levels)
      if (!l.folder.empty()) e->AddPack(l.folder.c_str(), false);
  }

  platform::headless::HeadlessServices hs;
  platform::headless::RecordingDeviceFactory devices;
  std::chrono::steady_clock::time_point firstFrame;
  bool sawFirstFrame = false;

 private:
  static bool FrameThunk() { return g_session->Frame(); }

  bool Frame() {
    // The loop waits out the frame step on the virtual clock: each of its
    // passes updates the sound, so the wait is jumped over in one.
    m_nextFrameMs = hs.clock.Now() + kFrameMs;
    // Installed once; later frames just move m_nextFrameMs, which the lambda reads through this.
    // With the clock at 1000 the next pump sets it to 1016, and a clock already past that is not
    // turned back.
    if (!hs.windows.onPump) hs.windows.onPump = [this] {
      if (hs.clock.Now() < m_nextFrameMs) hs.clock.Set(m_nextFrameMs);
    };
    // The first frame divides startup time from play time in the session's figures.
    if (!sawFirstFrame) {
      sawFirstFrame = true;
      firstFrame = std::chrono::steady_clock::now();
    }
    // The game's frame comes first, so After sees the state it leads to. Without a game callback
    // there is nothing to drive and the run ends at once.
    const bool quit = m_appFrame ? m_appFrame() : true;
    if (!quit) After(m_app->Engine()->GetFrameDelta());
    return quit || m_done;
  }

  void Inject(const MouseAction& a) {
    // The screen is the game's own size: window pixels are virtual units.
    const int x = static_cast<int>(a.x), y = static_cast<int>(a.y);
    // One action can hold a move, a press and a release; in this order the pointer is in place
    // before the button goes down.
    if (a.move) hs.windows.InjectMouseMove(x, y);
    if (a.down) hs.windows.InjectButton(1, true, x, y);
    if (a.up) hs.windows.InjectButton(1, false, x, y);
  }

  // Skips levels that cannot be played; done past the last.
  void SkipProblems() {
    while (m_levelAt < m_levels.size() && !m_levels[m_levelAt].problem.empty()) ++m_levelAt;
    if (m_levelAt >= m_levels.size()) m_done = true;
  }
  void NextJob() {
    // Seeds are the inner loop: with seeds 1 and 2 the jobs run as level A seed 1, A seed 2, B
    // seed 1 and so on.
    if (++m_seedAt >= m_options.seeds.size()) {
      m_seedAt = 0;
      ++m_levelAt;
    }
    SkipProblems();
  }

  void StartJob() {
    const CheckLevel& l = m_levels[m_levelAt];
    c_VORN* e = m_app->Engine();
    // Seeding comes before the level is set and shown, so that random draws made while it is set
    // up already follow the job's seed.
    e->SeedRandom(m_options.seeds[m_seedAt]);
    // A first-time player with every explanation already seen.
    g_profile.playState = PLAY_NONE;
    g_profile.savedGame = 0;
    // An untimed level runs as timeless, which also keeps After from topping up its clock.
    g_profile.timeless = l.timed ? 0 : 1;
    g_profile.puzzleHintsShown = 0x1FFFF;
    g_profile.memoryHelpShown = 1;
    g_profile.levelScore = 0;
    m_game->SetLevel(l.kind, l.name.c_str(), l.file.c_str());
    m_app->ShowScreen(SCREEN_GAME, false);
    m_run = RunResult();
    m_run.seed = m_options.seeds[m_seedAt];
    m_frames = 0;
    m_playing = false;
    m_extraMs = 0.0f;
    // The new player is made when play begins, because MakePlayer needs the mode of the level now
    // being loaded.
    m_player.reset();
    m_active = true;
  }

  void EndJob() {
    // There is no player if the level did not reach play or MakePlayer gave none; the run then
    // counts no moves.
    m_run.moves = m_player ? m_player->moves : 0;
    (*m_results)[m_levelAt].push_back(m_run);
    if (m_options.verbose)
      std::fprintf(stderr, "levelcheck: %s seed %u: %s in %.1f s (%.1f s played), score %d, %d moves\n",
                   m_levels[m_levelAt].name.c_str(), m_run.seed, m_run.won ? "won" : "not won", m_run.usedMs / 1000.0f,
                   m_run.playedMs / 1000.0f, m_run.score, m_run.moves);
    // The player was made from the screen's mode, so it goes before that screen is hidden.
    m_player.reset();
    m_app->HideScreen(SCREEN_GAME);
    m_active = false;
    // Releases the button a drag may have left held.
    hs.windows.InjectButton(1, false, 0, 0);
    // Comes last, since the lines above still use the indices of the job that has just ended.
    NextJob();
  }

  // One step of the checker after each game frame: find the game screen, start a job, wait for
  // play, then play until the level finishes, is lost or exceeds its limit. Most steps return at
  // once, so the next one sees the game a frame later.
  void After(float dt) {
    if (m_done) return;
    if (!m_game) {
      m_game = dynamic_cast<cjGame*>(m_app->Screen(SCREEN_GAME));
      if (!m_game) {
        std::fprintf(stderr, "levelcheck: the application has no game screen\n");
        m_done = true;
        return;
      }
      m_app->HideScreen(SCREEN_LOGO);
      m_levelAt = 0;
      m_seedAt = 0;
      SkipProblems();
      return;
    }
    if (!m_active) {
      if (!m_done) StartJob();
      return;
    }
    ++m_frames;
    if (!m_playing) {
      if (m_game->state == S::GAME_PLAYING) {
        m_playing = true;
        // Used time is counted from this clock reading, so banner and loading frames cost the
        // level nothing.
        m_startLeft = g_profile.timeLeft;
        m_player = MakePlayer(m_game->mode, m_options.pace);
      } else if (m_frames > kStartFrames) {
        // 2000 frames of 16 ms are 32 seconds on the virtual clock. The run is still stored, so
        // the level's list of runs has an entry for this seed.
        std::fprintf(stderr, "levelcheck: %s never reached play\n", m_levels[m_levelAt].name.c_str());
        EndJob();
      }
      return;
    }
    const CheckLevel& l = m_levels[m_levelAt];
    // Adds up frame time alone, so clock penalties and top-ups do not affect it; the limit below
    // is measured against this sum.
    m_run.playedMs += dt * 1000.0f;
    if (m_game->state == S::GAME_FINISH || m_game->state == S::GAME_LOST) {
      m_run.won = m_game->state == S::GAME_FINISH;
      m_run.lost = !m_run.won;
      // Reckoned from the game's clock, so penalties count as used time. A start of 120000 ms, one
      // top-up of 60000 and 45000 left make 135000 ms used, 15 seconds more than the level allows.
      m_run.usedMs = m_startLeft + m_extraMs - g_profile.timeLeft;
      m_run.score = g_profile.levelScore;
      EndJob();
      return;
    }
    // Time is topped up so the run goes on to show what it needs.
    if (!g_profile.timeless && g_profile.timeLeft < kTopUpBelowMs) {
      // Both sums must grow by the same amount, or usedMs would come out wrong by the difference.
      g_profile.timeLeft += kTopUpMs;
      m_extraMs += kTopUpMs;
    }
    // With a factor of 3, a clock of 100000 ms allows 300000 ms of play, unless leastLimitMs is
    // higher. The limit ends runs that would otherwise go on for ever on topped-up time.
    const float limit = l.timed ? std::max(m_options.limitFactor * static_cast<float>(l.clockMs), m_options.leastLimitMs)
                                : m_options.untimedLimitMs;
    if (m_run.playedMs > limit) {
      if (m_options.verbose) {
        // The cast gives null for the other modes, and the board details are then left out.
        auto* m3 = dynamic_cast<cMatch3Snake*>(m_game->mode);
        std::fprintf(stderr, "levelcheck: %s gives up in screen state %d", l.name.c_str(), static_cast<int>(m_game->state));
        if (m3) {
          int gold = 0;
          // The board is stored row by row with 16 cells to a row, so cell 35 is printed as 3,2.
          for (int i = 0; i < kBoardCellCount; ++i) {
            const BoardCell& c = m3->board[i];
            gold += c.gold != 0;
            if (c.piece && (c.piece->GetKind() == PieceKind::Crab || c.piece->GetKind() == PieceKind::Key ||
                            c.piece->GetKind() == PieceKind::Sunduk))
              std::fprintf(stderr, " [kind %d at %d,%d gold %d]", static_cast<int>(c.piece->GetKind()), i % 16, i / 16, c.gold);
            else if (c.gold)
              std::fprintf(stderr, " [gold at %d,%d stones %d]", i % 16, i / 16, c.stones);
          }
          std::fprintf(stderr, " (board shown %d moving %d path %d no-moves %d, %d gold cells left)", m3->shown,
                       m3->moving, m3->pathLength, m3->noMovesState, gold);
        }
        std::fputc('\n', stderr);
      }
      // Neither won nor lost is set on this path, which is how Judge tells a run that was given up
      // from a lost one.
      m_run.usedMs = m_startLeft + m_extraMs - g_profile.timeLeft;
      m_run.score = g_profile.levelScore;
      EndJob();
      return;
    }
    if (m_player) {
      // The input is queued after the game's frame has run, so the game can react to it from the
      // next frame on.
      Inject(m_player->Step(dt));
    }
  }

  const CheckOptions& m_options;
  std::vector<CheckLevel>& m_levels;
  std::vector<std::vector<RunResult>>* m_results;
  CheckerApp* m_app = nullptr;
  vornBoolCallback m_appFrame = nullptr;
  cjGame* m_game = nullptr;
  size_t m_levelAt = 0, m_seedAt = 0;
  // m_active holds from StartJob to EndJob, m_playing from the first frame seen in the playing
  // state; m_done makes Frame end the application's loop.
  bool m_active = false, m_playing = false, m_done = false;
  int m_frames = 0;
  uint32_t m_nextFrameMs = 0;
  float m_startLeft = 0.0f, m_extraMs = 0.0f;
  RunResult m_run;
  std::unique_ptr<LevelPlayer> m_player;
};

bool CheckerApp::OnStartup() {
  if (!CApp::OnStartup()) return false;
  g_session->Hook(this);
  return true;
}

// The working directory, the user data folder and the sound driver for one
// run, put back afterwards.
class RunPlace {
 public:
  explicit RunPlace(const std::string& runDir) {
    m_oldCwd = fs::current_path();
    // mkdtemp writes the final name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/nereon-levelcheck-XXXXXX";
    if (mkdtemp(tmpl)) m_data = tmpl;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg) m_oldXdg = xdg;
    // Kept apart from the value, because a variable that is set but empty has to be restored
    // differently from one that was not set.
    m_hadXdg = xdg != nullptr;
    setenv("XDG_DATA_HOME", m_data.c_str(), 1);
    // The checker never plays a sound.
    setenv("ALSOFT_DRIVERS", "null", 1);
    std::error_code ec;
    fs::current_path(runDir, ec);
    ok = !ec && !m_data.empty();
  }
  // Also runs when ok is false, so the early return in PlayLevels brings back the old directory
  // and XDG_DATA_HOME as well.
  ~RunPlace() {
    std::error_code ec;
    fs::current_path(m_oldCwd, ec);
    if (!m_data.empty()) fs::remove_all(m_data, ec);
    if (m_hadXdg)
      setenv("XDG_DATA_HOME", m_oldXdg.c_str(), 1);
    else
      unsetenv("XDG_DATA_HOME");
  }
  bool ok = false;
  std::string data;

 private:
  fs::path m_oldCwd;
  std::string m_data, m_oldXdg;
  bool m_hadXdg = false;
};

}  // namespace

// Reads the level with the game's own parsers, so a file that the game would refuse is marked as a
// problem before it is played.
void ReadClock(CheckLevel* level, const char* text, int size) {
  if (level->kind == GAME_HOG || level->kind == GAME_MEMORY) {
    ModeLevelHeader header;
    bool ok = false;
    if (level->kind == GAME_HOG) {
      auto f = std::make_unique<HogLevelFile>();
      ok = ParseHogLevel(level->file.c_str(), text, size, f.get());
      header = f->header;
    } else {
      auto f = std::make_unique<MemoryLevelFile>();
      ok = ParseMemoryLevel(level->file.c_str(), text, size, f.get());
      header = f->header;
    }
    if (!ok) level->problem = "refused by the mode's reader";
    // A stated time of zero or less counts as untimed.
    level->timed = header.hasTime && header.timeBudgetMs > 0;
    level->clockMs = header.timeBudgetMs;
    return;
  }
  auto d = std::make_unique<LevelDescription>();
  if (!ParseLevel(level->file.c_str(), text, size, d.get())) level->problem = "refused by the mode's reader";
  level->timed = d->hasTime && d->timeBudgetMs > 0;
  level->clockMs = d->timeBudgetMs;
}

bool ReadCampaign(const std::string& runDir, std::vector<CheckLevel>* out, std::string* error) {
  // The list and the levels lie in the working directory's pack folders.
  const fs::path run(runDir);
  fs::path listPath;
  // The search does not stop at a hit, so the last folder in this order that holds a list wins.
  // For the level files below, the first one wins.
  for (const char* folder : {"data", "sound", "script", "levels", "image", "lang", "font"})
    if (fs::is_regular_file(run / folder / "level_list.txt")) listPath = run / folder / "level_list.txt";
  if (listPath.empty()) {
    *error = "'level_list.txt' is in no pack folder of " + runDir;
    return false;
  }
  bool ok = false;
  const std::string text = ReadText(listPath, &ok);
  std::vector<LevelEntry> entries;
  ParseLevelList(text.data(), static_cast<int>(text.size()), &entries);
  for (const LevelEntry& e : entries) {
    // Entries without a mode have nothing to play and get no row in the table.
    if (e.mode == GAME_MODE_NONE) continue;
    CheckLevel l;
    l.name = e.name;
    l.kind = e.mode;
    l.file = e.file;
    fs::path levelPath;
    for (const char* folder : {"levels", "data", "script"})
      if (levelPath.empty() && fs::is_regular_file(run / folder / (l.file + ".lvl"))) levelPath = run / folder / (l.file + ".lvl");
    bool read = false;
    const std::string level = levelPath.empty() ? std::string() : ReadText(levelPath, &read);
    // A level whose file is missing is still added, so it shows up in the table as an error and
    // does not silently drop out.
    if (!read)
      l.problem = "level file '" + l.file + ".lvl' is in no pack folder";
    else
      ReadClock(&l, level.data(), static_cast<int>(level.size()));
    out->push_back(l);
  }
  return true;
}

CheckLevel LevelFromPath(const std::string& path) {
  CheckLevel l;
  std::error_code ec;
  // Made absolute now, because PlayLevels changes the working directory before Hook adds the
  // folder as a pack.
  const fs::path p = fs::absolute(path, ec);
  l.name = p.filename().string();
  l.file = p.stem().string();
  l.folder = p.parent_path().string();
  bool ok = false;
  const std::string text = ReadText(p, &ok);
  if (!ok || p.extension() != ".lvl") {
    l.problem = ok ? "a level file ends in .lvl" : "cannot be read";
    return l;
  }
  // The entries tell the mode.
  std::istringstream words(text);
  std::string w;
  l.kind = GAME_MATCH3;
  // The first telling word decides. CELL ends the search with match-3 kept, so words further down
  // cannot change the kind.
  while (words >> w) {
    if (w == "STATIC") { l.kind = GAME_HOG; break; }
    if (w == "OYSTER") { l.kind = GAME_MEMORY; break; }
    if (w == "CELL") break;
  }
  ReadClock(&l, text.data(), static_cast<int>(text.size()));
  return l;
}

// Returns true when the application ran, whatever the levels' outcome; that is left to Judge.
bool PlayLevels(const CheckOptions& options, std::vector<CheckLevel>& levels,
                std::vector<std::vector<RunResult>>* results, SessionFigures* figures, std::string* error) {
  if (options.seeds.empty()) {
    *error = "no seed to play";
    return false;
  }
  if (!fs::is_regular_file(fs::path(options.runDir) / "lorvane.vrc")) {
    *error = "'" + options.runDir + "' holds no demo data (lorvane.vrc)";
    return false;
  }
  const auto start = std::chrono::steady_clock::now();
  // Declared before the session and so destroyed after it: the temporary folder is removed once
  // the application and its services are gone.
  RunPlace place(options.runDir);
  if (!place.ok) {
    *error = "cannot work in '" + options.runDir + "'";
    return false;
  }
  auto session = std::make_unique<Session>(options, levels, results);
  g_session = session.get();
  session->hs.services.devices = &session->devices;
  // The game's own size: full screen is then the same 1024 x 768.
  session->hs.windows.desktopWidth = 1024;
  session->hs.windows.desktopHeight = 768;
  session->devices.desktopWidth = 1024;
  session->devices.desktopHeight = 768;
  session->hs.system.programFolder = fs::current_path().string() + "/";
  session->hs.system.userDataFolder = place.data;
  // The services must be installed before the application is created and stay until it is
  // destroyed, hence the inner block.
  platform::Install(&session->hs.services);
  bool ran = false;
  {
    auto app = std::make_unique<CheckerApp>();
    ran = app->Run("levelcheck", "Nereon level check");
    app.reset();
  }
  // These globals outlive the application object. They are deleted while the platform is still
  // installed, and set to null so that a later run does not find dangling pointers.
  delete g_musicMgr;
  g_musicMgr = nullptr;
  delete g_aquarium;
  g_aquarium = nullptr;
  platform::Install(nullptr);
  g_session = nullptr;
  const auto end = std::chrono::steady_clock::now();
  if (figures) {
    // Without a first frame there is no point to divide the time at, so both durations keep the
    // caller's values.
    if (session->sawFirstFrame) {
      figures->startupSeconds = std::chrono::duration<double>(session->firstFrame - start).count();
      figures->playSeconds = std::chrono::duration<double>(end - session->firstFrame).count();
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // This is the peak of the whole process so far, in kilobytes on Linux, and not of this run
    // alone.
    figures->maxRssKb = usage.ru_maxrss;
  }
  if (!ran) {
    *error = "the application did not start over the demo data";
    return false;
  }
  return true;
}

LevelVerdict Judge(const CheckLevel& level, const std::vector<RunResult>& runs, float margin) {
  LevelVerdict v;
  if (!level.problem.empty() || runs.empty()) {
    v.word = "ERROR";
    return v;
  }
  bool allWon = true, anyLost = false;
  // Starting from the first run keeps the default values out of the comparison; without this, a
  // default score of 0 would win every minimum.
  v.worstMs = runs.front().usedMs;
  v.score = runs.front().score;
  for (const RunResult& r : runs) {
    allWon = allWon && r.won;
    anyLost = anyLost || r.lost;
    v.worstMs = std::max(v.worstMs, r.usedMs);
    v.playedMs = std::max(v.playedMs, r.playedMs);
    // The worst case over the seeds is reported: the longest time but the lowest score.
    v.score = std::min(v.score, r.score);
  }
  // A clock of 120000 ms and a worst run of 90000 give 25 percent. Topped-up runs can exceed the
  // clock, and 135000 then gives -12.5.
  if (level.timed && level.clockMs > 0)
    v.marginPct = 100.0f * (static_cast<float>(level.clockMs) - v.worstMs) / static_cast<float>(level.clockMs);
  if (!allWon) {
    // One lost run is enough for LOST, even if other seeds were given up or won.
    v.word = anyLost ? "LOST" : "NOT WON";
    return v;
  }
  if (!level.timed) {
    v.ok = true;
    v.word = "untimed";
    return v;
  }
  // The margin is a fraction here: 0.2 on a clock of 120000 ms lets the worst run take up to
  // 96000.
  v.ok = v.worstMs <= (1.0f - margin) * static_cast<float>(level.clockMs);
  v.word = v.ok ? "ok" : "FAIL";
  return v;
}

// Returns true if each level passed, so an empty list passes too.
bool PrintTable(FILE* out, const std::vector<CheckLevel>& levels,
                const std::vector<std::vector<RunResult>>& results, const CheckOptions& options) {
  bool all = true;
  std::fprintf(out, "%-24s %-8s %8s %10s %8s %9s %8s  %s\n", "level", "kind", "clock s", "worst s", "margin",
               "played s", "score", "result");
  for (size_t i = 0; i < levels.size(); ++i) {
    const CheckLevel& l = levels[i];
    const std::vector<RunResult> none;
    // Results may be shorter than the levels, as when PlayLevels failed before it made a session;
    // such a level is judged without runs and becomes an error.
    const LevelVerdict v = Judge(l, i < results.size() ? results[i] : none, options.margin);
    all = all && v.ok;
    char clock[16], margin[16];
    if (l.timed) {
      std::snprintf(clock, sizeof clock, "%.0f", l.clockMs / 1000.0f);
      std::snprintf(margin, sizeof margin, "%.0f%%", v.marginPct);
    } else {
      std::snprintf(clock, sizeof clock, "untimed");
      std::snprintf(margin, sizeof margin, "-");
    }
    // The name is padded and cut to 24 characters, so that a long one does not push the columns
    // out of line.
    std::fprintf(out, "%-24.24s %-8s %8s %10.1f %8s %9.1f %8d  %s", l.name.c_str(), KindWord(l.kind), clock,
                 v.worstMs / 1000.0f, margin, v.playedMs / 1000.0f, v.score, v.word);
    if (!l.problem.empty()) std::fprintf(out, " (%s)", l.problem.c_str());
    std::fputc('\n', out);
  }
  return all;
}
