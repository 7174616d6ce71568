// The play rules shared by frame and VAF animations, as one table: three
// frames, each update exactly one frame time long.
#pragma once

#include <vector>

struct AnimModeCase {
  int mode;
  int start;
  std::vector<int> shown;   // the frame after each update
  int stopsAfter;           // updates until playing is cleared, 0 = never
};

inline const std::vector<AnimModeCase>& AnimModeCases() {
  static const std::vector<AnimModeCase> cases = {
      {0, 0, {1, 2, 2, 2, 2, 2}, 3},
      {1, 2, {1, 0, 0, 0, 0, 0}, 3},
      {2, 0, {1, 2, 1, 0, 0, 0}, 5},
      {3, 2, {1, 0, 1, 2, 2, 2}, 5},
      {4, 0, {1, 2, 0, 1, 2, 0}, 0},
      {5, 2, {1, 0, 2, 1, 0, 2}, 0},
      {6, 0, {1, 2, 1, 0, 1, 2}, 0},
      {7, 2, {1, 0, 1, 2, 1, 0}, 0},
  };
  return cases;
}

// Plays an animation-like object through the table and checks it.
template <class Anim>
void CheckAnimModes(Anim& anim, float frameTime) {
  for (const AnimModeCase& c : AnimModeCases()) {
    anim.SetMode(c.mode);
    anim.Play();
    EXPECT_EQ(anim.currentFrame, c.start) << "mode " << c.mode;
    int stoppedAt = 0;
    for (size_t i = 0; i < c.shown.size(); ++i) {
      anim.Update(frameTime);
      EXPECT_EQ(anim.currentFrame, c.shown[i]) << "mode " << c.mode << " update " << i + 1;
      if (!anim.playing && stoppedAt == 0) stoppedAt = static_cast<int>(i) + 1;
    }
    EXPECT_EQ(stoppedAt, c.stopsAfter) << "mode " << c.mode;
  }
}
