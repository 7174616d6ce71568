/*
 * Checks the path helpers by comparing their text results with tables of expected strings, and
 * their lookups with real files in a temporary folder. The helpers tested first work on text: they
 * join, make absolute or vet a name, turning '/' into '\' in some cases and refusing what is too
 * long. The last test creates files with mixed-case names and asks for them in other cases, so its
 * result depends on a host file system that tells case apart.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "engine/pack/pack_paths.h"
#include "pack_fixture.h"

namespace {

using namespace pack_test;

struct JoinCase {
  const char* folder;
  const char* name;
  const char* joined;
};

TEST(PackPaths, JoinPath) {
  // No separator is added after a drive colon, an empty folder or a folder that already ends in
  // one. The empty folder also leaves the name's '/' as it is, while the other rows turn each '/'
  // into '\'.
  const std::vector<JoinCase> cases = {
      {"C:", "a/b.png", "C:a\\b.png"},   {"", "a/b.png", "a/b.png"},       {"data", "logo\\l.png", "data\\logo\\l.png"},
      {"data\\", "x", "data\\x"},        {"data/", "x", "data\\x"},        {"/srv/game", "a/b", "\\srv\\game\\a\\b"},
  };
  for (const JoinCase& c : cases) {
    const char* got = JoinPath(c.folder, c.name);
    ASSERT_NE(got, nullptr);
    EXPECT_STREQ(got, c.joined) << c.folder << " + " << c.name;
  }
  // The added separator counts towards the limit: 240 + 1 + 18 = 259 is accepted, 240 + 1 + 19 =
  // 260 is not.
  const std::string long240(240, 'a');
  EXPECT_NE(JoinPath(long240.c_str(), std::string(18, 'b').c_str()), nullptr);  // 259 characters
  EXPECT_EQ(JoinPath(long240.c_str(), std::string(19, 'b').c_str()), nullptr);  // 260: refused
}

TEST(PackPaths, MakeAbsolutePath) {
  TempDir dir;
  ScopedCwd cwd(dir.path());
  // The fixture stores the canonical folder, so this text can match the working directory even
  // where the temporary folder is reached through a symbolic link.
  const std::string here = EngineForm(dir.str());
  struct Case {
    const char* in;
    std::string out;
  };
  // A null path means the working directory. Relative paths are put below it, while rooted and
  // drive paths only have their separators turned. Case and a trailing separator survive.
  const std::vector<Case> cases = {
      {nullptr, here + "\\"},          {"data/", here + "\\data\\"},      {"Data\\Sub", here + "\\Data\\Sub"},
      {"/abs/p", "\\abs\\p"},          {"\\abs\\q", "\\abs\\q"},          {"C:\\game", "C:\\game"},
  };
  for (const Case& c : cases) {
    const char* got = MakeAbsolutePath(c.in);
    ASSERT_NE(got, nullptr) << (c.in ? c.in : "(null)");
    EXPECT_EQ(std::string(got), c.out) << (c.in ? c.in : "(null)");
  }
  EXPECT_EQ(MakeAbsolutePath(("/" + std::string(259, 'x')).c_str()), nullptr);
  EXPECT_NE(MakeAbsolutePath(("/" + std::string(258, 'x')).c_str()), nullptr);
}

TEST(PackPaths, PackNamesStayInsideTheirPack) {
  struct Case {
    std::string name;
    bool ok;
    const char* lowered;
  };
  // A ".." is refused when it is a whole component, not when the dots are part of a longer name
  // such as "..a". A leading separator or a drive colon is refused as well.
  const std::vector<Case> cases = {
      {"Menu.PNG", true, "menu.png"},
      {"logo\\Logo1.png", true, "logo\\logo1.png"},
      {"a/b/c.txt", true, "a/b/c.txt"},
      {"..a\\b..", true, "..a\\b.."},
      {"./x", true, "./x"},
      {"..", false, nullptr},
      {"..\\secret", false, nullptr},
      {"a/../../b", false, nullptr},
      {"a\\..", false, nullptr},
      {"/etc/passwd", false, nullptr},
      {"\\x", false, nullptr},
      {"c:x", false, nullptr},
      {std::string(255, 'n'), true, nullptr},
      {std::string(256, 'n'), false, nullptr},
  };
  for (const Case& c : cases) {
    char out[kMaxPackName + 1];
    EXPECT_EQ(PreparePackName(c.name.c_str(), out), c.ok) << c.name;
    // The 255-character row has no expected text, so only its acceptance is checked.
    if (c.ok && c.lowered) {
      EXPECT_STREQ(out, c.lowered);
    }
  }
  char out[kMaxPackName + 1];
  EXPECT_FALSE(PreparePackName(nullptr, out));
}

TEST(PackPaths, HostPathsResolveWithoutRegardToCase) {
  TempDir dir;
  WriteFile(dir.path() / "Data" / "Sub" / "File.TXT", "x");
  WriteFile(dir.path() / "Data" / "plain.txt", "y");
  // The expected result is the spelling on disk, whatever case was asked for; a path that is not
  // found resolves to an empty string.
  const std::string real = (dir.path() / "Data" / "Sub" / "File.TXT").string();
  EXPECT_EQ(ResolveHostPath(dir.str() + "/data/sub/file.txt"), real);
  EXPECT_EQ(ResolveHostPath(dir.str() + "/DATA/SUB/FILE.TXT"), real);
  EXPECT_EQ(ResolveHostPath(real), real);
  EXPECT_EQ(ResolveHostPath(dir.str() + "/data/sub/none.txt"), "");
  EXPECT_EQ(ResolveHostPathUnder((dir.path() / "Data").string(), "SUB/file.txt"), real);

  // Either separator; folders and files told apart; nothing for a missing path.
  EXPECT_TRUE(FileExists(EngineForm(dir.str() + "/data/plain.txt").c_str()));
  EXPECT_EQ(GetPathAttributes((dir.str() + "/data").c_str()), kPathAttrDirectory);
  EXPECT_EQ(GetPathAttributes((dir.str() + "/data/PLAIN.txt").c_str()), kPathAttrFile);
  EXPECT_EQ(GetPathAttributes((dir.str() + "/nothing").c_str()), 0u);
  EXPECT_FALSE(FileExists((dir.str() + "/nothing").c_str()));
}

}  // namespace
