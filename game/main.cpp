// A small program on the engine until the game's own application exists:
// one screen that clears the window until it is closed.
#include "engine/app/vorn_engine.h"

namespace {

class SeaScreen final : public vornWidget {
 public:
  bool Update(float) override { return false; }
  bool Render() override {
    m_engine->ClearTarget(0xFF0B3D5Cu);
    return false;
  }
};

class PlaceholderApp final : public vornEngine {
 public:
  PlaceholderApp() { g_app = this; }

  bool OnConfigure() override {
    m_engine->SetState(VORN_FULLSCREEN, 0);
    m_engine->SetState(VORN_FRAMERATE, 60);
    return true;
  }

  bool OnStartup() override {
    AddScreen(&m_screen, 0);
    ShowScreen(0, false);
    return true;
  }

 private:
  SeaScreen m_screen;
};

}  // namespace

int main() {
  auto* app = new PlaceholderApp;
  app->Run("", "Nereon");
  delete app;
  return 1;
}
