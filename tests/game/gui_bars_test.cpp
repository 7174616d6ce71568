// The map and game bars over the real engine on the headless platform:
// slides and buttons on virtual time with injected mouse input, and what the
// game bar draws (read back from the recording device).
#include "game/gui/bars.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine/draw/bitmap_font.h"
#include "engine/draw/sprite.h"
#include "engine/draw/vfnt_format.h"
#include "engine/gui/gui_manager.h"
#include "engine/res/res_mgr.h"
#include "game/app/app_globals.h"
#include "game/profile/profile_files.h"
#include "support/gui_rig.h"
#include "support/png_maker.h"

namespace {

using platform::headless::RecordedDraw;

// One frame of virtual time. Frame counts times this value give the seconds checked below.
constexpr float kDt = 1.0f / 60.0f;

// Builds the resource script the bars load from. The sprites share one texture; what the tests
// rely on is the size and the hotspot, the point of the sprite that is put at the drawing
// position.
std::string BarScript() {
  std::string s;
  // Writes one SPRITE block whose rectangle starts at 0, 0. RayGlow, for example, becomes RECT =
  // 0, 0, 64, 64 with HOTSPOT = 32, 32, its centre.
  auto sprite = [&](const char* name, int w, int h, int hx, int hy) {
    s += std::string("SPRITE ") + name + " { TEXTURE = \"guitex\" RECT = 0, 0, " + std::to_string(w) + ", " +
         std::to_string(h) + " HOTSPOT = " + std::to_string(hx) + ", " + std::to_string(hy) + " }\n";
  };
  for (const char* n : {"guiMap", "guiGame"}) sprite(n, 512, 76, 256, 0);
  for (const char* n : {"guiButtonPlayN", "guiButtonPlayHi", "guiButtonMenuN", "guiButtonMenuHi", "guiButtonPauseN",
                        "guiButtonPauseHi"})
    sprite(n, 84, 72, 42, 36);
  for (const char* n : {"guiButtonNewGameN", "guiButtonNewGameHi", "guiButtonAchieveN", "guiButtonAchieveHi",
                        "guiButtonClear"})
    sprite(n, 257, 29, 0, 0);
  for (const char* n : {"guiButtonHelpN", "guiButtonHelpHi"}) sprite(n, 75, 55, 0, 0);
  for (const char* n : {"guiButtonHintN", "guiButtonHintHi"}) sprite(n, 60, 60, 0, 0);
  for (const char* n : {"guiButtonSkipN", "guiButtonSkipHi"}) sprite(n, 118, 42, 0, 0);
  sprite("RayGlow", 64, 64, 32, 32);
  sprite("guiMapText", 200, 40, 100, 20);
  sprite("guiTimeScroll", 120, 56, 60, 0);
  sprite("guiTimeText", 120, 56, 48, 15);
  sprite("guiScoreText", 58, 22, 0, 0);
  // The fonts share one file. LevelName_07 belongs to the profile set up below: current is 6,
  // counted from zero, and the bar shows it as level 7.
  s += "FONT num { FILENAME = \"num.fnt\" }\nFONT font4 { FILENAME = \"num.fnt\" }\n"
       "FONT sevilla_decor { FILENAME = \"num.fnt\" }\n"
       "TEXT ClickField \"click\"\nTEXT LevelName \"L%i %s\"\nTEXT LevelName_07 \"reef\"\n";
  return s;
}

// Glyphs 8 wide for the digits, ':' and the letters.
void WriteFont(const std::string& folder) {
  vornVfntFile font;
  int x = 0;
  // The 39 characters stand side by side, so the last one ends at 39 * 8 = 312, inside the 512
  // wide image. A character added here also needs room there.
  for (const char* c = "0123456789:abcdefghijklmnopqrstuvwxyzL "; *c; ++c, x += 8)
    font.glyphs[static_cast<unsigned char>(*c)] = {x, 0, 8, 16, 0, 0};
  const std::vector<uint8_t> fnt = WriteVfntFile(font);
  std::ofstream(folder + "/num.fnt", std::ios::binary)
      .write(reinterpret_cast<const char*>(fnt.data()), static_cast<std::streamsize>(fnt.size()));
  const std::vector<uint8_t> png = testpng::Make(512, 16, std::vector<uint32_t>(512 * 16, 0xFFFFFFFFu));
  std::ofstream(folder + "/num.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

// The box of a drawn rectangle in screen coordinates, with the colour of its first vertex. The
// tests find parts of the bar by that colour.
struct Quad {
  float x1, y1, x2, y2;
  uint32_t color;
};

class BarsTest : public GuiRig {
 protected:
  void SetUp() override {
    GuiRig::SetUp();
    // The font file is written before the script that names it is loaded.
    WriteFont(folder);
    const std::string script = BarScript();
    Resources().LoadScriptText("bars.vrc", script.c_str(), static_cast<int>(script.size()));
    g_resMgr = &Resources();
    g_profile = UserProfile{};
    // Half of the time is left, and the score shown is 1000 + 200 = 1200. Later tests start from
    // these numbers.
    g_profile.timeLeft = 60000.0f;
    g_profile.timeBudget = 120000;
    g_profile.current = 6;
    g_profile.totalScore = 1000;
    g_profile.levelScore = 200;
  }
  void TearDown() override {
    // The pointer refers to the rig's own resources, so it is cleared before the rig takes them
    // down.
    g_resMgr = nullptr;
    GuiRig::TearDown();
  }
  // Updates the bar once per frame until it is shown (at most limit frames).
  template <class Bar>
  int SlideIn(Bar& bar, int limit = 200) {
    bar.Open();
    int n = 0;
    // The bar gets no further updates once it is shown, so the count returned is the length of the
    // slide. A bar that does not arrive gives the limit.
    RunQuietFrames(limit, [&](int) {
      if (!bar.IsShown()) {
        bar.Update(kDt);
        ++n;
      }
    });
    return n;
  }
  // The quads one Render of the game bar draws.
  std::vector<Quad> Drawn(GameGui& bar, bool showHint, bool hintReady, bool showHelp, bool clock) {
    // Drops what was recorded before, so that the list holds the draws of this one Render.
    devices.device->ClearLog();
    EXPECT_TRUE(e->BeginScene(nullptr));
    bar.Render(showHint, hintReady, showHelp, clock);
    e->EndScene();
    std::vector<Quad> out;
    for (const RecordedDraw& d : devices.device->draws) {
      if (d.source != RecordedDraw::Source::StreamQuads) continue;
      // One draw can hold several quads of four vertices each; the bound leaves out an incomplete
      // one at the end.
      for (size_t at = 0; at + 4 * sizeof(vornVertex) <= d.vertices.size(); at += 4 * sizeof(vornVertex)) {
        vornVertex v[4];
        // The recording is plain bytes, so the vertices are copied out instead of being read in
        // place through a cast pointer.
        std::memcpy(v, d.vertices.data() + at, sizeof v);
        // Vertices 0 and 2 are opposite corners. Taking the smaller and larger values makes the
        // box independent of the corner the quad starts with.
        out.push_back({std::min(v[0].x, v[2].x), std::min(v[0].y, v[2].y), std::max(v[0].x, v[2].x),
                       std::max(v[0].y, v[2].y), v[0].color});
      }
    }
    return out;
  }
  static int CountColor(const std::vector<Quad>& quads, uint32_t color) {
    int n = 0;
    for (const Quad& q : quads) n += q.color == color;
    return n;
  }
};

TEST_F(BarsTest, SlidesInFastAndOutSlowAndIgnoresOpenAndCloseWhileMoving) {
  GameGui bar;
  bar.Open();
  bar.Update(kDt);
  ASSERT_TRUE(bar.slide.moving);
  bar.Close();  // ignored during the slide in
  EXPECT_TRUE(bar.slide.open);
  const int in = SlideIn(bar);
  EXPECT_GT(in, 5);
  EXPECT_LT(in, 40);
  EXPECT_EQ(bar.slide.y, 0.0f);
  bar.Close();
  bar.Update(kDt);
  bar.Open();  // ignored during the slide out
  EXPECT_FALSE(bar.slide.open);
  // Starts at 1 because one update of the slide out has already been made above.
  int out = 1;
  while (bar.slide.moving && out < 500) bar.Update(kDt), ++out;
  EXPECT_GT(out, in);
  EXPECT_EQ(bar.slide.y, BarSlide::kHidden);
  // At rest the speed no longer grows.
  const float speed = bar.slide.speed;
  // About 33 seconds at rest. A speed that went on growing here would make the next slide jump.
  for (int i = 0; i < 2000; ++i) bar.Update(kDt);
  EXPECT_EQ(bar.slide.speed, speed);
  EXPECT_EQ(bar.slide.y, BarSlide::kHidden);
}

TEST_F(BarsTest, ButtonsTakeTheMouseOnlyWhileShownAndByTheirRectangles) {
  // The result is a plain int because the two bars report different enums. This lets one table and
  // one loop test both.
  struct Button {
    bool game;
    int index;  // into the bar's rectangle table
    int result;
  };
  const Button buttons[] = {
      {false, 0, MAPGUI_PLAY},           {false, 1, MAPGUI_MENU},          {false, 2, MAPGUI_NEWGAME},
      {false, 3, MAPGUI_ACHIEVE},        {true, GameGui::kPause, GAMEGUI_PAUSE}, {true, GameGui::kMenu, GAMEGUI_MENU},
      {true, GameGui::kHint, GAMEGUI_HINT}, {true, GameGui::kHelp, GAMEGUI_HELP}, {true, GameGui::kSkip, GAMEGUI_SKIP},
  };
  for (const Button& b : buttons) {
    SCOPED_TRACE(b.result + (b.game ? 10 : 0));
    MapGui map;
    GameGui game;
    const vornRect r = b.game ? GameGui::kRects[b.index] : MapGui::kRects[b.index];
    auto update = [&](int) { b.game ? game.Update(kDt) : map.Update(kDt); };
    auto result = [&] { return b.game ? static_cast<int>(game.GetResult()) : static_cast<int>(map.GetResult()); };
    const int ix = static_cast<int>(r.x1), iy = static_cast<int>(r.y1);
    // A click inside while the bar still slides is not taken.
    b.game ? game.Open() : map.Open();
    std::vector<int> during;
    // The bar has just been opened and still moves, so press and release over the button both give
    // 0.
    RunFrames({{MoveTo(ix, iy), Press()}, {Release()}}, [&](int f, int) { update(f); during.push_back(result()); });
    EXPECT_EQ(during, (std::vector<int>{0, 0}));
    RunQuietFrames(120, update);
    ASSERT_TRUE(b.game ? game.IsShown() : map.IsShown());
    // Just inside the left and top edges: a click; pressed outside, let go inside: a click too.
    std::vector<int> seen;
    RunFrames({{MoveTo(ix, iy), Press()}, {Release()}, {MoveTo(ix - 1, iy), Press()}, {MoveTo(ix, iy)}, {Release()}},
              [&](int f, int) { update(f); seen.push_back(result()); });
    // Frame by frame: the press gives nothing, the release gives the result, and the next frame is
    // back to 0, so a click is reported for one frame. The last release counts although its press
    // was one pixel outside.
    EXPECT_EQ(seen, (std::vector<int>{0, b.result, 0, 0, b.result}));
    // On the right and bottom edges: none.
    seen.clear();
    // The left and top edges belong to the button, the right and bottom ones do not: x1 <= x < x2,
    // and the same for y. Buttons that touch therefore do not share a pixel.
    RunFrames({{MoveTo(static_cast<int>(r.x2), iy), Press()}, {Release()},
               {MoveTo(ix, static_cast<int>(r.y2)), Press()}, {Release()}},
              [&](int f, int) { update(f); seen.push_back(result()); });
    EXPECT_EQ(seen, (std::vector<int>{0, 0, 0, 0}));
  }
  // Two flags at once report in result order: Hint before Help.
  GameGui game;
  // The flags are set directly, as one mouse cannot click two buttons in a frame.
  game.buttons[GameGui::kHelp].clicked = game.buttons[GameGui::kHint].clicked = true;
  EXPECT_EQ(game.GetResult(), GAMEGUI_HINT);
  game.buttons[GameGui::kPause].clicked = true;
  EXPECT_EQ(game.GetResult(), GAMEGUI_PAUSE);
}

TEST_F(BarsTest, AClickTakenBeforeClosingIsNotReportedOnReopening) {
  MapGui map;
  SlideIn(map);
  RunFrames({{MoveTo(40, 30), Press()}, {Release()}}, [&](int, int) { map.Update(kDt); });
  ASSERT_EQ(map.GetResult(), MAPGUI_PLAY);
  map.Close();
  RunQuietFrames(200, [&](int) { map.Update(kDt); });
  map.Open();
  // Read before any Update after reopening, so a click flag kept from the first opening would show
  // up here.
  EXPECT_EQ(map.GetResult(), MAPGUI_NONE);
}

TEST_F(BarsTest, TimeBarColourAndFill) {
  struct Row {
    float r;
    uint32_t argb;
  };
  // Red up to 0.2, then green rises until yellow at 0.5; yellow holds to 0.7, then red falls until
  // pure green at 1. Halfway up a ramp the moving channel is 0x7F: 0.35 gives FF7F00 and 0.85
  // gives 7FFF00. A share above 1, possible after a bonus, stays green.
  const Row rows[] = {{0.1f, 0xFFFF0000u},  {0.2f, 0xFFFF0000u}, {0.35f, 0xFFFF7F00u},
                      {0.5f, 0xFFFFFF00u},  {0.69f, 0xFFFFFF00u}, {0.7f, 0xFFFFFF00u},
                      {0.85f, 0xFF7FFF00u}, {1.0f, 0xFF00FF00u}, {1.5f, 0xFF00FF00u}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.r);
    EXPECT_EQ(TimeBarColor(row.r), row.argb);
    g_profile.timeLeft = row.r * 120000.0f;
    GameGui bar;
    SlideIn(bar);
    const std::vector<Quad> quads = Drawn(bar, true, true, true, true);
    ASSERT_EQ(CountColor(quads, row.argb), 1);
    // The bar shrinks from the top while its bottom stays at 56. For 0.35 the height is 19.6 and
    // the top edge lies at 36.4; for 1.5 it is held at the full 56.
    const float h = std::min(56.0f, 56.0f * row.r);
    for (const Quad& q : quads)
      if (q.color == row.argb) {
        EXPECT_EQ(q.x1, 450.0f);
        EXPECT_NEAR(q.y1, 56.0f - h, 1e-3);
        EXPECT_NEAR(q.y2, 56.0f, 1e-3);
      }
    // The rectangle is whole again afterwards.
    EXPECT_EQ(bar.timeScroll->texY, 0.0f);
    EXPECT_EQ(bar.timeScroll->texH, 56.0f);
  }
  // A budget of 0 or a time below zero draws no bar, or an empty one.
  g_profile.timeBudget = 0;
  GameGui broken;
  SlideIn(broken);
  for (const Quad& q : Drawn(broken, false, false, false, true)) EXPECT_FALSE(std::isnan(q.y1));
  EXPECT_EQ(CountColor(Drawn(broken, false, false, false, true), 0xFFFF0000u), 0);
  g_profile.timeBudget = 120000;
  g_profile.timeLeft = -500.0f;
  GameGui late;
  SlideIn(late);
  // Time below zero: an empty bar at the bottom, never one of negative height.
  for (const Quad& q : Drawn(late, false, false, false, true)) {
    if (q.color == 0xFFFF0000u) {
      EXPECT_EQ(q.y1, 56.0f);
      EXPECT_EQ(q.y2, 56.0f);
    }
  }
}

TEST_F(BarsTest, ClockTextAndColour) {
  // 125000 ms are 125 seconds, 2 minutes and 5 seconds. Fractions are dropped, not rounded, or
  // 3599999 would become a full hour, and a time below zero reads as zero.
  EXPECT_EQ(ClockText(125000.0f), "02:05");
  EXPECT_EQ(ClockText(3599999.0f), "59:59");
  EXPECT_EQ(ClockText(-40.0f), "00:00");
  struct Row {
    float ms;
    int lowGlyphs;  // glyphs drawn in the warning colour
  };
  // 63999 draws the five characters of 01:03 in the warning colour. At exactly 64000 none has it,
  // the same limit at which the game screen starts its heartbeat.
  for (const Row& row : {Row{63999.0f, 5}, Row{64000.0f, 0}}) {
    g_profile.timeLeft = row.ms;
    GameGui bar;
    SlideIn(bar);
    EXPECT_EQ(CountColor(Drawn(bar, false, false, false, true), 0xFFDFFF10u), row.lowGlyphs) << row.ms;
  }
  // Untimed: no bar, no clock; before the clock starts the note is drawn.
  g_profile.timeLeft = 63999.0f;
  g_profile.timeless = 1;
  GameGui bar;
  SlideIn(bar);
  const std::vector<Quad> untimed = Drawn(bar, false, false, false, true);
  EXPECT_EQ(CountColor(untimed, 0xFFDFFF10u), 0);
  EXPECT_EQ(CountColor(untimed, TimeBarColor(63999.0f / 120000.0f)), 0);
  g_profile.timeless = 0;
  const size_t withClock = Drawn(bar, false, false, false, true).size();
  // The note is the text "click", which happens to have as many letters as the clock has
  // characters, so the glyphs cancel out and the difference is the bar and the glass.
  const size_t withNote = Drawn(bar, false, false, false, false).size();
  // The clock draws the bar, the glass and five glyphs; the note five glyphs.
  EXPECT_EQ(withClock, withNote + 2);
}

TEST_F(BarsTest, TimeAndScoreFollowTheProfile) {
  GameGui bar;
  SlideIn(bar);
  EXPECT_EQ(bar.levelNumber, 7);
  EXPECT_EQ(bar.shownScore, 1200.0f);
  EXPECT_EQ(bar.budget, 120000.0f);
  g_profile.timeLeft += 50000.0f;
  int n = 0;
  while (bar.shownTime != g_profile.timeLeft && n < 1000) bar.Update(kDt), ++n;
  // The shown time runs after the profile's: a bonus of 50 seconds is caught up in a third of a
  // second, about 20 frames. The tolerance is close to two frames.
  EXPECT_NEAR(n * kDt, 0.33f, 0.03f);
  g_profile.levelScore += 500;
  n = 0;
  while (bar.shownScore != 1700.0f && n < 1000) bar.Update(kDt), ++n;
  // Points gained count up slowly, 500 of them in five seconds. Below, the same amount is taken
  // back in a tenth of that time.
  EXPECT_NEAR(n * kDt, 5.0f, 0.05f);
  g_profile.levelScore -= 500;
  n = 0;
  while (bar.shownScore != 1200.0f && n < 1000) bar.Update(kDt), ++n;
  EXPECT_NEAR(n * kDt, 0.5f, 0.03f);
  // With the clock off nothing follows.
  bar.clockOn = false;
  g_profile.timeLeft = 1.0f;
  bar.Update(kDt);
  // Still the 60000 + 50000 reached before, although the profile now says 1.
  EXPECT_EQ(bar.shownTime, 110000.0f);
}

TEST_F(BarsTest, ResetRestoresEveryField) {
  GameGui bar;
  SlideIn(bar);
  // Moves the mouse over Skip and lets a few frames pass, so that hover and scale leave their
  // resting values. The two ASSERTs make sure Reset has something to undo.
  RunFrames({{MoveTo(700, 60)}, {Press()}, {}, {}}, [&](int, int) { bar.Update(kDt); });
  ASSERT_TRUE(bar.buttons[GameGui::kSkip].hover);
  ASSERT_GT(bar.skipScale, 1.0f);
  bar.clockOn = false;
  bar.Reset();
  EXPECT_EQ(bar.slide.y, -100.0f);
  EXPECT_FALSE(bar.slide.open || bar.slide.moving);
  EXPECT_EQ(bar.slide.glowAngle, 0.0f);
  EXPECT_EQ(bar.slide.speed, 0.1f);
  for (float g : {bar.pauseGlow, bar.menuGlow, bar.helpGlow, bar.skipGlow}) EXPECT_EQ(g, 0.0f);
  for (float s : {bar.helpScale, bar.hintScale, bar.skipScale}) EXPECT_EQ(s, 1.0f);
  for (const BarButton& b : bar.buttons) EXPECT_FALSE(b.clicked || b.hover);
  EXPECT_EQ(bar.levelNumber, 0);
  EXPECT_TRUE(bar.clockOn);
  EXPECT_EQ(bar.shownTime, 0.0f);
  // The resting budget is 1, not 0, unlike the other numbers of the clock and score.
  EXPECT_EQ(bar.budget, 1.0f);
  EXPECT_EQ(bar.shownScore, 0.0f);
}

TEST(LevelTitle, OnlyAnIntegerThenAStringIsUsedAsAFormat) {
  struct Row {
    const char* format;
    const char* expected;
  };
  // The title comes from a text resource, and a conversion that does not match the arguments would
  // read them wrongly. Accepted are one integer and then one string, with %% and modest widths.
  // Swapped order, extra or missing conversions, a length prefix, a star, a lone % and a width of
  // 1000 fall back to the bare name. In the third row %-8.3s cuts Reef to Ree and pads it to
  // eight.
  const Row rows[] = {
      {"Level %i: %s", "Level 7: Reef"}, {"%d - %s", "7 - Reef"},   {"100%% %02i %-8.3s|", "100% 07 Ree     |"},
      {"%s %i", "Reef"},                 {"%i %s %n", "Reef"},       {"%i", "Reef"},
      {"%i %s %s", "Reef"},              {"%li %s", "Reef"},         {"%*i %s", "Reef"},
      {"", "Reef"},                      {"Level %i: %s%", "Reef"},  {"%1000i %s", "Reef"},
  };
  for (const Row& r : rows) EXPECT_EQ(LevelTitle(r.format, 7, "Reef"), r.expected) << r.format;
  EXPECT_EQ(LevelTitle(nullptr, 7, "Reef"), "Reef");
}

}  // namespace
