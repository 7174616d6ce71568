// The match-3 demo data, read through the real packs and resource manager:
// the board's animations have the frames, modes and hot spots the board and
// effects rely on, the one-shot animations end on an empty frame, the
// playable tile is see-through glass, and every demo level loads.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/draw/animation.h"
#include "engine/res/res_items.h"
#include "engine/res/res_mgr.h"
#include "game/match3/level_file.h"
#include "platform/image/png_reader.h"

namespace fs = std::filesystem;

namespace {

// Checks the built match-3 demo data by loading it through the real engine packs and resource
// manager. Each test gets its own engine and manager: SetUp adds the build's run folders as packs
// and then loads the resource script, and TearDown undoes this in the opposite order. The tests
// look a resource up by kind and name, follow its texture name to a PNG in the packs, decode it
// and measure the alpha of single frames. Level files come from the same packs as raw text and go
// straight to the level parser.
class Match3Data : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path run = fs::path(NEREON_BINARY_DIR) / "run";
    // A failure here returns before the engine is acquired. GoogleTest then skips the test body
    // but still runs TearDown, which therefore has to cope with null members.
    ASSERT_TRUE(fs::exists(run / "lorvane.vrc")) << "build the demo data first";
    m_engine = AcquireEngine(1);
    ASSERT_NE(m_engine, nullptr);
    m_engine->AddPack(run.c_str(), false);
    for (const char* folder : {"data", "sound", "script", "levels", "image", "lang", "font"})
      m_engine->AddPack((run / folder).c_str(), false);
    // The manager is given a bare file name, so the packs must be in place before it is
    // constructed.
    m_res = new vornResMgr("lorvane.vrc");
  }
  void TearDown() override {
    // The manager goes first, while the engine and packs it was built on still exist.
    delete m_res;
    if (m_engine) {
      m_engine->DropAllPacks();
      m_engine->Release();
    }
  }
  // Returns the first entry that matches both kind and name, or null. Callers cast the result to
  // the struct of the kind they asked for, so the kind and the cast must agree.
  const RES_ITEM* Find(int kind, const std::string& name) const {
    for (int i = 0; i < m_res->EntryCount(); ++i) {
      const RES_ITEM* e = m_res->Entry(i);
      if (e->kind == kind && name == e->name) return e;
    }
    return nullptr;
  }
  std::string ReadPack(const std::string& name) {
    int size = 0;
    char* bytes = m_engine->ReadPackFile(name.c_str(), &size);
    // The bytes are copied so that the engine's buffer can be freed before returning. A missing
    // file and an empty one both come back as an empty string.
    std::string out = bytes && size > 0 ? std::string(bytes, static_cast<size_t>(size)) : std::string();
    if (bytes) m_engine->FreePackFile(bytes);
    return out;
  }
  // The decoded picture of a sprite's texture.
  bool Picture(const RES_SPRITE* s, platform::image::Image* out) {
    const auto* t = static_cast<const RES_TEXTURE*>(Find(RES_KIND_TEXTURE, s->textureName));
    if (!t) return false;
    const std::string png = ReadPack(t->file);
    return platform::image::DecodePng(reinterpret_cast<const uint8_t*>(png.data()), png.size(), out);
  }
  // The largest alpha inside frame n, placed by the animation's row rule.
  static int MaxAlpha(const platform::image::Image& img, const RES_ANIMATION* a, int n) {
    const int w = static_cast<int>(a->rectW), h = static_cast<int>(a->rectH);
    int x = static_cast<int>(a->rectX) + n * w, y = static_cast<int>(a->rectY);
    // A frame that would cross the right edge moves to a later row, and those rows start at x = 0,
    // not at rectX. With a texture 128 wide, 64-pixel frames and rectX = 64, only frame 0 fits the
    // first row; frame 1 gives first = 1 and rest = 0, so it lands at x = 0, one row down.
    if (x + w > img.width) {
      const int columns = img.width / w, first = (img.width - static_cast<int>(a->rectX)) / w, rest = n - first;
      x = (rest % columns) * w;
      y += (rest / columns + 1) * h;
    }
    int best = 0;
    for (int j = y; j < y + h && j < img.height; ++j)
      for (int i = x; i < x + w && i < img.width; ++i)
        best = std::max(best, static_cast<int>(img.pixels[static_cast<size_t>(j) * img.width + i] >> 24));
    return best;
  }

  c_VORN* m_engine = nullptr;
  vornResMgr* m_res = nullptr;
};

