/*
 * Keeps the life cycle of the match-3 board: set-up, level loading, snapshots, win and loss, and
 * the small output hooks for sound, text and scene objects. LoadLevel parses a file into a
 * temporary LevelDescription, ApplyLevel copies it to the board, and a saved game is then laid
 * over it by ApplySnapshot. That order matters, because the snapshot relies on the tiles and
 * origin which the level supplies. Cells only point at pieces that the piece manager creates and
 * removes, so cell pointers and manager must be changed together.
 */
#include "game/match3/match3_snake.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/core/diag_log.h"
#include "engine/draw/animation.h"
#include "engine/draw/sprite.h"
#include "engine/res/res_mgr.h"
#include "game/app/app_globals.h"
#include "game/gui/dialog.h"
#include "game/gui/messages.h"
#include "game/match3/board_resources.h"
#include "game/match3/effect_anims.h"
#include "game/match3/random_piece.h"
#include "game/match3/ripple.h"
#include "game/profile/profile_files.h"
#include "game/profile/user_profile.h"
#include "game/scene/aquarium.h"

namespace {

constexpr uint32_t kShinePeriodMs = 20000;
constexpr uint32_t kFirstHintMs = 2000;
constexpr uint32_t kTutorialPeriodMs = 5000;

// A shared board animation; the last three the mode plays itself (their
// frame advances with the mode's update).
vornAnimation* SharedBoardAnimation(const char* name, bool play) {
  vornAnimation* a = g_resMgr ? g_resMgr->GetAnimation(name) : nullptr;
  if (!a) {
    FindBoardAnimation(name);  // says it is missing, once
    return nullptr;
  }
  if (play) a->Play();
  return a;
}

}  // namespace

int PathOffset(int32_t dir) {
  switch (dir) {
    case PATH_UP: return kCellUp;
    case PATH_RIGHT: return kCellRight;
    case PATH_DOWN: return kCellDown;
    case PATH_LEFT: return kCellLeft;
    default: return 0;
  }
}

// The shift relies on the CellFlow bits standing in PathDirection order: PATH_DOWN is 3, so 1 << 2
// gives 0x4, which is FlowDown.
int32_t FlowBit(int32_t dir) { return dir >= PATH_UP && dir <= PATH_LEFT ? int32_t{1} << (dir - 1) : 0; }

// Entries past count are not looked at, so a partly filled array can be searched; a count of 0
// gives false.
bool PathContains(uint16_t cell, const uint16_t* list, int count) {
  for (int i = 0; i < count; ++i)
    if (list[i] == cell) return true;
  return false;
}

cMatch3Snake::cMatch3Snake() : cGame(GAME_MATCH3) {
  pieces = std::make_unique<cGameObjMgr>();
  ripple = std::make_unique<cRipple>();
  effects = std::make_unique<cjAnimMgr>();
  tileAnim = SharedBoardAnimation("aniGmap", false);
  goldAnim = SharedBoardAnimation("aniGold", false);
  stonesAnim = SharedBoardAnimation("aniKamni", false);
  chainAnim = SharedBoardAnimation("aniChain", false);
  shineAnim = SharedBoardAnimation("aniBlesk1", true);
  selectAnim = SharedBoardAnimation("aniSelect", true);
  arrowAnim = SharedBoardAnimation("aniArrow", true);
  shineTimer.Restart(kShinePeriodMs);
  idleHintTimer.Restart(kFirstHintMs);
  // A failure here is harmless to the constructor: FillShadow calls EnsureShadow again at each
  // level load.
  EnsureShadow();
  dialog = std::make_unique<Dialog>();
  tutorialTimer.Restart(kTutorialPeriodMs);
  message = std::make_unique<cjMessage>();
}

cMatch3Snake::~cMatch3Snake() {
  ripple.reset();
  pieces.reset();
  effects.reset();
  dialog.reset();
  message.reset();
  // The sprite was built on the shadow texture, so it goes before the texture is freed. The board
  // animations are shared and are left alone.
  shadowSprite.reset();
  if (m_engine && shadowTexture) m_engine->FreeTexture(shadowTexture);
}

vornVec3& cMatch3Snake::GetPosition(vornVec3& out) {
  out = vornVec3(512.0f, 680.0f, 350.0f);
  return out;
}

vornVec3& cMatch3Snake::GetBounds(vornVec3& out) {
  out = vornVec3(64.0f, 960.0f, 600.0f);
  return out;
}

void cMatch3Snake::Show() {
  shown = true;
  // Showing and hiding ask for the same wipe; the shown flag, set first, tells the two apart.
  wipeRequested = true;
}

void cMatch3Snake::Hide() {
  shown = false;
  wipeRequested = true;
}

float cMatch3Snake::CellX(int cell) const { return CellCentreX(originX, cell); }
float cMatch3Snake::CellY(int cell) const { return CellCentreY(originY, cell); }

