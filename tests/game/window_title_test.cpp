// The window title from the first line of the title file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/app/window_title.h"

namespace fs = std::filesystem;

// Checks what ReadWindowTitle returns for files written to a fresh temporary folder. The first
// test walks a table of file contents and expected titles, reusing one file name and removing the
// previous file before each case. The second puts a FIFO and then a folder where a regular file
// belongs, and expects kDefaultTitle from both.
TEST(WindowTitle, FirstLineRules) {
  char tmpl[] = "/tmp/nereon-title-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const fs::path dir = tmpl;
  // These lengths straddle the cap that the 300-character case shows: 255 characters are kept, so
  // neither of these titles may lose any.
  const std::string a254(254, 'a'), a255(255, 'a');
  const struct {
    const char* what;
    const char* contents;  // null: no file
    std::string bytes;
    std::string title;
  } cases[] = {
      {"missing file", nullptr, "", "Nereon v1.0"},
      {"empty file", "", "", "Nereon v1.0"},
      {"line feed", "", "Abc\nsecond line\n", "Abc"},
      {"CR LF", "", "Abc\r\nDef\r\n", "Abc"},
      {"no line end", "", "Sea Title", "Sea Title"},
      {"blank first line", "", "\nlater", ""},
      {"300 characters", "", std::string(300, 'x'), std::string(255, 'x')},
      {"254 and LF", "", a254 + "\nnext", a254},
      {"255 and LF", "", a255 + "\nnext", a255},
      {"254 and CR LF", "", a254 + "\r\n", a254},
  };
  for (const auto& c : cases) {
    const fs::path file = dir / "GameName.txt";
    fs::remove(file);
    // A non-null contents only says that a file exists; the text written is bytes. The temporary
    // stream closes at the end of the statement, so the data is on file before the read.
    if (c.contents) std::ofstream(file, std::ios::binary) << c.bytes;
    EXPECT_EQ(ReadWindowTitle(file.c_str()), c.title) << c.what;
  }
  fs::remove_all(dir);
}

TEST(WindowTitle, FifoOrFolderInItsPlaceGivesTheDefaultAtOnce) {
  char tmpl[] = "/tmp/nereon-title-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const fs::path dir = tmpl;
  const std::string fifo = (dir / "GameName.txt").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  // A FIFO with no writer would block an ordinary open for ever; the child
  // is ended by its alarm if it does.
  GTEST_FLAG_SET(death_test_style, "fast");
  // The child's exit code carries the result: 0 for the default title, 3 for another. Death by the
  // alarm's signal is no exit code, so it fails too.
  EXPECT_EXIT(
      {
        alarm(10);
        std::_Exit(ReadWindowTitle(fifo.c_str()) == kDefaultTitle ? 0 : 3);
      },
      ::testing::ExitedWithCode(0), "GameName.txt: not a regular file");
  fs::create_directory(dir / "Folder.txt");
  EXPECT_EQ(ReadWindowTitle((dir / "Folder.txt").c_str()), kDefaultTitle);
  fs::remove_all(dir);
}
