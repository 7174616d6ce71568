/*
 * Turns level text into a LevelDescription, checking each value before it is stored. ParseLevel
 * saves the inherited origin and BALL list, resets the rest and starts a LevelReader. Its Run
 * finds the LEVEL blocks, ReadBlock picks a reader by keyword, and ReadTuples feeds the number
 * lists of BALL and CELL to their apply methods. Entries take effect in file order: CELL uses the
 * origin and the BALL list as they stand when it is read. The first fault returns false through
 * all levels.
 */
#include "game/match3/level_file.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/core/diag_log.h"
#include "engine/script/vorn_tokenizer.h"
#include "game/match3/pieces.h"

// The origin loses its fraction so that pieces stand on whole pixels. With an origin of 100.7,
// cell 18 is in column 2 and gives 100 + 128 = 228.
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

// Reads one text in a single pass, one token at a time, and writes straight into the caller's
// level, which is why a refused level is left half filled. The name and the level are only
// borrowed and must outlive the reader.
class LevelReader {
 public:
  LevelReader(const char* sourceName, const char* text, int length, LevelDescription* level)
      : m_t(sourceName, text, length), m_name(sourceName ? sourceName : "level"), m_level(level) {}

  // Nothing is reset between blocks, so a second LEVEL block adds to the first one's result and
  // replaces the entries it names again.
  bool Run() {
    bool found = false;
    for (;;) {
      const vornTokenKind k = m_t.NextToken();
      if (k == VORN_TOK_END) break;
      if (k != VORN_TOK_LEVEL) continue;
      found = true;
      if (m_t.NextToken() == VORN_TOK_END) return Fail("ends after LEVEL");  // the level number, not used
      if (m_t.NextToken() != VORN_TOK_OPEN) return Fail("LEVEL needs \"{\" after its number");
      if (!ReadBlock()) return false;
    }
    if (!found) return Fail("holds no LEVEL block");
    return true;
  }

 private:
  bool Fail(const char* why) {
    vorn::DiagLog("level file %s, line %d: %s; level refused", m_name, m_t.Line(), why);
    return false;
  }

