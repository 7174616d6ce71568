/*
 * Splits recipe text into lines and words, and sorts a line's words into verb, arguments and
 * key=value pairs. Values stay strings until an accessor converts them, so parsing does not notice
 * a bad number.
 */
#include "tools/datagen/recipe.h"

#include <cstdlib>

#include "tools/datagen/words.h"

namespace datagen {

std::string RecipeLine::Str(const std::string& key, const std::string& fallback) const {
  auto it = keys.find(key);
  return it == keys.end() ? fallback : it->second;
}

double RecipeLine::Num(const std::string& key, double fallback) const {
  auto it = keys.find(key);
  if (it == keys.end()) return fallback;
  // Text that is not a number gives 0; the fallback covers only a missing key.
  return std::strtod(it->second.c_str(), nullptr);
}

unsigned RecipeLine::Color(const std::string& key, unsigned fallback) const {
  auto it = keys.find(key);
  if (it == keys.end()) return fallback;
  unsigned long v = std::strtoul(it->second.c_str(), nullptr, 16);
  // Length decides about alpha: FF8000 becomes the opaque FFFF8000, while 00FF8000 stays
  // transparent.
  if (it->second.size() <= 6) v |= 0xFF000000ul;
  return static_cast<unsigned>(v);
}

std::string RecipeLine::Where() const { return file + ":" + std::to_string(line); }

bool ParseRecipes(const std::string& file, const std::string& text, std::vector<RecipeLine>* out,
                  std::string* error) {
  int lineNo = 0;
  for (std::string_view line : SplitLines(text)) {
    ++lineNo;
    std::vector<std::string> words;
    if (!SplitWords(line, kRecipeWords, &words)) {
      *error = file + ":" + std::to_string(lineNo) + ": unterminated quote";
      return false;
    }
    if (words.empty()) continue;
    RecipeLine r;
    r.file = file;
    r.line = lineNo;
    r.verb = words[0];
    for (size_t w = 1; w < words.size(); ++w) {
      // The first '=' splits, so a=b=c stores b=c under a. A repeated key keeps its last value.
      size_t eq = words[w].find('=');
      if (eq != std::string::npos && eq > 0)
        r.keys[words[w].substr(0, eq)] = words[w].substr(eq + 1);
      else
        r.args.push_back(words[w]);
    }
    out->push_back(std::move(r));
  }
  return true;
}

}  // namespace datagen
