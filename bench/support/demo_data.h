// What the benchmarks over the demo data share: where the demo data's working
// folder is, and the real engine over the headless services and the
// recording device with the game's resource manager on that data.
#pragma once

#include <filesystem>

class VORN_Impl;
class vornResMgr;
struct vbmSource;

namespace platform::headless {
class RecordingDevice;
}

// NEREON_RUN_DIR, else "run" or "build/run" below the current folder (where
// "lorvane.vrc" is); empty when there is none.
std::filesystem::path DemoRunDir();

// Enters the demo data's folder and starts the engine at 1024 x 768 with a
// depth buffer and no sound, then the resource manager with the game's packs
// and script, published as g_resMgr. Error() says why when it could not.
class DemoEngine {
 public:
  DemoEngine();
  ~DemoEngine();
  DemoEngine(const DemoEngine&) = delete;
  DemoEngine& operator=(const DemoEngine&) = delete;

  const char* Error() const { return m_error; }

  VORN_Impl* vorn = nullptr;
  platform::headless::RecordingDevice* device = nullptr;
  vornResMgr* res = nullptr;

 private:
  struct Held;
  Held* m_held;
  const char* m_error = nullptr;
};

// The faces of a (rows + 1) x (cols + 1) vertex grid, two triangles a cell,
// as one group: the test models of the model and fish benchmarks.
void AddGridFaces(vbmSource& model, int rows, int cols);
