// The scene-script reader of the aquarium. The first line of the input names
// the scene to load, the rest is the script; a recording factory makes a
// stand-in object per line at the depth the line gives (whatever number that
// is), and the scene is then updated and drawn. Nothing may be read outside
// the buffer, no value may leave its bounds, and no null object may enter
// the list.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "engine/core/c_vorn.h"
#include "engine/script/vorn_tokenizer.h"
#include "game/scene/aquarium.h"
#include "platform/platform.h"

namespace {

c_VORN* HeadlessEngine() {
  static platform::Services none;
  static c_VORN* engine = [] {
    platform::Install(&none);
    return AcquireEngine(1);
  }();
  return engine;
}

class Stub final : public AquaObj {
 public:
  explicit Stub(float z) : AquaObj(AQUA_DECOR), m_z(z) {}
  void Render() override {}
  vornVec3& GetPosition(vornVec3& out) override {
    out = vornVec3(0.0f, 0.0f, m_z);
    return out;
  }

 private:
  float m_z;
};

class CheckingFactory final : public SceneFactory {
 public:
  void Create(const SceneLine& line, AquaList& out) override {
    if (line.keyword < VORN_TOK_CAUSTIC || line.keyword > VORN_TOK_CRAB || line.keyword == VORN_TOK_FON) std::abort();
    if (std::memchr(line.name, 0, sizeof line.name) == nullptr) std::abort();
    if (line.keyword == VORN_TOK_CAUSTIC && (line.i[0] < 0 || line.i[0] > 255)) std::abort();
    if (line.keyword == VORN_TOK_BUBBLE && (line.i[0] < 0 || line.i[1] < 0 || line.i[1] > line.i[2])) std::abort();
    if (line.keyword == VORN_TOK_FISH && (line.i[0] < 0 || line.i[0] > 64 || std::strlen(line.name) > 59)) std::abort();
    for (float f : line.f)
      if (!std::isfinite(f)) std::abort();
    out.PushBack(new Stub(line.f[2]));
    if (line.keyword == VORN_TOK_OYSTER) out.PushBack(nullptr);  // the scene must drop it
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  HeadlessEngine();
  static CheckingFactory factory;
  SetSceneFactory(&factory);
  const uint8_t* nl = static_cast<const uint8_t*>(std::memchr(data, '\n', std::min<size_t>(size, 64)));
  const size_t nameLength = nl ? static_cast<size_t>(nl - data) : 0;
  const std::string name(reinterpret_cast<const char*>(data), nameLength);
  const size_t rest = size - (nl ? nameLength + 1 : 0);
  std::unique_ptr<char[]> text(new char[rest ? rest : 1]);  // exact size: reads past it are caught
  if (rest) std::memcpy(text.get(), data + (size - rest), rest);

  const float factorBefore = g_depthFactor;
  cAquarium scene;
  scene.LoadText(name.c_str(), text.get(), static_cast<int>(rest));
  if (!(g_depthFactor > 0.0f) || !std::isfinite(g_depthFactor)) std::abort();
  for (int i = 0; i < scene.Objects().Count(); ++i)
    if (!scene.Objects()[i]) std::abort();
  scene.Update(1.0f / 60.0f);
  scene.Update(1.0f / 60.0f);
  scene.RenderAll();
  scene.Clear();
  g_depthFactor = factorBefore;
  SetSceneFactory(nullptr);
  return 0;
}
