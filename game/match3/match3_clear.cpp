/*
 * Clears a played chain from the board and refills the holes. ClearPath strikes the path cells and
 * the covers beside them through ClearCell, then writes flow bits into the cells, saying which way
 * a piece may leave and where new ones appear. FlowStep, run once a frame, or FlowInstant, which
 * does not wait for movement, then shifts pieces by those bits. The board array is the shared
 * state, and a non-zero flow marks a cell that still takes part in a refill. The hits come before
 * the path's own flow is laid, because the routing depends on which pieces and covers are left.
 */
#include <algorithm>
#include <cstring>
#include <memory>

#include "engine/draw/animation.h"
#include "game/match3/board_resources.h"
#include "game/match3/effect_anims.h"
#include "game/match3/match3_snake.h"
#include "game/profile/profile_files.h"
#include "game/profile/user_profile.h"
#include "game/scene/effects.h"

namespace {

constexpr int32_t kDirs[4] = {PATH_UP, PATH_RIGHT, PATH_DOWN, PATH_LEFT};
constexpr int32_t kFlowDirBits = FlowUp | FlowRight | FlowDown | FlowLeft;

// A board animation showing a given frame, for cutting a cover into pieces.
// The shared animation's own frame is put back afterwards.
const vornSprite* CoverFrame(const vornAnimation* anim, int frame, std::unique_ptr<vornAnimation>& copy) {
  if (!anim) return nullptr;
  // The frame is set on a private copy, so the shared animation is left as it was. The returned
  // pointer is valid only as long as the caller keeps the unique_ptr.
  copy = std::make_unique<vornAnimation>(*anim);
  copy->SetFrame(frame);
  return copy.get();
}

// Yields null both for a null piece and for one that is not a cGO_ObjAni, so callers can get null
// for a piece that exists.
const vornAnimation* PieceAnimation(cGameObj* piece) {
  auto* a = dynamic_cast<cGO_ObjAni*>(piece);
  return a ? a->GetAnimation() : nullptr;
}

}  // namespace

// Needs chain > 0. The frame is taken before the count drops: a chain of 2 breaks off frame 1 and
// leaves 1 on the cell.
void cMatch3Snake::HitChain(int cell) {
  BoardCell& c = board[cell];
  std::unique_ptr<vornAnimation> frame;
  const vornSprite* src = CoverFrame(chainAnim, c.chain - 1, frame);
  --c.chain;
  effects->Add(new AnimSchism(src, CellX(cell), CellY(cell), 20.0f, 1.3f, true));
  PlaySound("sndChain");
}

