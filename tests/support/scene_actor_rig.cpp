/*
 * Builds a throwaway resource pack in a temporary folder and runs the engine on it, so that
 * character drawing can be compared quad by quad. SetUp writes the files first, then starts the
 * engine, adds the folder as a pack and loads the script from it, since each stage needs the one
 * before; TearDown undoes this in reverse. Capture turns the device's recorded vertices into
 * quads, and the input helpers pass messages straight to the engine's window procedure, without a
 * queue.
 */
#include "support/scene_actor_rig.h"

#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/draw/gfx_records.h"
#include "engine/draw/sprite.h"
#include "engine/particles/particle_params.h"
#include "engine/res/res_mgr.h"
#include "game/app/app_globals.h"
#include "platform/window.h"
#include "support/png_maker.h"

namespace {

// Frames sit in four columns of one row and then repeat, so a long animation still fits a 256
// pixel page: with w = 50, frame 5 starts at x = 50 and the rightmost edge is 3 * 50 + 50 = 200.
std::string VafText(const char* page, int frames, int w, int h, int hotX, int hotY, const char* extra) {
  std::string s = "ANIMATION {\n  TEXTURE = \"" + std::string(page) + "\"\n  HOTSPOT = " + std::to_string(hotX) +
                  ", " + std::to_string(hotY) + "\n  FRAMES = " + std::to_string(frames) + " " + extra + "\n";
  for (int i = 0; i < frames; ++i)
    s += "  RECT = 0, 0, 0, " + std::to_string((i % 4) * w) + ", 0, " + std::to_string(w) + ", " + std::to_string(h) +
         "\n";
  return s + "}\n";
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void WriteText(const std::string& path, const std::string& text) {
  WriteFile(path, std::vector<uint8_t>(text.begin(), text.end()));
}

}  // namespace

void SceneActorRig::SetUp() {
  // A writable array, because mkdtemp replaces the X's in place.
  char dir[] = "/tmp/nereon_actors_XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  folder = dir;
  const std::vector<uint32_t> white(256u * 128u, 0xFFFFFFFFu);
  WriteFile(folder + "/hero0.png", testpng::Make(256, 128, white));
  WriteFile(folder + "/parts.png", testpng::Make(256, 128, white));
  WriteText(folder + "/irvia0.vaf", VafText("hero", 4, 60, 80, 30, 40, "FPS = 8 MODE = LOOP"));
  WriteText(folder + "/irvia1.vaf", VafText("hero", 35, 50, 50, 20, 25, "FPS = 10 MODE = LOOP"));
  WriteText(folder + "/irvia2.vaf", VafText("hero", 40, 50, 50, 20, 25, "FPS = 40 MODE = FWD"));
  WriteText(folder + "/irvia3.vaf", VafText("hero", 4, 50, 50, 20, 25, "FPS = 10 MODE = LOOP"));
  vornParticleParams p;
  p.emission = 100;
  p.lifetime = -1.0f;
  p.lifeMin = p.lifeMax = 1.0f;
  p.sizeBirth = p.sizeDeath = 1.0f;
  std::vector<uint8_t> psi;
  WriteParticleParams(p, &psi);
  WriteFile(folder + "/bubbles1.psi", psi);
  std::string script =
      "VAF irvia0 { FILENAME = \"irvia0.vaf\" }\n"
      "VAF irvia1 { FILENAME = \"irvia1.vaf\" }\n"
      "VAF irvia2 { FILENAME = \"irvia2.vaf\" }\n"
      "VAF irvia3 { FILENAME = \"irvia3.vaf\" }\n"
      "TEXTURE t_parts { FILENAME = \"parts.png\" }\n"
      "SPRITE fish_shadow { TEXTURE = t_parts RECT = 0, 100, 32, 8 HOTSPOT = 16, 4 }\n"
      "SPRITE bubble { TEXTURE = t_parts RECT = 0, 64, 8, 8 HOTSPOT = 4, 4 }\n";
  // The four crab sprites take x = 0, 32, 64 and 96, which fills the page up to 128, where the
  // animations begin.
  int column = 0;
  for (const char* name : {"crab_telo", "crab_pancyr", "crab_eye1", "crab_eye2"})
    script += "SPRITE " + std::string(name) + " { TEXTURE = t_parts RECT = " + std::to_string(32 * column++) +
              ", 0, 32, 32 HOTSPOT = 16, 16 }\n";
  int row = 0;
  for (const char* name : {"crab_smile1", "crab_smile2", "crab_smile3", "crab_morganie1", "crab_walk1", "crab_walk2",
                           "crab_claw1", "crab_claw2", "crab_claw3", "crab_claw4"}) {
    // Names are compared by content, as these are C strings. The three listed here play once; the
    // others loop.
    const bool once = !std::strcmp(name, "crab_claw1") || !std::strcmp(name, "crab_claw2") ||
                      !std::strcmp(name, "crab_morganie1");
    // Two animations share a 16 pixel band, at x = 128 and 192. The last one, row 9, gets x = 192
    // and y = 64, and its four frames end exactly at the page edge: 192 + 4 * 16 = 256.
    script += "ANIMATION " + std::string(name) + " { TEXTURE = t_parts RECT = " + std::to_string(128 + (row % 2) * 64) +
              ", " + std::to_string(16 * (row / 2)) + ", 16, 16 HOTSPOT = 8, 8 FRAMES = 4 FPS = 10 MODE = " +
              (once ? "FWD" : "LOOP") + " }\n";
    ++row;
  }
  WriteText(folder + "/actors_test.vrc", script);

  e.hs.clock.readCostUs = 0;  // the tick timers read the clock; keep it still
  ASSERT_TRUE(e.Start());
  ASSERT_TRUE(e.vorn->AddPack(folder.c_str(), false));
  res = std::make_unique<vornResMgr>("actors_test.vrc");
  ASSERT_GT(res->EntryCount(), 0);
  g_resMgr = res.get();
}

void SceneActorRig::TearDown() {
  // The global is a borrowed pointer to what res owns, so it is cleared before the manager is
  // destroyed, and the manager goes before its pack.
  g_resMgr = nullptr;
  res.reset();
  if (!folder.empty()) e.vorn->DropPack(folder.c_str());
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}

// Gives an empty list when the scene cannot begin. The log is cleared after BeginScene and read
// after EndScene, so it holds what was submitted from the callback up to the end of the scene.
std::vector<RecordedQuad> SceneActorRig::Capture(const std::function<void()>& draw) {
  std::vector<RecordedQuad> out;
  if (!e.vorn->BeginScene(nullptr)) return out;
  e.device()->ClearLog();
  draw();
  e.vorn->EndScene();
  for (const platform::headless::RecordedDraw& d : e.device()->draws) {
    const size_t n = d.vertices.size() / sizeof(vornVertex);
    // Every four vertices in a row count as one quad and a shorter tail is ignored: 10 vertices
    // give two quads.
    for (size_t q = 0; q + 4 <= n; q += 4) {
      RecordedQuad rq;
      rq.texture = d.state.texture;
      std::memcpy(rq.v, d.vertices.data() + q * sizeof(vornVertex), sizeof rq.v);
      out.push_back(rq);
    }
  }
  return out;
}

// Null for a missing sprite or one without a texture, the same value a quad drawn without a
// texture carries.
const void* SceneActorRig::TextureOf(const vornSprite* sprite) {
  return sprite && sprite->GetTexture() ? sprite->GetTexture()->gpu : nullptr;
}

void SceneActorRig::PressKey(int vk) {
  platform::Message m;
  m.kind = platform::MessageKind::KeyDown;
  m.key = vk;
  e.vorn->EngineWindowProc(m);
  m.kind = platform::MessageKind::KeyUp;
  e.vorn->EngineWindowProc(m);
}

void SceneActorRig::MoveMouse(int x, int y) {
  platform::Message m;
  m.kind = platform::MessageKind::MouseMove;
  m.x = x;
  m.y = y;
  e.vorn->EngineWindowProc(m);
}

void SceneActorRig::NextFrame() { e.vorn->ClearFrameInput(); }

// Texture and colour must match exactly. The checks are non-fatal, so one call reports all corners
// that differ, with the trace giving the corner's index.
void ExpectSameQuad(const RecordedQuad& actual, const RecordedQuad& expected) {
  EXPECT_EQ(actual.texture, expected.texture);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(actual.v[i].x, expected.v[i].x, 1e-3);
    EXPECT_NEAR(actual.v[i].y, expected.v[i].y, 1e-3);
    EXPECT_NEAR(actual.v[i].u, expected.v[i].u, 1e-5);
    EXPECT_NEAR(actual.v[i].v, expected.v[i].v, 1e-5);
    EXPECT_EQ(actual.v[i].color, expected.v[i].color);
  }
}
