/*
 * Draws the board and runs the wipe that brings it in or takes it away. UpdateBoardWipe writes
 * alpha, scale and offset into each cell, and Render reads them back, so drawing itself holds no
 * wipe state. Render goes from back to front in separate passes over all cells, which keeps a
 * shifted piece from being hidden by a neighbour's tile. The tile, gold, stone and chain
 * animations are shared between cells, so their frame and colour are set before each draw.
 */
#include <cmath>

#include "engine/core/tick_count.h"
#include "engine/draw/animation.h"
#include "engine/draw/batch_types.h"
#include "engine/draw/sprite.h"
#include "game/gui/dialog.h"
#include "game/match3/board_wipe.h"
#include "game/match3/effect_anims.h"
#include "game/match3/match3_snake.h"
#include "game/match3/ripple.h"
#include "game/match3/white_alpha.h"

namespace {

constexpr uint32_t kShinePeriodMs = 20000;
constexpr int kManyGoldCells = 10;
constexpr float kHighlightAlpha = 111.0f;
// About 1/255: turns a ramp value of 0 to 255 into 0 to 1.
constexpr float kRampToAlpha = 0.0039215f;
constexpr float kPi = 3.14159265f;

void DrawFrame(vornAnimation* a, int frame, uint32_t color, float x, float y) {
  if (!a) return;
  a->SetFrame(frame);
  a->SetColor(color, -1);
  a->Draw(x, y);
}

// The arrow points right at rotation 0.
bool ArrowAngle(int32_t dir, float* angle) {
  // Screen y grows downwards, so up is the negative quarter turn. For a direction that is none of
  // the four, the angle is left untouched.
  switch (dir) {
    case PATH_UP: *angle = -kPi / 2.0f; return true;
    case PATH_RIGHT: *angle = 0.0f; return true;
    case PATH_DOWN: *angle = kPi / 2.0f; return true;
    case PATH_LEFT: *angle = kPi; return true;
    default: return false;
  }
}

}  // namespace

void cMatch3Snake::Render() {
  // A hidden board is still drawn while its wipe is running or about to start.
  if (!shown && !wipeRunning && !wipeRequested) return;

  for (int i = 0; i < kBoardCellCount; ++i) {
    const BoardCell& c = board[i];
    if (c.tile != 0 && c.tile != kPlayableTile) DrawFrame(tileAnim, c.tile - 1, WhiteAlpha(c.alpha), CellX(i), CellY(i));
  }
  for (int i = 0; i < kBoardCellCount; ++i) {
    const BoardCell& c = board[i];
    const float x = CellX(i), y = CellY(i);
    const uint32_t color = WhiteAlpha(c.alpha);
    // At rest the gold image stands in for the tile; while the wipe moves
    // the gold the tile shows under it.
    if (c.tile == kPlayableTile && !(c.gold != 0 && c.dy == 0.0f)) DrawFrame(tileAnim, kPlayableTile - 1, color, x, y);
    if (c.gold != 0) {
      DrawFrame(goldAnim, c.gold - 1, color, x + c.dx, y + c.dy);
      // The shine is left out during the wipe because it is drawn at the plain cell position,
      // without the wipe's offset.
      if (!wipeRunning && shineAnim) {
        shineAnim->SetColor(color, -1);
        shineAnim->Draw(x, y);
      }
    }
    if (c.stones != 0) DrawFrame(stonesAnim, c.stones - 1, color, x + c.dx, y + c.dy);
  }

  auto onTop = [](PieceKind k) { return k == PieceKind::Crab || k == PieceKind::Sunduk; };
  for (int i = 0; i < kBoardCellCount; ++i) {
    BoardCell& c = board[i];
    // A covered piece is not drawn at all. Crabs and chests wait for a later pass, which puts them
    // over chains and path marks.
    if (!c.piece || c.stones != 0 || onTop(c.piece->GetKind())) continue;
    c.piece->SetAlpha(static_cast<int>(AlphaByte(255.0f * c.alpha)));
    c.piece->Render(c.dx, c.dy + ripple->GetOffset(i));
  }

  // Goes backwards so that where two chain images overlap, the cell with the lower index ends up
  // on top.
  for (int i = kBoardCellCount - 1; i >= 0; --i) {
    const BoardCell& c = board[i];
    if (c.chain <= 0 || !chainAnim) continue;
    chainAnim->SetFrame(c.chain - 1);
    chainAnim->SetColor(WhiteAlpha(c.alpha), -1);
    chainAnim->DrawTransformed(CellX(i) + c.dx / 2.0f, CellY(i) + c.dy / 2.0f, 0.0f, c.scale, c.scale);
  }

  // The highlight is drawn for any board cell, the arrow only for a real direction. The last path
  // cell has PATH_NONE and so shows a highlight alone.
  auto mark = [&](int cell, int32_t dir) {
    if (!IsBoardCell(cell)) return;
    const float x = CellX(cell), y = CellY(cell);
    if (selectAnim) {
      selectAnim->SetColor(WhiteAlpha255(kHighlightAlpha), -1);
      selectAnim->Draw(x, y);
    }
    float angle = 0.0f;
    if (arrowAnim && ArrowAngle(dir, &angle)) {
      arrowAnim->SetColor(0xFFFFFFFFu, -1);
      arrowAnim->DrawTransformed(x, y, angle, 1.0f, 1.0f);
    }
  };
  if (hintArrowsShown)
    for (int i = 0; i < hintChain.length && i < kBoardCellCount; ++i)
      if (hintChain.dirs[i] != PATH_NONE) mark(hintChain.cells[i], hintChain.dirs[i]);
  // Every path cell is highlighted, the top-left one too.
  if (!wipeRunning)
    for (int i = 0; i < pathLength && i < kMaxPath; ++i) mark(pathCells[i], pathDirs[i]);

  for (int i = 0; i < kBoardCellCount; ++i) {
    BoardCell& c = board[i];
    if (!c.piece || c.stones != 0 || !onTop(c.piece->GetKind())) continue;
    c.piece->SetAlpha(static_cast<int>(AlphaByte(255.0f * c.alpha)));
    c.piece->Render(c.dx, c.dy);
  }

  effects->RenderAll();
  // The dialog comes last, over everything, and fades together with the last board cell.
  dialog->Render(board[kBoardCellCount - 1].alpha);
}