// Applies one hit and takes off at most one layer. Returns 0 when there is nothing to hit, 2 when
// a cover, chain or box took the hit and the cell still holds a piece, and 1 when the piece itself
// was removed. Score and bonus are paid only in the last case.
int cMatch3Snake::ClearCell(int cell) {
  if (!IsPlayable(cell) || !board[cell].piece) return 0;
  BoardCell& c = board[cell];
  const float x = CellX(cell), y = CellY(cell);

  if (c.stones != 0) {
    // A chain over a stone cover takes the hit first; the cover keeps its stage.
    if (c.chain > 0) {
      HitChain(cell);
      return 2;
    }
    // The switch changes the stage, while the broken-off image must show the old one.
    const int before = c.stones;
    // There are two covers: 1 goes to 2 and then 0, and 3 goes to 4, 5 and then 0. The second one
    // gives a coin object at the end. ClearPath relies on 2 and 5 being the last stages.
    switch (c.stones) {
      case 1: c.stones = 2; break;
      case 2:
        c.stones = 0;
        AddSceneObject(new BubbleChipObj(x, y, 250.0f, FindBoardAnimation("rakuska")));
        break;
      case 3: c.stones = 4; break;
      case 4: c.stones = 5; break;
      case 5:
        c.stones = 0;
        PlaySound("sndCoins");
        AddSceneObject(new MonetObj(x, y, 250.0f, FindBoardAnimation("aniMonet")));
        break;
      default: break;
    }
    std::unique_ptr<vornAnimation> frame;
    const vornSprite* src = CoverFrame(stonesAnim, before - 1, frame);
    effects->Add(new AnimSchism(src, x, y, 20.0f, 1.3f, true));
    PlaySound("sndKamni");
    return 2;
  }

  if (c.chain > 0) {
    HitChain(cell);
    return 2;
  }

  if (c.piece->GetKind() == PieceKind::Box) {
    // With random set, the kind passed here is ignored.
    ReplacePiece(cell, PieceKind::Plain, true);
    return 2;
  }

  cGameObj* piece = c.piece;
  const vornVec2 pos = piece->GetPosition();
  const float px = pos.x, py = pos.y;
  // Gold wears off one level for each piece removed from the cell: 2 becomes 1, then 1 becomes 0.
  // A pearl comes out only on that last step, so it stays hidden under gold of 2.
  if (c.gold != 0) {
    PlaySound("sndGold");
    if (c.gold == 1) {
      effects->Add(new SpriteJump(FindBoardSprite("sprGold"), px, py));
      c.gold = 0;
      if (c.pearl == 1) {
        c.pearl = 0;
        AddSceneObject(new HiddenPearlObj(px, py, 100.0f));
      }
    } else {
      effects->Add(new SpriteJump(FindBoardSprite("sprGoldIce"), px, py));
      c.gold = 1;
    }
    // Draws in a fixed order: x first, then y.
    const float ox = m_engine ? m_engine->RandomFloat(-25.0f, 25.0f) : 0.0f;
    const float oy = m_engine ? m_engine->RandomFloat(-25.0f, 0.0f) : 0.0f;
    effects->Add(new SpriteSplash(FindBoardSprite("sprPlus5"), px + ox, py + oy, 50.0f, 4.0f, false));
    g_profile.levelScore += 5;
  } else {
    PlaySound("sndMove");
    const float ox = m_engine ? m_engine->RandomFloat(-25.0f, 25.0f) : 0.0f;
    const float oy = m_engine ? m_engine->RandomFloat(-25.0f, 0.0f) : 0.0f;
    effects->Add(new SpriteSplash(FindBoardSprite("sprPlus3"), px + ox, py + oy, 50.0f, 4.0f, false));
    g_profile.levelScore += 3;
  }

  switch (piece->GetKind()) {
    case PieceKind::Meduza: AddSceneObject(new Meduse2Obj(x, y, 350.0f)); break;
    case PieceKind::Monet:
      PlaySound("sndCoins");
      AddSceneObject(new MonetObj(x, y, 250.0f, PieceAnimation(piece)));
      break;
    case PieceKind::Rakuska: AddSceneObject(new BubbleChipObj(x, y, 250.0f, PieceAnimation(piece))); break;
    case PieceKind::Bomb: effects->Add(new AnimSchism(PieceAnimation(piece), px, py, 5.0f, 1.7f, false)); break;
    case PieceKind::Crab: break;
    default: effects->Add(new AnimJump(PieceAnimation(piece), px, py)); break;
  }
  // The cell lets go of the piece before the list removes it. The kind, position and animation
  // used above have to be read before this point.
  c.piece = nullptr;
  pieces->Remove(piece);
  g_profile.bonusCounter += 10;
  return 1;
}

// The result tells that the cell held a piece, not that the piece is gone: a hit that only cracks
// a cover also gives true.
bool cMatch3Snake::ClearPiece(int cell) {
  if (!IsBoardCell(cell) || !board[cell].piece) return false;
  ClearCell(cell);
  return true;
}

