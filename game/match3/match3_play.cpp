/*
 * Runs the player's turn: mouse input, path dragging, hints and the rescue of a board without
 * moves. UpdateGame advances the wipe and the refill first and takes input only when the board is
 * shown and at rest. While the button is held ExtendPath grows or cuts the path, and letting go
 * sends it to Release, which rejects it or clears it and pays the bonus. FindBestChain serves both
 * the idle hint and the test for a dead board; UpdateNoMoves, called from Update, then changes
 * pieces until a chain exists.
 */
#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/diag_log.h"
#include "engine/core/tick_count.h"
#include "engine/draw/animation.h"
#include "engine/res/res_mgr.h"
#include "game/app/app_globals.h"
#include "game/gui/dialog.h"
#include "game/gui/messages.h"
#include "game/match3/board_resources.h"
#include "game/match3/effect_anims.h"
#include "game/match3/match3_snake.h"
#include "game/match3/path_finder.h"
#include "game/match3/ripple.h"
#include "game/profile/profile_files.h"
#include "game/profile/user_profile.h"

namespace {

constexpr int kLeftButton = 1;
constexpr uint32_t kHintPeriodMs = 5000;
constexpr int kSeastar = 2;  // entry of UserProfile::achievements
// Draws of a start cell before the hint takes the first chain it has.
constexpr int kMaxChainDraws = 2000;

constexpr int32_t kDirs[4] = {PATH_UP, PATH_RIGHT, PATH_DOWN, PATH_LEFT};

int32_t Opposite(int32_t dir) {
  switch (dir) {
    case PATH_UP: return PATH_DOWN;
    case PATH_RIGHT: return PATH_LEFT;
    case PATH_DOWN: return PATH_UP;
    case PATH_LEFT: return PATH_RIGHT;
    default: return PATH_NONE;
  }
}

// Falls back to the key itself when there is no manager or the text is missing or empty, so the
// result is not null for a real key.
const char* Text(const char* key) {
  const char* t = g_resMgr ? g_resMgr->GetText(key) : nullptr;
  return t && *t ? t : key;
}

}  // namespace

// Advances animations, effects and messages; moves and input are handled in UpdateGame, outside
// this try block. An exception skips whatever comes after it in the list for that frame.
void cMatch3Snake::Update(float dt, AquaList&) {
  try {
    UpdateTutorial();
    dialog->Update(dt);
    message->UpdateAll(dt);
    if (shown) pieces->UpdateAll(dt);
    if (shineAnim) shineAnim->Update(dt);
    if (selectAnim) selectAnim->Update(dt);
    if (arrowAnim) arrowAnim->Update(dt);
    UpdateShine();
    ripple->Update(dt);
    effects->UpdateAll(dt);
    UpdateNoMoves(dt);
  } catch (const std::exception& e) {
    // A fault in one frame's animation must not end the level.
    vorn::DiagLog("match-3: a frame's update threw: %s; the level goes on", e.what());
  } catch (...) {
    vorn::DiagLog("match-3: a frame's update threw something that is not a std::exception; the level goes on");
  }
}

int cMatch3Snake::MouseToCell(float mx, float my) const {
  // Positions off the board (the game bar, the margins) are no cell: a
  // click there must not reach the edge cells.
  const float left = originX - 32.0f;
  const float top = originY - 32.0f;
  const float fx = (mx - left) / static_cast<float>(kCellSize);
  const float fy = (my - top) / static_cast<float>(kCellSize);
  // Must come before the casts: they cut towards zero, and -0.5 would become column 0. Written as
  // a negation, the test rejects NaN too.
  if (!(fx >= 0.0f && fy >= 0.0f)) return -1;
  const int column = static_cast<int>(fx);
  const int row = static_cast<int>(fy);
  if (column >= kBoardColumns || row >= kBoardRows) return -1;
  return row * kBoardColumns + column;
}

