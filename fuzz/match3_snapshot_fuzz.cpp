// Fuzzes the restore of a saved match-3 board from the profile: any bytes in
// the snapshot give a board whose covers and pieces stay in range, and the
// board can be saved again.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "game/match3/match3_snake.h"
#include "game/profile/profile_files.h"
#include "game/profile/user_profile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SetProfileDefaults(&g_profile);
  // The first 24 bytes choose which cells are playable, the rest is the
  // snapshot as stored.
  uint8_t playable[24] = {};
  const size_t head = size < sizeof playable ? size : sizeof playable;
  std::memcpy(playable, data, head);
  const size_t rest = size - head < sizeof g_profile.savedBoard ? size - head : sizeof g_profile.savedBoard;
  std::memcpy(static_cast<void*>(g_profile.savedBoard), data + head, rest);
  g_profile.savedGame = 1;

  auto mode = std::make_unique<cMatch3Snake>();
  for (int i = 0; i < kBoardCellCount; ++i)
    mode->board[i].tile = (playable[i / 8] >> (i % 8)) & 1 ? kPlayableTile : 3;
  mode->ApplySnapshot();
  for (int i = 0; i < kBoardCellCount; ++i) {
    const BoardCell& c = mode->board[i];
    if (c.gold < 0 || c.gold > 2 || c.chain < 0 || c.chain > 3 || c.stones < 0 || (c.pearl != 0 && c.pearl != 1))
      std::abort();
    if (c.piece && (c.tile != kPlayableTile || static_cast<int>(c.piece->GetKind()) <= 0 ||
                    static_cast<int>(c.piece->GetKind()) >= kPieceKindCount))
      std::abort();
  }
  mode->SaveState();
  for (const SavedCell& s : g_profile.savedBoard)
    if (s.kind < 0 || s.kind >= kPieceKindCount) std::abort();
  return 0;
}
