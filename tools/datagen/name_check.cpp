#include "tools/datagen/name_check.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/c_vorn.h"
#include "engine/draw/vfnt_format.h"
#include "engine/res/res_mgr.h"
#include "engine/script/vorn_tokenizer.h"
#include "engine/sound/ogg_decoder.h"
#include "engine/sound/wav_reader.h"
#include "game/modes/mode_level.h"
#include "game/match3/level_file.h"
#include "platform/platform.h"
#include "tools/datagen/campaign_check.h"
#include "tools/datagen/file_util.h"
#include "tools/datagen/words.h"
#include "game/scene/scene_line_shape.h"
#include "game/screens/level_list.h"

namespace datagen {

namespace {

constexpr size_t kNameField = 31;     // char[32]
constexpr size_t kVafFileField = 63;  // char[64]
constexpr size_t kMusicNameField = 11;
constexpr size_t kMaxMusic = 28;
constexpr size_t kMaxSound = 252;
constexpr size_t kHostNameMax = 255;

// Names by resource kind.
using NameSet = std::set<std::pair<int, std::string>>;

const char* ResKindName(int kind) {
  switch (kind) {
    case RES_KIND_TEXTURE: return "TEXTURE";
    case RES_KIND_SPRITE: return "SPRITE";
    case RES_KIND_ANIMATION: return "ANIMATION";
    case RES_KIND_VAF: return "VAF";
    case RES_KIND_FONT: return "FONT";
    case RES_KIND_SOUND: return "SOUND";
    case RES_KIND_MUSIC: return "MUSIC";
    case RES_KIND_TEXT: return "TEXT";
    default: return "?";
  }
}

int ResKindFromName(const std::string& name) {
  for (int k : {RES_KIND_TEXTURE, RES_KIND_SPRITE, RES_KIND_ANIMATION, RES_KIND_VAF, RES_KIND_FONT, RES_KIND_SOUND,
                RES_KIND_MUSIC, RES_KIND_TEXT})
    if (name == ResKindName(k)) return k;
  return 0;
}

// One declaration as the engine read it: its entry's values, and the tokens
// behind its name and text values as written.
struct Declaration {
  int kind = 0;
  std::string name;  // the whole token (the entry's field may hold it cut)
  int nameTokenKind = 0;
  bool nameQuoted = false;
  std::string script;  // the script it was declared in
  int line = 0;
  std::string file;     // FILENAME, whole
  std::string texture;  // TEXTURE of a sprite or animation, whole
  float rect[4] = {0, 0, 0, 0};
  float hotY = 0;
  int frames = 1;
  std::string text;  // a TEXT's string
  bool textQuoted = false;
  // Name-like values whose token did not read as written (a keyword or a
  // number where a name was meant), as "KEY value" strings.
  std::vector<std::string> unsafeValues;
  int entry = -1;  // the resource manager's entry
};

// The run directory's packs attached to the engine as the game attaches
// them, and the resource script read by the engine's resource manager.
class EngineReader final : public vornResScriptListener {
 public:
  explicit EngineReader(const std::string& runDir) {
    // The packs and the script reader only: no window system, clock or device.
    platform::Install(&m_noServices);
    m_engine = AcquireEngine(1);
    m_engine->AddPack(runDir.c_str(), false);
    for (const char* folder : kPackFolders) {
      // A folder, or an archive in its place.
      const std::string path = JoinPath(runDir, folder);
      if (IsDirectory(path) || FileExists(path)) m_engine->AddPack(path.c_str(), false);
    }
  }
  ~EngineReader() override {
    m_mgr.reset();
    m_engine->DropAllPacks();
    m_engine->Release();
    platform::Install(nullptr);
  }
  EngineReader(const EngineReader&) = delete;
  EngineReader& operator=(const EngineReader&) = delete;

  // The script and its includes; a script no pack holds goes to errors.
  std::vector<Declaration> ReadScript(const std::string& name, std::vector<std::string>* errors) {
    m_errors = errors;
    m_decls.clear();
    m_mgr = std::make_unique<vornResMgr>();
    m_mgr->SetListener(this);
    m_mgr->LoadScript(name.c_str());
    m_mgr->SetListener(nullptr);
    for (Declaration& d : m_decls) {
      const RES_ITEM* e = m_mgr->Entry(d.entry);
      if (!e) continue;
      d.kind = e->kind;
      if (e->kind == RES_KIND_SPRITE || e->kind == RES_KIND_ANIMATION) {
        const auto* s = static_cast<const RES_SPRITE*>(e);
        d.rect[0] = s->rectX, d.rect[1] = s->rectY, d.rect[2] = s->rectW, d.rect[3] = s->rectH;
        d.hotY = s->hotY;
      }
      if (e->kind == RES_KIND_ANIMATION) d.frames = static_cast<const RES_ANIMATION*>(e)->frames;
    }
    return m_decls;
  }

