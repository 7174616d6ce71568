// The level-file grammar (every entry, what a level inherits, refusals of
// bad counts, indices, values and truncated text) and the choice of random
// pieces with its specials and quotas.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "game/match3/level_file.h"
#include "game/match3/random_piece.h"
#include "game/profile/user_profile.h"
#include "support/match3_rig.h"

namespace {

// Tests the level-file parser, the board's neighbour rule and the choice of random pieces. The
// parser tests pass text with an explicit length, optionally on top of a description that already
// holds values, and then compare the cells, ball list and pieces that result. The random-piece
// tests script the fake engine's random results and count the draws it records, so they check both
// which piece is chosen and how many tries it took. Pieces created in a test stay in its manager
// and count towards the quotas of later choices in that test.
std::unique_ptr<LevelDescription> Parse(const std::string& text, bool* ok,
                                        std::unique_ptr<LevelDescription> start = nullptr) {
  auto level = start ? std::move(start) : std::make_unique<LevelDescription>();
  *ok = ParseLevel("test.lvl", text.data(), static_cast<int>(text.size()), level.get());
  return level;
}

// BALL holds pairs of kind and quota. Each CELL tuple is column, row, tile, gold, ball, stones,
// chain, pearl, where ball is a 1-based index into the BALL list and 0 means no piece. So "1 0 47
// 2 2 3 1 0" is cell 1 with ball 2, the pair "3 0", which is a piece of kind 3. The words and
// brace before LEVEL and the SOMETHING entry must be skipped without an error.
const char kFull[] =
    "title words before the block 12 {\n"
    "LEVEL 7 {\n"
    "  MUSIC \"reef_theme.ogg\"\n"
    "  AQUARIUM reef\n"
    "  POSITIONS 96.75 -40.5\n"
    "  TIME 180\n"
    "  BALL { 9 60 3 0 2 0 11 60 7 0 8 0 }\n"
    "  SOMETHING unknown 5\n"
    "  CELL {\n"
    "    0 0 47 1 1 0 0 1\n"   // Star: random
    "    1 0 47 2 2 3 1 0\n"   // Crab: placed
    "    2 0 47 0 3 0 2 0\n"   // Box: placed
    "    3 0 12 0 0 7 3 0\n"   // decoration, no piece
    "    15 11 47 0 4 0 0 0\n" // UrchinBlue: random
    "    4 0 47 0 5 0 0 0 5 0 47 0 6 0 0 0\n"  // Key and Sunduk, two tuples on a line
    "  }\n"
    "}\n";

TEST(LevelFile, ReadsEveryEntry) {
  bool ok = false;
  auto l = Parse(kFull, &ok);
  ASSERT_TRUE(ok);
  EXPECT_TRUE(l->hasMusic);
  EXPECT_STREQ(l->music, "reef_theme.ogg");
  EXPECT_TRUE(l->hasScene);
  EXPECT_STREQ(l->scene, "reef");
  EXPECT_TRUE(l->hasOrigin);
  EXPECT_FLOAT_EQ(l->originX, 96.75f);
  EXPECT_FLOAT_EQ(l->originY, -40.5f);
  EXPECT_TRUE(l->hasTime);
  // TIME is given in seconds and stored in milliseconds.
  EXPECT_EQ(l->timeBudgetMs, 180000);
  ASSERT_EQ(l->balls.count, 6);
  const int32_t kinds[] = {9, 3, 2, 11, 7, 8}, quotas[] = {60, 0, 0, 60, 0, 0};
  for (int j = 0; j < 6; ++j) {
    EXPECT_EQ(l->balls.kinds[j], kinds[j]);
    EXPECT_EQ(l->balls.quotas[j], quotas[j]);
  }
  const LevelCell& c1 = l->cells[1];
  EXPECT_EQ(c1.tile, 47);
  EXPECT_EQ(c1.gold, 2);
  EXPECT_EQ(c1.stones, 3);
  EXPECT_EQ(c1.chain, 1);
  EXPECT_EQ(l->cells[0].pearl, 1);
  EXPECT_EQ(l->cells[3].tile, 12);
  EXPECT_EQ(l->cells[3].stones, 7);
  // Cells are numbered row * 16 + column, so column 15, row 11 is 11 * 16 + 15 = 191, the last
  // one.
  EXPECT_EQ(l->cells[191].tile, 47);
  EXPECT_EQ(l->cells[100].tile, 0);  // named by no tuple
  struct Want {
    int cell, kind;
    bool random;
  } want[] = {{0, 9, true}, {1, 3, false}, {2, 2, false}, {191, 11, true}, {4, 7, false}, {5, 8, false}};
  // Pieces are listed in the order of their tuples, not by cell, which is why cell 191 comes
  // before 4 and 5. Here the two entries with quota 60 give random pieces and the four with quota
  // 0 give placed ones.
  ASSERT_EQ(l->pieceCount, 6);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(l->pieces[i].cell, want[i].cell) << i;
    EXPECT_EQ(l->pieces[i].kind, want[i].kind) << i;
    EXPECT_EQ(l->pieces[i].random, want[i].random) << i;
  }
  // Centres on the truncated origin.
  EXPECT_EQ(l->pieces[3].x, 96.0f + 64 * 15);
  // The origin is cut towards zero, so -40.5 becomes -40, not -41, and it is itself the centre of
  // cell 0. Row 11 is then centred at -40 + 704 = 664.
  EXPECT_EQ(l->pieces[3].y, -40.0f + 64 * 11);
  EXPECT_EQ(CellCentreX(96.75f, 17), 160.0f);
  EXPECT_EQ(CellCentreY(-40.5f, 17), 24.0f);
}

