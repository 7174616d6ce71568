/*
 * Runs the application from start to close while a test acts on it from inside the message pump.
 * SetUp lays out a small data set in a temporary folder, makes it the working directory and points
 * the user data there. The Click helpers turn a widget id into a list of small steps, and Run
 * installs a pump callback that takes at most one of them per presented frame. The application,
 * the music manager and the aquarium outlive Run, so a test can inspect them until EndApp deletes
 * them.
 */
#include "support/screens_menu_rig.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <memory>

#include "engine/core/screen_fit.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_manager.h"
#include "engine/gui/gui_slider.h"
#include "engine/gui/gui_text2.h"
#include "engine/gui/gui_edit.h"
#include "engine/gui/gui_window.h"
#include "engine/sound/vorn_music_mgr.h"
#include "engine/util/ptr_list.h"
#include "game/app/app_globals.h"
#include "game/app/screen_id.h"
#include "game/profile/profile_files.h"
#include "game/scene/aquarium.h"
#include "game/scene/menu_oyster.h"
#include "game/screens/main_menu.h"
#include "support/gui_rig.h"
#include "support/png_maker.h"

namespace fs = std::filesystem;

namespace {

// Creates the parent folders first, because an output stream does not make them and would write
// nothing.
void Put(const fs::path& p, const std::vector<uint8_t>& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
void Put(const fs::path& p, const std::string& text) { Put(p, std::vector<uint8_t>(text.begin(), text.end())); }

// Every picture on the one white texture, at sizes like the data's.
std::string Script() {
  std::string s = "TEXTURE guitex { FILENAME = \"gui.png\" }\n";
  // Each rectangle starts at 0, 0, so the sprites overlap on the texture and differ only in size.
  auto sprite = [&](const char* name, int w, int h) {
    s += std::string("SPRITE ") + name + " { TEXTURE = guitex RECT = 0, 0, " + std::to_string(w) + ", " +
         std::to_string(h) + " }\n";
  };
  sprite("guiOptions", 441, 390);
  for (const char* n : {"guiExit", "guiSkipHOG", "guiNewGame", "guiDelete", "guiBadName"}) sprite(n, 345, 209);
  sprite("guiUsers", 500, 380);
  sprite("guiEdit", 341, 199);
  for (const char* n : {"guiButtonOk1", "guiButtonOk2"}) sprite(n, 110, 44);
  for (const char* n : {"guiButtonYes1", "guiButtonYes2", "guiButtonNo1", "guiButtonNo2"}) sprite(n, 90, 44);
  for (const char* n : {"guiButtonCreate1", "guiButtonCreate2", "guiButtonDelete1", "guiButtonDelete2"})
    sprite(n, 84, 40);
  for (const char* n : {"guiCheck1", "guiCheck2"}) sprite(n, 40, 40);
  for (const char* n : {"guiSliderRed", "guiSliderBlue"}) sprite(n, 30, 43);
  for (const char* n : {"guiNoSelect", "guiSelect"}) sprite(n, 200, 28);
  sprite("guiDialog", 400, 200);
  sprite("gui_menu", 139, 243);
  for (const char* n : {"gui_menu_game1", "gui_menu_game2", "gui_menu_options1", "gui_menu_options2",
                        "gui_menu_profile1", "gui_menu_profile2", "gui_menu_about1", "gui_menu_about2",
                        "gui_menu_help1", "gui_menu_help2", "gui_menu_exit1", "gui_menu_exit2"})
    sprite(n, 116, 30);
  sprite("ls_fon", 512, 384);
  sprite("ls_light", 64, 256);
  sprite("ls_bubble", 64, 64);
  sprite("ls_pearl", 96, 96);
  sprite("ls_logo", 560, 200);
  s += "FONT sevilla_decor { FILENAME = \"edit.fnt\" }\n";
  s += "FONT font4 { FILENAME = \"edit.fnt\" }\n";
  s += "TEXT Emptily \"Empty\"\n";
  // Both percent signs reach the file, as no formatting happens here; the text is stored as a
  // format with its placeholders intact.
  s += "TEXT MainMenu_Welcome \"Hello %s, 100%% %d\"\n";
  s += "TEXT Loading \"Loading\"\n";
  s += "TEXT ClickMe \"Click\"\n";
  return s;
}

constexpr const char* kScenes = "AQUARIUM mainmenu 1100 {\n  OYSTER\n  LORVANE 780 140 300 1.0 0\n}\n";

// Each control class has its own window member, so the classes are tried in turn. Other kinds give
// null, which Click treats as not ready; a new kind of control has to be added here before it can
// be clicked.
GUIWindow* WindowOf(vornGUIObject* w) {
  if (auto* b = dynamic_cast<GUIButton*>(w)) return b->window;
  if (auto* s = dynamic_cast<GUISlider*>(w)) return s->window;
  if (auto* t = dynamic_cast<GUIText2*>(w)) return t->window;
  if (auto* e = dynamic_cast<GUIEdit*>(w)) return e->window;
  return nullptr;
}

}  // namespace

bool ScreensMenuApp::OnStartup() {
  const bool ok = CApp::OnStartup();
  // The hook runs even when start-up failed, and the result is passed on unchanged.
  if (afterStartup) afterStartup(*this);
  return ok;
}

std::vector<int> ScreensMenuApp::ShownIds() {
  std::vector<int> ids;
  // The walk moves the list's own cursor, so this must not be called in the middle of another walk
  // over the same list.
  m_updateOrder->SeekHead();
  while (auto* s = static_cast<vornWidget*>(m_updateOrder->Next())) ids.push_back(s->m_id);
  return ids;
}

bool ScreensMenuApp::Shown(int id) {
  for (int s : ShownIds())
    if (s == id) return true;
  return false;
}

MenuSteps operator+(MenuSteps a, const MenuSteps& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

void ScreensMenuRig::SetUp() {
  HeadlessTest::SetUp();
  // Replaces the device factory the base fixture set up, and has to happen before Run creates the
  // application.
  hs.services.devices = &devices;
  char tmpl[] = "/tmp/nereon-menu-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  m_root = tmpl;
  // Remembered so that TearDown can leave the temporary folder before deleting it.
  m_oldCwd = fs::current_path();
  fs::create_directories(m_root / "run");
  fs::current_path(m_root / "run");
  setenv("XDG_DATA_HOME", (m_root / "share").c_str(), 1);
  const auto files = GuiDataFiles();
  Put(m_root / "run" / "gui.png", files.at("gui.png"));
  Put(m_root / "run" / "edit.fnt", files.at("edit.fnt"));
  Put(m_root / "run" / "lorvane.vrc", Script());
  Put(m_root / "run" / "aquariums.vma", std::string(kScenes));
  // These globals live as long as the process, so values from an earlier test would carry over
  // without the reset.
  g_profile = UserProfile{};
  g_saveTable = SaveTable{};
  g_showCursor = true;
}

// Deleting null does nothing and every pointer is cleared, so a test may call this and TearDown
// may call it again. The frame count restarts for the next run's budget, and everyFrame is dropped
// along with whatever it captured.
void ScreensMenuRig::EndApp() {
  delete app;
  app = nullptr;
  delete g_musicMgr;
  g_musicMgr = nullptr;
  delete g_aquarium;
  g_aquarium = nullptr;
  frame = 0;
  everyFrame = nullptr;
}

void ScreensMenuRig::TearDown() {
  EndApp();
  fs::current_path(m_oldCwd);
  fs::remove_all(m_root);
  HeadlessTest::TearDown();
}

fs::path ScreensMenuRig::Folder() const { return m_root / "share" / "Lorvane"; }

// Slot 0 with the name "Ann" becomes User_0.dat. The table is written even for an empty list, and
// current is stored as given, without a check that its slot has a file.
void ScreensMenuRig::WriteProfiles(const std::vector<std::pair<int, const char*>>& slots, int current) {
  for (const auto& [slot, name] : slots) {
    std::vector<uint8_t> b(kUserProfileFileSize);
    UserProfile p;
    SetProfileDefaults(&p);
    CopyName(p.name, kNameSize, name);
    p.musicVolume = 0.5f;
    p.soundVolume = 0.5f;
    EncodeUserProfile(p, b.data());
    Put(Folder() / ("User_" + std::to_string(slot) + ".dat"), b);
  }
  std::vector<uint8_t> t(kSaveTableFileSize);
  SaveTable table;
  SetSaveTableDefaults(&table);
  table.currentSlot = current;
  EncodeSaveTable(table, t.data());
  Put(Folder() / "user.cfg", t);
}

// Earlier pictures are removed first, so a second call replaces the set. WriteLogos({1, 3}, true)
// leaves logo/logo1.png, logo/logo3.png and logo7.png beside the folder.
void ScreensMenuRig::WriteLogos(const std::vector<int>& slides, bool fallback) {
  const auto png = testpng::Make(8, 8, std::vector<uint32_t>(64, 0xFF336699u));
  fs::remove_all(m_root / "run" / "logo");
  fs::remove(m_root / "run" / "logo7.png");
  for (int n : slides) Put(m_root / "run" / "logo" / ("logo" + std::to_string(n) + ".png"), png);
  if (fallback) Put(m_root / "run" / "logo7.png", png);
}

MenuStep ScreensMenuRig::Until(std::string name, std::function<bool()> until, std::function<void()> then) {
  return {std::move(name), std::move(until), std::move(then)};
}

MenuStep ScreensMenuRig::Do(std::string name, std::function<void()> then) {
  return {std::move(name), [] { return true; }, std::move(then)};
}

// The point is asked for when the move step runs, as the control may not exist while the list is
// being built. The steps share it through a pointer, so press and release land on the same pixel
// even if the control moves meanwhile. The empty last step lets one more frame pass before
// whatever follows.
MenuSteps ScreensMenuRig::ClickAt(const std::string& name, std::function<std::pair<float, float>()> where) {
  // Client pixels of the point, through the letterbox of the back buffer.
  auto at = std::make_shared<std::pair<int, int>>();
  auto toClient = [this](std::pair<float, float> v) {
    int w = 1024, h = 768, x = 0, y = 0;
    if (devices.device) devices.device->GetBackBufferSize(&w, &h);
    vorn::VirtualToScreenPoint(w, h, static_cast<int>(v.first), static_cast<int>(v.second), &x, &y);
    return std::pair<int, int>(x, y);
  };
  return {Do(name + ": move",
             [this, at, where, toClient] {
               *at = toClient(where());
               hs.windows.InjectMouseMove(at->first, at->second);
             }),
          Do(name + ": press",
             [this, at] {
               hs.windows.InjectButton(1, true, at->first, at->second);
             }),
          Do(name + ": release",
             [this, at] {
               hs.windows.InjectButton(1, false, at->first, at->second);
             }),
          Do(name + ": taken", [] {})};
}

MenuSteps ScreensMenuRig::Click(const std::string& name, std::function<vornGUIManager*()> manager, int id) {
  // At rest means no transition under way, visible, a rectangle with some width, and a vertical
  // position strictly between 0 and 768, which rules out windows parked above or below the screen.
  auto ready = [manager, id] {
    vornGUIManager* m = manager();
    vornGUIObject* w = m ? m->FindWidget(id) : nullptr;
    GUIWindow* window = w ? WindowOf(w) : nullptr;
    return w && window && window->kind == GUI_TRANSITION_NONE && window->visible && w->rect.x2 > w->rect.x1 &&
           window->currentY > 0.0f && window->currentY < 768.0f;
  };
  // Runs in the frame after ready held, without repeating its checks, so the control must still
  // exist then. Edges at 100 and 210 give 155.
  auto where = [manager, id] {
    vornGUIObject* w = manager()->FindWidget(id);
    return std::pair<float, float>((w->rect.x1 + w->rect.x2) / 2, (w->rect.y1 + w->rect.y2) / 2);
  };
  return MenuSteps{Until(name + ": ready", ready)} + ClickAt(name, where);
}

MenuSteps ScreensMenuRig::ClickOyster(int id) {
  // Runs once the wait for result 6 has succeeded, so the oyster exists. A window still above the
  // screen would fail Click's test for a positive currentY; moving it to y = 300 lets that test
  // pass.
  auto place = [] {
    auto* window = static_cast<GUIWindow*>(Oyster()->Gui()->FindWidget(OYSTER_WINDOW));
    if (window->currentY < 0.0f) window->ResetAt(517.0f, 300.0f);
  };
  return MenuSteps{Until("oyster offers its menu", [] { return Oyster() && Oyster()->GetResult() == 6; }, place)} +
         Click("oyster line " + std::to_string(id), [] { return Oyster() ? Oyster()->Gui() : nullptr; }, id);
}

vornGUIManager* ScreensMenuRig::GuiManager() { return g_guiMgr; }

cMainMenu* ScreensMenuRig::Menu() { return app ? dynamic_cast<cMainMenu*>(app->FindScreen(SCREEN_MAINMENU)) : nullptr; }

OysterObj* ScreensMenuRig::Oyster() { return cMainMenu::Oyster(); }

void ScreensMenuRig::Run(const MenuSteps& steps, int maxFrames) {
  if (!app) app = new ScreensMenuApp;
  size_t next = 0;
  bool closed = false;
  // The callback refers to locals of this call, which is why it is removed as soon as the
  // application returns.
  hs.windows.onPump = [&] {
    auto* device = devices.device;
    // Pumps without a new Present are skipped. Clearing the log afterwards makes the count start
    // again, so several pumps within one picture count as a single frame.
    if (!device || device->Count(platform::headless::Call::Present) == 0 || closed) return;
    device->ClearLog();
    ++frame;
    if (everyFrame) everyFrame();
    if (next < steps.size() && steps[next].until()) {
      if (steps[next].then) steps[next].then();
      ++next;
    }
    // Checked in the same frame as the last step, so an empty list closes the application at the
    // first presented frame. The flag keeps the close message from being sent twice.
    if (next == steps.size() || frame >= maxFrames) {
      closed = true;
      hs.windows.InjectClose();
    }
  };
  app->Run("ignored", "Title");
  hs.windows.onPump = nullptr;
  // Also catches an application that ended by itself before the steps were through.
  if (next < steps.size()) ADD_FAILURE() << "still waiting for \"" << steps[next].name << "\" after " << frame
                                         << " frames";
}
