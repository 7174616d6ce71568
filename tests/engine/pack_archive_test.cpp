/*
 * Tests the archive format from its hash and entry encoding up to reading files through the
 * engine. GrfWriter makes the well-formed archives; RawArchive puts together the ones it would
 * refuse, such as a false count or two entries with one hash. An entry is found by the hash of its
 * canonical name, which is why names that collide get tests on both the writing and the reading
 * side. A packed size of 0 marks an entry as stored, and the reader has to treat offsets, sizes
 * and packed streams as possibly wrong.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/core/c_vorn.h"
#include "engine/pack/grf_codecs.h"
#include "engine/pack/grf_file_system.h"
#include "engine/pack/grf_format.h"
#include "engine/pack/grf_name_crc.h"
#include "engine/pack/grf_writer.h"
#include "pack_engine_fixture.h"

namespace {

using namespace pack_test;
using Bytes = std::vector<unsigned char>;

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Compressible text: numbered lines.
Bytes Lines(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "line " + std::to_string(i) + " of the test file\n";
  return Text(s);
}

// Bytes that a compressor cannot shrink. The fixed seed gives the same ones on each run.
Bytes Noise(size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  Bytes b(n);
  for (auto& c : b) c = static_cast<unsigned char>(rng());
  return b;
}

uint32_t ZlibCrc(const std::string& s) {
  return static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(s.data()), static_cast<uInt>(s.size())));
}

TEST(GrfNameCrc, IsTheComplementOfTheStandardCrc) {
  // The standard CRC-32 of no bytes is 0, so its complement has all bits set.
  EXPECT_EQ(GrfNameCrc(""), 0xFFFFFFFFu);
  for (const std::string name : {"a", "logo\\logo1.png", "lorvane.vrc", "sound\\bubble_03.ogg"}) {
    EXPECT_EQ(GrfNameCrc(name.c_str()), ~ZlibCrc(name)) << name;
  }
  EXPECT_EQ(GrfNameCrc("\xff\x80"), ~ZlibCrc("\xff\x80"));  // bytes taken as unsigned
  // Names are lowered and given backslashes before hashing. GrfNameCrc is checked above on names
  // already in that form.
  EXPECT_EQ(GrfCanonicalName("Logo/Logo1.PNG"), "logo\\logo1.png");
}

TEST(GrfFormat, ScrambleIsAFixedBijection) {
  std::mt19937 rng(7);
  int unchanged = 0;
  for (int i = 0; i < 100000; ++i) {
    // Four edge values first, then random ones.
    const uint32_t h = i < 4 ? std::vector<uint32_t>{0, 1, 0xFFFFFFFFu, 0x80000000u}[static_cast<size_t>(i)] : rng();
    EXPECT_EQ(GrfUnscrambleHash(GrfScrambleHash(h)), h);
    if (GrfScrambleHash(h) == h) ++unchanged;
  }
  // A well-mixed function would hardly ever map one of 100000 draws out of 2^32 to itself, while
  // one that did nothing would leave all of them unchanged.
  EXPECT_LT(unchanged, 3);
  // The documented formula, worked out by hand: archives written once must
  // stay readable.
  EXPECT_EQ(GrfScrambleHash(0), 0x44292499u);
  EXPECT_EQ(GrfScrambleHash(0x12345678u), 0x9056DE78u);
  GrfEntry e{0x12345678u, 176, 1000, 0};
  unsigned char bytes[kGrfEntrySize];
  GrfEncodeEntry(e, bytes);
  EXPECT_EQ(GrfLoad32(bytes + 12), 0u);  // stored: packed size 0 stays 0
  // The offset is masked with the plain name hash, not the scrambled one: 0xB0 ^ 0x12345678 =
  // 0x123456C8. The decoder therefore needs the plain hash before it can recover the offset.
  EXPECT_EQ(GrfLoad32(bytes + 4), 176u ^ 0x12345678u);
  const GrfEntry back = GrfDecodeEntry(bytes);
  EXPECT_EQ(back.nameHash, e.nameHash);
  EXPECT_EQ(back.offset, e.offset);
  EXPECT_EQ(back.size, e.size);
  EXPECT_EQ(back.packedSize, 0u);
}

// Archives attached to the engine.
class ArchivePacks : public PackEngineTest {};

TEST_F(ArchivePacks, EveryMethodRoundTripsThroughTheEngine) {
  const Bytes big = Lines(5000);
  const Bytes noise = Noise(3000, 1);
  for (uint32_t method : {kGrfZlib, kGrfUcl, kGrfBzip2}) {
    SCOPED_TRACE(method);
    GrfWriter writer(method);
    std::string error;
    ASSERT_TRUE(writer.Add("Logo\\Big.TXT", big, true, &error)) << error;
    ASSERT_TRUE(writer.Add("stored.txt", Lines(50), false, &error)) << error;
    ASSERT_TRUE(writer.Add("noise.bin", noise, true, &error)) << error;
    ASSERT_TRUE(writer.Add("empty.bin", {}, true, &error)) << error;
    const std::string path = "data";
    ASSERT_TRUE(writer.Save(path, &error)) << error;

    // Save was given the bare name, so the fixture's directory has to be the current one for this
    // full path to meet the same file.
    GrfFileSystem archive(m_dir.str() + "/" + path);
    ASSERT_EQ(archive.Count(), 4);
    EXPECT_EQ(archive.Method(), method);
    // Entries keep the order in which they were added, so index 0 is the big text and index 3 the
    // empty file.
    EXPECT_GT(archive.Entry(0).packedSize, 0u);  // really packed
    EXPECT_LT(archive.Entry(0).packedSize, big.size() / 3);
    EXPECT_EQ(archive.Entry(1).packedSize, 0u);  // asked to store
    EXPECT_EQ(archive.Entry(2).packedSize, 0u);  // noise does not shrink: stored
    EXPECT_EQ(archive.Entry(3).size, 0u);

    ASSERT_TRUE(m_engine->AddPack("data", false));
    EXPECT_EQ(Read("LOGO\\big.txt"), std::string(big.begin(), big.end()));
    EXPECT_EQ(Read("logo/BIG.txt"), std::string(big.begin(), big.end()));  // either separator
    const Bytes small = Lines(50);
    EXPECT_EQ(Read("stored.txt"), std::string(small.begin(), small.end()));
    EXPECT_EQ(Read("noise.bin"), std::string(noise.begin(), noise.end()));
    // Starts at a value other than 0, so the check below proves that the call wrote the size.
    int size = 5;
    char* empty = m_engine->ReadPackFile("empty.bin", &size);
    ASSERT_NE(empty, nullptr);  // a stored entry of size 0 is a buffer
    EXPECT_EQ(size, 0);
    m_engine->FreePackFile(empty);
    EXPECT_EQ(Read("missing.txt"), "(none)");
    // Packs added later are asked first. An archive left attached would sit behind the next
    // round's and could answer for an entry that the new one failed to find.
    m_engine->DropAllPacks();
  }
}

TEST_F(ArchivePacks, AMissingEntryAsksTheNextPack) {
  WriteFile(m_dir.path() / "base.txt", "from the folder");
  WriteFile(m_dir.path() / "both.txt", "folder copy");
  GrfWriter writer(kGrfZlib);
  std::string error;
  ASSERT_TRUE(writer.Add("both.txt", Text("archive copy"), true, &error));
  ASSERT_TRUE(writer.Save("data", &error)) << error;
  // A null name attaches the folder itself. It goes in first, so the archive added after it takes
  // precedence for both.txt, and only names the archive lacks fall through to the folder.
  ASSERT_TRUE(m_engine->AddPack(nullptr, false));
  ASSERT_TRUE(m_engine->AddPack("data", false));
  EXPECT_EQ(Read("both.txt"), "archive copy");
  EXPECT_EQ(Read("base.txt"), "from the folder");
}

TEST_F(ArchivePacks, AnArchiveRemovedAfterAttachingReadsNothing) {
  GrfWriter writer(kGrfBzip2);
  std::string error;
  ASSERT_TRUE(writer.Add("a.txt", Lines(100), true, &error));
  ASSERT_TRUE(writer.Save("sound", &error)) << error;
  ASSERT_TRUE(m_engine->AddPack("sound", false));
  EXPECT_NE(Read("a.txt"), "(none)");
  // The read before this one worked, so the next can fail only for the removal. It also shows that
  // the archive is opened by name for each read: on POSIX a handle kept open would still reach the
  // data of a removed file.
  fs::remove(m_dir.path() / "sound");
  EXPECT_EQ(Read("a.txt"), "(none)");
}

TEST(GrfWriter, RefusesNamesThatCannotBeFoundOrLeaveThePack) {
  GrfWriter writer(kGrfZlib);
  std::string error;
  ASSERT_TRUE(writer.Add("plumless", Text("x"), true, &error));
  // "buckeroo" has the same CRC-32 as "plumless": the second could never be read.
  EXPECT_FALSE(writer.Add("buckeroo", Text("y"), true, &error));
  EXPECT_NE(error.find("same hash"), std::string::npos);
  EXPECT_FALSE(writer.Add("PLUMLESS", Text("z"), true, &error));  // the same name
  // An empty name, two that climb out with "..", an absolute path and a drive letter.
  for (const char* bad : {"", "..\\x", "a/../../b", "/abs", "c:x"}) {
    EXPECT_FALSE(writer.Add(bad, Text("w"), true, &error)) << bad;
  }
  EXPECT_FALSE(writer.Add(std::string(256, 'n'), Text("w"), true, &error));
  // A refused Add leaves nothing behind: only the first name counts.
  EXPECT_EQ(writer.Count(), 1u);
  // The constructor takes any method number; an unknown one is reported by Build, even with no
  // entries.
  GrfWriter unknown(7);
  Bytes out;
  EXPECT_FALSE(unknown.Build(&out, &error));
}

// Archives built byte by byte, for directories the writer never makes.
struct RawEntry {
  GrfEntry entry;
  bool writeRaw = false;  // entry bytes as given, unscrambled
};

// The count is given apart from the entries so that the header can claim more than there are. The
// tail follows the last entry directly, so with k entries the data starts at kGrfHeaderSize + k *
// kGrfEntrySize. The other header bytes stay zero, which the reader accepts.
Bytes RawArchive(uint32_t method, uint32_t count, const std::vector<GrfEntry>& entries, const Bytes& tail) {
  Bytes b(kGrfHeaderSize, 0);
  GrfStore32(&b[kGrfHeaderMethodAt], method);
  GrfStore32(&b[kGrfHeaderCountAt], count);
  for (const GrfEntry& e : entries) {
    unsigned char bytes[kGrfEntrySize];
    GrfEncodeEntry(e, bytes);
    b.insert(b.end(), bytes, bytes + kGrfEntrySize);
  }
  b.insert(b.end(), tail.begin(), tail.end());
  return b;
}

TEST(GrfFileSystem, TheFirstEntryOfAHashWins) {
  TempDir dir;
  const uint32_t h = GrfNameCrc("plumless");
  ASSERT_EQ(h, GrfNameCrc("buckeroo"));
  const uint32_t data = kGrfHeaderSize + 2 * kGrfEntrySize;
  // Both entries are sound and carry the same hash, one over the 5 bytes of "first" and one over
  // the 6 of "second". The directory holds no names, so either name leads to the first entry.
  WriteFile(dir.path() / "a", RawArchive(kGrfZlib, 2, {{h, data, 5, 0}, {h, data + 5, 6, 0}}, Text("firstsecond")));
  GrfFileSystem archive((dir.path() / "a").string());
  int size = 0;
  char* got = archive.ReadFile("buckeroo", &size);
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(std::string(got, static_cast<size_t>(size)), "first");
  std::free(got);
}

TEST(GrfFileSystem, RefusesDamagedArchivesAndEntries) {
  TempDir dir;
  const uint32_t h = GrfNameCrc("f");
  const uint32_t at = kGrfHeaderSize + kGrfEntrySize;  // data right after one entry
  const Bytes payload = Lines(200);
  Bytes zlibPacked, uclPacked, bzPacked;
  ASSERT_TRUE(GrfEncode(kGrfZlib, payload.data(), payload.size(), &zlibPacked));
  ASSERT_TRUE(GrfEncode(kGrfUcl, payload.data(), payload.size(), &uclPacked));
  ASSERT_TRUE(GrfEncode(kGrfBzip2, payload.data(), payload.size(), &bzPacked));
  auto corrupt = [](Bytes b) {
    // Changes up to 16 bytes from a third of the way in, past the start of the stream, so the
    // decoder gets going before it meets the damage.
    for (size_t i = b.size() / 3; i < b.size() / 3 + 16 && i < b.size(); ++i) b[i] ^= 0x5A;
    return b;
  };
  auto cut = [](Bytes b) {
    b.resize(b.size() / 2);
    return b;
  };
  const uint32_t n = static_cast<uint32_t>(payload.size());
  struct Case {
    const char* what;
    Bytes file;
    int entries;  // what the directory should hold
  };
  // A directory that does not fit in the file counts as 0 entries; a bad entry stays listed and
  // only its read fails. For the wrap, 0xFFFFFFF0 + 0x20 is 0x10 in 32 bits, which would pass a
  // plain sum check. A size of 1 allows 1025 packed bytes, so 1026 is one too many. The cut
  // streams give their halved length as packed size, so the entry lies inside the file and the
  // decoder has to notice.
  const std::vector<Case> cases = {
      {"empty file", {}, 0},
      {"header cut short", Bytes(100, 0), 0},
      {"count 0", RawArchive(kGrfZlib, 0, {}, Text("abc")), 0},
      {"count past the file", RawArchive(kGrfZlib, 2, {{h, at, 3, 0}}, Text("abc")), 0},
      {"huge count", RawArchive(kGrfZlib, 0xFFFFFFFFu, {{h, at, 3, 0}}, Text("abc")), 0},
      {"offset past the end", RawArchive(kGrfZlib, 1, {{h, at + 100, 3, 0}}, Text("abc")), 1},
      {"stored size past the end", RawArchive(kGrfZlib, 1, {{h, at, 4, 0}}, Text("abc")), 1},
      {"offset and size wrap", RawArchive(kGrfZlib, 1, {{h, 0xFFFFFFF0u, 0x20, 0}}, Text("abc")), 1},
      {"size 0xFFFFFFFF", RawArchive(kGrfZlib, 1, {{h, at, 0xFFFFFFFFu, 3}}, Text("abc")), 1},
      {"size over the limit", RawArchive(kGrfZlib, 1, {{h, at, kGrfMaxEntrySize + 1, 3}}, Text("abc")), 1},
      {"packed over size + 1024", RawArchive(kGrfZlib, 1, {{h, at, 1, 1026}}, Bytes(1026, 0)), 1},
      {"corrupt zlib", RawArchive(kGrfZlib, 1, {{h, at, n, uint32_t(zlibPacked.size())}}, corrupt(zlibPacked)), 1},
      {"corrupt ucl", RawArchive(kGrfUcl, 1, {{h, at, n, uint32_t(uclPacked.size())}}, corrupt(uclPacked)), 1},
      {"corrupt bzip2", RawArchive(kGrfBzip2, 1, {{h, at, n, uint32_t(bzPacked.size())}}, corrupt(bzPacked)), 1},
      {"cut zlib", RawArchive(kGrfZlib, 1, {{h, at, n, uint32_t(zlibPacked.size() / 2)}}, cut(zlibPacked)), 1},
      {"cut ucl", RawArchive(kGrfUcl, 1, {{h, at, n, uint32_t(uclPacked.size() / 2)}}, cut(uclPacked)), 1},
      {"cut bzip2", RawArchive(kGrfBzip2, 1, {{h, at, n, uint32_t(bzPacked.size() / 2)}}, cut(bzPacked)), 1},
      {"decodes past its size", RawArchive(kGrfZlib, 1, {{h, at, n - 1025, uint32_t(zlibPacked.size())}}, zlibPacked), 1},
      {"method of another stream", RawArchive(kGrfUcl, 1, {{h, at, n, uint32_t(zlibPacked.size())}}, zlibPacked), 1},
      {"unknown method", RawArchive(9, 1, {{h, at, n, uint32_t(zlibPacked.size())}}, zlibPacked), 1},
  };
  for (const Case& c : cases) {
    WriteFile(dir.path() / "a", c.file);
    GrfFileSystem archive((dir.path() / "a").string());
    // Open means that the file could be opened, not that its directory is usable: even the empty
    // file counts. Only a missing file, as at the end of this test, is not open.
    EXPECT_TRUE(archive.IsOpen()) << c.what;
    EXPECT_EQ(archive.Count(), c.entries) << c.what;
    int size = 42;
    char* got = archive.ReadFile("f", &size);
    EXPECT_EQ(got, nullptr) << c.what;
    EXPECT_EQ(size, 42) << c.what;  // untouched: the engine sets 0 after the last pack
    std::free(got);
  }
  // The same bytes, intact, read back: the table above fails for its damage only.
  WriteFile(dir.path() / "a", RawArchive(kGrfUcl, 1, {{h, at, n, uint32_t(uclPacked.size())}}, uclPacked));
  GrfFileSystem good((dir.path() / "a").string());
  int size = 0;
  char* got = good.ReadFile("F", &size);
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(Bytes(got, got + size), payload);
  // The data is followed by kGrfSpare + 1 zero bytes, so a text entry can be used as a C string
  // without a copy.
  for (uint32_t i = 0; i <= kGrfSpare; ++i) ASSERT_EQ(got[size + i], 0) << "spare byte " << i;
  // A buffer taken straight from GrfFileSystem is released with std::free, while one from the
  // engine's ReadPackFile goes back through FreePackFile.
  std::free(got);

  GrfFileSystem missing((dir.path() / "none").string());
  EXPECT_FALSE(missing.IsOpen());
  EXPECT_EQ(missing.ReadFile("f", &size), nullptr);
}

}  // namespace
