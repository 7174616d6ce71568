/*
 * Manages a model's lifetime and its loading from a pack file. Load has Parse fill the records,
 * then derives the bind pose and tangents from them, and last fetches one texture per material.
 * The textures belong to the engine reference held by the model, so they are given back before the
 * records that list them are emptied and before that reference is released.
 */
#include "engine/model/vbm_model.h"

#include "engine/core/c_vorn.h"
#include "engine/core/diag_log.h"
#include "engine/util/engine_override.h"
#include "platform/platform.h"
#include "platform/system.h"

vbmModel::vbmModel() : m_engine(vornAcquireToolkitEngine()) { Clear(); }

vbmModel::~vbmModel() {
  Unload();
  vornReleaseToolkitEngine(m_engine);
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
    if (m.texture && m_engine) m_engine->FreeTexture(m.texture);
    m.texture = nullptr;
  }
  Clear();
}

bool vbmModel::Parse(const char* fileName) {
  // Without an engine nothing is touched; past this point the old model is gone even if the new
  // one fails.
  if (!m_engine) return false;
  int size = 0;
  char* buffer = m_engine->ReadPackFile(fileName, &size);
  // Textures of an earlier load would be lost by emptying the records.
  Unload();
  if (!buffer) {
    vorn::DiagLog("model: \"%s\" is in no pack", fileName ? fileName : "");
    return false;
  }
  const vbmParseResult result =
      ParseBuffer(reinterpret_cast<const uint8_t*>(buffer), size > 0 ? static_cast<size_t>(size) : 0);
  // The records hold copies of what they need, so the buffer can go before the result is looked
  // at.
  m_engine->FreePackFile(buffer);
  if (result == vbmParseResult::Ok) return true;
  vorn::DiagLog("model: \"%s\" %s; not loaded", fileName,
                result == vbmParseResult::NotModel ? "has neither the model tag nor its version"
                                                   : "has a count, length or index outside the file or its records");
  if (platform::System* system = platform::Current().system)
    system->ShowMessageBox("ERROR!!!", "This is not a valid VBM file format!");
  return false;
}

bool vbmModel::Load(const char* fileName) {
  if (!Parse(fileName)) return false;
  m_color = 0xFFFFFFFFu;
  // A negative time marks the bind pose, so SkinVertex returns the file's positions until Animate
  // is given a time of 0 or more.
  m_currentTime = -1.0f;
  ComputeBindPose();
  ComputeTangents();
  for (vbmMaterial& m : m_materials) {
    m.texture = m_engine->LoadTexture(m.textureName, 0, true);
    // A texture that fails leaves the model usable and its group untextured; an empty name asks
    // for none and is not logged.
    if (!m.texture && m.textureName[0] != '\0')
      vorn::DiagLog("model: \"%s\": texture \"%s\" did not load", fileName, m.textureName);
  }
  return true;
}
