// Frame animations: a sprite whose texture coordinates step through a strip
// of equally sized frames. The play rules (mode table, one frame per update)
// are shared with the VAF animations through the functions below.
#pragma once

#include "engine/draw/sprite.h"

// A bit set; a clear bit reads as FWD, NOPINGPONG or NOLOOP.
enum vornAnimMode : int {
  VORN_ANIM_REV = 1,
  VORN_ANIM_PINGPONG = 2,
  VORN_ANIM_LOOP = 4,
};

// n brought into 0..frames-1 (frames at least 1); -1 is the last frame.
int vornWrapFrame(int n, int frames);
// Seconds per frame for a rate; a rate of 0 or below (or NaN) never advances.
float vornSecondsPerFrame(float fps);
// The rewind of SetMode and Play: sets the step and gives the first frame.
int vornAnimRewind(int mode, int frames, int* step);
// One update of a playing animation: adds dt to the timer and, when a frame
// is due, applies the mode at the ends. Returns the frame to show next, or -1
// when nothing changes (not due, or stopped). At most one frame per update.
int vornAnimAdvance(float dt, int mode, int frames, int current, float secondsPerFrame, bool* playing,
                    float* frameTimer, int* step);

class vornAnimation : public vornSprite {
 public:
  // A strip of frames of w x h starting at (x, y) of a texture it does not own.
  vornAnimation(vornTexture* texture, int frames, float fps, float x, float y, float w, float h);
  vornAnimation(const vornAnimation& other);
  vornAnimation& operator=(const vornAnimation&) = delete;

  void SetFrame(int n);
  void SetMode(int newMode);
  void Play();
  void Update(float dt);

  int imageWidth = 0;  // the image as loaded; bounds the frame rows
  bool playing = false;
  float secondsPerFrame = 0.0f;
  float frameTimer = 0.0f;
  int mode = VORN_ANIM_LOOP;
  int step = 1;
  int frames = 1;
  int currentFrame = 0;
};
