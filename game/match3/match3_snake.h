// The match-3 "snake" mode: a 16 x 12 board of pieces and covers on which the
// player drags chains of like pieces; the board refills like a snake along
// the cleared path. The mode is a scene object (drawn among the aquarium's
// objects at depth 350) and one of the game screen's cGame modes.
//
// The mode's code is split by concern: match3_snake.cpp (life cycle, level,
// snapshot), match3_play.cpp (input, chains, hints, reshuffle),
// match3_clear.cpp (clearing and refill), match3_draw.cpp (drawing, wipe),
// match3_specials.cpp (bombs, clocks, storms, crab, tutorial bubbles).
#pragma once

#include <cstdint>
#include <memory>

#include "engine/util/tick_timer.h"
#include "game/match3/board_cell.h"
#include "game/match3/level_file.h"
#include "game/match3/pieces.h"
#include "game/modes/game_mode.h"

class vornAnimation;
class vornSprite;
class vornTexture;
class cjAnimMgr;
class cRipple;
class Dialog;

// The step from a path or chain cell to the next one.
enum PathDirection : int32_t {
  PATH_NONE = 0,   // the last cell of a dragged path
  PATH_UP = 1,     // -16
  PATH_RIGHT = 2,  // +1
  PATH_DOWN = 3,   // +16
  PATH_LEFT = 4,   // -1
  PATH_END = 5,    // the last cell of a chain found by the hint search
};

// Bits of BoardCell::flow that drive the refill.
enum CellFlow : int32_t {
  FlowUp = 0x1,
  FlowRight = 0x2,
  FlowDown = 0x4,
  FlowLeft = 0x8,
  FlowSpawn = 0x10,    // an empty cell gets a new random piece
  FlowPathEnd = 0x20,  // marks the last cleared path cell as taken
  FlowPending = 0x80,  // still to pass flow on to its empty neighbours
};

enum NoMovesState : int32_t {
  NOMOVES_IDLE = 0,
  NOMOVES_START = 1,
  NOMOVES_SHOWN = 2,      // "NoWay" shown, waiting half a second
  NOMOVES_RESHUFFLE = 3,  // one piece recoloured per frame until a chain exists
};

struct ChainRecord {
  uint16_t length = 0;
  uint16_t kind = 0;
  uint16_t dirs[kBoardCellCount] = {};
  uint16_t cells[kBoardCellCount] = {};
};

// The board offset of a direction 1..4 (0 for any other).
int PathOffset(int32_t dir);
// The flow bit of a direction 1..4 (0 for any other).
int32_t FlowBit(int32_t dir);
// True when cell equals one of the first count entries of list.
bool PathContains(uint16_t cell, const uint16_t* list, int count);

class cMatch3Snake : public cGame {
 public:
  static constexpr int kMaxPath = 256;
  static constexpr int kRouteSteps = 250;

  cMatch3Snake();
  ~cMatch3Snake() override;
  cMatch3Snake(const cMatch3Snake&) = delete;
  cMatch3Snake& operator=(const cMatch3Snake&) = delete;

  // AquaObj
  void Render() override;
  void RenderShadow() override;
  void Update(float dt, AquaList& scene) override;
  vornVec3& GetPosition(vornVec3& out) override;
  vornVec3& GetBounds(vornVec3& out) override;

  // cGame
  void UpdateGame(float dt) override;
  void Show() override;
  void Hide() override;
  bool IsShown() override { return shown; }
  GameResult GetResult() override;
  bool LoadLevel(const char* name) override;
  void SaveState() override;

  // Level and pieces.
  // Rebuilds covers and pieces from UserProfile::savedBoard over the tiles
  // the level set (the profile is outside data: values are kept in range).
  void ApplySnapshot();
  cGameObj* NewRandomPiece();
  float CellX(int cell) const;
  float CellY(int cell) const;
  bool IsPlayable(int cell) const { return IsBoardCell(cell) && board[cell].tile == kPlayableTile; }
  PieceKind KindAt(int cell) const;
  // A piece the player may drag over (and a cell without stones).
  bool IsSelectable(int cell) const;

