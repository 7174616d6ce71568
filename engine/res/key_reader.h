// The key reading shared by the resource script and the VAF files. A key
// reads one separator token, without looking at it, then its value; a key
// with several values does so for each ('KEY = a, b, c'). The BLEND and MODE
// lists instead go on while the next token is "=" or ",".
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/script/vorn_tokenizer.h"

// Reads a separator and the value token, which stays current in t.
vornTokenKind ReadKeyValue(vornTokenizer& t);
// count numbers (floats), each after its separator.
void ReadKeyValues(vornTokenizer& t, float* out, int count);
float ReadKeyFloat(vornTokenizer& t);
int32_t ReadKeyInt(vornTokenizer& t);
uint32_t ReadKeyHex(vornTokenizer& t);
bool ReadKeyBool(vornTokenizer& t);
// Copies the value's text into a field of fieldSize bytes, cut to fit.
void ReadKeyText(vornTokenizer& t, char* field, std::size_t fieldSize);

// One keyword of a flag list and what it does to the bits.
struct vornFlagRule {
  vornTokenKind keyword;
  int32_t bits;
  bool set;  // else clear
};

// Starts from 0 and applies the rules of the keywords that follow "=" or ",";
// other tokens in the list are ignored. The token that ends the list is put
// back for the caller's loop.
int32_t ReadFlagList(vornTokenizer& t, const vornFlagRule* rules, int ruleCount);
int32_t ReadBlendList(vornTokenizer& t);  // vornBlendFlags
int32_t ReadModeList(vornTokenizer& t);   // vornAnimMode

// A decimal integer: the longest prefix of blanks, a sign and digits; 0 when
// there are none; values beyond 32 bits are held at the nearest end.
int32_t ParseDecimalInt(const char* text);
// A bounded copy that always ends the field with a NUL.
void CopyField(char* field, std::size_t fieldSize, const char* text);
