// Plays levels through the real application on the headless platform: the
// demo data's working directory, the recording device, virtual time and
// injected mouse input. The game screen runs each level with the engine's
// generator seeded; drawing is skipped, as nothing the modes decide depends
// on it. The time a level needs is read off the game's own clock; a run that
// would run out of time gets more, so the table shows the time needed even
// when it is too long.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/levelcheck/level_players.h"

struct CheckLevel {
  std::string name;   // as the table shows it
  int32_t kind = 0;   // GAME_MATCH3, GAME_HOG or GAME_MEMORY
  std::string file;   // the level file without ".lvl", as the game screen takes it
  std::string folder; // a folder to add as a pack (files given by path), or empty
  bool timed = false;
  int32_t clockMs = 0;
  std::string problem;  // why the level cannot be played, or empty
};

struct RunResult {
  unsigned seed = 0;
  bool won = false;
  bool lost = false;       // the mode itself ended the level (the crab)
  float usedMs = 0.0f;     // on the game's clock, bonuses and penalties included
  float playedMs = 0.0f;   // virtual time from the start of play to the end
  int32_t score = 0;
  int moves = 0;
};

struct CheckOptions {
  std::string runDir;             // the working directory the game runs in
  std::vector<unsigned> seeds = {1, 2, 3};
  PlayerPace pace;
  float margin = 0.25f;           // the share of the clock left on every seed
  // A run gives up after this many times the clock, but not before the least
  // limit (or after the untimed limit).
  float limitFactor = 4.0f;
  float leastLimitMs = 300000.0f;
  float untimedLimitMs = 1800000.0f;
  // How many levels of the list to play (0: all).
  int firstLevels = 0;
  bool verbose = false;
};

// Where a session started: the app's first frame and the start of play.
struct SessionFigures {
  double startupSeconds = 0.0;   // real time from the start to the first frame
  double playSeconds = 0.0;      // real time of all the runs
  long maxRssKb = 0;
};

// Reads the list "level_list.txt" through the packs of the working directory
// (the game's own reader). False with a reason when the list is missing.
bool ReadCampaign(const std::string& runDir, std::vector<CheckLevel>* out, std::string* error);
// A level file given by path: its kind comes from its entries (CELL match-3,
// STATIC hidden object, OYSTER memory).
CheckLevel LevelFromPath(const std::string& path);
// Fills timed, clockMs (and problem) from the level's text with the mode's
// own reader.
void ReadClock(CheckLevel* level, const char* text, int size);

// Plays each level on each seed in one run of the application. results gets
// one vector per level, one entry per seed. False (with a reason) when the
// application could not start.
bool PlayLevels(const CheckOptions& options, std::vector<CheckLevel>& levels,
                std::vector<std::vector<RunResult>>* results, SessionFigures* figures, std::string* error);

// The verdict of a level over its runs.
struct LevelVerdict {
  bool ok = false;
  float worstMs = 0.0f;  // the longest time over the seeds (won runs)
  float marginPct = 0.0f;
  float playedMs = 0.0f;  // the longest play over the seeds (virtual time)
  int32_t score = 0;     // the lowest score over the seeds
  const char* word = "";  // "ok", "FAIL", "untimed", "LOST", "NOT WON", "ERROR"
};
LevelVerdict Judge(const CheckLevel& level, const std::vector<RunResult>& runs, float margin);

// The table of levels, one line per level; true when every level passed.
bool PrintTable(FILE* out, const std::vector<CheckLevel>& levels,
                const std::vector<std::vector<RunResult>>& results, const CheckOptions& options);
