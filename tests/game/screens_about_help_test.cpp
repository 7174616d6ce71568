// The credits reader on good and bad text, the scroller's rows and fades,
// leaving the credits, and the help screen's steps.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/vorn_engine.h"
#include "game/app/app_globals.h"
#include "game/app/screen_id.h"
#include "game/app/shared_layers.h"
#include "game/app/transition.h"
#include "game/gui/button.h"
#include "game/screens/about_help.h"
#include "game/screens/comic_screens.h"
#include "support/game_gui_rig.h"
#include "support/png_maker.h"

namespace {

// A plain copy of one credits row. gtest compares whole vectors of these through operator==, so
// one EXPECT_EQ checks the number, order, kind and text of the rows together.
struct ParsedRow {
  int kind;
  std::string text;
  bool operator==(const ParsedRow& o) const { return kind == o.kind && text == o.text; }
};

// Runs the reader on an in-memory text and copies what it fills in, so the result no longer
// depends on the row array, which ends with this function.
std::vector<ParsedRow> Parse(const std::string& text) {
  vornOwnedArray<AboutRow> rows;
  ReadAboutRows("about.txt", text.data(), static_cast<int>(text.size()), rows);
  std::vector<ParsedRow> out;
  for (int i = 0; i < rows.Count(); ++i) out.push_back({rows.Items()[i].kind, rows.Items()[i].text});
  return out;
}

// In the expected rows kind 0 is a headline and kind 1 a line of its block.
TEST(AboutReader, BlocksAndBadText) {
  const std::string longRow(100, 'x');
  const struct {
    const char* what;
    std::string text;
    std::vector<ParsedRow> rows;
  } cases[] = {
      {"two blocks keep their order and kinds",
       "HEADLINE \"Crew\" { \"Ana Bell\" \"Bo\" }\nHEADLINE \"Music\" { \"Cy\" }\n",
       {{0, "Crew"}, {1, "Ana Bell"}, {1, "Bo"}, {0, "Music"}, {1, "Cy"}}},
      {"other tokens at the top level are skipped", "stray 12 \"words\" } HEADLINE \"A\" { \"b\" } tail\n",
       {{0, "A"}, {1, "b"}}},
      {"any token after the headline opens the block", "HEADLINE \"A\" = \"b\" \"c\" ]\n",
       {{0, "A"}, {1, "b"}, {1, "c"}}},
      {"a block cut short ends at the end", "HEADLINE \"A\" { \"b\" \"c", {{0, "A"}, {1, "b"}, {1, "c"}}},
      {"a headline with nothing after it", "HEADLINE", {}},
      {"a long row is cut to 63", "HEADLINE \"A\" { \"" + longRow + "\" }\n", {{0, "A"}, {1, std::string(63, 'x')}}},
      {"nothing", "", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(Parse(c.text), c.rows) << c.what;
  vornOwnedArray<AboutRow> rows;
  // The length is 10 although there is no text, so the reader has to test the pointer itself; a
  // check for zero length alone would read through null.
  ReadAboutRows("about.txt", nullptr, 10, rows);
  EXPECT_EQ(rows.Count(), 0) << "no file";
}

TEST(AboutReader, AlphaByHeight) {
  // The expected values follow the smaller of y and 700 - y, held within 0 to 255: at 100 the row
  // has alpha 100, at 500 it has 700 - 500 = 200, and at 384 the 316 is cut to 255. Heights off
  // either end give 0, and so must NaN, for which every ordered comparison is false.
  const struct {
    float y;
    int alpha;
  } cases[] = {{384, 255}, {500, 200}, {700, 0}, {775, 0}, {0, 0}, {-20, 0}, {100, 100}, {NAN, 0}};
  for (const auto& c : cases) EXPECT_EQ(AboutRowAlpha(c.y), c.alpha) << c.y;
}

// Global because the capture hook is set to a bare function, which cannot carry a pointer to the
// fixture. SetUp empties it, so no entry passes from one test to the next.
std::vector<std::string> g_log;
void LogCapture() { g_log.push_back("capture"); }

// Adds nothing to the engine. The tests use it to register and show screens and never start its
// main loop.
class ScreenTable final : public vornEngine {};

class AboutHelpTest : public GameGuiRig {
 protected:
  void SetUp() override {
    GameGuiRig::SetUp();
    // A fatal assertion in the base SetUp only leaves that function, so without this check the
    // set-up would go on with a half-built rig.
    if (HasFatalFailure()) return;
    for (const char* name : {"help_page_01.png", "help_page_02.png"}) {
      const auto png = testpng::Make(1024, 768, std::vector<uint32_t>(1024u * 768u, 0xFFFFFFFFu));
      std::ofstream(folder + "/" + name, std::ios::binary)
          .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
    const std::string script = "FONT font4 { FILENAME = \"kitfont.fnt\" }\n";
    kit->LoadScriptText("about_test.vrc", script.c_str(), static_cast<int>(script.size()));
    g_log.clear();
    table = std::make_unique<ScreenTable>();
    g_app = table.get();
    // With this hook in place, leaving a screen shows up as a "capture" entry in g_log, which the
    // tests read as proof that the exit path ran.
    comic_pager::s_capture = &LogCapture;
    CreateTransitionLayer();
  }
  // Takes things down with the users first: the screens are destroyed while the table and g_app
  // still exist, and the rig's own TearDown comes last.
  void TearDown() override {
    DeleteTransitionLayer();
    comic_pager::s_capture = nullptr;
    screens.clear();
    table.reset();
    g_app = nullptr;
    GameGuiRig::TearDown();
  }
  void WriteCredits(const std::string& text) { std::ofstream(folder + "/credits.txt") << text; }
  template <class S>
  S* Show(std::unique_ptr<S> s, int id) {
    // The raw pointer is taken before the move empties s. The table works with that pointer while
    // the fixture keeps ownership, so the returned pointer is good until TearDown.
    S* raw = s.get();
    table->AddScreen(raw, id);
    table->ShowScreen(id, false);
    screens.push_back(std::move(s));
    return raw;
  }
  void Frames(vornWidget* s, const std::vector<GuiFrame>& frames) {
    RunFrames(frames, [&](int, int) { s->Update(lastDt); });
  }
  // Press and release fall in separate frames, each with an Update of the screen. The third frame
  // moves the pointer to the corner, so it does not rest on a control afterwards.
  void Click(vornWidget* s, int x, int y) { Frames(s, {{MoveTo(x, y), Press()}, {Release()}, {MoveTo(0, 0)}}); }
  // The button is read only before the click, because a click can leave the screen without it, as
  // the OK button's does.
  void ClickButton(vornWidget* s, Button* b) {
    Drawn([&] { s->Render(); });
    Click(s, static_cast<int>(b->x), static_cast<int>(b->y));
  }

  std::unique_ptr<ScreenTable> table;
  std::vector<std::unique_ptr<vornWidget>> screens;
};

TEST_F(AboutHelpTest, CreditsRiseFromTheBottomAndFade) {
  WriteCredits("HEADLINE \"A\" { \"b\" \"c\" \"d\" }\nHEADLINE \"E\" { }\n");
  cAbout* a = Show(std::make_unique<cAbout>("credits"), SCREEN_ABOUT);
  ASSERT_EQ(a->rows.Count(), 5);
  auto quads = Drawn([&] { a->Render(); });
  // One glyph a row, then the button.
  ASSERT_EQ(quads.size(), 6u);
  EXPECT_FLOAT_EQ(quads[0].y1, 775) << "the headline starts below the screen";
  for (int i = 1; i < 4; ++i) EXPECT_FLOAT_EQ(quads[i].y1 - quads[i - 1].y1, 40) << i;
  EXPECT_FLOAT_EQ(quads[4].y1 - quads[3].y1, 75) << "the next headline";
  // The headline starts at 775, below the height of 700 where rows begin to show, so it is drawn
  // but fully transparent.
  EXPECT_EQ(quads[0].color >> 24, 0u);
  // Ten seconds on the rows have risen 400 px and faded in.
  for (int i = 0; i < 100; ++i) a->Update(0.1f);
  quads = Drawn([&] { a->Render(); });
  ASSERT_EQ(quads.size(), 6u);
  // A hundred steps of 0.1 s at 40 px a second take the headline from 775 to 375. The tolerance
  // covers the rounding gathered by adding 0.1 so often.
  EXPECT_NEAR(quads[0].y1, 375, 0.05);
  EXPECT_EQ(quads[0].color, 0xFF7FDFAFu) << "headline in pale green, full";
  // Row "d" started at 775 + 3 * 40 = 895 and is now near 495, so its alpha is about 205. The
  // expected value is taken from the drawn height, which keeps rounding out of the comparison.
  EXPECT_EQ(quads[3].color >> 24, static_cast<uint32_t>(AboutRowAlpha(quads[3].y1))) << "faded by height";
  EXPECT_EQ(quads[3].color & 0xFFFFFFu, 0xFFFFFFu);
  EXPECT_FLOAT_EQ(quads[5].CentreX(), 948);
  EXPECT_FLOAT_EQ(quads[5].CentreY(), 726);
}

TEST_F(AboutHelpTest, MissingCreditsRestartEveryStretch) {
  cAbout* a = Show(std::make_unique<cAbout>("absent"), SCREEN_ABOUT);
  EXPECT_EQ(a->rows.Count(), 0);
  // 174 steps of 0.1 s scroll 696 px, just short of the 700 px at which the empty list restarts.
  // The further 0.2 s makes 704 and passes it.
  for (int i = 0; i < 174; ++i) a->Update(0.1f);
  a->Render();
  EXPECT_GT(a->scroll, 690.0f) << "not yet: 17.4 s";
  a->Update(0.2f);
  a->Render();
  EXPECT_FLOAT_EQ(a->scroll, 0.0f) << "past 17.5 s the empty list starts again";
}

TEST_F(AboutHelpTest, EscapeLeavesOnlyWhenNoTransitionRuns) {
  WriteCredits("HEADLINE \"A\" { \"b\" }\n");
  cAbout* a = Show(std::make_unique<cAbout>("credits"), SCREEN_ABOUT);
  g_transition->Start(TRANSITION_FILL, 1.0f, 0, 0, 0);
  // The empty second frame gives the screen one more Update after the key before anything is
  // checked.
  Frames(a, {{Type(27)}, {}});
  EXPECT_TRUE(g_log.empty());
  EXPECT_NE(a->button, nullptr);
  while (g_transition->running) g_transition->Update(0.1f);
  Frames(a, {{Type(27)}, {}});
  EXPECT_EQ(g_log, std::vector<std::string>{"capture"});
  EXPECT_EQ(a->button, nullptr) << "hidden";
  EXPECT_EQ(a->rows.Count(), 0);
  // The loop above ended only once the first transition had stopped, so a running one here must
  // have been started by leaving the screen.
  EXPECT_TRUE(g_transition->running);
  EXPECT_EQ(g_transition->kind, TRANSITION_FILL);
}

TEST_F(AboutHelpTest, HelpStepsThroughItsTwoPages) {
  cMMHelp* h = Show(std::make_unique<cMMHelp>(), SCREEN_MMHELP);
  EXPECT_EQ(h->button->kind, BUTTON_NEXT);
  // In step 0 a click away from the button is enough: it brings the first page to full alpha and
  // moves on to step 1.
  Click(h, 300, 300);
  EXPECT_EQ(h->step, 1);
  EXPECT_FLOAT_EQ(h->pageAlpha[0], 1.0f);
  Click(h, 300, 300);
  EXPECT_EQ(h->step, 1) << "a click beside the button does nothing in step 1";
  for (int i = 0; i < 30; ++i) h->Update(0.1f);
  EXPECT_EQ(h->step, 1) << "the Next button waits";
  ClickButton(h, h->button);
  EXPECT_EQ(h->step, 2);
  EXPECT_EQ(h->button->kind, BUTTON_OK);
  Click(h, 300, 300);
  EXPECT_EQ(h->step, 2) << "within half a second of turning the page";
  // Five steps of 0.1 s pass the half-second guard, so the same click that was just ignored now
  // counts and brings the second page to full.
  for (int i = 0; i < 5; ++i) h->Update(0.1f);
  Click(h, 300, 300);
  EXPECT_EQ(h->step, 3);
  EXPECT_FLOAT_EQ(h->pageAlpha[1], 1.0f);
  auto quads = Drawn([&] { h->Render(); });
  ASSERT_EQ(quads.size(), 3u) << "both pages (the button still shows), then the button";
  EXPECT_FLOAT_EQ(quads[1].x1, 93);
  EXPECT_FLOAT_EQ(quads[1].y2, 698);
  EXPECT_TRUE(g_log.empty());
  for (int i = 0; i < 3; ++i) h->Update(0.1f);
  ClickButton(h, h->button);
  EXPECT_EQ(g_log, std::vector<std::string>{"capture"});
  EXPECT_EQ(h->button, nullptr);
  // Leaving the screen also lets go of its page textures, though the object itself lives on in the
  // fixture.
  EXPECT_EQ(h->textures[0], nullptr);
}

}  // namespace