// An empty or off-board cell also reads as Plain, so a caller looking for Plain pieces must test
// the piece pointer itself.
PieceKind cMatch3Snake::KindAt(int cell) const {
  return IsBoardCell(cell) && board[cell].piece ? board[cell].piece->GetKind() : PieceKind::Plain;
}

bool cMatch3Snake::IsSelectable(int cell) const {
  // Stones block a cell whatever piece lies under them, while a chain cover does not matter here.
  if (!IsBoardCell(cell) || !board[cell].piece || board[cell].stones != 0) return false;
  switch (board[cell].piece->GetKind()) {
    case PieceKind::Plain:
    case PieceKind::Box:
    case PieceKind::Crab:
    case PieceKind::Key:
    case PieceKind::Sunduk:
    case PieceKind::UrchinBlack:
    case PieceKind::Bomb:
    case PieceKind::Clock:
    case PieceKind::Groza: return false;
    default: return true;
  }
}

cGameObj* cMatch3Snake::NewRandomPiece() { return ::NewRandomPiece(*pieces, balls, g_profile, m_engine); }

GameResult cMatch3Snake::GetResult() {
  // The loss is tested first, so losing the crab counts even if the same move cleared the last
  // gold.
  if (crabLost) return GAME_LOST;
  // No win is reported while the board is still moving.
  if (moving) return GAME_RUNNING;
  for (const BoardCell& c : board)
    if (c.gold != 0) return GAME_RUNNING;
  return GAME_WON;
}

void cMatch3Snake::RemoveAllPieces() {
  // The cells let go of their pointers before the manager clears its pieces, so that none is left
  // dangling.
  for (BoardCell& c : board) c.piece = nullptr;
  pieces->Clear();
}

void cMatch3Snake::ApplyLevel(const LevelDescription& level) {
  RemoveAllPieces();
  for (int i = 0; i < kBoardCellCount; ++i) {
    BoardCell& c = board[i];
    // The whole cell is reset first, so flow bits from the previous level cannot leak into this
    // one.
    c = BoardCell();
    c.tile = level.cells[i].tile;
    c.gold = level.cells[i].gold;
    c.stones = level.cells[i].stones;
    c.chain = level.cells[i].chain;
    c.pearl = level.cells[i].pearl;
  }
  // Music, scene and time are optional in a level; when one is absent the profile keeps its
  // present value.
  if (level.hasMusic) CopyName(g_profile.music, sizeof g_profile.music, level.music);
  if (level.hasScene) CopyName(g_profile.scene, sizeof g_profile.scene, level.scene);
  if (level.hasTime) g_profile.timeBudget = level.timeBudgetMs;
  originX = level.originX;
  originY = level.originY;
  // Must be set before the loop below, since NewRandomPiece draws from this list.
  balls = level.balls;
  const int n = std::clamp(level.pieceCount, 0, kBoardCellCount);
  for (int i = 0; i < n; ++i) {
    const LevelPiece& p = level.pieces[i];
    // An entry with a cell off the board is dropped before a piece is created for it.
    if (!IsBoardCell(p.cell)) continue;
    cGameObj* piece = p.random ? NewRandomPiece() : pieces->Create(p.kind);
    piece->SetPosition(p.x, p.y);
    board[p.cell].piece = piece;
  }
}

void cMatch3Snake::ApplySnapshot() {
  RemoveAllPieces();
  for (int i = 0; i < kBoardCellCount; ++i) {
    const SavedCell& s = g_profile.savedBoard[i];
    BoardCell& c = board[i];
    // The profile is outside data: covers are kept in the ranges the board
    // knows, and a kind that is no piece leaves the cell empty.
    c.pearl = s.pearl == 1 ? 1 : 0;
    // A stored gold of 5 becomes 2 and one of -1 becomes 0; stones have a lower limit only.
    c.gold = std::clamp(s.gold, 0, 2);
    c.stones = std::max(s.stones, 0);
    c.chain = std::clamp(s.chain, 0, 3);
    c.piece = nullptr;
    c.flow = 0;
    // The tile is the level's own, not the snapshot's, so a saved piece on a cell that is not
    // playable is ignored.
    if (c.tile == kPlayableTile && s.kind > 0 && s.kind < kPieceKindCount) {
      c.piece = pieces->Create(s.kind);
      // Positions are not saved; the piece is put at the centre of its cell, worked out from the
      // level's origin.
      c.piece->SetPosition(CellX(i), CellY(i));
    }
  }
}

bool cMatch3Snake::EnsureShadow() {
  if (shadowTexture) return true;
  // Made again later when the device could not make it yet.
  if (!m_engine) return false;
  // One texel stands for one board cell.
  shadowTexture = m_engine->CreateTexture(kBoardColumns, kBoardRows);
  if (!shadowTexture) return false;
  shadowSprite = std::make_unique<vornSprite>(shadowTexture, 0.0f, 0.0f, static_cast<float>(kBoardColumns),
                                              static_cast<float>(kBoardRows));
  return true;
}

