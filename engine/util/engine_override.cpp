/*
 * Holds one process-wide engine pointer that, while set, takes the place of the real engine for
 * toolkit objects.
 */
#include "engine/util/engine_override.h"

namespace {
c_VORN* g_override = nullptr;
}

void vornSetEngineOverride(c_VORN* engine) { g_override = engine; }

c_VORN* vornEngineOverride() { return g_override; }

void vornApplyEngineOverride(c_VORN*& engine) {
  // A repeated call changes nothing, so the held reference is released once.
  if (!g_override || engine == g_override) return;
  if (engine) engine->Release();
  engine = g_override;
}

c_VORN* vornAcquireToolkitEngine() { return g_override ? g_override : AcquireEngine(1); }

void vornReleaseToolkitEngine(c_VORN* engine) {
  if (engine) engine->Release();
}