  // Play.
  int ExtendPath(int cell, int length, int32_t* cells, int32_t* dirs);
  bool FindBestChain();
  void UpdateNoMoves(float dt);
  // The release of the dragged path with the mouse at (mx, my).
  void Release(float mx, float my);
  void PayChainBonus(int n, float mx, float my);
  void RaiseSeastar(int n);
  // The mouse cell, or -1 when the mouse is off the board.
  int MouseToCell(float mx, float my) const;

  // Clearing and refill.
  int ClearCell(int cell);
  bool ClearPiece(int cell);
  void ClearPath();
  bool FlowStep();
  bool FlowInstant();
  // The routing of FlowPending cells into empty neighbours.
  void RoutePending();

  // Drawing.
  bool UpdateBoardWipe(float dt);
  void UpdateShine();

  // Special pieces and the tutorial.
  void ExplodeBomb(int cell);
  void ClickClock(int cell);
  void ClickGroza(int cell);
  bool FireStorm(float x, float y);
  void UpdateCrab();
  void UpdateTutorial();

  // Where the mode's outputs go; tests put recorders in their place.
  // A scene object for the aquarium (taken over).
  virtual void AddSceneObject(AquaObj* obj);
  // A resource-script sample.
  virtual void PlaySound(const char* name);
  // A sound file played once at the profile's volume.
  virtual void PlayOnce(const char* file);
  // A floating text over the board; nothing is shown until the message
  // layer is wired in.
  virtual void ShowFloatingText(const char* text, float x, float y, float firstDelay, float fadeRate,
                                float delayStep, float scale, float lineSpacing);

  // ---- state (read by the drawing and the tests)
  BoardCell board[kBoardCellCount];
  float originX = 0.0f, originY = 0.0f;
  std::unique_ptr<cGameObjMgr> pieces;
  vornTickTimer shineTimer;
  int32_t mouseCell = -1, lastMouseCell = -1;
  BallList balls;
  int32_t pathCells[kMaxPath] = {};
  int32_t pathDirs[kMaxPath] = {};
  int32_t pathLength = 0;
  int32_t wipePattern = -1;
  float wipeStep = 0.0f;
  float wipeClock = 0.0f;
  bool shown = false, wipeRequested = false, wipeRunning = false, moving = false, seastarRaised = false;
  // Shared with the resource manager: frame and colour are set right before
  // each draw.
  vornAnimation* tileAnim = nullptr;
  vornAnimation* goldAnim = nullptr;
  vornAnimation* stonesAnim = nullptr;
  vornAnimation* chainAnim = nullptr;
  vornAnimation* shineAnim = nullptr;
  vornAnimation* selectAnim = nullptr;
  vornAnimation* arrowAnim = nullptr;
  vornTexture* shadowTexture = nullptr;
  std::unique_ptr<vornSprite> shadowSprite;
  std::unique_ptr<cRipple> ripple;
  std::unique_ptr<cjAnimMgr> effects;
  ChainRecord bestChain, hintChain;
  vornTickTimer idleHintTimer;
  bool hintArrowsShown = false;
  std::unique_ptr<Dialog> dialog;
  vornTickTimer tutorialTimer;
  int32_t noMovesState = NOMOVES_IDLE;
  float noMovesClock = 0.0f;
  bool crabLost = false;

 private:
  void ApplyLevel(const LevelDescription& level);
  bool EnsureShadow();
  void FillShadow();
  void RemoveAllPieces();
  // A chain hit on a covered cell.
  void HitChain(int cell);
  // The crab on cell smiles (0 content, 2 cheeky).
  void CrabSmile(int cell, int mood);
  // Replaces the piece on cell by a new random one at the same place.
  cGameObj* ReplacePiece(int cell, PieceKind kind, bool random);
};
