// The match-3 mode's life cycle: loading levels, the board snapshot kept in
// the profile, the result, and a whole level played to a win over the real
// engine with the mouse driven through its event queue.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/vorn_impl.h"
#include "match3_mode_fixture.h"
#include "support/game_gui_rig.h"

namespace {

const char kLevel[] =
    "title text before the block is skipped\n"
    "LEVEL 1 {\n"
    "  MUSIC \"m.ogg\" AQUARIUM reef TIME 90 POSITIONS 100 50\n"
    "  BALL { 7 0 9 10 11 10 }\n"
    "  CELL { 0 0 47 1 1 0 0 0   1 0 47 0 2 1 0 0   2 0 47 2 0 0 2 0   3 0 47 1 3 0 0 1\n"
    "         4 0 12 0 0 0 0 0 }\n"
    "}\n";

class Match3Mode : public Match3ModeTest {};

TEST_F(Match3Mode, LoadLevelBuildsTheBoardAndSetsTheProfile) {
  input.AddFile("lvl1.lvl", kLevel);
  // Cell 1 asks for a random listed piece: the key is at its quota, so the
  // second draw (entry 2) decides.
  input.randomInts = {0, 2};
  ASSERT_TRUE(mode->LoadLevel("lvl1"));
  EXPECT_EQ(input.packBuffersOut, 0);
  EXPECT_EQ(g_profile.timeBudget, 90000);
  EXPECT_EQ(g_profile.timeLeft, 90000.0f);
  EXPECT_STREQ(g_profile.music, "m.ogg");
  EXPECT_STREQ(g_profile.scene, "reef");
  EXPECT_EQ(mode->originX, 100.0f);
  EXPECT_EQ(mode->KindAt(0), PieceKind::Key);
  EXPECT_EQ(mode->KindAt(1), PieceKind::UrchinBlue);
  EXPECT_EQ(mode->board[2].piece, nullptr);  // ball 0: no piece
  ASSERT_NE(mode->board[3].piece, nullptr);
  EXPECT_EQ(mode->board[1].stones, 1);
  EXPECT_EQ(mode->board[2].gold, 2);
  EXPECT_EQ(mode->board[2].chain, 2);
  EXPECT_EQ(mode->board[3].pearl, 1);
  EXPECT_EQ(mode->board[4].tile, 12);
  EXPECT_FALSE(mode->IsPlayable(4));
  EXPECT_EQ(mode->board[1].piece->GetPosition().x, 164.0f);
  EXPECT_EQ(mode->board[1].piece->GetPosition().y, 50.0f);
  EXPECT_EQ(mode->pieces->Count(), 3);
}

TEST_F(Match3Mode, ALevelThatCannotBeLoadedLeavesTheBoardAndSaysSo) {
  input.AddFile("lvl1.lvl", kLevel);
  input.AddFile("bad.lvl", "LEVEL 1 { CELL { 16 0 47 1 0 0 0 0 } }");
  ASSERT_TRUE(mode->LoadLevel("lvl1"));
  const std::string longName(70, 'a');
  for (const char* name : {"missing", "bad", longName.c_str()}) {
    SCOPED_TRACE(name);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(mode->LoadLevel(name));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(err.empty());
    EXPECT_EQ(mode->pieces->Count(), 3);
    EXPECT_EQ(mode->KindAt(0), PieceKind::Key);
    EXPECT_EQ(input.packBuffersOut, 0);
  }
}

TEST_F(Match3Mode, SnapshotRoundTripRestoresAnUnfinishedBoard) {
  input.AddFile("lvl1.lvl", kLevel);
  input.randomInts = {0, 2};
  ASSERT_TRUE(mode->LoadLevel("lvl1"));
  // Play changed the board: a cover hit, and cell 3 cleared with its
  // refill still pending.
  mode->board[1].stones = 2;
  mode->pieces->Remove(mode->board[3].piece);
  mode->board[3].piece = nullptr;
  mode->board[3].flow = FlowSpawn;
  g_profile.timeLeft = 1234.0f;
  input.randomInts = {1};  // the refill: a Star
  mode->SaveState();
  EXPECT_EQ(g_profile.savedGame, 1);
  const SavedCell& s3 = g_profile.savedBoard[3];
  EXPECT_EQ(s3.kind, static_cast<int32_t>(PieceKind::Star));  // refilled before saving
  EXPECT_EQ(g_profile.savedBoard[1].stones, 2);
  EXPECT_EQ(g_profile.savedBoard[2].kind, 0);
  EXPECT_EQ(g_profile.savedBoard[4].kind, 0);

  // The record's bytes: cell i at 0x4FC + 20 i, little-endian.
  std::vector<uint8_t> bytes(kUserProfileFileSize);
  EncodeUserProfile(g_profile, bytes.data());
  auto word = [&](size_t at) {
    return static_cast<int32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | bytes[at + 3] << 24);
  };
  EXPECT_EQ(word(0x4FC + 20 * 1 + 8), 2);                                      // stones
  EXPECT_EQ(word(0x4FC + 20 * 2 + 4), 2);                                      // gold
  EXPECT_EQ(word(0x4FC + 20 * 3 + 16), static_cast<int32_t>(PieceKind::Star));  // kind

