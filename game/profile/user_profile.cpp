/*
 * Turns the player record and the shared score table into fixed-size byte images and back, and
 * forces decoded values into the ranges the game keeps. Encoding puts fields at explicit offsets,
 * so neither struct padding nor member order reaches the image. Decoding goes in a set order:
 * header check, field reads into a local record, range repair, then one assignment to the caller's
 * record. The encoder and decoder of a record spell out the same offsets separately, so a change
 * in one must be made in the other.
 */
#include "game/profile/user_profile.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/util/byte_io.h"

namespace {

// Both formats share these two numbers. The messages in HeaderProblem quote them, so a new value
// has to be changed there too.
constexpr int32_t kFormatA = 123;
constexpr int32_t kFormatB = 463;
// Eight characters without a terminator, hence the copies and comparisons with a fixed length of 8
// instead of string calls.
constexpr char kProfileTag[8] = {'T', 'R', 'o', 'V', 'U', 's', 'e', 'r'};
constexpr char kSaveTag[8] = {'T', 'R', 'o', 'V', 'S', 'a', 'v', 'e'};

using vorn::GetF32;
using vorn::GetI32;
using vorn::GetU8;
using vorn::PutF32;
using vorn::PutI32;
using vorn::PutU8;

// A text field always ends in a terminator within its size; the rest of the
// field is zero.
void PutText(uint8_t* at, const char* src, size_t size) {
  // Looks at size - 1 characters at most, so a source that lacks a terminator is still read within
  // its field and the memset has at least one byte to zero. With size 64, a text of 70 characters
  // keeps 63.
  const size_t n = strnlen(src, size - 1);
  std::memcpy(at, src, n);
  std::memset(at + n, 0, size - n);
}

// Copies the whole field before overwriting its last byte, so 64 non-zero bytes become a text of
// 63 characters.
void GetText(const uint8_t* at, char* dst, size_t size) {
  std::memcpy(dst, at, size);
  dst[size - 1] = '\0';
}

int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return std::clamp(v, lo, hi); }
// NaN has no place between the bounds: it becomes the field's default.
float Clamp(float v, float lo, float hi, float ifNaN) { return std::isnan(v) ? ifNaN : std::clamp(v, lo, hi); }
void Flag(uint8_t* v) { *v = *v != 0 ? 1 : 0; }
void Terminate(char* text) { text[kNameSize - 1] = '\0'; }

}  // namespace

// Bytes after the terminator keep their old content. PutText stops at the terminator, so they do
// not reach an encoded image.
void CopyName(char* dst, size_t size, const char* src) {
  // With size 0 there is no room for a terminator, and size - 1 would wrap around to a huge count.
  if (size == 0) return;
  if (!src) src = "";
  const size_t n = strnlen(src, size - 1);
  std::memcpy(dst, src, n);
  dst[n] = '\0';
}

// Repairs the record in place and refuses nothing. The tag and format numbers are left alone,
// because DecodeUserProfile has matched them before it calls this.
void MakeProfileSafe(UserProfile* p) {
  UserProfile d;
  SetProfileDefaults(&d);
  Terminate(p->name);
  Terminate(p->music);
  Terminate(p->scene);
  // Infinity is cut to the nearer bound; only NaN falls back to the value in d, so a NaN music
  // volume becomes 0.8.
  p->musicVolume = Clamp(p->musicVolume, 0.0f, kMaxVolume, d.musicVolume);
  p->soundVolume = Clamp(p->soundVolume, 0.0f, kMaxVolume, d.soundVolume);
  Flag(&p->fullscreen);
  Flag(&p->timeless);
  p->timeLeft = Clamp(p->timeLeft, 0.0f, static_cast<float>(kMaxClockMs), d.timeLeft);
  p->timeBudget = Clamp(p->timeBudget, 0, kMaxClockMs);
  p->totalScore = Clamp(p->totalScore, 0, kMaxScore);
  p->levelScore = Clamp(p->levelScore, -1, kMaxScore);  // -1: level skipped
  p->bonusCounter = Clamp(p->bonusCounter, 0, kMaxScore);
  p->hogTutorialStep = std::max(p->hogTutorialStep, 0);
  for (int i = 0; i < kLevelCount; ++i) {
    p->cups[i] = Clamp(p->cups[i], 0, 3);
    p->bestTime[i] = Clamp(p->bestTime[i], 0.0f, kMaxBestTimeSeconds, 0.0f);
    p->bestScore[i] = Clamp(p->bestScore[i], 0, kMaxScore);
  }
  for (int32_t& a : p->achievements) a = Clamp(a, 0, 3);
  // The level count itself is allowed here, while current must stay a valid index into arrays of
  // that size: a stored 80 stays 80 in reached but becomes 79 in current.
  p->reached = Clamp(p->reached, 0, kLevelCount);
  p->current = Clamp(p->current, 0, kLevelCount - 1);
  Flag(&p->savedGame);
  p->playState = Clamp(p->playState, PLAY_NONE, PLAY_RUNNING);
  Flag(&p->introSeen);
  Flag(&p->achievementsHint);
  for (uint8_t& f : p->comicsSeen) Flag(&f);
  for (uint8_t& f : p->finalsSeen) Flag(&f);
  Flag(&p->afterLevel80);
  for (int32_t& n : p->cupCount) n = Clamp(n, 0, kLevelCount);
  p->hogCount = Clamp(p->hogCount, 0, kLevelCount);
  for (SavedCell& c : p->savedBoard) {
    // An out-of-range kind becomes 0 instead of the nearest valid one: 17 turns into 0, not 16.
    if (c.kind < 0 || c.kind > 16) c.kind = 0;  // PieceKind runs 0..16
  }
}