// One frame of play. The order matters: the wipe and the flow settle first, since the result of
// FlowStep decides whether input is taken at all.
void cMatch3Snake::UpdateGame(float dt) {
  if (dialog->state == 0) hintArrowsShown = false;
  float mx = 0.0f, my = 0.0f;
  if (m_engine) m_engine->GetMousePosition(&mx, &my);
  mouseCell = MouseToCell(mx, my);

  // A path being dragged is dropped while the wipe runs.
  if (UpdateBoardWipe(dt)) pathLength = 0;
  moving = FlowStep();
  UpdateCrab();

  if (!moving && shown) {
    // Runs on every frame at rest, which also keeps bestChain up to date for the hint below.
    if (FindBestChain()) {
      if (vornTickCount() - idleHintTimer.start > idleHintTimer.period) {
        idleHintTimer.Restart(kHintPeriodMs);
        for (int i = 0; i < bestChain.length; ++i) {
          if (bestChain.dirs[i] == PATH_NONE) continue;
          cGameObj* p = board[bestChain.cells[i]].piece;
          if (p) p->StartEffect(PieceEffect::Wobble);
        }
      }
    } else if (noMovesState == NOMOVES_IDLE) {
      noMovesState = NOMOVES_START;
    }

    const bool pressed = m_engine && m_engine->WasKeyPressed(kLeftButton);
    const bool held = m_engine && m_engine->IsKeyHeld(kLeftButton);
    // Specials act on the press itself. The held branch below checks the cell's piece again,
    // because a special may have emptied the cell by then.
    if (pressed && IsBoardCell(mouseCell) && board[mouseCell].piece && board[mouseCell].stones == 0) {
      // A covered special is not drawn, so its cover does not act for it.
      switch (board[mouseCell].piece->GetKind()) {
        case PieceKind::Bomb: ExplodeBomb(mouseCell); break;
        case PieceKind::Clock: ClickClock(mouseCell); break;
        case PieceKind::Groza: ClickGroza(mouseCell); break;
        default: break;
      }
    }
    if (held) {
      if (IsBoardCell(mouseCell) && board[mouseCell].piece) {
        // Pulses only on entering a cell, not on each frame spent over it.
        if (mouseCell != lastMouseCell && !wipeRunning) board[mouseCell].piece->StartEffect(PieceEffect::Pulse);
        if (IsSelectable(mouseCell)) pathLength = ExtendPath(mouseCell, pathLength, pathCells, pathDirs);
      }
    } else if (pathLength > 0) {
      Release(mx, my);
    }
    // A clear this frame leaves a refill pending: the board counts as
    // moving from now, so a level is not reported won under its refill.
    for (int i = 0; i < kBoardCellCount && !moving; ++i) moving = board[i].flow != 0;
  }
  lastMouseCell = mouseCell;
}

// Ends the drag. One cell is dropped silently, two cells or a path of nothing but wildcards gives
// the warning sound, and anything else is cleared and paid. Each way out leaves pathLength at 0.
void cMatch3Snake::Release(float mx, float my) {
  const int n = pathLength;
  if (n == 1) {
    pathLength = 0;
    return;
  }
  int withPiece = 0, wild = 0;
  for (int i = 0; i < n; ++i) {
    const cGameObj* p = board[pathCells[i]].piece;
    if (!p) continue;
    ++withPiece;
    if (p->GetKind() == PieceKind::Universal) ++wild;
  }
  // The second test also catches a path whose cells are all empty, where both counts are 0.
  if (n == 2 || wild == withPiece) {
    PlaySound("sndWarning");
    pathLength = 0;
    return;
  }
  // Has to run before ClearPath, which takes the pieces this test looks for.
  for (int i = 0; i < n; ++i)
    if (board[pathCells[i]].piece) ripple->Poke(pathCells[i], 10.0f);
  // ClearPath reads pathLength and the path arrays, so the length is reset only at the end.
  ClearPath();
  idleHintTimer.Restart(kHintPeriodMs);
  RaiseSeastar(n);
  PayChainBonus(n, mx, my);
  pathLength = 0;
}

// Keeps the best level reached and does not lower it. A chain of 12 gives none, 13 gives level 1,
// 16 level 2 and 21 level 3.
void cMatch3Snake::RaiseSeastar(int n) {
  const int level = n > 20 ? 3 : n > 15 ? 2 : n > 12 ? 1 : 0;
  if (level > g_profile.achievements[kSeastar]) {
    g_profile.achievements[kSeastar] = level;
    seastarRaised = true;
  }
}

