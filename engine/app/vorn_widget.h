// The screen base class: every screen of an application derives from it.
#pragma once

#include "engine/core/c_vorn.h"

class vornEngine;

class vornWidget : public vornBasic {
 public:
  vornWidget() = default;
  ~vornWidget() override = default;

  // Once, when the screen is registered.
  virtual void Load() {}
  // Each time the screen is shown or hidden.
  virtual void OnShow() {}
  virtual void OnHide() {}
  // Once per frame while shown; true ends the main loop.
  virtual bool Update(float dt) = 0;
  // Once per frame while shown; true stops the drawing of newer screens.
  virtual bool Render() { return false; }

  vornEngine* m_owner = nullptr;  // set at registration
  int m_id = -1;
  bool m_modal = false;
};
