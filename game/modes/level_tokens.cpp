/*
 * Wraps the script tokenizer for level readers: a caller finds a block with NextLevelBlock, then
 * pulls the values that follow each keyword through the Read methods. They share one tokenizer
 * position, so calls have to follow the order of the text. Fail and Needs log the reason and
 * return false, which lets a check report and leave in one statement. A refused value leaves the
 * caller's output untouched.
 */
#include "game/modes/level_tokens.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "engine/core/diag_log.h"

namespace {

// The tokenizer reads up to length; a NUL ends the text earlier.
int Bounded(const char* text, int length) {
  if (!text || length < 1) return 0;
  const void* nul = std::memchr(text, '\0', static_cast<size_t>(length));
  return nul ? static_cast<int>(static_cast<const char*>(nul) - text) : length;
}

}  // namespace

LevelTokens::LevelTokens(const char* sourceName, const char* text, int length)
    : m_t(sourceName, text, Bounded(text, length)), m_name(sourceName ? sourceName : "level") {}

// After Opened the next token is the block's first entry. Entries the caller leaves unread are
// passed over by the next call, since it skips ahead to another LEVEL.
LevelTokens::Block LevelTokens::NextLevelBlock() {
  for (;;) {
    const vornTokenKind k = m_t.NextToken();
    if (k == VORN_TOK_END) return Block::End;
    if (k != VORN_TOK_LEVEL) continue;
    if (m_t.NextToken() == VORN_TOK_END) return Fail("ends after LEVEL"), Block::Fault;  // the number, not used
    if (m_t.NextToken() != VORN_TOK_OPEN) return Fail("LEVEL needs \"{\" after its number"), Block::Fault;
    return Block::Opened;
  }
}

bool LevelTokens::Fail(const char* why) {
  vorn::DiagLog("level file %s, line %d: %s; level refused", m_name, m_t.Line(), why);
  return false;
}

bool LevelTokens::Needs(const char* what, const char* needs) {
  vorn::DiagLog("level file %s, line %d: %s %s; level refused", m_name, m_t.Line(), what, needs);
  return false;
}

bool LevelTokens::ReadName(char* field, int fieldSize, const char* what, bool allowEmpty) {
  const vornTokenKind k = m_t.NextToken();
  if (k != VORN_TOK_STRING && k != VORN_TOK_WORD && k != VORN_TOK_NUMBER) return Needs(what, "needs a name");
  const int n = m_t.TextLength();
  if (n < 1 && !allowEmpty) return Needs(what, "name is empty");
  // The terminator needs a byte too: a 64-byte field takes 63 characters and refuses 64.
  if (n >= fieldSize) {
    vorn::DiagLog("level file %s, line %d: %s name longer than %d characters; level refused", m_name, m_t.Line(),
                  what, fieldSize - 1);
    return false;
  }
  for (int i = 0; i < n; ++i)
    if (static_cast<unsigned char>(m_t.Text()[i]) < 0x20) return Fail("a name holds a control character");
  std::memcpy(field, m_t.Text(), static_cast<size_t>(n));
  field[n] = '\0';
  return true;
}

// Reads the current token without advancing, for a caller that has already taken it with Next().
// The number must use up the whole token: "12.5" stops at the point and is refused, as is a value
// too big for 32 bits.
bool LevelTokens::TokenInt(int32_t* out, const char* what) {
  const char* b = m_t.Text();
  const char* e = b + m_t.TextLength();
  int32_t v = 0;
  const auto r = std::from_chars(b, e, v);
  if (m_t.Kind() != VORN_TOK_NUMBER || r.ec != std::errc() || r.ptr != e || b == e)
    return Needs(what, "needs a whole number");
  *out = v;
  return true;
}

bool LevelTokens::ReadInt(int32_t* out, const char* what) {
  m_t.NextToken();
  return TokenInt(out, what);
}

bool LevelTokens::ReadFloat(float* out, const char* what, float limit) {
  if (m_t.NextToken() != VORN_TOK_NUMBER) return Needs(what, "needs a number");
  const float v = m_t.TokenAsFloat();
  // The finite test has to stand by itself, because NaN compares false with any limit.
  if (!std::isfinite(v) || std::fabs(v) > limit) return Needs(what, "value out of range");
  *out = v;
  return true;
}

bool LevelTokens::ReadTime(int32_t* budgetMs, int32_t maxSeconds) {
  int32_t seconds = 0;
  if (!ReadInt(&seconds, "TIME")) return false;
  // The caller picks maxSeconds; it must be at most 2147483, or the product below overflows 32
  // bits.
  if (seconds < 0 || seconds > maxSeconds) return Fail("TIME out of range");
  *budgetMs = seconds * 1000;
  return true;
}
