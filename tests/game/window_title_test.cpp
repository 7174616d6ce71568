// The window title from the first line of the title file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/app/window_title.h"

namespace fs = std::filesystem;

TEST(WindowTitle, FirstLineRules) {
  char tmpl[] = "/tmp/nereon-title-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const fs::path dir = tmpl;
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
    if (c.contents) std::ofstream(file, std::ios::binary) << c.bytes;
    EXPECT_EQ(ReadWindowTitle(file.c_str()), c.title) << c.what;
  }
  fs::remove_all(dir);
}
