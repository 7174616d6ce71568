/*
 * Cuts text into lines and lines into words; the lines are views into the caller's text, which
 * must outlive them, while the words are copies.
 */
#include "tools/datagen/words.h"

namespace datagen {

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    // An empty line gives an empty view, so an index into the result still matches the line's
    // place in the text.
    lines.push_back(text.substr(pos, end - pos));
    pos = end + 1;
  }
  return lines;
}

bool SplitWords(std::string_view line, const WordRules& rules, std::vector<std::string>* words) {
  auto blank = [&](char c) { return rules.blanks.find(c) != std::string_view::npos; };
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && blank(line[i])) ++i;
    if (i >= line.size() || line[i] == '#') return true;
    std::string word;
    while (i < line.size() && !blank(line[i])) {
      if (rules.hashInWord && line[i] == '#') {
        words->push_back(word);
        return true;
      }
      if (rules.quotes && line[i] == '"') {
        const size_t close = line.find('"', i + 1);
        if (close == std::string_view::npos) return false;
        // A quote may open in the middle of a word: a="b c"d is read as the one word a=b cd.
        word += line.substr(i + 1, close - i - 1);
        i = close + 1;
      } else {
        word += line[i++];
      }
    }
    words->push_back(word);
  }
  return true;
}

}  // namespace datagen
