// The data tool's one word splitter under the recipe rules and the name-list
// rules, side by side where they part.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/datagen/words.h"

namespace {

using datagen::kListWords;
using datagen::kRecipeWords;
using datagen::SplitLines;
using datagen::SplitWords;
using datagen::WordRules;

// Holds no success flag for the list rules, because under them a split must succeed for every line
// here.
struct WordCase {
  const char* what;
  std::string line;
  std::vector<std::string> recipe;  // words under the recipe rules
  bool recipeOk;
  std::vector<std::string> list;  // words under the name-list rules
};

// Splits each line under both rule sets. Recipe quotes join words and are removed, and a hash
// starts a comment only at the start of a word. In a list quotes are plain characters and a hash
// cuts the line anywhere, so "a#b c" gives just "a".
TEST(Words, RecipeAndListRules) {
  const WordCase cases[] = {
      {"blanks", " a  b\tc\r", {"a", "b", "c"}, true, {"a", "b", "c"}},
      {"empty", "", {}, true, {}},
      {"only blanks", " \t \r", {}, true, {}},
      {"comment line", "# SPRITE x", {}, true, {}},
      {"comment after a word", "SPRITE x # y", {"SPRITE", "x"}, true, {"SPRITE", "x"}},
      {"hash inside a word", "a#b c", {"a#b", "c"}, true, {"a"}},
      {"quoted value", "text k=\"two words\" x", {"text", "k=two words", "x"}, true, {"text", "k=\"two", "words\"", "x"}},
      {"hash in quotes", "k=\"No #1\"", {"k=No #1"}, true, {"k=\"No"}},
      {"empty quotes", "a \"\"", {"a", ""}, true, {"a", "\"\""}},
      {"quote that does not close", "a \"b c", {"a"}, false, {"a", "\"b", "c"}},
      {"form feed and vertical tab", "a\vb\fc", {"a\vb\fc"}, true, {"a", "b", "c"}},
  };
  for (const WordCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> words;
    // An unclosed quote makes the recipe split return false, yet the words before it stay in the
    // output.
    EXPECT_EQ(SplitWords(c.line, kRecipeWords, &words), c.recipeOk);
    EXPECT_EQ(words, c.recipe);
    // SplitWords adds to the vector, so the recipe's words must go before the second split.
    words.clear();
    EXPECT_TRUE(SplitWords(c.line, kListWords, &words));
    EXPECT_EQ(words, c.list);
  }
}

TEST(Words, WordsAreAppended) {
  std::vector<std::string> words = {"kept"};
  ASSERT_TRUE(SplitWords("a b", kListWords, &words));
  EXPECT_EQ(words, (std::vector<std::string>{"kept", "a", "b"}));
}

// A line break ends a line and does not open another, so "a\n" is one line and "\n\n" is two empty
// ones. A carriage return stays in its line.
TEST(Words, Lines) {
  struct LineCase {
    std::string text;
    // Views are compared by their text, not by where they point.
    std::vector<std::string_view> lines;
  };
  const LineCase cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\n", {"a"}},
      {"a\n\nb", {"a", "", "b"}},
      {"\n\n", {"", ""}},
      {"a\r\nb\n", {"a\r", "b"}},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(SplitLines(c.text), c.lines);
  }
}

}  // namespace
