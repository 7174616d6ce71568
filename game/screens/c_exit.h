// The last screen of every run: a plain backdrop under the transition that
// leads to it. The run ends on the first frame after that transition.
#pragma once

#include "engine/app/vorn_widget.h"

class cExit final : public vornWidget {
 public:
  static constexpr uint32_t kBackdrop = 0xFF0F67A7u;

  bool Update(float dt) override;
  bool Render() override;
};
