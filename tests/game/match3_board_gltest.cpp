// A demo match-3 board drawn from the demo data by the OpenGL device and read
// back: the board shows after its wipe, gold at rest stands in for its tile,
// a chain cover lies over its piece, a gliding piece is drawn between cells,
// and the floor shadow darkens row by row.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/res/res_mgr.h"
#include "game/app/app_globals.h"
#include "game/match3/match3_snake.h"
#include "game/profile/profile_files.h"
#include "game/profile/user_profile.h"
#include "support/gl_engine.h"

namespace {

namespace fs = std::filesystem;

constexpr uint32_t kWater = 0x10507A;

int Light(uint32_t c) { return (((c >> 16) & 255) + ((c >> 8) & 255) + (c & 255)) / 3; }

// How many pixels of a cell-sized box differ between two frames.
int Differing(const GlEngine& g, const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int cx, int cy) {
  int n = 0;
  for (int y = cy - 30; y < cy + 30; ++y)
    for (int x = cx - 30; x < cx + 30; ++x) n += g.At(a, x, y) != g.At(b, x, y);
  return n;
}

TEST(Match3BoardGl, DemoBoardDrawsItsLayersAndShadow) {
  const fs::path run = fs::path(NEREON_BINARY_DIR) / "run";
  if (!fs::is_regular_file(run / "levels" / "reef1.lvl")) GTEST_SKIP() << "the build has not made the demo data";
  GlEngine g;
  START_OR_SKIP(g, 1024, 768);
  for (const char* folder : {"", "data", "script", "image", "sound", "levels"})
    ASSERT_TRUE(g.vorn->AddPack((run / folder).string().c_str(), false)) << folder;
  auto res = std::make_unique<vornResMgr>("lorvane.vrc");
  g_resMgr = res.get();
  SetProfileDefaults(&g_profile);
  g_profile.puzzleHintsShown = 0x1FFFF;
  {
    cMatch3Snake mode;
    ASSERT_TRUE(mode.LoadLevel("reef1"));
    mode.Show();
    for (int i = 0; i < 200 && mode.UpdateBoardWipe(1.0f / 60.0f); ++i) {
    }
    ASSERT_FALSE(mode.wipeRunning);
    auto frame = [&](bool shadow) {
      EXPECT_TRUE(g.vorn->BeginScene(nullptr));
      g.vorn->ClearTarget(0xFF000000u | kWater);
      if (shadow) mode.RenderShadow();
      mode.Render();
      g.vorn->EndScene();
      return g.Read();
    };
    if (const char* out = std::getenv("NEREON_MATCH3_SHOT")) {
      frame(true);
      g.vorn->SaveScreenshot(out);
    }
    const std::vector<uint32_t> base = frame(false);
    // A cell no tuple names stays water; a playable one does not.
    int gold = -1, plain = -1;
    for (int i = 0; i < kBoardCellCount; ++i) {
      const BoardCell& c = mode.board[i];
      if (c.tile != kPlayableTile || !c.piece || c.stones || c.chain) continue;
      if (c.gold == 1 && gold < 0) gold = i;
      if (c.gold == 0 && plain < 0) plain = i;
    }
    ASSERT_GE(gold, 0);
    ASSERT_GE(plain, 0);
    EXPECT_EQ(mode.board[0].tile, 0);
    EXPECT_EQ(g.At(base, 10, 10), kWater);
    EXPECT_NE(g.At(base, static_cast<int>(mode.CellX(plain)) + 16, static_cast<int>(mode.CellY(plain)) + 16), kWater);

    // Gold at rest: clearing it shows the tile instead.
    mode.board[gold].gold = 0;
    const std::vector<uint32_t> noGold = frame(false);
    EXPECT_GT(Differing(g, base, noGold, static_cast<int>(mode.CellX(gold)), static_cast<int>(mode.CellY(gold))), 200);
    mode.board[gold].gold = 1;

    // A chain cover over the piece.
    mode.board[plain].chain = 1;
    const std::vector<uint32_t> chained = frame(false);
    EXPECT_GT(Differing(g, base, chained, static_cast<int>(mode.CellX(plain)), static_cast<int>(mode.CellY(plain))), 200);
    mode.board[plain].chain = 0;

    // A piece half-way to the next cell is drawn between the two.
    cGameObj* p = mode.board[plain].piece;
    p->Step(PieceDirection::Down, false);
    for (int i = 0; i < 3; ++i) p->Update(1.0f / 60.0f);
    const float y = p->GetPosition().y;
    EXPECT_GT(y, mode.CellY(plain) + 20.0f);
    EXPECT_LT(y, mode.CellY(plain) + 44.0f);
    const std::vector<uint32_t> gliding = frame(false);
    EXPECT_GT(Differing(g, base, gliding, static_cast<int>(mode.CellX(plain)), static_cast<int>(mode.CellY(plain)) + 32), 200);

    // The shadow band under the board darkens towards its lower rows.
    EXPECT_TRUE(g.vorn->BeginScene(nullptr));
    g.vorn->ClearTarget(0xFF000000u | kWater);
    mode.RenderShadow();
    g.vorn->EndScene();
    const std::vector<uint32_t> shadow = g.Read();
    const int sx = static_cast<int>(mode.CellX(plain));
    const int column = plain % kBoardColumns;
    int firstRow = -1, lastRow = -1;
    for (int r = 0; r < kBoardRows; ++r) {
      if (!mode.IsPlayable(r * kBoardColumns + column)) continue;
      if (firstRow < 0) firstRow = r;
      lastRow = r;
    }
    ASSERT_GT(lastRow, firstRow + 2);
    // 12 texel rows stretched 14 times, centred 618 below the origin.
    const int top = static_cast<int>(mode.originY + 618.0f - 84.0f);
    auto bandY = [&](int r) { return std::min(top + 14 * r + 7, 767); };
    const int high = Light(g.At(shadow, sx, bandY(firstRow)));
    const int low = Light(g.At(shadow, sx, bandY(lastRow)));
    EXPECT_LT(low, high);
    EXPECT_LT(low, Light(kWater) - 10);
    EXPECT_EQ(g.At(shadow, 5, bandY(lastRow)), kWater);  // no playable cell in column 0

    // Once a hide wipe has ended the board draws nothing.
    mode.Hide();
    for (int i = 0; i < 200 && mode.UpdateBoardWipe(1.0f / 60.0f); ++i) {
    }
    const std::vector<uint32_t> hidden = frame(false);
    EXPECT_EQ(Differing(g, hidden, std::vector<uint32_t>(hidden.size(), 0xFF000000u | kWater), sx,
                        static_cast<int>(mode.CellY(plain))),
              0);
  }
  g_resMgr = nullptr;
  res.reset();
}

}  // namespace