// Pays chains of 6 and more in four tiers. A random draw picks either a word of praise, which adds
// no score, or a factor text, which adds n times factor: a chain of 9 under x3 adds 81. The bonus
// counter grows by the tier's amount in both cases.
void cMatch3Snake::PayChainBonus(int n, float mx, float my) {
  if (n < 6) return;
  const char* praise = nullptr;
  const char* factorText = nullptr;
  int factor = 0;
  int counter = 0;
  if (n >= 13) {
    const int r = m_engine ? m_engine->RandomInt(0, 1) : 0;
    if (r != 0) praise = "Praising_04"; else { factorText = "x5"; factor = 15; }
    counter = 200;
  } else if (n >= 10) {
    const int r = m_engine ? m_engine->RandomInt(0, 1) : 0;
    if (r != 0) praise = "Praising_03"; else { factorText = "x4"; factor = 12; }
    counter = 100;
  } else if (n >= 8) {
    const int r = m_engine ? m_engine->RandomInt(0, 1) : 0;
    if (r != 0) praise = "Praising_02"; else { factorText = "x3"; factor = 9; }
    counter = 50;
  } else {
    const int r = m_engine ? m_engine->RandomInt(0, 2) : 0;
    if (r == 0) praise = "Praising_00";
    else if (r == 1) praise = "Praising_01";
    else { factorText = "x2"; factor = 6; }
    counter = 30;
  }
  if (praise) {
    ShowFloatingText(Text(praise), mx, my, 0.3f, 2.0f, 0.001f, 0.7f, 0.8f);
  } else {
    ShowFloatingText(factorText, mx, my, 0.3f, 2.0f, 0.001f, 1.0f, 0.8f);
    g_profile.levelScore += n * factor;
  }
  g_profile.bonusCounter += counter;
  PlayOnce("options.ogg");
}

// Brings the path to the given cell and returns its new length; both arrays must have room for
// kMaxPath entries. A cell that cannot be joined leaves the path as it was. The directions are
// rebuilt from the cells on each call, so they cannot drift apart from them.
int cMatch3Snake::ExtendPath(int cell, int length, int32_t* cells, int32_t* dirs) {
  if (!IsBoardCell(cell)) return length;
  length = std::clamp(length, 0, kMaxPath);
  if (length == 0) {
    cells[0] = cell;
    length = 1;
  } else {
    int at = -1;
    for (int i = 0; i < length; ++i)
      if (cells[i] == cell) at = i;
    if (at >= 0) {
      // Moving back onto the path cuts off everything after that cell: with A, B, C, D, going to B
      // leaves A, B.
      length = at + 1;
    } else {
      // The path's kind is that of its first piece that is not a wildcard. While it has only
      // wildcards, the new cell decides: two wildcards followed by a crab-free plain kind take
      // that kind.
      PieceKind kind = PieceKind::Universal;
      for (int i = 0; i < length; ++i) {
        const PieceKind k = KindAt(cells[i]);
        if (board[cells[i]].piece && k != PieceKind::Universal) {
          kind = k;
          break;
        }
      }
      const PieceKind here = KindAt(cell);
      if (kind == PieceKind::Universal) kind = here;
      if (here != kind && here != PieceKind::Universal) return length;

      // The mouse can skip cells between frames, so the gap is filled by a route search over
      // uncovered pieces of the path's kind and wildcards.
      GWave wave(kBoardColumns, kBoardRows);
      for (int i = 0; i < kBoardCellCount; ++i) {
        const BoardCell& c = board[i];
        const bool free = c.piece && c.stones == 0 &&
                          (c.piece->GetKind() == kind || c.piece->GetKind() == PieceKind::Universal);
        wave.Cells()[i] = free ? GWAVE_FREE : GWAVE_WALL;
      }
      // The path's own cells become walls, which keeps the route from crossing it.
      for (int i = 0; i < length; ++i) wave.Cells()[cells[i]] = GWAVE_WALL;
      wave.SetBorder();
      GWaveStep route[kRouteSteps];
      const int last = cells[length - 1];
      const int k = wave.FindPath(route, kRouteSteps, last % kBoardColumns, last / kBoardColumns,
                                  cell % kBoardColumns, cell / kBoardColumns);
      // A route is taken whole or not at all: one that would pass kMaxPath adds nothing.
      if (k > 0 && length + k <= kMaxPath) {
        int x = last % kBoardColumns, y = last / kBoardColumns;
        for (int s = 0; s < k; ++s) {
          x += route[s].dx;
          y += route[s].dy;
          if (x < 0 || x >= kBoardColumns || y < 0 || y >= kBoardRows) break;
          cells[length++] = y * kBoardColumns + x;
        }
      }
    }
  }
  for (int i = 0; i + 1 < length; ++i) {
    // Cells are numbered row by row, so the difference gives the direction: 7 to 8 is -1, right,
    // and one row down is -kBoardColumns.
    switch (cells[i] - cells[i + 1]) {
      case kBoardColumns: dirs[i] = PATH_UP; break;
      case -1: dirs[i] = PATH_RIGHT; break;
      case -kBoardColumns: dirs[i] = PATH_DOWN; break;
      case 1: dirs[i] = PATH_LEFT; break;
      default: dirs[i] = PATH_NONE; break;
    }
  }
  // Length is at least 1 here, as an empty path has just received its first cell.
  dirs[length - 1] = PATH_NONE;
  return length;
}

