/*
 * Builds the resource set for the game's GUI tests and reads back what was drawn. SetUp lets
 * GuiRig prepare the engine and its temporary folder, writes generated pictures, fonts, effects
 * and a script into that folder, then loads the script and publishes the manager through g_resMgr.
 * Drawn runs a callback inside one scene and turns the device's recorded vertices into quads with
 * bounds. TearDown undoes the steps in reverse, as the manager depends on the engine below it.
 */
#include "support/game_gui_rig.h"

#include <cstring>
#include <fstream>
#include <string>

#include "engine/core/vorn_impl.h"
#include "engine/draw/batch_types.h"
#include "engine/draw/vfnt_format.h"
#include "engine/particles/effect_definition.h"
#include "engine/particles/particle_params.h"
#include "engine/res/res_mgr.h"
#include "game/app/app_globals.h"
#include "game/profile/profile_files.h"
#include "support/png_maker.h"
#include "support/sound_fixtures.h"

using platform::headless::RecordedDraw;

namespace {

// Opaque white throughout. Casting w before multiplying keeps the pixel count in size_t instead of
// int.
std::vector<uint8_t> Png(int w, int h) {
  return testpng::Make(w, h, std::vector<uint32_t>(static_cast<size_t>(w) * h, 0xFFFFFFFFu));
}

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

std::vector<uint8_t> Effect(int maxParticles) {
  vornEffectDefinition def;
  // Has to come first: the lines below change only chosen fields and the first key of some curves,
  // and leave the rest at the defaults.
  SetEffectDefaults(&def);
  def.lifetime = -1.0f;
  def.loop = 1;
  // Narrowed to 16 bits, so the argument must not exceed 32767.
  def.maxParticles = static_cast<int16_t>(maxParticles);
  def.spawnShape = SPAWN_RECT;
  def.blend = 0;
  def.curves[CURVE_EMISSION].keys[0].value = 30.0f;
  def.curves[CURVE_LIFE_MIN].keys[0].value = 0.5f;
  def.curves[CURVE_LIFE_MAX].keys[0].value = 0.5f;
  def.curves[CURVE_SIZE].keys[0].value = 0.2f;
  def.curves[CURVE_SIZE_FACTOR].keys[0].value = 1.0f;
  def.curves[CURVE_ALPHA].keys[0].value = 255.0f;
  def.curves[CURVE_AREA_WIDTH].keys[0].value = 10.0f;
  def.curves[CURVE_AREA_HEIGHT].keys[0].value = 10.0f;
  def.curves[CURVE_COLOR].SetColorAt(0, 0xFFFFFF);
  std::vector<uint8_t> out;
  WriteEffectDefinition(def, 11, &out);
  return out;
}

std::string Script() {
  std::string s =
      "TEXTURE kittex { FILENAME = \"kit.png\" }\n"
      "TEXTURE kitbubbles { FILENAME = \"bubbles.png\" }\n"
      "ANIMATION bubbles { TEXTURE = kitbubbles RECT = 0, 0, 64, 64 HOTSPOT = 32, 32 FRAMES = 1 }\n"
      "FONT sevilla_decor { FILENAME = \"kitfont.fnt\" }\n"
      "SPRITE guiDialog { TEXTURE = kittex RECT = 0, 0, 400, 200 HOTSPOT = 20, 180 }\n"
      "SPRITE guiResult { TEXTURE = kittex RECT = 0, 200, 720, 500 }\n"
      "SPRITE CupBronze { TEXTURE = kittex RECT = 0, 700, 160, 180 HOTSPOT = 0, 0 }\n"
      "SPRITE CupSilver { TEXTURE = kittex RECT = 160, 700, 160, 180 HOTSPOT = 0, 0 }\n"
      "SPRITE CupGold { TEXTURE = kittex RECT = 320, 700, 160, 180 HOTSPOT = 0, 0 }\n"
      "SPRITE go { TEXTURE = kittex RECT = 480, 700, 200, 100 HOTSPOT = 100, 50 }\n"
      "SPRITE attention { TEXTURE = kittex RECT = 680, 700, 300, 80 HOTSPOT = 150, 40 }\n";
  const char* kinds[] = {"Ok", "Yes", "No", "Close", "Create", "Delete", "Next", "Prev", "HSel", "Details", "Timed",
                         "Untimed"};
  // Runs over all 24 button pictures, two for each of the twelve kinds, and picks the cell in the
  // sheet.
  int at = 0;
  for (const char* k : kinds) {
    for (int n = 1; n <= 2; ++n, ++at) {
      // Six cells to a row, starting at x 400 beside guiDialog. Next2 has at = 13, so x is 400 + 1
      // * 100 = 500 and y is 2 * 40 = 80. The last row ends at y 160, above guiResult at 200.
      s += "SPRITE guiButton" + std::string(k) + std::to_string(n) + " { TEXTURE = kittex RECT = " +
           std::to_string(400 + (at % 6) * 100) + ", " + std::to_string((at / 6) * 40) + ", 100, 40 }\n";
    }
  }
  // The name has a fixed 0 before the number, so this works for single digits only. Each page
  // starts 100 further right, so page 3 starts at x 200 and can be told apart by its texture
  // coordinates.
  for (int p = 1; p <= 8; ++p)
    s += "SPRITE PuzzleHelp0" + std::to_string(p) + " { TEXTURE = kittex RECT = " + std::to_string((p - 1) * 100) +
         ", 900, 410, 300 HOTSPOT = 0, 0 }\n";
  s +=
      "TEXT BronzeCup \"Bronze\"\nTEXT SilverCup \"Silver\"\nTEXT GoldCup \"Gold\"\n"
      "TEXT LevelNr \"Level\"\nTEXT LevelScore \"Score\"\nTEXT TotalScore \"Total\"\n"
      "TEXT LevelTime2 \"Time\"\nTEXT TimeBonus \"Bonus\"\n"
      "TEXT TimeRecord \"New time record\"\nTEXT NoTimeRecord \"Best time\"\n"
      "TEXT ScoreRecord \"New score record\"\nTEXT NoScoreRecord \"Best score\"\n"
      "TEXT AchieveDolphin \"Dolphin\"\nTEXT AchieveSeahorse \"Seahorse\"\n"
      "TEXT AchieveSeastar \"Seastar\"\nTEXT AchieveTurtle \"Turtle\"\n"
      "TEXT AchieveTOP10 \"Top %i\"\n";
  return s;
}

}  // namespace

