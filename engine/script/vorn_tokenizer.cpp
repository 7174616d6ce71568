// vornTokenizer: the token rules and the keyword table.
#include "engine/script/vorn_tokenizer.h"

#include <charconv>
#include <cmath>
#include <cstring>

// Matching is by prefix, so a word that begins with a keyword is split: "FISHES" gives FISH and
// then the word "ES". For the same reason FONT stands before FON. The brackets are entries too,
// with "[" and "{" sharing a kind. The length 66 is stated here and in the header, beside the
// count of 65, and all three change with a new record.
const vornKeyword g_tokenKeywords[66] = {
    {"{", VORN_TOK_OPEN},
    {"}", VORN_TOK_CLOSE},
    {"[", VORN_TOK_OPEN},
    {"]", VORN_TOK_CLOSE},
    {"=", VORN_TOK_EQUALS},
    {",", VORN_TOK_COMMA},
    {"true", VORN_TOK_BOOL},
    {"false", VORN_TOK_BOOL},
    {"TRUE", VORN_TOK_BOOL},
    {"FALSE", VORN_TOK_BOOL},
    {"DISTORTION", VORN_TOK_DISTORTION},
    {"NOPINGPONG", VORN_TOK_NOPINGPONG},
    {"ALPHABLEND", VORN_TOK_ALPHABLEND},
    {"ANIMATION", VORN_TOK_ANIMATION},
    {"FILENAME", VORN_TOK_FILENAME},
    {"PINGPONG", VORN_TOK_PINGPONG},
    {"PARTICLE", VORN_TOK_PARTICLE},
    {"COLORADD", VORN_TOK_COLORADD},
    {"COLORMUL", VORN_TOK_COLORMUL},
    {"NOZWRITE", VORN_TOK_NOZWRITE},
    {"ALPHAADD", VORN_TOK_ALPHAADD},
    {"TEXTURE", VORN_TOK_TEXTURE},
    {"HOTSPOT", VORN_TOK_HOTSPOT},
    {"INCLUDE", VORN_TOK_INCLUDE},
    {"MIPMAP", VORN_TOK_MIPMAP},
    {"SPRITE", VORN_TOK_SPRITE},
    {"ZORDER", VORN_TOK_ZORDER},
    {"FRAMES", VORN_TOK_FRAMES},
    {"NOLOOP", VORN_TOK_NOLOOP},
    {"ZWRITE", VORN_TOK_ZWRITE},
    {"MUSIC", VORN_TOK_MUSIC},
    {"SOUND", VORN_TOK_SOUND},
    {"COLOR", VORN_TOK_COLOR},
    {"BLEND", VORN_TOK_BLEND},
    {"SCALE", VORN_TOK_SCALE},
    {"TRACK", VORN_TOK_TRACK},
    {"RECT", VORN_TOK_RECT},
    {"MESH", VORN_TOK_MESH},
    {"FLIP", VORN_TOK_FLIP},
    {"MODE", VORN_TOK_MODE},
    {"FONT", VORN_TOK_FONT},
    {"LOOP", VORN_TOK_LOOP},
    {"TEXT", VORN_TOK_TEXT},
    {"FPS", VORN_TOK_FPS},
    {"ROT", VORN_TOK_ROT},
    {"FWD", VORN_TOK_FWD},
    {"REV", VORN_TOK_REV},
    {"VAF", VORN_TOK_VAF},
    {"AQUARIUM", VORN_TOK_AQUARIUM},
    {"CAUSTIC", VORN_TOK_CAUSTIC},
    {"LORVANE", VORN_TOK_LORVANE},
    {"BUBBLE", VORN_TOK_BUBBLE},
    {"STATIC", VORN_TOK_STATIC},
    {"SHADOW", VORN_TOK_SHADOW},
    {"OYSTER", VORN_TOK_OYSTER},
    {"ALGAE", VORN_TOK_ALGAE},
    {"FISH", VORN_TOK_FISH},
    {"FON", VORN_TOK_FON},
    {"SUN", VORN_TOK_SUN},
    {"CRAB", VORN_TOK_CRAB},
    {"LEVEL", VORN_TOK_LEVEL},
    {"POSITIONS", VORN_TOK_POSITIONS},
    {"TIME", VORN_TOK_TIME},
    {"BALL", VORN_TOK_BALL},
    {"CELL", VORN_TOK_CELL},
    {nullptr, VORN_TOK_NONE},
};

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexLetter(char c) { return (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// Decimal exponent of the leading digit of a decimal text ("123" gives 2,
// "0.005" gives -3, "1e-40" gives -40), used only to tell overflow from
// underflow when the value is out of the range of a double.
long LeadingExponent(const char* s, const char* end) {
  long exp10 = -1;
  bool seenNonZero = false;
  bool afterPoint = false;
  long leadZerosAfterPoint = 0;
  const char* p = s;
  for (; p < end; ++p) {
    if (*p == '.') {
      afterPoint = true;
    } else if (IsDigit(*p)) {
      if (!seenNonZero) {
        if (*p != '0') {
          seenNonZero = true;
          // In "0.005" two zeros precede the 5, giving -(2 + 1) = -3; in "123" the 1 gives 0 and
          // the two digits after it raise that to 2.
          exp10 = afterPoint ? -(leadZerosAfterPoint + 1) : 0;
        } else if (afterPoint) {
          ++leadZerosAfterPoint;
        }
      } else if (!afterPoint) {
        ++exp10;
      }
    } else {
      break;
    }
  }
  if (p < end && (*p == 'e' || *p == 'E')) {
    ++p;
    bool neg = false;
    if (p < end && (*p == '+' || *p == '-')) neg = *p++ == '-';
    long e = 0;
    for (; p < end && IsDigit(*p); ++p) {
      // Stops growing at six digits, so a long exponent cannot overflow.
      if (e < 100000) e = e * 10 + (*p - '0');
    }
    exp10 += neg ? -e : e;
  }
  return exp10;
}

}  // namespace

vornTokenizer::vornTokenizer(const char* sourceName, const char* buffer, int length)
    : m_sourceName(sourceName) {
  if (!buffer || length < 1) {
    // Nothing to read: the text is empty.
    static const char kEmpty[1] = {'\0'};
    // Static because the tokenizer keeps pointers into it; with length 0 Peek returns NUL at once.
    buffer = kEmpty;
    length = 0;
  }
  // Only pointers are kept: the caller's buffer must stay in place as long as tokens are read.
  m_begin = buffer;
  m_end = buffer + length;
  m_cursor = buffer;
  m_tokenStart = buffer;
}

bool vornTokenizer::PrefixDiffers(const char* keyword, const char* text) {
  for (size_t i = 0; keyword[i] != '\0'; ++i) {
    if (text[i] != keyword[i]) return true;  // also when text ends first
  }
  return false;
}

bool vornTokenizer::MatchKeyword() {
  for (const vornKeyword* k = g_tokenKeywords; k->text; ++k) {
    int n = 0;
    while (k->text[n] != '\0' && Peek(n) == k->text[n]) ++n;
    // Peek gives NUL past the end, so a keyword cut off by the end of the buffer does not match.
    if (k->text[n] != '\0') continue;
    m_kind = k->kind;
    std::memcpy(m_text, k->text, static_cast<size_t>(n));
    m_textLength = n;
    m_cursor += n;
    return true;
  }
  return false;
}

vornTokenKind vornTokenizer::NextToken() {
  for (;;) {
    while (IsBlank(Peek())) {
      if (*m_cursor == '\n') ++m_line;
      ++m_cursor;
    }
    if (Peek() == '/' && Peek(1) == '/') {
      while (Peek() != '\0' && Peek() != '\r' && Peek() != '\n') ++m_cursor;
      // Blanks or another comment may follow; the line break itself is left for the blank loop,
      // which counts it.
      continue;
    }
    break;
  }

  // Set after the blanks, so that putting a token back does not count their lines twice.
  m_tokenStart = m_cursor;
  m_textLength = 0;
  const char c = Peek();
  // The cursor stays put, so END comes again on the next call.
  if (c == '\0') {
    m_kind = VORN_TOK_END;
  } else if (IsDigit(c) || c == '-' || c == '.') {
    // A minus or point is accepted at any place, so "12-3" is one token, which TokenAsFloat reads
    // as 12.
    m_kind = VORN_TOK_NUMBER;
    while (IsDigit(Peek()) || Peek() == '.' || Peek() == '-') Append(*m_cursor++);
    if (IsHexLetter(Peek())) {
      m_kind = VORN_TOK_STRING;
      while (IsHexLetter(Peek())) Append(*m_cursor++);
    }
  } else if (c == '"') {
    m_kind = VORN_TOK_STRING;
    ++m_cursor;
    for (;;) {
      const char s = Peek();
      if (s == '\0') break;
      ++m_cursor;
      // A line break closes the string too, and neither it nor the quote becomes part of the text.
      // Keywords are not looked for, so a quoted "}" is a string and does not end a body.
      if (s == '"' || s == '\r' || s == '\n') break;
      Append(s);
    }
  } else if (!MatchKeyword()) {
    m_kind = VORN_TOK_WORD;
    for (;;) {
      const char w = Peek();
      // A closing brace does not end a word: "a.wav}" is one token, while "a.wav }" is two.
      if (w == '\0' || IsBlank(w) || w == ',' || w == '=') break;
      Append(w);
      ++m_cursor;
    }
  }
  m_text[m_textLength] = '\0';
  return m_kind;
}

// Reaches back one token only; Kind and Text keep its values until the next read.
void vornTokenizer::UngetToken() { m_cursor = m_tokenStart; }

float vornTokenizer::TokenAsFloat() const {
  const char* p = m_text;
  const char* end = m_text + m_textLength;
  while (p < end && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v')) ++p;
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) {
    negative = *p == '-';
    ++p;
  }
  // from_chars takes no sign of its own here, so "+-1" stays 0 as in strtod.
  if (p < end && *p == '-') return 0.0f;
  double value = 0.0;
  const auto result = std::from_chars(p, end, value, std::chars_format::general);
  if (result.ec == std::errc::result_out_of_range) {
    // from_chars leaves value untouched when the number is out of range, so the exponent decides:
    // "1e400" becomes infinity and "1e-400" becomes 0.
    value = LeadingExponent(p, end) > 0 ? HUGE_VAL : 0.0;
  } else if (result.ec != std::errc()) {
    value = 0.0;
  }
  return static_cast<float>(negative ? -value : value);
}

uint32_t vornTokenizer::TokenAsHex() const {
  uint32_t value = 0;
  for (int i = 0; i < m_textLength; ++i) {
    const unsigned char c = static_cast<unsigned char>(m_text[i]);
    int digit;
    if (c >= 'a') {
      digit = c - 87;
    } else if (c >= 'A') {
      digit = c - 55;
    } else {
      digit = c - 48;
    }
    // 'g' computes to 16 and becomes 15 below; '-' computes to -3 and becomes 0 here.
    if (digit < 0) digit = 0;
    if (digit > 15) digit = 15;
    // Each digit moves the earlier ones up by four bits: "1F" gives 1, then 1 x 16 + 15 = 31.
    value = (value << 4) | static_cast<uint32_t>(digit);
  }
  return value;
}

// Other texts are false, "1" included.
bool vornTokenizer::TokenAsBool() const { return m_text[0] == 't' || m_text[0] == 'T'; }
