// The falling-glyph texts and the level-start banner: glyph layout against a
// font of known advances, each glyph's life on a fixed step, the message's
// busy flag and slot cap, and the banner's states, its one-update signal and
// its drawing passes.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/draw/bitmap_font.h"
#include "engine/draw/sprite.h"
#include "engine/particles/particle_effect.h"
#include "game/gui/messages.h"
#include "support/game_gui_rig.h"

namespace {

// Checks the glyph texts of cjMessage and the states of the cMessageGo banner, stepping both by
// hand with fixed time steps. AddText lays a text out as SpriteFall glyphs in the message's slots;
// the tests read those through Glyphs, or step one glyph directly. UpdateAll advances the glyphs
// and empties the slot of a finished one, and busy falls with the last. The banner is run by Start
// and then Update, with GetState read after an update, while Drawn collects the quads of a Render
// for the drawing tests.
class MessagesTest : public GameGuiRig {
 protected:
  vornBitmapFont* MsgFont() { return kit->GetFont("sevilla_decor"); }
  std::vector<SpriteFall*> Glyphs(cjMessage& m) {
    std::vector<SpriteFall*> out;
    // Gaps are skipped and slot order is kept, which is the order of the text here. The cast holds
    // because AddText makes SpriteFall glyphs; do not use this on other kinds.
    for (cjMessageObj* g : m.glyphs)
      if (g) out.push_back(static_cast<SpriteFall*>(g));
    return out;
  }
};

// Letters: w 10, pre 2, post 1 (advance 13, hot spot 4.5); digits w 8,
// pre 1, post 1 (advance 10, hot spot 4); space advance 5; '?' w 10 (hot 5).
TEST_F(MessagesTest, GlyphLayout) {
  const struct {
    const char* text;
    float scale;
    // A glyph stands at the middle of its advance in the centred text. "A 1" is 13 + 5 + 10 = 28
    // wide and starts at -14, so A is at -14 + 6.5 = -7.5 and 1 at -14 + 18 + 5 = 9.
    std::vector<float> xs;  // relative to the centre x
    // A second line starts at the first one's left edge and lies lower by 20 times the 0.5
    // spacing.
    std::vector<float> ys;  // relative to y
    std::vector<float> hot;
    // Only glyphs take a delay step: the space in "A 1" leaves no gap between 0.2 and 0.3.
    std::vector<float> delays;
  } cases[] = {
      {"AB", 1, {-6.5f, 6.5f}, {0, 0}, {4.5f, 4.5f}, {0.2f, 0.3f}},
      {"AB", 2, {-13, 13}, {0, 0}, {4.5f, 4.5f}, {0.2f, 0.3f}},
      {"AB\nC", 1, {-6.5f, 6.5f, -6.5f}, {0, 0, 20 * 0.5f}, {4.5f, 4.5f, 4.5f}, {0.2f, 0.3f, 0.4f}},
      {"A 1", 1, {-7.5f, 9}, {0, 0}, {4.5f, 4}, {0.2f, 0.3f}},
      {"A\xE9", 1, {-5, 6.5f}, {0, 0}, {4.5f, 5}, {0.2f, 0.3f}},  // no glyph: stands as '?'
      {"A\rB", 1, {-11.5f, 11.5f}, {0, 0}, {4.5f, 4.5f}, {0.2f, 0.3f}},  // '\r' has no glyph: blank room
      {"ABCDE 1", 1, {-33.5f, -20.5f, -7.5f, 5.5f, 18.5f, 35}, {0, 0, 0, 0, 0, 0}, {4.5f, 4.5f, 4.5f, 4.5f, 4.5f, 4},
       {0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f}},
  };
  for (const auto& c : cases) {
    cjMessage m;
    m.AddText(MsgFont(), 512, 380, 0.2f, 1.3f, 0.1f, c.scale, 0.5f, c.text);
    auto glyphs = Glyphs(m);
    ASSERT_EQ(glyphs.size(), c.xs.size()) << c.text;
    for (size_t i = 0; i < glyphs.size(); ++i) {
      EXPECT_FLOAT_EQ(glyphs[i]->x - 512, c.xs[i]) << c.text << " #" << i;
      EXPECT_FLOAT_EQ(glyphs[i]->y - 380, c.ys[i] * c.scale) << c.text << " #" << i;
      EXPECT_FLOAT_EQ(glyphs[i]->sprite->hotX, c.hot[i]) << c.text << " #" << i;
      EXPECT_FLOAT_EQ(glyphs[i]->sprite->hotY, 20) << "stands on its bottom edge";
      EXPECT_NEAR(glyphs[i]->delay, c.delays[i], 1e-6) << c.text << " #" << i;
      EXPECT_FLOAT_EQ(glyphs[i]->scale, c.scale);
    }
  }
}

TEST_F(MessagesTest, GlyphLife) {
  cjMessage m;
  m.AddText(MsgFont(), 512, 380, 0.1f, 2.0f, 0.1f, 1.0f, 0.5f, "A");
  // Stepped directly rather than through UpdateAll, so the message does not remove it while g is
  // still in use.
  SpriteFall* g = Glyphs(m).at(0);
  EXPECT_GE(g->riseSpeed, 10.0f);
  EXPECT_LE(g->riseSpeed, 50.0f);
  const float dt = 0.01f;
  struct Entry {
    int state;
    float t, scaleX, scaleY, y;
  };
  std::vector<Entry> entered;
  int last = g->state;
  float t = 0;
  bool done = false;
  while (!done && t < 5) {
    done = g->Update(dt);
    t += dt;
    if (!done && g->state != last) entered.push_back({g->state, t, g->scaleX, g->scaleY, g->y});
    if (!done) last = g->state;
    if (!done && g->state == 0) EXPECT_FLOAT_EQ(g->y, 380) << "still while waiting";
  }
  ASSERT_TRUE(done);
  ASSERT_EQ(entered.size(), 3u);
  // Shows after its delay, widens to 1.2 x 0.7 in a quarter second, settles
  // to about 1.0 x 0.9 in 0.2 s more, then fades at 2 a second.
  EXPECT_EQ(entered[0].state, 1);
  EXPECT_NEAR(entered[0].t, 0.1, 0.011);
  EXPECT_EQ(entered[1].state, 2);
  EXPECT_NEAR(entered[1].t - entered[0].t, 0.25, 0.011);
  EXPECT_NEAR(entered[1].scaleY, 0.7, 0.03);
  EXPECT_EQ(entered[2].state, 3);
  EXPECT_NEAR(entered[2].t - entered[1].t, 0.22, 0.02);
  EXPECT_NEAR(entered[2].scaleX, 1.0, 0.02);
  EXPECT_NEAR(entered[2].scaleY, 0.9, 0.03);
  EXPECT_NEAR(t - entered[2].t, 0.5, 0.011);
  // Even the slowest rise of 10 a second covers 4.7 in the 0.25 + 0.22 s since it appeared; y
  // shrinks upwards.
  EXPECT_LT(entered[2].y, 380 - 10 * 0.47f) << "rises from its appearance on";
}

TEST_F(MessagesTest, BusyUntilTheLastGlyphFinishes) {
  cjMessage m;
  m.AddText(MsgFont(), 512, 380, 0.0f, 10.0f, 0.0f, 1.0f, 0.5f, "");
  EXPECT_FALSE(m.busy);
  m.AddText(MsgFont(), 512, 380, 0.0f, 10.0f, 0.5f, 1.0f, 0.5f, "AB");
  EXPECT_TRUE(m.busy);
  int updates = 0;
  std::vector<size_t> alive;
  while (m.busy && updates < 1000) {
    m.UpdateAll(0.01f);
    ++updates;
    alive.push_back(Glyphs(m).size());
  }
  EXPECT_FALSE(m.busy);
  EXPECT_EQ(alive.back(), 0u) << "busy clears in the update the last glyph finishes";
  EXPECT_EQ(alive[alive.size() - 2], 1u);
  // The second glyph starts 0.5 s later, about 50 updates of 0.01, so more than 40 leaves some
  // slack.
  EXPECT_GT(std::count(alive.begin(), alive.end(), 1u), 40) << "the later glyph outlives the first by its delay";
  // A drawing of a live message: trail bubbles (additive) and the glyph.
  m.AddText(MsgFont(), 512, 380, 0.0f, 1.0f, 0.0f, 1.0f, 0.5f, "A");
  for (int i = 0; i < 10; ++i) m.UpdateAll(0.02f);
  auto quads = Drawn([&] { m.RenderAll(); });
  ASSERT_GE(quads.size(), 2u);
  EXPECT_TRUE(quads.back().alphaBlend);
  EXPECT_FALSE(quads.front().alphaBlend);
}

int g_live = 0;
// Never finishes by itself, so g_live changes only as glyphs are made and freed.
struct Counted : cjMessageObj {
  Counted() { ++g_live; }
  ~Counted() override { --g_live; }
  void Render() override {}
  bool Update(float) override { return false; }
};

TEST_F(MessagesTest, TheThousandAndTwentyFourthGlyphIsDropped) {
  g_live = 0;
  {
    cjMessage m;
    for (int i = 0; i < 1024; ++i) m.AddGlyph(new Counted);
    // Slot 0 is left unused, so 1 to 1023 hold glyphs and the last one handed over is freed at
    // once: AddGlyph owns what it is given even when it has no room.
    EXPECT_EQ(g_live, 1023);
    EXPECT_EQ(m.glyphs[0], nullptr);
    EXPECT_NE(m.glyphs[1023], nullptr);
  }
  EXPECT_EQ(g_live, 0) << "the message frees what it holds";
}

TEST_F(MessagesTest, BannerStatesAndItsOneUpdateSignal) {
  cMessageGo banner;
  EXPECT_FLOAT_EQ(banner.bubbles->Curve(25).keys[0].value, 300) << "as wide as the attention picture";
  EXPECT_FLOAT_EQ(banner.bubbles->Curve(26).keys[0].value, 0);
  EXPECT_TRUE(Drawn([&] { banner.Render(); }).empty()) << "idle";
  banner.Start();
  std::vector<int> seen = {banner.GetState()};
  int updatesInTwo = 0, updates = 0;
  float restStart = -1, t = 0;
  while (banner.GetState() != 0 && updates < 2000) {
    banner.Update(1.0f / 60);
    ++updates;
    t += 1.0f / 60;
    if (banner.GetState() == 2) ++updatesInTwo;
    if (banner.GetState() == 5 && restStart < 0) restStart = t;
    if (banner.GetState() != seen.back()) seen.push_back(banner.GetState());
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 4, 5, 2, 6, 7, 8, 9, 3, 0}));
  // State 2 is the signal and lasts a single update; whoever waits for it has to look after each
  // one.
  EXPECT_EQ(updatesInTwo, 1);
  EXPECT_NEAR(restStart, 0.8, 0.1) << "the attention picture arrives after about 0.8 s";

  // Restarted while running: back below the screen.
  banner.Start();
  while (banner.GetState() != 7) banner.Update(1.0f / 60);
  banner.Start();
  banner.Update(1.0f / 60);
  EXPECT_EQ(banner.GetState(), 4);
  EXPECT_FLOAT_EQ(banner.attY, 820);
  EXPECT_FLOAT_EQ(banner.attAlpha, 0);
}

