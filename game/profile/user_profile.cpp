#include "game/profile/user_profile.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int32_t kFormatA = 123;
constexpr int32_t kFormatB = 463;
constexpr char kProfileTag[8] = {'T', 'R', 'o', 'V', 'U', 's', 'e', 'r'};
constexpr char kSaveTag[8] = {'T', 'R', 'o', 'V', 'S', 'a', 'v', 'e'};

// Little-endian field writer over a fixed, zero-filled buffer; every field
// is placed at its own offset so padding stays zero.
class Writer {
 public:
  explicit Writer(uint8_t* out) : m_out(out) {}
  void I32(size_t at, int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) m_out[at + i] = static_cast<uint8_t>(u >> (8 * i));
  }
  void F32(size_t at, float v) {
    int32_t bits;
    std::memcpy(&bits, &v, 4);
    I32(at, bits);
  }
  void U8(size_t at, uint8_t v) { m_out[at] = v; }
  void Bytes(size_t at, const void* src, size_t n) { std::memcpy(m_out + at, src, n); }
  // A text field always ends in a terminator within its size.
  void Text(size_t at, const char* src, size_t size) {
    const size_t n = strnlen(src, size - 1);
    std::memcpy(m_out + at, src, n);
    std::memset(m_out + at + n, 0, size - n);
  }

 private:
  uint8_t* m_out;
};

class Reader {
 public:
  explicit Reader(const uint8_t* in) : m_in(in) {}
  int32_t I32(size_t at) const {
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(m_in[at + i]) << (8 * i);
    return static_cast<int32_t>(u);
  }
  float F32(size_t at) const {
    const int32_t bits = I32(at);
    float v;
    std::memcpy(&v, &bits, 4);
    return v;
  }
  uint8_t U8(size_t at) const { return m_in[at]; }
  void Text(size_t at, char* dst, size_t size) const {
    std::memcpy(dst, m_in + at, size);
    dst[size - 1] = '\0';
  }

 private:
  const uint8_t* m_in;
};

int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return std::clamp(v, lo, hi); }
uint8_t Flag(uint8_t v) { return v != 0 ? 1 : 0; }

}  // namespace

void CopyName(char* dst, size_t size, const char* src) {
  if (size == 0) return;
  if (!src) src = "";
  const size_t n = strnlen(src, size - 1);
  std::memcpy(dst, src, n);
  dst[n] = '\0';
}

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

void SetSaveTableDefaults(SaveTable* t) {
  *t = SaveTable{};
  std::memcpy(t->tag, kSaveTag, 8);
  t->formatA = kFormatA;
  t->formatB = kFormatB;
}

void EncodeUserProfile(const UserProfile& p, uint8_t out[kUserProfileFileSize]) {
  std::memset(out, 0, kUserProfileFileSize);
  Writer w(out);
  w.Bytes(0x000, p.tag, 8);
  w.I32(0x008, p.formatA);
  w.I32(0x00C, p.formatB);
  w.Text(0x010, p.name, kNameSize);
  w.F32(0x050, p.musicVolume);
  w.F32(0x054, p.soundVolume);
  w.U8(0x058, p.fullscreen);
  w.U8(0x059, p.timeless);
  w.F32(0x05C, p.timeLeft);
  w.I32(0x060, p.timeBudget);
  w.I32(0x064, p.reserved64);
  w.I32(0x068, p.totalScore);
  w.I32(0x06C, p.levelScore);
  w.I32(0x070, p.bonusCounter);
  w.I32(0x074, p.puzzleHintsShown);
  w.I32(0x078, p.memoryHelpShown);
  w.I32(0x07C, p.hogTutorialStep);
  w.I32(0x080, p.reserved80);
  for (int i = 0; i < kLevelCount; ++i) {
    w.I32(0x084 + 4 * i, p.cups[i]);
    w.F32(0x1C4 + 4 * i, p.bestTime[i]);
    w.I32(0x304 + 4 * i, p.bestScore[i]);
  }
  for (int i = 0; i < 4; ++i) w.I32(0x444 + 4 * i, p.achievements[i]);
  w.I32(0x454, p.reached);
  w.I32(0x458, p.current);
  w.U8(0x45C, p.savedGame);
  w.I32(0x460, p.playState);
  w.Text(0x464, p.music, kNameSize);
  w.Text(0x4A4, p.scene, kNameSize);
  w.U8(0x4E4, p.introSeen);
  w.U8(0x4E5, p.achievementsHint);
  for (int i = 0; i < 3; ++i) w.U8(0x4E6 + i, p.comicsSeen[i]);
  for (int i = 0; i < 2; ++i) w.U8(0x4E9 + i, p.finalsSeen[i]);
  w.U8(0x4EB, p.afterLevel80);
  for (int i = 0; i < 3; ++i) w.I32(0x4EC + 4 * i, p.cupCount[i]);
  w.I32(0x4F8, p.hogCount);
  for (int i = 0; i < kBoardCells; ++i) {
    const size_t at = 0x4FC + 20 * static_cast<size_t>(i);
    const SavedCell& c = p.savedBoard[i];
    w.I32(at + 0, c.pearl);
    w.I32(at + 4, c.gold);
    w.I32(at + 8, c.stones);
    w.I32(at + 12, c.chain);
    w.I32(at + 16, c.kind);
  }
}

