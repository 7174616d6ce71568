// The comic screens over the headless engine: panels every two seconds, a
// click completing the page, the button growing out of the corner, the
// intro's two pages, and leaving through the one switch with the seen flag.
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
#include "game/profile/profile_files.h"
#include "game/screens/comic_screens.h"
#include "support/game_gui_rig.h"
#include "support/png_maker.h"

namespace {

// Drives comic screens by hand: a test shows one through a bare engine table, steps its Update
// with a chosen time slice or a simulated mouse, then reads its step, alphas and drawn quads.
// Exits are seen from outside, because the capture hook and the probe screens write into one
// shared log, whose order shows what happened first. The fixture keeps the screens alive until
// teardown, and global pointers tie the table, the profile and the transition layer to the code
// under test, so each must be set up before a screen is shown.
std::vector<std::string> g_log;
void LogCapture() { g_log.push_back("capture"); }

// Stands for the screens a comic leads to.
class Probe final : public vornWidget {
 public:
  // Keeps the bare pointer, so the name must outlive the probe; the fixture passes string
  // literals.
  explicit Probe(const char* name) : m_name(name) {}
  // Reads m_modal at the moment of showing, so the log tells "show map modal" from a plain "show
  // map".
  void OnShow() override { g_log.push_back(std::string("show ") + m_name + (m_modal ? " modal" : "")); }
  bool Update(float) override { return false; }

