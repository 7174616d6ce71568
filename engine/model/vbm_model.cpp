#include "engine/model/vbm_model.h"

#include "engine/core/c_vorn.h"
#include "platform/platform.h"
#include "platform/system.h"

c_VORN* vbmModel::s_engine = nullptr;

vbmModel::vbmModel() {
  // Null only when no engine instance exists and none can be made, so no
  // other model can be holding the old pointer.
  s_engine = AcquireEngine(1);
  Clear();
}

vbmModel::~vbmModel() {
  Unload();
  if (s_engine) s_engine->Release();
}

void vbmModel::Clear() {
  m_vertices.clear();
  m_faces.clear();
  m_groups.clear();
  m_materials.clear();
  m_bones.clear();
  m_fps = 24.0f;
  m_currentTime = 1.0f;
  m_frameCount = 30;
}

void vbmModel::Unload() {
  for (vbmMaterial& m : m_materials) {
    if (m.texture && s_engine) s_engine->FreeTexture(m.texture);
    m.texture = nullptr;
  }
  Clear();
}

bool vbmModel::Parse(const char* fileName) {
  if (!s_engine) return false;
  int size = 0;
  char* buffer = s_engine->ReadPackFile(fileName, &size);
  // Textures of an earlier load would be lost by emptying the records.
  Unload();
  if (!buffer) return false;
  const vbmParseResult result =
      ParseBuffer(reinterpret_cast<const uint8_t*>(buffer), size > 0 ? static_cast<size_t>(size) : 0);
  s_engine->FreePackFile(buffer);
  if (result == vbmParseResult::Ok) return true;
  if (platform::System* system = platform::Current().system)
    system->ShowMessageBox("ERROR!!!", "This is not a valid VBM file format!");
  return false;
}

bool vbmModel::Load(const char* fileName) {
  if (!Parse(fileName)) return false;
  m_color = 0xFFFFFFFFu;
  m_currentTime = -1.0f;
  ComputeBindPose();
  ComputeTangents();
  for (vbmMaterial& m : m_materials) m.texture = s_engine->LoadTexture(m.textureName, 0, true);
  return true;
}
