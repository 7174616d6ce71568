// Reads resource scripts the way the engine's resource manager does: the
// engine's own tokenizer and the same declaration grammar, so the name check
// sees exactly the names and values the game will see.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/script/vorn_tokenizer.h"

namespace datagen {

// The engine's tokenizer over an owned copy of a script, telling also whether
// a token was written in quotes (a quoted name is always read as written).
class ScriptTokenizer {
 public:
  explicit ScriptTokenizer(std::string buffer);
  int Next();
  void PushBack() { tok_->UngetToken(); }
  int kind() const { return tok_->Kind(); }
  std::string text() const { return tok_->Text(); }
  bool quoted() const { return quoted_; }
  int line() const { return tok_->Line(); }

 private:
  std::string buf_;
  std::unique_ptr<vornTokenizer> tok_;
  bool quoted_ = false;
};

// Keyword kinds used by the resource script.
enum ResKind { kResTexture = 1, kResSprite = 2, kResAnimation = 3, kResVaf = 4, kResFont = 5, kResSound = 8,
               kResMusic = 9, kResText = 10 };
const char* ResKindName(int kind);
int ResKindFromName(const std::string& name);  // 0 when unknown

struct Declaration {
  int kind = 0;
  std::string name;
  int nameTokenKind = 0;
  bool nameQuoted = false;
  std::string script;  // the script it was declared in
  int line = 0;
  std::string file;     // FILENAME
  std::string texture;  // TEXTURE of a sprite or animation
  float rect[4] = {0, 0, 0, 0};
  int frames = 1;
  std::string text;  // a TEXT's string
  bool textQuoted = false;
  // Values whose token did not read as written (a keyword or a number where
  // a name was meant), as "KEY value" strings.
  std::vector<std::string> unsafeValues;
};

// Finds a data file as the game's packs would: the working directory and its
// seven pack folders, later folders first; names compare lower-cased, '\'
// separated. Empty when no pack holds it.
std::string FindInPacks(const std::string& runDir, const std::string& name);
extern const char* const kPackFolders[7];

// Reads a script and its includes; problems (a missing include) go to errors.
void ReadResourceScript(const std::string& runDir, const std::string& name, std::vector<Declaration>* out,
                        std::vector<std::string>* errors, int depth = 0);

uint32_t HashResourceName(const std::string& name);

}  // namespace datagen
