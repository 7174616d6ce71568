// A screen that ends the run on its third update and records, at every draw,
// how many updates it had seen: the loop tests read the draw order from it.
#pragma once

#include <vector>

#include "engine/app/vorn_widget.h"

class QuitOnThird : public vornWidget {
 public:
  bool Update(float) override { return ++updates == 3; }
  bool Render() override {
    drawnAt.push_back(updates);
    return false;
  }
  int updates = 0;
  std::vector<int> drawnAt;
};
