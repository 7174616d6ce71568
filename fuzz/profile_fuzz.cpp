// Profile and save-table decoding from arbitrary bytes.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "game/profile/user_profile.h"

namespace {

// Both ends are inclusive; NaN and the infinities fail, whatever the bounds.
bool InRange(float v, float lo, float hi) { return std::isfinite(v) && v >= lo && v <= hi; }

// What every accepted record must hold, whatever the bytes were.
bool Safe(const UserProfile& p) {
  if (!InRange(p.musicVolume, 0.0f, kMaxVolume) || !InRange(p.soundVolume, 0.0f, kMaxVolume)) return false;
  if (!InRange(p.timeLeft, 0.0f, static_cast<float>(kMaxClockMs)) || p.timeBudget < 0) return false;
  // levelScore alone may go one below zero, so -1 is a legal value there.
  if (p.totalScore < 0 || p.levelScore < -1 || p.bonusCounter < 0) return false;
  for (int i = 0; i < kLevelCount; ++i) {
    if (!InRange(p.bestTime[i], 0.0f, kMaxBestTimeSeconds) || p.bestScore[i] < 0) return false;
    if (p.cups[i] < 0 || p.cups[i] > 3) return false;
  }
  // reached may equal kLevelCount, but current has to stay below it, as an index would. A zero in
  // the last byte of each text keeps string reads inside the array.
  return p.reached >= 0 && p.reached <= kLevelCount && p.current >= 0 && p.current < kLevelCount &&
         p.name[kNameSize - 1] == '\0' && p.music[kNameSize - 1] == '\0' && p.scene[kNameSize - 1] == '\0';
}

bool Safe(const SaveTable& t) {
  // -1 is accepted besides the real slots 0 to kProfileSlots - 1.
  if (t.currentSlot < -1 || t.currentSlot >= kProfileSlots) return false;
  for (int i = 0; i < 10; ++i)
    if (t.top10Score[i] < 0) return false;
  for (int j = 0; j < kLevelCount; ++j)
    if (!InRange(t.bestTime[j], 0.0f, kMaxBestTimeSeconds) || t.bestScore[j] < 0) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  UserProfile p;
  if (DecodeUserProfile(data, size, &p)) {
    if (size != kUserProfileFileSize || !Safe(p)) __builtin_trap();
    uint8_t out[kUserProfileFileSize];
    EncodeUserProfile(p, out);
    // Whatever was accepted must survive a save and reload unchanged.
    UserProfile q;
    uint8_t again[kUserProfileFileSize];
    if (!DecodeUserProfile(out, sizeof out, &q)) __builtin_trap();
    EncodeUserProfile(q, again);
    // Two encodings are compared, not the structs or the input. Padding therefore plays no part,
    // and a decoder may adjust odd values on the first read as long as the second round changes
    // nothing.
    if (std::memcmp(out, again, sizeof out) != 0) __builtin_trap();
  }
  // The same bytes go to this decoder too, whether or not the profile decoder took them.
  SaveTable t;
  if (DecodeSaveTable(data, size, &t)) {
    if (size != kSaveTableFileSize || !Safe(t)) __builtin_trap();
    uint8_t out[kSaveTableFileSize];
    EncodeSaveTable(t, out);
    SaveTable u;
    uint8_t again[kSaveTableFileSize];
    if (!DecodeSaveTable(out, sizeof out, &u)) __builtin_trap();
    EncodeSaveTable(u, again);
    if (std::memcmp(out, again, sizeof out) != 0) __builtin_trap();
  }
  return 0;
}
