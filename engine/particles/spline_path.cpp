/*
 * Loads an emitter path from its file into a spline, and writes the same layout back. The settings
 * are stored in the spline before the points are added, because adding them triggers the rebuild
 * that uses those settings.
 */
#include "engine/particles/spline_path.h"

#include <cmath>

#include "engine/particles/file_reader.h"
#include "engine/util/byte_io.h"

namespace {

// Truncation toward zero that stays defined for any float.
int32_t TruncateOrigin(float v) {
  if (std::isnan(v)) return 0;
  // The bound is 2^31 as a float; INT32_MAX itself has no exact float value.
  if (v >= 2147483647.0f) return INT32_MAX;
  if (v <= -2147483648.0f) return INT32_MIN;
  return static_cast<int32_t>(v);
}

int32_t Relative(int32_t p, int32_t origin) {
  // Unsigned subtraction wraps where signed overflow would be undefined.
  return static_cast<int32_t>(static_cast<uint32_t>(p) - static_cast<uint32_t>(origin));
}

}  // namespace

bool ReadSplinePath(vornFileReader& reader, vornSpline* spline) {
  spline->Clear();
  uint32_t samples = spline->samplesPerSegment;
  reader.ReadField(samples);
  // Tested before storing, so a refused value leaves the spline's previous setting in place.
  if (samples == 0 || samples > kMaxPathSamplesPerSegment) return false;
  spline->samplesPerSegment = samples;
  uint8_t closed = spline->closed ? 1 : 0;
  reader.ReadField(closed);
  spline->closed = closed != 0;
  float ox = 0.0f, oy = 0.0f;
  reader.ReadField(ox);
  reader.ReadField(oy);
  const int32_t originX = TruncateOrigin(ox);
  const int32_t originY = TruncateOrigin(oy);
  std::vector<vornSpline::Point> points;
  vornSpline::Point p{0, 0};
  reader.ReadField(p.x);
  reader.ReadField(p.y);
  // The end is tested after both halves of a pair are read, so a pair that ran past it is not
  // added.
  while (!reader.PastEnd() && points.size() < kMaxPathPoints) {
    points.push_back({Relative(p.x, originX), Relative(p.y, originY)});
    reader.ReadField(p.x);
    reader.ReadField(p.y);
  }
  // One rebuild for the whole path: the same spline as a rebuild per point.
  spline->AddPoints(points.data(), points.size());
  return true;
}

// Points go out as stored, without subtracting the origin; the reader does that.
void WriteSplinePath(const vornSplinePath& path, std::vector<uint8_t>* out) {
  vorn::AppendLE(out, path.samplesPerSegment);
  out->push_back(path.closed ? 1 : 0);
  vorn::AppendLE(out, path.originX);
  vorn::AppendLE(out, path.originY);
  for (const vornSpline::Point& p : path.points) {
    vorn::AppendLE(out, p.x);
    vorn::AppendLE(out, p.y);
  }
}
