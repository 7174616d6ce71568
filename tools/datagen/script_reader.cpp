#include "tools/datagen/script_reader.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "tools/datagen/file_util.h"

namespace datagen {

namespace {

struct Keyword {
  const char* text;
  int kind;
};

// Matched in this order as case-sensitive prefixes.
const Keyword kKeywords[] = {
    {"{", 6}, {"}", 7}, {"[", 6}, {"]", 7}, {"=", 9}, {",", 8}, {"true", 5}, {"false", 5}, {"TRUE", 5},
    {"FALSE", 5}, {"DISTORTION", 10}, {"NOPINGPONG", 11}, {"ALPHABLEND", 12}, {"ANIMATION", 13},
    {"FILENAME", 14}, {"PINGPONG", 15}, {"PARTICLE", 16}, {"COLORADD", 17}, {"COLORMUL", 18}, {"NOZWRITE", 19},
    {"ALPHAADD", 20}, {"TEXTURE", 21}, {"HOTSPOT", 22}, {"INCLUDE", 23}, {"MIPMAP", 24}, {"SPRITE", 25},
    {"ZORDER", 26}, {"FRAMES", 27}, {"NOLOOP", 28}, {"ZWRITE", 29}, {"MUSIC", 30}, {"SOUND", 31},
    {"COLOR", 35}, {"BLEND", 32}, {"SCALE", 33}, {"TRACK", 34}, {"RECT", 36}, {"MESH", 37}, {"FLIP", 38},
    {"MODE", 39}, {"FONT", 40}, {"LOOP", 41}, {"TEXT", 42}, {"FPS", 43}, {"ROT", 44}, {"FWD", 45},
    {"REV", 46}, {"VAF", 47}, {"AQUARIUM", 48}, {"CAUSTIC", 49}, {"LORVANE", 50}, {"BUBBLE", 51},
    {"STATIC", 52}, {"SHADOW", 53}, {"OYSTER", 54}, {"ALGAE", 55}, {"FISH", 56}, {"FON", 57}, {"SUN", 58},
    {"CRAB", 59}, {"LEVEL", 60}, {"POSITIONS", 61}, {"TIME", 62}, {"BALL", 63}, {"CELL", 64},
};

constexpr int kKwAnimation = 13, kKwFilename = 14, kKwTexture = 21, kKwHotspot = 22, kKwInclude = 23,
              kKwMipmap = 24, kKwSprite = 25, kKwZorder = 26, kKwFrames = 27, kKwMusic = 30, kKwSound = 31,
              kKwBlend = 32, kKwScale = 33, kKwTrack = 34, kKwColor = 35, kKwRect = 36, kKwFlip = 38,
              kKwMode = 39, kKwFont = 40, kKwText = 42, kKwFps = 43, kKwRot = 44, kKwVaf = 47;

bool IsHexLetter(char c) { return (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

const char* const kPackFolders[7] = {"data", "sound", "script", "levels", "image", "lang", "font"};

ScriptTokenizer::ScriptTokenizer(std::string buffer) : buf_(std::move(buffer)) {
  if (buf_.empty()) buf_.push_back('\0');
  buf_.back() = '\0';
}

void ScriptTokenizer::PushBack() { cursor_ = text_.size() > cursor_ ? 0 : cursor_ - text_.size(); }

int ScriptTokenizer::Next() {
  const size_t n = buf_.size();
  auto at = [&](size_t i) { return i < n ? buf_[i] : '\0'; };
  quoted_ = false;
  while (true) {
    char c = at(cursor_);
    while (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      if (c == '\n') ++line_;
      c = at(++cursor_);
    }
    if (c == '/' && at(cursor_ + 1) == '/') {
      while (at(cursor_) != '\0' && at(cursor_) != '\r' && at(cursor_) != '\n') ++cursor_;
      continue;
    }
    break;
  }
  text_.clear();
  char c = at(cursor_);
  if (c == '\0') return kind_ = kTokEnd;
  if (std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '.') {
    kind_ = kTokNumber;
    while (std::isdigit(static_cast<unsigned char>(at(cursor_))) || at(cursor_) == '.' || at(cursor_) == '-')
      text_ += at(cursor_++);
    if (IsHexLetter(at(cursor_))) {
      kind_ = kTokString;
      while (IsHexLetter(at(cursor_))) text_ += at(cursor_++);
    }
    return kind_;
  }
  if (c == '"') {
    kind_ = kTokString;
    quoted_ = true;
    ++cursor_;
    while (at(cursor_) != '"' && at(cursor_) != '\r' && at(cursor_) != '\n' && at(cursor_) != '\0')
      text_ += at(cursor_++);
    if (at(cursor_) != '\0') ++cursor_;
    return kind_;
  }
  for (const Keyword& k : kKeywords) {
    size_t len = std::strlen(k.text);
    if (buf_.compare(cursor_, len, k.text) == 0) {
      text_ = k.text;
      cursor_ += len;
      return kind_ = k.kind;
    }
  }
  kind_ = kTokWord;
  while (true) {
    char w = at(cursor_);
    if (w == ' ' || w == '\t' || w == '\r' || w == '\n' || w == ',' || w == '=' || w == '\0') break;
    text_ += w;
    ++cursor_;
  }
  return kind_;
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

int ResKindFromName(const std::string& name) {
  for (int k : {kResTexture, kResSprite, kResAnimation, kResVaf, kResFont, kResSound, kResMusic, kResText})
    if (name == ResKindName(k)) return k;
  return 0;
}

uint32_t HashResourceName(const std::string& name) {
  uint32_t h = 0;
  for (char c : name) h = h * 65599u + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(c)));
  return h;
}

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

bool IsSafeText(const ScriptTokenizer& t) { return t.quoted() || t.kind() == kTokWord; }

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
    if (k == kTokEnd || k == kTokClose) break;
    bool spriteLike = resKind == kResSprite || resKind == kResAnimation;
    if (k == kKwFilename && (resKind == kResTexture || resKind == kResSound || resKind == kResMusic ||
                             resKind == kResVaf || resKind == kResFont)) {
      d.file = value("FILENAME", true);
    } else if (k == kKwMipmap && resKind == kResTexture) {
      value("MIPMAP", false);
    } else if (spriteLike && k == kKwTexture) {
      d.texture = value("TEXTURE", true);
    } else if (spriteLike && k == kKwRect) {
      for (float& v : d.rect) v = std::strtof(value("RECT", false).c_str(), nullptr);
    } else if (spriteLike && k == kKwHotspot) {
      value("HOTSPOT", false);
      value("HOTSPOT", false);
    } else if (spriteLike && k == kKwFlip) {
      value("FLIP", false);
      value("FLIP", false);
    } else if ((spriteLike || resKind == kResFont) && (k == kKwZorder || k == kKwColor)) {
      value("", false);
    } else if ((spriteLike || resKind == kResFont) && k == kKwBlend) {
      ReadList(t);
    } else if (resKind == kResAnimation && k == kKwFrames) {
      d.frames = std::atoi(value("FRAMES", false).c_str());
    } else if (resKind == kResAnimation && k == kKwFps) {
      value("FPS", false);
    } else if (resKind == kResAnimation && k == kKwMode) {
      ReadList(t);
    } else if (resKind == kResFont && (k == kKwScale || k == kKwTrack || k == kKwRot)) {
      value("", false);
    }
  }
  out->push_back(d);
}

}  // namespace

void ReadResourceScript(const std::string& runDir, const std::string& name, std::vector<Declaration>* out,
                        std::vector<std::string>* errors, int depth) {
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
  if (text.back() != '\n') errors->push_back(name + ": does not end with a line break (its last byte is lost)");
  ScriptTokenizer t(text);
  while (t.Next() != kTokEnd) {
    switch (t.kind()) {
      case kKwAnimation: ReadDeclaration(t, kResAnimation, name, out); break;
      case kKwTexture: ReadDeclaration(t, kResTexture, name, out); break;
      case kKwSprite: ReadDeclaration(t, kResSprite, name, out); break;
      case kKwMusic: ReadDeclaration(t, kResMusic, name, out); break;
      case kKwSound: ReadDeclaration(t, kResSound, name, out); break;
      case kKwFont: ReadDeclaration(t, kResFont, name, out); break;
      case kKwText: ReadDeclaration(t, kResText, name, out); break;
      case kKwVaf: ReadDeclaration(t, kResVaf, name, out); break;
      case kKwInclude:
        t.Next();
        ReadResourceScript(runDir, t.text(), out, errors, depth + 1);
        break;
      default: break;
    }
  }
}

}  // namespace datagen
