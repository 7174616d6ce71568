/*
 * Packs a scene object's opacity into a white colour and logs each missing resource once, however
 * often it is asked for.
 */
#include "game/scene/scene_look.h"

#include <cmath>
#include <cstdio>
#include <set>
#include <string>

#include "engine/core/diag_log.h"

uint32_t SceneAlphaColor(float alpha) {
  // Written as a negated test so that NaN, which fails every comparison, also becomes 0.
  if (!(alpha > 0.0f)) alpha = 0.0f;
  if (alpha > 1.0f) alpha = 1.0f;
  const uint32_t a = static_cast<uint32_t>(std::trunc(alpha * 255.0f));
  return (a << 24) | 0xFFFFFFu;
}

void SceneReportMissing(const char* kind, const char* name) {
  // Lives for the whole run, so a reloaded scene does not repeat its notes.
  static std::set<std::string> told;
  const std::string key = std::string(kind ? kind : "") + " " + (name ? name : "");
  if (!told.insert(key).second) return;
  vorn::DiagLog("scene: %s '%s' is not declared; it is not drawn", kind ? kind : "resource", name ? name : "");
}