// Spreads flow outwards from pending cells into empty playable ones. Each cell taken gets a
// pending mark of its own, and a cell whose flow is already set is skipped, so no hole is claimed
// twice and the spread ends. A neighbour with a higher index is handled in the same pass, a lower
// one in the next, hence the outer loop.
void cMatch3Snake::RoutePending() {
  for (int pass = 0; pass < kBoardCellCount; ++pass) {
    for (int i = 0; i < kBoardCellCount; ++i) {
      if (!(board[i].flow & FlowPending)) continue;
      board[i].flow &= ~FlowPending;
      for (int32_t d : kDirs) {
        const int n = CellNeighbour(i, PathOffset(d));
        if (n < 0 || !IsPlayable(n) || board[n].piece || board[n].flow != 0) continue;
        board[i].flow |= FlowBit(d);
        board[n].flow |= FlowPending;
      }
    }
  }
}

void cMatch3Snake::ClearPath() {
  const int n = std::min<int>(pathLength, kMaxPath);
  if (n <= 0) return;
  // Hits are collected first and dealt afterwards. A cover beside three path cells is struck once,
  // and the tests below see the board as it was before any clearing.
  bool hit[kBoardCellCount] = {};
  for (BoardCell& c : board) c.flow = 0;

  for (int i = 0; i < n; ++i) {
    const int cell = pathCells[i];
    if (!IsBoardCell(cell)) continue;
    hit[cell] = true;
    for (int32_t d : kDirs) {
      const int nb = CellNeighbour(cell, PathOffset(d));
      if (nb < 0) continue;
      BoardCell& nc = board[nb];
      if (nc.stones != 0) {
        hit[nb] = true;
        // This hit will take the cover off, so its piece becomes free to move. Path pieces are
        // still on the board here, so only holes that existed before the move count as targets.
        if (nc.stones == 2 || nc.stones == 5) {
          nc.flow = FlowPending;
          // The piece freed under the cover moves on into a hole beside it,
          // and the piece behind it follows; both stay on the board.
          for (int32_t e : kDirs) {
            const int target = CellNeighbour(nb, PathOffset(e));
            if (target < 0 || !IsPlayable(target) || board[target].piece) continue;
            nc.flow |= FlowBit(e);
            const int behind = CellNeighbour(nb, -PathOffset(e));
            if (behind >= 0) board[behind].flow |= FlowBit(e);
          }
        }
      } else if (nc.piece && nc.piece->GetKind() == PieceKind::Box) {
        hit[nb] = true;
      }
    }
  }
  for (int i = 0; i < kBoardCellCount; ++i)
    if (hit[i]) ClearCell(i);

  for (int i = 0; i < n; ++i)
    if (IsBoardCell(pathCells[i])) board[pathCells[i]].flow |= FlowBit(pathDirs[i]);
  board[pathCells[n - 1]].flow |= FlowPathEnd;

  // The snake's tail: the straight run of free cells behind the start
  // slides along the path; new pieces come in where the run ends.
  const int start = pathCells[0];
  const int o = PathOffset(pathDirs[0]);
  int current = start;
  if (o != 0) {
    // Every cell of the tail copies the start's direction, so the whole run moves in line. Cells
    // 4, 5, 6 with a path starting at 6 and going right: 5 and 4 get the right bit, and 4 becomes
    // the spawn cell if nothing free lies behind it.
    const int32_t bits = board[start].flow & kFlowDirBits;
    for (int steps = 0; steps < kBoardCellCount; ++steps) {
      const int behind = CellNeighbour(current, -o);
      if (behind < 0 || !IsPlayable(behind)) break;
      const BoardCell& b = board[behind];
      // A non-zero flow also stops the run, so it cannot overwrite the path when that bends round
      // behind its own start.
      if (b.stones != 0 || b.chain != 0 || b.flow != 0) break;
      board[behind].flow = bits;
      current = behind;
    }
  }
  board[current].flow |= FlowSpawn;

  // Chained cells and keys and chests stay put: new pieces come in just
  // past them.
  for (int i = 0; i < kBoardCellCount; ++i) {
    BoardCell& c = board[i];
    const PieceKind k = KindAt(i);
    // The chain count is the one left after the hits: a chain broken by this move no longer holds
    // its piece.
    if (c.chain <= 0 && !(c.piece && (k == PieceKind::Key || k == PieceKind::Sunduk))) continue;
    for (int32_t d : kDirs) {
      if (!(c.flow & FlowBit(d))) continue;
      const int nb = CellNeighbour(i, PathOffset(d));
      if (nb >= 0) board[nb].flow |= FlowSpawn;
      break;
    }
    c.flow = 0;
  }
  // Comes last, since only holes that no path or tail has claimed, those with flow 0, may be
  // taken.
  RoutePending();
}

