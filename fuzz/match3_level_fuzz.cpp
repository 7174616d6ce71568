// Fuzzes the match-3 level-file reader: whatever it accepts must stay on the
// board and inside its tables, and the pieces it asks for can be made.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "game/match3/level_file.h"
#include "game/match3/random_piece.h"
#include "game/profile/user_profile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The limit of 65536 bytes also keeps the cast of size to int exact.
  if (size > (1u << 16)) return 0;
  // A heap block of exactly the input's size lets a memory checker catch a read past the last
  // byte; an empty input still gets one byte, so the pointer is valid.
  std::unique_ptr<char[]> buffer(new char[size == 0 ? 1 : size]);
  if (size) std::memcpy(buffer.get(), data, size);
  auto level = std::make_unique<LevelDescription>();
  if (!ParseLevel("fuzz.lvl", buffer.get(), static_cast<int>(size), level.get())) return 0;

  if (std::strlen(level->music) >= sizeof level->music) std::abort();
  if (std::strlen(level->scene) >= sizeof level->scene) std::abort();
  if (level->balls.count < 0 || level->balls.count > kMaxBallEntries) std::abort();
  for (int j = 0; j < level->balls.count; ++j)
    if (level->balls.kinds[j] < 0 || level->balls.kinds[j] >= kPieceKindCount || level->balls.quotas[j] < 0)
      std::abort();
  if (level->pieceCount < 0 || level->pieceCount > kBoardCellCount) std::abort();
  // Marks the cells already taken: a second piece on the same cell is a failure.
  bool seen[kBoardCellCount] = {};
  for (int i = 0; i < level->pieceCount; ++i) {
    const LevelPiece& p = level->pieces[i];
    // IsBoardCell comes first because p.cell then indexes seen.
    if (!IsBoardCell(p.cell) || seen[p.cell]) std::abort();
    seen[p.cell] = true;
    if (p.kind < 0 || p.kind >= kPieceKindCount) std::abort();
  }
  for (const LevelCell& c : level->cells)
    if (c.tile < 0 || c.gold < 0 || c.gold > 2 || c.stones < 0 || c.chain < 0 || c.chain > 3 || c.pearl < 0)
      std::abort();

  // Making the pieces (random ones through the quota draw) always ends.
  UserProfile profile;
  // The profile is passed to the random draw below, so it gets its defaults before any piece is
  // made.
  SetProfileDefaults(&profile);
  cGameObjMgr pieces;
  for (int i = 0; i < level->pieceCount; ++i) {
    const LevelPiece& p = level->pieces[i];
    cGameObj* piece =
        p.random ? NewRandomPiece(pieces, level->balls, profile, nullptr) : pieces.Create(p.kind);
    // The pointer is used untested: a null piece would crash here and so count as a finding.
    piece->SetPosition(p.x, p.y);
  }
  // Each pass must leave exactly one more object in the manager, whether drawn or of a fixed kind.
  if (pieces.Count() != level->pieceCount) std::abort();
  return 0;
}
