// Pure helpers of the graphics device: the virtual-screen projection, the
// clip rectangle, the letterbox bars, display-format ranks and vertex formats.
#pragma once

#include <vector>

#include "platform/gpu_device.h"
#include "platform/matrix.h"

namespace vorn {

// The projection that fits the 1024x768 virtual screen into W x H pixels:
// a virtual point lands on pixel (x s + offX - 0.5, y s + offY - 0.5) with
// depth z s / 1000.
platform::Mat4 VirtualScreenProjection(int width, int height);

// The projection of a clip rectangle: drawing in pixels of the target.
platform::Mat4 PixelProjection(const platform::Rect& rect);

// Cuts a clip rectangle to a target of the given size; w = 0 means the whole
// target. The result may be empty (w or h 0) but never negative.
platform::Rect ClampClipRect(int x, int y, int w, int h, int targetWidth, int targetHeight);

// The bars above and below a back buffer narrower than 4:3 (none otherwise).
std::vector<platform::Rect> LetterboxBars(int width, int height);

// The view for scaling by (hscale, vscale) and rotating about (x, y), then
// moving by (dx, dy); vscale 0 gives the identity.
platform::Mat4 ViewTransform(float x, float y, float dx, float dy, float rotation, float hscale, float vscale);

// 5 for A8R8G8B8 down to 1 for R5G6B5, 0 for anything else.
int RankDisplayFormat(platform::DisplayFormat format);

// Bytes of one vertex of a vertex-format word (position, normal, point size,
// diffuse, specular, texture coordinates); 0 when the position bits are bad.
int FvfVertexSize(unsigned fvf);
// Where the device finds position, diffuse and the first texture pair.
platform::VertexLayout FvfLayout(unsigned fvf);

// The primitive type and count drawn from n vertices by a raw-draw kind
// (0 points .. 5 triangle list); false for other kinds or a count below one.
bool RawPrimitive(int kind, int vertices, platform::Primitive* type, int* count);

}  // namespace vorn