TEST(LevelFile, KeepsTheInheritedOriginAndBallListAndResetsTheRest) {
  auto start = std::make_unique<LevelDescription>();
  start->originX = 32;
  start->originY = 48;
  start->balls.count = 2;
  start->balls.kinds[0] = 4;
  start->balls.kinds[1] = 2;
  // These three are stale values from a previous level that the parser must clear, unlike the
  // origin and the ball list set above.
  start->hasMusic = true;
  start->cells[5].tile = 47;
  start->pieceCount = 3;
  bool ok = false;
  auto l = Parse("LEVEL 1 { CELL { 1 2 47 1 2 0 0 0 } }", &ok, std::move(start));
  ASSERT_TRUE(ok);
  EXPECT_FALSE(l->hasOrigin);
  // The flag tells only whether this file had a BALL entry; the inherited list is still used to
  // resolve the ball numbers.
  EXPECT_FALSE(l->hasBall);
  EXPECT_FALSE(l->hasMusic);
  EXPECT_FALSE(l->hasTime);
  EXPECT_EQ(l->cells[5].tile, 0);
  ASSERT_EQ(l->pieceCount, 1);
  EXPECT_EQ(l->pieces[0].kind, 2);  // ball 2 of the inherited list: a Box
  EXPECT_EQ(l->pieces[0].x, 32.0f + 64);
  EXPECT_EQ(l->pieces[0].y, 48.0f + 128);
}

TEST(LevelFile, LaterEntriesReplaceEarlierOnesAcrossBlocks) {
  bool ok = false;
  auto l = Parse(
      "LEVEL 1 { BALL { 9 10 2 0 } CELL { 0 0 47 1 2 0 0 0  1 0 47 0 1 0 0 0 } }\n"
      "between blocks\n"
      "LEVEL 2 {\n"
      "  BALL { 11 5 }\n"                   // replaces the list
      "  POSITIONS 100 200\n"                // moves later pieces only
      "  CELL { 2 0 47 0 1 0 0 0\n"
      "         0 0 47 2 0 4 0 0\n"          // cell 0 again, without a piece now
      "         1 0 47 0 1 0 0 0 }\n"        // cell 1 again, with a new piece
      "}\n",
      &ok);
  ASSERT_TRUE(ok);
  ASSERT_EQ(l->balls.count, 1);
  EXPECT_EQ(l->balls.kinds[0], 11);
  EXPECT_EQ(l->cells[0].gold, 2);
  EXPECT_EQ(l->cells[0].stones, 4);
  // Cell 1's old piece is removed and its new one appended, so the order is cell 2, then cell 1.
  // Overwriting in place would have put cell 1 first.
  ASSERT_EQ(l->pieceCount, 2);  // one per cell, the earlier ones dropped
  EXPECT_EQ(l->pieces[0].cell, 2);
  EXPECT_EQ(l->pieces[0].kind, 11);
  EXPECT_EQ(l->pieces[0].x, 100.0f + 128);
  EXPECT_EQ(l->pieces[1].cell, 1);
  EXPECT_EQ(l->pieces[1].kind, 11);
  EXPECT_EQ(l->pieces[1].y, 200.0f);
}

