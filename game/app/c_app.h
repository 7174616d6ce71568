// The game's application: builds the shared objects and the seventeen
// screens at start-up, adds the transition layer, the cursor and Escape to
// every frame, draws the frame (screens, transition, cursor, the two ear
// sprites) and tears everything down at the end.
#pragma once

#include "engine/app/vorn_engine.h"

class vornAnimation;
class vornSprite;
struct vornEvent;

class CApp : public vornEngine {
 public:
  CApp();
  ~CApp() override;

  bool OnConfigure() override;
  bool OnStartup() override;
  bool OnFrame(float dt) override;
  bool OnRender() override;

  // Draws the shown screens into the transition layer's capture; every
  // screen calls it right before it switches to another.
  void CaptureScreen();
  // The input event this frame took (the record stays across frames).
  const vornEvent* FrameEvent() const { return m_event; }
  // Build and free the GUI window set (g_guiMgr).
  void CreateGuiWindows();
  void DeleteGuiWindows();

 protected:
  // Owned, in registration order.
  vornWidget* m_logo = nullptr;
  vornWidget* m_loading = nullptr;
  vornWidget* m_mainMenu = nullptr;
  vornWidget* m_exit = nullptr;
  vornWidget* m_options = nullptr;
  vornWidget* m_game = nullptr;
  vornWidget* m_map = nullptr;
  vornWidget* m_about = nullptr;
  vornWidget* m_help = nullptr;
  vornWidget* m_profiles = nullptr;
  vornWidget* m_profiles2 = nullptr;
  vornWidget* m_intro = nullptr;
  vornWidget* m_hogIntro = nullptr;
  vornWidget* m_briefing1 = nullptr;
  vornWidget* m_briefing2 = nullptr;
  vornWidget* m_final1 = nullptr;
  vornWidget* m_final2 = nullptr;
  // From the resource manager, not owned.
  vornAnimation* m_cursor = nullptr;
  vornSprite* m_leftEar = nullptr;
  vornSprite* m_rightEar = nullptr;

 private:
  void Register(vornWidget*& field, vornWidget* screen, int id);
};