// Walks greedily from each cell, taking the first matching neighbour in the order of kDirs without
// trying others later. Walks of three or more cells with a piece that is not a wildcard count, and
// one of them is drawn at random, so the result is not necessarily the longest. Returns false and
// leaves bestChain empty when none counts.
bool cMatch3Snake::FindBestChain() {
  // Only what the player can drag counts: a run of keys or chests, or of
  // wildcards alone, is no move, or the reshuffle would never start.
  int32_t kinds[kBoardCellCount];
  // 0 stands for a cell that cannot be dragged; it ends a walk and starts none.
  for (int i = 0; i < kBoardCellCount; ++i) kinds[i] = IsSelectable(i) ? static_cast<int32_t>(KindAt(i)) : 0;
  constexpr int32_t kWild = static_cast<int32_t>(PieceKind::Universal);

  // Shared between calls and overwritten by each one; the chosen chain is copied out below.
  static ChainRecord chains[kBoardCellCount];  // large: kept off the stack
  bool counts[kBoardCellCount] = {};
  int counting = 0, firstCounting = -1;
  for (int s = 0; s < kBoardCellCount; ++s) {
    ChainRecord& ch = chains[s];
    ch.length = 0;
    ch.kind = static_cast<uint16_t>(kinds[s]);
    if (kinds[s] == 0) continue;
    // The walk matches the start's own kind and wildcards. One that starts on a wildcard can
    // therefore join only wildcards and does not count.
    const int32_t k = kinds[s];
    int current = s;
    int32_t cameFrom = PATH_NONE;
    bool nonWild = false;
    for (;;) {
      if (kinds[current] != kWild) nonWild = true;
      int32_t dir = PATH_NONE;
      int next = -1;
      for (int32_t d : kDirs) {
        const int n = CellNeighbour(current, PathOffset(d));
        // The way back is barred, or the walk would swing between two cells.
        if (n < 0 || d == cameFrom) continue;
        if (kinds[n] == k || kinds[n] == kWild) {
          dir = d;
          next = n;
          break;
        }
      }
      if (next < 0 || ch.length >= kBoardCellCount) {
        ch.cells[ch.length] = static_cast<uint16_t>(current);
        ch.dirs[ch.length] = PATH_END;
        ++ch.length;
        break;
      }
      ch.cells[ch.length] = static_cast<uint16_t>(current);
      ch.dirs[ch.length] = static_cast<uint16_t>(dir);
      ++ch.length;
      current = next;
      cameFrom = Opposite(dir);
      // The walk has run into itself. The repeated cell is not stored, and the last stored one
      // becomes the end.
      if (PathContains(static_cast<uint16_t>(current), ch.cells, ch.length)) {
        ch.dirs[ch.length - 1] = PATH_END;
        break;
      }
      if (ch.length >= kBoardCellCount) {
        ch.dirs[ch.length - 1] = PATH_END;
        break;
      }
    }
    if (ch.length >= 3 && nonWild) {
      counts[s] = true;
      ++counting;
      if (firstCounting < 0) firstCounting = s;
    }
  }
  bestChain = ChainRecord();
  if (counting == 0) return false;
  int pick = firstCounting;
  // Draws from all cells until one that counts comes up, giving each counting start the same
  // chance; after too many misses the first one stands.
  for (int tries = 0; tries < kMaxChainDraws; ++tries) {
    const int s = m_engine ? m_engine->RandomInt(0, kBoardCellCount - 1) : firstCounting;
    if (IsBoardCell(s) && counts[s]) {
      pick = s;
      break;
    }
  }
  bestChain = chains[pick];
  return true;
}

