// The slide show every run begins with: up to five full-screen pictures, each
// for three seconds or until a click, each change under the wobbling grid;
// then the loading screen.
#pragma once

#include <cstdint>

#include "engine/app/vorn_widget.h"
#include "engine/util/tick_timer.h"

class vornSprite;

class cLogo final : public vornWidget {
 public:
  static constexpr uint32_t kSlideMs = 3000;
  static constexpr int kLastSlide = 5;

  cLogo() = default;
  ~cLogo() override;
  cLogo(const cLogo&) = delete;
  cLogo& operator=(const cLogo&) = delete;

  void OnShow() override;
  void OnHide() override;
  bool Update(float dt) override;
  bool Render() override;

  int32_t slide = 0;
  vornTickTimer timer;
  vornSprite* picture = nullptr;  // owned

 private:
  void SetPicture(const char* file, uint32_t corners);
};
