// The tokens of a level file with the checks every level reader makes. A
// fault says which file and line in one line and refuses the level.
#pragma once

#include <cstdint>

#include "engine/script/vorn_tokenizer.h"

class LevelTokens {
 public:
  LevelTokens(const char* sourceName, const char* text, int length);

  enum class Block { Opened, End, Fault };
  // Skips to the next "LEVEL number {".
  Block NextLevelBlock();

  bool Fail(const char* why);
  // "<what> <needs>; level refused".
  bool Needs(const char* what, const char* needs);

  // A name, word or number into a field of fieldSize bytes with its terminator.
  bool ReadName(char* field, int fieldSize, const char* what, bool allowEmpty);
  // The current token as a whole decimal number.
  bool TokenInt(int32_t* out, const char* what);
  bool ReadInt(int32_t* out, const char* what);
  // Whole seconds, 0 to maxSeconds, as milliseconds.
  bool ReadTime(int32_t* budgetMs, int32_t maxSeconds);
  // A finite number no larger than limit either way.
  bool ReadFloat(float* out, const char* what, float limit);

  vornTokenKind Next() { return m_t.NextToken(); }
  const char* Name() const { return m_name; }
  int Line() const { return m_t.Line(); }

 private:
  vornTokenizer m_t;
  const char* m_name;
};
