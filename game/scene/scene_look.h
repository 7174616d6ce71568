// Small helpers the scene objects share: the colour of an alpha and a
// one-line note for a missing resource.
#pragma once

#include <cstdint>

// (trunc(a * 255) << 24) | 0xFFFFFF, with a brought into 0..1 first (NaN is 0).
uint32_t SceneAlphaColor(float alpha);

// Says once per kind and name on standard error that a resource the scene
// draws is not declared.
void SceneReportMissing(const char* kind, const char* name);

// Gives found back unchanged, reporting it when null.
template <class T>
T* SceneNeed(T* found, const char* kind, const char* name) {
  if (!found) SceneReportMissing(kind, name);
  return found;
}

// A value that is not finite becomes fallback.
inline float SceneFinite(float v, float fallback) { return v - v == 0.0f ? v : fallback; }