TEST_F(MessagesTest, BannerDrawsThreeAdditiveGlowsUnderTheGo) {
  cMessageGo banner;
  banner.Start();
  while (banner.GetState() != 7) banner.Update(1.0f / 60);
  auto quads = Drawn([&] { banner.Render(); });
  ASSERT_GE(quads.size(), 5u);
  EXPECT_TRUE(quads.front().alphaBlend) << "attention";
  const size_t n = quads.size();
  // The top bytes are 0.1, 0.3 and 0.5 of 255, cut to whole numbers: 25, 76 and 127.
  const uint32_t glowColors[] = {0x19FFFFFFu, 0x4CFFFFFFu, 0x7FFFFFFFu};
  float lastWidth = 1e9f;
  for (int i = 0; i < 3; ++i) {
    // Counted from the back, because the number of quads before the glows is not fixed here: the
    // Go is last, at n - 1, and the glows are n - 4 to n - 2.
    const DrawnQuad& q = quads[n - 4 + i];
    EXPECT_FALSE(q.alphaBlend) << "glow " << i;
    EXPECT_EQ(q.color, glowColors[i]) << "glow " << i;
    EXPECT_NEAR(q.CentreX(), 512, 0.01);
    EXPECT_LT(q.Width(), lastWidth) << "each glow tighter than the last";
    lastWidth = q.Width();
  }
  EXPECT_TRUE(quads.back().alphaBlend);
  EXPECT_EQ(quads.back().color, 0xFFFFFFFFu);
  EXPECT_NEAR(quads.back().CentreY(), banner.goY, 1.0);
}

}  // namespace