void MakeSaveTableSafe(SaveTable* t) {
  // Clamping would turn a stored 12 into slot 9, a real slot nobody chose, so a bad value becomes
  // none instead.
  if (t->currentSlot < -1 || t->currentSlot >= kProfileSlots) t->currentSlot = -1;
  for (int i = 0; i < 10; ++i) {
    t->top10Score[i] = Clamp(t->top10Score[i], 0, kMaxScore);
    Terminate(t->top10Name[i]);
  }
  for (int j = 0; j < kLevelCount; ++j) {
    t->bestTime[j] = Clamp(t->bestTime[j], 0.0f, kMaxBestTimeSeconds, 0.0f);
    t->bestScore[j] = Clamp(t->bestScore[j], 0, kMaxScore);
    Terminate(t->bestTimeName[j]);
    Terminate(t->bestScoreName[j]);
  }
}

// Zeroing the whole record first means a new field starts at 0 unless it is set here.
// MakeProfileSafe takes its NaN replacements for volumes and time left from this function, so
// changing those defaults also changes how damaged values load.
void SetProfileDefaults(UserProfile* p) {
  *p = UserProfile{};
  std::memcpy(p->tag, kProfileTag, 8);
  p->formatA = kFormatA;
  p->formatB = kFormatB;
  p->musicVolume = 0.8f;
  p->soundVolume = 1.0f;
  p->fullscreen = 1;
  p->timeLeft = 500000.0f;
  p->timeBudget = 500000;
}

// The zeroing leaves currentSlot at 0, which is the first slot, not the -1 that stands for none.
void SetSaveTableDefaults(SaveTable* t) {
  *t = SaveTable{};
  std::memcpy(t->tag, kSaveTag, 8);
  t->formatA = kFormatA;
  t->formatB = kFormatB;
}