// Moves each resting piece by at most one free cell per direction bit and fills empty spawn cells.
// Returns true while anything moves or changes; the first call that finds the board at rest wipes
// all flow bits and returns false.
bool cMatch3Snake::FlowStep() {
  // The order pieces try their directions in.
  static constexpr int32_t kOrder[4] = {PATH_DOWN, PATH_RIGHT, PATH_LEFT, PATH_UP};
  // Indexed by the direction value itself, so the entries must stay in step with the PATH_
  // constants.
  static constexpr PieceDirection kSteps[5] = {PieceDirection::Up, PieceDirection::Up, PieceDirection::Right,
                                               PieceDirection::Down, PieceDirection::Left};
  bool any = false;
  for (int i = 0; i < kBoardCellCount; ++i) {
    BoardCell& c = board[i];
    if (c.flow == 0) continue;
    if (c.piece) {
      if (c.piece->IsMoving()) {
        any = true;
        continue;
      }
      if (c.stones != 0 || c.chain > 0) continue;  // held in place
      for (int32_t d : kOrder) {
        // Once the piece has left, c.piece is null and the remaining directions are skipped.
        if (!(c.flow & FlowBit(d)) || !c.piece) continue;
        const int t = CellNeighbour(i, PathOffset(d));
        if (t < 0 || !IsPlayable(t) || board[t].piece) continue;
        c.piece->Step(kSteps[d], false);
        board[t].piece = c.piece;
        c.piece = nullptr;
        any = true;
      }
    } else if ((c.flow & FlowSpawn) && IsPlayable(i)) {
      // The spawn bit stays set, so the cell makes a new piece each time its last one has moved
      // on.
      cGameObj* p = NewRandomPiece();
      p->SetPosition(CellX(i), CellY(i));
      p->StartEffect(PieceEffect::Appear);
      c.piece = p;
      any = true;
    }
  }
  if (!any)
    for (BoardCell& c : board) c.flow = 0;
  return any;
}

// One pass of the same flow without the wait for moving pieces or the appear effect. A piece sent
// right or down is met again later in the scan and may cross several cells in one call. True means
// another pass may still change something; the flow bits are left set either way.
bool cMatch3Snake::FlowInstant() {
  // Up is tried first here and down first in FlowStep, so a cell with several direction bits can
  // empty another way.
  static constexpr int32_t kOrder[4] = {PATH_UP, PATH_RIGHT, PATH_DOWN, PATH_LEFT};
  static constexpr PieceDirection kSteps[5] = {PieceDirection::Up, PieceDirection::Up, PieceDirection::Right,
                                               PieceDirection::Down, PieceDirection::Left};
  bool changed = false;
  for (int i = 0; i < kBoardCellCount; ++i) {
    BoardCell& c = board[i];
    if (c.flow == 0) continue;
    if (c.piece) {
      if (c.stones != 0 || c.chain > 0) continue;
      for (int32_t d : kOrder) {
        if (!(c.flow & FlowBit(d)) || !c.piece) continue;
        const int t = CellNeighbour(i, PathOffset(d));
        if (t < 0 || !IsPlayable(t) || board[t].piece) continue;
        c.piece->Step(kSteps[d], true);
        board[t].piece = c.piece;
        c.piece = nullptr;
        changed = true;
      }
    } else if ((c.flow & FlowSpawn) && IsPlayable(i)) {
      cGameObj* p = NewRandomPiece();
      p->SetPosition(CellX(i), CellY(i));
      c.piece = p;
      changed = true;
    }
  }
  return changed;
}