TEST_F(Match3Data, BoardAnimationsHaveTheirFramesModesAndHotSpots) {
  // Still animations are checked only for frame count, size and hot spot. Loop also needs the loop
  // flag and a positive frame rate; Once needs the flag clear, a positive rate and an empty last
  // frame.
  enum Play { Still, Loop, Once };
  struct Want {
    const char* name;
    int minFrames;
    Play play;
  } wants[] = {
      {"aniGmap", 47, Still},       {"aniGold", 2, Still},         {"aniKamni", 5, Still},
      {"aniChain", 3, Still},       {"aniBlesk1", 2, Once},        {"aniSelect", 1, Loop},
      {"aniArrow", 1, Loop},        {"aniRom", 2, Loop},           {"aniSplash", 2, Once},
      {"aniBox", 2, Still},         {"aniStar", 2, Loop},          {"seaurchin_black", 2, Loop},
      {"seaurchin_blue", 2, Loop},  {"seaurchin_violet", 2, Loop}, {"aniUstrica", 2, Loop},
      {"bomb", 2, Loop},            {"clock", 2, Loop},            {"groza", 2, Loop},
      {"aniSijanie", 2, Once},      {"aniLihting", 1, Loop},
  };
  for (const Want& w : wants) {
    SCOPED_TRACE(w.name);
    const auto* a = static_cast<const RES_ANIMATION*>(Find(RES_KIND_ANIMATION, w.name));
    ASSERT_NE(a, nullptr);
    EXPECT_GE(a->frames, w.minFrames);
    // Cell-sized with the hot spot at the centre (the arrow turns about it).
    EXPECT_EQ(a->rectW, 64.0f);
    EXPECT_EQ(a->rectH, 64.0f);
    EXPECT_EQ(a->hotX, 32.0f);
    EXPECT_EQ(a->hotY, 32.0f);
    if (w.play == Loop) EXPECT_NE(a->mode & VORN_ANIM_LOOP, 0);
    if (w.play == Once) {
      // It must stop by itself, and it keeps drawing its last frame.
      EXPECT_EQ(a->mode & VORN_ANIM_LOOP, 0);
      EXPECT_GT(a->fps, 0.0f);
      platform::image::Image img;
      ASSERT_TRUE(Picture(a, &img));
      EXPECT_EQ(MaxAlpha(img, a, a->frames - 1), 0);
      // An animation with nothing in it would also end on an empty frame, so some earlier frame
      // has to reach an alpha above 100.
      int shown = 0;
      for (int n = 0; n + 1 < a->frames; ++n) shown = std::max(shown, MaxAlpha(img, a, n));
      EXPECT_GT(shown, 100);
    }
    if (w.play != Still) EXPECT_GT(a->fps, 0.0f);
  }
  // The bolt hangs from its top centre.
  const auto* bolt = static_cast<const RES_ANIMATION*>(Find(RES_KIND_ANIMATION, "lightning"));
  ASSERT_NE(bolt, nullptr);
  EXPECT_EQ(bolt->hotX, bolt->rectW / 2);
  EXPECT_EQ(bolt->hotY, 0.0f);
  EXPECT_EQ(bolt->rectH, 256.0f);
  for (const char* sprite : {"bombwave", "bombglow", "sprPlus3", "sprPlus5", "sprGold", "sprGoldIce"}) {
    const auto* s = static_cast<const RES_SPRITE*>(Find(RES_KIND_SPRITE, sprite));
    ASSERT_NE(s, nullptr) << sprite;
    EXPECT_EQ(s->hotX, s->rectW / 2) << sprite;
    EXPECT_EQ(s->hotY, s->rectH / 2) << sprite;
  }
  for (const char* sound : {"sndWarning", "sndChain", "sndKamni", "sndCoins", "sndGold", "sndMove"})
    EXPECT_NE(Find(RES_KIND_SOUND, sound), nullptr) << sound;
}

TEST_F(Match3Data, PlayableTileIsSeeThroughAndCoversHideTheCell) {
  const auto* gmap = static_cast<const RES_ANIMATION*>(Find(RES_KIND_ANIMATION, "aniGmap"));
  const auto* gold = static_cast<const RES_ANIMATION*>(Find(RES_KIND_ANIMATION, "aniGold"));
  ASSERT_NE(gmap, nullptr);
  ASSERT_NE(gold, nullptr);
  platform::image::Image tiles, covers;
  ASSERT_TRUE(Picture(gmap, &tiles));
  ASSERT_TRUE(Picture(gold, &covers));
  // The glass tile: the scene shows through its middle.
  const int tileAlpha = MaxAlpha(tiles, gmap, 46);
  EXPECT_GT(tileAlpha, 60);
  auto middle = [](const platform::image::Image& img, int x, int y) {
    return static_cast<int>(img.pixels[static_cast<size_t>(y) * img.width + x] >> 24);
  };
  // Finds frame 46 on a plain 64-pixel grid counted from the texture's top left corner, without
  // rectX or rectY. On a sheet 512 wide that is column 6, row 5.
  const int col = 46 % (tiles.width / 64), row = 46 / (tiles.width / 64);
  // Together the two limits keep the sampled pixel's alpha between 41 and 199: neither opaque nor
  // nearly invisible.
  EXPECT_LT(middle(tiles, col * 64 + 40, row * 64 + 40), 200);
  EXPECT_GT(middle(tiles, col * 64 + 40, row * 64 + 40), 40);
  // At rest the gold stands in for the tile: opaque in the middle.
  EXPECT_EQ(middle(covers, static_cast<int>(gold->rectX) + 32, static_cast<int>(gold->rectY) + 32), 255);
}

TEST_F(Match3Data, EveryDemoLevelLoadsWithTheBoardReader) {
  int levels = 0;
  for (const char* name : {"reef1.lvl", "reef2.lvl", "wreck1.lvl", "grotto1.lvl"}) {
    SCOPED_TRACE(name);
    const std::string text = ReadPack(name);
    ASSERT_FALSE(text.empty());
    auto level = std::make_unique<LevelDescription>();
    ASSERT_TRUE(ParseLevel(name, text.data(), static_cast<int>(text.size()), level.get()));
    EXPECT_GT(level->timeBudgetMs, 0);
    // Random and placed pieces count alike here.
    EXPECT_GT(level->pieceCount, 50);
    ++levels;
  }
  EXPECT_EQ(levels, 4);
}

}  // namespace