bool DecodeUserProfile(const uint8_t* data, size_t size, UserProfile* p) {
  if (!data || size < kUserProfileFileSize) return false;
  Reader r(data);
  if (std::memcmp(data, kProfileTag, 8) != 0 || r.I32(0x008) != kFormatA || r.I32(0x00C) != kFormatB) return false;
  UserProfile q{};
  std::memcpy(q.tag, data, 8);
  q.formatA = kFormatA;
  q.formatB = kFormatB;
  r.Text(0x010, q.name, kNameSize);
  q.musicVolume = r.F32(0x050);
  q.soundVolume = r.F32(0x054);
  q.fullscreen = Flag(r.U8(0x058));
  q.timeless = Flag(r.U8(0x059));
  q.timeLeft = r.F32(0x05C);
  q.timeBudget = r.I32(0x060);
  q.reserved64 = r.I32(0x064);
  q.totalScore = r.I32(0x068);
  q.levelScore = r.I32(0x06C);
  q.bonusCounter = r.I32(0x070);
  q.puzzleHintsShown = r.I32(0x074);
  q.memoryHelpShown = r.I32(0x078);
  q.hogTutorialStep = r.I32(0x07C);
  q.reserved80 = r.I32(0x080);
  for (int i = 0; i < kLevelCount; ++i) {
    q.cups[i] = Clamp(r.I32(0x084 + 4 * i), 0, 3);
    q.bestTime[i] = r.F32(0x1C4 + 4 * i);
    q.bestScore[i] = r.I32(0x304 + 4 * i);
  }
  for (int i = 0; i < 4; ++i) q.achievements[i] = Clamp(r.I32(0x444 + 4 * i), 0, 3);
  q.reached = Clamp(r.I32(0x454), 0, kLevelCount);
  q.current = Clamp(r.I32(0x458), 0, kLevelCount - 1);
  q.savedGame = Flag(r.U8(0x45C));
  q.playState = Clamp(r.I32(0x460), PLAY_NONE, PLAY_RUNNING);
  r.Text(0x464, q.music, kNameSize);
  r.Text(0x4A4, q.scene, kNameSize);
  q.introSeen = Flag(r.U8(0x4E4));
  q.achievementsHint = Flag(r.U8(0x4E5));
  for (int i = 0; i < 3; ++i) q.comicsSeen[i] = Flag(r.U8(0x4E6 + i));
  for (int i = 0; i < 2; ++i) q.finalsSeen[i] = Flag(r.U8(0x4E9 + i));
  q.afterLevel80 = Flag(r.U8(0x4EB));
  for (int i = 0; i < 3; ++i) q.cupCount[i] = Clamp(r.I32(0x4EC + 4 * i), 0, kLevelCount);
  q.hogCount = Clamp(r.I32(0x4F8), 0, kLevelCount);
  for (int i = 0; i < kBoardCells; ++i) {
    const size_t at = 0x4FC + 20 * static_cast<size_t>(i);
    SavedCell& c = q.savedBoard[i];
    c.pearl = r.I32(at + 0);
    c.gold = r.I32(at + 4);
    c.stones = r.I32(at + 8);
    c.chain = r.I32(at + 12);
    c.kind = r.I32(at + 16);
    if (c.kind < 0 || c.kind > 16) c.kind = 0;  // PieceKind runs 0..16
  }
  *p = q;
  return true;
}

void EncodeSaveTable(const SaveTable& t, uint8_t out[kSaveTableFileSize]) {
  std::memset(out, 0, kSaveTableFileSize);
  Writer w(out);
  w.Bytes(0x0000, t.tag, 8);
  w.I32(0x0008, t.formatA);
  w.I32(0x000C, t.formatB);
  w.I32(0x0010, t.currentSlot);
  for (int i = 0; i < 10; ++i) {
    w.I32(0x0014 + 4 * i, t.top10Score[i]);
    w.Text(0x003C + kNameSize * i, t.top10Name[i], kNameSize);
  }
  for (int j = 0; j < kLevelCount; ++j) {
    w.F32(0x02BC + 4 * j, t.bestTime[j]);
    w.Text(0x03FC + kNameSize * j, t.bestTimeName[j], kNameSize);
    w.I32(0x17FC + 4 * j, t.bestScore[j]);
    w.Text(0x193C + kNameSize * j, t.bestScoreName[j], kNameSize);
  }
}

bool DecodeSaveTable(const uint8_t* data, size_t size, SaveTable* t) {
  if (!data || size < kSaveTableFileSize) return false;
  Reader r(data);
  if (std::memcmp(data, kSaveTag, 8) != 0 || r.I32(0x0008) != kFormatA || r.I32(0x000C) != kFormatB) return false;
  SaveTable q{};
  std::memcpy(q.tag, data, 8);
  q.formatA = kFormatA;
  q.formatB = kFormatB;
  q.currentSlot = r.I32(0x0010);
  if (q.currentSlot < -1 || q.currentSlot >= kProfileSlots) q.currentSlot = -1;
  for (int i = 0; i < 10; ++i) {
    q.top10Score[i] = r.I32(0x0014 + 4 * i);
    r.Text(0x003C + kNameSize * i, q.top10Name[i], kNameSize);
  }
  for (int j = 0; j < kLevelCount; ++j) {
    q.bestTime[j] = r.F32(0x02BC + 4 * j);
    r.Text(0x03FC + kNameSize * j, q.bestTimeName[j], kNameSize);
    q.bestScore[j] = r.I32(0x17FC + 4 * j);
    r.Text(0x193C + kNameSize * j, q.bestScoreName[j], kNameSize);
  }
  *t = q;
  return true;
}
