// Drawing the match-3 board: its layers in order, gold standing in for the
// tile at rest, the path's arrows, the floor shadow, and the board wipe.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "match3_mode_fixture.h"

namespace {

// The rest of the board's animations ("aniChain" on "chain.png" is the rig's).
const char kBoardScript[] =
    "TEXTURE t_tile { FILENAME = \"tile.png\" }\n"
    "TEXTURE t_gold { FILENAME = \"gold.png\" }\n"
    "TEXTURE t_stones { FILENAME = \"stones.png\" }\n"
    "TEXTURE t_shine { FILENAME = \"shine.png\" }\n"
    "TEXTURE t_select { FILENAME = \"select.png\" }\n"
    "TEXTURE t_arrow { FILENAME = \"arrow.png\" }\n"
    "ANIMATION aniGmap { TEXTURE = t_tile RECT = 0, 0, 64, 64 HOTSPOT = 32, 32 FRAMES = 47 FPS = 0 }\n"
    "ANIMATION aniGold { TEXTURE = t_gold RECT = 0, 0, 64, 64 HOTSPOT = 32, 32 FRAMES = 2 FPS = 0 }\n"
    "ANIMATION aniKamni { TEXTURE = t_stones RECT = 0, 0, 64, 64 HOTSPOT = 32, 32 FRAMES = 5 FPS = 0 }\n"
    "ANIMATION aniBlesk1 { TEXTURE = t_shine RECT = 0, 0, 64, 64 HOTSPOT = 32, 32 FRAMES = 4 FPS = 10 }\n"
    "ANIMATION aniSelect { TEXTURE = t_select RECT = 0, 0, 64, 64 HOTSPOT = 32, 32 FRAMES = 2 FPS = 10 MODE = LOOP }\n"
    "ANIMATION aniArrow { TEXTURE = t_arrow RECT = 0, 0, 64, 32 HOTSPOT = 32, 16 FRAMES = 1 FPS = 10 MODE = LOOP }\n";

class Match3Draw : public Match3ModeTest {
 protected:
  void SetUp() override {
    for (const char* f : {"tile.png", "gold.png", "stones.png", "shine.png", "select.png"})
      rig.engine.AddTextureFile(f, 512, 512);
    rig.engine.AddTextureFile("arrow.png", 64, 32);
    rig.res.LoadScriptText("board.vrc", kBoardScript, static_cast<int>(std::strlen(kBoardScript)));
    Match3ModeTest::SetUp();  // the mode looks its animations up now
  }
  // The texture file of each quad drawn by the call, in order.
  std::vector<std::string> Layers(const std::function<void()>& draw) {
    rig.engine.quads.clear();
    draw();
    std::vector<std::string> out;
    for (const vornQuad& q : rig.engine.quads) {
      auto it = rig.engine.textures.find(q.tex);
      out.push_back(it == rig.engine.textures.end() ? "?" : it->second.name);
    }
    return out;
  }
  static int Count(const std::vector<std::string>& v, const std::string& s) {
    return static_cast<int>(std::count(v.begin(), v.end(), s));
  }
  static int First(const std::vector<std::string>& v, const std::string& s) {
    return static_cast<int>(std::find(v.begin(), v.end(), s) - v.begin());
  }
  static int Last(const std::vector<std::string>& v, const std::string& s) {
    for (int i = static_cast<int>(v.size()) - 1; i >= 0; --i)
      if (v[static_cast<size_t>(i)] == s) return i;
    return -1;
  }
};

TEST_F(Match3Draw, LayersComeInOrderAndGoldAtRestHidesItsTile) {
  SetBoard({"", "SSS_", "_S"});
  mode->board[At(0, 1)].gold = 1;
  mode->board[At(1, 1)].stones = 1;  // covered: its piece is not drawn
  mode->board[At(2, 1)].chain = 2;
  mode->board[0].tile = 5;  // a decoration tile
  mode->pathLength = mode->ExtendPath(At(1, 2), 0, mode->pathCells, mode->pathDirs);
  const auto layers = Layers([&] { mode->Render(); });
  // Playable tiles: 6, less the gold cell at rest; one decoration tile.
  EXPECT_EQ(Count(layers, "tile.png"), 6);
  EXPECT_EQ(Count(layers, "gold.png"), 1);
  EXPECT_EQ(Count(layers, "shine.png"), 1);
  EXPECT_EQ(Count(layers, "stones.png"), 1);
  EXPECT_EQ(Count(layers, "chain.png"), 1);
  EXPECT_EQ(Count(layers, "select.png"), 1);
  EXPECT_EQ(Count(layers, "arrow.png"), 0);  // the path's only cell has no direction
  EXPECT_LT(Last(layers, "tile.png"), First(layers, "chain.png"));
  EXPECT_LT(First(layers, "gold.png"), First(layers, "shine.png"));
  EXPECT_LT(Last(layers, "stones.png"), First(layers, "chain.png"));
  EXPECT_LT(Last(layers, "chain.png"), First(layers, "select.png"));

  // While the wipe moves the gold, the tile shows under it.
  mode->board[At(0, 1)].dy = -40.0f;
  EXPECT_EQ(Count(Layers([&] { mode->Render(); }), "tile.png"), 7);

  // A hidden board that is not wiping draws nothing.
  mode->shown = false;
  EXPECT_TRUE(Layers([&] { mode->Render(); }).empty());
}

TEST_F(Match3Draw, PathArrowsTurnWithTheirDirection) {
  SetBoard({"", "SS", "_S"});
  int n = mode->ExtendPath(At(0, 1), 0, mode->pathCells, mode->pathDirs);
  n = mode->ExtendPath(At(1, 1), n, mode->pathCells, mode->pathDirs);
  n = mode->ExtendPath(At(1, 2), n, mode->pathCells, mode->pathDirs);
  mode->pathLength = n;
  rig.engine.quads.clear();
  mode->Render();
  std::vector<std::pair<float, float>> arrows;  // bounding box sizes
  for (const vornQuad& q : rig.engine.quads) {
    if (rig.engine.textures[q.tex].name != "arrow.png") continue;
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (const vornVertex& v : q.v) {
      x0 = std::min(x0, v.x), x1 = std::max(x1, v.x);
      y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
    }
    arrows.push_back({x1 - x0, y1 - y0});
  }
  ASSERT_EQ(arrows.size(), 2u);
  EXPECT_NEAR(arrows[0].first, 64.0f, 0.5f);  // right: as drawn
  EXPECT_NEAR(arrows[0].second, 32.0f, 0.5f);
  EXPECT_NEAR(arrows[1].first, 32.0f, 0.5f);  // down: turned a quarter
  EXPECT_NEAR(arrows[1].second, 64.0f, 0.5f);
}

TEST_F(Match3Draw, ShadowBandSpansTheBoardUnderItsFirstPiece) {
  SetBoard({"", "_S"});
  mode->board[At(1, 1)].alpha = 0.5f;
  rig.engine.quads.clear();
  mode->RenderShadow();
  ASSERT_EQ(rig.engine.quads.size(), 1u);
  const vornQuad& q = rig.engine.quads[0];
  float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
  for (const vornVertex& v : q.v) {
    x0 = std::min(x0, v.x), x1 = std::max(x1, v.x);
    y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
  }
  EXPECT_NEAR(x1 - x0, 1024.0f, 0.5f);
  EXPECT_NEAR(y1 - y0, 168.0f, 0.5f);
  EXPECT_NEAR((x0 + x1) / 2, 32.0f + 480.0f, 0.5f);
  EXPECT_NEAR((y0 + y1) / 2, 32.0f + 618.0f, 0.5f);
  EXPECT_EQ(q.v[0].color >> 24, 127u);
}

TEST_F(Match3Draw, WipeOfPatternZeroFillsTheTopRowFirst) {
  SetBoard({"SSSSSSSSSSSSSSSS", "", "", "", "", "", "", "", "", "", "", "SSSSSSSSSSSSSSSS"});
  mode->shown = false;
  input.randomInts = {0};
  mode->Show();
  EXPECT_TRUE(mode->UpdateBoardWipe(1.0f / 60.0f));
  EXPECT_EQ(mode->wipePattern, 0);
  EXPECT_EQ(mode->board[0].alpha, 0.0f);
  int updates = 0, steps = 0;
  auto stepOnce = [&] {
    const float before = mode->wipeStep;
    while (mode->wipeStep == before && mode->wipeRunning) {
      mode->UpdateBoardWipe(1.0f / 60.0f);
      ++updates;
    }
    ++steps;
  };
  for (int i = 0; i < 17; ++i) stepOnce();
  EXPECT_EQ(updates, 34);  // one step every two updates at 60 per second
  EXPECT_NEAR(mode->board[At(5, 0)].alpha, 1.0f, 1e-3f);
  EXPECT_LT(mode->board[At(5, 1)].alpha, 0.95f);
  EXPECT_LT(mode->board[At(5, 11)].alpha, 0.5f);
  while (mode->wipeRunning) stepOnce();
  EXPECT_EQ(steps, 28);
  EXPECT_NEAR(mode->board[At(5, 11)].alpha, 1.0f, 1e-3f);
  EXPECT_EQ(mode->board[At(5, 11)].dy, 0.0f);

  // The next wipe never repeats the pattern in use.
  input.randomInts = {0, 0, 6};
  mode->Hide();
  mode->UpdateBoardWipe(1.0f / 60.0f);
  EXPECT_EQ(mode->wipePattern, 6);
  EXPECT_EQ(mode->board[0].alpha, 1.0f);
}

}  // namespace
