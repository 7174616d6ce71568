// The bookkeeping of a finished level, apart from the screen: scores, the
// time bonus, the per-level records, the cup, the four achievements, the
// Top10 and the progress through the levels.
#pragma once

#include <cstdint>

#include "game/profile/user_profile.h"

struct LevelEndFacts {
  bool hogMode = false;
  bool hogNoHint = false;         // no hint used since the level was loaded
  bool match3Mode = false;
  bool match3SeastarRaised = false;
};

struct LevelEndResult {
  int32_t levelIndex = 0;  // the level just finished, 0..79
  int32_t cup = 0;         // LevelCup
  int32_t timeBonus = 0;
  bool skipped = false;
  bool timeRecord = false;
  bool scoreRecord = false;
  bool dolphinUp = false;
  bool seahorseUp = false;
  bool seastarUp = false;
  bool turtleUp = false;
  int32_t top10Place = -1;  // 1-based place announced, -1 none
};

// A levelScore of -1 is a skipped level: only the progress changes.
LevelEndResult ApplyLevelEnd(UserProfile& p, SaveTable& t, const LevelEndFacts& facts);

// Puts the total score of the named player into the table; returns the
// announced place (1-based) or -1.
int32_t InsertTop10(SaveTable& t, int32_t total, const char* name);

// The screen after the result panel, from the progress as updated by
// ApplyLevelEnd: a finale once each, else the map.
int NextScreenAfterLevel(const UserProfile& p);
