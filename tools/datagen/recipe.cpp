#include "tools/datagen/recipe.h"

#include <cstdlib>

namespace datagen {

std::string RecipeLine::Str(const std::string& key, const std::string& fallback) const {
  auto it = keys.find(key);
  return it == keys.end() ? fallback : it->second;
}

double RecipeLine::Num(const std::string& key, double fallback) const {
  auto it = keys.find(key);
  if (it == keys.end()) return fallback;
  return std::strtod(it->second.c_str(), nullptr);
}

unsigned RecipeLine::Color(const std::string& key, unsigned fallback) const {
  auto it = keys.find(key);
  if (it == keys.end()) return fallback;
  unsigned long v = std::strtoul(it->second.c_str(), nullptr, 16);
  if (it->second.size() <= 6) v |= 0xFF000000ul;
  return static_cast<unsigned>(v);
}

std::string RecipeLine::Where() const { return file + ":" + std::to_string(line); }

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

}  // namespace

bool ParseRecipes(const std::string& file, const std::string& text, std::vector<RecipeLine>* out,
                  std::string* error) {
  size_t pos = 0;
  int lineNo = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNo;
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
      while (i < line.size() && IsBlank(line[i])) ++i;
      if (i >= line.size() || line[i] == '#') break;
      std::string word;
      while (i < line.size() && !IsBlank(line[i])) {
        if (line[i] == '"') {
          size_t close = line.find('"', i + 1);
          if (close == std::string::npos) {
            *error = file + ":" + std::to_string(lineNo) + ": unterminated quote";
            return false;
          }
          word += line.substr(i + 1, close - i - 1);
          i = close + 1;
        } else {
          word += line[i++];
        }
      }
      words.push_back(word);
    }
    if (words.empty()) continue;
    RecipeLine r;
    r.file = file;
    r.line = lineNo;
    r.verb = words[0];
    for (size_t w = 1; w < words.size(); ++w) {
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
