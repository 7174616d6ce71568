// The application base: the run function, the screen registry and the
// per-frame dispatch. Shown screens are updated newest first and drawn
// oldest first.
#pragma once

#include "engine/app/vorn_widget.h"
#include "engine/core/c_vorn.h"
#include "engine/util/ptr_list.h"

struct vornEvent;
class vornResMgr;

class vornEngine : public vornBasic {
 public:
  vornEngine();
  ~vornEngine() override;
  vornEngine(const vornEngine&) = delete;
  vornEngine& operator=(const vornEngine&) = delete;

  // Before the engine initializes, to change settings.
  virtual bool OnConfigure() { return true; }
  // After the engine, the resource manager and the input event exist.
  virtual bool OnStartup() { return true; }
  // One frame of logic: takes one input event, updates the shown screens.
  virtual bool OnFrame(float dt);
  // Draws one frame: a scene around RenderScreens.
  virtual bool OnRender();
  // Asked before the window closes; false keeps it open.
  virtual bool OnCloseRequest() { return true; }
  virtual bool OnFocusLost() { return false; }
  virtual bool OnFocusGained() { return false; }
  // After the device was reset; the result becomes the reset's result.
  virtual bool OnDeviceReset() { return false; }

  // Configures and initializes the engine, then runs the main loop. The path
  // is not used; the title becomes the window caption. False when
  // configuration, initialization or start-up failed.
  bool Run(const char* path, const char* title);
  // Registers a screen (a negative id keeps the screen's own id).
  bool AddScreen(vornWidget* screen, int id);
  // The first registered screen with that id, or null.
  vornWidget* FindScreen(int id);
  // Shows a registered screen at the head of both orders; a screen shown
  // twice has two entries.
  void ShowScreen(int id, bool modal);
  void HideScreen(int id);
  // Draws the shown screens; true when one of them stopped the drawing.
  bool RenderScreens();

 protected:
  vornResMgr* m_resMgr = nullptr;  // owned
  vornEvent* m_event = nullptr;    // owned; one input event per frame
  vornPtrList* m_screens;          // registration order
  vornPtrList* m_updateOrder;      // shown screens, newest at the head
  vornPtrList* m_drawOrder;        // the same, drawn from the tail

  friend bool EngineFrameThunk();
};

// The running application; set by the application, cleared by the
// vornEngine destructor.
extern vornEngine* g_app;
