/*
 * Reads a resource script into a flat list of declarations, following its includes. A wrapper
 * around the engine's tokenizer adds whether a token was quoted; the top-level loop picks out kind
 * keywords and passes control to one routine that consumes the declaration. Included scripts are
 * looked up in the pack folders and append to the same output lists, so declarations arrive in
 * reading order.
 */
#include "tools/datagen/script_reader.h"

#include <cctype>
#include <cstdlib>

#include "tools/datagen/file_util.h"

namespace datagen {

namespace {

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

// FindInPacks counts from index 6 down to 0, so a change of size has to be made there and in the
// header as well.
const char* const kPackFolders[7] = {"data", "sound", "script", "levels", "image", "lang", "font"};

// The tokenizer is built over buf_ itself, so its positions index the same characters that Next()
// inspects.
ScriptTokenizer::ScriptTokenizer(std::string buffer) : buf_(std::move(buffer)) {
  tok_ = std::make_unique<vornTokenizer>("script", buf_.data(), static_cast<int>(buf_.size()));
}

// Finds the first character of the coming token, then lets the tokenizer read it. The scan has to
// come first because reading moves the cursor, and it must skip the same blanks and comments as
// the tokenizer, or quoted_ would be judged by the wrong character.
int ScriptTokenizer::Next() {
  // Where the token starts: past blanks and line comments from the cursor.
  size_t at = static_cast<size_t>(tok_->Position());
  while (at < buf_.size()) {
    char c = buf_[at];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      ++at;
    } else if (c == '/' && at + 1 < buf_.size() && buf_[at + 1] == '/') {
      while (at < buf_.size() && buf_[at] != '\r' && buf_[at] != '\n') ++at;
    } else {
      break;
    }
  }
  int kind = tok_->NextToken();
  quoted_ = kind == VORN_TOK_STRING && at < buf_.size() && buf_[at] == '"';
  return kind;
}

const char* ResKindName(int kind) {
  switch (kind) {
    case kResTexture: return "TEXTURE";
    case kResSprite: return "SPRITE";
    case kResAnimation: return "ANIMATION";
    case kResVaf: return "VAF";
    case kResFont: return "FONT";
    case kResSound: return "SOUND";
    case kResMusic: return "MUSIC";
    case kResText: return "TEXT";
    default: return "?";
  }
}

// Searches through ResKindName, so the two directions agree; a new kind must join this list too.
int ResKindFromName(const std::string& name) {
  for (int k : {kResTexture, kResSprite, kResAnimation, kResVaf, kResFont, kResSound, kResMusic, kResText})
    if (name == ResKindName(k)) return k;
  return 0;
}

// Arithmetic wraps at 32 bits: "ab" gives 97 * 65599 + 98 = 6363201. The signed char cast makes
// byte 0xE9 count as -23 on every platform, even where plain char is unsigned.
uint32_t HashResourceName(const std::string& name) {
  uint32_t h = 0;
  for (char c : name) h = h * 65599u + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(c)));
  return h;
}

// The relative path is lower-cased before the search, so on a case-sensitive file system the files
// need lower-case names. The run directory itself is tried last.
std::string FindInPacks(const std::string& runDir, const std::string& name) {
  std::string rel = Lower(DataNameToPath(name));
  for (int i = 6; i >= 0; --i) {
    std::string p = JoinPath(JoinPath(runDir, kPackFolders[i]), rel);
    if (FileExists(p)) return p;
  }
  std::string p = JoinPath(runDir, rel);
  return FileExists(p) ? p : std::string();
}

