// The memory mode: its level grammar and the refused files, opening two
// cards in turn, pairs found (with their chips) or closed again, clicks that
// are used up or ignored, the win, and the help bubble once per profile.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "game/gui/dialog.h"
#include "game/modes/memory_mode.h"
#include "game/modes/mode_level.h"
#include "game/scene/effects.h"
#include "game/scene/hog_items.h"
#include "modes_rig.h"

namespace {

using modes_test::ModesRig;

std::unique_ptr<MemoryLevelFile> Parse(const std::string& text, bool* ok) {
  auto level = std::make_unique<MemoryLevelFile>();
  *ok = ParseMemoryLevel("test.lvl", text.data(), static_cast<int>(text.size()), level.get());
  return level;
}

TEST(MemoryLevelFile, ReadsCardsAndLeavesOutUnknownKinds) {
  bool ok = false;
  auto l = Parse(
      "LEVEL 1 { TIME 90 AQUARIUM grotto MUSIC m.ogg\n OYSTER 5 100 0 300 STATIC x 1 2 3 1 y\n"
      " OYSTER 0 1 1 1 OYSTER 9 1 1 1 OYSTER -3 1 1 1\n OYSTER 8 -20.5 4 100 }\nLEVEL 2 { OYSTER 1 7 8 9\n",
      &ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(l->header.timeBudgetMs, 90000);
  EXPECT_STREQ(l->header.scene, "grotto");
  EXPECT_STREQ(l->header.music, "m.ogg");
  ASSERT_EQ(l->cardCount, 3);
  EXPECT_EQ(l->skippedCards, 3);
  EXPECT_EQ(l->cards[0].kind, 5);
  EXPECT_FLOAT_EQ(l->cards[0].z, 300.0f);
  EXPECT_EQ(l->cards[1].kind, 8);
  EXPECT_FLOAT_EQ(l->cards[1].x, -20.5f);
  EXPECT_EQ(l->cards[2].kind, 1);
  EXPECT_STREQ(MemoryCardAnimation(3), MemoryCardAnimation(5));
  EXPECT_EQ(MemoryCardAnimation(0), nullptr);
  EXPECT_EQ(MemoryCardAnimation(9), nullptr);
}

TEST(MemoryLevelFile, RefusesBrokenFiles) {
  std::string many = "LEVEL 1 {\n";
  for (int i = 0; i <= kMaxMemoryLevelCards; ++i) many += "OYSTER 1 1 1 1\n";
  const std::string cases[] = {
      "",
      "OYSTER 1 1 1 1\n",
      "LEVEL 1 OYSTER 1 1 1 1 }\n",
      "LEVEL 1 { OYSTER 1.5 1 1 1 }\n",
      "LEVEL 1 { OYSTER one 1 1 1 }\n",
      "LEVEL 1 { OYSTER 99999999999 1 1 1 }\n",
      "LEVEL 1 { OYSTER 1 1 1 }\n",
      "LEVEL 1 { OYSTER 1 1 1",
      "LEVEL 1 { OYSTER 1 1 nan 1 }\n",
      "LEVEL 1 { OYSTER 1 1 1 200000 }\n",
      "LEVEL 1 { TIME -5 }\n",
      "LEVEL 1 { AQUARIUM " + std::string(64, 'a') + " }\n",
      many,
  };
  for (const std::string& text : cases) {
    bool ok = true;
    Parse(text, &ok);
    EXPECT_FALSE(ok) << text.substr(0, 60);
  }
}

class MemoryModeTest : public ModesRig {
 protected:
  void SetUp() override {
    ModesRig::SetUp();
    if (HasFatalFailure()) return;
    g_profile.memoryHelpShown = 1;
    memory = std::make_unique<cMemoryGame>();
    aquarium->Add(memory.get());
  }
  void TearDown() override {
    if (aquarium) aquarium->Clear();
    memory.reset();
    ModesRig::TearDown();
  }
  // Cards of the kinds in a row at x 150, 300, ... (depth 0, so the screen
  // row is 768), shown and faded in.
  void Deal(const std::vector<int>& kinds) {
    std::string text = "LEVEL 1 { TIME 60\n";
    for (size_t i = 0; i < kinds.size(); ++i)
      text += "OYSTER " + std::to_string(kinds[i]) + " " + std::to_string(150 * (i + 1)) + " 0 0\n";
    WriteFile("mem.lvl", text + "}\n");
    ASSERT_TRUE(memory->LoadLevel("mem"));
    memory->Show();
    Quiet(*memory, 60);
    cards = Objects<OysterMiniObj>();
    for (OysterMiniObj* c : cards) ASSERT_EQ(c->GetState(), 4);
  }
  static Point At(int i) { return {150 * (i + 1), 760}; }
  // Clicks, then waits for the cards to settle (idle, or found and gone).
  void Settle(const std::vector<Point>& clicks) {
    Play(*memory, clicks);
    Quiet(*memory, 90);
  }
  int Chips() { return static_cast<int>(Objects<BubbleChipObj>().size()); }

  std::unique_ptr<cMemoryGame> memory;
  std::vector<OysterMiniObj*> cards;
};

TEST_F(MemoryModeTest, EqualKindsPairAndOthersCloseAgain) {
  const struct {
    int a, b;
    bool pair;
  } cases[] = {{5, 5, true}, {3, 5, false}, {1, 2, false}, {8, 8, true}};
  for (const auto& c : cases) {
    Deal({c.a, c.b});
    Settle({At(0), At(1)});
    EXPECT_EQ(cards[0]->GetCard(), c.pair ? -1 : c.a) << c.a << "," << c.b;
    EXPECT_EQ(cards[1]->GetCard(), c.pair ? -1 : c.b) << c.a << "," << c.b;
    EXPECT_EQ(Chips(), c.pair ? 2 : 0) << "the found pair's pictures rise in bubbles";
    // Found cards stay as empty shells, closed again.
    EXPECT_EQ(cards[0]->GetState(), 4);
    EXPECT_EQ(memory->GetResult(), c.pair ? GAME_WON : GAME_RUNNING);
    aquarium->Clear();
    aquarium->Add(memory.get());
  }
}

TEST_F(MemoryModeTest, AThirdClickWaitsAndAnOpenCardUsesTheClick) {
  Deal({1, 2, 1, 2});
  // Two opening: the third card stays shut.
  Play(*memory, {At(0), At(1), At(2)});
  EXPECT_EQ(cards[2]->GetState(), 4);
  Quiet(*memory, 90);
  EXPECT_EQ(cards[0]->GetState(), 4);
  EXPECT_EQ(cards[0]->GetCard(), 1);
  // A click on the open card itself opens nothing else.
  Play(*memory, {At(0), At(0)});
  EXPECT_NE(cards[0]->GetState(), 4);
  Quiet(*memory, 90);
  EXPECT_EQ(cards[1]->GetState(), 4);
  // Pairs found in turn win the level; the card last in the scene counts.
  ASSERT_EQ(aquarium->Objects()[aquarium->Objects().Count() - 1], cards[3]);
  Settle({At(0), At(2)});
  EXPECT_EQ(memory->GetResult(), GAME_RUNNING);
  Settle({At(1), At(3)});
  EXPECT_EQ(memory->GetResult(), GAME_WON);
}

TEST_F(MemoryModeTest, AFoundCardOpensAgainButNeverMatches) {
  Deal({4, 4, 6, 6});
  Settle({At(0), At(1)});
  ASSERT_EQ(cards[0]->GetCard(), -1);
  Quiet(*memory, 400);
  ASSERT_EQ(Chips(), 0) << "the chips have risen away";
  int opened = 0;
  Play(*memory, {At(0), At(1)}, [&](int) { opened = std::max(opened, cards[1]->GetState()); });
  Quiet(*memory, 90);
  EXPECT_GE(opened, 5) << "a found shell opens again";
  EXPECT_EQ(cards[1]->GetState(), 4);
  EXPECT_EQ(Chips(), 0) << "no second find";
  Settle({At(0), At(2)});
  EXPECT_EQ(cards[2]->GetCard(), 6);
  EXPECT_EQ(memory->GetResult(), GAME_RUNNING);
}

TEST_F(MemoryModeTest, LoadsReplaceCardsAndEmptyLevelsWinAtOnce) {
  Deal({1, 1});
  EXPECT_EQ(g_profile.timeBudget, 60000);
  // A missing or refused file keeps the cards.
  WriteFile("bad.lvl", "LEVEL 1 { OYSTER 1 x 0 0 }\n");
  EXPECT_FALSE(memory->LoadLevel("nowhere"));
  EXPECT_FALSE(memory->LoadLevel("bad"));
  Quiet(*memory, 1);
  EXPECT_EQ(Objects<OysterMiniObj>().size(), 2u);
  EXPECT_EQ(cards[0]->GetState(), 4);
  // An empty level closes them, and is won once they have gone.
  WriteFile("empty.lvl", "LEVEL 1 { TIME 30 OYSTER 12 1 1 1 }\n");
  EXPECT_TRUE(memory->LoadLevel("empty"));
  EXPECT_EQ(cards[0]->GetState(), 3);
  Quiet(*memory, 60);
  EXPECT_TRUE(Objects<OysterMiniObj>().empty());
  EXPECT_EQ(memory->GetResult(), GAME_WON);
  // A name of 60 to 63 characters loads its own file.
  const std::string name(62, 'm');
  WriteFile(name + ".lvl", "LEVEL 1 { OYSTER 2 100 0 0 OYSTER 2 300 0 0 }\n");
  EXPECT_TRUE(memory->LoadLevel(name.c_str()));
  EXPECT_EQ(Objects<OysterMiniObj>().size(), 2u);
}

TEST_F(MemoryModeTest, HelpShowsOnceOverTheLastUnmatchedCard) {
  g_profile.memoryHelpShown = 0;
  aquarium->Clear();
  memory = std::make_unique<cMemoryGame>();  // its help clock starts now
  aquarium->Add(memory.get());
  Deal({7, 7, 2, 2});  // one second of play
  EXPECT_EQ(memory->Bubble().state, 0);
  Settle({At(2), At(3)});  // the last two pair off
  EXPECT_EQ(memory->Bubble().state, 0) << "not before 5 s";
  Quiet(*memory, 160);  // past the 5 s check
  ASSERT_NE(memory->Bubble().state, 0);
  EXPECT_EQ(memory->Bubble().text, "Find pairs");
  vornVec3 p;
  cards[1]->GetPosition(p);
  EXPECT_FLOAT_EQ(memory->Bubble().y, p.y);
  EXPECT_EQ(g_profile.memoryHelpShown, 1);
  memory->Bubble().Hide();
  Quiet(*memory, 320);
  EXPECT_EQ(memory->Bubble().state, 0) << "once per profile";
  EXPECT_EQ(g_profile.memoryHelpShown, 1);
}

}  // namespace
