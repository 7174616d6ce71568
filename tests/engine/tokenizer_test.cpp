/*
 * Pins down how vornTokenizer cuts script text into tokens and converts their text to numbers and
 * booleans. Each test builds a tokenizer over a buffer with an explicit length, pulls tokens with
 * NextToken, and then asks that same object for the text, line, quoting or conversion of the token
 * just read. Most cutting rules go through a helper that collects kind and text pairs up to the
 * end token, which the keyword table test uses again. The expected values spell out the accepted
 * grammar, so a change in cutting shows up here first.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/script/vorn_tokenizer.h"

namespace {

using Tokens = std::vector<std::pair<int, std::string>>;

// Every token up to and including the end.
Tokens Cut(const std::string& text) {
  vornTokenizer t("test", text.data(), static_cast<int>(text.size()));
  Tokens out;
  // The bound keeps a tokenizer that never reports its end from hanging the test; the list then
  // lacks its final end token and the comparison fails.
  for (int guard = 0; guard < 10000; ++guard) {
    const int kind = t.NextToken();
    out.emplace_back(kind, t.Text());
    if (kind == VORN_TOK_END) break;
  }
  return out;
}

constexpr int E = VORN_TOK_END, N = VORN_TOK_NUMBER, S = VORN_TOK_STRING, W = VORN_TOK_WORD,
              B = VORN_TOK_BOOL, O = VORN_TOK_OPEN, C = VORN_TOK_CLOSE, CM = VORN_TOK_COMMA,
              EQ = VORN_TOK_EQUALS;

// The text becomes a std::string on its way into Cut, so a case cannot hold a NUL; that is tested
// separately with a raw array.
struct CutCase {
  const char* text;
  Tokens tokens;
};

// A token's first character decides how far it runs. In "{[a]}" both openers stand alone, but once
// 'a' starts a word it swallows "]}", whereas '=' and ',' do end a word. In "80FF80FF" a digit
// after the hexadecimal letters starts a new token, giving two strings.
TEST(Tokenizer, CutsTextIntoTokensByTheRules) {
  const std::vector<CutCase> cases = {
      // numbers, and numbers that run into hexadecimal letters
      {"80FF80FF", {{S, "80FF"}, {S, "80FF"}, {E, ""}}},
      {"FF8080FF", {{W, "FF8080FF"}, {E, ""}}},
      {"12.5 -3 1-2 - .5", {{N, "12.5"}, {N, "-3"}, {N, "1-2"}, {N, "-"}, {N, ".5"}, {E, ""}}},
      {"1e5", {{S, "1e"}, {N, "5"}, {E, ""}}},
      {"2.ogg", {{N, "2."}, {W, "ogg"}, {E, ""}}},
      // separators and words
      {"x=1,y", {{W, "x"}, {EQ, "="}, {N, "1"}, {CM, ","}, {W, "y"}, {E, ""}}},
      {"name{ }", {{W, "name{"}, {C, "}"}, {E, ""}}},
      {"{[a]}", {{O, "{"}, {O, "["}, {W, "a]}"}, {E, ""}}},
      // keywords are case-sensitive prefixes without a word boundary
      {"TEXTURES FONTS FONE trueish texture",
       {{VORN_TOK_TEXTURE, "TEXTURE"}, {W, "S"}, {VORN_TOK_FONT, "FONT"}, {W, "S"}, {VORN_TOK_FON, "FON"},
        {W, "E"}, {B, "true"}, {W, "ish"}, {W, "texture"}, {E, ""}}},
      {"NOPINGPONG PINGPONG NOLOOP LOOP NOZWRITE ZWRITE",
       {{VORN_TOK_NOPINGPONG, "NOPINGPONG"}, {VORN_TOK_PINGPONG, "PINGPONG"}, {VORN_TOK_NOLOOP, "NOLOOP"},
        {VORN_TOK_LOOP, "LOOP"}, {VORN_TOK_NOZWRITE, "NOZWRITE"}, {VORN_TOK_ZWRITE, "ZWRITE"}, {E, ""}}},
      {"COLORADD COLORMUL COLOR TEXT",
       {{VORN_TOK_COLORADD, "COLORADD"}, {VORN_TOK_COLORMUL, "COLORMUL"}, {VORN_TOK_COLOR, "COLOR"},
        {VORN_TOK_TEXT, "TEXT"}, {E, ""}}},
      {"true false TRUE FALSE", {{B, "true"}, {B, "false"}, {B, "TRUE"}, {B, "FALSE"}, {E, ""}}},
      // strings: no escapes; ended by a quote, a line end or the end of the text
      {"\"a b\" \"open\nnext", {{S, "a b"}, {S, "open"}, {W, "next"}, {E, ""}}},
      {"\"to the end", {{S, "to the end"}, {E, ""}}},
      {"\"\"", {{S, ""}, {E, ""}}},
      // comments
      {"a // note\nb", {{W, "a"}, {W, "b"}, {E, ""}}},
      {"a // note at the end", {{W, "a"}, {E, ""}}},
      {"a / b", {{W, "a"}, {W, "/"}, {W, "b"}, {E, ""}}},
      {"", {{E, ""}}},
      {" \t\r\n", {{E, ""}}},
  };
  for (const CutCase& c : cases) EXPECT_EQ(Cut(c.text), c.tokens) << "text: " << c.text;
}

TEST(Tokenizer, KeepsTheLastByteAndStopsAtTheLength) {
  // A file whose last byte is '}' keeps it; the tokenizer reads no further
  // than the length it was given and writes nothing.
  std::string file = "LEVEL 1 { TIME 90 }XYZ";
  const std::string before = file;
  // The length of 19 leaves out "XYZ" and makes '}' the last byte, so reading too far would add an
  // extra word to the list.
  vornTokenizer t("level.lvl", file.data(), static_cast<int>(file.size()) - 3);
  std::vector<std::string> texts;
  while (t.NextToken() != VORN_TOK_END) texts.push_back(t.Text());
  EXPECT_EQ(texts, (std::vector<std::string>{"LEVEL", "1", "{", "TIME", "90", "}"}));
  EXPECT_EQ(file, before);
  EXPECT_EQ(t.NextToken(), VORN_TOK_END);  // and again

  // A NUL inside the buffer ends the text.
  const char withNul[] = {'a', ' ', '\0', 'b'};
  // The length of 4 covers the 'b', so the end after one word can only come from the NUL.
  vornTokenizer n("nul", withNul, 4);
  EXPECT_EQ(n.NextToken(), VORN_TOK_WORD);
  EXPECT_EQ(n.NextToken(), VORN_TOK_END);
}

TEST(Tokenizer, EmptyOrMissingBufferOnlyEnds) {
  // The buffer holds a real letter, so ignoring the zero length would give a word instead of the
  // end.
  char one = 'x';
  vornTokenizer empty("e", &one, 0);
  EXPECT_EQ(empty.NextToken(), VORN_TOK_END);
  vornTokenizer missing("m", nullptr, 5);
  EXPECT_EQ(missing.NextToken(), VORN_TOK_END);
  EXPECT_EQ(missing.Kind(), VORN_TOK_END);
  EXPECT_EQ(one, 'x');
}

TEST(Tokenizer, LongTokensAreCutAndTheirRestSkipped) {
  for (const std::string& head : {std::string(""), std::string("\""), std::string("7")}) {
    // The three heads make a word, a quoted string and a number, each longer than the limit. The
    // string needs its closing quote, or it would run on over " next".
    std::string text = head + std::string(3000, head == "7" ? '7' : 'w') + (head == "\"" ? "\"" : "") + " next";
    vornTokenizer t("long", text.data(), static_cast<int>(text.size()));
    t.NextToken();
    EXPECT_EQ(t.TextLength(), vornTokenizer::kMaxText);
    EXPECT_EQ(std::string(t.Text()).size(), 1023u);
    // Had the rest not been skipped, this token would be the remaining characters of the long one.
    EXPECT_EQ(t.NextToken(), VORN_TOK_WORD);
    EXPECT_STREQ(t.Text(), "next");
  }
}

TEST(Tokenizer, CountsLines) {
  const std::string text = "a\n\nb // c\n\"s\nt\" d";
  vornTokenizer t("lines", text.data(), static_cast<int>(text.size()));
  EXPECT_EQ(t.Line(), 1);
  t.NextToken();  // a
  EXPECT_EQ(t.Line(), 1);
  t.NextToken();  // b, after two LF skipped as white space
  EXPECT_EQ(t.Line(), 3);
  t.NextToken();  // "s, ended by a LF that is not counted
  EXPECT_EQ(t.Line(), 4);
  t.NextToken();  // t"
  EXPECT_EQ(t.Line(), 4);
}

TEST(Tokenizer, UngetTokenReadsTheSameTokenAgain) {
  const std::string text = "BLEND = ALPHABLEND, COLORADD 12.5 word \"quoted text\" }";
  vornTokenizer t("push", text.data(), static_cast<int>(text.size()));
  for (;;) {
    const int kind = t.NextToken();
    // Copied before the token is pushed back, so the second reading is compared with a text of its
    // own.
    const std::string first = t.Text();
    t.UngetToken();
    EXPECT_EQ(t.NextToken(), kind);
    EXPECT_EQ(t.Text(), first);
    // Checked last, so the end token is pushed back and read again too.
    if (kind == VORN_TOK_END) break;
  }
}

TEST(Tokenizer, TellsQuotedStringsFromTokensThatReadAsStrings) {
  const std::string text = "\"TEXTURE\" 80FF TEXTURE \"\" word \"1000\" 1000";
  vornTokenizer t("quoted", text.data(), static_cast<int>(text.size()));
  std::vector<bool> quoted;
  while (t.NextToken() != VORN_TOK_END) quoted.push_back(t.Quoted());
  // The kind alone cannot tell these apart: 80FF has the string kind without quotes, and a quoted
  // TEXTURE is no keyword.
  EXPECT_EQ(quoted, (std::vector<bool>{true, false, false, true, false, true, false}));
  EXPECT_FALSE(t.Quoted());
}

TEST(Tokenizer, KeywordTableHoldsTheSixtyFiveKeywordsInOrder) {
  // Matching is by prefix, so a keyword that begins with another stands ahead of it: COLORADD and
  // COLORMUL before COLOR, TEXTURE before TEXT, FONT before FON. Keep that order when adding one.
  const char* const texts[kTokenKeywordCount] = {
      "{", "}", "[", "]", "=", ",", "true", "false", "TRUE", "FALSE", "DISTORTION", "NOPINGPONG", "ALPHABLEND",
      "ANIMATION", "FILENAME", "PINGPONG", "PARTICLE", "COLORADD", "COLORMUL", "NOZWRITE", "ALPHAADD", "TEXTURE",
      "HOTSPOT", "INCLUDE", "MIPMAP", "SPRITE", "ZORDER", "FRAMES", "NOLOOP", "ZWRITE", "MUSIC", "SOUND", "COLOR",
      "BLEND", "SCALE", "TRACK", "RECT", "MESH", "FLIP", "MODE", "FONT", "LOOP", "TEXT", "FPS", "ROT", "FWD",
      "REV", "VAF", "AQUARIUM", "CAUSTIC", "LORVANE", "BUBBLE", "STATIC", "SHADOW", "OYSTER", "ALGAE", "FISH",
      "FON", "SUN", "CRAB", "LEVEL", "POSITIONS", "TIME", "BALL", "CELL"};
  // Kinds follow the table order but for COLOR, which stands before BLEND,
  // SCALE and TRACK with a higher number.
  int kinds[kTokenKeywordCount] = {6, 7, 6, 7, 9, 8, 5, 5, 5, 5};
  // The first ten entries share kinds: both bracket styles use 6 and 7, and the four boolean
  // spellings use 5. From index 10 on, kind equals index, apart from the four set below.
  for (int i = 10; i < kTokenKeywordCount; ++i) kinds[i] = i;
  kinds[32] = 35;
  kinds[33] = 32;
  kinds[34] = 33;
  kinds[35] = 34;
  for (int i = 0; i < kTokenKeywordCount; ++i) {
    ASSERT_NE(g_tokenKeywords[i].text, nullptr) << i;
    EXPECT_STREQ(g_tokenKeywords[i].text, texts[i]) << i;
    EXPECT_EQ(g_tokenKeywords[i].kind, kinds[i]) << texts[i];
    // Each keyword alone is read as itself.
    const std::string alone = texts[i];
    const Tokens got = Cut(alone);
    // Two entries mean the keyword was consumed whole, with only the end after it; the check also
    // guards the access to got[0].
    ASSERT_EQ(got.size(), 2u) << alone;
    EXPECT_EQ(got[0], std::make_pair(kinds[i], alone));
  }
  // The table has one entry beyond the count, whose null text marks its end.
  EXPECT_EQ(g_tokenKeywords[kTokenKeywordCount].text, nullptr);
}

TEST(Tokenizer, PrefixDiffers) {
  // The keyword comes first and the text second: the text may run on past the keyword, but may not
  // stop short of it.
  EXPECT_FALSE(vornTokenizer::PrefixDiffers("TEXT", "TEXTURE"));
  EXPECT_FALSE(vornTokenizer::PrefixDiffers("TEXT", "TEXT"));
  EXPECT_TRUE(vornTokenizer::PrefixDiffers("TEXTURE", "TEXT"));  // NUL before the keyword's end
  EXPECT_TRUE(vornTokenizer::PrefixDiffers("TEXT", "text"));
}

// The value conversions, each on the text of one token.
struct Conv {
  const char* text;
  float asFloat;
  uint32_t asHex;
  bool asBool;
};

TEST(Tokenizer, ConvertsTokenText) {
  // For hexadecimal, each character shifts in four bits: '.' and '-' give 0 and letters past F
  // give 15, so "yes" becomes F, E, F. Nine digits push the first one out, leaving 0x23456789.
  // Floats use the leading number, or 0 without one, and only texts starting with 't' or 'T' are
  // true.
  const std::vector<Conv> cases = {
      {"12.5", 12.5f, 0x1205u, false},     {"-3", -3.0f, 0x03u, false},  // '-' counts as digit 0
      {"-", 0.0f, 0x0u, false},            {"1-2", 1.0f, 0x102u, false},
      {"FF80FF80", 0.0f, 0xFF80FF80u, false}, {"ff", 0.0f, 255u, false},
      {"G", 0.0f, 15u, false},             {"123456789", 123456789.0f, 0x23456789u, false},
      {"TRUE", 0.0f, 0xFFFEu, true},       {"true", 0.0f, 0xFFFEu, true},
      {"t", 0.0f, 15u, true},              {"Tx", 0.0f, 0xFFu, true},
      {"1", 1.0f, 1u, false},              {"yes", 0.0f, 0xFEFu, false},
      {"FALSE", 0.0f, 0xFAFFEu, false},    {".5", 0.5f, 0x05u, false},
      {"2.", 2.0f, 0x20u, false},          {"1e", 1.0f, 0x1Eu, false},
      {"1e400", HUGE_VALF, 0x1E400u, false}, {"-1e-400", -0.0f, 0x01E0400u, false},
  };
  for (const Conv& c : cases) {
    // Quotes keep each case one token; bare, "1e400" would be cut after "1e".
    const std::string text = std::string("\"") + c.text + "\"";
    vornTokenizer t("conv", text.data(), static_cast<int>(text.size()));
    t.NextToken();
    ASSERT_STREQ(t.Text(), c.text);
    EXPECT_EQ(t.TokenAsFloat(), c.asFloat) << c.text;
    EXPECT_EQ(t.TokenAsHex(), c.asHex) << c.text;
    EXPECT_EQ(t.TokenAsBool(), c.asBool) << c.text;
  }
}

TEST(Tokenizer, FloatsDoNotFollowTheLocale) {
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  // Copied because a later setlocale call may overwrite the string it returned.
  const std::string saved = old ? old : "C";
  const bool comma = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") || std::setlocale(LC_NUMERIC, "fr_FR.UTF-8");
  const std::string text = "12.5";
  vornTokenizer t("locale", text.data(), 4);
  t.NextToken();
  // A conversion that followed a comma locale would stop at the point and give 12. This does not
  // abort on failure, so the process-wide locale is still restored below.
  EXPECT_EQ(t.TokenAsFloat(), 12.5f);
  std::setlocale(LC_NUMERIC, saved.c_str());
  if (!comma) GTEST_LOG_(INFO) << "no comma locale installed; checked in the C locale only";
}

}  // namespace