void GameGuiRig::SetUp() {
  GuiRig::SetUp();
  // An ASSERT in the base SetUp returns only from that function. Without this check the code would
  // go on with no folder or engine.
  if (HasFatalFailure()) return;
  std::map<std::string, std::vector<uint8_t>> files;
  files["kit.png"] = Png(1024, 1200);
  files["particles.png"] = Png(64, 96);
  files["kitfont.png"] = Png(512, 32);
  vornVfntFile font;
  int x = 0;
  // Lays the glyphs side by side on one row by moving x on by each width: 'A' is at 0, 'B' at 10
  // and 'a' at 260. The order of the calls below therefore decides the positions.
  auto glyph = [&](int c, int w, int pre, int post) {
    font.glyphs[static_cast<size_t>(c)] = {x, 0, w, 20, pre, post};
    x += w;
  };
  for (int c = 'A'; c <= 'Z'; ++c) glyph(c, 10, 2, 1);
  for (int c = 'a'; c <= 'z'; ++c) glyph(c, 10, 2, 1);
  for (int c = '0'; c <= '9'; ++c) glyph(c, 8, 1, 1);
  glyph(':', 8, 1, 1);
  glyph('.', 8, 1, 1);
  glyph('?', 10, 0, 0);
  glyph(' ', 5, 0, 0);
  files["kitfont.fnt"] = WriteVfntFile(font);
  files["bubbles2.psfv"] = Effect(20);
  files["particle3.psfv"] = Effect(50);
  vornParticleParams psi;
  psi.emission = 100;
  psi.lifetime = -1.0f;
  psi.lifeMin = psi.lifeMax = 0.5f;
  psi.sizeBirth = psi.sizeDeath = 1.0f;
  psi.colorBirth = psi.colorDeath = vornColor{1.0f, 1.0f, 1.0f, 1.0f};
  std::vector<uint8_t> block;
  WriteParticleParams(psi, &block);
  files["statistic.psi"] = block;
  files["statistic.wav"] = soundtest::MakeWav(1, 16, 22050, 2205);
  files["kit_test.vrc"] = Bytes(Script());
  // Must finish before the manager is made, because the manager loads the script from this folder.
  // The script's bubbles.png is not in this map; GuiRig has already written it.
  for (const auto& [name, bytes] : files) {
    std::ofstream out(folder + "/" + name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  kit = std::make_unique<vornResMgr>("kit_test.vrc");
  // The script defines well over 40 entries, so a lower count means part of it was not taken in.
  // On failure g_resMgr stays unset.
  ASSERT_GT(kit->EntryCount(), 40);
  // Borrowed: kit remains the owner.
  g_resMgr = kit.get();
  // The profile and save table are globals, so they are reset to keep one test's changes out of
  // the next.
  SetProfileDefaults(&g_profile);
  SetSaveTableDefaults(&g_saveTable);
}

void GameGuiRig::TearDown() {
  // Cleared before kit is destroyed, so the global does not point at a dead manager. The base then
  // releases the engine and deletes the folder.
  g_resMgr = nullptr;
  kit.reset();
  GuiRig::TearDown();
}

// A failure marks the test as failed and leaves this helper, but the calling test body carries on.
void GameGuiRig::OpenSound() { ASSERT_TRUE(e->OpenSound()); }

std::vector<DrawnQuad> GameGuiRig::Drawn(const std::function<void()>& draw) {
  std::vector<DrawnQuad> out;
  auto* dev = devices.device;
  // Without a device or an open scene the callback is not run and the list is empty.
  if (!dev || !e->BeginScene(nullptr)) return out;
  // Cleared after BeginScene, so that earlier draws are left out.
  dev->ClearLog();
  draw();
  e->EndScene();
  for (const RecordedDraw& d : dev->draws) {
    if (d.source != RecordedDraw::Source::StreamQuads) continue;
    // Steps by whole quads; a remainder of fewer than four vertices is ignored.
    for (size_t at = 0; at + 4 * sizeof(vornVertex) <= d.vertices.size(); at += 4 * sizeof(vornVertex)) {
      vornVertex v[4];
      // Copied out because the log holds raw bytes, which should not be read in place as vertices.
      std::memcpy(v, d.vertices.data() + at, sizeof v);
      // The bounds start as the point at corner 0 and the loop widens them. Corners (10, 20),
      // (110, 20), (110, 60) and (10, 60) give x 10 to 110 and y 20 to 60.
      DrawnQuad q{v[0].x, v[0].y, v[0].x, v[0].y, v[0].color, v[0].u, v[0].v, d.state.inverseSourceAlpha};
      for (const vornVertex& c : v) {
        q.x1 = std::min(q.x1, c.x);
        q.y1 = std::min(q.y1, c.y);
        q.x2 = std::max(q.x2, c.x);
        q.y2 = std::max(q.y2, c.y);
      }
      out.push_back(q);
    }
  }
  return out;
}
