// Splitting the tool's text files into lines and words. Recipes and name lists
// share the splitter but not all rules: a recipe quotes values with blanks and
// may hold '#' inside a word, a name list has no quotes and '#' anywhere starts
// its comment.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace datagen {

struct WordRules {
  std::string_view blanks;  // the characters between words
  bool quotes = false;      // "..." is read into the word without its quotes, blanks and '#' and all
  bool hashInWord = false;  // '#' inside a word starts the comment too, not only at a word's start
};

// Recipe lines: words between spaces and tabs, quoted values, and a comment
// only where a word would begin ("a#b" is one word).
inline constexpr WordRules kRecipeWords{" \t\r", true, false};
// Name lists: words between any white space, '#' anywhere ends the line.
inline constexpr WordRules kListWords{" \t\n\v\f\r", false, true};

// The lines of a text, without their '\n'; a last line break ends the last
// line and starts none.
std::vector<std::string_view> SplitLines(std::string_view text);

// The words of one line by the rules; false (with the words read so far) on a
// quote that does not close.
bool SplitWords(std::string_view line, const WordRules& rules, std::vector<std::string>* words);

}  // namespace datagen
