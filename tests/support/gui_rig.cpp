/*
 * Runs the real engine's main loop over scripted input, one GuiFrame per frame. SetUp writes a
 * small resource set to a temporary folder, opens a headless window with a recording device and
 * registers the frame and render callbacks. RunFrames injects input from the window's pump hook;
 * GuiRigFrame then updates the manager, stores the id it returns and ends the loop after the last
 * frame. The callbacks reach the rig through g_rig, so only one rig can be active at a time.
 */
#include "support/gui_rig.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/draw/bitmap_font.h"
#include "engine/draw/vfnt_format.h"
#include "engine/gui/gui_manager.h"
#include "engine/particles/effect_definition.h"
#include "engine/res/res_mgr.h"
#include "platform/window.h"
#include "support/png_maker.h"

namespace {

// The engine calls its callbacks without an argument, so they find their rig here. Set at the end
// of SetUp and cleared in TearDown.
GuiRig* g_rig = nullptr;

std::vector<uint8_t> Png(int w, int h, uint32_t argb) {
  return testpng::Make(w, h, std::vector<uint32_t>(static_cast<size_t>(w) * h, argb));
}

std::vector<uint8_t> Text(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

}  // namespace

// Must match the picture sizes made in GuiDataFiles; nothing ties the two together.
std::map<std::string, std::pair<int, int>> GuiDataTextureSizes() {
  return {{"gui.png", {512, 512}}, {"bubbles.png", {64, 64}}, {"edit.png", {512, 32}}};
}

std::map<std::string, std::vector<uint8_t>> GuiDataFiles() {
  std::map<std::string, std::vector<uint8_t>> files;
  files["gui.png"] = Png(512, 512, 0xFFFFFFFFu);
  files["bubbles.png"] = Png(64, 64, 0xFFFFFFFFu);
  files["edit.png"] = Png(512, 32, 0xFFFFFFFFu);

  vornVfntFile font;
  // Cells 10 wide in alphabetical order, so 'c' starts at x 20.
  for (int c = 'a'; c <= 'z'; ++c) font.glyphs[static_cast<size_t>(c)] = {(c - 'a') * 10, 0, 10, 20, 0, 0};
  font.glyphs['?'] = {300, 0, 10, 20, 0, 0};
  font.glyphs['0'] = {320, 0, 0, 20, 0, 0};   // advances nothing
  // The lead of -8 plus the width of 4 moves the pen by -4.
  font.glyphs['1'] = {330, 0, 4, 20, -8, 0};  // advances backwards
  files["edit.fnt"] = WriteVfntFile(font);

  vornEffectDefinition def;
  SetEffectDefaults(&def);
  def.lifetime = 1.0f;
  def.loop = 0;
  def.maxParticles = 40;
  def.spawnShape = SPAWN_RING;
  def.blend = 0;
  def.curves[CURVE_EMISSION].keys[0].value = 200.0f;
  def.curves[CURVE_LIFE_MIN].keys[0].value = 0.5f;
  def.curves[CURVE_LIFE_MAX].keys[0].value = 0.5f;
  def.curves[CURVE_SIZE].keys[0].value = 1.0f;
  def.curves[CURVE_SIZE_FACTOR].keys[0].value = 1.0f;
  def.curves[CURVE_ALPHA].keys[0].value = 255.0f;
  def.curves[CURVE_COLOR].SetColorAt(0, 0xFFFFFF);
  std::vector<uint8_t> psfv;
  WriteEffectDefinition(def, 11, &psfv);
  files["bubbles4.psfv"] = psfv;

  files["gui_test.vrc"] = Text(
      "TEXTURE guitex { FILENAME = \"gui.png\" }\n"
      "TEXTURE bubbletex { FILENAME = \"bubbles.png\" }\n"
      "SPRITE panel { TEXTURE = \"guitex\" RECT = 0, 0, 400, 300 }\n"
      "SPRITE btn1 { TEXTURE = \"guitex\" RECT = 0, 300, 100, 40 }\n"
      "SPRITE btn2 { TEXTURE = \"guitex\" RECT = 100, 300, 100, 40 }\n"
      "SPRITE btn3 { TEXTURE = \"guitex\" RECT = 200, 300, 100, 40 }\n"
      "SPRITE knob { TEXTURE = \"guitex\" RECT = 300, 300, 20, 20 }\n"
      "ANIMATION cursor { TEXTURE = \"guitex\" RECT = 320, 300, 4, 20 FRAMES = 2 FPS = 4 MODE = LOOP }\n"
      "ANIMATION bubbles { TEXTURE = \"bubbletex\" RECT = 0, 0, 64, 64 FRAMES = 1 }\n"
      "FONT edit { FILENAME = \"edit.fnt\" }\n");
  return files;
}

bool GuiRigFrame() {
  GuiRig* r = g_rig;
  // Kept in a local so that the stored id and the callback refer to the frame just updated, before
  // the counter moves on.
  const int frame = r->m_frame;
  r->lastDt = r->e->GetFrameDelta();
  // Without a manager the id is 0, so the result still has one entry per frame.
  const int id = r->m_manager ? r->m_manager->Update(r->lastDt) : 0;
  r->m_ids.push_back(id);
  if (r->m_after) r->m_after(frame, id);
  ++r->m_frame;
  // True ends the loop. With three frames, the third call raises the counter to 3 and stops.
  return r->m_frame >= static_cast<int>(r->m_frames->size());
}

bool GuiRigRender() {
  GuiRig* r = g_rig;
  if (r->e->BeginScene(nullptr)) {
    if (r->m_manager) r->m_manager->Render();
    r->e->EndScene();
  }
  return false;
}

void GuiRig::SetUp() {
  HeadlessTest::SetUp();
  // mkdtemp replaces the X characters in place, so this has to be a writable array.
  char dir[] = "/tmp/nereon_gui_XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  folder = dir;
  for (const auto& [name, bytes] : GuiDataFiles()) {
    std::ofstream out(folder + "/" + name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // Set before the engine is acquired, so that the device it creates later is the recording one.
  hs.services.devices = &devices;
  e = AcquireImpl();
  e->SetState(VORN_WIDTH, 1024);
  e->SetState(VORN_HEIGHT, 768);
  e->SetState(VORN_FULLSCREEN, 0);
  e->SetState(VORN_FRAMERATE, 60);
  e->SetState(VORN_ONFRAME, reinterpret_cast<intptr_t>(&GuiRigFrame));
  e->SetState(VORN_ONRENDER, reinterpret_cast<intptr_t>(&GuiRigRender));
  ASSERT_TRUE(OpenWindowOnly(e));
  // The window exists only after OpenWindowOnly, and its drawable size is set before the device is
  // created on it.
  hs.windows.window->drawableWidth = 1024;
  hs.windows.window->drawableHeight = 768;
  ASSERT_TRUE(e->CreateDevice());
  // The folder has to be a pack before the manager is made, since the script is looked up by bare
  // name.
  ASSERT_TRUE(e->AddPack(folder.c_str(), false));
  m_res = std::make_unique<vornResMgr>("gui_test.vrc");
  ASSERT_GT(m_res->EntryCount(), 0);
  g_rig = this;
}

void GuiRig::TearDown() {
  // The manager goes first, then the resources, then the engine they use.
  m_manager.reset();
  m_res.reset();
  // googletest calls TearDown even after a fatal failure in SetUp, so the engine may not have been
  // acquired.
  if (e) e->Release();
  e = nullptr;
  g_rig = nullptr;
  std::error_code ec;
  // The error_code form does not throw if the folder cannot be removed.
  std::filesystem::remove_all(folder, ec);
  HeadlessTest::TearDown();
}

vornGUIManager& GuiRig::Manager() {
  if (!m_manager) m_manager = std::make_unique<vornGUIManager>();
  return *m_manager;
}

vornGUIManager& GuiRig::FreshManager() {
  // Destroys the old manager before making the new one, so references from earlier Manager calls
  // become invalid.
  m_manager.reset();
  return Manager();
}

vornSprite* GuiRig::Sprite(const char* name) { return m_res->GetSprite(name); }

vornBitmapFont* GuiRig::Font() { return m_res->GetFont("edit"); }

void GuiRig::Inject(const GuiFrame& frame) {
  auto& w = hs.windows;
  for (const GuiInput& in : frame) {
    switch (in.kind) {
      case GuiInput::Move:
        // The position is kept for the button events that follow, also in later frames. A Move to
        // (400, 280) followed by Down presses there.
        mouseX = in.a;
        mouseY = in.b;
        w.InjectMouseMove(mouseX, mouseY);
        break;
      case GuiInput::Down: w.InjectButton(in.a, true, mouseX, mouseY); break;
      case GuiInput::Up: w.InjectButton(in.a, false, mouseX, mouseY); break;
      case GuiInput::Key:
        // Press and release arrive in the same frame, so a key cannot be held across frames this
        // way.
        w.InjectKey(in.a, true, in.mods);
        w.InjectKey(in.a, false, in.mods);
        break;
      case GuiInput::Wheel: w.InjectWheel(in.a); break;
    }
  }
}

std::vector<int> GuiRig::RunFrames(const std::vector<GuiFrame>& frames,
                                   const std::function<void(int, int)>& after) {
  m_ids.clear();
  if (frames.empty()) return m_ids;
  // Points at the caller's vector and is valid only during this call, which is why it is reset
  // below.
  m_frames = &frames;
  m_after = after;
  m_frame = 0;
  m_injected = 0;
  hs.windows.onPump = [this] {
    // The pump may run more than once per frame, so each frame's input goes in once. After frame 0
    // is injected m_injected is 1, and nothing more happens until GuiRigFrame raises m_frame to 1.
    if (m_injected == m_frame && m_frame < static_cast<int>(m_frames->size())) {
      Inject((*m_frames)[static_cast<size_t>(m_frame)]);
      ++m_injected;
    }
  };
  // EXPECT rather than ASSERT, because the cleanup below must still run and ASSERT cannot be used
  // in a function that returns a value.
  EXPECT_TRUE(e->RunMainLoop());
  hs.windows.onPump = nullptr;
  m_frames = nullptr;
  m_after = nullptr;
  return m_ids;
}

void GuiRig::RunQuietFrames(int count, const std::function<void(int)>& each) {
  // Frames without input. The count must not be negative, as the cast would make it huge; zero
  // returns without entering the loop.
  std::vector<GuiFrame> frames(static_cast<size_t>(count));
  RunFrames(frames, [&](int frame, int) { each(frame); });
}
