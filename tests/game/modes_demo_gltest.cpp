// The demo levels of the hidden-object and memory modes drawn from the demo
// data by the OpenGL device and read back: the items and cards show in their
// scenes, the sail hangs at the right edge with the list written on it.
// NEREON_MODES_SHOT=<folder> also writes the frames there as PNG.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/res/res_mgr.h"
#include "game/app/app_globals.h"
#include "game/modes/hog_mode.h"
#include "game/modes/memory_mode.h"
#include "game/modes/mode_level.h"
#include "game/profile/profile_files.h"
#include "game/scene/aquarium.h"
#include "game/scene/hog_items.h"
#include "support/gl_engine.h"
#include "support/png_maker.h"

namespace {

namespace fs = std::filesystem;

int Light(uint32_t c) { return (((c >> 16) & 255) + ((c >> 8) & 255) + (c & 255)) / 3; }

class ModesDemoGl : public ::testing::Test {
 protected:
  void SetUp() override {
    run = fs::path(NEREON_BINARY_DIR) / "run";
    if (!fs::is_regular_file(run / "levels" / "hog1.lvl")) GTEST_SKIP() << "the build has not made the demo data";
    START_OR_SKIP(g, 1024, 768);
    for (const char* folder : {"", "data", "script", "image", "sound", "levels", "lang", "font"})
      ASSERT_TRUE(g.vorn->AddPack((run / folder).string().c_str(), false)) << folder;
    res = std::make_unique<vornResMgr>("lorvane.vrc");
    g_resMgr = res.get();
    SetProfileDefaults(&g_profile);
    aquarium = std::make_unique<cAquarium>();
    g_aquarium = aquarium.get();
  }
  void TearDown() override {
    if (aquarium) aquarium->Clear();
    g_aquarium = nullptr;
    aquarium.reset();
    g_resMgr = nullptr;
    res.reset();
  }
  std::vector<uint32_t> Frame(cGame* mode, int updates, const char* shot) {
    for (int i = 0; i < updates; ++i) {
      if (mode) mode->UpdateGame(1.0f / 60);
      aquarium->Update(1.0f / 60);
    }
    EXPECT_TRUE(g.vorn->BeginScene(nullptr));
    aquarium->Render();
    g.vorn->EndScene();
    std::vector<uint32_t> px = g.Read();
    if (const char* dir = std::getenv("NEREON_MODES_SHOT")) {
      std::vector<uint32_t> opaque(px);
      for (uint32_t& p : opaque) p |= 0xFF000000u;
      const auto png = testpng::Make(g.width, g.height, opaque, testpng::Kind::Rgb);
      std::ofstream(fs::path(dir) / shot, std::ios::binary)
          .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
    return px;
  }
  // Pixels that differ between two frames inside a box.
  int Changed(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += g.At(a, x, y) != g.At(b, x, y);
    return n;
  }

  fs::path run;
  GlEngine g;
  std::unique_ptr<vornResMgr> res;
  std::unique_ptr<cAquarium> aquarium;
};

TEST_F(ModesDemoGl, HiddenObjectLevelShowsItsItemsAndTheSailList) {
  // The level's own facts, read with the mode's level reader.
  std::ifstream in(run / "levels" / "hog1.lvl", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto file = std::make_unique<HogLevelFile>();
  ASSERT_TRUE(ParseHogLevel("hog1.lvl", text.data(), static_cast<int>(text.size()), file.get()));
  std::set<std::string> names;
  for (int i = 0; i < file->itemCount; ++i) names.insert(file->items[i].name);
  ASSERT_GT(file->itemCount, static_cast<int>(names.size())) << "a name listed twice merges into one line";

  g_profile.hogTutorialStep = 9;
  cHOG hog;
  ASSERT_TRUE(hog.LoadLevel("hog1"));
  ASSERT_STREQ(g_profile.scene, file->header.scene);
  EXPECT_EQ(g_profile.timeBudget, file->header.timeBudgetMs);
  ASSERT_EQ(hog.ListSize(), static_cast<int>(names.size()));
  // The scene as the game screen builds it: loaded, then the level's items.
  aquarium->Load(file->header.scene);
  const auto bare = Frame(nullptr, 1, "hog_bare.png");
  hog.LoadLevel("hog1");
  aquarium->Add(&hog);
  hog.Show();
  const auto shown = Frame(&hog, 60, "hog1.png");
  // The items show about their places; a few may hide behind the decor.
  int items = 0, seen = 0;
  for (int i = 0; i < aquarium->Objects().Count(); ++i) {
    auto* item = dynamic_cast<HOGObj*>(aquarium->Objects()[i]);
    if (!item) continue;
    ++items;
    vornVec3 b, p;
    item->GetBounds(b);
    item->GetPosition(p);
    const int x0 = std::max(0, static_cast<int>(b.x)), x1 = std::min(1024, static_cast<int>(b.y));
    const int y0 = std::max(0, static_cast<int>(p.y - b.z / 2)), y1 = std::min(768, static_cast<int>(p.y + b.z / 2));
    seen += Changed(bare, shown, x0, y0, x1, y1) > (x1 - x0) * (y1 - y0) / 10;
  }
  EXPECT_EQ(items, file->itemCount);
  EXPECT_GE(seen, file->itemCount * 7 / 10);
  // The sail: light canvas right of the mast, brown writing on it.
  EXPECT_GT(Light(g.At(shown, 1000, 240)), 150);
  int ink = 0;
  for (int y = 80; y < 104; ++y)
    for (int x = 862; x < 1020; ++x) {
      const uint32_t c = g.At(shown, x, y);
      ink += Light(c) < 120 && ((c >> 16) & 255) > (c & 255);
    }
  EXPECT_GT(ink, 40) << "the first name";
  aquarium->Clear();  // before the mode goes
}

TEST_F(ModesDemoGl, MemoryLevelShowsItsCards) {
  cMemoryGame memory;
  aquarium->Load("reef");
  const auto bare = Frame(nullptr, 1, "memory_bare.png");
  ASSERT_TRUE(memory.LoadLevel("memory1"));
  ASSERT_STREQ(g_profile.scene, "reef");
  aquarium->Add(&memory);
  memory.Show();
  const auto shown = Frame(&memory, 60, "memory1.png");
  int cards = 0;
  for (int i = 0; i < aquarium->Objects().Count(); ++i) {
    auto* card = dynamic_cast<OysterMiniObj*>(aquarium->Objects()[i]);
    if (!card) continue;
    ++cards;
    vornVec3 p;
    card->GetPosition(p);
    const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
    EXPECT_GT(Changed(bare, shown, x - 30, y - 30, x + 30, std::min(768, y + 10)), 600) << p.x;
  }
  EXPECT_EQ(cards, 8);
  // Two cards opened (the mode hidden, so it leaves them open) show their
  // pictures over the shells.
  memory.Hide();
  std::vector<OysterMiniObj*> open;
  for (int i = 0; i < aquarium->Objects().Count(); ++i)
    if (auto* card = dynamic_cast<OysterMiniObj*>(aquarium->Objects()[i]); card && open.size() < 4) open.push_back(card);
  for (OysterMiniObj* card : open) card->SetState(5);
  const auto opened = Frame(&memory, 40, "memory_open.png");
  for (OysterMiniObj* card : open) {
    EXPECT_EQ(card->GetState(), 7);
    vornVec3 p;
    card->GetPosition(p);
    const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
    EXPECT_GT(Changed(shown, opened, x - 20, y - 70, x + 20, y - 20), 300) << p.x;
  }
  aquarium->Clear();
}

}  // namespace