// Values are written as they stand, without clamping. The record must already carry its tag and
// format numbers, from SetProfileDefaults or a decode; a merely zeroed record gives an image that
// DecodeUserProfile refuses.
void EncodeUserProfile(const UserProfile& p, uint8_t out[kUserProfileFileSize]) {
  // Also clears the bytes no field covers, 0x05A to 0x05B and 0x45D to 0x45F, so the image depends
  // on the fields alone.
  std::memset(out, 0, kUserProfileFileSize);
  std::memcpy(out, p.tag, 8);
  PutI32(out + 0x008, p.formatA);
  PutI32(out + 0x00C, p.formatB);
  PutText(out + 0x010, p.name, kNameSize);
  PutF32(out + 0x050, p.musicVolume);
  PutF32(out + 0x054, p.soundVolume);
  PutU8(out + 0x058, p.fullscreen);
  PutU8(out + 0x059, p.timeless);
  PutF32(out + 0x05C, p.timeLeft);
  PutI32(out + 0x060, p.timeBudget);
  PutI32(out + 0x064, p.reserved64);
  PutI32(out + 0x068, p.totalScore);
  PutI32(out + 0x06C, p.levelScore);
  PutI32(out + 0x070, p.bonusCounter);
  PutI32(out + 0x074, p.puzzleHintsShown);
  PutI32(out + 0x078, p.memoryHelpShown);
  PutI32(out + 0x07C, p.hogTutorialStep);
  PutI32(out + 0x080, p.reserved80);
  // Three arrays of 80 four-byte values lie end to end: the cups start at 0x084 and take 320
  // bytes, so the times start at 0x1C4.
  for (int i = 0; i < kLevelCount; ++i) {
    PutI32(out + 0x084 + 4 * i, p.cups[i]);
    PutF32(out + 0x1C4 + 4 * i, p.bestTime[i]);
    PutI32(out + 0x304 + 4 * i, p.bestScore[i]);
  }
  for (int i = 0; i < 4; ++i) PutI32(out + 0x444 + 4 * i, p.achievements[i]);
  PutI32(out + 0x454, p.reached);
  PutI32(out + 0x458, p.current);
  PutU8(out + 0x45C, p.savedGame);
  PutI32(out + 0x460, p.playState);
  PutText(out + 0x464, p.music, kNameSize);
  PutText(out + 0x4A4, p.scene, kNameSize);
  PutU8(out + 0x4E4, p.introSeen);
  PutU8(out + 0x4E5, p.achievementsHint);
  for (int i = 0; i < 3; ++i) PutU8(out + 0x4E6 + i, p.comicsSeen[i]);
  for (int i = 0; i < 2; ++i) PutU8(out + 0x4E9 + i, p.finalsSeen[i]);
  PutU8(out + 0x4EB, p.afterLevel80);
  for (int i = 0; i < 3; ++i) PutI32(out + 0x4EC + 4 * i, p.cupCount[i]);
  PutI32(out + 0x4F8, p.hogCount);
  for (int i = 0; i < kBoardCells; ++i) {
    // A cell is five 4-byte numbers. The last cell, index 191, starts at 1276 + 3820 = 5096 and
    // ends at 5116, exactly the file size, so more cells or cell fields need a larger
    // kUserProfileFileSize.
    const size_t at = 0x4FC + 20 * static_cast<size_t>(i);
    const SavedCell& c = p.savedBoard[i];
    PutI32(out + at + 0, c.pearl);
    PutI32(out + at + 4, c.gold);
    PutI32(out + at + 8, c.stones);
    PutI32(out + at + 12, c.chain);
    PutI32(out + at + 16, c.kind);
  }
}

namespace {

// The first check a file's size and header fail, said in words; null when
// they pass.
const char* HeaderProblem(const uint8_t* data, size_t size, size_t fileSize, const char (&tag)[8]) {
  // Has to come first, since the checks below read up to byte 15. A profile of 5115 bytes is
  // reported as shorter, one of 5117 as longer.
  if (!data || size != fileSize) return size < fileSize ? "shorter than its format" : "longer than its format";
  if (std::memcmp(data, tag, 8) != 0) return "wrong tag";
  if (GetI32(data + 0x008) != kFormatA) return "first format number not 123";
  if (GetI32(data + 0x00C) != kFormatB) return "second format number not 463";
  return nullptr;
}

// Stores the reason before returning, so a decoder can leave at once with *why already set.
bool HeaderFits(const uint8_t* data, size_t size, size_t fileSize, const char (&tag)[8], const char** why) {
  const char* problem = HeaderProblem(data, size, fileSize, tag);
  if (why) *why = problem;
  return problem == nullptr;
}

}  // namespace