  // A fresh mode loads the level and applies the snapshot; the time left
  // stays as saved.
  mode = std::make_unique<TestSnake>();
  BindEngine(*mode, &input);
  ASSERT_TRUE(mode->LoadLevel("lvl1"));
  EXPECT_EQ(g_profile.timeLeft, 1234.0f);
  EXPECT_EQ(mode->KindAt(0), PieceKind::Key);
  EXPECT_EQ(mode->KindAt(3), PieceKind::Star);
  EXPECT_EQ(mode->board[1].stones, 2);
  EXPECT_EQ(mode->board[2].chain, 2);
  EXPECT_EQ(mode->board[3].pearl, 1);
  EXPECT_EQ(mode->board[3].piece->GetPosition().x, 100.0f + 3 * 64.0f);
  EXPECT_EQ(mode->pieces->Count(), 3);

  // Without the flag the level's own board and budget come back.
  g_profile.savedGame = 0;
  ASSERT_TRUE(mode->LoadLevel("lvl1"));
  EXPECT_EQ(g_profile.timeLeft, 90000.0f);
}

TEST_F(Match3Mode, ASnapshotFromABrokenProfileStaysOnTheBoard) {
  input.AddFile("lvl1.lvl", kLevel);
  g_profile.savedGame = 1;
  g_profile.savedBoard[0] = {7, 9, -4, 99, 99};
  g_profile.savedBoard[1] = {0, 0, 0, 0, -1};
  g_profile.savedBoard[4] = {0, 0, 0, 0, 9};  // not playable: no piece
  ASSERT_TRUE(mode->LoadLevel("lvl1"));
  EXPECT_EQ(mode->board[0].piece, nullptr);
  EXPECT_EQ(mode->board[0].gold, 2);
  EXPECT_EQ(mode->board[0].chain, 3);
  EXPECT_EQ(mode->board[0].stones, 0);
  EXPECT_EQ(mode->board[0].pearl, 0);
  EXPECT_EQ(mode->board[1].piece, nullptr);
  EXPECT_EQ(mode->board[4].piece, nullptr);
  EXPECT_EQ(mode->pieces->Count(), 0);
}

TEST_F(Match3Mode, ResultWaitsForTheBoardToStop) {
  SetBoard({"SS"});
  mode->board[0].gold = 1;
  EXPECT_EQ(mode->GetResult(), GAME_RUNNING);
  mode->board[0].gold = 0;
  mode->moving = true;
  EXPECT_EQ(mode->GetResult(), GAME_RUNNING);
  mode->moving = false;
  EXPECT_EQ(mode->GetResult(), GAME_WON);
  mode->crabLost = true;
  EXPECT_EQ(mode->GetResult(), GAME_LOST);
}

TEST_F(Match3Mode, SlotsOfTheSceneAndTheScreen) {
  vornVec3 v;
  mode->GetPosition(v);
  EXPECT_EQ(v.x, 512.0f);
  EXPECT_EQ(v.y, 680.0f);
  EXPECT_EQ(v.z, 350.0f);
  mode->GetBounds(v);
  EXPECT_EQ(v.x, 64.0f);
  EXPECT_EQ(v.y, 960.0f);
  EXPECT_EQ(v.z, 600.0f);
  EXPECT_EQ(mode->GetType(), AQUA_GAME_MODE);
  EXPECT_EQ(mode->GetMode(), GAME_MATCH3);
  EXPECT_FALSE(mode->IsDead());
  EXPECT_FALSE(mode->IsShown());
  mode->Show();
  EXPECT_TRUE(mode->IsShown());
  EXPECT_TRUE(mode->wipeRequested);
  mode->Hide();
  EXPECT_FALSE(mode->IsShown());
}

// ---- a whole level on the real engine