// Ball 0 and negative balls are accepted and leave the cell without a piece, while a ball past the
// end of the list makes the whole file fail. The rest of the tuple still applies.
TEST(LevelFile, BallZeroOrBelowPlacesNoPiece) {
  bool ok = false;
  auto l = Parse("LEVEL 1 { BALL { 9 10 } CELL { 0 0 47 1 0 0 0 0 1 0 47 1 -3 0 0 0 } }", &ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(l->pieceCount, 0);
  EXPECT_EQ(l->cells[1].tile, 47);
}

TEST(LevelFile, RefusesBadCountsIndicesValuesAndTruncatedText) {
  // One character too many: the longest name that fits has 63.
  const std::string name64(64, 'm');
  std::string balls65 = "LEVEL 1 { BALL {";
  for (int i = 0; i < 65; ++i) balls65 += " 9 1";
  balls65 += " } }";
  struct Case {
    const char* why;
    // A std::string rather than a C string, so that the last case can carry a NUL in the middle.
    // The brace after the NUL must not count, which leaves the block unclosed.
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"no LEVEL block", "BALL { 9 10 } CELL { 0 0 47 1 1 0 0 0 }"},
      {"LEVEL without brace", "LEVEL 1 BALL { 9 10 }"},
      {"ends after LEVEL", "LEVEL"},
      {"unclosed block", "LEVEL 1 { TIME 60"},
      {"column 16", "LEVEL 1 { CELL { 16 0 47 0 0 0 0 0 } }"},
      {"column -1", "LEVEL 1 { CELL { -1 0 47 0 0 0 0 0 } }"},
      {"row 12", "LEVEL 1 { CELL { 0 12 47 0 0 0 0 0 } }"},
      {"ball past the list", "LEVEL 1 { BALL { 9 10 } CELL { 0 0 47 0 2 0 0 0 } }"},
      {"ball without a list", "LEVEL 1 { CELL { 0 0 47 0 1 0 0 0 } }"},
      {"gold 3", "LEVEL 1 { CELL { 0 0 47 3 0 0 0 0 } }"},
      {"chain 4", "LEVEL 1 { CELL { 0 0 47 0 0 0 4 0 } }"},
      {"negative tile", "LEVEL 1 { CELL { 0 0 -47 0 0 0 0 0 } }"},
      {"negative stones", "LEVEL 1 { CELL { 0 0 47 0 0 -1 0 0 } }"},
      {"negative pearl", "LEVEL 1 { CELL { 0 0 47 0 0 0 0 -1 } }"},
      {"fraction in CELL", "LEVEL 1 { CELL { 0 0 47.5 0 0 0 0 0 } }"},
      {"word in CELL", "LEVEL 1 { CELL { 0 0 tile 0 0 0 0 0 } }"},
      {"number out of 32 bits", "LEVEL 1 { CELL { 0 0 99999999999 0 0 0 0 0 } }"},
      {"short CELL tuple", "LEVEL 1 { CELL { 0 0 47 1 0 0 0 } }"},
      {"CELL cut off", "LEVEL 1 { CELL { 0 0 47 1 0 0"},
      {"CELL without brace", "LEVEL 1 { CELL 0 0 47 1 0 0 0 0 }"},
      {"kind 17", "LEVEL 1 { BALL { 17 10 } }"},
      {"kind -1", "LEVEL 1 { BALL { -1 10 } }"},
      {"negative quota", "LEVEL 1 { BALL { 9 -1 } }"},
      {"short BALL pair", "LEVEL 1 { BALL { 9 10 11 } }"},
      {"65 BALL pairs", balls65},
      {"negative TIME", "LEVEL 1 { TIME -5 }"},
      {"TIME overflowing milliseconds", "LEVEL 1 { TIME 2147484 }"},
      {"TIME not a number", "LEVEL 1 { TIME soon }"},
      {"POSITIONS far away", "LEVEL 1 { POSITIONS 1000000000 0 }"},
      {"POSITIONS one value", "LEVEL 1 { POSITIONS 10 }"},
      {"MUSIC name too long", "LEVEL 1 { MUSIC \"" + name64 + "\" }"},
      {"AQUARIUM without a name", "LEVEL 1 { AQUARIUM }"},
      {"text ends at a NUL", std::string("LEVEL 1 { TIME 60 ") + '\0' + "}"},
  };
  // The TIME overflow case sits just over the limit: 2147484 * 1000 is 2147484000, above the
  // 32-bit maximum of 2147483647, while 2147483 seconds would still fit.
  for (const Case& c : cases) {
    bool ok = true;
    Parse(c.text, &ok);
    EXPECT_FALSE(ok) << c.why;
  }
  // The longest names that fit are read whole.
  bool ok = false;
  auto l = Parse("LEVEL 1 { MUSIC \"" + name64.substr(1) + "\" AQUARIUM " + name64.substr(1) + " }", &ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(std::strlen(l->music), 63u);
  EXPECT_EQ(std::strlen(l->scene), 63u);
  // Exactly 64 pairs are allowed.
  Parse(balls65.substr(0, balls65.size() - std::strlen(" 9 1 } }")) + " } }", &ok);
  // The text parsed above drops the last pair together with the closing braces and puts the braces
  // back, which leaves 64 of the 65 pairs.
  EXPECT_TRUE(ok);
}

TEST(LevelFile, EveryTruncationOfAGoodFileIsRefusedUntilItsLastBrace) {
  const std::string full = kFull;
  const size_t lastBrace = full.rfind('}');
  for (size_t n = 0; n < full.size(); ++n) {
    // Exactly n bytes, so a read past the end is caught under ASan.
    std::unique_ptr<char[]> cut(new char[n == 0 ? 1 : n]);
    // No terminating NUL is copied, so the parser has to stop by the length alone.
    std::memcpy(cut.get(), full.data(), n);
    auto level = std::make_unique<LevelDescription>();
    const bool ok = ParseLevel("cut.lvl", cut.get(), static_cast<int>(n), level.get());
    // A prefix of n bytes contains the last brace once n is greater than its index. The file ends
    // in a brace and a newline, so the only cut accepted is the one that loses just the newline.
    EXPECT_EQ(ok, n > lastBrace) << n;
  }
}

// Only the four one-cell steps are valid offsets; others, such as 2 or 17, give -1, and so does a
// start cell outside 0 to 191. Cell 15 has no right neighbour although 16 exists, because 16
// begins the next row.
TEST(BoardCells, NeighboursNeverWrapRowsOrLeaveTheBoard) {
  struct Case {
    int cell, offset, expected;
  } cases[] = {
      {17, kCellUp, 1},     {17, kCellRight, 18}, {17, kCellDown, 33}, {17, kCellLeft, 16},
      {15, kCellRight, -1}, {16, kCellLeft, -1},  {0, kCellUp, -1},    {0, kCellLeft, -1},
      {191, kCellDown, -1}, {191, kCellRight, -1}, {176, kCellDown, -1}, {5, kCellUp, -1},
      {-1, kCellRight, -1}, {192, kCellLeft, -1}, {17, 2, -1},          {17, 17, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(CellNeighbour(c.cell, c.offset), c.expected) << c.cell << " " << c.offset;
}

// ---- random pieces

class RandomPieces : public ::testing::Test {
 protected:
  void SetUp() override { SetProfileDefaults(&profile); }
  // The order of the entries matters: a scripted random result is the index of the entry chosen.
  BallList List(std::initializer_list<std::pair<PieceKind, int>> entries) {
    BallList b;
    for (const auto& [kind, quota] : entries) {
      b.kinds[b.count] = static_cast<int32_t>(kind);
      b.quotas[b.count] = quota;
      ++b.count;
    }
    return b;
  }
  // The draws of the choice, without those of the new piece's start frame
  // (the rig's animations have 4 frames).
  std::vector<FakeEngine::RandomDraw> ChoiceDraws() const {
    std::vector<FakeEngine::RandomDraw> out;
    // A start frame among 4 is drawn with a maximum of 3, and so would be a choice among four
    // entries. Lists used with this helper must therefore not have exactly four entries, or their
    // draws would be dropped as well.
    for (const auto& r : rig.engine.randoms)
      if (r.max != 3.0f) out.push_back(r);
    return out;
  }

  Match3Rig rig;
  cGameObjMgr pieces;
  UserProfile profile;
};

TEST_F(RandomPieces, BonusCounterPaysForSpecialPieces) {
  struct Case {
    bool timeless;
    int draw;
    PieceKind kind;
  } cases[] = {{false, 0, PieceKind::Groza}, {false, 1, PieceKind::Clock}, {false, 2, PieceKind::Bomb},
               {true, 0, PieceKind::Groza},  {true, 1, PieceKind::Bomb}};
  const BallList balls = List({{PieceKind::Star, 100}});
  for (const Case& c : cases) {
    profile.timeless = c.timeless;
    // Exactly the price of one special piece, so the counter must end at 0.
    profile.bonusCounter = 1000;
    rig.engine.randoms.clear();
    rig.engine.randomInts = {c.draw};
    EXPECT_EQ(NewRandomPiece(pieces, balls, profile, &rig.engine)->GetKind(), c.kind);
    ASSERT_EQ(ChoiceDraws().size(), 1u);
    EXPECT_EQ(ChoiceDraws()[0].max, c.timeless ? 1.0f : 2.0f);  // untimed play never draws a Clock
    EXPECT_EQ(profile.bonusCounter, 0);
  }
  profile.timeless = false;
  // Enough for two special pieces at 1000 each. The remaining 500 does not buy a third, so the
  // last call falls back to the list, where Star is the only entry.
  profile.bonusCounter = 2500;
  rig.engine.randomInts = {2, 0, 0, 0};  // choice, frame, choice, frame
  EXPECT_EQ(NewRandomPiece(pieces, balls, profile, &rig.engine)->GetKind(), PieceKind::Bomb);
  EXPECT_EQ(NewRandomPiece(pieces, balls, profile, &rig.engine)->GetKind(), PieceKind::Groza);
  EXPECT_EQ(profile.bonusCounter, 500);
  EXPECT_EQ(NewRandomPiece(pieces, balls, profile, &rig.engine)->GetKind(), PieceKind::Star);
  EXPECT_EQ(profile.bonusCounter, 500);
}

TEST_F(RandomPieces, DrawsUntilAListedKindIsBelowItsQuota) {
  // Two Stars stand on the board; the Star entry allows two, the first
  // entry of a kind counts it, the urchin is free.
  pieces.Create(static_cast<int32_t>(PieceKind::Star));
  pieces.Create(static_cast<int32_t>(PieceKind::Star));
  pieces.Create(static_cast<int32_t>(PieceKind::Bomb));  // unlisted: counts for nothing
  const BallList balls = List({{PieceKind::Star, 2}, {PieceKind::UrchinBlue, 1}, {PieceKind::Star, 5}});
  rig.engine.randoms.clear();
  // Entry 0 is drawn twice and refused each time, since both Stars on the board count against its
  // quota of 2. Entry 2 is also a Star, but nothing is counted against it, so the third draw is
  // accepted.
  rig.engine.randomInts = {0, 0, 2};
  EXPECT_EQ(NewRandomPiece(pieces, balls, profile, &rig.engine)->GetKind(), PieceKind::Star);  // entry 2: 0 of 5
  ASSERT_EQ(ChoiceDraws().size(), 3u);
  // The maximum is inclusive: three entries are drawn as 0 to 2.
  for (const auto& r : ChoiceDraws()) EXPECT_EQ(r.max, 2.0f);

  rig.engine.randoms.clear();
  rig.engine.randomInts = {1};
  EXPECT_EQ(NewRandomPiece(pieces, balls, profile, &rig.engine)->GetKind(), PieceKind::UrchinBlue);
  EXPECT_EQ(ChoiceDraws().size(), 1u);
}

TEST_F(RandomPieces, NeverWaitsForEverOnAFullOrEmptyList) {
  // No list at all: a Star, and no draw of an empty range.
  rig.engine.randoms.clear();
  EXPECT_EQ(NewRandomPiece(pieces, BallList{}, profile, &rig.engine)->GetKind(), PieceKind::Star);
  EXPECT_TRUE(ChoiceDraws().empty());

  // Every quota reached: one draw, quotas ignored.
  const BallList full = List({{PieceKind::Star, 1}, {PieceKind::Meduza, 0}});
  rig.engine.randoms.clear();
  rig.engine.randomInts = {1};
  EXPECT_EQ(NewRandomPiece(pieces, full, profile, &rig.engine)->GetKind(), PieceKind::Meduza);
  // All draws are counted here, not just those of the choice, so this also shows that creating a
  // Meduza draws no start frame.
  EXPECT_EQ(rig.engine.randoms.size(), 1u);

  // Room left only where the generator never lands: bounded draws, then the room found.
  const BallList one = List({{PieceKind::Star, 1}, {PieceKind::Key, 0}, {PieceKind::Monet, 3}});
  rig.engine.randoms.clear();
  // Ten results more than the limit are scripted, so a loop that ran too long would keep drawing 0
  // and show up in the count below.
  rig.engine.randomInts.assign(kMaxPieceDraws + 10, 0);  // always the full Star entry
  // Star is full at 1 of 1 and Key at 0 of 0, so Monet, at 0 of 3, is the only entry with room
  // once the draws run out.
  EXPECT_EQ(NewRandomPiece(pieces, one, profile, &rig.engine)->GetKind(), PieceKind::Monet);
  EXPECT_EQ(rig.engine.randoms.size(), static_cast<size_t>(kMaxPieceDraws));
}

}  // namespace
