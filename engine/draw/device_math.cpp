/*
 * Calculations for the graphics device: projection and view matrices, clip and letterbox
 * rectangles, a ranking of display formats, and the decoding of vertex format codes and primitive
 * kinds. The functions keep no state, so they can be called in any order. Matrix products read
 * left to right, the first factor acting on the point first. The vertex size and the vertex layout
 * walk the same fields in the same order, so a change to one has to be made in the other.
 */
#include "engine/draw/device_math.h"

#include <algorithm>
#include <cmath>

#include "engine/core/screen_fit.h"

namespace vorn {

using platform::Mat4;
using platform::Multiply;

Mat4 VirtualScreenProjection(int width, int height) {
  const ScreenFit fit = ComputeScreenFit(width, height);
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  // The negative y factor turns downward coordinates upward, and the move by h then puts y = 0 at
  // the top edge. The extra half pixel shifts the picture left and up.
  const Mat4 scale = platform::Scaling(fit.s, -fit.s, fit.s);
  const Mat4 move = platform::Translation(-0.5f, h + 0.5f, 0.0f);
  // Widening the range on one side by the offset centres the picture: x = 0 lands offX in from the
  // left on a wide screen, y = 0 lands offY below the top otherwise.
  const Mat4 ortho = fit.wide ? platform::OrthoOffCenterLH(-fit.offX, w - fit.offX, 0.0f, h, 0.0f, 1000.0f)
                              : platform::OrthoOffCenterLH(0.0f, w, fit.offY, h + fit.offY, 0.0f, 1000.0f);
  return Multiply(Multiply(scale, move), ortho);
}

Mat4 PixelProjection(const platform::Rect& r) {
  // An empty rectangle draws nothing (its viewport is empty); keep the
  // matrix finite all the same.
  const float w = static_cast<float>(std::max(r.w, 1)), h = static_cast<float>(std::max(r.h, 1));
  const float x = static_cast<float>(r.x), y = static_cast<float>(r.y);
  // Since y is negated, rows y to y + h become -y down to -(y + h), which is why the bottom bound
  // is the more negative one.
  return Multiply(Multiply(platform::Scaling(1.0f, -1.0f, 1.0f), platform::Translation(-0.5f, 0.5f, 0.0f)),
                  platform::OrthoOffCenterLH(x, x + w, -(y + h), -y, 0.0f, 1.0f));
}

platform::Rect ClampClipRect(int x, int y, int w, int h, int tw, int th) {
  // Width 0 selects the whole target, whatever x, y and h hold.
  if (w == 0) return {0, 0, tw, th};
  // Wide arithmetic: callers may pass anything.
  long long lx = x, ly = y, lw = w, lh = h;
  // Cutting off the left part shortens the width as well: x -10 with width 50 becomes x 0 with
  // width 40.
  if (lx < 0) lw += lx, lx = 0;
  if (ly < 0) lh += ly, ly = 0;
  // On a 640-wide target, x 620 with width 50 keeps 20; x 700 gives -60, which becomes width 0 at
  // x 640.
  if (lx + lw > tw) lw = tw - lx;
  if (ly + lh > th) lh = th - ly;
  if (lw < 0) lw = 0;
  if (lh < 0) lh = 0;
  if (lx > tw) lx = tw;
  if (ly > th) ly = th;
  return {static_cast<int>(lx), static_cast<int>(ly), static_cast<int>(lw), static_cast<int>(lh)};
}

std::vector<platform::Rect> LetterboxBars(int width, int height) {
  std::vector<platform::Rect> bars;
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  const float sH = h / 768.0f;
  // Scaled by height, the 1024-wide picture fits with room at the sides or exactly, so there are
  // no bars above and below.
  if ((w - 1024.0f * sH) * 0.5f >= 0.0f) return bars;
  // For 1280 x 1024 the scale is 1.25 and the picture 960 high, so offY is 32 and the bars cover
  // rows 0 to 31 and 992 to 1023.
  const float s = w / 1024.0f;
  const float offY = (h - 768.0f * s) * 0.5f;
  const int right = static_cast<int>(1024.0f * s);
  const int topBottom = static_cast<int>(offY);
  const int lowTop = static_cast<int>(768.0f * s + offY);
  const int lowBottom = static_cast<int>(768.0f * s + 2.0f * offY);
  bars.push_back({0, 0, right, topBottom});
  bars.push_back({0, lowTop, right, lowBottom - lowTop});
  return bars;
}

Mat4 ViewTransform(float x, float y, float dx, float dy, float rotation, float hscale, float vscale) {
  if (vscale == 0.0f) return platform::Identity();
  // Scaling and turning happen with (x, y) at the origin, so that point stays fixed until the last
  // move takes it to (x + dx, y + dy).
  Mat4 v = Multiply(platform::Translation(-x, -y, 0.0f), platform::Scaling(hscale, vscale, 1.0f));
  v = Multiply(v, platform::RotationZ(-rotation));
  return Multiply(v, platform::Translation(x + dx, y + dy, 0.0f));
}

// 32-bit formats rank above 16-bit ones, and an alpha channel wins between otherwise equal
// layouts; 0 marks a format outside the list.
int RankDisplayFormat(platform::DisplayFormat format) {
  switch (format) {
    case platform::DisplayFormat::A8R8G8B8: return 5;
    case platform::DisplayFormat::X8R8G8B8: return 4;
    case platform::DisplayFormat::A1R5G5B5: return 3;
    case platform::DisplayFormat::X1R5G5B5: return 2;
    case platform::DisplayFormat::R5G6B5: return 1;
    default: return 0;
  }
}

namespace {

constexpr unsigned kPositionMask = 0x400E;
constexpr unsigned kNormal = 0x010, kPointSize = 0x020, kDiffuse = 0x040, kSpecular = 0x080;

int PositionSize(unsigned fvf) {
  // The position bits form one code rather than separate flags, so they are compared as a whole.
  switch (fvf & kPositionMask) {
    case 0x002: return 12;  // xyz
    case 0x004: return 16;  // xyz, rhw
    case 0x4002: return 16; // xyzw
    case 0x006: return 16;  // xyz and 1 to 5 blend weights
    case 0x008: return 20;
    case 0x00A: return 24;
    case 0x00C: return 28;
    case 0x00E: return 32;
    default: return 0;
  }
}

int TexCoordSize(unsigned fvf, int set) {
  // Two bits per set, starting at bit 16: 0 means two floats, 1 three, 2 four and 3 a single one.
  switch ((fvf >> (16 + 2 * set)) & 3) {
    case 0: return 8;
    case 1: return 12;
    case 2: return 16;
    default: return 4;
  }
}

}  // namespace

// Example: 0x142 is xyz, diffuse and one texture set, 12 + 4 + 8 = 24 bytes. An unknown position
// code gives 0.
int FvfVertexSize(unsigned fvf) {
  int size = PositionSize(fvf);
  if (size == 0) return 0;
  if (fvf & kNormal) size += 12;
  if (fvf & kPointSize) size += 4;
  if (fvf & kDiffuse) size += 4;
  if (fvf & kSpecular) size += 4;
  // The count field can hold up to 15; the cap of 8 keeps the shift in TexCoordSize within 32
  // bits.
  const int sets = std::min(static_cast<int>((fvf >> 8) & 0xF), 8);
  for (int i = 0; i < sets; ++i) size += TexCoordSize(fvf, i);
  return size;
}

// For 0x142 the stride is 24, diffuse is at 12 and texCoord at 16. The offsets mean something only
// when the stride is not 0.
platform::VertexLayout FvfLayout(unsigned fvf) {
  platform::VertexLayout l;
  l.stride = FvfVertexSize(fvf);
  int offset = PositionSize(fvf);
  if (fvf & kNormal) offset += 12;
  if (fvf & kPointSize) offset += 4;
  if (fvf & kDiffuse) {
    l.diffuse = offset;
    offset += 4;
  }
  if (fvf & kSpecular) offset += 4;
  // Only set 0 is used, and it needs at least two floats; otherwise texCoord keeps its default.
  if (((fvf >> 8) & 0xF) > 0 && TexCoordSize(fvf, 0) >= 8) l.texCoord = offset;
  return l;
}

bool RawPrimitive(int kind, int n, platform::Primitive* type, int* count) {
  using platform::Primitive;
  // Turns a vertex count into a primitive count: 6 vertices make 3 separate lines, 5 strip lines,
  // 4 fan or strip triangles, or 2 separate triangles.
  switch (kind) {
    case 0: *type = Primitive::Points, *count = n; break;
    case 1: *type = Primitive::LineList, *count = n / 2; break;
    case 2: *type = Primitive::LineStrip, *count = n - 1; break;
    case 3: *type = Primitive::TriangleFan, *count = n - 2; break;
    case 4: *type = Primitive::TriangleStrip, *count = n - 2; break;
    case 5: *type = Primitive::TriangleList, *count = n / 3; break;
    default: return false;
  }
  // Too few vertices, such as 2 for a fan, give false, though both outputs are already written.
  return *count > 0;
}

}  // namespace vorn
