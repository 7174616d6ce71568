#include "game/modes/mode_level.h"

#include "engine/core/diag_log.h"
#include "game/modes/level_tokens.h"

namespace {

// One reader for both files; the mode's own entry is handled by `entry`.
class ModeLevelReader : public LevelTokens {
 public:
  ModeLevelReader(const char* sourceName, const char* text, int length, ModeLevelHeader* header)
      : LevelTokens(sourceName, text, length), m_header(header) {}

  template <class Entry>
  bool Run(Entry entry) {
    bool found = false;
    for (;;) {
      const Block b = NextLevelBlock();
      if (b == Block::End) break;
      if (b == Block::Fault) return false;
      found = true;
      for (bool open = true; open;) {
        const vornTokenKind e = Next();
        switch (e) {
          case VORN_TOK_CLOSE: open = false; break;
          case VORN_TOK_END: return true;  // an unclosed block ends with the text
          case VORN_TOK_TIME:
            if (!ReadTime(&m_header->timeBudgetMs, kMaxModeLevelSeconds)) return false;
            m_header->hasTime = true;
            break;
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

  bool ReadName(char* field, const char* what) { return LevelTokens::ReadName(field, kModeNameSize, what, false); }

 private:
  ModeLevelHeader* m_header;
};

}  // namespace

bool ParseHogLevel(const char* sourceName, const char* text, int length, HogLevelFile* level) {
  level->header = ModeLevelHeader();
  level->itemCount = 0;
  ModeLevelReader r(sourceName, text, length, &level->header);
  return r.Run([level](ModeLevelReader& rd, vornTokenKind k) {
    if (k != VORN_TOK_STATIC) return true;
    if (level->itemCount >= kMaxHogLevelItems) return rd.Fail("more than 256 STATIC items");
    HogLevelItem item;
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
    if (card.kind < 1 || card.kind > kMemoryKindCount) {
      // Such a card is left out; the rest of the level stands.
      vorn::DiagLog("level file %s, line %d: OYSTER kind %d is not 1 to 8; no card", rd.Name(), rd.Line(),
                    static_cast<int>(card.kind));
      ++level->skippedCards;
      return true;
    }
    if (level->cardCount >= kMaxMemoryLevelCards) return rd.Fail("more than 128 OYSTER cards");
    level->cards[level->cardCount++] = card;
    return true;
  });
}
