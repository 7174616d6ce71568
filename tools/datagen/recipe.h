// Recipe files: one item per line, "verb arg arg key=value key="quoted value"",
// '#' starts a comment. Used for the image, font and sound recipes.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace datagen {

struct RecipeLine {
  std::string file;  // recipe file, for messages
  int line = 0;
  std::string verb;
  std::vector<std::string> args;
  std::map<std::string, std::string> keys;

  std::string Str(const std::string& key, const std::string& fallback = "") const;
  double Num(const std::string& key, double fallback) const;
  // A colour written as RRGGBB or AARRGGBB hexadecimal.
  unsigned Color(const std::string& key, unsigned fallback) const;
  bool Has(const std::string& key) const { return keys.count(key) != 0; }
  std::string Where() const;
};

// Parses a recipe text; false with a message on a malformed line.
bool ParseRecipes(const std::string& file, const std::string& text, std::vector<RecipeLine>* out,
                  std::string* error);

// Deterministic random numbers for the generators (xorshift64*), so that every
// run draws the same shapes and noise.
class Rng {
 public:
  explicit Rng(unsigned long long seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x1234567ull) {
    if (!state_) state_ = 1;
  }
  unsigned long long Next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return state_ * 0x2545F4914F6CDD1Dull;
  }
  // Uniform in [lo, hi).
  double Range(double lo, double hi) { return lo + (hi - lo) * static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }

 private:
  unsigned long long state_;
};

}  // namespace datagen