  bool ReadBlock() {
    for (;;) {
      switch (m_t.NextToken()) {
        case VORN_TOK_CLOSE: return true;
        case VORN_TOK_END: return Fail("ends inside a LEVEL block");
        case VORN_TOK_MUSIC:
          if (!ReadName(m_level->music, "MUSIC")) return false;
          m_level->hasMusic = true;
          break;
        case VORN_TOK_AQUARIUM:
          if (!ReadName(m_level->scene, "AQUARIUM")) return false;
          m_level->hasScene = true;
          break;
        case VORN_TOK_POSITIONS:
          // Pieces already listed keep the position computed from the earlier origin, so POSITIONS
          // has to stand before CELL to affect them.
          if (!ReadOrigin(&m_level->originX) || !ReadOrigin(&m_level->originY)) return false;
          m_level->hasOrigin = true;
          break;
        case VORN_TOK_TIME: {
          int32_t seconds = 0;
          if (!ReadInt(&seconds, "TIME")) return false;
          // Must come before the multiplication: 2147483 * 1000 still fits 32 bits, while one
          // second more would overflow.
          if (seconds < 0 || seconds > kMaxLevelSeconds) return Fail("TIME out of range");
          m_level->timeBudgetMs = seconds * 1000;
          m_level->hasTime = true;
          break;
        }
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

  bool ReadName(char* field, const char* what) {
    const vornTokenKind k = m_t.NextToken();
    // Numbers count as names too, so a file called just 12 needs no quotes.
    if (k != VORN_TOK_STRING && k != VORN_TOK_WORD && k != VORN_TOK_NUMBER) {
      vorn::DiagLog("level file %s, line %d: %s needs a name; level refused", m_name, m_t.Line(), what);
      return false;
    }
    // Leaves room for the NUL: 63 characters pass and 64 are refused.
    if (m_t.TextLength() >= kLevelNameSize) {
      vorn::DiagLog("level file %s, line %d: %s name longer than %d characters; level refused", m_name, m_t.Line(),
                    what, kLevelNameSize - 1);
      return false;
    }
    // The cast keeps bytes from 0x80 up, as in accented letters, from turning negative and being
    // refused as control characters.
    for (int i = 0; i < m_t.TextLength(); ++i)
      if (static_cast<unsigned char>(m_t.Text()[i]) < 0x20) return Fail("a name holds a control character");
    std::memcpy(field, m_t.Text(), static_cast<size_t>(m_t.TextLength()));
    field[m_t.TextLength()] = '\0';
    return true;
  }

  bool ReadOrigin(float* out) {
    if (m_t.NextToken() != VORN_TOK_NUMBER) return Fail("POSITIONS needs two numbers");
    const float v = m_t.TokenAsFloat();
    // The finite test is needed beside the limit, because NaN compares false with everything and
    // would pass the second test.
    if (!std::isfinite(v) || std::fabs(v) > kMaxLevelOrigin) return Fail("POSITIONS out of range");
    *out = v;
    return true;
  }

  // The current token as a whole decimal number.
  bool TokenInt(int32_t* out, const char* what) {
    const char* b = m_t.Text();
    const char* e = b + m_t.TextLength();
    int32_t v = 0;
    // The whole token must be used up, so 3.5 is refused because reading stops at the point. A
    // number too large for 32 bits is reported through ec.
    const auto r = std::from_chars(b, e, v);
    if (m_t.Kind() != VORN_TOK_NUMBER || r.ec != std::errc() || r.ptr != e || b == e) {
      vorn::DiagLog("level file %s, line %d: %s needs whole numbers; level refused", m_name, m_t.Line(), what);
      return false;
    }
    *out = v;
    return true;
  }

  bool ReadInt(int32_t* out, const char* what) {
    m_t.NextToken();
    return TokenInt(out, what);
  }

  // "{" and then tuples of count numbers up to "}". false on a fault.
  bool ReadTuples(const char* what, int count, bool (LevelReader::*apply)(const int32_t*)) {
    // The caller's count must not exceed 8, the size of values. A closing brace is accepted only
    // where a tuple would begin: for BALL, { 3 10 5 } is refused because 5 has no quota.
    if (m_t.NextToken() != VORN_TOK_OPEN) {
      vorn::DiagLog("level file %s, line %d: %s needs \"{\"; level refused", m_name, m_t.Line(), what);
      return false;
    }
    int32_t values[8] = {};
    for (;;) {
      const vornTokenKind k = m_t.NextToken();
      if (k == VORN_TOK_CLOSE) return true;
      if (k == VORN_TOK_END) {
        vorn::DiagLog("level file %s, line %d: ends inside %s; level refused", m_name, m_t.Line(), what);
        return false;
      }
      // The first number is already the current token, as it had to be compared with the closing
      // brace, so TokenInt reads it without moving on.
      if (!TokenInt(&values[0], what)) return false;
      for (int i = 1; i < count; ++i) {
        const vornTokenKind n = m_t.NextToken();
        if (n == VORN_TOK_CLOSE || n == VORN_TOK_END) {
          vorn::DiagLog("level file %s, line %d: incomplete %s entry; level refused", m_name, m_t.Line(), what);
          return false;
        }
        if (!TokenInt(&values[i], what)) return false;
      }
      if (!(this->*apply)(values)) return false;
    }
  }

  bool ReadBall() {
    // Drops the inherited kinds as soon as BALL appears. Pieces listed earlier keep their kind,
    // because ApplyCell copied it.
    m_level->balls.count = 0;
    m_level->hasBall = true;
    return ReadTuples("BALL", 2, &LevelReader::ApplyBall);
  }

  bool ApplyBall(const int32_t* v) {
    BallList& b = m_level->balls;
    if (v[0] < 0 || v[0] >= kPieceKindCount) return Fail("BALL kind out of range");
    if (v[1] < 0) return Fail("BALL quota below 0");
    if (b.count >= kMaxBallEntries) return Fail("BALL lists more than 64 kinds");
    // A kind listed twice stays as two entries, since CELL refers to entries by their position in
    // this list.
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
    // Ball numbers count from 1, and 0 or less means no piece. The limit keeps the lookup below
    // inside the filled part of kinds.
    if (v[4] > m_level->balls.count) return Fail("CELL ball names no BALL entry");
    if (v[5] < 0) return Fail("CELL stones below 0");
    if (v[6] < 0 || v[6] > 3) return Fail("CELL chain out of range");
    if (v[7] < 0) return Fail("CELL pearl below 0");
    // Column 3 of row 2 becomes 2 * 16 + 3 = 35; the range checks above keep the index within the
    // 192 cells.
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
      // Closing the gap by shifting keeps the remaining pieces in file order. One match is enough,
      // as a cell never holds two entries.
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

  vornTokenizer m_t;
  const char* m_name;
  LevelDescription* m_level;
};

}  // namespace

bool ParseLevel(const char* sourceName, const char* text, int length, LevelDescription* level) {
  if (!level) return false;
  // Keep what a level may inherit; reset the rest.
  const float ox = level->originX, oy = level->originY;
  // A real copy, because the reset below clears the list inside level.
  const BallList balls = level->balls;
  *level = LevelDescription();
  level->originX = ox;
  level->originY = oy;
  level->balls = balls;
  // The inherited count later bounds the lookups in kinds, so a count outside the array is
  // replaced by an empty list.
  if (level->balls.count < 0 || level->balls.count > kMaxBallEntries) level->balls.count = 0;
  return LevelReader(sourceName, text, length, level).Run();
}
