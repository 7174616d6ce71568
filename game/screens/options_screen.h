// The options window over the main menu: sound and music volume and the
// full-screen switch, each applied and written to the profile at once.
#pragma once

#include "engine/app/vorn_widget.h"

class cjOptions final : public vornWidget {
 public:
  // The stored volumes lie this far above the slider positions.
  static constexpr float kVolumeLift = 0.02f;

  void OnShow() override;
  void OnHide() override;
  bool Update(float dt) override;

 private:
  // A slider drag changes the volume every frame; the profile is written
  // once the drag ends (or when the window closes), not on every frame.
  bool m_unsaved = false;
  void SaveIfChanged();
};
