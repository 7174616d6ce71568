// A match-3 mode on the fake engine with its outputs logged, and boards
// written as text grids: one string per row from the top, one character per
// column from the left (missing columns and rows are not playable).
//
//   '.' no tile      '_' playable, empty   'S' Star   'B' UrchinBlue
//   'V' UrchinViolet 'U' Ustrica           'W' Universal (wildcard)
//   'X' Box          'K' Key    'C' chest  'M' Meduza 'O' Monet (coin)
//   'R' Rakuska      'L' UrchinBlack       'b' Bomb   'c' Clock  'g' Groza
//   'P' Plain        'A' Crab
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "game/match3/effect_anims.h"
#include "game/match3/match3_snake.h"
#include "game/profile/profile_files.h"
#include "game/profile/user_profile.h"
#include "support/match3_rig.h"

// The engine the mode reads its input from.
class ModeEngine : public Match3Engine {
 public:
  float mouseX = 0.0f, mouseY = 0.0f;
  bool held = false, pressed = false;
  void GetMousePosition(float* x, float* y) override {
    *x = mouseX;
    *y = mouseY;
  }
  bool WasKeyPressed(int vk) override { return vk == 1 && pressed; }
  bool IsKeyHeld(int vk) override { return vk == 1 && held; }
};

class TestSnake : public cMatch3Snake {
 public:
  std::vector<std::string> sounds;   // samples and sound files, in order
  std::vector<std::string> texts;    // floating texts
  std::vector<int32_t> sceneTypes;   // scene objects added (deleted at once)

  void AddSceneObject(AquaObj* obj) override {
    sceneTypes.push_back(obj->GetType());
    delete obj;
  }
  void PlaySound(const char* name) override { sounds.push_back(name); }
  void PlayOnce(const char* file) override { sounds.push_back(file); }
  void ShowFloatingText(const char* text, float, float, float, float, float, float scale, float) override {
    texts.push_back(std::string(text) + "@" + std::to_string(scale).substr(0, 3));
  }
  int CountSound(const std::string& s) const {
    int n = 0;
    for (const auto& x : sounds) n += x == s;
    return n;
  }
};

inline PieceKind FixtureKind(char ch, bool* piece) {
  *piece = true;
  switch (ch) {
    case 'S': return PieceKind::Star;
    case 'B': return PieceKind::UrchinBlue;
    case 'V': return PieceKind::UrchinViolet;
    case 'U': return PieceKind::Ustrica;
    case 'W': return PieceKind::Universal;
    case 'X': return PieceKind::Box;
    case 'K': return PieceKind::Key;
    case 'C': return PieceKind::Sunduk;
    case 'M': return PieceKind::Meduza;
    case 'O': return PieceKind::Monet;
    case 'R': return PieceKind::Rakuska;
    case 'L': return PieceKind::UrchinBlack;
    case 'b': return PieceKind::Bomb;
    case 'c': return PieceKind::Clock;
    case 'g': return PieceKind::Groza;
    case 'P': return PieceKind::Plain;
    case 'A': return PieceKind::Crab;
    default: *piece = false; return PieceKind::Plain;
  }
}

class Match3ModeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetProfileDefaults(&g_profile);
    g_profile.timeless = 0;
    g_profile.timeLeft = 0.0f;
    mode = std::make_unique<TestSnake>();
    BindEngine(*mode, &input);
  }
  void TearDown() override { mode.reset(); }

  // Puts a board on the mode: covers cleared, pieces at their centres,
  // every cell fully shown, origin (32, 32) (cell 0 spans 0..63).
  void SetBoard(const std::vector<std::string>& rows) {
    for (BoardCell& c : mode->board) c.piece = nullptr;
    mode->pieces->Clear();
    mode->originX = 32.0f;
    mode->originY = 32.0f;
    for (int i = 0; i < kBoardCellCount; ++i) {
      BoardCell& c = mode->board[i];
      c = BoardCell();
      c.alpha = c.scale = 1.0f;
      const int r = i / kBoardColumns, col = i % kBoardColumns;
      const char ch = r < static_cast<int>(rows.size()) && col < static_cast<int>(rows[r].size()) ? rows[r][col] : '.';
      if (ch == '.') continue;
      c.tile = kPlayableTile;
      bool hasPiece = false;
      const PieceKind k = FixtureKind(ch, &hasPiece);
      if (!hasPiece) continue;
      c.piece = mode->pieces->Create(static_cast<int32_t>(k));
      c.piece->SetPosition(mode->CellX(i), mode->CellY(i));
    }
    mode->shown = true;
  }
  // The BALL list of new pieces.
  void SetBalls(std::vector<std::pair<PieceKind, int>> list) {
    mode->balls = BallList();
    for (auto& [k, q] : list) {
      mode->balls.kinds[mode->balls.count] = static_cast<int32_t>(k);
      mode->balls.quotas[mode->balls.count] = q;
      ++mode->balls.count;
    }
  }
  // The board as a grid again ('_' playable and empty).
  std::vector<std::string> Grid(int rows) const {
    static const char kChars[] = "PWXAMORKCSLBVUbcg";
    std::vector<std::string> out;
    for (int r = 0; r < rows; ++r) {
      std::string row;
      for (int c = 0; c < kBoardColumns; ++c) {
        const BoardCell& b = mode->board[r * kBoardColumns + c];
        if (b.tile != kPlayableTile) row += '.';
        else if (!b.piece) row += '_';
        else row += kChars[static_cast<int>(b.piece->GetKind())];
      }
      while (!row.empty() && row.back() == '.') row.pop_back();
      out.push_back(row);
    }
    return out;
  }
  // The cell's centre in screen pixels (origin (32, 32)).
  static float X(int cell) { return 32.0f + 64.0f * static_cast<float>(cell % kBoardColumns); }
  static float Y(int cell) { return 32.0f + 64.0f * static_cast<float>(cell / kBoardColumns); }
  static int At(int col, int row) { return row * kBoardColumns + col; }

  Match3Rig rig;
  ModeEngine input;
  std::unique_ptr<TestSnake> mode;
};
