/*
 * Turns a finished level into lasting progress, with no drawing or sound. ApplyLevelEnd changes
 * the profile and the shared table in a fixed order: score and time, cup, achievements, step to
 * the next level, then the Top10, each building on totals updated before it. NextScreenAfterLevel
 * afterwards reads the advanced profile, so it must be called second.
 */
#include "game/screens/level_end.h"

#include <cstring>

#include "game/app/screen_id.h"
#include "game/screens/game_screen.h"

namespace {

constexpr int kTop10 = 10;
constexpr int32_t kFinal1Level = 56;

bool SameName(const char* a, const char* b) { return std::strncmp(a, b, kNameSize) == 0; }

// Raises level to the highest step whose threshold test passes; true when
// it rose.
template <typename Test>
bool Raise(int32_t& level, Test reached) {
  bool up = false;
  // Every step is tried, so a level can climb from 0 to 2 in one call and still report a single
  // rise.
  for (int32_t step = 1; step <= 3; ++step) {
    if (reached(step) && level < step) {
      level = step;
      up = true;
    }
  }
  return up;
}

// Replaying level 5 with reached at 10 moves current to 6 and leaves reached alone. After the last
// level current stays on it while reached equals kLevelCount, which marks the game as completed.
void Advance(UserProfile& p) {
  if (p.current == p.reached) ++p.reached;
  if (p.reached > kLevelCount) p.reached = kLevelCount;
  ++p.current;
  if (p.current >= kLevelCount) p.current = kLevelCount - 1;
}

}  // namespace

// Expects scores in descending order. The player's lower entry is taken out first, then the total
// is put in below equal scores. A place is announced only if it beats the old one and is not the
// tenth: moving from index 4 to 2 returns 3, landing on 4 again returns -1.
int32_t InsertTop10(SaveTable& t, int32_t total, const char* name) {
  int removed = kTop10;
  for (int k = 0; k < kTop10; ++k) {
    if (SameName(t.top10Name[k], name) && t.top10Score[k] < total) {
      for (int r = k; r < kTop10 - 1; ++r) {
        t.top10Score[r] = t.top10Score[r + 1];
        std::memcpy(t.top10Name[r], t.top10Name[r + 1], kNameSize);
      }
      t.top10Score[kTop10 - 1] = 1;
      CopyName(t.top10Name[kTop10 - 1], kNameSize, "Test");
      removed = k;
      break;
    }
  }
  int j = kTop10 - 1;
  while (j >= 0 && t.top10Score[j] < total) --j;
  if (j < kTop10 - 1) {
    // Shifts from the bottom up so that no row is overwritten before it is copied.
    for (int r = kTop10 - 1; r > j + 1; --r) {
      t.top10Score[r] = t.top10Score[r - 1];
      std::memcpy(t.top10Name[r], t.top10Name[r - 1], kNameSize);
    }
    t.top10Score[j + 1] = total;
    CopyName(t.top10Name[j + 1], kNameSize, name);
  }
  return (j + 1 < removed && j + 2 != kTop10) ? j + 2 : -1;
}

LevelEndResult ApplyLevelEnd(UserProfile& p, SaveTable& t, const LevelEndFacts& facts) {
  LevelEndResult r;
  // The index comes from the user's file: never outside the tables.
  if (p.current < 0) p.current = 0;
  if (p.current >= kLevelCount) p.current = kLevelCount - 1;
  if (p.reached < 0) p.reached = 0;
  if (p.reached > kLevelCount) p.reached = kLevelCount;
  const int i = p.current;
  r.levelIndex = i;
  // The name may lack its terminator.
  char name[kNameSize];
  CopyName(name, sizeof name, p.name);

  if (p.levelScore == -1) {
    r.skipped = true;
    Advance(p);
    return r;
  }

  const int32_t score = p.levelScore;
  p.totalScore += score;
  const float budget = static_cast<float>(static_cast<uint32_t>(p.timeBudget));
  float used = (budget - p.timeLeft) / 1000.0f;
  // Written as a negation so that a NaN also becomes 0.
  if (!(used > 0.0f)) used = 0.0f;
  // A level whose clock bonuses left more time than the budget has no
  // measurable time: 0 would read as "none" in the profile and never be
  // beaten in the table.
  const bool timeMeasured = used > 0.0f;

  if (p.bestScore[i] < score) p.bestScore[i] = score;
  if (!p.timeless && timeMeasured && (p.bestTime[i] == 0.0f || used < p.bestTime[i])) p.bestTime[i] = used;

  if (t.bestScore[i] < score) {
    t.bestScore[i] = score;
    CopyName(t.bestScoreName[i], kNameSize, name);
    r.scoreRecord = true;
  }

  if (p.timeless) {
    r.cup = CUP_BRONZE;
    ++p.cupCount[0];
  } else {
    const int32_t wholeMs = p.timeLeft > 0.0f ? static_cast<int32_t>(p.timeLeft) : 0;
    // Whole seconds count: 45900 ms left gives 45 and a bonus of 450.
    r.timeBonus = 10 * (wholeMs / 1000);
    p.totalScore += r.timeBonus;
    const float share = p.timeLeft / budget;
    // The limits are strict: 90 of 120 seconds left is a share of 0.75 and earns silver.
    if (share > 0.75f) {
      r.cup = CUP_GOLD;
      ++p.cupCount[2];
    } else if (share > 0.5f) {
      r.cup = CUP_SILVER;
      ++p.cupCount[1];
    } else if (share > 0.25f) {
      r.cup = CUP_BRONZE;
      ++p.cupCount[0];
    }
    if (timeMeasured && t.bestTime[i] > used) {
      t.bestTime[i] = used;
      CopyName(t.bestTimeName[i], kNameSize, name);
      r.timeRecord = true;
    }
  }
  if (r.cup > p.cups[i]) p.cups[i] = r.cup;

  static constexpr int32_t kSeahorse[4] = {0, 10000, 50000, 100000};
  // Uses the total with the time bonus already in it; exactly 10000 is not enough for the first
  // step.
  r.seahorseUp = Raise(p.achievements[1], [&](int s) { return p.totalScore > kSeahorse[s]; });
  static constexpr int32_t kDolphin[4] = {0, 10, 20, 50};
  r.dolphinUp = Raise(p.achievements[0], [&](int s) { return p.cupCount[2] >= kDolphin[s]; });
  if (facts.hogMode && facts.hogNoHint) {
    ++p.hogCount;
    static constexpr int32_t kTurtle[4] = {0, 1, 2, 4};
    r.turtleUp = Raise(p.achievements[3], [&](int s) { return p.hogCount >= kTurtle[s]; });
  }
  r.seastarUp = facts.match3Mode && facts.match3SeastarRaised;

  Advance(p);
  r.top10Place = InsertTop10(t, p.totalScore, name);
  return r;
}

int NextScreenAfterLevel(const UserProfile& p) {
  // Finishing index 56 has moved current to 57, hence the minus one.
  if (p.current - 1 == kFinal1Level && !p.finalsSeen[0]) return SCREEN_FINAL1;
  if (p.current == kLevelCount - 1 && p.reached == kLevelCount && !p.finalsSeen[1]) return SCREEN_FINAL2;
  return SCREEN_MAP;
}
