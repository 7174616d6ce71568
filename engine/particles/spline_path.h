// The spline path file of emitter mode 4: samples per segment, closed flag,
// origin, then int32 (x, y) control points to the end of the file.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/particles/spline.h"

class vornFileReader;

// Samples per segment a path file may ask for; every point added rebuilds
// samples x segments points, so larger values are refused.
constexpr uint32_t kMaxPathSamplesPerSegment = 1024;
// Control points kept from one path file; the rest are ignored.
constexpr size_t kMaxPathPoints = 1024;

struct vornSplinePath {
  uint32_t samplesPerSegment = 24;
  bool closed = false;
  float originX = 0.0f;
  float originY = 0.0f;
  std::vector<vornSpline::Point> points;  // as stored in the file
};

// Reads a path file over the spline: clears it, takes its settings and adds
// the points relative to the origin (truncated to integers). False, with the
// spline left empty, for a samples-per-segment value of 0 or above the cap.
bool ReadSplinePath(vornFileReader& reader, vornSpline* spline);

void WriteSplinePath(const vornSplinePath& path, std::vector<uint8_t>* out);
