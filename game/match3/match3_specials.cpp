/*
 * Carries out the special pieces of the board (bombs, clocks, storms, the crab with its key and
 * chest) and picks the tutorial bubbles. The blasts and strikes go through ClearPiece and, when it
 * reports success, mark the cell with FlowSpawn so that the refill gives it a new piece. A crab
 * cleared by a bomb sets crabLost, which GetResult turns into a lost game. The crab and tutorial
 * updates scan the board afresh on each run instead of remembering where pieces are.
 */
#include <memory>

#include "engine/core/tick_count.h"
#include "engine/res/res_mgr.h"
#include "game/app/app_globals.h"
#include "game/gui/dialog.h"
#include "game/match3/board_resources.h"
#include "game/match3/effect_anims.h"
#include "game/match3/match3_snake.h"
#include "game/match3/ripple.h"
#include "game/profile/profile_files.h"
#include "game/profile/user_profile.h"
#include "game/scene/crab.h"
#include "game/scene/effects.h"

namespace {

constexpr int32_t kDirs[4] = {PATH_UP, PATH_RIGHT, PATH_DOWN, PATH_LEFT};
constexpr int kStormStrikes = 15;
constexpr uint32_t kTutorialPeriodMs = 5000;
constexpr float kClockBonusMs = 50000.0f;

}  // namespace

// Bombs set each other off by recursion. The own piece is cleared before the neighbours are
// visited, since an adjoining bomb would otherwise find this one still in place and explode it
// again.
void cMatch3Snake::ExplodeBomb(int cell) {
  if (!IsBoardCell(cell) || !board[cell].piece) return;
  const vornVec2 pos = board[cell].piece->GetPosition();
  effects->Add(new AniBomb(pos.x, pos.y));
  PlayOnce("09.ogg");
  if (ClearPiece(cell)) board[cell].flow |= FlowSpawn;
  for (int32_t d : kDirs) {
    // Neighbours stay in their row: a bomb on an edge column never reaches
    // the far end of the next row.
    const int n = CellNeighbour(cell, PathOffset(d));
    if (n < 0) continue;
    BoardCell& c = board[n];
    // Done before the piece test, so a cell without a piece is marked as well. The assignment
    // drops older flow bits, while FlowSpawn further down is added to the mark.
    if (c.stones == 2 || c.stones == 5) c.flow = FlowPending;
    if (!c.piece) continue;
    // The kind is read now because the piece may be gone after ClearPiece, and the crab test still
    // needs it.
    const PieceKind k = c.piece->GetKind();
    // Keys and chests survive the blast.
    if (k == PieceKind::Key || k == PieceKind::Sunduk) continue;
    // A bomb under stones does not go off; it is handed to ClearPiece like an ordinary piece.
    if (k == PieceKind::Bomb && c.stones == 0) {
      ExplodeBomb(n);
      continue;
    }
    if (ClearPiece(n)) {
      if (k == PieceKind::Crab) crabLost = true;
      c.flow |= FlowSpawn;
    }
  }
  // Runs after all four neighbours have been marked; a nested explosion has already routed its own
  // marks.
  RoutePending();
  ripple->Poke(cell, 100.0f);
}

void cMatch3Snake::ClickClock(int cell) {
  if (!IsBoardCell(cell) || !board[cell].piece) return;
  // Adds 50 seconds, with no upper limit, so the time left can exceed the level's budget.
  g_profile.timeLeft += kClockBonusMs;
  const float x = CellX(cell), y = CellY(cell);
  effects->Add(new AnimAni(FindBoardAnimation("aniSijanie"), x, y, 1.0f));
  effects->Add(new AniMoveTo(FindBoardAnimation("clock"), x, y, 512.0f, 0.0f));
  ReplacePiece(cell, PieceKind::Plain, true)->StartEffect(PieceEffect::Appear);
  board[cell].flow = FlowSpawn;
  PlayOnce("08.ogg");
}

// The storm cannot strike its own piece, because FireStorm leaves out this kind; the piece is
// therefore cleared separately afterwards.
void cMatch3Snake::ClickGroza(int cell) {
  if (!IsBoardCell(cell) || !board[cell].piece) return;
  const vornVec2 pos = board[cell].piece->GetPosition();
  FireStorm(pos.x, pos.y);
  if (ClearPiece(cell)) board[cell].flow = FlowSpawn;
}

