// A frame of the aquarium's fish: one big fish and a school of eight, each
// updated against the scene list and drawn (posed, skinned and batched) into
// the recording device, which draws nothing.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/vorn_impl.h"
#include "engine/model/vbm_writer.h"
#include "game/scene/fish.h"
#include "platform/headless/headless_services.h"
#include "platform/headless/recording_device.h"
#include "platform/platform.h"
#include "support/demo_data.h"

namespace {

// A strip of rows x cols quads along x on a chain of three keyed bones: the
// size of the demo reef fish (about 540 faces) or school fish (about 170).
std::vector<uint8_t> FishLikeModel(int rows, int cols) {
  vbmSource m;
  m.fps = 30;
  m.frameCount = 17;
  vbmSourceMaterial mat;
  mat.texture = "bench_skin.png";
  m.materials.push_back(mat);
  for (int r = 0; r <= rows; ++r)
    for (int c = 0; c <= cols; ++c) {
      vbmSourceVertex v;
      v.x = static_cast<float>(c) - cols / 2.0f;
      v.y = static_cast<float>(r) - rows / 2.0f;
      v.z = std::sin(static_cast<float>(r));
      const int b = c * 3 / (cols + 1);
      v.bones[0] = static_cast<int8_t>(b);
      v.bones[1] = static_cast<int8_t>(b < 2 ? b + 1 : b);
      v.weights[0] = 70;
      v.weights[1] = 30;
      m.vertices.push_back(v);
    }
  AddGridFaces(m, rows, cols);
  for (int b = 0; b < 3; ++b) {
    vbmSourceBone bone;
    bone.parent = b - 1;
    bone.position[0] = b == 0 ? 0.0f : static_cast<float>(cols) / 3.0f;
    for (int k = 0; k < 9; ++k) {
      vbmSourceKey key;
      key.seconds = 16.0f / 30.0f * static_cast<float>(k) / 8.0f;
      key.rotation[1] = 0.2f * std::sin(static_cast<float>(k) * 0.785f - static_cast<float>(b));
      bone.keys.push_back(key);
    }
    m.bones.push_back(bone);
  }
  std::vector<uint8_t> out;
  WriteVbm(m, &out, nullptr);
  return out;
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
}

// The engine over the recording device, with a pack folder holding the two
// models; the fish are made in it.
class FishFrame {
 public:
  FishFrame() {
    char pattern[] = "/tmp/nereon_fish_bench_XXXXXX";
    if (mkdtemp(pattern)) m_dir = pattern;
    WriteBytes(m_dir + "/reef.vbm", FishLikeModel(9, 30));
    WriteBytes(m_dir + "/school.vbm", FishLikeModel(4, 21));
    m_services.devices = &m_devices;
    platform::Install(&m_services);
    vorn = static_cast<VORN_Impl*>(AcquireEngine(1));
    platform::WindowDesc still;
    still.width = 1024;
    still.height = 768;
    vorn->Loop().AdoptWindow(std::make_unique<platform::headless::HeadlessWindow>(still));
    vorn->SetState(VORN_FULLSCREEN, 0);
    ready = vorn->CreateDevice() && vorn->AddPack(m_dir.c_str(), false);
    if (!ready) return;
    m_devices.device->keepVertices = false;
    vorn->SeedRandom(11);
    fish.push_back(std::make_unique<FishObj>("reef.vbm"));
    for (int i = 0; i < 8; ++i) fish.push_back(std::make_unique<SmallFishObj>("school.vbm"));
    for (auto& f : fish) scene.PushBack(f.get());
  }
  ~FishFrame() {
    fish.clear();
    scene.Free();
    if (ready) vorn->DropPack(m_dir.c_str());
    vorn->ReleaseGraphics();
    vorn->Loop().DestroyWindow();
    vorn->Release();
    platform::Install(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(m_dir, ec);
  }
  FishFrame(const FishFrame&) = delete;
  FishFrame& operator=(const FishFrame&) = delete;

  void Update() {
    for (auto& f : fish) f->Update(1.0f / 60.0f, scene);
  }
  void Draw() {
    vorn->BeginScene(nullptr);
    for (auto& f : fish) f->RenderShadow();
    for (auto& f : fish) f->Render();
    vorn->EndScene();
    m_devices.device->ClearLog();
  }

  VORN_Impl* vorn = nullptr;
  bool ready = false;
  std::vector<std::unique_ptr<FishBase>> fish;
  AquaList scene;

 private:
  std::string m_dir;
  platform::headless::RecordingDeviceFactory m_devices;
  platform::Services m_services;
};

void BM_FishUpdate(benchmark::State& state) {
  FishFrame frame;
  if (!frame.ready) return state.SkipWithError("no device");
  for (auto _ : state) {
    frame.Update();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(frame.fish.size()));
}
BENCHMARK(BM_FishUpdate)->Unit(benchmark::kMicrosecond);

void BM_FishDraw(benchmark::State& state) {
  FishFrame frame;
  if (!frame.ready) return state.SkipWithError("no device");
  for (auto _ : state) frame.Draw();
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(frame.fish.size()));
}
BENCHMARK(BM_FishDraw)->Unit(benchmark::kMicrosecond);

// One scene frame of the nine fish: update, then draw submission.
void BM_FishFrame(benchmark::State& state) {
  FishFrame frame;
  if (!frame.ready) return state.SkipWithError("no device");
  for (auto _ : state) {
    frame.Update();
    frame.Draw();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(frame.fish.size()));
}
BENCHMARK(BM_FishFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