 private:
  const char* m_name;
};

class ScreenTable final : public vornEngine {};

class ComicTest : public GameGuiRig {
 protected:
  // A fatal assertion in the base SetUp only returns from that function, hence the check before
  // anything here relies on the rig.
  void SetUp() override {
    GameGuiRig::SetUp();
    if (HasFatalFailure()) return;
    for (int i = 0; i <= 7; ++i) {
      const int w = i == 0 ? 512 : 1024, h = i == 0 ? 512 : 768;
      const auto png = testpng::Make(w, h, std::vector<uint32_t>(static_cast<size_t>(w) * h, 0xFF808080u));
      // The stream is a temporary that closes at the end of the statement, so each picture is
      // completely on disk before a screen can ask for it.
      std::ofstream(folder + "/comix" + std::to_string(i) + ".png", std::ios::binary)
          .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
    // The caption is two letters long on purpose: the layout test counts one quad per glyph.
    const std::string script = "FONT arial_pro { FILENAME = \"kitfont.fnt\" }\nTEXT Briefing1_00 \"Ab\"\n";
    kit->LoadScriptText("comic_test.vrc", script.c_str(), static_cast<int>(script.size()));
    g_log.clear();
    table = std::make_unique<ScreenTable>();
    g_app = table.get();
    map = std::make_unique<Probe>("map");
    game = std::make_unique<Probe>("game");
    table->AddScreen(map.get(), SCREEN_MAP);
    table->AddScreen(game.get(), SCREEN_GAME);
    // The hook is a static member and outlives the fixture, so TearDown has to clear it again.
    comic_pager::s_capture = &LogCapture;
    CreateTransitionLayer();
  }
  // Comics go first, while the table they were added to still exists, then the table, and the
  // probes it points at only after it. g_app is cleared last, so it is still set, though no longer
  // to a live table, while the probes are destroyed.
  void TearDown() override {
    DeleteTransitionLayer();
    comic_pager::s_capture = nullptr;
    shown.clear();
    table.reset();
    map.reset();
    game.reset();
    g_app = nullptr;
    GameGuiRig::TearDown();
  }
  // Ownership moves into shown, yet the returned pointer stays good: growth of the vector moves
  // the unique_ptrs, not the screens. A screen lives until TearDown even when a loop has gone on
  // to the next case.
  ComicScreen* Show(std::unique_ptr<ComicScreen> s) {
    ComicScreen* c = s.get();
    table->AddScreen(c, c->Desc().screenId);
    table->ShowScreen(c->Desc().screenId, false);
    shown.push_back(std::move(s));
    return c;
  }
  void Advance(ComicScreen* c, float seconds, float dt = 0.01f) {
    // The half-step margin absorbs the rounding of the summed float: 0.05 s at 0.01 gives five
    // updates, not a sixth when t lands just below 0.05.
    for (float t = 0; t < seconds - dt / 2; t += dt) c->Update(dt);
  }
  void ClickAt(ComicScreen* c, int x, int y) {
    // Press and release fall in separate frames, each followed by an Update, and a third frame
    // takes the cursor away so that it does not rest on a button afterwards.
    RunFrames({{MoveTo(x, y), Press()}, {Release()}, {MoveTo(0, 0)}}, [&](int, int) { c->Update(lastDt); });
  }
  void ClickButton(ComicScreen* c) {
    // Renders before reading the button's position, so the click uses the place belonging to the
    // current button alpha. Both coordinates are read before the click, which may destroy the
    // button.
    Drawn([&] { c->Render(); });
    ClickAt(c, static_cast<int>(c->button->x), static_cast<int>(c->button->y));
  }

  std::unique_ptr<ScreenTable> table;
  // Engine objects are made once the headless platform stands.
  std::unique_ptr<Probe> map, game;
  std::vector<std::unique_ptr<ComicScreen>> shown;
};

TEST_F(ComicTest, PanelsEveryTwoSecondsThenTheButtonWaits) {
  struct Case {
    std::unique_ptr<ComicScreen> (*make)();
    int panels;
  };
  const Case cases[] = {
      {[]() -> std::unique_ptr<ComicScreen> { return std::make_unique<cHogIntro>(); }, 2},
      {[]() -> std::unique_ptr<ComicScreen> { return std::make_unique<cBriefing2>(); }, 2},
      {[]() -> std::unique_ptr<ComicScreen> { return std::make_unique<cFinal1>(); }, 4},
      {[]() -> std::unique_ptr<ComicScreen> { return std::make_unique<cFinal2>(); }, 1},
      {[]() -> std::unique_ptr<ComicScreen> { return std::make_unique<cIntro>(); }, 5},  // its first page
  };
  for (const Case& k : cases) {
    ComicScreen* c = Show(k.make());
    SCOPED_TRACE(c->Desc().screenId);
    EXPECT_EQ(c->step, 0);
    for (int i = 0; i < k.panels; ++i) EXPECT_FLOAT_EQ(c->alphas[i], 0.1f) << "faintly there before its step";
    for (int p = 0; p < k.panels; ++p) {
      // Each panel's two seconds are split in half, so the checks sit a full second from either
      // step change and a frame of rounding cannot upset them.
      Advance(c, 1.0f);  // into the middle of panel p's two seconds
      EXPECT_EQ(c->step, p);
      EXPECT_FLOAT_EQ(c->alphas[p], 1.0f) << "faded in within 0.9 s";
      if (p + 1 < k.panels) {
        EXPECT_FLOAT_EQ(c->alphas[p + 1], 0.1f);
      }
      Advance(c, 1.0f);
    }
    Advance(c, 0.05f);
    EXPECT_EQ(c->step, k.panels) << "the button step";
    // Five updates into the button step the alpha is about 5 * 0.05 = 0.25. Another 0.1 s adds
    // 0.5, giving about 0.75, still below the cap at 1, so the difference measures the true rate.
    const float a = c->buttonAlpha;
    EXPECT_LE(a, 0.3f);
    Advance(c, 0.1f);
    EXPECT_NEAR(c->buttonAlpha - a, 0.5f, 1e-4f) << "five alphas a second";
    Advance(c, 30.0f);
    EXPECT_EQ(c->step, k.panels) << "waits for the button however long";
    // The expected value is one default dt of Advance, what a single update leaves behind; another
    // dt would need another number here.
    EXPECT_FLOAT_EQ(c->timer, 0.01f) << "held at 0 by the button step";
    EXPECT_FLOAT_EQ(c->buttonAlpha, 1.0f);
    EXPECT_TRUE(g_log.empty());
  }
}

TEST_F(ComicTest, ClickCompletesThePageAndTheButtonLeavesOnce) {
  struct Case {
    std::unique_ptr<ComicScreen> (*make)();
    const char* next;
    // Null for a briefing, which has no seen flag to set.
    uint8_t* flag;
  };
  const Case cases[] = {
      {[]() -> std::unique_ptr<ComicScreen> { return std::make_unique<cBriefing1>(); }, "show game modal", nullptr},
      {[]() -> std::unique_ptr<ComicScreen> { return std::make_unique<cFinal1>(); }, "show map modal",
       &g_profile.finalsSeen[0]},
      {[]() -> std::unique_ptr<ComicScreen> { return std::make_unique<cFinal2>(); }, "show map modal",
       &g_profile.finalsSeen[1]},
  };
  for (const Case& k : cases) {
    SetProfileDefaults(&g_profile);
    // A fresh layer for each case: the previous exit left its transition running, and that would
    // satisfy the checks below without a new one.
    DeleteTransitionLayer();
    CreateTransitionLayer();
    g_log.clear();
    ComicScreen* c = Show(k.make());
    SCOPED_TRACE(k.next);
    ASSERT_NE(c->textures[0], nullptr);
    Advance(c, 0.5f);
    ClickAt(c, 300, 300);
    // Panels take steps 0 to panelCount - 1, so the count itself is the number of the button step.
    const int last = c->Desc().panelCount;
    EXPECT_EQ(c->step, last) << "straight to the button step";
    for (int i = 0; i < last; ++i) EXPECT_FLOAT_EQ(c->alphas[i], 1.0f);
    // 0.3 s at five alphas a second is more than the button needs to reach full size.
    Advance(c, 0.3f);
    ClickButton(c);
    // Comparing the whole log proves the order, capture before the next screen shows, and that
    // neither happened twice over the three updates of the click.
    EXPECT_EQ(g_log, (std::vector<std::string>{"capture", k.next}));
    EXPECT_EQ(c->button, nullptr) << "hidden: its pictures are gone";
    EXPECT_EQ(c->textures[0], nullptr);
    EXPECT_TRUE(g_transition->running);
    EXPECT_EQ(g_transition->kind, TRANSITION_FILL);
    if (k.flag) {
      EXPECT_EQ(*k.flag, 1);
    }
    EXPECT_EQ(g_profile.introSeen, 0);
    if (!k.flag) {
      EXPECT_EQ(g_profile.finalsSeen[0] + g_profile.finalsSeen[1], 0) << "briefings set no flag";
    }
  }
}

TEST_F(ComicTest, IntroTurnsItsPageAndGuardsTheSecond) {
  ComicScreen* c = Show(std::make_unique<cIntro>());
  EXPECT_EQ(c->button->kind, BUTTON_NEXT);
  ClickAt(c, 300, 300);
  // Page 1 has panels 0 to 4, so step 5 is its button. Page 2 shows panels 5 to 8 in steps 6 to 9
  // and its button in step 10; from there on a panel's index is one less than its step.
  EXPECT_EQ(c->step, 5);
  for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(c->alphas[i], 1.0f);
  EXPECT_FLOAT_EQ(c->alphas[5], 0.1f) << "page 2 untouched";
  Advance(c, 0.3f);
  ClickButton(c);
  EXPECT_EQ(c->step, 6) << "Next turns the page";
  EXPECT_EQ(c->button->kind, BUTTON_OK);
  // Turning the page stays within the screen: no capture and no other screen.
  EXPECT_TRUE(g_log.empty());
  // At once on page 2 a click does nothing; page 1 fades with the button.
  ClickAt(c, 300, 300);
  EXPECT_EQ(c->step, 6);
  EXPECT_LT(c->buttonAlpha, 1.0f);
  for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(c->alphas[i], c->buttonAlpha);
  Advance(c, 0.5f);
  EXPECT_FLOAT_EQ(c->buttonAlpha, 0.0f);
  ClickAt(c, 300, 300);
  EXPECT_EQ(c->step, 10) << "half a second on, the click completes page 2";
  for (int i = 5; i < 9; ++i) EXPECT_FLOAT_EQ(c->alphas[i], 1.0f);
  Advance(c, 0.3f);
  ClickButton(c);
  EXPECT_EQ(g_log, (std::vector<std::string>{"capture", "show map modal"}));
  EXPECT_EQ(g_profile.introSeen, 1);
}

TEST_F(ComicTest, PanelsAtTheirPlacesAndTheButtonGrowsOutOfTheCorner) {
  ComicScreen* c = Show(std::make_unique<cIntro>());
  // Alphas are set by hand and no Update runs before the drawing, so the colours below follow from
  // these values alone. Panel 1 is quad 2, since the backdrop comes first.
  c->alphas[1] = 0.5f;
  c->buttonAlpha = 0.5f;
  auto quads = Drawn([&] { c->Render(); });
  // The backdrop, five page-1 panels (page 2 not yet), then the button.
  ASSERT_EQ(quads.size(), 7u);
  EXPECT_FLOAT_EQ(quads[0].Width(), 1024);
  EXPECT_FLOAT_EQ(quads[0].Height(), 768);
  EXPECT_FLOAT_EQ(quads[2].x1, 341);
  EXPECT_FLOAT_EQ(quads[2].y1, 0);
  EXPECT_FLOAT_EQ(quads[2].Width(), 341);
  EXPECT_FLOAT_EQ(quads[2].u0, 342.0f / 1024) << "its own texel rectangle";
  // The alpha byte is cut, not rounded: 0.5 * 255 = 127.5 gives 0x7F, and 0.1 * 255 = 25.5 gives
  // 0x19.
  EXPECT_EQ(quads[2].color, 0x7FFFFFFFu) << "white at half alpha";
  EXPECT_EQ(quads[3].color, 0x19FFFFFFu) << "0.1 before its step";
  // At half alpha the button is half as wide and its centre lies at (973, 736).
  EXPECT_FLOAT_EQ(quads[6].CentreX(), 998 - 25);
  EXPECT_FLOAT_EQ(quads[6].CentreY(), 746 - 10);
  EXPECT_FLOAT_EQ(quads[6].Width(), kButtonW / 2);
  // A one-page comic with its caption: the text in dark blue at its panel's alpha.
  ComicScreen* b = Show(std::make_unique<cBriefing1>());
  b->alphas[0] = 1.0f;
  quads = Drawn([&] { b->Render(); });
  ASSERT_EQ(quads.size(), 1u + 2 + 2 + 1) << "backdrop, two strips, the caption's two glyphs, the button";
  EXPECT_FLOAT_EQ(quads[2].u0, 0.0f);
  EXPECT_FLOAT_EQ(quads[2].y1, 384);
  EXPECT_EQ(quads[3].color, 0xFF002771u);
  // The caption's middle is taken from the left edge of its first glyph and the right edge of its
  // last, with three pixels allowed for glyph widths.
  EXPECT_LT(std::fabs((quads[3].x1 + quads[4].x2) / 2 - 390), 3.0f) << "centred on its point";
}

}  // namespace