bool cMatch3Snake::FireStorm(float x, float y) {
  // Special pieces and those under stones are spared, so a storm can neither lose the crab nor set
  // off a bomb.
  auto eligible = [&](int c) {
    if (!IsBoardCell(c) || !board[c].piece || board[c].stones != 0) return false;
    switch (board[c].piece->GetKind()) {
      case PieceKind::Crab:
      case PieceKind::Sunduk:
      case PieceKind::Key:
      case PieceKind::Bomb:
      case PieceKind::Clock:
      case PieceKind::Groza: return false;
      default: return true;
    }
  };
  // Fewer eligible pieces than strikes: the storm strikes those there are.
  int available = 0;
  for (int c = 0; c < kBoardCellCount; ++c)
    if (eligible(c)) ++available;
  // With 9 eligible pieces there are 9 strikes, with 40 there are 15. Without this limit the retry
  // loop below could search forever for a cell that does not exist.
  const int strikes = available < kStormStrikes ? available : kStormStrikes;

  auto* points = new vornVec2[kStormStrikes];
  uint16_t struck[kStormStrikes] = {};
  for (int k = 0; k < strikes; ++k) {
    int c = -1;
    // Draws cells until one is eligible and not yet struck. Only the first k entries of struck are
    // compared, as the unused zeros would otherwise bar cell 0.
    for (;;) {
      c = m_engine ? m_engine->RandomInt(0, kBoardCellCount - 1) : 0;
      if (eligible(c) && !PathContains(static_cast<uint16_t>(c), struck, k)) break;
      if (!m_engine) {  // no generator: take the cells in order
        for (c = 0; c < kBoardCellCount; ++c)
          if (eligible(c) && !PathContains(static_cast<uint16_t>(c), struck, k)) break;
        break;
      }
    }
    // The ordered search ends at kBoardCellCount when it finds nothing, which is no board cell and
    // stops the storm.
    if (!IsBoardCell(c)) break;
    ripple->Poke(c, 8.0f);
    struck[k] = static_cast<uint16_t>(c);
    // The position is taken before ClearPiece, after which the piece may no longer exist.
    points[k] = board[c].piece->GetPosition();
    if (ClearPiece(c)) board[c].flow = FlowSpawn;
  }
  effects->Add(new AniLighting(points, strikes, x, y));
  return true;
}

// Lets the crab take a key or chest lying next to it. While a key is on the board the chest is not
// considered, even if it is already in place.
void cMatch3Snake::UpdateCrab() {
  int cc = -1, kc = -1, sc = -1;
  for (int i = 0; i < kBoardCellCount; ++i) {
    switch (KindAt(i)) {
      case PieceKind::Crab: cc = i; break;
      case PieceKind::Key: kc = i; break;
      case PieceKind::Sunduk: sc = i; break;
      default: break;
    }
  }
  if (cc < 0) return;
  // The neighbours marked for refill include the key's or chest's own cell, which the callers
  // empty right afterwards.
  auto freeCrabCell = [&] {
    board[cc].flow = 0;
    for (int32_t d : kDirs) {
      const int n = CellNeighbour(cc, PathOffset(d));
      if (n >= 0 && IsPlayable(n)) board[n].flow = FlowSpawn;
    }
  };
  if (kc >= 0) {
    // Beside the crab in its own row or column only.
    float tx = 0.0f, ty = 0.0f;
    const vornVec2 k = board[kc].piece->GetPosition();
    // The target is the crab's own place, one cell of 64 units away. With the crab on cell 50 and
    // the key on 49, the key is on the left and moves by +64 in x.
    if (kc == CellNeighbour(cc, kCellLeft)) {
      tx = k.x + 64.0f, ty = k.y;
    } else if (kc == CellNeighbour(cc, kCellUp)) {
      tx = k.x, ty = k.y + 64.0f;
    } else if (kc == CellNeighbour(cc, kCellRight)) {
      tx = k.x - 64.0f, ty = k.y;
    } else if (kc == CellNeighbour(cc, kCellDown)) {
      tx = k.x, ty = k.y - 64.0f;
    } else {
      return;
    }
    freeCrabCell();
    AddSceneObject(new KeyObj(k.x, k.y, 50.0f, tx, ty));
    pieces->Remove(board[kc].piece);
    // The manager has just removed the piece, so the cell must not keep pointing at it.
    board[kc].piece = nullptr;
    CrabSmile(cc, 2);
    return;
  }
  if (sc < 0) return;
  const vornVec2 s = board[sc].piece->GetPosition();
  // A chest in the right half of the screen must be approached from its left: at x = 600 it has to
  // be the crab's right neighbour. At a row's end CellNeighbour gives -1, which never equals sc.
  const int side = s.x > 512.0f ? CellNeighbour(cc, kCellRight) : CellNeighbour(cc, kCellLeft);
  if (sc != side) return;
  freeCrabCell();
  AddSceneObject(new SundukObj(s.x, s.y, 50.0f));
  pieces->Remove(board[sc].piece);
  board[sc].piece = nullptr;
  CrabSmile(cc, 0);
}