  // A data file as the game's packs give it; false when no pack holds it.
  bool ReadFile(const std::string& name, std::vector<uint8_t>* out) {
    int size = 0;
    char* buf = m_engine->ReadPackFile(name.c_str(), &size);
    if (!buf) return false;
    if (out) out->assign(buf, buf + size);
    m_engine->FreePackFile(buf);
    return true;
  }

  void OnScript(const char* fileName, bool found) override {
    if (!found) m_errors->push_back(std::string("script '") + fileName + "' is not in any pack");
  }
  void OnName(vornTokenKind, const vornTokenizer& t) override {
    Declaration d;
    d.name = t.Text();
    d.nameTokenKind = t.Kind();
    d.nameQuoted = t.Quoted();
    d.script = t.SourceName() ? t.SourceName() : "";
    d.line = t.Line();
    d.entry = m_mgr->EntryCount();
    m_decls.push_back(d);
  }
  void OnTextValue(vornTokenKind key, const vornTokenizer& t) override {
    if (m_decls.empty()) return;
    Declaration& d = m_decls.back();
    const bool asWritten = t.Quoted() || t.Kind() == VORN_TOK_WORD;
    if (key == VORN_TOK_TEXT) {
      d.text = t.Text();
      d.textQuoted = t.Quoted();
      return;
    }
    const char* keyName = key == VORN_TOK_FILENAME ? "FILENAME" : "TEXTURE";
    (key == VORN_TOK_FILENAME ? d.file : d.texture) = t.Text();
    if (!asWritten) d.unsafeValues.push_back(std::string(keyName) + " " + t.Text());
  }

