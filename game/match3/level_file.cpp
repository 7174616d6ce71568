#include "game/match3/level_file.h"

#include <cmath>
#include <cstring>

#include "engine/core/diag_log.h"
#include "game/modes/level_tokens.h"
#include "game/match3/pieces.h"

float CellCentreX(float originX, int cell) {
  return std::trunc(originX) + static_cast<float>(kCellSize * (cell % kBoardColumns));
}

float CellCentreY(float originY, int cell) {
  return std::trunc(originY) + static_cast<float>(kCellSize * (cell / kBoardColumns));
}

namespace {

bool PlacedAsListed(int32_t kind) {
  const PieceKind k = static_cast<PieceKind>(kind);
  return k == PieceKind::Box || k == PieceKind::Crab || k == PieceKind::Key || k == PieceKind::Sunduk;
}

class LevelReader : public LevelTokens {
 public:
  LevelReader(const char* sourceName, const char* text, int length, LevelDescription* level)
      : LevelTokens(sourceName, text, length), m_level(level) {}

  bool Run() {
    bool found = false;
    for (;;) {
      const Block b = NextLevelBlock();
      if (b == Block::End) break;
      if (b == Block::Fault) return false;
      found = true;
      if (!ReadBlock()) return false;
    }
    if (!found) return Fail("holds no LEVEL block");
    return true;
  }

 private:
  bool ReadBlock() {
    for (;;) {
      switch (Next()) {
        case VORN_TOK_CLOSE: return true;
        case VORN_TOK_END: return Fail("ends inside a LEVEL block");
        case VORN_TOK_MUSIC:
          if (!ReadName(m_level->music, kLevelNameSize, "MUSIC", true)) return false;
          m_level->hasMusic = true;
          break;
        case VORN_TOK_AQUARIUM:
          if (!ReadName(m_level->scene, kLevelNameSize, "AQUARIUM", true)) return false;
          m_level->hasScene = true;
          break;
        case VORN_TOK_POSITIONS:
          if (!ReadFloat(&m_level->originX, "POSITIONS", kMaxLevelOrigin) ||
              !ReadFloat(&m_level->originY, "POSITIONS", kMaxLevelOrigin))
            return false;
          m_level->hasOrigin = true;
          break;
        case VORN_TOK_TIME:
          if (!ReadTime(&m_level->timeBudgetMs, kMaxLevelSeconds)) return false;
          m_level->hasTime = true;
          break;
        case VORN_TOK_BALL:
          if (!ReadBall()) return false;
          break;
        case VORN_TOK_CELL:
          if (!ReadCells()) return false;
          break;
        default: break;  // unknown entries are skipped token by token
      }
    }
  }

  // "{" and then tuples of count numbers up to "}". false on a fault.
  bool ReadTuples(const char* what, int count, bool (LevelReader::*apply)(const int32_t*)) {
    if (Next() != VORN_TOK_OPEN) return Needs(what, "needs \"{\"");
    int32_t values[8] = {};
    for (;;) {
      const vornTokenKind k = Next();
      if (k == VORN_TOK_CLOSE) return true;
      if (k == VORN_TOK_END) {
        vorn::DiagLog("level file %s, line %d: ends inside %s; level refused", Name(), Line(), what);
        return false;
      }
      if (!TokenInt(&values[0], what)) return false;
      for (int i = 1; i < count; ++i) {
        const vornTokenKind n = Next();
        if (n == VORN_TOK_CLOSE || n == VORN_TOK_END) {
          vorn::DiagLog("level file %s, line %d: incomplete %s entry; level refused", Name(), Line(), what);
          return false;
        }
        if (!TokenInt(&values[i], what)) return false;
      }
      if (!(this->*apply)(values)) return false;
    }
  }

  bool ReadBall() {
    m_level->balls.count = 0;
    m_level->hasBall = true;
    return ReadTuples("BALL", 2, &LevelReader::ApplyBall);
  }

  bool ApplyBall(const int32_t* v) {
    BallList& b = m_level->balls;
    if (v[0] < 0 || v[0] >= kPieceKindCount) return Fail("BALL kind out of range");
    if (v[1] < 0) return Fail("BALL quota below 0");
    if (b.count >= kMaxBallEntries) return Fail("BALL lists more than 64 kinds");
    b.kinds[b.count] = v[0];
    b.quotas[b.count] = v[1];
    ++b.count;
    return true;
  }

  bool ReadCells() { return ReadTuples("CELL", 8, &LevelReader::ApplyCell); }

  // x y tile gold ball stones chain pearl
  bool ApplyCell(const int32_t* v) {
    if (v[0] < 0 || v[0] >= kBoardColumns || v[1] < 0 || v[1] >= kBoardRows) return Fail("CELL outside the board");
    if (v[2] < 0) return Fail("CELL tile below 0");
    if (v[3] < 0 || v[3] > 2) return Fail("CELL gold out of range");
    if (v[4] > m_level->balls.count) return Fail("CELL ball names no BALL entry");
    if (v[5] < 0) return Fail("CELL stones below 0");
    if (v[6] < 0 || v[6] > 3) return Fail("CELL chain out of range");
    if (v[7] < 0) return Fail("CELL pearl below 0");
    const int cell = v[1] * kBoardColumns + v[0];
    LevelCell& c = m_level->cells[cell];
    c.tile = v[2];
    c.gold = v[3];
    c.stones = v[5];
    c.chain = v[6];
    c.pearl = v[7];
    // A cell named again loses the piece it was given before.
    int32_t& n = m_level->pieceCount;
    for (int i = 0; i < n; ++i) {
      if (m_level->pieces[i].cell != cell) continue;
      for (int j = i + 1; j < n; ++j) m_level->pieces[j - 1] = m_level->pieces[j];
      --n;
      break;
    }
    if (v[4] > 0) {
      LevelPiece& p = m_level->pieces[n++];  // one per cell: n < kBoardCellCount here
      p.cell = cell;
      p.kind = m_level->balls.kinds[v[4] - 1];
      p.random = !PlacedAsListed(p.kind);
      p.x = CellCentreX(m_level->originX, cell);
      p.y = CellCentreY(m_level->originY, cell);
    }
    return true;
  }

  LevelDescription* m_level;
};

}  // namespace

bool ParseLevel(const char* sourceName, const char* text, int length, LevelDescription* level) {
  if (!level) return false;
  // Keep what a level may inherit; reset the rest.
  const float ox = level->originX, oy = level->originY;
  const BallList balls = level->balls;
  *level = LevelDescription();
  level->originX = ox;
  level->originY = oy;
  level->balls = balls;
  if (level->balls.count < 0 || level->balls.count > kMaxBallEntries) level->balls.count = 0;
  return LevelReader(sourceName, text, length, level).Run();
}
