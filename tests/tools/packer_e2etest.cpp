/*
 * Runs the built packer as a separate process and checks its exit status, its printed text and the
 * files it leaves. The fixture gives each test a fresh scratch folder with three source files, and
 * the archives, logs and extracted files go there too. What the packer writes is read back by its
 * own list and extract commands and by the engine's pack readers, so both sides must agree on the
 * format. The statuses expected are 0 for success, 1 for work that failed and 2 for bad usage.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/c_vorn.h"
#include "engine/pack/grf_file_system.h"
#include "support/headless_fixture.h"
#include "support/tool_run.h"

namespace {

namespace fs = std::filesystem;

// The built packer, its output and errors collected in a file.
ToolRun Packer(const std::vector<std::string>& args, const fs::path& scratch) {
  return RunTool(BuiltTool("packer"), args, scratch / "packer.log");
}

void Put(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

class PackerTool : public HeadlessTest {
 protected:
  void SetUp() override {
    // The base fixture is set up first and torn down last, around the scratch folder.
    HeadlessTest::SetUp();
    std::string pattern = (fs::temp_directory_path() / "nereon_packer_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_dir = pattern;
    ASSERT_TRUE(fs::exists(std::string(NEREON_BINARY_DIR) + "/bin/packer")) << "build the packer first";
    std::string text;
    // Three thousand similar rows give the packing methods something that shrinks well.
    for (int i = 0; i < 3000; ++i) text += "row " + std::to_string(i) + "\n";
    // The mixed-case name lets the tests ask for the file in another case and with the other
    // slash.
    Put(m_dir / "src/Logo/Logo1.PNG", text);
    Put(m_dir / "src/lorvane.vrc", "TEXTURE \"a\" { FILENAME = \"a.png\" }\n");
    // An empty file is the edge case of an entry with no bytes to pack.
    Put(m_dir / "src/empty.txt", "");
  }
  void TearDown() override {
    std::error_code ec;
    // With an error code given, a failed removal does not throw, so the base TearDown still runs.
    fs::remove_all(m_dir, ec);
    HeadlessTest::TearDown();
  }
  fs::path m_dir;
};

TEST_F(PackerTool, CreatesListsAndExtractsWithEveryMethod) {
  for (const std::string method : {"zlib", "ucl", "bzip2"}) {
    SCOPED_TRACE(method);
    const std::string archive = (m_dir / ("data_" + method)).string();
    ToolRun r = Packer({"create", "-m", method, "-C", (m_dir / "src").string(), archive}, m_dir);
    ASSERT_EQ(r.status, 0) << r.out;

    r = Packer({"list", archive}, m_dir);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("method " + method + ", 3 entries"), std::string::npos) << r.out;
    // The found name is printed as it was asked for, not as it is stored, and the missing one does
    // not stop the listing.
    r = Packer({"list", archive, "LOGO\\logo1.png", "nothing.txt"}, m_dir);
    EXPECT_EQ(r.status, 1);  // one name is missing
    EXPECT_NE(r.out.find("LOGO\\logo1.png: entry"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("packed"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("nothing.txt: missing"), std::string::npos) << r.out;

    const fs::path out = m_dir / ("out_" + method);
    r = Packer({"extract", "-C", out.string(), archive, "logo\\logo1.png", "lorvane.vrc", "empty.txt"}, m_dir);
    ASSERT_EQ(r.status, 0) << r.out;
    // The file is written under the lower-case name that was asked for, though its source is
    // Logo/Logo1.PNG.
    EXPECT_EQ(ReadWhole(out / "logo/logo1.png"), ReadWhole(m_dir / "src/Logo/Logo1.PNG"));
    EXPECT_EQ(ReadWhole(out / "lorvane.vrc"), ReadWhole(m_dir / "src/lorvane.vrc"));
    EXPECT_TRUE(fs::exists(out / "empty.txt"));
    EXPECT_EQ(fs::file_size(out / "empty.txt"), 0u);

    // The engine reads what the tool wrote.
    c_VORN* engine = AcquireEngine(1);
    ASSERT_NE(engine, nullptr);
    ASSERT_TRUE(engine->AddPack(archive.c_str(), false));
    int size = 0;
    char* buffer = engine->ReadPackFile("Logo\\Logo1.png", &size);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(std::string(buffer, static_cast<size_t>(size)), ReadWhole(m_dir / "src/Logo/Logo1.PNG"));
    // The buffer goes back to the engine that handed it out before that engine is released. The
    // packs are dropped so that the next method starts without this archive.
    engine->FreePackFile(buffer);
    engine->DropAllPacks();
    engine->Release();
  }
}

TEST_F(PackerTool, StoreKeepsEveryFileUnpackedAndNamedFilesAreTakenAlone) {
  const std::string archive = (m_dir / "data").string();
  ToolRun r = Packer({"create", "--store", "-C", (m_dir / "src").string(), archive, "Logo/Logo1.PNG"}, m_dir);
  ASSERT_EQ(r.status, 0) << r.out;
  GrfFileSystem grf(archive);
  // Only the named file is in the archive, not the other two in the source folder.
  ASSERT_EQ(grf.Count(), 1);
  // A packed size of 0 marks an entry that is stored as it is, with its true length in size.
  EXPECT_EQ(grf.Entry(0).packedSize, 0u);
  EXPECT_EQ(grf.Entry(0).size, fs::file_size(m_dir / "src/Logo/Logo1.PNG"));
}

TEST_F(PackerTool, RefusesBadUsageUnsafeNamesAndMissingFiles) {
  const std::string archive = (m_dir / "data").string();
  // This good archive is needed by the steps below: the failed create must leave it in place, and
  // the extracts read from it.
  ASSERT_EQ(Packer({"create", "-C", (m_dir / "src").string(), archive}, m_dir).status, 0);
  EXPECT_EQ(Packer({}, m_dir).status, 2);
  EXPECT_EQ(Packer({"create", "-m", "lzma", archive}, m_dir).status, 2);
  EXPECT_EQ(Packer({"frobnicate"}, m_dir).status, 2);
  EXPECT_EQ(Packer({"create", archive, "no/such/file"}, m_dir).status, 1);
  EXPECT_TRUE(fs::exists(archive));  // a failed create leaves the old archive alone
  EXPECT_EQ(Packer({"list", (m_dir / "none").string()}, m_dir).status, 1);
  const fs::path out = m_dir / "out";
  ToolRun r = Packer({"extract", "-C", out.string(), archive, "../escape.txt", "/tmp/abs.txt"}, m_dir);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("refused name ../escape.txt"), std::string::npos) << r.out;
  // From the folder "out", the name "../escape.txt" would land here in the scratch folder.
  EXPECT_FALSE(fs::exists(m_dir / "escape.txt"));
  EXPECT_EQ(Packer({"extract", "-C", out.string(), archive, "absent.txt"}, m_dir).status, 1);
}

}  // namespace