void cMatch3Snake::FillShadow() {
  if (!EnsureShadow()) return;
  uint32_t* px = m_engine->LockTexture(shadowTexture, false, 0, 0, kBoardColumns, kBoardRows);
  if (!px) return;
  // The row number times 8 becomes the alpha over black: cell 35 is in row 2 (35 / 16), giving
  // alpha 16, or 0x10000000. Row 0 and cells that are not playable get 0.
  for (int i = 0; i < kBoardCellCount; ++i)
    px[i] = board[i].tile == kPlayableTile ? static_cast<uint32_t>(i / kBoardColumns * 8) << 24 : 0u;
  m_engine->UnlockTexture(shadowTexture);
}

bool cMatch3Snake::LoadLevel(const char* name) {
  // This state is reset before the file is read, so it is cleared even when loading fails, while
  // the old board then stays in place.
  tutorialTimer.start = vornTickCount();
  noMovesState = NOMOVES_IDLE;
  crabLost = false;
  seastarRaised = false;
  pathLength = 0;
  moving = false;

  char file[kLevelNameSize];
  const int len = std::snprintf(file, sizeof file, "%s.lvl", name ? name : "");
  // snprintf returns the length it needed, so a value equal to the buffer size already means the
  // name was cut.
  if (len < 0 || len >= static_cast<int>(sizeof file)) {
    vorn::DiagLog("match-3: level name too long; level not loaded");
    return false;
  }
  int size = 0;
  char* text = m_engine ? m_engine->ReadPackFile(file, &size) : nullptr;
  if (!text) {
    vorn::DiagLog("match-3: level file %s cannot be read; level not loaded", file);
    return false;
  }
  auto level = std::make_unique<LevelDescription>();
  // ApplyLevel copies origin and balls back unconditionally, so the present values go in first and
  // survive if the reader leaves them alone.
  level->originX = originX;
  level->originY = originY;
  level->balls = balls;
  const bool ok = ParseLevel(file, text, size, level.get());
  // Freed before the result is tested, so that a failed parse releases the text too.
  m_engine->FreePackFile(text);
  if (!ok) return false;  // the reader said why

  ApplyLevel(*level);
  // A resumed game keeps the time left stored in the profile; a fresh one starts with the full
  // budget, which ApplyLevel may just have changed.
  if (g_profile.savedGame == 1)
    ApplySnapshot();
  else
    g_profile.timeLeft = static_cast<float>(g_profile.timeBudget);
  // Comes last because it reads the tiles the level has set.
  FillShadow();
  return true;
}

// Stores covers and piece kinds but no tiles, which come from the level file again on the next
// load.
void cMatch3Snake::SaveState() {
  // Pending refills are completed first; a flow that never settles is cut
  // short rather than hanging the exit.
  for (int pass = 0; pass < kBoardCellCount * 4 && FlowInstant(); ++pass) {
  }
  for (int i = 0; i < kBoardCellCount; ++i) {
    const BoardCell& c = board[i];
    SavedCell& s = g_profile.savedBoard[i];
    s.pearl = c.pearl;
    s.gold = c.gold;
    s.stones = c.stones;
    s.chain = c.chain;
    // Kind 0 is what ApplySnapshot reads back as an empty cell.
    s.kind = c.tile == kPlayableTile && c.piece ? static_cast<int32_t>(c.piece->GetKind()) : 0;
  }
  g_profile.savedGame = 1;
}

// Ownership passes in every case: without an aquarium the object is deleted here, so callers must
// not touch it afterwards.
void cMatch3Snake::AddSceneObject(AquaObj* obj) {
  if (!obj) return;
  if (g_aquarium)
    g_aquarium->Add(obj);
  else
    delete obj;
}

void cMatch3Snake::PlaySound(const char* name) {
  // A handle of 0 stands for no sound, and the call then does nothing.
  const int h = g_resMgr ? g_resMgr->GetSound(name) : 0;
  if (h && m_engine) m_engine->PlaySample(h, false);
}

void cMatch3Snake::PlayOnce(const char* file) {
  if (m_engine) m_engine->PlayStreamOnce(file, g_profile.soundVolume);
}

void cMatch3Snake::ShowFloatingText(const char* text, float x, float y, float firstDelay, float fadeRate,
                                    float delayStep, float scale, float lineSpacing) {
  vornBitmapFont* font = g_resMgr ? g_resMgr->GetFont("msg_font") : nullptr;
  if (font && text) message->AddText(font, x, y, firstDelay, fadeRate, delayStep, scale, lineSpacing, text);
}
