// The loading screen: every declared resource is created ahead, one per
// frame, over turning light rays and bubbles flying toward the viewer; then
// a click goes on to the main menu.
#pragma once

#include <cstdint>

#include "engine/app/vorn_widget.h"

class vornSprite;

class cLoadScreen final : public vornWidget {
 public:
  enum State : int32_t { LOADING = 0, LOADED = 1, LEAVING = 3 };
  static constexpr int kBubbles = 50;
  static constexpr float kMaxTextOffset = 80.0f;

  struct Bubble {
    float x, y;  // in space, from the screen's centre
    float distance;
    float screenX, screenY;  // from the centre
    float life;              // 0..1
  };

  void OnShow() override;
  bool Update(float dt) override;
  bool Render() override;

  vornSprite* light = nullptr;   // shared
  vornSprite* bubble = nullptr;  // shared
  int32_t state = LOADING;
  float lightAngle = 0.0f;  // degrees
  Bubble bubbles[kBubbles] = {};
  float pulse = 0.0f;
  float textOffset = 0.0f;

 private:
  void Respawn(Bubble& b);
};
