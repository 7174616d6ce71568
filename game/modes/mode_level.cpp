/*
 * Turns the text of a level file into a HogLevelFile or a MemoryLevelFile. ParseHogLevel and
 * ParseMemoryLevel reset the result and start a ModeLevelReader, whose Run walks the LEVEL blocks
 * and fills the shared header itself. Other tokens go to the mode's callback, which reads its own
 * entry through the same reader and so moves the same tokenizer. A false from any step travels
 * straight up and ends the parse, after the reason has been logged.
 */
#include "game/modes/mode_level.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/core/diag_log.h"
#include "engine/script/vorn_tokenizer.h"

namespace {

// One reader for both files; the mode's own entry is handled by `entry`.
class ModeLevelReader {
 public:
  // Keeps the pointers to the header and the source name, so both must outlive the reader.
  ModeLevelReader(const char* sourceName, const char* text, int length, ModeLevelHeader* header)
      : m_t(sourceName, text, Bounded(text, length)), m_name(sourceName ? sourceName : "level"), m_header(header) {}

  // The callback returns true both for an entry it has read and for a token it doesn't know, and
  // false to refuse the level. It must consume the values of its entry, or Run would see them as
  // tokens of the block.
  template <class Entry>
  bool Run(Entry entry) {
    // Stays true once a LEVEL has been seen, so a file with an empty block passes and one without
    // a block is refused.
    bool found = false;
    for (;;) {
      const vornTokenKind k = m_t.NextToken();
      if (k == VORN_TOK_END) break;
      if (k != VORN_TOK_LEVEL) continue;
      found = true;
      if (m_t.NextToken() == VORN_TOK_END) return Fail("ends after LEVEL");  // the level number, not used
      if (m_t.NextToken() != VORN_TOK_OPEN) return Fail("LEVEL needs \"{\" after its number");
      // Blocks add to the same result: items pile up, while a later TIME, AQUARIUM or MUSIC
      // replaces an earlier one.
      for (bool open = true; open;) {
        const vornTokenKind e = m_t.NextToken();
        switch (e) {
          case VORN_TOK_CLOSE: open = false; break;
          case VORN_TOK_END: return true;  // an unclosed block ends with the text
          case VORN_TOK_TIME: {
            int32_t seconds = 0;
            if (!ReadInt(&seconds, "TIME")) return false;
            // Checked before multiplying: 2147483 s gives 2147483000 ms, just below the 32-bit
            // limit of 2147483647.
            if (seconds < 0 || seconds > kMaxModeLevelSeconds) return Fail("TIME out of range");
            m_header->timeBudgetMs = seconds * 1000;
            m_header->hasTime = true;
            break;
          }
          case VORN_TOK_AQUARIUM:
            if (!ReadName(m_header->scene, "AQUARIUM")) return false;
            m_header->hasScene = true;
            break;
          case VORN_TOK_MUSIC:
            if (!ReadName(m_header->music, "MUSIC")) return false;
            m_header->hasMusic = true;
            break;
          default:
            if (!entry(*this, e)) return false;
            break;  // other tokens are skipped one by one
        }
      }
    }
    if (!found) return Fail("holds no LEVEL block");
    return true;
  }

  bool Fail(const char* why) {
    vorn::DiagLog("level file %s, line %d: %s; level refused", m_name, m_t.Line(), why);
    return false;
  }

  bool ReadName(char* field, const char* what) {
    const vornTokenKind k = m_t.NextToken();
    if (k != VORN_TOK_STRING && k != VORN_TOK_WORD && k != VORN_TOK_NUMBER) {
      vorn::DiagLog("level file %s, line %d: %s needs a name; level refused", m_name, m_t.Line(), what);
      return false;
    }
    const int n = m_t.TextLength();
    if (n < 1) {
      vorn::DiagLog("level file %s, line %d: %s name is empty; level refused", m_name, m_t.Line(), what);
      return false;
    }
    // A name of 63 characters still fits with its terminator; 64 is refused rather than cut.
    if (n >= kModeNameSize) {
      vorn::DiagLog("level file %s, line %d: %s name longer than %d characters; level refused", m_name, m_t.Line(),
                    what, kModeNameSize - 1);
      return false;
    }
    // Bytes from 0x80 up pass; the cast keeps them from turning negative where char is signed and
    // failing this test.
    for (int i = 0; i < n; ++i)
      if (static_cast<unsigned char>(m_t.Text()[i]) < 0x20) return Fail("a name holds a control character");
    std::memcpy(field, m_t.Text(), static_cast<size_t>(n));
    field[n] = '\0';
    return true;
  }

