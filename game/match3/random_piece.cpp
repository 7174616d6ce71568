/*
 * Picks the kind of the next piece and has the manager create it. A paid-up bonus counter comes
 * first and ignores the BALL list; otherwise the pieces on the board are counted against the
 * list's quotas.
 */
#include "game/match3/random_piece.h"

#include <algorithm>

#include "game/profile/user_profile.h"

namespace {

constexpr int32_t kBonusPerSpecial = 1000;

int Draw(c_VORN* engine, int min, int max) {
  const int r = engine ? engine->RandomInt(min, max) : min;
  // The clamp keeps the result usable as a table index; without an engine it is min.
  return std::clamp(r, min, max);
}

PieceKind ChooseKind(const cGameObjMgr& pieces, const BallList& balls, UserProfile& profile, c_VORN* engine) {
  if (profile.bonusCounter >= kBonusPerSpecial) {
    // The remainder is kept: 2300 pays for two specials in successive calls and leaves 300.
    profile.bonusCounter -= kBonusPerSpecial;
    if (profile.timeless) {
      static constexpr PieceKind untimed[2] = {PieceKind::Groza, PieceKind::Bomb};
      return untimed[Draw(engine, 0, 1)];
    }
    static constexpr PieceKind timed[3] = {PieceKind::Groza, PieceKind::Clock, PieceKind::Bomb};
    return timed[Draw(engine, 0, 2)];
  }

  const int n = std::clamp(balls.count, 0, kMaxBallEntries);
  if (n == 0) return PieceKind::Star;
  // A piece counts for the first entry of its kind only.
  int counts[kMaxBallEntries] = {};
  for (int i = 0; i < pieces.Count(); ++i) {
    const int32_t kind = static_cast<int32_t>(pieces.At(i)->GetKind());
    for (int j = 0; j < n; ++j) {
      // If a kind is listed twice, the second entry stays at 0 and keeps its room.
      if (balls.kinds[j] == kind) {
        ++counts[j];
        break;
      }
    }
  }
  int firstRoom = -1;
  for (int j = 0; j < n && firstRoom < 0; ++j)
    if (counts[j] < balls.quotas[j]) firstRoom = j;
  if (firstRoom < 0) return static_cast<PieceKind>(balls.kinds[Draw(engine, 0, n - 1)]);
  // Redrawing gives each entry with room the same chance. Without an engine every draw is 0, so a
  // full entry 0 leads to firstRoom.
  for (int tries = 0; tries < kMaxPieceDraws; ++tries) {
    const int j = Draw(engine, 0, n - 1);
    if (counts[j] < balls.quotas[j]) return static_cast<PieceKind>(balls.kinds[j]);
  }
  return static_cast<PieceKind>(balls.kinds[firstRoom]);
}

}  // namespace

cGameObj* NewRandomPiece(cGameObjMgr& pieces, const BallList& balls, UserProfile& profile, c_VORN* engine) {
  return pieces.Create(static_cast<int32_t>(ChooseKind(pieces, balls, profile, engine)));
}
