// The hiscore table a first run rebuilds from the demo data's texts, read
// through the real packs and resource manager: every record is there and can
// be beaten, the Top 10 runs best first, and a new profile gets a name.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/res/res_mgr.h"
#include "game/profile/profile_files.h"

namespace fs = std::filesystem;

namespace {

vornResMgr* g_texts = nullptr;
const char* DataText(const char* key) { return g_texts->GetText(key); }

class DemoRecords : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path run = fs::path(NEREON_BINARY_DIR) / "run";
    ASSERT_TRUE(fs::exists(run / "lorvane.vrc")) << "build the demo data first";
    char tmpl[] = "/tmp/nereon-records-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    m_share = tmpl;
    if (const char* old = std::getenv("XDG_DATA_HOME")) m_oldXdg = old;
    setenv("XDG_DATA_HOME", m_share.c_str(), 1);
    m_engine = AcquireEngine(1);
    ASSERT_NE(m_engine, nullptr);
    // The application's packs, in its order.
    m_engine->AddPack(run.c_str(), false);
    for (const char* folder : {"data", "sound", "script", "levels", "image", "lang", "font"})
      m_engine->AddPack((run / folder).c_str(), false);
    m_texts = new vornResMgr("lorvane.vrc");
    g_texts = m_texts;
    SetProfileTextSource(&DataText);
    g_profile = UserProfile{};
    g_saveTable = SaveTable{};
  }
  void TearDown() override {
    SetProfileTextSource(nullptr);
    g_texts = nullptr;
    delete m_texts;
    if (m_engine) m_engine->Release();
    if (m_oldXdg) {
      setenv("XDG_DATA_HOME", m_oldXdg->c_str(), 1);
    } else {
      unsetenv("XDG_DATA_HOME");
    }
    fs::remove_all(m_share);
  }

  c_VORN* m_engine = nullptr;
  vornResMgr* m_texts = nullptr;
  fs::path m_share;
  std::optional<std::string> m_oldXdg;
};

TEST_F(DemoRecords, FirstRunTableHoldsEveryRecordBestFirst) {
  LoadUserData();
  ASSERT_EQ(g_saveTable.currentSlot, -1);
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE("Top 10 row " + std::to_string(i + 1));
    EXPECT_GT(g_saveTable.top10Score[i], 0);
    if (i > 0) {
      EXPECT_LT(g_saveTable.top10Score[i], g_saveTable.top10Score[i - 1]);
    }
    EXPECT_NE(g_saveTable.top10Name[i][0], '\0');
  }
  for (int j = 0; j < 80; ++j) {
    SCOPED_TRACE("level " + std::to_string(j + 1));
    EXPECT_GT(g_saveTable.bestScore[j], 0);
    EXPECT_NE(g_saveTable.bestScoreName[j][0], '\0');
    // A table time of 0 could never be beaten: only a smaller time replaces it.
    EXPECT_GT(g_saveTable.bestTime[j], 0.0f);
    EXPECT_NE(g_saveTable.bestTimeName[j][0], '\0');
  }
  // No slot yet: the profile has no name, and nothing was written.
  EXPECT_EQ(g_profile.name[0], '\0');
  EXPECT_FALSE(fs::exists(m_share / "Lorvane" / "user.cfg"));

  ResetUserProfile();
  EXPECT_NE(g_profile.name[0], '\0');
  EXPECT_STREQ(g_profile.name, m_texts->GetText("Emptily"));
}

}  // namespace