// Six by three cells with gold on the middle row, two kinds of piece.
const char kSmallLevel[] =
    "LEVEL 1 {\n"
    "  TIME 120 POSITIONS 352 288\n"
    "  BALL { 9 100 11 100 }\n"
    "  CELL {\n"
    "    1 1 47 0 1 0 0 0  2 1 47 0 1 0 0 0  3 1 47 0 1 0 0 0  4 1 47 0 1 0 0 0  5 1 47 0 1 0 0 0  6 1 47 0 1 0 0 0\n"
    "    1 2 47 1 1 0 0 0  2 2 47 1 1 0 0 0  3 2 47 1 1 0 0 0  4 2 47 1 1 0 0 0  5 2 47 1 1 0 0 0  6 2 47 1 1 0 0 0\n"
    "    1 3 47 0 1 0 0 0  2 3 47 0 1 0 0 0  3 3 47 0 1 0 0 0  4 3 47 0 1 0 0 0  5 3 47 0 1 0 0 0  6 3 47 0 1 0 0 0\n"
    "  }\n"
    "}\n";

class Match3SeededRun : public GameGuiRig {
 protected:
  struct Outcome {
    std::string board;
    int score = 0;
    int moves = 0;
    GameResult result = GAME_RUNNING;
  };

  Outcome Play(unsigned seed, const char* level = "small", int maxMoves = 300) {
    Outcome out;
    SetProfileDefaults(&g_profile);
    g_profile.puzzleHintsShown = 0x1FFFF;
    e->SeedRandom(seed);
    TestSnake mode;
    EXPECT_TRUE(mode.LoadLevel(level));
    mode.Show();
    AquaList scene;
    constexpr float kStep = 1.0f / 60.0f;  // fixed: the run must not hang on frame timing
    auto tick = [&](int, int) {
      mode.Update(kStep, scene);
      mode.UpdateGame(kStep);
    };
    for (int move = 0; move < maxMoves && mode.GetResult() == GAME_RUNNING; ++move) {
      // Wait for a still board with a chain on offer.
      // Wait for a still board with a fresh chain on offer.
      for (int i = 0; i < 600; ++i) {
        RunQuietFrames(1, [&](int) { tick(0, 0); });
        if (!mode.moving && !mode.wipeRunning && mode.bestChain.length >= 3) break;
      }
      if (mode.GetResult() != GAME_RUNNING) break;
      const ChainRecord chain = mode.bestChain;
      if (chain.length < 3) break;
      std::vector<GuiFrame> frames;
      auto centre = [&](int cell) {
        return MoveTo(static_cast<int>(mode.CellX(cell)), static_cast<int>(mode.CellY(cell)));
      };
      frames.push_back({centre(chain.cells[0]), Press()});
      for (int i = 1; i < chain.length; ++i) frames.push_back({centre(chain.cells[i])});
      frames.push_back({Release()});
      const int before = g_profile.levelScore;
      RunFrames(frames, tick);
      EXPECT_GT(g_profile.levelScore, before) << "move " << move << " cleared nothing";
      ++out.moves;
    }
    for (int i = 0; i < 600; ++i) {
      RunQuietFrames(1, [&](int) { tick(0, 0); });
      if (!mode.moving) break;
    }
    out.result = mode.GetResult();
    out.score = g_profile.levelScore;
    for (int i = 0; i < kBoardCellCount; ++i)
      out.board += mode.board[i].piece ? static_cast<char>('a' + static_cast<int>(mode.board[i].piece->GetKind()))
                                       : (mode.IsPlayable(i) ? '_' : '.');
    return out;
  }
};

TEST_F(Match3SeededRun, DraggingOfferedChainsWinsTheLevelTheSameWayTwice) {
  {
    std::ofstream f(folder + "/small.lvl", std::ios::binary);
    f << kSmallLevel;
  }
  const Outcome first = Play(20261219);
  EXPECT_EQ(first.result, GAME_WON);
  EXPECT_GT(first.moves, 0);
  // Each of the six gold cells paid 5.
  EXPECT_GE(first.score, 6 * 5);
  EXPECT_EQ(first.board.find('_'), std::string::npos);  // refilled
  const Outcome second = Play(20261219);
  EXPECT_EQ(second.board, first.board);
  EXPECT_EQ(second.score, first.score);
  EXPECT_EQ(second.moves, first.moves);
  // The engine's generator is what decides: another seed, another game.
  const Outcome other = Play(7);
  EXPECT_EQ(other.result, GAME_WON);
  EXPECT_NE(other.board, first.board);
}

TEST_F(Match3SeededRun, ADemoLevelIsWonByDraggingOfferedChains) {
  {
    std::ifstream in(std::string(NEREON_SOURCE_DIR) + "/data/levels/reef1.lvl", std::ios::binary);
    ASSERT_TRUE(in.good());
    std::ofstream out(folder + "/reef1.lvl", std::ios::binary);
    out << in.rdbuf();
  }
  const Outcome first = Play(424242, "reef1", 600);
  EXPECT_EQ(first.result, GAME_WON);
}

}  // namespace