// Rescues a board without moves in steps: show the message, wait, then change pieces. Each call
// does one step.
void cMatch3Snake::UpdateNoMoves(float dt) {
  switch (noMovesState) {
    case NOMOVES_START:
      ShowFloatingText(Text("NoWay"), 512.0f, 380.0f, 0.0f, 1.3f, 0.1f, 1.0f, 0.5f);
      noMovesClock = 0.0f;
      noMovesState = NOMOVES_SHOWN;
      PlayOnce("nomove.ogg");
      break;
    case NOMOVES_SHOWN:
      // Passes 1 after about half a second, counted from the frame after the message appears.
      noMovesClock += 2.0f * dt;
      if (noMovesClock > 1.0f) noMovesState = NOMOVES_RESHUFFLE;
      break;
    case NOMOVES_RESHUFFLE: {
      // Every cell may be the source (a board whose only draggable pieces
      // stand on the last rows must still get a chain), and only a piece
      // the player can drag lends its kind, so specials are not multiplied.
      const int c = m_engine ? m_engine->RandomInt(0, kBoardCellCount - 1) : 0;
      // An unsuitable draw changes nothing this time; the state stays the same, so the next call
      // draws again.
      if (IsSelectable(c) && KindAt(c) != PieceKind::Universal) {
        for (int32_t d : kDirs) {
          const int n = CellNeighbour(c, PathOffset(d));
          if (n < 0 || !board[n].piece) continue;
          const PieceKind k = board[n].piece->GetKind();
          if (k == PieceKind::Universal || k == PieceKind::Box || k == PieceKind::Crab || k == PieceKind::Key ||
              k == PieceKind::Sunduk)
            continue;
          // Only one neighbour is changed per call, giving a pair of equal pieces. Further calls
          // go on until a chain appears.
          cGameObj* p = ReplacePiece(n, KindAt(c), false);
          p->StartEffect(PieceEffect::Appear);
          effects->Add(new AnimAni(FindBoardAnimation("aniSijanie"), p->GetPosition().x, p->GetPosition().y, 1.0f));
          PlayOnce("nomove2.ogg");
          break;
        }
      }
      // The state is left only when a chain really exists, however many calls that takes.
      if (FindBestChain()) noMovesState = NOMOVES_IDLE;
      break;
    }
    default: break;
  }
}

// Puts a new piece in the cell and returns it; with random set, the kind argument is not used.
// Covers, chains and gold on the cell are left alone. The cell need not hold a piece beforehand.
cGameObj* cMatch3Snake::ReplacePiece(int cell, PieceKind kind, bool random) {
  BoardCell& c = board[cell];
  vornVec2 pos(CellX(cell), CellY(cell));
  if (c.piece) {
    // Read before the removal, so the new piece appears exactly where the old one stood, even away
    // from the cell's centre.
    pos = c.piece->GetPosition();
    pieces->Remove(c.piece);
    c.piece = nullptr;
  }
  cGameObj* p = random ? NewRandomPiece() : pieces->Create(static_cast<int32_t>(kind));
  p->SetPosition(pos.x, pos.y);
  c.piece = p;
  return p;
}
