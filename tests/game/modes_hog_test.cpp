// The hidden-object mode: its level grammar and the refused files, the list
// with merged names and at most five shown, finding items by clicks, the
// penalty for wrong clicks, hints, the sail and the heroine's tutorial.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "game/gui/dialog.h"
#include "game/modes/hog_mode.h"
#include "game/modes/mode_level.h"
#include "game/scene/heroine.h"
#include "game/scene/hog_items.h"
#include "modes_rig.h"

namespace {

using modes_test::ModesRig;

// The level comes back even when the parser refuses the text, so a test has to check *ok before it
// trusts any field. Each call fills a new object, so nothing carries over from an earlier parse.
std::unique_ptr<HogLevelFile> Parse(const std::string& text, bool* ok) {
  auto level = std::make_unique<HogLevelFile>();
  *ok = ParseHogLevel("test.lvl", text.data(), static_cast<int>(text.size()), level.get());
  return level;
}

// The first text puts unknown words both before a block and between entries, and splits its
// entries over two blocks. Items add up across the blocks, while a repeated header entry takes the
// later value: TIME 90 is replaced by TIME 45, but scene and music stay as block 1 set them.
TEST(HogLevelFile, ReadsEveryEntryOfEveryBlock) {
  bool ok = false;
  auto l = Parse(
      "junk 12 LEVEL 1 {\n TIME 90 AQUARIUM reef MUSIC \"level 2.ogg\"\n"
      " STATIC star 100 200.5 300 1.25 starfish\n whatever 7 STATIC anchor -5 0 250 0.5 \"old anchor\"\n}\n"
      "LEVEL 2 { TIME 45 STATIC teapot 1 2 3 2 teapot }\n",
      &ok);
  ASSERT_TRUE(ok);
  EXPECT_TRUE(l->header.hasTime);
  EXPECT_EQ(l->header.timeBudgetMs, 45000);  // the later block's
  EXPECT_STREQ(l->header.scene, "reef");
  EXPECT_STREQ(l->header.music, "level 2.ogg");
  // Two items come from the first block and one from the second; the stray "whatever 7" adds none.
  ASSERT_EQ(l->itemCount, 3);
  const HogLevelItem& a = l->items[1];
  EXPECT_STREQ(a.sprite, "anchor");
  EXPECT_FLOAT_EQ(a.x, -5.0f);
  EXPECT_FLOAT_EQ(a.z, 250.0f);
  EXPECT_FLOAT_EQ(a.scale, 0.5f);
  EXPECT_STREQ(a.name, "old anchor");
  EXPECT_FLOAT_EQ(l->items[0].y, 200.5f);
  EXPECT_STREQ(l->items[2].name, "teapot");

  // The end of the text ends an unclosed block; a 63-character name fits.
  const std::string name63(63, 'k');
  l = Parse("LEVEL 1 { STATIC star 1 2 3 1 " + name63 + "\n", &ok);
  ASSERT_TRUE(ok);
  ASSERT_EQ(l->itemCount, 1);
  EXPECT_EQ(std::strlen(l->items[0].name), 63u);
  // This block has no TIME, which is accepted; hasTime is how a reader tells that from a given
  // time.
  EXPECT_FALSE(l->header.hasTime);
}

TEST(HogLevelFile, RefusesBrokenFiles) {
  std::string many = "LEVEL 1 {\n";
  // The loop runs to kMaxHogLevelItems inclusive, so the text holds exactly one item more than the
  // limit.
  for (int i = 0; i <= kMaxHogLevelItems; ++i) many += "STATIC s 1 1 1 1 n\n";
  // Several cases sit just past a limit. 2147484 seconds is 2147484000 ms, above the largest
  // 32-bit int, 2147483647; the 64-character names are one longer than the 63 that fit. The case
  // ending after the scale stops inside an entry, unlike a merely unclosed block, which is
  // accepted.
  const std::string cases[] = {
      "",
      "no level here\n",
      "LEVEL\n",
      "LEVEL 1 STATIC star 1 2 3 1 a }\n",
      "LEVEL 1 { TIME soon }\n",
      "LEVEL 1 { TIME -1 }\n",
      "LEVEL 1 { TIME 2147484 }\n",
      "LEVEL 1 { TIME 1.5 }\n",
      "LEVEL 1 { AQUARIUM }\n",
      "LEVEL 1 { MUSIC " + std::string(64, 'm') + " }\n",
      "LEVEL 1 { STATIC star 1 2 3 1 }\n",
      "LEVEL 1 { STATIC star 1 2 3 1",
      "LEVEL 1 { STATIC star 1 x 3 1 a }\n",
      "LEVEL 1 { STATIC star 1 2 1e30 1 a }\n",
      "LEVEL 1 { STATIC star 1 2 3 0 a }\n",
      "LEVEL 1 { STATIC star 1 2 3 -2 a }\n",
      "LEVEL 1 { STATIC " + std::string(64, 's') + " 1 2 3 1 a }\n",
      "LEVEL 1 { STATIC star 1 2 3 1 " + std::string(64, 'n') + " }\n",
      "LEVEL 1 { STATIC star 1 2 3 1 \"\" }\n",
      "LEVEL 1 { STATIC star 1 2 3 1 \"a\tb\" }\n",
      many,
  };
  for (const std::string& text : cases) {
    bool ok = true;
    Parse(text, &ok);
    EXPECT_FALSE(ok) << text.substr(0, 60);
  }
}

class HogModeTest : public ModesRig {
 protected:
  void SetUp() override {
    ModesRig::SetUp();
    // A failed ASSERT in the base SetUp returns only from that function, so without this check the
    // code below could use an aquarium that was never made.
    if (HasFatalFailure()) return;
    // This must come before the constructor, which reads the step and turns 9 into 6.
    g_profile.hogTutorialStep = 9;  // no heroine in most scenes; harmless
    hog = std::make_unique<cHOG>();
    aquarium->Add(hog.get());
  }
  void TearDown() override {
    // The scene holds a plain pointer to the mode, so it has to let go before the mode is freed.
    // The null test covers a SetUp that stopped early.
    if (aquarium) aquarium->Clear();
    hog.reset();
    ModesRig::TearDown();
  }
  // Items at (100 + 100 i, 300) named in order; click points inside them.
  void LoadNames(const std::vector<std::string>& names, int seconds = 60) {
    std::string text = "LEVEL 1 { TIME " + std::to_string(seconds) + " AQUARIUM reef MUSIC tune.ogg\n";
    for (size_t i = 0; i < names.size(); ++i)
      text += "STATIC item " + std::to_string(100 + 100 * i) + " 300 200 1 \"" + names[i] + "\"\n";
    // The same file is overwritten by each call, so a test can load a different level by calling
    // again.
    WriteFile("lv.lvl", text + "}\n");
    ASSERT_TRUE(hog->LoadLevel("lv"));
    // Without Show the mode would ignore the clicks that the tests send.
    hog->Show();
  }
  // Item i covers x from 90 + 100 i to 130 + 100 i and y from 295 to 315. At(0) is (105, 305),
  // well inside, and the next item begins only at x = 190.
  static Point At(int i) { return {100 + 100 * i + 5, 305}; }
  std::vector<HOGObj*> Items() { return Objects<HOGObj>(); }
  // Finds an item by its left edge: x minus the hot spot's 10, so item 2 is looked for at 290.
  // Whole numbers make the exact float comparison work. State 4 is skipped because an old item on
  // its way out may share the place of a new one.
  HOGObj* ItemAt(int i) {
    for (HOGObj* o : Items()) {
      vornVec3 b;
      o->GetBounds(b);
      if (b.x == 90.0f + 100.0f * i && o->GetState() != 4) return o;
    }
    return nullptr;
  }
  // Found: glowing, swelling or flying away.
  static bool Found(const HOGObj* o) { return o && o->GetState() >= 1 && o->GetState() <= 3; }
  // Writes the visible part of the list as one string, with a space after every entry, the last
  // included.
  std::string Shown() {
    std::string s;
    for (int i = 0; i < hog->ListSize() && i < 5; ++i) {
      const HOGListItem& e = hog->ListEntry(i);
      // count holds the extra items of the same name, not the total: three items named A have
      // count 2 and print as "A(3)", a single one has count 0 and prints bare.
      s += std::string(e.name) + (e.count ? "(" + std::to_string(e.count + 1) + ")" : "") + " ";
    }
    return s;
  }
  std::unique_ptr<cHOG> hog;
};

TEST_F(HogModeTest, LoadMergesNamesAndWritesTheProfile) {
  // With no saved game the load fills timeLeft as well as timeBudget, both in milliseconds.
  g_profile.savedGame = 0;
  LoadNames({"A", "A", "B", "A"}, 75);
  EXPECT_EQ(Shown(), "A(3) B ");
  // Merging affects only the list; each of the four items still has its own object in the scene.
  EXPECT_EQ(Items().size(), 4u);
  EXPECT_EQ(g_profile.timeBudget, 75000);
  EXPECT_FLOAT_EQ(g_profile.timeLeft, 75000.0f);
  EXPECT_STREQ(g_profile.scene, "reef");
  EXPECT_STREQ(g_profile.music, "tune.ogg");
  EXPECT_TRUE(hog->NoHint());
  EXPECT_EQ(hog->GetResult(), GAME_RUNNING);

  // Finding one A leaves A(2).
  Play(*hog, {At(1)});
  EXPECT_EQ(Shown(), "A(2) B ");
  EXPECT_TRUE(Found(ItemAt(1)));

  // A missing or refused file changes nothing; a resumed game keeps its time.
  g_profile.savedGame = 1;
  g_profile.timeLeft = 1234.0f;
  // TIME 5 stands before the 80-character name that gets the file refused. A budget still at 75000
  // therefore shows that the header is not applied until the whole file has been accepted.
  WriteFile("bad.lvl", "LEVEL 1 { TIME 5 STATIC item 1 2 3 1 " + std::string(80, 'x') + " }\n");
  for (const char* name : {"nowhere", "bad"}) {
    // The result is true here too, so it does not tell whether a level was taken; the list and the
    // profile do.
    EXPECT_TRUE(hog->LoadLevel(name));
    EXPECT_EQ(Shown(), "A(2) B ") << name;
    EXPECT_EQ(g_profile.timeBudget, 75000) << name;
    EXPECT_FLOAT_EQ(g_profile.timeLeft, 1234.0f) << name;
  }
  // A new level sends the old items away.
  LoadNames({"C"});
  EXPECT_EQ(Shown(), "C ");
  int leaving = 0;
  // No frame has run since the load, so the old items are still in the scene to be counted.
  for (HOGObj* o : Items()) leaving += o->GetState() == 4;
  EXPECT_EQ(leaving, 4);  // the one found and flying too
}

TEST_F(HogModeTest, LongLevelNamesLoadTheirOwnFile) {
  // With ".lvl" added these names have 63, 64 and 67 characters. The item's name carries the
  // length, so the list shows which file was really read.
  for (int n : {59, 60, 63}) {
    const std::string name(static_cast<size_t>(n), 'q');
    WriteFile(name + ".lvl", "LEVEL 1 { STATIC item 1 2 3 1 N" + std::to_string(n) + " }\n");
    ASSERT_TRUE(hog->LoadLevel(name.c_str()));
    EXPECT_EQ(Shown(), "N" + std::to_string(n) + " ");
  }
}

TEST_F(HogModeTest, OnlyTheFirstFiveNamesCanBeFoundAndTheListRefills) {
  LoadNames({"a", "b", "c", "d", "e", "f", "g"});
  EXPECT_EQ(Shown(), "a b c d e ");
  Play(*hog, {At(5)});  // f is not shown yet
  EXPECT_EQ(ItemAt(5)->GetState(), 0);
  EXPECT_EQ(hog->WrongClicks(), 1);
  // Finding c moves f up into the fifth place, so the click on f that failed before now succeeds,
  // and g follows it into view.
  Play(*hog, {At(2), At(5)});
  EXPECT_EQ(Shown(), "a b d e g ");
  EXPECT_TRUE(Found(ItemAt(5)));
  // A find sets the count of wrong clicks back to zero.
  EXPECT_EQ(hog->WrongClicks(), 0);
  // A second click on an item flying away is a wrong click.
  Play(*hog, {At(5)});
  EXPECT_EQ(hog->WrongClicks(), 1);
  Play(*hog, {At(0), At(1), At(3), At(4), At(6)});
  EXPECT_EQ(hog->ListSize(), 0);
  EXPECT_EQ(hog->GetResult(), GAME_WON);
}

TEST_F(HogModeTest, EverySixthWrongClickInARowCostsTenSeconds) {
  // The miss point lies far below the row of items, whose lower edge is at y = 315.
  const Point miss{600, 600}, find{At(0)};
  const struct {
    const char* what;
    float before;
    std::vector<Point> clicks;
    float after;
    int wrong;
  } cases[] = {
      {"5 wrong, found, 5 wrong", 60000, {miss, miss, miss, miss, miss, find, miss, miss, miss, miss, miss}, 60000, 5},
      {"6 wrong", 60000, {miss, miss, miss, miss, miss, miss}, 50000, 0},
      {"7 wrong", 60000, {miss, miss, miss, miss, miss, miss, miss}, 50000, 1},
      {"4 s left", 4000, {miss, miss, miss, miss, miss, miss}, 0, 0},
      {"untimed, below 0", -500, {miss, miss, miss, miss, miss, miss}, 0, 0},
  };
  for (const auto& c : cases) {
    // The first case ends with five wrong clicks, yet the next still needs six of its own, so a
    // reload also has to restart the count.
    LoadNames({"a", "b"});
    // Set after the load, which may write timeLeft itself.
    g_profile.timeLeft = c.before;
    Play(*hog, c.clicks);
    // The mode takes time off only as a penalty, so the values match exactly although frames have
    // passed. A penalty never leaves less than 0: 4000 - 10000 gives 0, and so does -500.
    EXPECT_FLOAT_EQ(g_profile.timeLeft, c.after) << c.what;
    EXPECT_EQ(hog->WrongClicks(), c.wrong) << c.what;
  }
}

TEST_F(HogModeTest, HintsEveryFifteenSecondsGoToAnItemStillHidden) {
  LoadNames({"a", "a", "b"});
  // Brings the timer to 15 s, which is not yet enough; a hint needs more than that.
  hog->UpdateGame(15.0f - hog->HintTimer());
  EXPECT_FALSE(hog->RequestHint());
  hog->UpdateGame(0.1f);
  EXPECT_TRUE(hog->CanHint());
  // The first a is found and flying: the hint goes to the second a.
  Play(*hog, {At(0)});
  EXPECT_TRUE(Found(ItemAt(0)));
  EXPECT_TRUE(hog->RequestHint());
  EXPECT_FALSE(hog->RequestHint());  // the next needs another 15 s
  // A request is only noted. The item is marked, and noHint cleared, when the next frame runs.
  EXPECT_TRUE(hog->NoHint());
  Quiet(*hog, 1);
  EXPECT_EQ(ItemAt(1)->GetState(), 5);
  EXPECT_EQ(ItemAt(2)->GetState(), 0);
  EXPECT_FALSE(hog->NoHint());
  EXPECT_LT(hog->HintTimer(), 0.1f);
  // A hinted item can still be found.
  Play(*hog, {At(1), At(2)});
  EXPECT_EQ(hog->GetResult(), GAME_WON);
  // An empty list takes the hint and shows nothing.
  hog->UpdateGame(16.0f);
  // The request is granted although no item is left to point at.
  EXPECT_TRUE(hog->RequestHint());
  Quiet(*hog, 1);
  for (HOGObj* o : Items()) EXPECT_NE(o->GetState(), 5);
  // A load sets noHint again.
  LoadNames({"c"});
  EXPECT_TRUE(hog->NoHint());
}

TEST_F(HogModeTest, HiddenModeTakesNoClicks) {
  LoadNames({"a"});
  hog->Hide();
  // One click on the item and one beside it: neither the find nor the miss may count.
  Play(*hog, {At(0), {600, 600}});
  EXPECT_EQ(hog->ListSize(), 1);
  EXPECT_EQ(hog->WrongClicks(), 0);
}

TEST_F(HogModeTest, SailWavesRowByRowAndSlidesIn) {
  LoadNames({"a"});
  hog->Hide();
  // No update has run since the first Show, so the panel has not left its closed place.
  EXPECT_FLOAT_EQ(hog->PanelX(), cHOG::kPanelClosedX);
  hog->Show();
  // Seven steps of 0.1 s bring the panel within 0.01 of its open place, and the eighth settles it
  // there exactly.
  for (int i = 0; i < 7; ++i) hog->UpdateGame(0.1f);
  EXPECT_NEAR(hog->PanelX(), cHOG::kPanelOpenX, 0.01f);
  hog->UpdateGame(0.1f);
  EXPECT_FLOAT_EQ(hog->PanelX(), cHOG::kPanelOpenX);
  auto quads = Drawn([&] { hog->Render(); });
  ASSERT_GE(quads.size(), 120u);
  // The sail is drawn first, as 120 strips one pixel high. Each is shifted sideways but keeps its
  // full width, and its texture row starts at the sprite's 4: strip 10 reads v = 14 / 256.
  for (int i = 0; i < 120; ++i) {
    const DrawnQuad& q = quads[static_cast<size_t>(i)];
    EXPECT_FLOAT_EQ(q.y1, static_cast<float>(i));
    EXPECT_FLOAT_EQ(q.Height(), 1.0f);
    EXPECT_NEAR(q.Width(), 272.0f, 1e-3f);
    EXPECT_NEAR(q.x1, cHOG::kPanelOpenX, 1.0f);  // under a pixel of wave
    // Texel / the page's size (512 x 256).
    EXPECT_FLOAT_EQ(q.u0, 8.0f / 512.0f);
    EXPECT_FLOAT_EQ(q.v0, (4.0f + static_cast<float>(i)) / 256.0f);
  }
  EXPECT_GT(quads.size(), 120u) << "the list's text follows the sail";
  hog->Hide();
  for (int i = 0; i < 8; ++i) hog->UpdateGame(0.1f);
  EXPECT_FLOAT_EQ(hog->PanelX(), cHOG::kPanelClosedX);
}

TEST_F(HogModeTest, TutorialWalksItsStepsWithTheHeroine) {
  EXPECT_EQ(g_profile.hogTutorialStep, 6) << "construction clamps a finished tutorial";
  // Rewinds the tutorial after construction; the mode reads the step from the profile as it runs.
  g_profile.hogTutorialStep = 0;
  auto* heroine = new LorvaneObj(300.0f, 0.0f, 300.0f, 1.0f);
  aquarium->Add(heroine);
  LoadNames({"a", "b"});
  Quiet(*hog, 1);
  EXPECT_EQ(g_profile.hogTutorialStep, 1);
  EXPECT_TRUE(heroine->IsFarFromTarget());
  Quiet(*hog, 3);
  EXPECT_EQ(g_profile.hogTutorialStep, 1) << "waits for her to arrive";
  // Placing her at the target by hand stands in for the swim, so the next frame sees her as
  // arrived.
  heroine->SetPosition(80.0f, 0.0f, 300.0f);
  Quiet(*hog, 1);
  EXPECT_EQ(g_profile.hogTutorialStep, 2);
  EXPECT_EQ(hog->Bubble().state, 1);
  EXPECT_EQ(hog->Bubble().text, "Find them");
  EXPECT_EQ(hog->Bubble().type, DIALOG_SELF);
  Quiet(*hog, 3);
  EXPECT_EQ(g_profile.hogTutorialStep, 2) << "waits for the bubble";
  // Closing the bubble is what lets the next step begin.
  hog->Bubble().Hide();
  Quiet(*hog, 1);
  EXPECT_EQ(g_profile.hogTutorialStep, 3);
  EXPECT_TRUE(heroine->IsFarFromTarget());
  // Steps 3 and 4 send her out to the left and back in again, each waiting for her to arrive.
  heroine->SetPosition(-200.0f, 0.0f, 300.0f);
  Quiet(*hog, 1);
  EXPECT_EQ(g_profile.hogTutorialStep, 4);
  heroine->SetPosition(80.0f, 0.0f, 300.0f);
  Quiet(*hog, 1);
  EXPECT_EQ(g_profile.hogTutorialStep, 5);
  EXPECT_EQ(hog->Bubble().text, "Use the list");
  hog->Bubble().Hide();
  Quiet(*hog, 1);
  EXPECT_EQ(g_profile.hogTutorialStep, 6);
  heroine->SetPosition(-200.0f, 0.0f, 300.0f);
  const Point miss{600, 600};
  Play(*hog, {miss, miss, miss, miss});
  EXPECT_EQ(g_profile.hogTutorialStep, 6) << "waits for more than four wrong clicks";
  // The fifth miss passes the limit of four and is still one short of the time penalty. The extra
  // frame gives the tutorial time to see the count.
  Play(*hog, {miss, {-1, -1}});
  EXPECT_EQ(g_profile.hogTutorialStep, 7);
  heroine->SetPosition(80.0f, 0.0f, 300.0f);
  Quiet(*hog, 1);
  EXPECT_EQ(g_profile.hogTutorialStep, 8);
  EXPECT_EQ(hog->Bubble().text, "Careful");
  hog->Bubble().Hide();
  Quiet(*hog, 1);
  EXPECT_EQ(g_profile.hogTutorialStep, 9);
  Quiet(*hog, 5);
  // Step 9 is the end: further frames change nothing.
  EXPECT_EQ(g_profile.hogTutorialStep, 9);
}

}  // namespace
