/*
 * Steps a sprite through equally sized frames and holds the timing and mode rules as free
 * functions that work on the caller's state. Update passes that state to vornAnimAdvance, which
 * changes the timer, direction and playing flag in place and returns a frame for SetFrame or -1.
 * SetMode and Play take their first frame from vornAnimRewind instead. SetFrame turns the frame
 * number into texture coordinates, continuing on lower rows when the first is full.
 */
#include "engine/draw/animation.h"

#include <limits>

int vornWrapFrame(int n, int frames) {
  if (frames < 1) return 0;
  // The remainder takes the sign of n, so negatives need a shift: -1 of 8 frames gives -1, then 7.
  int r = n % frames;
  if (r < 0) r += frames;
  return r;
}

float vornSecondsPerFrame(float fps) {
  // Written as a negated test so that NaN lands here too; no finite timer reaches infinity.
  if (!(fps > 0.0f)) return std::numeric_limits<float>::infinity();
  return 1.0f / fps;
}

int vornAnimRewind(int mode, int frames, int* step) {
  if (mode & VORN_ANIM_REV) {
    *step = -1;
    return frames - 1;
  }
  *step = 1;
  return 0;
}

int vornAnimAdvance(float dt, int mode, int frames, int current, float secondsPerFrame, bool* playing,
                    float* frameTimer, int* step) {
  if (!*playing) return -1;
  *frameTimer += dt;
  // A rate that is not positive never advances; a due frame is shown at once
  // and the time left over is dropped, so one update moves one frame at most.
  if (!(secondsPerFrame > 0.0f) || !(*frameTimer >= secondsPerFrame)) return -1;
  *frameTimer -= secondsPerFrame;
  // The three mode bits as one number: 0 and 1 play once, 2 and 3 go there and back once, 4 and 5
  // loop, 6 and 7 swing without end. Odd values start in reverse.
  const int m = mode & 7;
  // With 4 frames at frame 3 going forward, mode 0 stops, mode 2 turns round and gives 2, and mode
  // 4 matches neither case, so 4 wraps to 0.
  if (current + *step >= frames) {
    if (m == 0 || m == 3) {
      *playing = false;
    } else if (m == 2 || m == 6 || m == 7) {
      *step = -*step;
    }
  } else if (current + *step < 0) {
    if (m == 1 || m == 2) {
      *playing = false;
    } else if (m == 3 || m == 6 || m == 7) {
      *step = -*step;
    }
  }
  if (!*playing) return -1;
  // A single frame that turns round asks for -1 or 1, and the wrap brings either back to 0.
  return vornWrapFrame(current + *step, frames);
}

vornAnimation::vornAnimation(vornTexture* texture, int frameCount, float fps, float x, float y, float w, float h)
    : vornSprite(texture, x, y, w, h),
      secondsPerFrame(vornSecondsPerFrame(fps)),
      frames(frameCount < 1 ? 1 : frameCount) {
  if (m_engine && quad.tex) imageWidth = m_engine->GetTextureWidth(quad.tex, true);
  SetFrame(0);
}

vornAnimation::vornAnimation(const vornAnimation& other)
    : vornSprite(other),
      imageWidth(other.imageWidth),
      playing(other.playing),
      secondsPerFrame(other.secondsPerFrame),
      frameTimer(other.frameTimer),
      mode(other.mode),
      step(other.step),
      frames(other.frames),
      currentFrame(other.currentFrame) {}

void vornAnimation::SetFrame(int n) {
  if (frames < 1) frames = 1;
  n = vornWrapFrame(n, frames);
  currentFrame = n;
  const float w = texW, h = texH;
  float x = texX + static_cast<float>(n) * w;
  float y = texY;
  const float iw = static_cast<float>(imageWidth);
  if (w > 0.0f && x > iw - w) {
    // Later rows run from the texture's left edge. An image narrower than a
    // frame (or none at all) has no later rows: the frame stays on the first.
    const int columns = static_cast<int>(iw / w);
    if (columns >= 1) {
      // The first row may start inside the image, so it can hold fewer frames than later ones.
      // With a 256-texel image, w 64 and texX 128 it holds 2; frame 3 leaves rest 1, giving x 64
      // on row 1.
      const int inFirstRow = static_cast<int>((iw - texX) / w);
      const int rest = n - inFirstRow;
      x = static_cast<float>(vornWrapFrame(rest, columns)) * w;
      const int row = (rest >= 0 ? rest / columns : 0) + 1;
      y = texY + static_cast<float>(row) * h;
    }
  }
  SetTexCoords(x, y, w, h);
  frameTimer = 0.0f;
}

void vornAnimation::SetMode(int newMode) {
  mode = newMode;
  SetFrame(vornAnimRewind(mode, frames, &step));
}

void vornAnimation::Play() {
  playing = true;
  SetFrame(vornAnimRewind(mode, frames, &step));
}

void vornAnimation::Update(float dt) {
  const int next = vornAnimAdvance(dt, mode, frames, currentFrame, secondsPerFrame, &playing, &frameTimer, &step);
  if (next >= 0) SetFrame(next);
}
