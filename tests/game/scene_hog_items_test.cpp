// Hidden-object items and memory oysters over the real engine on the headless
// platform: hit tests by state, the hint's time, the found items' depth
// order, the cards' state rules, what they draw, and the chip a found pair
// sends up.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "engine/draw/batch_types.h"
#include "engine/gui/gui_manager.h"
#include "engine/res/res_mgr.h"
#include "game/app/app_globals.h"
#include "game/scene/aquarium.h"
#include "game/scene/effects.h"
#include "game/scene/hog_items.h"
#include "support/gui_rig.h"
#include "support/png_maker.h"

namespace {

// Checks how found items and cards change state as updates of a sixtieth of a second go by. The
// fixture writes a texture and a script to disk, loads them through a resource manager and puts up
// an aquarium, because a found card adds its chip to the global one. Tests set a state, step the
// object until the next state shows up and compare the number of steps with the expected time.
// Drawing is judged by the quads that reach the recorded device.
constexpr float kDt = 1.0f / 60.0f;

class HogItemsTest : public GuiRig {
 protected:
  void SetUp() override {
    GuiRig::SetUp();
    // One opaque white sheet serves each sprite in the script, since the tests look at geometry
    // and quad counts and not at pixels.
    const auto png = testpng::Make(256, 256, std::vector<uint32_t>(256 * 256, 0xFFFFFFFFu));
    std::ofstream(folder + "/hog.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    const std::string vrc =
        "TEXTURE hogtex { FILENAME = \"hog.png\" }\n"
        "SPRITE RayGlow { TEXTURE = \"hogtex\" RECT = 0, 0, 40, 40 HOTSPOT = 20, 20 }\n"
        "SPRITE bubbles { TEXTURE = \"hogtex\" RECT = 0, 0, 64, 64 HOTSPOT = 32, 32 }\n"
        "SPRITE oystermini1 { TEXTURE = \"hogtex\" RECT = 0, 0, 100, 60 HOTSPOT = 50, 40 }\n"
        "SPRITE oystermini2 { TEXTURE = \"hogtex\" RECT = 0, 0, 120, 40 HOTSPOT = 60, 20 }\n"
        "ANIMATION oysterminiani { TEXTURE = \"hogtex\" RECT = 0, 0, 20, 60 HOTSPOT = 10, 40 FRAMES = 8 }\n"
        "ANIMATION card { TEXTURE = \"hogtex\" RECT = 0, 100, 30, 30 HOTSPOT = 15, 15 FRAMES = 2 FPS = 4 }\n"
        "SPRITE item { TEXTURE = \"hogtex\" RECT = 0, 200, 40, 20 HOTSPOT = 10, 5 }\n";
    std::ofstream(folder + "/hog_test.vrc") << vrc;
    m_res = std::make_unique<vornResMgr>("hog_test.vrc");
    g_resMgr = m_res.get();
    // SetFound puts its chip into g_aquarium, so the global has to be set before a card is found.
    m_aquarium = std::make_unique<cAquarium>();
    g_aquarium = m_aquarium.get();
    ResetEffectDepthCounters();
  }
  // Each global is cleared before its owner is reset, and the aquarium goes before the resource
  // manager because objects left in it can still hold that manager's animations. The base rig is
  // taken down last.
  void TearDown() override {
    g_aquarium = nullptr;
    m_aquarium.reset();
    g_resMgr = nullptr;
    m_res.reset();
    GuiRig::TearDown();
  }

  // At (300, 200), scale 2: the box is (280, 190) - (360, 230).
  std::unique_ptr<HOGObj> Item(float scale = 2.0f, const char* name = "starfish") {
    return std::make_unique<HOGObj>(300.0f, 200.0f, 250.0f, scale, name, m_res->GetSprite("item"));
  }
  // The card stands at height 0 and depth 300, so its screen row is not given here; tests get it
  // from ProjectDepth or GetPosition.
  std::unique_ptr<OysterMiniObj> Card(int card = 3) {
    return std::make_unique<OysterMiniObj>(card, 400.0f, 0.0f, 300.0f, m_res->GetAnimation("card"));
  }
  // Updates first and tests afterwards, so the result counts the updates made and is at least 1
  // even if the condition already held. It is -1 when the limit runs out, which is why callers
  // assert a result above 0.
  template <class T>
  int StepUntil(T& obj, const std::function<bool()>& done, int limit = 1000) {
    for (int i = 1; i <= limit; ++i) {
      obj.Update(kDt, scene);
      if (done()) return i;
    }
    return -1;
  }
  void Steps(AquaObj& obj, int n) {
    for (int i = 0; i < n; ++i) obj.Update(kDt, scene);
  }
  // Takes a new card to fully open. The wait for state 4 comes first because a card ignores the
  // request to open (5) in states 1 and 2. A failed ASSERT leaves only this helper, not the test
  // that called it.
  void Open(OysterMiniObj& card) {
    ASSERT_GT(StepUntil(card, [&] { return card.GetState() == 4; }), 0);
    card.SetState(5);
    ASSERT_GT(StepUntil(card, [&] { return card.GetState() == 7; }), 0);
  }
  // The quads one object draws.
  std::vector<std::vector<vornVertex>> Drawn(const std::function<void()>& draw) {
    EXPECT_TRUE(e->BeginScene(nullptr));
    // Clearing after BeginScene keeps earlier draws out of the result, and the log is read after
    // EndScene so that batched quads have been handed to the device.
    devices.device->ClearLog();
    draw();
    e->EndScene();
    std::vector<std::vector<vornVertex>> quads;
    for (const auto& d : devices.device->draws) {
      const auto* v = reinterpret_cast<const vornVertex*>(d.vertices.data());
      // Each four vertices make one quad: 8 vertices give quads at 0 and 4. A tail shorter than
      // four is left out.
      for (size_t q = 0; q + 4 <= d.vertices.size() / sizeof(vornVertex); q += 4)
        quads.emplace_back(v + q, v + q + 4);
    }
    return quads;
  }
  // Radians, taken from the first corner to the second; an unrotated quad gives 0.
  static float TopEdgeAngle(const std::vector<vornVertex>& q) { return std::atan2(q[1].y - q[0].y, q[1].x - q[0].x); }

  std::unique_ptr<vornResMgr> m_res;
  std::unique_ptr<cAquarium> m_aquarium;
  AquaList scene;
};

// The left and top edges belong to the box, the right and bottom ones do not: x 280 hits, 360
// misses. A new item is made for each state so that no state depends on the one before.
TEST_F(HogItemsTest, ItemAnswersOnItsCreationBoxOnlyWhileIdleOrHinted) {
  auto item = Item();
  const struct {
    float x, y;
    bool inside;
  } points[] = {{280, 190, true}, {359.9f, 229.9f, true}, {360, 210, false},
                {300, 230, false}, {279.9f, 200, false}, {320, 189.9f, false}};
  for (const auto& p : points) EXPECT_EQ(item->HitTest(p.x, p.y), p.inside) << p.x << "," << p.y;
  for (int state : {0, 1, 2, 3, 4, 5}) {
    auto it = Item();
    it->SetState(state);
    EXPECT_EQ(it->HitTest(300, 200), state == 0 || state == 5) << state;
  }
  // Found and flying, it no longer answers, and its box stays behind.
  item->SetState(1);
  // Twenty updates carry the item toward the screen centre, right and down from (300, 200). The
  // bounds still give left 280, right 360 and height 40, as at creation.
  Steps(*item, 20);
  vornVec3 p, b;
  item->GetPosition(p);
  item->GetBounds(b);
  EXPECT_GT(p.x, 300.0f);
  EXPECT_GT(p.y, 200.0f);
  EXPECT_EQ(b.x, 280.0f);
  EXPECT_EQ(b.y, 360.0f);
  EXPECT_EQ(b.z, 40.0f);
  EXPECT_FALSE(item->HitTest(p.x, p.y));
  EXPECT_STREQ(item->GetName(), "starfish");
  EXPECT_EQ(item->GetType(), 15);
}

TEST_F(HogItemsTest, LongListNamesAreCut) {
  // The 63 characters kept make 64 with the terminator.
  const std::string name(100, 'k');
  EXPECT_EQ(std::strlen(Item(1.0f, name.c_str())->GetName()), 63u);
}

TEST_F(HogItemsTest, HintLastsFiveSecondsOnTopAndRestarts) {
  auto item = Item();
  item->SetState(5);
  EXPECT_TRUE(item->IsOnTop());
  Steps(*item, 180);  // 3 s
  item->SetState(5);  // a new hint starts the time again
  // Counted from the second hint, 295 updates are just under 5 s, so about 5 more end it. Without
  // the restart the hint would have ended 120 updates after the second call, as 180 had already
  // passed.
  Steps(*item, 295);
  EXPECT_EQ(item->GetState(), 5);
  EXPECT_NEAR(StepUntil(*item, [&] { return item->GetState() == 0; }, 20), 5, 1);
  EXPECT_FALSE(item->IsOnTop());
  vornVec3 p;
  EXPECT_EQ(item->GetPosition(p).x, 300.0f);  // a hint does not move it
}

TEST_F(HogItemsTest, FoundItemSwellsFadesAndLaterFindsComeToTheFront) {
  auto first = Item(1.0f), second = Item(1.5f);
  // The counter is static and shared by all items, so it is read before either item is found and
  // the depths are checked relative to it.
  const float counter = HOGObj::s_foundDepth;
  first->SetState(1);
  second->SetState(1);
  first->Update(kDt, scene);
  second->Update(kDt, scene);
  EXPECT_EQ(first->GetState(), 2);
  vornVec3 a, b;
  EXPECT_FLOAT_EQ(first->GetPosition(a).z, -100.0f - counter);
  EXPECT_FLOAT_EQ(second->GetPosition(b).z, -100.0f - counter - 0.001f);
  EXPECT_LT(b.z, a.z);
  // The glow fills in half a second, then the item fades for a second.
  const int swell = StepUntil(*first, [&] { return first->GetState() == 3; });
  EXPECT_NEAR(swell, 30, 1);
  EXPECT_FLOAT_EQ(first->GetScale(), 1.2f);
  // The second item is stepped as often as the first, so both have had the whole swell when the
  // scales are compared.
  Steps(*second, swell);
  EXPECT_FLOAT_EQ(second->GetScale(), 1.5f);  // made larger than the cap: it never shrinks
  const int fade = StepUntil(*first, [&] { return first->IsDead(); });
  EXPECT_NEAR(fade, 60, 1);
  // All the while it eased toward the screen centre by its distance x dt.
  first->GetPosition(a);
  // Each update covers 1/60 of the way left, so the distance shrinks by 59/60 each time. It starts
  // at about 280.7; after 1 + 30 + 60 = 91 updates some 61 pixels remain. The 1 is the update made
  // before the swell was counted.
  const float start = std::hypot(512.0f - 300.0f, 384.0f - 200.0f);
  EXPECT_NEAR(std::hypot(512.0f - a.x, 384.0f - a.y), start * std::pow(1.0f - kDt, 1 + swell + fade), 0.5f);
}

TEST_F(HogItemsTest, RetiredItemFadesWithinASecond) {
  auto item = Item();
  // Half a second lets the item fade in first, so that the fade out starts from full strength and
  // takes the whole 60 updates.
  Steps(*item, 30);  // faded in
  item->SetState(4);
  EXPECT_NEAR(StepUntil(*item, [&] { return item->IsDead(); }), 60, 1);
  vornVec3 p;
  EXPECT_EQ(item->GetPosition(p).x, 300.0f);
}

TEST_F(HogItemsTest, CardPictureShareByShellFrame) {
  // The picture stays hidden for the first three shell frames and is full from frame 7, the last
  // of the eight. Frames past the end keep 1, and a negative frame gives 0.
  const float share[] = {0, 0, 0, 0.2f, 0.5f, 0.7f, 0.8f, 1, 1, 1};
  for (int f = 0; f < 10; ++f) EXPECT_FLOAT_EQ(CardPictureFactor(f), share[f]) << f;
  EXPECT_FLOAT_EQ(CardPictureFactor(-1), 0.0f);
}

TEST_F(HogItemsTest, CardAppearsAfterASixthToAThirdOfASecond) {
  // The delay is random, so several seeds are tried. The bounds come to 10 and 20 updates, with
  // one update of slack on either side.
  for (unsigned seed : {1u, 7u, 42u, 1234u, 99999u}) {
    e->SeedRandom(seed);
    auto card = Card();
    const int steps = StepUntil(*card, [&] { return card->GetState() == 2; });
    EXPECT_GE(steps * kDt, 1.0f / 6.0f - kDt) << seed;
    EXPECT_LE(steps * kDt, 1.0f / 3.0f + kDt) << seed;
    EXPECT_NEAR(StepUntil(*card, [&] { return card->GetState() == 4; }), 12, 1) << seed;  // 0.2 s fade
  }
}

TEST_F(HogItemsTest, CardOpensOnlyWhenIdleAndClosesAlways) {
  // The states run 1 waiting, 2 fading in, 4 closed and idle, 5 asked to open, 6 opening, 7 open,
  // 8 asked to close, 9 closing and back to 4. Requests 5 and 8 turn into 6 and 9 on the next
  // update.
  auto card = Card();
  card->SetState(5);  // still waiting to appear
  EXPECT_EQ(card->GetState(), 1);
  ASSERT_GT(StepUntil(*card, [&] { return card->GetState() == 2; }), 0);
  card->SetState(5);  // fading in
  EXPECT_EQ(card->GetState(), 2);
  ASSERT_GT(StepUntil(*card, [&] { return card->GetState() == 4; }), 0);
  card->SetState(5);
  EXPECT_EQ(card->GetState(), 5);
  card->Update(kDt, scene);
  EXPECT_EQ(card->GetState(), 6);
  // Eight frames at 35 a second, one more frame time to stop.
  EXPECT_NEAR(StepUntil(*card, [&] { return card->GetState() == 7; }), 8 * 2 + 1, 2);
  card->SetState(8);
  EXPECT_EQ(card->GetState(), 8);
  card->Update(kDt, scene);
  EXPECT_EQ(card->GetState(), 9);
  EXPECT_NEAR(StepUntil(*card, [&] { return card->GetState() == 4; }), 8, 1);  // 60 a second
  auto fresh = Card();
  fresh->SetState(8);  // whatever the state
  EXPECT_EQ(fresh->GetState(), 8);
  fresh->SetState(2);  // not a state the mode sets
  EXPECT_EQ(fresh->GetState(), 8);
}

TEST_F(HogItemsTest, CardHitsItsBoxInAnyState) {
  auto card = Card();
  float s = 0.0f;
  const float y = ProjectDepth(0.0f, 300.0f, &s);
  // The card's own scale of 1.3 comes on top of the depth scale; the box, the bounds and the
  // chip's height above the card all use the product.
  s *= 1.3f;
  const struct {
    float x, y;
    bool inside;
  } points[] = {{400 - 56 * s, y - 35 * s, true}, {400 + 56 * s - 0.01f, y + 20 * s - 0.01f, true},
                {400 + 56 * s, y, false},         {400, y + 20 * s, false}};
  for (int state : {1, 3, 8}) {
    card->SetState(state);
    for (const auto& p : points) EXPECT_EQ(card->HitTest(p.x, p.y), p.inside) << state << ": " << p.x << "," << p.y;
  }
  vornVec3 b;
  card->GetBounds(b);
  EXPECT_FLOAT_EQ(b.x, 400 - 56 * s);
  EXPECT_FLOAT_EQ(b.y, 400 + 56 * s);
  // The third bound is 50 units, while the hit box is 35 + 20 = 55 units tall, so neither can be
  // derived from the other.
  EXPECT_FLOAT_EQ(b.z, 50 * s);
  EXPECT_EQ(card->GetType(), 4112);
}

TEST_F(HogItemsTest, FoundCardSendsItsPictureUpAndShowsAnEmptyShell) {
  auto card = Card(6);
  Open(*card);
  EXPECT_EQ(Drawn([&] { card->Render(); }).size(), 3u);  // shell, lid, picture
  // New objects are appended, so the count before the call is also the index of the chip.
  const int before = g_aquarium->Objects().Count();
  card->SetFound();
  EXPECT_EQ(card->GetCard(), -1);
  ASSERT_EQ(g_aquarium->Objects().Count(), before + 1);
  auto* chip = dynamic_cast<BubbleChipObj*>(g_aquarium->Objects()[before]);
  ASSERT_NE(chip, nullptr);
  vornVec3 p;
  card->GetPosition(p);
  float s = 0.0f;
  ProjectDepth(0.0f, 300.0f, &s);
  EXPECT_FLOAT_EQ(chip->x, 400.0f);
  EXPECT_FLOAT_EQ(chip->y, p.y - 32.0f * s * 1.3f);
  EXPECT_NEAR(chip->depth, 300.0f, 0.01f);
  ASSERT_NE(chip->chip, nullptr);
  // Closed again, the found card draws only its shell.
  card->SetState(8);
  ASSERT_GT(StepUntil(*card, [&] { return card->GetState() == 4; }), 0);
  card->SetState(5);
  ASSERT_GT(StepUntil(*card, [&] { return card->GetState() == 7; }), 0);
  // Shell and lid remain; the third quad, the picture, is gone because the card number is now -1.
  EXPECT_EQ(Drawn([&] { card->Render(); }).size(), 2u);
}

TEST_F(HogItemsTest, CardVanishesInHalfASecond) {
  auto card = Card();
  Open(*card);
  card->SetState(3);
  const int steps = StepUntil(*card, [&] { return card->IsDead(); });
  // Half a second is 30 updates, with two of slack; the card ends both dead and in state 0.
  EXPECT_NEAR(steps * kDt, 0.5f, 2 * kDt);
  EXPECT_EQ(card->GetState(), 0);
}

TEST_F(HogItemsTest, CardWobblesOnlyWhenTheMouseComesIn) {
  auto card = Card();
  ASSERT_GT(StepUntil(*card, [&] { return card->GetState() == 4; }), 0);
  vornVec3 p;
  card->GetPosition(p);
  const GuiInput outside = MoveTo(10, 10), inside = MoveTo(400, static_cast<int>(p.y));
  // Angle of the shell's top edge after each frame.
  std::vector<float> angles;
  // The mouse event goes into the first frame only; the other frames are empty, so the pointer
  // rests where it was put. The shell is the first quad drawn, hence index 0.
  auto run = [&](GuiInput where, int frames) {
    std::vector<GuiFrame> f(static_cast<size_t>(frames));
    f[0].push_back(where);
    RunFrames(f, [&](int, int) {
      card->Update(lastDt, scene);
      angles.push_back(TopEdgeAngle(Drawn([&] { card->Render(); }).at(0)));
    });
  };
  run(outside, 5);
  EXPECT_FLOAT_EQ(angles.back(), 0.0f);
  run(inside, 90);  // enters, then stays: the wobble dies out within a second
  EXPECT_NE(angles[6], 0.0f);
  // Indices 0 to 4 are the frames outside and 5 to 94 those inside, so this compares the last
  // frame with one nine earlier.
  EXPECT_FLOAT_EQ(angles[5 + 89], angles[5 + 80]);
  // The angle at rest need not be exactly 0, so the later checks compare with this value: leaving
  // must not change it, coming in again must.
  const float settled = angles.back();
  run(outside, 5);
  EXPECT_FLOAT_EQ(angles.back(), settled);
  run(inside, 10);  // comes in again
  EXPECT_NE(angles.back(), settled);
}

}  // namespace
