// A texture that cannot be loaded says why in one log line, naming the file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/diag_log.h"
#include "support/png_maker.h"
#include "support/recording_engine.h"

namespace fs = std::filesystem;

namespace {

class TextureLog : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the name keeps two test runs going at the same time from writing into, or
    // removing, each other's directory.
    dir = fs::temp_directory_path() / ("nereon_texlog_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::vector<uint8_t> png = testpng::Make(4, 4, std::vector<uint32_t>(16, 0xFF336699u));
    Put("good.png", png);
    // A PNG signature takes 8 bytes and the IHDR chunk after it 25, so 40 bytes stop 7 bytes into
    // the next chunk, before any pixel data.
    Put("cut.png", std::vector<uint8_t>(png.begin(), png.begin() + 40));  // the signature, then too little
    Put("notes.png", {'h', 'e', 'l', 'l', 'o'});
    ASSERT_TRUE(e.Start());
    ASSERT_TRUE(e.vorn->AddPack(dir.c_str(), false));
    vorn::ForgetDiagLines();
    vorn::SetDiagQuiet(false);
    // The sink goes in last, so lines from starting the engine and adding the pack do not land in
    // `lines`.
    vorn::SetDiagSink([this](const std::string& line) { lines.push_back(line); });
  }
  void TearDown() override {
    // The sink holds `this`, so it has to be taken out before the fixture is destroyed; a later
    // line would otherwise be pushed into a dead vector.
    vorn::SetDiagSink({});
    vorn::ForgetDiagLines();
    fs::remove_all(dir);
  }
  void Put(const char* name, const std::vector<uint8_t>& bytes) {
    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // when Put returns.
    std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  // The texture loader's own lines (the readers below it may add theirs).
  std::vector<std::string> TextureLines() const {
    std::vector<std::string> out;
    for (const std::string& l : lines)
      if (l.rfind("texture", 0) == 0) out.push_back(l);
    return out;
  }

  RecordingEngine e;
  fs::path dir;
  std::vector<std::string> lines;
};

TEST_F(TextureLog, AFailedLoadSaysOnceWhichFileAndWhy) {
  const struct {
    const char* name;
    const char* line;
  } cases[] = {
      {"missing.png", "texture missing.png: no pack has this file"},
      {"cut.png", "texture cut.png: the PNG image could not be decoded"},
      {"notes.png", "texture notes.png: neither a PNG nor a DDS image"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    lines.clear();
    EXPECT_EQ(e.vorn->LoadTexture(c.name, 0, false), nullptr);
    EXPECT_EQ(TextureLines(), std::vector<std::string>{c.line});
    // The object loader fails the same way: the line is not said again.
    EXPECT_EQ(e.vorn->LoadTextureObject(c.name, 0, false), nullptr);
    EXPECT_EQ(TextureLines().size(), 1u);
  }
}

TEST_F(TextureLog, ImageDataIsToldByItsSizeAndAGoodLoadSaysNothing) {
  const char junk[] = "junk!";
  // The length 5 leaves out the terminating zero of the six-byte array. With a length of 0, as
  // below, the first argument is a name to look up in the packs.
  EXPECT_EQ(e.vorn->LoadTexture(junk, 5, false), nullptr);
  EXPECT_EQ(TextureLines(),
            std::vector<std::string>{"texture from 5 bytes of image data: neither a PNG nor a DDS image"});
  lines.clear();
  vornTexture* t = e.vorn->LoadTexture("good.png", 0, false);
  ASSERT_NE(t, nullptr);
  // Looks at `lines` and not at TextureLines(), so the readers below the loader must be silent as
  // well.
  EXPECT_TRUE(lines.empty());
  e.vorn->FreeTexture(t);
}

}  // namespace
