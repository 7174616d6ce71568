#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/res/res_mgr.h"

namespace {

// The resource script read through the real engine's packs from a folder.
TEST(ResourcePacks, ScriptsAndIncludesComeFromThePacks) {
  char dir[] = "/tmp/nereon_res_XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  auto write = [&](const char* name, const char* text) {
    FILE* f = std::fopen((std::string(dir) + "/" + name).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs(text, f);
    std::fclose(f);
  };
  write("lorvane.vrc", "TEXT title \"Nereon\"\nINCLUDE \"more.vrc\"\nINCLUDE \"lorvane.vrc\"\n");
  write("more.vrc", "TEXT greeting \"Hello\\nthere\"\n");
  c_VORN* engine = AcquireEngine(1);
  ASSERT_NE(engine, nullptr);
  ASSERT_TRUE(engine->AddPack(dir, false));
  {
    vornResMgr mgr("lorvane.vrc");
    EXPECT_EQ(mgr.EntryCount(), 2);
    EXPECT_STREQ(mgr.GetText("title"), "Nereon");
    EXPECT_STREQ(mgr.GetText("greeting"), "Hello \nthere");
  }
  engine->DropPack(dir);
  engine->Release();
  std::remove((std::string(dir) + "/lorvane.vrc").c_str());
  std::remove((std::string(dir) + "/more.vrc").c_str());
  rmdir(dir);
}

}  // namespace
