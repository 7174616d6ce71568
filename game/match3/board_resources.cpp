/*
 * Finds the board's animations and sprites by name and logs the ones that come back null,
 * including when no resource manager exists yet.
 */
#include "game/match3/board_resources.h"

#include <cstdio>
#include <set>
#include <string>

#include "engine/core/diag_log.h"
#include "engine/res/res_mgr.h"
#include "game/app/app_globals.h"

namespace {

void ReportMissing(const char* kind, const char* name) {
  // The set keeps its entries between calls, and the kind is part of the key, so a sprite and an
  // animation sharing a name are reported separately.
  static std::set<std::string> reported;
  if (reported.insert(std::string(kind) + ":" + name).second)
    vorn::DiagLog("match-3: %s \"%s\" is not declared; drawn as nothing", kind, name);
}

}  // namespace

const vornAnimation* FindBoardAnimation(const char* name) {
  const vornAnimation* a = g_resMgr ? g_resMgr->GetAnimation(name) : nullptr;
  if (!a) ReportMissing("animation", name);
  return a;
}

const vornSprite* FindBoardSprite(const char* name) {
  const vornSprite* s = g_resMgr ? g_resMgr->GetSprite(name) : nullptr;
  if (!s) ReportMissing("sprite", name);
  return s;
}
