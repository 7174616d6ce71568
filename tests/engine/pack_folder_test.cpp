#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/core/c_vorn.h"
#include "pack_engine_fixture.h"

namespace {

using namespace pack_test;

// The pack slots, with a second folder standing for the program's.
class PackSlots : public PackEngineTest {
 protected:
  fs::path Here(const std::string& rel) const { return m_dir.path() / rel; }

  TempDir m_programDir;
};

TEST_F(PackSlots, NewerPacksAreAskedFirst) {
  // The game's order of attaching: program folder, working directory, then
  // the seven data folders; the search runs the other way.
  const std::vector<std::string> order = {"program", "cwd",    "data",  "sound", "script",
                                          "levels",  "image",  "lang",  "font"};
  auto folderOf = [&](size_t i) {
    return i == 0 ? m_programDir.path() : i == 1 ? m_dir.path() : m_dir.path() / order[i];
  };
  // probe_k is held by pack k and by every pack attached before it: pack k
  // must answer.
  for (size_t k = 0; k < order.size(); ++k) {
    for (size_t j = 0; j <= k; ++j) WriteFile(folderOf(j) / ("probe_" + std::to_string(k)), order[j]);
  }
  ASSERT_TRUE(m_engine->AddPack(m_programDir.str().c_str(), false));
  ASSERT_TRUE(m_engine->AddPack(nullptr, false));
  for (size_t i = 2; i < order.size(); ++i) ASSERT_TRUE(m_engine->AddPack(order[i].c_str(), false)) << order[i];
  for (size_t k = 0; k < order.size(); ++k) {
    EXPECT_EQ(Read(("probe_" + std::to_string(k)).c_str()), order[k]);
  }
  // The same name in 'data' and in the working directory: 'data' wins, and
  // the name is looked up without regard to case.
  WriteFile(Here("data/menu.png"), "in data");
  WriteFile(Here("menu.png"), "in cwd");
  EXPECT_EQ(Read("Menu.PNG"), "in data");
  EXPECT_EQ(Read("nowhere.png"), "(none)");
}

TEST_F(PackSlots, AddPackRefusesMissingAndAlreadyAttachedPaths) {
  fs::create_directories(Here("data"));
  WriteFile(Here("data/f.txt"), "f");
  ASSERT_TRUE(m_engine->AddPack("data/", false));
  const std::string upper = m_dir.str() + "/DATA";
  const std::vector<std::string> refused = {
      upper,                                      // same absolute path, other case
      EngineForm(m_dir.str() + "\\data"),         // '\' separators
      "data",                                     // relative again
      "data\\",                                   // trailing separator
      "missing",                                  // nothing there
      m_dir.str() + "/" + std::string(260, 'x'),  // too long
  };
  for (const std::string& path : refused) EXPECT_FALSE(m_engine->AddPack(path.c_str(), false)) << path;
  EXPECT_EQ(Read("f.txt"), "f");
  m_engine->DropPack("data");
  EXPECT_EQ(Read("f.txt"), "(none)");  // only one pack was ever attached
}

TEST_F(PackSlots, APackWithoutFileSystemHoldsItsPathButIsNeverRead) {
  WriteFile(Here("data/f.txt"), "f");
  ASSERT_TRUE(m_engine->AddPack("data", true));
  EXPECT_FALSE(m_engine->AddPack("data", false));
  EXPECT_EQ(Read("f.txt"), "(none)");
}

TEST_F(PackSlots, DropPackMatchesTheIdentityWithoutCuttingASeparator) {
  WriteFile(Here("a.txt"), "cwd");
  WriteFile(Here("data/a.txt"), "data");
  ASSERT_TRUE(m_engine->AddPack(nullptr, false));
  ASSERT_TRUE(m_engine->AddPack("data", false));
  m_engine->DropPack("data/");  // trailing separator: matches nothing
  EXPECT_EQ(Read("a.txt"), "data");
  m_engine->DropPack((m_dir.str() + "/DATA").c_str());
  EXPECT_EQ(Read("a.txt"), "cwd");
  m_engine->DropAllPacks();
  EXPECT_EQ(Read("a.txt"), "(none)");
  EXPECT_TRUE(m_engine->AddPack("data", false));  // dropped paths can be attached again
}

TEST_F(PackSlots, FolderReads) {
  WriteFile(Here("data/empty.bin"), "");
  WriteFile(Here("data/Logo/Logo1.PNG"), "logo");
  WriteFile(Here("data/deep/er/x.txt"), "x");
  WriteFile(Here("secret.txt"), "secret");
  ASSERT_EQ(mkfifo(Here("data/pipe").c_str(), 0600), 0);
  ASSERT_TRUE(m_engine->AddPack("data", false));

  int size = 99;
  char* empty = m_engine->ReadPackFile("empty.bin", &size);
  ASSERT_NE(empty, nullptr);  // an empty file is a buffer of length 0
  EXPECT_EQ(size, 0);
  m_engine->FreePackFile(empty);

  EXPECT_EQ(Read("logo\\logo1.png"), "logo");   // '\' between folders, names of any case
  EXPECT_EQ(Read("LOGO/LOGO1.PNG"), "logo");
  EXPECT_EQ(Read("deep\\er\\x.txt"), "x");
  // Listings of folders are kept while a folder stays unchanged: one last
  // changed long ago is listed once, and listed again after a file is added.
  fs::last_write_time(Here("data/Logo"), fs::file_time_type::clock::now() - std::chrono::hours(1));
  EXPECT_EQ(Read("LOGO/logo1.png"), "logo");
  WriteFile(Here("data/Logo/Later.PNG"), "later");
  EXPECT_EQ(Read("logo\\later.png"), "later");
  fs::remove(Here("data/Logo/Logo1.PNG"));
  EXPECT_EQ(Read("logo\\logo1.png"), "(none)");
  EXPECT_EQ(Read("deep"), "(none)");            // a folder is not a file
  EXPECT_EQ(Read("pipe"), "(none)");            // nor is a FIFO (and it must not block)
  EXPECT_EQ(Read("..\\secret.txt"), "(none)");  // names do not leave the pack
  EXPECT_EQ(Read("deep/../../secret.txt"), "(none)");
  EXPECT_EQ(Read(Here("secret.txt").c_str()), "(none)");
  EXPECT_EQ(Read(std::string(256, 'a').c_str()), "(none)");
  EXPECT_EQ(Read(nullptr), "(none)");
  m_engine->FreePackFile(nullptr);
}

TEST_F(PackSlots, BuffersOutliveTheirPack) {
  WriteFile(Here("data/keep.txt"), "kept bytes");
  ASSERT_TRUE(m_engine->AddPack("data", false));
  int size = 0;
  char* buffer = m_engine->ReadPackFile("keep.txt", &size);
  ASSERT_NE(buffer, nullptr);
  m_engine->DropAllPacks();
  EXPECT_EQ(std::string(buffer, static_cast<size_t>(size)), "kept bytes");
  m_engine->FreePackFile(buffer);
}

TEST_F(PackSlots, ReleaseOfTheLastReferenceDropsThePacks) {
  WriteFile(Here("data/f.txt"), "f");
  ASSERT_TRUE(m_engine->AddPack("data", false));
  m_engine->Release();  // the last reference: the engine goes, and with it its packs
  m_engine = AcquireEngine(1);
  ASSERT_NE(m_engine, nullptr);
  EXPECT_EQ(Read("f.txt"), "(none)");
}

}  // namespace