// A refused image leaves *p untouched, so the caller's earlier record survives.
bool DecodeUserProfile(const uint8_t* data, size_t size, UserProfile* p, const char** why) {
  if (!HeaderFits(data, size, kUserProfileFileSize, kProfileTag, why)) return false;
  // Filled apart from *p, so raw file values do not show in the caller's record before
  // MakeProfileSafe has run on them.
  UserProfile q{};
  std::memcpy(q.tag, data, 8);
  q.formatA = kFormatA;
  q.formatB = kFormatB;
  GetText(data + 0x010, q.name, kNameSize);
  q.musicVolume = GetF32(data + 0x050);
  q.soundVolume = GetF32(data + 0x054);
  q.fullscreen = GetU8(data + 0x058);
  q.timeless = GetU8(data + 0x059);
  q.timeLeft = GetF32(data + 0x05C);
  q.timeBudget = GetI32(data + 0x060);
  q.reserved64 = GetI32(data + 0x064);
  q.totalScore = GetI32(data + 0x068);
  q.levelScore = GetI32(data + 0x06C);
  q.bonusCounter = GetI32(data + 0x070);
  q.puzzleHintsShown = GetI32(data + 0x074);
  q.memoryHelpShown = GetI32(data + 0x078);
  q.hogTutorialStep = GetI32(data + 0x07C);
  q.reserved80 = GetI32(data + 0x080);
  for (int i = 0; i < kLevelCount; ++i) {
    q.cups[i] = GetI32(data + 0x084 + 4 * i);
    q.bestTime[i] = GetF32(data + 0x1C4 + 4 * i);
    q.bestScore[i] = GetI32(data + 0x304 + 4 * i);
  }
  for (int i = 0; i < 4; ++i) q.achievements[i] = GetI32(data + 0x444 + 4 * i);
  q.reached = GetI32(data + 0x454);
  q.current = GetI32(data + 0x458);
  q.savedGame = GetU8(data + 0x45C);
  q.playState = GetI32(data + 0x460);
  GetText(data + 0x464, q.music, kNameSize);
  GetText(data + 0x4A4, q.scene, kNameSize);
  q.introSeen = GetU8(data + 0x4E4);
  q.achievementsHint = GetU8(data + 0x4E5);
  for (int i = 0; i < 3; ++i) q.comicsSeen[i] = GetU8(data + 0x4E6 + i);
  for (int i = 0; i < 2; ++i) q.finalsSeen[i] = GetU8(data + 0x4E9 + i);
  q.afterLevel80 = GetU8(data + 0x4EB);
  for (int i = 0; i < 3; ++i) q.cupCount[i] = GetI32(data + 0x4EC + 4 * i);
  q.hogCount = GetI32(data + 0x4F8);
  for (int i = 0; i < kBoardCells; ++i) {
    const size_t at = 0x4FC + 20 * static_cast<size_t>(i);
    SavedCell& c = q.savedBoard[i];
    c.pearl = GetI32(data + at + 0);
    c.gold = GetI32(data + at + 4);
    c.stones = GetI32(data + at + 8);
    c.chain = GetI32(data + at + 12);
    c.kind = GetI32(data + at + 16);
  }
  MakeProfileSafe(&q);
  *p = q;
  return true;
}

void EncodeSaveTable(const SaveTable& t, uint8_t out[kSaveTableFileSize]) {
  std::memset(out, 0, kSaveTableFileSize);
  std::memcpy(out, t.tag, 8);
  PutI32(out + 0x0008, t.formatA);
  PutI32(out + 0x000C, t.formatB);
  PutI32(out + 0x0010, t.currentSlot);
  for (int i = 0; i < 10; ++i) {
    PutI32(out + 0x0014 + 4 * i, t.top10Score[i]);
    PutText(out + 0x003C + kNameSize * i, t.top10Name[i], kNameSize);
  }
  // Times, their names, scores and their names are four arrays in a row, not one block per level.
  // The last score name ends at 0x193C + 64 * 80 = 11580, the file size.
  for (int j = 0; j < kLevelCount; ++j) {
    PutF32(out + 0x02BC + 4 * j, t.bestTime[j]);
    PutText(out + 0x03FC + kNameSize * j, t.bestTimeName[j], kNameSize);
    PutI32(out + 0x17FC + 4 * j, t.bestScore[j]);
    PutText(out + 0x193C + kNameSize * j, t.bestScoreName[j], kNameSize);
  }
}

// Checks against the table's own size and tag, so a profile image passed here stops at the size
// check and leaves *t as it was.
bool DecodeSaveTable(const uint8_t* data, size_t size, SaveTable* t, const char** why) {
  if (!HeaderFits(data, size, kSaveTableFileSize, kSaveTag, why)) return false;
  SaveTable q{};
  std::memcpy(q.tag, data, 8);
  q.formatA = kFormatA;
  q.formatB = kFormatB;
  q.currentSlot = GetI32(data + 0x0010);
  for (int i = 0; i < 10; ++i) {
    q.top10Score[i] = GetI32(data + 0x0014 + 4 * i);
    GetText(data + 0x003C + kNameSize * i, q.top10Name[i], kNameSize);
  }
  for (int j = 0; j < kLevelCount; ++j) {
    q.bestTime[j] = GetF32(data + 0x02BC + 4 * j);
    GetText(data + 0x03FC + kNameSize * j, q.bestTimeName[j], kNameSize);
    q.bestScore[j] = GetI32(data + 0x17FC + 4 * j);
    GetText(data + 0x193C + kNameSize * j, q.bestScoreName[j], kNameSize);
  }
  // The names are already terminated by GetText; what this still has to settle is the slot, the
  // times and the scores.
  MakeSaveTableSafe(&q);
  *t = q;
  return true;
}
