// The match-3 board's resources on the fake engine: every animation and
// sprite the pieces and effects look up, declared on fake textures, with
// g_resMgr pointing at them while the rig lives. Streams played are logged.
// The headless services stand in for the platform (tick count: hs.clock).
//
//   Match3Rig rig;
//   cGameObjMgr pieces;               // made after the rig: bound to rig.engine
//   rig.engine.randomInts = {2};      // scripted draws
//   ... rig.engine.quads ...
#pragma once

#include <string>
#include <vector>

#include "engine/res/res_mgr.h"
#include "platform/headless/headless_services.h"
#include "support/fake_engine.h"

class Match3Engine : public FakeEngine {
 public:
  std::vector<std::string> streams;
  void PlayStreamOnce(const char* name, float) override { streams.push_back(name ? name : ""); }
};

class Match3Rig {
 public:
  // Frames of 64 x 64 with centred hot spots in rows of 8 (a 512-wide
  // texture); "aniChain" has 3 frames in rows of 2 (a 128-wide texture).
  Match3Rig();
  ~Match3Rig();
  Match3Rig(const Match3Rig&) = delete;
  Match3Rig& operator=(const Match3Rig&) = delete;

  platform::headless::HeadlessServices hs;
  Match3Engine engine;

 private:
  struct Installer {
    explicit Installer(platform::Services* s);
    ~Installer();
  } m_installer{&hs.services};
  FakeEngineScope m_scope{&engine};

 public:
  vornResMgr res{nullptr};

 private:
  vornResMgr* m_previous;
};
