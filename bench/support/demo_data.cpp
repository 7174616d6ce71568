/*
 * Brings the engine up over the demo data for the benchmarks and takes it down again, and builds
 * the faces of their grid models. A DemoEngine changes the process's current folder, the installed
 * platform and g_resMgr, so only one should live at a time. A failed start keeps its reason and
 * leaves device and res null, so callers check Error() before using them.
 */
#include "support/demo_data.h"

#include <cstdlib>

#include "engine/core/vorn_impl.h"
#include "engine/model/vbm_writer.h"
#include "engine/res/res_mgr.h"
#include "game/app/app_globals.h"
#include "platform/headless/headless_services.h"
#include "platform/headless/recording_device.h"
#include "platform/platform.h"

namespace fs = std::filesystem;

fs::path DemoRunDir() {
  // The variable is taken as given; only the fallback folders are tested for the script.
  if (const char* dir = std::getenv("NEREON_RUN_DIR")) return fs::absolute(dir);
  for (const char* dir : {"run", "build/run"})
    if (fs::exists(fs::path(dir) / "lorvane.vrc")) return fs::absolute(dir);
  return {};
}

struct DemoEngine::Held {
  // Read when the constructor's initializer makes Held, before the current folder is changed, so
  // the destructor can go back to it.
  fs::path oldCwd = fs::current_path();
  platform::headless::HeadlessServices services;
  platform::headless::RecordingDeviceFactory devices;
  bool initialized = false;
};

DemoEngine::DemoEngine() : m_held(new Held) {
  const fs::path run = DemoRunDir();
  if (run.empty()) {
    m_error = "no demo data (set NEREON_RUN_DIR)";
    return;
  }
  fs::current_path(run);
  m_held->services.services.devices = &m_held->devices;
  platform::Install(&m_held->services.services);
  vorn = static_cast<VORN_Impl*>(AcquireEngine(1));
  vorn->SetState(VORN_SOUND, 0);
  vorn->SetState(VORN_WIDTH, 1024);
  vorn->SetState(VORN_HEIGHT, 768);
  vorn->SetState(VORN_DEPTHBUFFER, 1);
  vorn->SetState(VORN_FULLSCREEN, 0);
  // On failure vorn stays set, so the destructor still shuts the engine down and removes the
  // platform.
  m_held->initialized = vorn->Initialize();
  if (!m_held->initialized) {
    m_error = "no device";
    return;
  }
  device = m_held->devices.device;
  device->keepVertices = false;
  res = new vornResMgr;
  res->AttachFolder(nullptr);
  for (const char* folder : {"data", "sound", "script", "levels", "image", "lang", "font"}) res->AttachFolder(folder);
  res->LoadScript("lorvane.vrc");
  g_resMgr = res;
}

DemoEngine::~DemoEngine() {
  // Cleared before the delete so that the global never points at a dead manager. The manager goes
  // while the engine is still up.
  g_resMgr = nullptr;
  delete res;
  if (vorn) {
    vorn->Shutdown();
    vorn->Release();
    platform::Install(nullptr);
  }
  fs::current_path(m_held->oldCwd);
  delete m_held;
}

void AddGridFaces(vbmSource& m, int rows, int cols) {
  vbmSourceGroup group;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      // Row-major vertex number: with 50 columns, (1, 1) is 51 + 1 = 52. It must fit 16 bits, as
      // must the face numbers below.
      const auto at = [&](int rr, int cc) { return static_cast<uint16_t>(rr * (cols + 1) + cc); };
      vbmSourceFace a, b;
      // Both triangles share the cell's diagonal and wind the same way: the first cell of a
      // 50-column grid gives 0, 1, 52 and 0, 52, 51.
      a.vertices[0] = at(r, c), a.vertices[1] = at(r, c + 1), a.vertices[2] = at(r + 1, c + 1);
      b.vertices[0] = at(r, c), b.vertices[1] = at(r + 1, c + 1), b.vertices[2] = at(r + 1, c);
      group.faces.push_back(static_cast<uint16_t>(m.faces.size()));
      m.faces.push_back(a);
      group.faces.push_back(static_cast<uint16_t>(m.faces.size()));
      m.faces.push_back(b);
    }
  }
  m.groups.push_back(group);
}
