/*
 * Turns the level list text into LevelEntry records in a single pass of the tokenizer. Outside a
 * block, tokens other than LEVEL are skipped; inside, GAME, OTHER and PEARL pull their own
 * operands from the stream, whatever kind those are. An entry is stored when its block closes or
 * the text ends, so a cut-off list keeps what was read.
 */
#include "game/screens/level_list.h"

#include <cmath>
#include <cstring>

#include "engine/script/vorn_tokenizer.h"

namespace {

// size must be at least 1, because size - 1 would wrap at zero. A 40-character name for a 32-byte
// field keeps its first 31 characters and a terminator.
void CopyBounded(char* dst, size_t size, const char* src) {
  const size_t n = strnlen(src, size - 1);
  std::memcpy(dst, src, n);
  dst[n] = '\0';
}

int ModeOf(const char* kind) {
  if (std::strcmp(kind, "MATH3") == 0) return GAME_MATCH3;
  if (std::strcmp(kind, "HOG") == 0) return GAME_HOG;
  if (std::strcmp(kind, "MEMORY") == 0) return GAME_MEMORY;
  return GAME_MODE_NONE;
}

// The next token as a value: whatever it is, unless the text has ended.
bool NextValue(vornTokenizer& t) { return t.NextToken() != VORN_TOK_END; }

}  // namespace

int ParseLevelList(const char* text, int length, std::vector<LevelEntry>* out) {
  out->clear();
  vornTokenizer t("level_list.txt", text, length);
  while (t.NextToken() != VORN_TOK_END) {
    if (t.Kind() != VORN_TOK_LEVEL) continue;
    LevelEntry entry;
    // A LEVEL word that ends the text still yields an entry, with its default values.
    if (!NextValue(t)) {
      out->push_back(entry);
      break;
    }
    CopyBounded(entry.name, sizeof entry.name, t.Text());
    // The token after the name stands for the opening brace, whatever it is.
    bool ended = !NextValue(t);
    while (!ended) {
      const vornTokenKind kind = t.NextToken();
      if (kind == VORN_TOK_END) {
        ended = true;
        break;
      }
      if (kind == VORN_TOK_CLOSE) break;
      if (kind != VORN_TOK_WORD) continue;
      const char* word = t.Text();
      if (std::strcmp(word, "GAME") == 0) {
        if (!NextValue(t)) {
          ended = true;
          break;
        }
        entry.mode = ModeOf(t.Text());
        if (!NextValue(t)) {
          ended = true;
          break;
        }
        CopyBounded(entry.file, sizeof entry.file, t.Text());
      } else if (std::strcmp(word, "OTHER") == 0 || std::strcmp(word, "PEARL") == 0) {
        // The word is one of the two by now, so its first letter decides. PEARL redirects the
        // first two targets and the loop stops after them, leaving entry.other untouched.
        const bool pearl = word[0] == 'P';
        float* values[4] = {&entry.other[0], &entry.other[1], &entry.other[2], &entry.other[3]};
        if (pearl) {
          values[0] = &entry.pearlX;
          values[1] = &entry.pearlY;
        }
        for (int i = 0; i < (pearl ? 2 : 4) && !ended; ++i) {
          if (!NextValue(t)) {
            ended = true;
            break;
          }
          const float v = t.TokenAsFloat();
          *values[i] = std::isfinite(v) ? v : 0.0f;  // a pearl placed at infinity draws nowhere
        }
      }
    }
    out->push_back(entry);
    if (ended) break;
  }
  return static_cast<int>(out->size());
}