namespace {

bool IsSafeText(const ScriptTokenizer& t) { return t.quoted() || t.kind() == VORN_TOK_WORD; }

// Consumes values led by '=' or ',' and pushes back the first token that is neither, so that the
// caller's loop sees it. From "= A, B FPS" it eats up to B and leaves FPS.
void ReadList(ScriptTokenizer& t) {
  while (true) {
    t.Next();
    if (t.text() != "=" && t.text() != ",") {
      t.PushBack();
      return;
    }
    t.Next();
  }
}

// Starts just after the kind keyword. Values that are not stored are consumed all the same, or
// they could be mistaken for keys. A script that ends inside a body still yields its declaration.
void ReadDeclaration(ScriptTokenizer& t, int resKind, const std::string& script, std::vector<Declaration>* out) {
  Declaration d;
  d.kind = resKind;
  d.script = script;
  t.Next();
  d.line = t.line();
  d.name = t.text();
  d.nameTokenKind = t.kind();
  d.nameQuoted = t.quoted();
  if (resKind == kResText) {
    t.Next();
    d.text = t.text();
    d.textQuoted = t.quoted();
    out->push_back(d);
    return;
  }
  t.Next();
  bool pending = true;  // the current token is the body's first one
  if (t.text() == ",") {
    t.Next();  // the group
    pending = false;
  }
  // Skips one separator unchecked and returns the token after it, so repeated calls walk through a
  // list: RECT takes four values this way, HOTSPOT and FLIP two.
  auto value = [&](const char* key, bool nameLike) {
    t.Next();  // separator
    t.Next();
    if (nameLike && !IsSafeText(t)) d.unsafeValues.push_back(std::string(key) + " " + t.text());
    return t.text();
  };
  while (true) {
    if (!pending) t.Next();
    pending = false;
    int k = t.kind();
    if (k == VORN_TOK_END || k == VORN_TOK_CLOSE) break;
    bool spriteLike = resKind == kResSprite || resKind == kResAnimation;
    if (k == VORN_TOK_FILENAME && (resKind == kResTexture || resKind == kResSound || resKind == kResMusic ||
                             resKind == kResVaf || resKind == kResFont)) {
      d.file = value("FILENAME", true);
    } else if (k == VORN_TOK_MIPMAP && resKind == kResTexture) {
      value("MIPMAP", false);
    } else if (spriteLike && k == VORN_TOK_TEXTURE) {
      d.texture = value("TEXTURE", true);
    } else if (spriteLike && k == VORN_TOK_RECT) {
      for (float& v : d.rect) v = std::strtof(value("RECT", false).c_str(), nullptr);
    } else if (spriteLike && k == VORN_TOK_HOTSPOT) {
      value("HOTSPOT", false);
      value("HOTSPOT", false);
    } else if (spriteLike && k == VORN_TOK_FLIP) {
      value("FLIP", false);
      value("FLIP", false);
    } else if ((spriteLike || resKind == kResFont) && (k == VORN_TOK_ZORDER || k == VORN_TOK_COLOR)) {
      value("", false);
    } else if ((spriteLike || resKind == kResFont) && k == VORN_TOK_BLEND) {
      ReadList(t);
    } else if (resKind == kResAnimation && k == VORN_TOK_FRAMES) {
      d.frames = std::atoi(value("FRAMES", false).c_str());
    } else if (resKind == kResAnimation && k == VORN_TOK_FPS) {
      value("FPS", false);
    } else if (resKind == kResAnimation && k == VORN_TOK_MODE) {
      ReadList(t);
    } else if (resKind == kResFont && (k == VORN_TOK_SCALE || k == VORN_TOK_TRACK || k == VORN_TOK_ROT)) {
      value("", false);
    }
  }
  out->push_back(d);
}

}  // namespace

void ReadResourceScript(const std::string& runDir, const std::string& name, std::vector<Declaration>* out,
                        std::vector<std::string>* errors, int depth) {
  // Stops scripts that include each other in a circle: depths 0 to 16 are read, the next one is an
  // error.
  if (depth > 16) {
    errors->push_back(name + ": includes nest too deep");
    return;
  }
  std::string path = FindInPacks(runDir, name);
  std::string text;
  if (path.empty() || !ReadTextFile(path, &text)) {
    errors->push_back("script '" + name + "' is not in any pack");
    return;
  }
  if (text.empty()) return;
  ScriptTokenizer t(text);
  while (t.Next() != VORN_TOK_END) {
    switch (t.kind()) {
      case VORN_TOK_ANIMATION: ReadDeclaration(t, kResAnimation, name, out); break;
      case VORN_TOK_TEXTURE: ReadDeclaration(t, kResTexture, name, out); break;
      case VORN_TOK_SPRITE: ReadDeclaration(t, kResSprite, name, out); break;
      case VORN_TOK_MUSIC: ReadDeclaration(t, kResMusic, name, out); break;
      case VORN_TOK_SOUND: ReadDeclaration(t, kResSound, name, out); break;
      case VORN_TOK_FONT: ReadDeclaration(t, kResFont, name, out); break;
      case VORN_TOK_TEXT: ReadDeclaration(t, kResText, name, out); break;
      case VORN_TOK_VAF: ReadDeclaration(t, kResVaf, name, out); break;
      case VORN_TOK_INCLUDE:
        t.Next();
        // The nested call has its own tokenizer, so this script resumes right after the include.
        // Nothing remembers scripts already read; one included twice adds its declarations twice.
        ReadResourceScript(runDir, t.text(), out, errors, depth + 1);
        break;
      default: break;
    }
  }
}

}  // namespace datagen
