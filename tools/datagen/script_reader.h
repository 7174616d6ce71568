// Reads resource scripts the way the engine's resource manager does: the same
// tokenizer rules and keyword table, the same declaration grammar, so the name
// check sees exactly the names and values the game will see.
//
// Stand-in until the engine's tokenizer is available to tools; the reader
// then runs over that one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace datagen {

enum ScriptTokenKind {
  kTokNone = 0,
  kTokEnd = 1,
  kTokNumber = 2,
  kTokString = 3,
  kTokWord = 4,
  kTokBool = 5,
  kTokOpen = 6,
  kTokClose = 7,
  kTokComma = 8,
  kTokEquals = 9,
  // 10 to 64: the keywords
};

class ScriptTokenizer {
 public:
  // The buffer's last byte becomes the terminating NUL, as in the engine.
  explicit ScriptTokenizer(std::string buffer);
  int Next();
  void PushBack();  // cursor back by the length of the current text
  int kind() const { return kind_; }
  const std::string& text() const { return text_; }
  bool quoted() const { return quoted_; }
  int line() const { return line_; }

 private:
  std::string buf_;
  size_t cursor_ = 0;
  int kind_ = kTokNone;
  std::string text_;
  bool quoted_ = false;
  int line_ = 1;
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