void cMatch3Snake::RenderShadow() {
  if (!EnsureShadow()) return;
  // The shadow takes its alpha from the first cell that holds a piece. On a board without pieces
  // it keeps the colour of the previous draw.
  for (const BoardCell& c : board) {
    if (!c.piece) continue;
    shadowSprite->SetColor(WhiteAlpha(c.alpha), -1);
    break;
  }
  shadowSprite->hotX = 8.0f;
  shadowSprite->hotY = 6.0f;
  shadowSprite->DrawTransformed(originX + 480.0f, originY + 618.0f, 0.0f, 64.0f, 14.0f);
}

void cMatch3Snake::UpdateShine() {
  if (!shineAnim) return;
  int gold = 0;
  for (const BoardCell& c : board)
    if (c.gold != 0) ++gold;
  // With few gold cells the shine starts again as soon as it stops. With 10 or more, a new run
  // also has to wait for the 20 second timer. A running shine takes this branch at any count, so
  // it is not started over.
  if (gold >= kManyGoldCells || shineAnim->playing) {
    if (vornTickCount() - shineTimer.start > shineTimer.period) {
      shineTimer.Restart(kShinePeriodMs);
      if (!shineAnim->playing) shineAnim->Play();
    }
  } else {
    shineAnim->Play();
  }
}

// Starts a requested wipe or advances the running one, and returns whether it is still going on.
// The flag shown picks the direction: set, the cells drop in from above; clear, they fade out.
bool cMatch3Snake::UpdateBoardWipe(float dt) {
  if (wipeRequested) {
    const float start = shown ? 0.0f : 1.0f;
    for (BoardCell& c : board) {
      c.alpha = c.scale = start;
      c.dx = c.dy = 0.0f;
    }
    // Bounded: a generator that keeps repeating the pattern in use gives way.
    int next = wipePattern;
    // Tries for a pattern other than the last. Should that fail, or should the value be out of
    // range, the next one in turn is used, wrapping from the last to 0.
    for (int tries = 0; tries < 1000 && next == wipePattern; ++tries)
      next = m_engine ? m_engine->RandomInt(0, kBoardWipePatternCount - 1) : (wipePattern + 1);
    if (next == wipePattern || next < 0 || next >= kBoardWipePatternCount) next = (wipePattern + 1) % kBoardWipePatternCount;
    wipePattern = next;
    wipeStep = 0.0f;
    wipeClock = 0.0f;
    wipeRunning = true;
    wipeRequested = false;
  } else if (wipeRunning) {
    // At most one step per call, and the remainder is dropped. At 60 frames a second the clock
    // reads 0.67, then 1.33, so a step is taken every second frame.
    wipeClock += 40.0f * dt;
    if (wipeClock > 1.0f) {
      wipeClock = 0.0f;
      const int step = static_cast<int>(wipeStep);
      for (int i = 0; i < kBoardCellCount; ++i) {
        BoardCell& c = board[i];
        // Steps since this cell's own start: below 0 it waits, 0 to 16 index the ramp, above 16 it
        // is done.
        const int d = step - BoardWipeDelay(wipePattern, i);
        if (shown) {
          if (d < 0) {
            c.alpha = c.scale = 0.0f;
          } else if (d <= 16) {
            // A ramp value of 255 means in place: alpha and scale about 1, offset 0. A value of 0
            // means invisible, double size and 255 above the cell.
            const float r = static_cast<float>(BoardWipeRamp[static_cast<size_t>(d)]);
            c.alpha = r * kRampToAlpha;
            c.scale = 2.0f - r * kRampToAlpha;
            c.dy = r - 255.0f;
          } else {
            c.alpha = c.scale = 1.0f;
            c.dy = 0.0f;
          }
        } else {
          if (d < 0) {
            c.alpha = c.scale = 1.0f;
          } else if (d <= 16) {
            // Alpha reads the ramp backwards while the offset reads it forwards, so one table
            // serves both directions.
            c.alpha = static_cast<float>(BoardWipeRamp[static_cast<size_t>(16 - d)]) * kRampToAlpha;
            c.scale = 1.0f;
            c.dy = static_cast<float>(BoardWipeRamp[static_cast<size_t>(d)]);
          } else {
            c.alpha = c.scale = 0.0f;
          }
        }
      }
      wipeStep += 1.0f;
      // If the largest delay is 20, step 36 is the last one handled. A cell with that delay
      // therefore ends on ramp entry 16, not on the exact values of the last branch.
      if (wipeStep > static_cast<float>(BoardWipeLargest(wipePattern) + 16)) wipeRunning = false;
    }
  }
  return wipeRunning;
}
