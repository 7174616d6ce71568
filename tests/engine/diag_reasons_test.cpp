// Readers that refuse a file, and resources that cannot be made, say why in
// exactly one line of the diagnostic log.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/draw/anim_vaf.h"
#include "engine/draw/bitmap_font.h"
#include "engine/model/vbm_model.h"
#include "engine/pack/folder.h"
#include "engine/pack/grf_file_system.h"
#include "engine/particles/particle_system.h"
#include "engine/res/res_mgr.h"
#include "platform/headless/headless_services.h"
#include "platform/platform.h"
#include "support/diag_lines.h"
#include "support/fake_engine.h"

namespace {

namespace fs = std::filesystem;

// The headless services: a reader that also shows a message box must never
// wait for someone to close it.
struct HeadlessPlatform {
  // The members are built before this body runs and destroyed after the destructor's body, so the
  // installed pointer is valid for as long as the platform holds it.
  HeadlessPlatform() { platform::Install(&services.services); }
  ~HeadlessPlatform() { platform::Install(nullptr); }
  platform::headless::HeadlessServices services;
};

class DiagReasons : public ::testing::Test {
 protected:
  // Member order matters. The platform is installed before the fake engine and the log are built
  // and, as members die in reverse order, is removed after them. The lines reference must follow
  // the log it is bound to.
  HeadlessPlatform headless;
  FakeEngine fake;
  FakeEngineScope scope{&fake};
  DiagLines log;
  std::vector<std::string>& lines = log.lines;
};

// One row of the table: files fills the fake packs first, then act provokes the refusal.
struct EngineCase {
  const char* what;
  std::function<void(FakeEngine&)> files;  // what the packs hold
  std::function<void()> act;
  const char* line;  // the one line it must write
};

void PrintTo(const EngineCase& c, std::ostream* os) { *os << c.what; }

// The file must be in the fake pack before the manager is built, as the constructor reads the
// script. The caller owns the result; the rows below let it die at the end of their statement.
std::unique_ptr<vornResMgr> Script(FakeEngine& fake, const std::string& text) {
  fake.AddFile("test.vrc", text);
  return std::make_unique<vornResMgr>("test.vrc");
}

TEST_F(DiagReasons, EachRefusalWritesItsOneLine) {
  // The rows share one fake engine, so a file added by one row may still be there for the next.
  // Keep each row about a missing file ahead of the row that adds a file of the same name, as with
  // f.vfnt, m.vbm and p.psi.
  const EngineCase cases[] = {
      {"missing script", [](FakeEngine&) {}, [] { vornResMgr m("absent.vrc"); },
       "resources: script \"absent.vrc\" is in no pack; its declarations are missing"},
      {"script including itself", [](FakeEngine& f) { f.AddFile("loop.vrc", "INCLUDE \"loop.vrc\"\nTEXT a \"b\"\n"); },
       [] { vornResMgr m("loop.vrc"); },
       "resources: script \"loop.vrc\" is already being read (an INCLUDE cycle); skipped"},
      {"declared texture whose file is missing", [](FakeEngine&) {},
       [this] { EXPECT_EQ(Script(fake, "TEXTURE bg { FILENAME = \"bg.png\" }\n")->GetTexture("bg"), nullptr); },
       "resources: texture \"bg\": its file \"bg.png\" did not load"},
      {"sprite naming an undeclared texture", [](FakeEngine&) {},
       [this] { Script(fake, "SPRITE s { TEXTURE = \"nope\" RECT = 0, 0, 4, 4 }\n")->GetSprite("s"); },
       "resources: sprite \"s\" names texture \"nope\", which is not declared"},
      {"font file missing", [](FakeEngine&) {}, [] { vornBitmapFont font("f.vfnt"); },
       "font: \"f.vfnt\" is in no pack; the font draws nothing"},
      {"font file cut short", [](FakeEngine& f) { f.AddFile("f.vfnt", std::string(100, 'x')); },
       [] { vornBitmapFont font("f.vfnt"); },
       "font: \"f.vfnt\" is not a glyph file (too short); the font draws nothing"},
      {"VAF file missing", [](FakeEngine&) {}, [] { vornAnimVAF vaf("a.vaf"); },
       "vaf: \"a.vaf\" is in no pack; it draws nothing"},
      {"model file missing", [](FakeEngine&) {}, [] { EXPECT_FALSE(vbmModel().Load("m.vbm")); },
       "model: \"m.vbm\" is in no pack"},
      {"model file of another kind", [](FakeEngine& f) { f.AddFile("m.vbm", std::string(512, '\x7f')); },
       [] { EXPECT_FALSE(vbmModel().Load("m.vbm")); },
       "model: \"m.vbm\" has neither the model tag nor its version; not loaded"},
      {"particle file missing", [](FakeEngine&) {}, [] { vornParticleSystem ps("p.psi", nullptr); },
       "particles: \"p.psi\" is in no pack; defaults kept"},
      {"particle file cut short", [](FakeEngine& f) { f.AddFile("p.psi", std::string(10, '\0')); },
       [] { vornParticleSystem ps("p.psi", nullptr); },
       "particles: \"p.psi\" is shorter than a particle file (10 of 128 bytes); defaults kept"},
  };
  for (const EngineCase& c : cases) {
    SCOPED_TRACE(c.what);
    log.Clear();
    c.files(fake);
    c.act();
    // The whole list is compared, so a second line fails the row just as a missing one does. The
    // objects made in act are already destroyed, so lines from their destructors would count too.
    EXPECT_EQ(lines, std::vector<std::string>{c.line});
  }
}

// Packs on disk: a folder's entry that is no file, an archive too short for
// its header. A name the folder simply lacks is no failure: another pack may
// hold it.
TEST_F(DiagReasons, PacksOnDiskSayWhyTheyRefuse) {
  // mkdtemp writes the folder's real name over the X's, so this must be a writable array and not a
  // pointer to a literal.
  char tmpl[] = "/tmp/nereon-diag-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const fs::path root = tmpl;
  fs::create_directories(root / "folder" / "sub");
  // The temporary stream closes at the end of this statement, so the three bytes are on disk
  // before the archive is opened.
  std::ofstream(root / "short.grf") << "abc";

  Folder folder((root / "folder").string());
  int size = 0;
  EXPECT_EQ(folder.ReadFile("absent.txt", &size), nullptr);
  EXPECT_TRUE(lines.empty());
  // Both names return null, but only this one exists, as a directory, and so only this one is
  // reported.
  EXPECT_EQ(folder.ReadFile("sub", &size), nullptr);
  EXPECT_EQ(lines,
            std::vector<std::string>{"pack: " + (root / "folder" / "sub").string() + " not a regular file; not read"});

  // Emptied before the archive is built, so its line is caught whether the constructor or the read
  // writes it.
  lines.clear();
  GrfFileSystem archive((root / "short.grf").string());
  EXPECT_EQ(archive.ReadFile("a.txt", &size), nullptr);
  EXPECT_EQ(lines, std::vector<std::string>{"pack: archive " + (root / "short.grf").string() +
                                            " has no whole header; it stays empty"});
  fs::remove_all(root);
}

}  // namespace
