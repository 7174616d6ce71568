// The ".vbm" model reader, then posing and skinning whatever it accepted.
#include <cstddef>
#include <cstdint>

#include "engine/core/c_vorn.h"
#include "engine/model/vbm_model.h"
#include "platform/platform.h"

namespace {

// One engine instance for the whole run, with no window system behind it.
c_VORN* HeadlessEngine() {
  static platform::Services none;
  static c_VORN* engine = [] {
    platform::Install(&none);
    return AcquireEngine(1);
  }();
  return engine;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  HeadlessEngine();
  vbmModel model;
  if (model.ParseBuffer(data, size) != vbmParseResult::Ok) return 0;
  model.ComputeBindPose();
  model.ComputeTangents();
  const int frames = model.GetFrameCount();
  for (float t : {-1.0f, 0.0f, 0.5f * static_cast<float>(frames), static_cast<float>(frames) + 1.0f}) {
    model.Animate(t);
    for (int i = 0; i < model.GetVertexCount(); ++i) {
      vornVec3 p;
      model.SkinVertex(*model.GetVertex(i), p);
    }
  }
  return 0;
}
