/*
 * Runs the loading and saving of the save table (user.cfg) and the slot profile (User_N.dat)
 * against real files in a temporary folder, and the decoders and encoders against byte images
 * built by hand. The fixture points XDG_DATA_HOME at that folder, supplies the texts and clears
 * g_profile and g_saveTable, the globals through which the data passes. A typical test writes a
 * table naming a slot, calls LoadUserData, changes the globals, calls SaveUserData and reads the
 * files back. GetProfileFolder is called before the first write because it makes the folder. Runs
 * that may hang or end the program go in a child process.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/diag_log.h"
#include "game/profile/profile_files.h"

namespace fs = std::filesystem;

namespace {

std::map<std::string, std::string>& Texts() {
  static std::map<std::string, std::string> texts;
  return texts;
}
// The pointer given out points into the map, so it holds only until that text is changed or the
// map is assigned anew. A key without a text gives an empty string, not null.
const char* LookUp(const char* key) {
  auto it = Texts().find(key);
  return it == Texts().end() ? "" : it->second.c_str();
}

std::vector<uint8_t> ReadAll(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}
void WriteAll(const fs::path& p, const std::vector<uint8_t>& bytes) {
  std::ofstream f(p, std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
// Least significant byte first: 463 is 0x1CF and is stored as CF 01 00 00. The cast to unsigned
// comes before the shift so that negative values give their plain bit pattern.
void PutI32(std::vector<uint8_t>& b, size_t at, int32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
}
void PutF32(std::vector<uint8_t>& b, size_t at, float v) {
  int32_t bits;
  std::memcpy(&bits, &v, 4);
  PutI32(b, at, bits);
}

// The default profile, built by hand from the file layout.
std::vector<uint8_t> DefaultProfileBytes(const char* name) {
  // Fields not set below are zero in a default profile. The zeros also end the name, whose field
  // runs from 0x10 up to 0x50, so a name may have up to 63 characters.
  std::vector<uint8_t> b(5116, 0);
  std::memcpy(b.data(), "TRoVUser", 8);
  PutI32(b, 0x08, 123);
  PutI32(b, 0x0C, 463);
  std::memcpy(b.data() + 0x10, name, std::strlen(name));
  PutF32(b, 0x50, 0.8f);
  PutF32(b, 0x54, 1.0f);
  b[0x58] = 1;
  PutF32(b, 0x5C, 500000.0f);
  PutI32(b, 0x60, 500000);
  return b;
}

// A valid table with every record zero. Only the slot varies; the top 10 scores start right after
// it at 0x14.
std::vector<uint8_t> TableBytes(int slot) {
  std::vector<uint8_t> b(11580, 0);
  std::memcpy(b.data(), "TRoVSave", 8);
  PutI32(b, 0x08, 123);
  PutI32(b, 0x0C, 463);
  PutI32(b, 0x10, slot);
  return b;
}

class ProfileFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/nereon-profile-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    m_root = tmpl;
    setenv("XDG_DATA_HOME", (m_root / "share").c_str(), 1);
    // The keys count from 1, so _80 fills index 79. The score with spaces before it and a letter
    // after it has to be read as 42, and the name of 100 characters must be cut to the 63 that
    // fit.
    Texts() = {{"Emptily", "Diver"},
               {"BestTop10Score_01", "5000"},
               {"BestTop10ScorePlayer_01", "Coral"},
               {"BestLevelScore_80", "  42x"},
               {"BestLevelTime_02", "12.5"},
               {"BestLevelTimePlayer_02", std::string(100, 'n')}};
    SetProfileTextSource(LookUp);
    g_profile = UserProfile{};
    g_saveTable = SaveTable{};
  }
  void TearDown() override { fs::remove_all(m_root); }
  // Only works the path out, unlike GetProfileFolder, which also makes the folder; a test can thus
  // check whether the folder is there.
  fs::path Folder() const { return m_root / "share" / "Lorvane"; }
  // The folder's entries, each with 'r' for a regular file (not a link).
  std::set<std::string> Entries() const {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(Folder()))
      names.insert(e.path().filename().string() + (fs::is_regular_file(fs::symlink_status(e)) ? " r" : ""));
    return names;
  }

  fs::path m_root;
};

// Runs body in a child process that a stuck call cannot outlive: an alarm
// ends it after a few seconds. The child's exit code is body's result.
#define EXPECT_ENDS_IN_TIME(body)                                       \
  EXPECT_EXIT(                                                          \
      {                                                                 \
        alarm(10);                                                      \
        std::_Exit((body) ? 0 : 3);                                     \
      },                                                                \
      ::testing::ExitedWithCode(0), "")

// Without user.cfg the table is rebuilt from the texts in memory, with slot -1. With no slot
// SaveUserData writes neither file, so the next start rebuilds the table again.
TEST_F(ProfileFiles, FirstRunRebuildsFromTextsAndWritesNothing) {
  LoadUserData();
  EXPECT_TRUE(fs::is_directory(Folder()));
  EXPECT_EQ(std::string(GetProfileFolder()), Folder().string() + "/");
  EXPECT_EQ(g_saveTable.currentSlot, -1);
  EXPECT_EQ(g_saveTable.top10Score[0], 5000);
  EXPECT_STREQ(g_saveTable.top10Name[0], "Coral");
  EXPECT_EQ(g_saveTable.bestScore[79], 42);
  EXPECT_FLOAT_EQ(g_saveTable.bestTime[1], 12.5f);
  EXPECT_EQ(std::strlen(g_saveTable.bestTimeName[1]), 63u);
  EXPECT_EQ(g_saveTable.top10Score[1], 0);
  EXPECT_STREQ(g_profile.name, "");  // no slot: defaults with an empty name
  SaveUserData();
  EXPECT_TRUE(fs::is_empty(Folder()));
}

TEST_F(ProfileFiles, DefaultsMatchTheFileLayout) {
  ResetUserProfile();
  uint8_t bytes[kUserProfileFileSize];
  EncodeUserProfile(g_profile, bytes);
  EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + sizeof bytes), DefaultProfileBytes("Diver"));
}

// The table names slot 3 but there is no User_3.dat: the profile takes its defaults with the name
// from the texts, while without a slot the name stays empty.
TEST_F(ProfileFiles, MissingSlotFileGivesNamedDefaults) {
  WriteAll(fs::path(GetProfileFolder()) / "user.cfg", TableBytes(3));
  LoadUserData();
  EXPECT_EQ(g_saveTable.currentSlot, 3);
  EXPECT_STREQ(g_profile.name, "Diver");
  EXPECT_FLOAT_EQ(g_profile.musicVolume, 0.8f);
}

TEST_F(ProfileFiles, SaveAndReloadRoundTrip) {
  WriteAll(fs::path(GetProfileFolder()) / "user.cfg", TableBytes(2));
  LoadUserData();
  // Several of these values sit at the limits, such as the longest name, the last level and the
  // last top 10 place, so an array stored one entry short shows up.
  CopyName(g_profile.name, kNameSize, std::string(63, 'a').c_str());
  g_profile.cups[79] = 3;
  g_profile.bestTime[5] = 61.25f;
  g_profile.levelScore = -1;
  g_profile.savedBoard[191].kind = 16;
  g_profile.finalsSeen[1] = 1;
  g_saveTable.top10Score[9] = 77;
  CopyName(g_saveTable.bestScoreName[40], kNameSize, "Pearl");
  SaveUserData();

  EXPECT_EQ(fs::file_size(Folder() / "user.cfg"), 11580u);
  EXPECT_EQ(fs::file_size(Folder() / "User_2.dat"), 5116u);
  EXPECT_EQ(Entries(), (std::set<std::string>{"User_2.dat r", "user.cfg r"}));  // no temporary left
  // The mode is checked too, as a temporary file made by mkstemp starts as 0600 and the finished
  // files have to be 0644.
  for (const char* name : {"user.cfg", "User_2.dat"})
    EXPECT_EQ(fs::status(Folder() / name).permissions(), static_cast<fs::perms>(0644)) << name;
  const UserProfile saved = g_profile;
  g_profile = UserProfile{};
  g_saveTable = SaveTable{};
  LoadUserData();
  uint8_t a[kUserProfileFileSize], b[kUserProfileFileSize];
  // The encoded bytes are compared and not the structs, whose padding bytes need not match.
  EncodeUserProfile(saved, a);
  EncodeUserProfile(g_profile, b);
  EXPECT_EQ(std::memcmp(a, b, sizeof a), 0);
  EXPECT_EQ(g_saveTable.top10Score[9], 77);
  EXPECT_STREQ(g_saveTable.bestScoreName[40], "Pearl");
  EXPECT_EQ(std::strlen(g_profile.name), 63u);
}

// Most numbers move to the nearest allowed value: 500 levels reached gives 80 and cup 7 gives 3. A
// piece kind or slot out of range is dropped instead of moved, so kind 99 becomes 0 and slot 42
// becomes -1, no slot.
TEST_F(ProfileFiles, ValuesOutOfRangeAreClampedAtLoad) {
  std::vector<uint8_t> p = DefaultProfileBytes("");
  std::memset(p.data() + 0x10, 'x', 64);  // no terminator
  PutI32(p, 0x084, 7);                    // cup
  PutI32(p, 0x444 + 12, -4);              // achievement
  PutI32(p, 0x454, 500);                  // reached
  PutI32(p, 0x458, -9);                   // current
  PutI32(p, 0x460, 9);                    // play state
  PutI32(p, 0x4FC + 16, 99);              // saved piece kind
  std::memset(p.data() + 0x4A4, 's', 64);
  UserProfile prof;
  ASSERT_TRUE(DecodeUserProfile(p.data(), p.size(), &prof));
  EXPECT_EQ(std::strlen(prof.name), 63u);
  EXPECT_EQ(std::strlen(prof.scene), 63u);
  EXPECT_EQ(prof.cups[0], 3);
  EXPECT_EQ(prof.achievements[3], 0);
  EXPECT_EQ(prof.reached, 80);
  EXPECT_EQ(prof.current, 0);
  EXPECT_EQ(prof.playState, 2);
  EXPECT_EQ(prof.savedBoard[0].kind, 0);

  std::vector<uint8_t> t = TableBytes(42);
  SaveTable table;
  ASSERT_TRUE(DecodeSaveTable(t.data(), t.size(), &table));
  EXPECT_EQ(table.currentSlot, -1);
}

// Infinities and numbers out of range go to the nearer limit. NaN is neither below nor above a
// limit, so plain comparisons would let it through; it gets a value of its own: 0.8 for music, 1
// for sound, 500000 for time left, 0 for best times.
TEST_F(ProfileFiles, NumbersThatAreNotSafeAreClampedAtLoad) {
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  constexpr float kInf = std::numeric_limits<float>::infinity();
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  struct Case {
    const char* what;
    bool profile;  // else the save table
    size_t at;
    bool isFloat;
    double stored;
    double loaded;
  };
  const Case cases[] = {
      {"music volume NaN", true, 0x50, true, kNaN, 0.8f},
      {"music volume +inf", true, 0x50, true, kInf, 1.02f},
      {"music volume 1e30", true, 0x50, true, 1e30f, 1.02f},
      {"music volume 1.02 kept", true, 0x50, true, 1.02f, 1.02f},
      {"sound volume NaN", true, 0x54, true, kNaN, 1.0f},
      {"sound volume -inf", true, 0x54, true, -kInf, 0.0f},
      {"sound volume -0.5", true, 0x54, true, -0.5f, 0.0f},
      {"sound volume 0.3 kept", true, 0x54, true, 0.3f, 0.3f},
      {"time left NaN", true, 0x5C, true, kNaN, 500000.0f},
      {"time left +inf", true, 0x5C, true, kInf, 2e9f},
      {"time left negative", true, 0x5C, true, -100.0f, 0.0f},
      {"time budget INT_MIN", true, 0x60, false, kMin, 0},
      {"time budget INT_MAX", true, 0x60, false, kMax, 2000000000},
      {"total score INT_MIN", true, 0x68, false, kMin, 0},
      {"total score INT_MAX", true, 0x68, false, kMax, 1000000000},
      {"level score skipped kept", true, 0x6C, false, -1, -1},
      {"level score INT_MIN", true, 0x6C, false, kMin, -1},
      {"bonus counter negative", true, 0x70, false, -30, 0},
      {"best time NaN", true, 0x1C4 + 4 * 7, true, kNaN, 0.0f},
      {"best time 1e30", true, 0x1C4 + 4 * 7, true, 1e30f, 2e6f},
      {"best time 61.25 kept", true, 0x1C4 + 4 * 7, true, 61.25f, 61.25f},
      {"best score INT_MIN", true, 0x304 + 4 * 79, false, kMin, 0},
      {"top 10 score INT_MIN", false, 0x14 + 4 * 9, false, kMin, 0},
      {"top 10 score 77 kept", false, 0x14, false, 77, 77},
      {"table best time -inf", false, 0x2BC + 4 * 3, true, -kInf, 0.0f},
      {"table best time NaN", false, 0x2BC + 4 * 3, true, kNaN, 0.0f},
      {"table best score -5", false, 0x17FC, false, -5, 0},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = c.profile ? DefaultProfileBytes("P") : TableBytes(0);
    if (c.isFloat)
      PutF32(bytes, c.at, static_cast<float>(c.stored));
    else
      PutI32(bytes, c.at, static_cast<int32_t>(c.stored));
    std::vector<uint8_t> saved(bytes.size());
    if (c.profile) {
      UserProfile p;
      ASSERT_TRUE(DecodeUserProfile(bytes.data(), bytes.size(), &p)) << c.what;
      EncodeUserProfile(p, saved.data());
    } else {
      SaveTable t;
      ASSERT_TRUE(DecodeSaveTable(bytes.data(), bytes.size(), &t)) << c.what;
      EncodeSaveTable(t, saved.data());
    }
    // What is loaded is what goes back to disk.
    int32_t bits = 0;
    // Reads at the offset that was patched, so this checks the place of the field in the encoder
    // as well. The copy takes the machine's byte order, which has to be little-endian like the
    // file's.
    std::memcpy(&bits, saved.data() + c.at, 4);
    if (c.isFloat) {
      float v;
      std::memcpy(&v, &bits, 4);
      EXPECT_EQ(v, static_cast<float>(c.loaded)) << c.what;
    } else {
      EXPECT_EQ(bits, static_cast<int32_t>(c.loaded)) << c.what;
    }
  }
}

TEST_F(ProfileFiles, RebuiltRecordsAreClampedToo) {
  // One below the smallest int32. The clamp has to see the wider number: cut to 32 bits first,
  // -2147483649 would wrap to 2147483647 and end as 1000000000 instead of 0.
  Texts()["BestTop10Score_02"] = "-2147483649";
  Texts()["BestTop10Score_03"] = "99999999999";
  Texts()["BestLevelTime_03"] = "nan";
  Texts()["BestLevelTime_04"] = "1e30";
  Texts()["BestLevelScore_05"] = "-7";
  LoadUserData();
  EXPECT_EQ(g_saveTable.top10Score[0], 5000);
  EXPECT_EQ(g_saveTable.top10Score[1], 0);
  EXPECT_EQ(g_saveTable.top10Score[2], 1000000000);
  EXPECT_EQ(g_saveTable.bestTime[2], 0.0f);
  EXPECT_EQ(g_saveTable.bestTime[3], 2e6f);
  EXPECT_EQ(g_saveTable.bestScore[4], 0);
}

TEST_F(ProfileFiles, StrayEntriesAtTemporaryPathsNeitherStopSavesNorAreFollowed) {
  WriteAll(fs::path(GetProfileFolder()) / "user.cfg", TableBytes(1));
  LoadUserData();
  // What an earlier crash or another program may have left where the
  // temporary files of a save used to be made.
  const fs::path outside = m_root / "precious";
  WriteAll(outside, {1, 2, 3});
  fs::create_symlink(outside, Folder() / "user.cfg.tmp");
  fs::create_directory(Folder() / "User_1.dat.tmp");
  WriteAll(Folder() / "user.cfg.XXXXXX", {9});
  // The second round saves over the files of the first. The score differs, 100 then 101, so a save
  // that did nothing would be seen.
  for (int round = 0; round < 2; ++round) {
    g_saveTable.top10Score[0] = 100 + round;
    SaveUserData();
    EXPECT_EQ(ReadAll(outside), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(Entries(), (std::set<std::string>{"User_1.dat r", "user.cfg r", "user.cfg.tmp", "User_1.dat.tmp",
                                                "user.cfg.XXXXXX r"}));
    const std::vector<uint8_t> table = ReadAll(Folder() / "user.cfg");
    SaveTable t;
    ASSERT_TRUE(DecodeSaveTable(table.data(), table.size(), &t));
    EXPECT_EQ(t.top10Score[0], 100 + round);
  }
  EXPECT_EQ(ReadAll(Folder() / "user.cfg.XXXXXX"), (std::vector<uint8_t>{9}));
}

TEST_F(ProfileFiles, SaveThatCannotBeWrittenSaysSoAndLeavesTheOldFile) {
  WriteAll(fs::path(GetProfileFolder()) / "user.cfg", TableBytes(1));
  LoadUserData();
  SaveUserData();
  const std::vector<uint8_t> before = ReadAll(Folder() / "user.cfg");
  // A file in the folder's place: no file can be made in it (even as root).
  const fs::path away = m_root / "share" / "away";
  fs::rename(Folder(), away);
  WriteAll(Folder(), {0});
  g_saveTable.top10Score[0] = 999;
  ::testing::internal::CaptureStderr();
  // The failure must not end the program or stop at the first file: the table is tried first, then
  // the profile, and each gives its own line.
  SaveUserData();
  const std::string err = ::testing::internal::GetCapturedStderr();
  // One line per file not saved, naming it.
  std::istringstream lines(err);
  std::vector<std::string> got;
  for (std::string line; std::getline(lines, line);) got.push_back(line);
  ASSERT_EQ(got.size(), 2u) << err;
  EXPECT_NE(got[0].find("user.cfg: not saved"), std::string::npos) << err;
  EXPECT_NE(got[1].find("User_1.dat: not saved"), std::string::npos) << err;
  fs::remove(Folder());
  fs::rename(away, Folder());
  EXPECT_EQ(ReadAll(Folder() / "user.cfg"), before);
}

TEST_F(ProfileFiles, FifosInPlaceOfTheFilesNeverBlock) {
  // The child shares this test's folder.
  GTEST_FLAG_SET(death_test_style, "fast");
  // A FIFO is read as a file that cannot be read: defaults, and it stays.
  ASSERT_EQ(mkfifo((fs::path(GetProfileFolder()) / "user.cfg").c_str(), 0644), 0);
  // Opening a FIFO for reading normally waits for a writer, and none comes here, so a plain open
  // would hang. The commas run load and save first and the condition is the result: false exits
  // with 3, and a hang is ended by the alarm's signal; both fail the test.
  EXPECT_ENDS_IN_TIME((LoadUserData(), SaveUserData(), g_saveTable.currentSlot == -1 &&
                                                           g_saveTable.top10Score[0] == 5000 &&
                                                           fs::is_fifo(Folder() / "user.cfg")));
  fs::remove(Folder() / "user.cfg");
  WriteAll(Folder() / "user.cfg", TableBytes(3));
  ASSERT_EQ(mkfifo((Folder() / "User_3.dat").c_str(), 0644), 0);
  EXPECT_ENDS_IN_TIME((LoadUserData(), SaveUserData(), g_saveTable.currentSlot == 3 &&
                                                           std::string(g_profile.name) == "Diver" &&
                                                           fs::is_fifo(Folder() / "User_3.dat")));
}

TEST_F(ProfileFiles, CreateProfileFolderMakesTheFolderAndGivesItsPath) {
  char out[260];
  std::memset(out, 'z', sizeof out);
  ASSERT_TRUE(CreateProfileFolder("Lorvane", out, sizeof out));
  EXPECT_TRUE(fs::is_directory(Folder()));
  EXPECT_EQ(std::string(out), Folder().string() + "/");
  EXPECT_EQ(out[sizeof out - 1], '\0');  // the rest is zero-filled
  // The same folder the profile files use.
  EXPECT_STREQ(out, GetProfileFolder());
  // A path that does not fit is not given cut short.
  char small[8];
  EXPECT_FALSE(CreateProfileFolder("Lorvane", small, sizeof small));
  EXPECT_STREQ(small, "");
  // A file in the folder's place.
  std::ofstream(m_root / "share" / "Blocked") << "x";
  EXPECT_FALSE(CreateProfileFolder("Blocked", out, sizeof out));
}

TEST_F(ProfileFiles, UnreadableTableKeepsEveryFileUntouched) {
  // "user.cfg" exists but cannot be read (a folder in its place); a profile
  // is then made in slot 0, where a player's file already lies.
  fs::create_directories(Folder() / "user.cfg" / "inside");
  const std::vector<uint8_t> keeper = DefaultProfileBytes("Keeper");
  WriteAll(Folder() / "User_0.dat", keeper);
  LoadUserData();
  EXPECT_EQ(g_saveTable.currentSlot, -1);
  EXPECT_EQ(g_saveTable.top10Score[0], 5000);  // rebuilt in memory
  g_saveTable.currentSlot = 0;
  ResetUserProfile();
  // The slot is valid now, but the table in memory did not come from the disk. Writing User_0.dat
  // would replace Keeper's progress with defaults, so after a failed read of user.cfg SaveUserData
  // writes nothing.
  SaveUserData();
  EXPECT_EQ(ReadAll(Folder() / "User_0.dat"), keeper);
  EXPECT_TRUE(fs::is_directory(Folder() / "user.cfg" / "inside"));
  EXPECT_EQ(Entries(), (std::set<std::string>{"User_0.dat r", "user.cfg"}));
}

// patchAt is the offset where patch overwrites four bytes, or SIZE_MAX to leave the bytes as they
// are. The text in why goes into a regular expression unescaped, so it must not hold special
// characters.
struct RefusedCase {
  const char* what;
  bool profile;  // else the save table
  size_t size;
  size_t patchAt;
  int32_t patch;
  const char* why;  // the failed check the log line names
};

// The diagnostic log's lines in a refused run, counted; the refusal handler
// runs just before the exit and says how many there were.
int g_refusalLines = 0;
// Writes to stderr because that is the output a death test compares.
void CountLine(const std::string& line) {
  ++g_refusalLines;
  std::fprintf(stderr, "log line: %s\n", line.c_str());
}
void SayLineCount() { std::fprintf(stderr, "lines before exit: %d\n", g_refusalLines); }

// GoogleTest finds this by its name and prints the case's text instead of the raw bytes of the
// struct.
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.what; }

class RefusedFiles : public ProfileFiles, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedFiles, EndTheProgramWithCodeOne) {
  const RefusedCase& c = GetParam();
  std::vector<uint8_t> table = TableBytes(4);
  std::vector<uint8_t> profile = DefaultProfileBytes("X");
  // Only one of the two files is spoiled; the other stays valid, so the refusal has to come from
  // the file under test. Slot 4 in the table leads the load to User_4.dat.
  std::vector<uint8_t>& bad = c.profile ? profile : table;
  if (c.patchAt != SIZE_MAX) PutI32(bad, c.patchAt, c.patch);
  bad.resize(c.size);
  WriteAll(fs::path(GetProfileFolder()) / "user.cfg", table);
  WriteAll(Folder() / "User_4.dat", profile);
  // This style starts the test program again for the child and runs this test from its beginning
  // there, so the child makes files of its own.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string file = c.profile ? "User_4.dat" : "user.cfg";
  const auto load = [] {
    vorn::ForgetDiagLines();
    vorn::SetDiagQuiet(false);
    vorn::SetDiagSink(CountLine);
    SetProfileRefusalHandler(SayLineCount);
    LoadUserData();
  };
  // The pattern takes the two lines in order, which shows that the log line was written before the
  // handler ran and that there was just one. The folder varies, so any path may come before the
  // file name.
  EXPECT_EXIT(load(), ::testing::ExitedWithCode(1),
              "log line: nereon: [^\n]*/" + file + ": wrong size or format; refused \\(" + c.why +
                  "\\)\nlines before exit: 1\n")
      << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    , RefusedFiles,
    ::testing::Values(RefusedCase{"short table", false, 11579, SIZE_MAX, 0, "shorter than its format"},
                      RefusedCase{"long table", false, 11581, SIZE_MAX, 0, "longer than its format"},
                      RefusedCase{"long profile", true, 5117, SIZE_MAX, 0, "longer than its format"},
                      RefusedCase{"table tag", false, 11580, 4, 0x21212121, "wrong tag"},
                      RefusedCase{"table formatA", false, 11580, 8, 124, "first format number not 123"},
                      RefusedCase{"table formatB", false, 11580, 12, 464, "second format number not 463"},
                      RefusedCase{"short profile", true, 5115, SIZE_MAX, 0, "shorter than its format"},
                      RefusedCase{"profile tag", true, 5116, 0, 0x56566f52, "wrong tag"},
                      RefusedCase{"profile formatA", true, 5116, 8, 0, "first format number not 123"},
                      RefusedCase{"profile formatB", true, 5116, 12, 464, "second format number not 463"}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) {
      // GoogleTest allows only letters, digits and underscores in these names and wants them
      // unique: "short table" becomes short_table.
      std::string name = info.param.what;
      for (char& ch : name)
        if (ch == ' ') ch = '_';
      return name;
    });

}  // namespace
