// Profile and save-table decoding from arbitrary bytes.
#include <cstdint>
#include <cstring>

#include "game/profile/user_profile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  UserProfile p;
  if (DecodeUserProfile(data, size, &p)) {
    uint8_t out[kUserProfileFileSize];
    EncodeUserProfile(p, out);
    // Whatever was accepted must survive a save and reload unchanged.
    UserProfile q;
    uint8_t again[kUserProfileFileSize];
    if (!DecodeUserProfile(out, sizeof out, &q)) __builtin_trap();
    EncodeUserProfile(q, again);
    if (std::memcmp(out, again, sizeof out) != 0) __builtin_trap();
  }
  SaveTable t;
  if (DecodeSaveTable(data, size, &t)) {
    uint8_t out[kSaveTableFileSize];
    EncodeSaveTable(t, out);
    SaveTable u;
    if (!DecodeSaveTable(out, sizeof out, &u)) __builtin_trap();
  }
  return 0;
}
