#include "tools/datagen/campaign_check.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <memory>

#include "engine/res/res_items.h"
#include "game/match3/level_file.h"
#include "game/match3/pieces.h"
#include "game/modes/game_mode_code.h"
#include "game/modes/mode_level.h"
#include "game/profile/user_profile.h"
#include "game/screens/level_list.h"
#include "tools/datagen/file_util.h"

namespace datagen {

namespace {

// The map shows the hidden-object comic before this level (0-based).
constexpr int kHogComicLevel = 3;
// Pearls nearer than this on the map's screen cannot be told apart.
constexpr float kPearlGap = 32.0f;
// Stones above this value never break (the board's rule).
constexpr int32_t kLastBreakingStone = 5;

// A name as the game's packs find it: '\' is '/', case is ignored (the made
// data is all lower-case).
bool InSomePack(const std::string& runDir, const char* name) {
  std::string rel;
  for (const char* p = name; *p; ++p)
    rel += *p == '\\' ? '/' : static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
  if (rel.empty()) return false;
  if (FileExists(JoinPath(runDir, rel))) return true;
  for (const char* folder : kPackFolders)
    if (FileExists(JoinPath(JoinPath(runDir, folder), rel))) return true;
  return false;
}

std::string Key(const char* format, int n) {
  char key[64];
  std::snprintf(key, sizeof key, format, n);
  return key;
}

// The match-3 rules: pearls lie under gold, a key or chest comes with the
// crab that takes it (and the crab with something to take), the three are
// never drawn at random, and no gold lies under stones that never break.
void CheckBoard(const LevelDescription& level, const std::string& at, std::vector<std::string>* problems) {
  auto fail = [&](const std::string& s) { problems->push_back(at + s); };
  int crabs = 0, keys = 0, chests = 0;
  for (int i = 0; i < level.pieceCount; ++i) {
    const PieceKind k = static_cast<PieceKind>(level.pieces[i].kind);
    crabs += k == PieceKind::Crab;
    keys += k == PieceKind::Key;
    chests += k == PieceKind::Sunduk;
  }
  if ((keys || chests) && crabs != 1) fail("has a key or chest but not one crab to take it");
  if (crabs && !keys && !chests) fail("has a crab with no key or chest to take");
  for (int i = 0; i < level.balls.count; ++i) {
    const PieceKind k = static_cast<PieceKind>(level.balls.kinds[i]);
    if ((k == PieceKind::Crab || k == PieceKind::Key || k == PieceKind::Sunduk) && level.balls.quotas[i] > 0)
      fail("draws crabs, keys or chests as random pieces (BALL quota above 0)");
  }
  for (int i = 0; i < kBoardCellCount; ++i) {
    const LevelCell& c = level.cells[i];
    if (c.pearl && !c.gold) fail("cell " + std::to_string(i) + " hides a pearl under no gold");
    if (c.gold && c.stones > kLastBreakingStone)
      fail("cell " + std::to_string(i) + " has gold under stones that never break");
  }
}

}  // namespace

void CheckCampaign(const std::string& runDir, const std::set<std::pair<int, std::string>>& declared,
                   std::vector<std::string>* problems) {
  auto fail = [&](const std::string& s) { problems->push_back("campaign: " + s); };
  std::string list;
  if (!ReadTextFile(JoinPath(JoinPath(runDir, "script"), "level_list.txt"), &list)) return;  // the list check tells
  std::vector<LevelEntry> levels;
  const int n = ParseLevelList(list.data(), static_cast<int>(list.size()), &levels);
  if (n != kLevelCount) fail("the level list holds " + std::to_string(n) + " levels, not the profile's 80");
  if (n > kHogComicLevel && levels[kHogComicLevel].mode != GAME_HOG)
    fail("level " + std::to_string(kHogComicLevel + 1) + " follows the hidden-object comic but is no HOG level");

  for (int i = 1; i <= kLevelCount; ++i)
    for (const char* format : {"LevelName_%02d", "MapDialog_Before_Level_%02d"})
      if (!declared.count({RES_KIND_TEXT, Key(format, i)})) fail("TEXT '" + Key(format, i) + "' is not declared");
  if (!declared.count({RES_KIND_TEXT, "MapDialog_After_Level_80"})) fail("TEXT 'MapDialog_After_Level_80' is not declared");

  for (int i = 0; i < n; ++i) {
    const LevelEntry& e = levels[static_cast<size_t>(i)];
    const std::string at = "level " + std::to_string(i + 1) + " '" + e.file + "': ";
    const float row = 768.0f - 384.0f / 700.0f * e.pearlY;
    for (int j = 0; j < i; ++j) {
      const LevelEntry& o = levels[static_cast<size_t>(j)];
      const float orow = 768.0f - 384.0f / 700.0f * o.pearlY;
      if (std::hypot(e.pearlX - o.pearlX, row - orow) < kPearlGap)
        fail(at + "its pearl lies on the pearl of level " + std::to_string(j + 1));
    }
    std::string text;
    if (!ReadTextFile(JoinPath(JoinPath(runDir, "levels"), std::string(e.file) + ".lvl"), &text)) continue;
    const int size = static_cast<int>(text.size());
    const char* music = nullptr;
    auto board = std::make_unique<LevelDescription>();
    auto hog = std::make_unique<HogLevelFile>();
    auto memory = std::make_unique<MemoryLevelFile>();
    if (e.mode == GAME_HOG) {
      if (!ParseHogLevel(e.file, text.data(), size, hog.get())) continue;  // the level check tells
      music = hog->header.music;
      for (int k = 0; k < hog->itemCount; ++k) {
        const HogLevelItem& item = hog->items[k];
        if (item.x < 0 || item.x > 1024 || item.y < 76 || item.y > 768)
          fail(at + "item '" + item.name + "' lies off the screen or under the bar");
      }
    } else if (e.mode == GAME_MEMORY) {
      if (!ParseMemoryLevel(e.file, text.data(), size, memory.get())) continue;
      music = memory->header.music;
      if (memory->cardCount < 4) fail(at + "has fewer than two pairs of cards");
    } else {
      if (!ParseLevel(e.file, text.data(), size, board.get())) continue;
      music = board->music;
      CheckBoard(*board, "campaign: " + at, problems);
    }
    // The game screen streams the MUSIC value as a file name.
    if (!InSomePack(runDir, music)) fail(at + "its MUSIC '" + music + "' is no file in a pack");
  }
}

}  // namespace datagen
