#include "tools/datagen/name_check.h"

#include <cctype>
#include <cstdint>
#include <map>
#include <set>

#include "tools/datagen/file_util.h"
#include "tools/datagen/script_reader.h"

namespace datagen {

namespace {

constexpr size_t kNameField = 31;     // char[32]
constexpr size_t kVafFileField = 63;  // char[64]
constexpr size_t kMusicNameField = 11;
constexpr size_t kTextField = 1023;
constexpr size_t kMaxMusic = 28;
constexpr size_t kMaxSound = 252;
constexpr size_t kHostNameMax = 255;

uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
uint16_t U16(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }

bool PngSize(const std::string& path, int* w, int* h) {
  std::vector<uint8_t> b;
  if (!ReadWholeFile(path, &b) || b.size() < 24 || b[1] != 'P' || b[2] != 'N' || b[3] != 'G') return false;
  *w = static_cast<int>((b[16] << 24) | (b[17] << 16) | (b[18] << 8) | b[19]);
  *h = static_cast<int>((b[20] << 24) | (b[21] << 16) | (b[22] << 8) | b[23]);
  return true;
}

// What a sound file holds, as the engine's loaders would take it.
std::string CheckSoundFile(const std::string& path) {
  std::vector<uint8_t> b;
  if (!ReadWholeFile(path, &b)) return "cannot be read";
  if (b.size() >= 4 && b[0] == 'R' && b[1] == 'I' && b[2] == 'F' && b[3] == 'F') {
    if (b.size() < 44 || std::string(b.begin() + 8, b.begin() + 16) != "WAVEfmt " ||
        std::string(b.begin() + 36, b.begin() + 40) != "data")
      return "is not a WAV with the bare 44-byte header";
    unsigned ch = U16(b, 22), bits = U16(b, 34), rate = U32(b, 24), size = U32(b, 40);
    if (ch < 1 || ch > 2 || (bits != 8 && bits != 16)) return "has a WAV format the engine refuses";
    if (size > b.size() - 44) return "has a WAV data size beyond the file";
    if (rate == 0 || size / (ch * bits / 8) < rate / 4) return "is shorter than 0.25 s";
    return "";
  }
  if (b.size() >= 4 && b[0] == 'O' && b[1] == 'g' && b[2] == 'g' && b[3] == 'S') {
    if (b.size() < 27) return "is a cut Ogg file";
    size_t segs = b[26];
    size_t packet = 27 + segs;
    if (b.size() < packet + 16 || b[packet] != 1 || std::string(b.begin() + packet + 1, b.begin() + packet + 7) != "vorbis")
      return "is not Ogg Vorbis";
    unsigned ch = b[packet + 11];
    uint32_t rate = U32(b, packet + 12);
    if (ch < 1 || ch > 2) return "has " + std::to_string(ch) + " channels (1 or 2 allowed)";
    // The last page's granule position is the length in samples.
    for (size_t at = b.size() - 4; at-- > 0;) {
      if (b[at] == 'O' && b[at + 1] == 'g' && b[at + 2] == 'g' && b[at + 3] == 'S' && at + 14 <= b.size()) {
        uint64_t granule = U32(b, at + 6) | (static_cast<uint64_t>(U32(b, at + 10)) << 32);
        if (rate == 0 || granule * 4 < rate) return "is shorter than 0.25 s";
        return "";
      }
    }
    return "has no last page";
  }
  return "is neither WAV nor Ogg";
}

bool HasUpper(const std::string& s) {
  for (char c : s)
    if (std::isupper(static_cast<unsigned char>(c))) return true;
  return false;
}

std::string Unescape(const std::string& lit) {
  std::string out;
  for (size_t i = 0; i < lit.size(); ++i) {
    if (lit[i] == '\\' && i + 1 < lit.size()) {
      char n = lit[++i];
      out += n == 'n' ? '\n' : n;
    } else {
      out += lit[i];
    }
  }
  return out;
}

// Literal lookups in the code: Get<Kind>("name") of the resource manager and
// file names given to the packs and to the one-shot sounds.
void ScanSources(const std::string& dir, std::set<std::pair<int, std::string>>* names,
                 std::set<std::string>* files) {
  static const std::pair<const char*, int> calls[] = {
      {"GetTexture", kResTexture}, {"GetSprite", kResSprite}, {"GetAnimation", kResAnimation},
      {"GetVAF", kResVaf},         {"GetFont", kResFont},     {"GetSound", kResSound},
      {"GetMusic", kResMusic},     {"GetText", kResText},     {"PlayStreamOnce", -1},
  };
  for (const std::string& rel : ListFilesBelow(dir)) {
    if (rel.size() < 3) continue;
    std::string ext = rel.substr(rel.rfind('.') == std::string::npos ? rel.size() : rel.rfind('.'));
    if (ext != ".cpp" && ext != ".h") continue;
    std::string code;
    if (!ReadTextFile(JoinPath(dir, rel), &code)) continue;
    for (const auto& [call, kind] : calls) {
      std::string id = call;
      for (size_t at = code.find(id); at != std::string::npos; at = code.find(id, at + 1)) {
        if (at > 0 && (std::isalnum(static_cast<unsigned char>(code[at - 1])) || code[at - 1] == '_')) continue;
        size_t p = at + id.size();
        while (p < code.size() && std::isspace(static_cast<unsigned char>(code[p]))) ++p;
        if (p >= code.size() || code[p] != '(') continue;
        ++p;
        while (p < code.size() && std::isspace(static_cast<unsigned char>(code[p]))) ++p;
        if (p >= code.size() || code[p] != '"') continue;
        size_t end = p + 1;
        while (end < code.size() && code[end] != '"' && code[end] != '\n') end += code[end] == '\\' ? 2 : 1;
        if (end >= code.size() || code[end] != '"') continue;
        std::string name = Unescape(code.substr(p + 1, end - p - 1));
        if (name.find('%') != std::string::npos) continue;  // a format, filled at run time
        if (kind < 0)
          files->insert(name);
        else
          names->insert({kind, name});
      }
    }
  }
}

}  // namespace

std::vector<std::string> RunNameCheck(const NameCheckInput& in) {
  std::vector<std::string> problems;
  auto fail = [&](const std::string& s) { problems.push_back(s); };

  if (!FileExists(JoinPath(in.runDir, "GameName.txt"))) fail("GameName.txt is missing");
  std::vector<Declaration> decls;
  ReadResourceScript(in.runDir, in.script, &decls, &problems);

  // Names and their fields.
  std::map<std::pair<int, uint32_t>, const Declaration*> byHash;
  std::set<std::string> textureNames;
  size_t music = 0, sound = 0;
  for (const Declaration& d : decls) {
    std::string where = d.script + ":" + std::to_string(d.line) + ": " + ResKindName(d.kind) + " '" + d.name + "'";
    if (d.name.empty()) fail(where + ": no name");
    if (!d.nameQuoted && d.nameTokenKind != VORN_TOK_WORD)
      fail(where + ": the name is not safe for the tokenizer (it reads as a keyword or number; quote it or rename)");
    if (d.name.size() > kNameField) fail(where + ": the name is longer than 31 characters");
    if (d.kind == kResMusic && d.name.size() > kMusicNameField) fail(where + ": a music name has at most 11 characters");
    for (const std::string& v : d.unsafeValues)
      fail(where + ": the value of " + v + " is not safe for the tokenizer (quote it)");
    auto [it, fresh] = byHash.insert({{d.kind, HashResourceName(d.name)}, &d});
    if (!fresh) {
      const Declaration& first = *it->second;
      if (first.name == d.name)
        fail(where + ": declared twice (first at " + first.script + ":" + std::to_string(first.line) + ")");
      else
        fail(where + ": shares its hash with '" + first.name + "' (" + first.script + ":" +
             std::to_string(first.line) + "); only the first is ever found");
    }
    if (d.kind == kResTexture) textureNames.insert(d.name);
    if (d.kind == kResMusic) ++music;
    if (d.kind == kResSound) ++sound;
    if (d.kind == kResText) {
      if (!d.textQuoted) fail(where + ": the text is not a quoted string");
      if (d.text.size() > kTextField) fail(where + ": the text is longer than 1,023 characters");
    }
  }
  if (music > kMaxMusic) fail("more than 28 MUSIC declarations");
  if (sound > kMaxSound) fail("more than 252 SOUND declarations");

  // Files and the textures sprites draw from.
  std::map<std::string, std::string> textureFiles;
  for (const Declaration& d : decls)
    if (d.kind == kResTexture && !textureFiles.count(d.name)) textureFiles[d.name] = d.file;
  for (const Declaration& d : decls) {
    std::string where = d.script + ":" + std::to_string(d.line) + ": " + ResKindName(d.kind) + " '" + d.name + "'";
    bool hasFile = d.kind == kResTexture || d.kind == kResSound || d.kind == kResMusic || d.kind == kResFont ||
                   d.kind == kResVaf;
    if (hasFile) {
      size_t field = d.kind == kResVaf ? kVafFileField : kNameField;
      if (d.file.empty()) {
        fail(where + ": no FILENAME");
        continue;
      }
      if (d.file.size() > field) fail(where + ": the file name '" + d.file + "' is longer than its field");
      if (HasUpper(d.file)) fail(where + ": the file name '" + d.file + "' is not lower-case");
      std::string path = FindInPacks(in.runDir, d.file);
      if (path.empty()) {
        fail(where + ": its file '" + d.file + "' is in no pack");
        continue;
      }
      if (d.kind == kResSound || d.kind == kResMusic) {
        std::string why = CheckSoundFile(path);
        if (!why.empty()) fail(where + ": '" + d.file + "' " + why);
      }
      if (d.kind == kResFont) {
        std::vector<uint8_t> b;
        ReadWholeFile(path, &b);
        if (b.size() != 12 + 256 * 24 || b[0] != 'V' || b[1] != 'F' || b[2] != 'N' || b[3] != 'T')
          fail(where + ": '" + d.file + "' is not a VFNT glyph file");
        std::string page = d.file.substr(0, d.file.rfind('.')) + ".png";
        if (FindInPacks(in.runDir, page).empty()) fail(where + ": its page '" + page + "' is in no pack");
      }
    }
    if (d.kind == kResSprite || d.kind == kResAnimation) {
      if (d.texture.empty() || !textureFiles.count(d.texture)) {
        fail(where + ": its texture '" + d.texture + "' is not declared");
        continue;
      }
      if (d.texture.size() > kNameField) fail(where + ": the texture name is longer than 31 characters");
      std::string path = FindInPacks(in.runDir, textureFiles[d.texture]);
      int iw = 0, ih = 0;
      if (path.empty() || !PngSize(path, &iw, &ih)) continue;  // reported with the texture
      float x = d.rect[0], y = d.rect[1], w = d.rect[2], h = d.rect[3];
      if (w < 1 || h < 1) {
        fail(where + ": an empty RECT");
        continue;
      }
      if (d.kind == kResAnimation && d.frames < 1) fail(where + ": FRAMES below 1");
      // The last frame's place, by the animation's row rule.
      int n = d.kind == kResAnimation ? std::max(1, d.frames) - 1 : 0;
      float fx = x + n * w, fy = y;
      if (fx > iw - w) {
        int columns = static_cast<int>(iw / w);
        int first = static_cast<int>((iw - x) / w);
        int rest = n - first;
        fx = columns > 0 ? static_cast<float>(rest % columns) * w : 0;
        fy = y + (columns > 0 ? static_cast<float>(rest / columns + 1) : 0) * h;
      }
      if (x < 0 || y < 0 || x + w > iw || fy + h > ih || fx + w > iw)
        fail(where + ": its RECT (or a frame) lies outside the " + std::to_string(iw) + "x" + std::to_string(ih) +
             " image");
    }
  }

  // Names the code looks up.
  std::set<std::pair<int, std::string>> wanted;
  std::set<std::string> wantedFiles;
  for (const std::string& list : in.requiredLists) {
    std::string text;
    if (!ReadTextFile(list, &text)) {
      fail("cannot read the list " + list);
      continue;
    }
    size_t pos = 0;
    int lineNo = 0;
    while (pos <= text.size()) {
      size_t end = text.find('\n', pos);
      if (end == std::string::npos) end = text.size();
      std::string line = text.substr(pos, end - pos);
      pos = end + 1;
      ++lineNo;
      if (line.find('#') != std::string::npos) line.erase(line.find('#'));
      std::vector<std::string> words;
      size_t i = 0;
      while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        size_t s = i;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        if (i > s) words.push_back(line.substr(s, i - s));
      }
      if (words.empty()) continue;
      int kind = ResKindFromName(words[0]);
      if (words[0] != "FILE" && kind == 0) {
        fail(list + ":" + std::to_string(lineNo) + ": unknown kind '" + words[0] + "'");
        continue;
      }
      for (size_t w = 1; w < words.size(); ++w) {
        if (kind == 0)
          wantedFiles.insert(words[w]);
        else
          wanted.insert({kind, words[w]});
      }
    }
  }
  for (const std::string& dir : in.sourceDirs) ScanSources(dir, &wanted, &wantedFiles);
  std::set<std::pair<int, std::string>> declared;
  for (const Declaration& d : decls) declared.insert({d.kind, d.name});
  for (const auto& [kind, name] : wanted)
    if (!declared.count({kind, name}))
      fail(std::string(ResKindName(kind)) + " '" + name + "' is looked up by the code but not declared");
  for (const std::string& f : wantedFiles)
    if (FindInPacks(in.runDir, f).empty()) fail("file '" + f + "' is read by the code but is in no pack");

  // Host names: lower-case (the packs look names up lower-cased) and short enough.
  for (const std::string& rel : ListFilesBelow(in.runDir)) {
    if (rel == "GameName.txt") continue;
    if (HasUpper(rel)) fail("'" + rel + "' is not lower-case");
    size_t start = 0;
    while (start <= rel.size()) {
      size_t slash = rel.find('/', start);
      if (slash == std::string::npos) slash = rel.size();
      if (slash - start > kHostNameMax) fail("'" + rel + "' has a name longer than 255 characters");
      start = slash + 1;
    }
  }
  return problems;
}

}  // namespace datagen
