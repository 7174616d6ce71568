// Spline path files of emitter mode 4, and a walk along what they give.
#include <cmath>
#include <cstdint>

#include "engine/core/c_vorn.h"
#include "engine/particles/file_reader.h"
#include "engine/particles/spline_path.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static c_VORN* engine = AcquireEngine(1);  // one instance for the whole run
  (void)engine;
  if (size > (1u << 20)) return 0;
  vornFileReader reader;
  reader.OpenMemory(data, static_cast<uint32_t>(size));
  vornSpline spline;
  if (!ReadSplinePath(reader, &spline)) return 0;
  if (spline.ControlPoints().size() > kMaxPathPoints) __builtin_trap();
  const float total = spline.TotalLength();
  double x = 0, y = 0;
  for (int i = -1; i <= 17; ++i) spline.GetPointAt(std::isfinite(total) ? total * i / 16.0f : 0.0f, &x, &y);
  return 0;
}
