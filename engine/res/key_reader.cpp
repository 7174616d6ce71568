/*
 * Turns script tokens into typed values for the key parsers. The single-value readers advance the
 * tokenizer past a separator to the value, then convert the token left current. The flag lists
 * instead consume separator and keyword pairs until another token appears, and give that token
 * back.
 */
#include "engine/res/key_reader.h"

#include <cstdint>

vornTokenKind ReadKeyValue(vornTokenizer& t) {
  t.NextToken();  // the separator, whatever it is
  return t.NextToken();
}

void ReadKeyValues(vornTokenizer& t, float* out, int count) {
  for (int i = 0; i < count; ++i) out[i] = ReadKeyFloat(t);
}

float ReadKeyFloat(vornTokenizer& t) {
  ReadKeyValue(t);
  return t.TokenAsFloat();
}

int32_t ReadKeyInt(vornTokenizer& t) {
  ReadKeyValue(t);
  return ParseDecimalInt(t.Text());
}

uint32_t ReadKeyHex(vornTokenizer& t) {
  ReadKeyValue(t);
  return t.TokenAsHex();
}

bool ReadKeyBool(vornTokenizer& t) {
  ReadKeyValue(t);
  return t.TokenAsBool();
}

void ReadKeyText(vornTokenizer& t, char* field, std::size_t fieldSize) {
  ReadKeyValue(t);
  CopyField(field, fieldSize, t.Text());
}

int32_t ReadFlagList(vornTokenizer& t, const vornFlagRule* rules, int ruleCount) {
  int32_t bits = 0;
  for (;;) {
    const vornTokenKind k = t.NextToken();
    // Also ends an empty list: with no separator the result is 0 and nothing is consumed.
    if (k != VORN_TOK_EQUALS && k != VORN_TOK_COMMA) {
      t.UngetToken();
      return bits;
    }
    const vornTokenKind v = t.NextToken();
    for (int i = 0; i < ruleCount; ++i) {
      if (rules[i].keyword != v) continue;
      if (rules[i].set) {
        // Keywords apply in reading order, so a later one can undo an earlier one. In the blend
        // list, ALPHABLEND, ZWRITE gives 2 and then 6; a following ALPHAADD clears 2 and leaves 4.
        bits |= rules[i].bits;
      } else {
        bits &= ~rules[i].bits;
      }
      break;
    }
  }
}

int32_t ReadBlendList(vornTokenizer& t) {
  static const vornFlagRule rules[] = {
      {VORN_TOK_ALPHABLEND, 2, true}, {VORN_TOK_COLORADD, 1, true}, {VORN_TOK_COLORMUL, 1, false},
      {VORN_TOK_NOZWRITE, 4, false},  {VORN_TOK_ALPHAADD, 2, false}, {VORN_TOK_ZWRITE, 4, true},
  };
  // The count must match the table's length, or rules are missed or read past its end.
  return ReadFlagList(t, rules, 6);
}

int32_t ReadModeList(vornTokenizer& t) {
  static const vornFlagRule rules[] = {
      {VORN_TOK_REV, 1, true},  {VORN_TOK_FWD, 1, false},  {VORN_TOK_PINGPONG, 2, true},
      {VORN_TOK_NOPINGPONG, 2, false}, {VORN_TOK_LOOP, 4, true}, {VORN_TOK_NOLOOP, 4, false},
  };
  return ReadFlagList(t, rules, 6);
}

int32_t ParseDecimalInt(const char* text) {
  if (!text) return 0;
  const char* p = text;
  while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\v' || *p == '\f') ++p;
  bool negative = false;
  // Accepts one sign only; after a second one no digits are found and the result is 0.
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  int64_t v = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    v = v * 10 + (*p - '0');
    // Holding the magnitude at 2^31 keeps long digit strings from overflowing, yet still lets
    // -2147483648 through; a positive 2^31 is lowered to INT32_MAX below.
    if (v > INT64_C(0x80000000)) v = INT64_C(0x80000000);
  }
  if (negative) v = -v;
  if (v > INT32_MAX) v = INT32_MAX;
  if (v < INT32_MIN) v = INT32_MIN;
  return static_cast<int32_t>(v);
}

void CopyField(char* field, std::size_t fieldSize, const char* text) {
  if (!field || fieldSize == 0) return;
  std::size_t i = 0;
  if (text) {
    // Keeps one byte for the terminator: a 4-byte field given "abcdef" holds "abc". Bytes after
    // the terminator are left as they were.
    for (; i + 1 < fieldSize && text[i]; ++i) field[i] = text[i];
  }
  field[i] = '\0';
}
