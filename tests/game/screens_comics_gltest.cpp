// The story screens drawn through the real OpenGL device with the demo data
// and read back: a comic page's panels show their own texels at their screen
// places. With NEREON_SHOT_DIR set, each screen is also written there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/app/vorn_engine.h"
#include "engine/res/res_mgr.h"
#include "game/app/app_globals.h"
#include "game/app/shared_layers.h"
#include "game/app/screen_id.h"
#include "game/panels/achieve.h"
#include "game/panels/hiscore.h"
#include "game/profile/profile_files.h"
#include "game/scene/aquarium.h"
#include "game/screens/about_help.h"
#include "game/screens/comic_screens.h"
#include "support/gl_engine.h"
#include "support/png_maker.h"

namespace fs = std::filesystem;

namespace {

// Does nothing unless the folder variable is set, so ordinary runs write no files. The alpha of
// every pixel is forced to 255 on a copy: the picture then shows the colours whatever alpha the
// frame holds, and the caller's pixels stay as read.
void Shot(const GlEngine& g, const std::vector<uint32_t>& px, const char* name) {
  const char* dir = std::getenv("NEREON_SHOT_DIR");
  if (!dir) return;
  std::vector<uint32_t> opaque(px);
  for (uint32_t& p : opaque) p |= 0xFF000000u;
  const std::vector<uint8_t> png = testpng::Make(g.width, g.height, opaque);
  std::ofstream(fs::path(dir) / name, std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

// An empty path stands for no demo data. Begin turns it into false, and the tests then skip
// instead of failing.
fs::path RunDir() {
  const fs::path run = fs::path(NEREON_BINARY_DIR) / "run";
  return fs::is_directory(run / "image") ? run : fs::path();
}

class ScreenTable final : public vornEngine {};

class StoryGl : public ::testing::Test {
 protected:
  // Runs before the fixture's members are destroyed, so the aquarium is deleted while the resource
  // manager and the engine still exist. It also runs after a skipped test, where deleting a null
  // aquarium does nothing.
  void TearDown() override {
    delete g_aquarium;
    g_aquarium = nullptr;
    g_resMgr = nullptr;
  }
  // Needs a started engine, so call it after START_OR_SKIP. It returns a bool because GTEST_SKIP
  // only leaves the function it stands in; the test body has to do the skipping. The packs are
  // added before the manager, which is given its script by bare name, and g_resMgr is set before
  // the aquarium is created.
  bool Begin() {
    run = RunDir();
    if (run.empty()) return false;
    g.vorn->AddPack(run.c_str(), false);
    for (const char* folder : {"data", "sound", "script", "levels", "image", "lang", "font"})
      g.vorn->AddPack((run / folder).c_str(), false);
    res = std::make_unique<vornResMgr>("lorvane.vrc");
    g_resMgr = res.get();
    SetProfileDefaults(&g_profile);
    SetSaveTableDefaults(&g_saveTable);
    CreateAquarium();
    return true;
  }
  std::vector<uint32_t> Frame(const std::function<void()>& draw) {
    // An EXPECT, since gtest's fatal assertions can only be used in functions that return void.
    EXPECT_TRUE(g.vorn->BeginScene(nullptr));
    // Clearing to opaque black means that pixels the callback leaves uncovered are known and hold
    // nothing from the frame before.
    g.vorn->ClearBuffers(0xFF000000u, true, true, false);
    draw();
    g.vorn->EndScene();
    return g.Read();
  }

  // Members are destroyed in reverse order, so res goes before the engine it was loaded through.
  // Keep g declared first.
  GlEngine g;
  fs::path run;
  std::unique_ptr<vornResMgr> res;
};

TEST_F(StoryGl, ComicPanelsShowTheirOwnTexels) {
  START_OR_SKIP(g, 1024, 768);
  if (!Begin()) GTEST_SKIP() << "no demo data in " << NEREON_BINARY_DIR;
  ScreenTable table;
  g_app = &table;
  cIntro intro;
  table.AddScreen(&intro, SCREEN_INTRO);
  table.ShowScreen(SCREEN_INTRO, false);
  ASSERT_NE(intro.textures[0], nullptr);
  // Sets the state of a finished first page by hand, five panels at full alpha and the button
  // showing, instead of stepping through the fades. Any partial alpha would mix the background
  // into the texels compared below.
  for (float& a : intro.alphas) a = 1.0f;
  intro.step = 5;
  intro.buttonAlpha = 1.0f;
  g_aquarium->Clear();  // the panels alone, for the texel check
  const auto px = Frame([&] { intro.Render(); });
  // Panel 2 is drawn one pixel left of its texels, panel 5 at its own.
  const uint32_t* page = g.vorn->LockTexture(intro.textures[0], true, 0, 0, 1024, 768);
  ASSERT_NE(page, nullptr);
  // sx, sy is the place on the screen and tx, ty the texel expected there. Only the first probe
  // differs: screen x 500 must show texel column 501.
  const struct {
    int sx, sy, tx, ty;
  } probes[] = {{500, 120, 501, 120}, {700, 500, 700, 500}, {150, 420, 150, 420}};
  for (const auto& p : probes) {
    // The page is one row of 1024 after another, so the first probe reads index 120 * 1024 + 501 =
    // 123381. The mask drops alpha, and each colour channel may be off by 6 of 255.
    const uint32_t want = page[static_cast<size_t>(p.ty) * 1024 + p.tx] & 0xFFFFFF;
    const uint32_t got = g.At(px, p.sx, p.sy);
    for (int shift : {0, 8, 16})
      EXPECT_NEAR(static_cast<int>((got >> shift) & 0xFF), static_cast<int>((want >> shift) & 0xFF), 6)
          << p.sx << "," << p.sy;
  }
  g.vorn->UnlockTexture(intro.textures[0]);
  // The scene was cleared for the texel check; it is loaded again and moved on half a second so
  // the picture has its background.
  g_aquarium->Load("AquaIntro");
  g_aquarium->Update(0.5f);
  Shot(g, Frame([&] { intro.Render(); }), "comic_intro1.png");

  // The other members at full bloom, for the eye. They stay registered in
  // the table, so they live until the end of the test.
  cHogIntro hogIntro;
  cBriefing1 briefing1;
  cBriefing2 briefing2;
  cFinal1 final1;
  cFinal2 final2;
  const struct {
    ComicScreen* screen;
    const char* file;
  } members[] = {{&hogIntro, "comic_hog.png"},   {&briefing1, "comic_brief1.png"},
                 {&briefing2, "comic_brief2.png"}, {&final1, "comic_final1.png"},
                 {&final2, "comic_final2.png"}};
  for (const auto& m : members) {
    // Each screen is registered under the id from its own description, and the same id shows and
    // hides it.
    table.AddScreen(m.screen, m.screen->Desc().screenId);
    table.ShowScreen(m.screen->Desc().screenId, false);
    for (float& a : m.screen->alphas) a = 1.0f;
    m.screen->step = m.screen->Desc().panelCount;
    m.screen->buttonAlpha = 1.0f;
    Shot(g, Frame([&] { m.screen->Render(); }), m.file);
    table.HideScreen(m.screen->Desc().screenId);
  }
  // Page 2 done: page 1 faded away with the Next button before it.
  intro.step = 10;
  intro.buttonAlpha = 1.0f;
  // Panels 0 to 4 belong to page one and 5 to 8 to page two. The intro has stayed shown during the
  // loop above, so its textures are still loaded for this picture.
  for (int i = 0; i < 9; ++i) intro.alphas[i] = i < 5 ? 0.0f : 1.0f;
  Shot(g, Frame([&] { intro.Render(); }), "comic_intro2.png");
  table.HideScreen(SCREEN_INTRO);
  EXPECT_EQ(intro.textures[0], nullptr);
  // The table is a local of this test, so the global must not keep pointing at it.
  g_app = nullptr;
}

TEST_F(StoryGl, CreditsHelpAndPanels) {
  START_OR_SKIP(g, 1024, 768);
  if (!Begin()) GTEST_SKIP() << "no demo data in " << NEREON_BINARY_DIR;
  ScreenTable table;
  g_app = &table;
  cAbout about("about");
  table.AddScreen(&about, SCREEN_ABOUT);
  table.ShowScreen(SCREEN_ABOUT, false);
  EXPECT_GT(about.rows.Count(), 8) << "the demo credits read";
  // 300 steps of 0.05 s make 15 s. At 40 px a second the first headline climbs 600 px, from 775 to
  // about 175, so the picture shows rows over much of the screen.
  for (int i = 0; i < 300; ++i) about.Update(0.05f);
  auto px = Frame([&] { about.Render(); });
  Shot(g, px, "about.png");
  table.HideScreen(SCREEN_ABOUT);

  cMMHelp help;
  table.AddScreen(&help, SCREEN_MMHELP);
  table.ShowScreen(SCREEN_MMHELP, false);
  // The help page's state is set directly too: step 1 with page one at full here, then step 3 with
  // both pages at full.
  help.pageAlpha[0] = 1.0f;
  help.step = 1;
  help.buttonAlpha = 1.0f;
  Shot(g, Frame([&] { help.Render(); }), "help1.png");
  help.step = 3;
  help.pageAlpha[1] = 1.0f;
  Shot(g, Frame([&] { help.Render(); }), "help2.png");
  table.HideScreen(SCREEN_MMHELP);
  g_app = nullptr;

  g_aquarium->Load("map");
  for (int i = 0; i < 10; ++i) {
    std::snprintf(g_saveTable.top10Name[i], kNameSize, "%s", i == 3 ? "Mira" : g_saveTable.top10Name[i]);
  }
  std::snprintf(g_profile.name, kNameSize, "Mira");
  g_profile.cupCount[0] = 4;
  g_profile.cupCount[1] = 2;
  g_profile.cupCount[2] = 1;
  cAchieve a;
  a.SetLevels(1, 2, 0, 3);
  a.Open();
  // Gives the panel up to 1000 steps of 0.01 s, 10 s in all, and stops as soon as it reaches state
  // 9. The bound keeps a panel that never gets there from hanging the test; the assertion after it
  // reports that case.
  for (int i = 0; i < 1000 && a.state != 9; ++i) a.Update(0.01f);
  ASSERT_EQ(a.state, 9);
  // The map scene is drawn first so that the panel lies on top of it.
  Shot(g, Frame([&] {
         g_aquarium->Render();
         a.Render();
       }),
       "achieve.png");
  g_profile.bestTime[2] = 95.0f;
  g_profile.bestScore[2] = 3150;
  // The score panel is opened directly and its parent put in state 100 by hand. The loop still
  // updates the parent but waits for the inner panel's state 2.
  a.hiscore->Open();
  a.state = 100;
  for (int i = 0; i < 1000 && a.hiscore->state != 2; ++i) a.Update(0.01f);
  Shot(g, Frame([&] {
         g_aquarium->Render();
         a.Render();
       }),
       "hiscore.png");
}

}  // namespace
