// vornTokenizer: cuts a whole text file held in memory into tokens, with the
// one keyword table that every text format of the engine and the game shares.
//
// The tokenizer knows no grammar; readers pull tokens one by one. It never
// allocates and never writes to the caller's buffer: it stops at the given
// length (or at a NUL byte inside it), so no byte of a file is lost to a
// terminator and nothing is read or written outside the buffer.
#pragma once

#include <cstdint>

enum vornTokenKind : int32_t {
  VORN_TOK_NONE = 0,  // before the first token
  VORN_TOK_END = 1,
  VORN_TOK_NUMBER = 2,
  VORN_TOK_STRING = 3,  // a quoted string, or a number that runs into hexadecimal letters
  VORN_TOK_WORD = 4,
  VORN_TOK_BOOL = 5,
  VORN_TOK_OPEN = 6,  // "{" or "["
  VORN_TOK_CLOSE = 7,  // "}" or "]"
  VORN_TOK_COMMA = 8,
  VORN_TOK_EQUALS = 9,
  // Keywords: each is its own kind.
  VORN_TOK_DISTORTION = 10,
  VORN_TOK_NOPINGPONG = 11,
  VORN_TOK_ALPHABLEND = 12,
  VORN_TOK_ANIMATION = 13,
  VORN_TOK_FILENAME = 14,
  VORN_TOK_PINGPONG = 15,
  VORN_TOK_PARTICLE = 16,
  VORN_TOK_COLORADD = 17,
  VORN_TOK_COLORMUL = 18,
  VORN_TOK_NOZWRITE = 19,
  VORN_TOK_ALPHAADD = 20,
  VORN_TOK_TEXTURE = 21,
  VORN_TOK_HOTSPOT = 22,
  VORN_TOK_INCLUDE = 23,
  VORN_TOK_MIPMAP = 24,
  VORN_TOK_SPRITE = 25,
  VORN_TOK_ZORDER = 26,
  VORN_TOK_FRAMES = 27,
  VORN_TOK_NOLOOP = 28,
  VORN_TOK_ZWRITE = 29,
  VORN_TOK_MUSIC = 30,
  VORN_TOK_SOUND = 31,
  VORN_TOK_BLEND = 32,
  VORN_TOK_SCALE = 33,
  VORN_TOK_TRACK = 34,
  VORN_TOK_COLOR = 35,
  VORN_TOK_RECT = 36,
  VORN_TOK_MESH = 37,
  VORN_TOK_FLIP = 38,
  VORN_TOK_MODE = 39,
  VORN_TOK_FONT = 40,
  VORN_TOK_LOOP = 41,
  VORN_TOK_TEXT = 42,
  VORN_TOK_FPS = 43,
  VORN_TOK_ROT = 44,
  VORN_TOK_FWD = 45,
  VORN_TOK_REV = 46,
  VORN_TOK_VAF = 47,
  VORN_TOK_AQUARIUM = 48,
  VORN_TOK_CAUSTIC = 49,
  VORN_TOK_LORVANE = 50,
  VORN_TOK_BUBBLE = 51,
  VORN_TOK_STATIC = 52,
  VORN_TOK_SHADOW = 53,
  VORN_TOK_OYSTER = 54,
  VORN_TOK_ALGAE = 55,
  VORN_TOK_FISH = 56,
  VORN_TOK_FON = 57,
  VORN_TOK_SUN = 58,
  VORN_TOK_CRAB = 59,
  VORN_TOK_LEVEL = 60,
  VORN_TOK_POSITIONS = 61,
  VORN_TOK_TIME = 62,
  VORN_TOK_BALL = 63,
  VORN_TOK_CELL = 64,
};

struct vornKeyword {
  const char* text;  // null ends the table
  vornTokenKind kind;
};

// The keyword table, searched in this order; the first keyword that the text
// begins with wins, so a keyword that begins another stands after it
// ("NOLOOP" before "LOOP", "TEXTURE" before "TEXT", ...). 65 records and an
// end record.
extern const vornKeyword g_tokenKeywords[66];
inline constexpr int kTokenKeywordCount = 65;

class vornTokenizer {
 public:
  static constexpr int kMaxText = 1023;  // longer tokens are cut; the rest is skipped

  // sourceName is kept (not copied) for the owner's messages. A null buffer
  // or a length below 1 gives a tokenizer that only ever returns END.
  vornTokenizer(const char* sourceName, const char* buffer, int length);

  // Reads the next token into Kind() and Text() and returns its kind; at the
  // end of the text every call returns VORN_TOK_END.
  vornTokenKind NextToken();

  // Puts the current token back: the next NextToken reads it again.
  void UngetToken();

  // The text as a decimal number (optional blanks and sign, digits, point,
  // exponent; the longest valid prefix; 0 when there is none). Independent of
  // the C locale.
  float TokenAsFloat() const;
  // The text as hexadecimal digits; a character that is not one counts as
  // the nearest digit value (0 or 15). More than 8 digits keep the last 8.
  uint32_t TokenAsHex() const;
  // True when the text begins with 't' or 'T'.
  bool TokenAsBool() const;

  // False when text begins with keyword (case-sensitive), true otherwise.
  static bool PrefixDiffers(const char* keyword, const char* text);

  vornTokenKind Kind() const { return m_kind; }
  const char* Text() const { return m_text; }
  int TextLength() const { return m_textLength; }
  int Line() const { return m_line; }
  const char* SourceName() const { return m_sourceName; }
  // The current token was written in double quotes (a quoted name or text
  // reads as written, whatever it holds).
  bool Quoted() const { return m_kind == VORN_TOK_STRING && m_tokenStart < m_end && *m_tokenStart == '"'; }
  // Offset of the next character to read from the start of the buffer.
  int Position() const { return static_cast<int>(m_cursor - m_begin); }

 private:
  char Peek(int ahead = 0) const {
    return ahead < m_end - m_cursor ? m_cursor[ahead] : '\0';
  }
  // Appends c to the token text, dropping what does not fit.
  void Append(char c) {
    if (m_textLength < kMaxText) m_text[m_textLength++] = c;
  }
  bool MatchKeyword();

  vornTokenKind m_kind = VORN_TOK_NONE;
  char m_text[kMaxText + 1] = {};
  int m_textLength = 0;
  const char* m_begin = nullptr;
  const char* m_end = nullptr;  // one past the last byte read; a NUL before it ends the text early
  const char* m_cursor = nullptr;
  const char* m_tokenStart = nullptr;  // where the current token began
  const char* m_sourceName = nullptr;
  int m_line = 1;
};