  // The token's kind is tested after the conversion, together with its result. The number has to
  // fill the token, so "7.5" is refused at the point, and a value beyond 32 bits is refused
  // through the error code.
  bool ReadInt(int32_t* out, const char* what) {
    m_t.NextToken();
    const char* b = m_t.Text();
    const char* e = b + m_t.TextLength();
    int32_t v = 0;
    const auto r = std::from_chars(b, e, v);
    if (m_t.Kind() != VORN_TOK_NUMBER || r.ec != std::errc() || r.ptr != e || b == e) {
      vorn::DiagLog("level file %s, line %d: %s needs a whole number; level refused", m_name, m_t.Line(), what);
      return false;
    }
    *out = v;
    return true;
  }

  bool ReadFloat(float* out, const char* what, float limit) {
    if (m_t.NextToken() != VORN_TOK_NUMBER) {
      vorn::DiagLog("level file %s, line %d: %s needs a number; level refused", m_name, m_t.Line(), what);
      return false;
    }
    const float v = m_t.TokenAsFloat();
    // NaN would slip past the limit test alone, since comparing it gives false.
    if (!std::isfinite(v) || std::fabs(v) > limit) {
      vorn::DiagLog("level file %s, line %d: %s value out of range; level refused", m_name, m_t.Line(), what);
      return false;
    }
    *out = v;
    return true;
  }

  const char* Name() const { return m_name; }
  int Line() const { return m_t.Line(); }

 private:
  // The tokenizer reads up to length; a NUL ends the text earlier.
  static int Bounded(const char* text, int length) {
    // A null text or a length below 1 becomes an empty text, which Run then refuses for having no
    // LEVEL block.
    if (!text || length < 1) return 0;
    const void* nul = std::memchr(text, '\0', static_cast<size_t>(length));
    return nul ? static_cast<int>(static_cast<const char*>(nul) - text) : length;
  }

  vornTokenizer m_t;
  const char* m_name;
  ModeLevelHeader* m_header;
};

}  // namespace

bool ParseHogLevel(const char* sourceName, const char* text, int length, HogLevelFile* level) {
  // Only the header and the count are reset; entries of items at or beyond itemCount may hold old
  // data.
  level->header = ModeLevelHeader();
  level->itemCount = 0;
  ModeLevelReader r(sourceName, text, length, &level->header);
  return r.Run([level](ModeLevelReader& rd, vornTokenKind k) {
    if (k != VORN_TOK_STATIC) return true;
    // Tested before the write, so 256 items fit and the 257th STATIC refuses the level.
    if (level->itemCount >= kMaxHogLevelItems) return rd.Fail("more than 256 STATIC items");
    HogLevelItem item;
    // The || chain reads the values in file order and stops at the first fault, so reordering it
    // changes the file format.
    if (!rd.ReadName(item.sprite, "STATIC sprite") || !rd.ReadFloat(&item.x, "STATIC", kMaxModeCoordinate) ||
        !rd.ReadFloat(&item.y, "STATIC", kMaxModeCoordinate) || !rd.ReadFloat(&item.z, "STATIC", kMaxModeCoordinate) ||
        !rd.ReadFloat(&item.scale, "STATIC scale", kMaxHogItemScale) || !rd.ReadName(item.name, "STATIC list"))
      return false;
    if (!(item.scale > 0.0f)) return rd.Fail("STATIC scale not above 0");
    level->items[level->itemCount++] = item;
    return true;
  });
}

bool ParseMemoryLevel(const char* sourceName, const char* text, int length, MemoryLevelFile* level) {
  level->header = ModeLevelHeader();
  level->cardCount = 0;
  level->skippedCards = 0;
  ModeLevelReader r(sourceName, text, length, &level->header);
  return r.Run([level](ModeLevelReader& rd, vornTokenKind k) {
    if (k != VORN_TOK_OYSTER) return true;
    MemoryLevelCard card;
    if (!rd.ReadInt(&card.kind, "OYSTER kind") || !rd.ReadFloat(&card.x, "OYSTER", kMaxModeCoordinate) ||
        !rd.ReadFloat(&card.y, "OYSTER", kMaxModeCoordinate) || !rd.ReadFloat(&card.z, "OYSTER", kMaxModeCoordinate))
      return false;
    // Comes after all four values are read, so a left-out card leaves none of its numbers behind
    // in the block.
    if (card.kind < 1 || card.kind > kMemoryKindCount) {
      // Such a card is left out; the rest of the level stands.
      vorn::DiagLog("level file %s, line %d: OYSTER kind %d is not 1 to 8; no card", rd.Name(), rd.Line(),
                    static_cast<int>(card.kind));
      ++level->skippedCards;
      return true;
    }
    // Skipped cards don't count towards the limit: 128 valid cards and any number of bad kinds
    // still pass.
    if (level->cardCount >= kMaxMemoryLevelCards) return rd.Fail("more than 128 OYSTER cards");
    level->cards[level->cardCount++] = card;
    return true;
  });
}
