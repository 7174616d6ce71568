// Posing and skinning a skinned model of a few thousand triangles: the
// processor work each fish does every frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/vorn_impl.h"
#include "engine/model/vbm_model.h"
#include "engine/model/vbm_writer.h"
#include "platform/headless/headless_services.h"
#include "platform/headless/recording_device.h"
#include "platform/platform.h"
#include "support/demo_data.h"

namespace {

// A strip of rows x cols quads along x, bent by a chain of bones with keys.
std::vector<uint8_t> StripModel(int rows, int cols, int boneCount) {
  // Needs cols of at least 1 and boneCount of at least 2, since both cols and boneCount - 1 are
  // divisors below. Vertices go in row by row, cols + 1 to a row, which is the numbering
  // AddGridFaces counts on.
  vbmSource m;
  m.fps = 24;
  m.frameCount = 48;
  vbmSourceMaterial mat;
  mat.texture = "skin.png";
  m.materials.push_back(mat);
  for (int r = 0; r <= rows; ++r) {
    for (int c = 0; c <= cols; ++c) {
      vbmSourceVertex v;
      v.x = static_cast<float>(c);
      v.y = static_cast<float>(r);
      // Column c mapped onto the bone chain: the whole part picks the bone, the fraction is the
      // share of the next one. With 50 columns and 4 bones, column 25 gives 1.5, so bones 1 and 2
      // at weight 50 each.
      const float along = static_cast<float>(c) / static_cast<float>(cols) * static_cast<float>(boneCount - 1);
      const int b = static_cast<int>(along);
      v.bones[0] = static_cast<int8_t>(b);
      // The last column lands exactly on the last bone, which has no next one. The second slot
      // then repeats that bone, with weight 0, instead of an index past the end.
      v.bones[1] = static_cast<int8_t>(b + 1 < boneCount ? b + 1 : b);
      v.weights[0] = static_cast<uint8_t>(100 - static_cast<int>((along - static_cast<float>(b)) * 100.0f));
      v.weights[1] = static_cast<uint8_t>(100 - v.weights[0]);
      m.vertices.push_back(v);
    }
  }
  AddGridFaces(m, rows, cols);
  for (int b = 0; b < boneCount; ++b) {
    vbmSourceBone bone;
    bone.parent = b - 1;
    // Each bone's offset from its parent, so the joints fall where the vertex weights change
    // bones: for 50 columns and 4 bones at x = 0, 16.7, 33.3 and 50.
    bone.position[0] = b == 0 ? 0.0f : static_cast<float>(cols) / static_cast<float>(boneCount - 1);
    for (int k = 0; k < 5; ++k) {
      vbmSourceKey key;
      // Keys at 0, 0.5, 1, 1.5 and 2 seconds span the whole clip, 48 frames at 24 a second. Adding
      // b to the phase below makes neighbouring bones turn differently.
      key.seconds = 0.5f * static_cast<float>(k);
      key.rotation[1] = 0.3f * std::sin(static_cast<float>(k + b));
      bone.keys.push_back(key);
    }
    m.bones.push_back(bone);
  }
  std::vector<uint8_t> out;
  WriteVbm(m, &out, nullptr);
  return out;
}

// No window system: the engine instance the model holds stays headless.
struct QuietPlatform {
  // Installed by address, so this object must outlive whatever uses the platform. The benchmarks
  // declare it before Loaded, and the model is therefore destroyed first.
  QuietPlatform() { platform::Install(&services); }
  ~QuietPlatform() { platform::Install(nullptr); }
  platform::Services services;
};

struct Loaded {
  Loaded() {
    const std::vector<uint8_t> bytes = StripModel(30, 50, 4);  // 3,000 triangles
    model.ParseBuffer(bytes.data(), bytes.size());
    model.ComputeBindPose();
    model.ComputeTangents();
  }
  vbmModel model;
};

void BM_AnimateBones(benchmark::State& state) {
  QuietPlatform quiet;
  Loaded l;
  float t = 0;
  for (auto _ : state) {
    l.model.Animate(t);
    // The time is in frames: 0.4 is one 60 Hz step of a 24 fps clip. Starting again once past 47
    // keeps it below the 48 frames.
    t = t > 47 ? 0 : t + 0.4f;
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_AnimateBones);

// Skinning every face corner, the cost the drawing used to pay.
void BM_SkinEveryCorner(benchmark::State& state) {
  QuietPlatform quiet;
  Loaded l;
  // Posed once outside the loop, so the timing holds skinning alone.
  l.model.Animate(10);
  const int faces = l.model.GetFaceCount();
  for (auto _ : state) {
    for (int f = 0; f < faces; ++f) {
      const vbmFace* face = l.model.GetFace(f);
      // 3,000 faces of three corners make 9,000 SkinVertex calls an iteration, against the 1,581
      // (31 x 51) of BM_SkinEveryVertex.
      for (uint16_t v : face->vertices) {
        vornVec3 p;
        l.model.SkinVertex(*l.model.GetVertex(v), p);
        benchmark::DoNotOptimize(p);
      }
    }
  }
  // Items are faces here but vertices in BM_SkinEveryVertex, so compare the two by time per
  // iteration, not by items per second.
  state.SetItemsProcessed(state.iterations() * faces);
}
BENCHMARK(BM_SkinEveryCorner);

// Skinning each vertex once, as the drawing does.
void BM_SkinEveryVertex(benchmark::State& state) {
  QuietPlatform quiet;
  Loaded l;
  l.model.Animate(10);
  const int vertices = l.model.GetVertexCount();
  for (auto _ : state) {
    for (int i = 0; i < vertices; ++i) {
      vornVec3 p;
      l.model.SkinVertex(*l.model.GetVertex(i), p);
      benchmark::DoNotOptimize(p);
    }
  }
  state.SetItemsProcessed(state.iterations() * vertices);
}
BENCHMARK(BM_SkinEveryVertex);

// Posing, skinning and filling the engine's triangle batch, over the
// recording device (which draws nothing).
void BM_RenderIntoBatch(benchmark::State& state) {
  platform::headless::RecordingDeviceFactory devices;
  platform::Services services;
  services.devices = &devices;
  platform::Install(&services);
  auto* vorn = static_cast<VORN_Impl*>(AcquireEngine(1));
  platform::WindowDesc still;
  still.width = 1024;
  still.height = 768;
  // The loop takes ownership of the window. It is handed over by hand because this benchmark calls
  // CreateDevice directly and not Initialize.
  vorn->Loop().AdoptWindow(std::make_unique<platform::headless::HeadlessWindow>(still));
  vorn->SetState(VORN_FULLSCREEN, 0);
  if (vorn->CreateDevice()) {
    devices.device->keepVertices = false;
    // Scoped to this branch, so the model is gone before the graphics and the engine are released
    // below.
    Loaded l;
    float t = 0;
    for (auto _ : state) {
      vorn->BeginScene(nullptr);
      l.model.Render(t);
      vorn->EndScene();
      devices.device->ClearLog();
      t = t > 47 ? 0 : t + 0.4f;
    }
    state.SetItemsProcessed(state.iterations() * l.model.GetFaceCount());
  } else {
    state.SkipWithError("no device");
  }
  // Taken down in reverse: graphics, window, engine reference, and last the platform they were
  // built on.
  vorn->ReleaseGraphics();
  vorn->Loop().DestroyWindow();
  vorn->Release();
  platform::Install(nullptr);
}
BENCHMARK(BM_RenderIntoBatch);

}  // namespace