// Shows at most one bubble per period, and none while the dialog is busy or the board hidden.
void cMatch3Snake::UpdateTutorial() {
  if (!shown || dialog->state != 0) return;
  if (vornTickCount() - tutorialTimer.start <= tutorialTimer.period) return;
  // Restarted before the search, so a search that finds nothing also waits a full period before
  // the next.
  tutorialTimer.Restart(kTutorialPeriodMs);

  auto firstCell = [&](auto&& pred) {
    for (int i = 0; i < kBoardCellCount; ++i)
      if (pred(i)) return i;
    return -1;
  };
  auto lastCell = [&](auto&& pred) {
    int found = -1;
    for (int i = 0; i < kBoardCellCount; ++i)
      if (pred(i)) found = i;
    return found;
  };
  // The descending searches start at 182 and stop before 0, as the bubbles
  // always have.
  auto downFrom182 = [&](auto&& pred) {
    for (int i = 182; i >= 1; --i)
      if (pred(i)) return i;
    return -1;
  };
  auto hasKind = [&](PieceKind k) { return firstCell([&](int i) { return KindAt(i) == k && board[i].piece; }) >= 0; };
  auto kindCell = [&](PieceKind k) { return firstCell([&](int i) { return board[i].piece && KindAt(i) == k; }); };

  // The piece test guards against a stored chain whose first cell has been emptied since it was
  // found.
  const bool chainReady = bestChain.length >= 3 && bestChain.dirs[0] != 0 && board[bestChain.cells[0]].piece;
  const bool crab = hasKind(PieceKind::Crab), key = hasKind(PieceKind::Key), chest = hasKind(PieceKind::Sunduk);
  const bool bomb = hasKind(PieceKind::Bomb);

  struct Bubble {
    int32_t bit;
    const char* key;
    float scale;
  };
  // The order is the priority: the first bubble not yet shown that finds a place wins. The bits
  // are kept in the profile, so changing one would alter which hints count as seen, and the loop
  // bound must follow the table's size.
  static constexpr Bubble kBubbles[17] = {
      {0x1, "PuzzleHint_Select", 0.75f},     {0x2, "PuzzleHint_Length", 0.75f},
      {0x4, "PuzzleHint_Time", 0.75f},       {0x8, "PuzzleHint_Ground1", 0.75f},
      {0x10, "PuzzleHint_Ground2", 0.75f},   {0x20, "PuzzleHint_Pearl", 0.7f},
      {0x40, "PuzzleHint_Universal", 0.7f},  {0x80, "PuzzleHint_Chain", 0.6f},
      {0x100, "PuzzleHint_Ice", 0.7f},       {0x200, "PuzzleHint_Key", 0.65f},
      {0x400, "PuzzleHint_Chest", 0.7f},     {0x800, "PuzzleHint_Bomb", 0.6f},
      {0x1000, "PuzzleHint_BombCrab", 0.6f}, {0x2000, "PuzzleHint_UBlack", 0.6f},
      {0x4000, "PuzzleHint_Blue", 0.6f},     {0x8000, "PuzzleHint_Lightwave", 0.6f},
      {0x10000, "PuzzleHint_Clock", 0.6f},
  };

  for (int b = 0; b < 17; ++b) {
    const Bubble& bubble = kBubbles[b];
    if (g_profile.puzzleHintsShown & bubble.bit) continue;
    bool found = false;
    vornVec2 at(0.0f, 0.0f);
    // Points at the cell's centre, while atPiece follows the piece's current position. Both leave
    // found false for a cell of -1.
    auto atCell = [&](int c) {
      if (c < 0) return;
      found = true;
      at = vornVec2(CellX(c), CellY(c));
    };
    auto atPiece = [&](int c) {
      if (c < 0 || !board[c].piece) return;
      found = true;
      at = board[c].piece->GetPosition();
    };
    switch (bubble.bit) {
      case 0x1:
      // Both bubbles need the same ready chain; since each call shows one, they come up in
      // different periods.
      case 0x2:
        if (chainReady) atPiece(bestChain.cells[0]);
        break;
      case 0x4:
        if (!g_profile.timeless && chainReady) atPiece(bestChain.cells[0]);
        break;
      case 0x8:
      case 0x10:
        atCell(firstCell([&](int i) {
          const BoardCell& c = board[i];
          return c.gold == 1 && c.stones == 0 && c.chain == 0 && c.piece;
        }));
        break;
      case 0x20:
        atCell(firstCell([&](int i) {
          const BoardCell& c = board[i];
          return c.pearl == 1 && c.gold == 1 && c.stones == 0 && c.chain == 0 && c.piece;
        }));
        break;
      case 0x40: atCell(downFrom182([&](int i) { return board[i].piece && KindAt(i) == PieceKind::Universal; })); break;
      case 0x80: atCell(downFrom182([&](int i) { return board[i].chain > 0; })); break;
      case 0x100: atCell(downFrom182([&](int i) { return board[i].stones > 0; })); break;
      case 0x200:
        if (key && crab) atPiece(lastCell([&](int i) { return board[i].piece && KindAt(i) == PieceKind::Crab; }));
        break;
      case 0x400:
        // Waits until no key is left, just as UpdateCrab ignores the chest until then.
        if (crab && chest && !key) {
          const int c = kindCell(PieceKind::Sunduk);
          const vornVec2 p = board[c].piece->GetPosition();
          found = true;
          // Points at the cell where the crab has to stand: a chest at x = 600 gives 536, to its
          // left, which matches the side UpdateCrab accepts.
          at = vornVec2(p.x > 512.0f ? p.x - 64.0f : p.x + 64.0f, p.y);
        }
        break;
      case 0x800: atPiece(kindCell(PieceKind::Bomb)); break;
      case 0x1000:
        if (bomb && crab)
          atCell(lastCell([&](int i) {
            return board[i].piece && (KindAt(i) == PieceKind::Bomb || KindAt(i) == PieceKind::Crab);
          }));
        break;
      case 0x2000:
        atCell(firstCell([&](int i) {
          return board[i].piece && KindAt(i) == PieceKind::UrchinBlack && board[i].stones == 0;
        }));
        break;
      case 0x4000:
        atCell(firstCell([&](int i) { return board[i].piece && board[i].gold == 2 && board[i].stones == 0; }));
        break;
      case 0x8000: atPiece(kindCell(PieceKind::Groza)); break;
      case 0x10000: atPiece(kindCell(PieceKind::Clock)); break;
      default: break;
    }
    // The bit stays unset, so this hint is tried again later, and the next ones get their chance
    // now.
    if (!found) continue;
    if (bubble.bit == 0x1) {
      // The arrows get their own copy of the chain, so a later change of bestChain does not alter
      // them.
      hintChain = bestChain;
      hintArrowsShown = true;
    }
    // A missing text gives an empty bubble, which is still marked as shown below.
    const char* text = g_resMgr ? g_resMgr->GetText(bubble.key) : nullptr;
    dialog->Show(at.x, at.y, DIALOG_SELF, 0.7f, bubble.scale, text ? text : "");
    PlayOnce("2.ogg");
    g_profile.puzzleHintsShown |= bubble.bit;
    return;
  }
}

void cMatch3Snake::CrabSmile(int cell, int mood) {
  // The cast gives null for an empty cell or another kind of piece, so the call then does nothing.
  auto* crab = IsBoardCell(cell) ? dynamic_cast<cGO_Crab*>(board[cell].piece) : nullptr;
  if (crab && crab->GetCrab()) crab->GetCrab()->SetSmile(mood);
}