 private:
  platform::Services m_noServices;
  c_VORN* m_engine = nullptr;
  std::unique_ptr<vornResMgr> m_mgr;
  std::vector<Declaration> m_decls;
  std::vector<std::string>* m_errors = nullptr;
};

// A texture's image size from its PNG header; false when it is not a PNG.
bool PngSize(const std::vector<uint8_t>& b, int* w, int* h) {
  if (b.size() < 24 || b[1] != 'P' || b[2] != 'N' || b[3] != 'G') return false;
  *w = static_cast<int>((b[16] << 24) | (b[17] << 16) | (b[18] << 8) | b[19]);
  *h = static_cast<int>((b[20] << 24) | (b[21] << 16) | (b[22] << 8) | b[23]);
  return true;
}

// What a sound file holds, as the engine's own readers take it.
std::string CheckSoundFile(const std::vector<uint8_t>& b) {
  if (b.size() >= 4 && b[0] == 'R' && b[1] == 'I' && b[2] == 'F' && b[3] == 'F') {
    vornWavInfo wav;
    if (!ReadWavHeader(b.data(), b.size(), &wav))
      return "is not a WAV the engine reads (the bare 44-byte header, PCM of 8 or 16 bits, 1 or 2 channels)";
    const uint32_t frame = static_cast<uint32_t>(wav.channels * wav.bitsPerSample / 8);
    if (wav.rate <= 0 || wav.dataSize / frame < static_cast<uint32_t>(wav.rate) / 4) return "is shorter than 0.25 s";
    return "";
  }
  if (b.size() >= 4 && b[0] == 'O' && b[1] == 'g' && b[2] == 'g' && b[3] == 'S') {
    vornOggDecoder ogg;
    if (!ogg.Open(b.data(), b.size())) return "is not Ogg Vorbis of 1 or 2 channels";
    if (ogg.Rate() <= 0 || uint64_t{ogg.LengthInSamples()} * 4 < static_cast<uint64_t>(ogg.Rate()))
      return "is shorter than 0.25 s";
    return "";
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
void ScanSources(const std::string& dir, NameSet* names, std::set<std::string>* files) {
  static const std::pair<const char*, int> calls[] = {
      {"GetTexture", RES_KIND_TEXTURE}, {"GetSprite", RES_KIND_SPRITE}, {"GetAnimation", RES_KIND_ANIMATION},
      {"GetVAF", RES_KIND_VAF},         {"GetFont", RES_KIND_FONT},     {"GetSound", RES_KIND_SOUND},
      {"GetMusic", RES_KIND_MUSIC},     {"GetText", RES_KIND_TEXT},     {"PlayStreamOnce", -1},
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

bool IsNumberToken(const vornTokenizer& t) {
  const char* p = t.Text();
  if (*p == '-' || *p == '+') ++p;
  if (!*p) return false;
  for (; *p; ++p)
    if (!std::isdigit(static_cast<unsigned char>(*p)) && *p != '.' && *p != 'e' && *p != 'E' && *p != '-') return false;
  return t.Kind() == VORN_TOK_NUMBER || t.Kind() == VORN_TOK_STRING;
}

// "aquariums.vma": every section the screens load is there (the main menu
// with its background, heroine and oyster), headers carry a positive depth
// factor, every value is a plain number, and every name is declared with its
// kind (FISH: the model file is in a pack).
void CheckScenes(EngineReader& packs, const std::vector<Declaration>& decls, const NameSet& declared,
                 std::vector<std::string>* problems, std::set<std::string>* sectionNames) {
  auto fail = [&](const std::string& s) { problems->push_back("aquariums.vma: " + s); };
  // Its presence is asked for by the required list (FILE aquariums.vma).
  std::vector<uint8_t> bytes;
  if (!packs.ReadFile("aquariums.vma", &bytes)) return;
  if (bytes.empty() || bytes.back() != '\n') fail("does not end with a line break");
  vornTokenizer t("aquariums.vma", reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()));
  std::map<std::string, std::set<int>> sections;  // name -> keywords used
  while (t.NextToken() != VORN_TOK_END) {
    const std::string at = std::to_string(t.Line()) + ": ";
    if (t.Kind() != VORN_TOK_AQUARIUM) {
      fail(at + "'" + t.Text() + "' stands outside a section");
      continue;
    }
    if (t.NextToken() != VORN_TOK_WORD) {
      fail(at + "the section name '" + t.Text() + "' is not safe for the tokenizer");
      continue;
    }
    const std::string name = t.Text();
    std::set<int>& used = sections[name];
    t.NextToken();
    if (!IsNumberToken(t) || t.TokenAsFloat() <= 0) fail(at + "section '" + name + "' has no positive depth factor");
    if (t.NextToken() != VORN_TOK_OPEN) fail(at + "section '" + name + "' does not open with '{'");
    for (;;) {
      const vornTokenKind kind = t.NextToken();
      const std::string where = std::to_string(t.Line()) + ": ";
      if (kind == VORN_TOK_END) {
        fail(where + "section '" + name + "' is not closed");
        break;
      }
      if (kind == VORN_TOK_CLOSE) break;
      const char* shape = SceneLineShape(kind);
      if (!shape) {
        fail(where + "'" + t.Text() + "' is no object line of a scene");
        continue;
      }
      used.insert(kind);
      const std::string keyword = t.Text();
      for (const char* c = shape; *c; ++c) {
        t.NextToken();
        const std::string v = t.Text();
        if (*c == 'n') {
          if (t.Kind() != VORN_TOK_WORD) {
            fail(where + keyword + " name '" + v + "' is not safe for the tokenizer");
            continue;
          }
          const size_t limit = kind == VORN_TOK_FISH ? 59 : 63;
          if (v.size() > limit) fail(where + keyword + " name '" + v + "' is too long");
          if (kind == VORN_TOK_FON && !declared.count({RES_KIND_TEXTURE, v}))
            fail(where + "FON texture '" + v + "' is not declared");
          if ((kind == VORN_TOK_STATIC || kind == VORN_TOK_SHADOW || kind == VORN_TOK_ALGAE) &&
              !declared.count({RES_KIND_SPRITE, v}))
            fail(where + keyword + " sprite '" + v + "' is not declared");
          if (kind == VORN_TOK_ALGAE)
            for (const Declaration& d : decls)
              if (d.kind == RES_KIND_SPRITE && d.name == v && (d.hotY <= 0 || d.hotY > d.rect[3]))
                fail(where + "ALGAE sprite '" + v + "' needs its hot spot on its root row (0 < y <= height)");
          if (kind == VORN_TOK_FISH && !packs.ReadFile(v + ".vbm", nullptr))
            fail(where + "FISH model '" + v + ".vbm' is in no pack");
        } else if (*c == 'b') {
          if (v != "true" && v != "false") fail(where + keyword + " flag '" + v + "' is not true or false");
        } else if (!IsNumberToken(t)) {
          fail(where + keyword + " value '" + v + "' is not a number");
        } else if (*c == 'i' && v.find_first_of(".eE") != std::string::npos) {
          fail(where + keyword + " value '" + v + "' is not an integer");
        }
      }
    }
  }
  for (const auto& [name, used] : sections) sectionNames->insert(name);
  for (const char* needed : {"mainmenu", "about", "AquaIntro", "help", "map"})
    if (!sections.count(needed)) fail(std::string("has no section '") + needed + "'");
  if (sections.count("mainmenu")) {
    const std::set<int>& m = sections["mainmenu"];
    for (auto [kind, text] : {std::pair{VORN_TOK_FON, "FON"}, {VORN_TOK_LORVANE, "LORVANE"}, {VORN_TOK_OYSTER, "OYSTER"}})
      if (!m.count(kind)) fail(std::string("section 'mainmenu' has no ") + text + " line");
  }
}

// A level file's mode, told by its entries: hidden-object items are STATIC
// lines, memory cards OYSTER lines; anything else is a match-3 board.
enum class LevelKind { Match3, HiddenObject, Memory, Mixed };

LevelKind KindOfLevel(const char* name, const char* text, int size) {
  bool hog = false, memory = false;
  vornTokenizer t(name, text, size);
  while (t.NextToken() != VORN_TOK_END) {
    hog = hog || t.Kind() == VORN_TOK_STATIC;
    memory = memory || t.Kind() == VORN_TOK_OYSTER;
  }
  if (hog && memory) return LevelKind::Mixed;
  return hog ? LevelKind::HiddenObject : memory ? LevelKind::Memory : LevelKind::Match3;
}

// The hidden-object and memory levels of the level pack, read with the modes'
// own readers: each must parse, carry a positive TIME, a scene of
// "aquariums.vma" and music in a pack, and name only declared sprites; memory
// cards must come in pairs of one kind. Other level kinds are left alone.
void CheckModeLevels(EngineReader& packs, const std::string& runDir, const NameSet& declared,
                     const std::set<std::string>& scenes, std::vector<std::string>* problems) {
  const std::string folder = JoinPath(runDir, "levels");
  if (!IsDirectory(folder)) return;
  for (const std::string& rel : ListFilesBelow(folder)) {
    if (rel.size() < 5 || rel.compare(rel.size() - 4, 4, ".lvl") != 0) continue;
    const std::string name = rel.substr(rel.find_last_of('/') + 1);
    auto fail = [&](const std::string& s) { problems->push_back("level " + name + ": " + s); };
    std::vector<uint8_t> bytes;
    if (!packs.ReadFile(name, &bytes)) {
      fail("is in no pack");
      continue;
    }
    const char* text = reinterpret_cast<const char*>(bytes.data());
    const int size = static_cast<int>(bytes.size());
    const LevelKind kind = KindOfLevel(name.c_str(), text, size);
    if (kind == LevelKind::Match3) continue;  // another mode's level
    if (kind == LevelKind::Mixed) fail("mixes STATIC items and OYSTER cards");
    const bool hog = kind != LevelKind::Memory;
    if (bytes.empty() || bytes.back() != '\n') fail("does not end with a line break");
    if (name.size() > 63) fail("the file name is longer than 63 characters");
    const ModeLevelHeader* header = nullptr;
    auto hogLevel = std::make_unique<HogLevelFile>();
    auto memoryLevel = std::make_unique<MemoryLevelFile>();
    if (hog) {
      if (!ParseHogLevel(name.c_str(), text, size, hogLevel.get())) {
        fail("is refused by the hidden-object reader");
        continue;
      }
      header = &hogLevel->header;
      if (hogLevel->itemCount == 0) fail("has no item");
      for (int i = 0; i < hogLevel->itemCount; ++i)
        if (!declared.count({RES_KIND_SPRITE, hogLevel->items[i].sprite}))
          fail(std::string("STATIC sprite '") + hogLevel->items[i].sprite + "' is not declared");
    } else {
      if (!ParseMemoryLevel(name.c_str(), text, size, memoryLevel.get())) {
        fail("is refused by the memory reader");
        continue;
      }
      header = &memoryLevel->header;
      if (memoryLevel->skippedCards > 0) fail("has OYSTER kinds outside 1 to 8");
      if (memoryLevel->cardCount == 0) fail("has no card");
      int perKind[kMemoryKindCount + 1] = {};
      for (int i = 0; i < memoryLevel->cardCount; ++i) ++perKind[memoryLevel->cards[i].kind];
      for (int k = 1; k <= kMemoryKindCount; ++k)
        if (perKind[k] % 2) fail("OYSTER kind " + std::to_string(k) + " has no pair");
    }
    if (!header->hasTime || header->timeBudgetMs <= 0) fail("has no positive TIME");
    if (!header->hasScene || !scenes.count(header->scene))
      fail(std::string("AQUARIUM '") + header->scene + "' is no section of aquariums.vma");
    if (!header->hasMusic || !packs.ReadFile(header->music, nullptr))
      fail(std::string("MUSIC '") + header->music + "' is in no pack");
  }
}

// Every match-3 "levels/*.lvl", read by the game's own level reader: it parses, has
// a time budget, names a declared music and a scene section, puts pieces and
// covers only on playable cells, has gold to clear, and its BALL quotas leave
// room for a new piece however full the board is.
void CheckLevels(const std::string& runDir, const NameSet& declared,
                 const std::set<std::string>& scenes, std::vector<std::string>* problems) {
  constexpr int32_t kPlayableTile = 47;
  constexpr size_t kLevelFileName = 59;  // "<name>.lvl" within the game's 63
  for (const std::string& rel : ListFilesBelow(runDir)) {
    if (rel.compare(0, 7, "levels/") != 0 || rel.size() < 4 || rel.compare(rel.size() - 4, 4, ".lvl") != 0) continue;
    auto fail = [&](const std::string& s) { problems->push_back(rel + ": " + s); };
    const std::string name = rel.substr(rel.rfind('/') + 1);
    if (name.size() > kLevelFileName) fail("the file name is longer than 59 characters");
    std::string text;
    if (!ReadTextFile(JoinPath(runDir, rel), &text)) {
      fail("cannot be read");
      continue;
    }
    if (KindOfLevel(rel.c_str(), text.data(), static_cast<int>(text.size())) != LevelKind::Match3) continue;
    auto level = std::make_unique<LevelDescription>();
    if (!ParseLevel(rel.c_str(), text.data(), static_cast<int>(text.size()), level.get())) {
      fail("the level reader refuses it");
      continue;
    }
    if (!level->hasTime || level->timeBudgetMs <= 0) fail("has no TIME above 0");
    if (!level->hasMusic || !declared.count({RES_KIND_MUSIC, level->music}))
      fail(std::string("MUSIC '") + level->music + "' is not declared");
    if (!level->hasScene || !scenes.count(level->scene))
      fail(std::string("AQUARIUM '") + level->scene + "' is no section of aquariums.vma");
    if (!level->hasBall || level->balls.count < 1) fail("has no BALL list");
    int playable = 0, gold = 0;
    for (int i = 0; i < kBoardCellCount; ++i) {
      const LevelCell& c = level->cells[i];
      if (c.tile == kPlayableTile) {
        ++playable;
        if (c.gold) ++gold;
      } else if (c.gold || c.stones || c.chain || c.pearl) {
        fail("cell " + std::to_string(i) + " has covers but is not playable");
      }
    }
    for (int i = 0; i < level->pieceCount; ++i)
      if (level->cells[level->pieces[i].cell].tile != kPlayableTile)
        fail("cell " + std::to_string(level->pieces[i].cell) + " has a piece but is not playable");
    if (!gold) fail("has no gold to clear");
    int64_t quota = 0;
    for (int i = 0; i < level->balls.count; ++i) quota += level->balls.quotas[i];
    if (quota <= playable)
      fail("its BALL quotas (" + std::to_string(quota) + ") do not exceed its " + std::to_string(playable) +
           " playable cells");
  }
}

// "level_list.txt", read with the map's own reader: the list ends with a line
// break, holds 1 to 80 blocks that each close, and every level names a game
// mode, a file and a pearl whose bubble (170 rows above) stays on the screen
// of the map scene (depth factor 700).
void CheckLevelList(EngineReader& packs, std::vector<std::string>* problems) {
  auto fail = [&](const std::string& s) { problems->push_back("level_list.txt: " + s); };
  std::vector<uint8_t> bytes;
  if (!packs.ReadFile("level_list.txt", &bytes)) return;  // asked for by the required list
  if (bytes.empty() || bytes.back() != '\n') fail("does not end with a line break");
  const char* text = reinterpret_cast<const char*>(bytes.data());
  const int size = static_cast<int>(bytes.size());
  std::vector<LevelEntry> levels;
  const int n = ParseLevelList(text, size, &levels);
  if (n < 1 || n > 80) fail("holds " + std::to_string(n) + " levels, not 1 to 80");
  int opens = 0, closes = 0;
  vornTokenizer t("level_list.txt", text, size);
  while (t.NextToken() != VORN_TOK_END) {
    opens += t.Kind() == VORN_TOK_OPEN;
    closes += t.Kind() == VORN_TOK_CLOSE;
  }
  if (opens != n || closes != n) fail("has a block that does not open or close with a brace of its own");
  for (int i = 0; i < n; ++i) {
    const LevelEntry& e = levels[static_cast<size_t>(i)];
    const std::string at = "level " + std::to_string(i + 1) + " '" + e.name + "': ";
    if (!e.name[0]) fail(at + "has no name");
    if (e.mode == GAME_MODE_NONE) fail(at + "has no GAME of kind MATH3, HOG or MEMORY");
    if (!e.file[0]) fail(at + "names no level file");
    std::vector<uint8_t> level;
    const std::string file = std::string(e.file) + ".lvl";
    if (e.file[0] && !packs.ReadFile(file, &level)) {
      fail(at + "names '" + file + "', which is in no pack");
    } else if (e.file[0]) {
      const LevelKind kind =
          KindOfLevel(file.c_str(), reinterpret_cast<const char*>(level.data()), static_cast<int>(level.size()));
      const bool same = (e.mode == GAME_MATCH3 && kind == LevelKind::Match3) ||
                        (e.mode == GAME_HOG && kind == LevelKind::HiddenObject) ||
                        (e.mode == GAME_MEMORY && kind == LevelKind::Memory);
      if (!same) fail(at + "is of another kind than its file '" + file + "'");
    }
    const float row = 768.0f - 384.0f / 700.0f * e.pearlY;
    if (e.pearlX < 20 || e.pearlX > 1004 || row < 170 || row > 748)
      fail(at + "has its pearl off the map or too high for the heroine's bubble");
  }
}

// Where a declaration stands, for its problems.
std::string Where(const Declaration& d) {
  return d.script + ":" + std::to_string(d.line) + ": " + ResKindName(d.kind) + " '" + d.name + "'";
}

// Names and their fields: every name is there, reads back as written, fits
// its field, and is the only one of its kind with its hash; the music and
// sound tables are not overfilled.
void CheckDeclaredNames(const std::vector<Declaration>& decls, std::vector<std::string>* problems) {
  auto fail = [&](const std::string& s) { problems->push_back(s); };
  std::map<std::pair<int, uint32_t>, const Declaration*> byHash;
  size_t music = 0, sound = 0;
  for (const Declaration& d : decls) {
    const std::string where = Where(d);
    if (d.name.empty()) fail(where + ": no name");
    if (!d.nameQuoted && d.nameTokenKind != VORN_TOK_WORD)
      fail(where + ": the name is not safe for the tokenizer (it reads as a keyword or number; quote it or rename)");
    if (d.name.size() > kNameField) fail(where + ": the name is longer than 31 characters");
    if (d.kind == RES_KIND_MUSIC && d.name.size() > kMusicNameField) fail(where + ": a music name has at most 11 characters");
    for (const std::string& v : d.unsafeValues)
      fail(where + ": the value of " + v + " is not safe for the tokenizer (quote it)");
    auto [it, fresh] = byHash.insert({{d.kind, HashResourceName(d.name.c_str())}, &d});
    if (!fresh) {
      const Declaration& first = *it->second;
      if (first.name == d.name)
        fail(where + ": declared twice (first at " + first.script + ":" + std::to_string(first.line) + ")");
      else
        fail(where + ": shares its hash with '" + first.name + "' (" + first.script + ":" +
             std::to_string(first.line) + "); only the first is ever found");
    }
    if (d.kind == RES_KIND_MUSIC) ++music;
    if (d.kind == RES_KIND_SOUND) ++sound;
    if (d.kind == RES_KIND_TEXT && !d.textQuoted) fail(where + ": the text is not a quoted string");
  }
  if (music > kMaxMusic) fail("more than 28 MUSIC declarations");
  if (sound > kMaxSound) fail("more than 252 SOUND declarations");
}

// A declaration's FILENAME: there, fitting its field, lower-case, in a pack,
// and (for sounds, music and fonts) a file the engine reads.
void CheckDeclaredFile(EngineReader& packs, const Declaration& d, std::vector<std::string>* problems) {
  auto fail = [&](const std::string& s) { problems->push_back(Where(d) + ": " + s); };
  const size_t field = d.kind == RES_KIND_VAF ? kVafFileField : kNameField;
  if (d.file.empty()) {
    fail("no FILENAME");
    return;
  }
  if (d.file.size() > field) fail("the file name '" + d.file + "' is longer than its field");
  if (HasUpper(d.file)) fail("the file name '" + d.file + "' is not lower-case");
  std::vector<uint8_t> bytes;
  if (!packs.ReadFile(d.file, &bytes)) {
    fail("its file '" + d.file + "' is in no pack");
    return;
  }
  if (d.kind == RES_KIND_SOUND || d.kind == RES_KIND_MUSIC) {
    const std::string why = CheckSoundFile(bytes);
    if (!why.empty()) fail("'" + d.file + "' " + why);
  }
  if (d.kind == RES_KIND_FONT) {
    vornVfntFile glyphs;
    if (bytes.size() != kVfntFileSize || !ReadVfntFile(bytes.data(), bytes.size(), &glyphs))
      fail("'" + d.file + "' is not a VFNT glyph file");
    const std::string page = VfntTextureName(d.file);
    if (!packs.ReadFile(page, nullptr)) fail("its page '" + page + "' is in no pack");
  }
}

// A sprite's or animation's texture is declared, and its RECT and every
// frame lie inside the texture's image.
void CheckSpriteRect(EngineReader& packs, const Declaration& d, const std::map<std::string, std::string>& textureFiles,
                     std::vector<std::string>* problems) {
  auto fail = [&](const std::string& s) { problems->push_back(Where(d) + ": " + s); };
  const auto texture = textureFiles.find(d.texture);
  if (d.texture.empty() || texture == textureFiles.end()) {
    fail("its texture '" + d.texture + "' is not declared");
    return;
  }
  if (d.texture.size() > kNameField) fail("the texture name is longer than 31 characters");
  std::vector<uint8_t> image;
  int iw = 0, ih = 0;
  if (!packs.ReadFile(texture->second, &image) || !PngSize(image, &iw, &ih)) return;  // reported with the texture
  float x = d.rect[0], y = d.rect[1], w = d.rect[2], h = d.rect[3];
  if (w < 1 || h < 1) {
    fail("an empty RECT");
    return;
  }
  if (d.kind == RES_KIND_ANIMATION && d.frames < 1) fail("FRAMES below 1");
  // The last frame's place, by the animation's row rule.
  int n = d.kind == RES_KIND_ANIMATION ? std::max(1, d.frames) - 1 : 0;
  float fx = x + n * w, fy = y;
  if (fx > iw - w) {
    int columns = static_cast<int>(iw / w);
    int first = static_cast<int>((iw - x) / w);
    int rest = n - first;
    fx = columns > 0 ? static_cast<float>(rest % columns) * w : 0;
    fy = y + (columns > 0 ? static_cast<float>(rest / columns + 1) : 0) * h;
  }
  if (x < 0 || y < 0 || x + w > iw || fy + h > ih || fx + w > iw)
    fail("its RECT (or a frame) lies outside the " + std::to_string(iw) + "x" + std::to_string(ih) + " image");
}

// Files and the textures sprites draw from.
void CheckDeclaredFiles(EngineReader& packs, const std::vector<Declaration>& decls, std::vector<std::string>* problems) {
  std::map<std::string, std::string> textureFiles;
  for (const Declaration& d : decls)
    if (d.kind == RES_KIND_TEXTURE && !textureFiles.count(d.name)) textureFiles[d.name] = d.file;
  for (const Declaration& d : decls) {
    if (d.kind == RES_KIND_TEXTURE || d.kind == RES_KIND_SOUND || d.kind == RES_KIND_MUSIC || d.kind == RES_KIND_FONT ||
        d.kind == RES_KIND_VAF)
      CheckDeclaredFile(packs, d, problems);
    if (d.kind == RES_KIND_SPRITE || d.kind == RES_KIND_ANIMATION) CheckSpriteRect(packs, d, textureFiles, problems);
  }
}

// What the code looks up: names by kind, and files by name.
struct WantedNames {
  NameSet names;
  std::set<std::string> files;
};

// One list of "KIND name name ..." lines ("FILE name" for a data file), '#'
// starting a comment.
void ReadRequiredList(const std::string& list, WantedNames* wanted, std::vector<std::string>* problems) {
  std::string text;
  if (!ReadTextFile(list, &text)) {
    problems->push_back("cannot read the list " + list);
    return;
  }
  int lineNo = 0;
  for (std::string_view line : SplitLines(text)) {
    ++lineNo;
    std::vector<std::string> words;
    SplitWords(line, kListWords, &words);
    if (words.empty()) continue;
    const int kind = ResKindFromName(words[0]);
    if (words[0] != "FILE" && kind == 0) {
      problems->push_back(list + ":" + std::to_string(lineNo) + ": unknown kind '" + words[0] + "'");
      continue;
    }
    for (size_t w = 1; w < words.size(); ++w) {
      if (kind == 0)
        wanted->files.insert(words[w]);
      else
        wanted->names.insert({kind, words[w]});
    }
  }
}

// The required lists and the literal lookups in the code.
WantedNames ReadWantedNames(const NameCheckInput& in, std::vector<std::string>* problems) {
  WantedNames wanted;
  for (const std::string& list : in.requiredLists) ReadRequiredList(list, &wanted, problems);
  for (const std::string& dir : in.sourceDirs) ScanSources(dir, &wanted.names, &wanted.files);
  return wanted;
}

NameSet DeclaredNames(const std::vector<Declaration>& decls) {
  NameSet declared;
  for (const Declaration& d : decls) declared.insert({d.kind, d.name});
  return declared;
}

// Every name the code looks up is declared, and every file it reads is in a pack.
void CheckWantedNames(EngineReader& packs, const WantedNames& wanted, const NameSet& declared,
                      std::vector<std::string>* problems) {
  for (const auto& [kind, name] : wanted.names)
    if (!declared.count({kind, name}))
      problems->push_back(std::string(ResKindName(kind)) + " '" + name + "' is looked up by the code but not declared");
  for (const std::string& f : wanted.files)
    if (!packs.ReadFile(f, nullptr)) problems->push_back("file '" + f + "' is read by the code but is in no pack");
}

// Host names: lower-case (the packs look names up lower-cased) and short enough.
void CheckHostNames(const std::string& runDir, std::vector<std::string>* problems) {
  for (const std::string& rel : ListFilesBelow(runDir)) {
    if (rel == "GameName.txt") continue;
    if (HasUpper(rel)) problems->push_back("'" + rel + "' is not lower-case");
    size_t start = 0;
    while (start <= rel.size()) {
      size_t slash = rel.find('/', start);
      if (slash == std::string::npos) slash = rel.size();
      if (slash - start > kHostNameMax) problems->push_back("'" + rel + "' has a name longer than 255 characters");
      start = slash + 1;
    }
  }
}

}  // namespace

std::vector<std::string> RunNameCheck(const NameCheckInput& in) {
  std::vector<std::string> problems;
  if (!FileExists(JoinPath(in.runDir, "GameName.txt"))) problems.push_back("GameName.txt is missing");
  EngineReader packs(in.runDir);
  const std::vector<Declaration> decls = packs.ReadScript(in.script, &problems);
  const NameSet declared = DeclaredNames(decls);
  CheckDeclaredNames(decls, &problems);
  CheckDeclaredFiles(packs, decls, &problems);
  const WantedNames wanted = ReadWantedNames(in, &problems);
  std::set<std::string> scenes;
  CheckScenes(packs, decls, declared, &problems, &scenes);
  CheckModeLevels(packs, in.runDir, declared, scenes, &problems);
  CheckLevels(in.runDir, declared, scenes, &problems);
  CheckLevelList(packs, &problems);
  CheckCampaign(in.runDir, declared, &problems);
  CheckWantedNames(packs, wanted, declared, &problems);
  CheckHostNames(in.runDir, &problems);
  return problems;
}

}  // namespace datagen
