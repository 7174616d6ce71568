/*
 * Builds the board's resource set on the fake engine. The constructor registers three fake
 * textures, loads a script that cuts them into animations and sprites, and then points g_resMgr at
 * the result; the destructor puts the earlier pointer back. Member order matters: the nested
 * Installer comes before res, so the headless services are in place before res is built and stay
 * until it is gone.
 */
#include "support/match3_rig.h"

#include <cstring>

#include "game/app/app_globals.h"
#include "platform/platform.h"

namespace {

// Frames of 64 x 64 have their hot spot in the middle, at 32, 32; lightning's 32 x 256 frame hangs
// from the middle of its top edge, at 16, 0. In t_m3, aniSplash uses the second row and the
// sprites the third, at y = 128, apart from the other animations in the top row.
const char kScript[] =
    "TEXTURE t_m3 { FILENAME = \"m3.png\" }\n"
    "TEXTURE t_chain { FILENAME = \"chain.png\" }\n"
    "TEXTURE t_bolt { FILENAME = \"bolt.png\" }\n"
    "ANIMATION aniRom { TEXTURE = t_m3 RECT = 0, 0, 64, 64 HOTSPOT = 32, 32 FRAMES = 4 FPS = 10 MODE = LOOP }\n"
    "ANIMATION aniSplash { TEXTURE = t_m3 RECT = 0, 64, 64, 64 HOTSPOT = 32, 32 FRAMES = 4 FPS = 16 }\n"
    "ANIMATION aniBox { TEXTURE = t_m3 RECT = 0, 0, 64, 64 HOTSPOT = 32, 32 FRAMES = 2 FPS = 10 }\n"
    "ANIMATION aniMeduza { TEXTURE = t_m3 RECT = 0, 0, 64, 64 HOTSPOT = 32, 32 FRAMES = 4 FPS = 10 MODE = LOOP }\n"
    "ANIMATION aniMonet { TEXTURE = t_m3 RECT = 0, 0, 64, 64 HOTSPOT = 32, 32 FRAMES = 4 FPS = 10 }\n"
    "ANIMATION rakuska { TEXTURE = t_m3 RECT = 0, 0, 64, 64 HOTSPOT = 32, 32 FRAMES = 4 FPS = 10 }\n"
    "ANIMATION key { TEXTURE = t_m3 RECT = 0, 0, 64, 64 HOTSPOT = 32, 32 FRAMES = 4 FPS = 10 MODE = LOOP }\n"
    "ANIMATION sunduk { TEXTURE = t_m3 RECT = 0, 0, 64, 64 HOTSPOT = 32, 32 FRAMES = 2 FPS = 10 }\n"
    "ANIMATION aniStar { TEXTURE = t_m3 RECT = 0, 0, 64, 64 HOTSPOT = 32, 32 FRAMES = 4 FPS = 10 MODE = LOOP }\n"
    "ANIMATION seaurchin_black { TEXTURE = t_m3 RECT = 0, 0, 64, 64 HOTSPOT = 32, 32 FRAMES = 4 FPS = 10 "
    "MODE = LOOP }\n"
    "ANIMATION seaurchin_blue { TEXTURE = t_m3 RECT = 0, 0, 64, 64 HOTSPOT = 32, 32 FRAMES = 4 FPS = 10 "
    "MODE = LOOP }\n"
    "ANIMATION seaurchin_violet { TEXTURE = t_m3 RECT = 0, 0, 64, 64 HOTSPOT = 32, 32 FRAMES = 4 FPS = 10 "
    "MODE = LOOP }\n"
    "ANIMATION aniUstrica { TEXTURE = t_m3 RECT = 0, 0, 64, 64 HOTSPOT = 32, 32 FRAMES = 4 FPS = 10 MODE = LOOP }\n"
    "ANIMATION bomb { TEXTURE = t_m3 RECT = 0, 0, 64, 64 HOTSPOT = 32, 32 FRAMES = 4 FPS = 10 MODE = LOOP }\n"
    "ANIMATION clock { TEXTURE = t_m3 RECT = 0, 0, 64, 64 HOTSPOT = 32, 32 FRAMES = 4 FPS = 10 MODE = LOOP }\n"
    "ANIMATION groza { TEXTURE = t_m3 RECT = 0, 0, 64, 64 HOTSPOT = 32, 32 FRAMES = 4 FPS = 10 MODE = LOOP }\n"
    "ANIMATION aniSijanie { TEXTURE = t_m3 RECT = 0, 0, 64, 64 HOTSPOT = 32, 32 FRAMES = 3 FPS = 10 }\n"
    "ANIMATION aniChain { TEXTURE = t_chain RECT = 0, 0, 64, 64 HOTSPOT = 32, 32 FRAMES = 3 FPS = 10 }\n"
    "ANIMATION lightning { TEXTURE = t_bolt RECT = 0, 0, 32, 256 HOTSPOT = 16, 0 FRAMES = 1 FPS = 10 }\n"
    "ANIMATION aniLihting { TEXTURE = t_m3 RECT = 0, 0, 64, 64 HOTSPOT = 32, 32 FRAMES = 4 FPS = 10 }\n"
    "SPRITE sprPlus3 { TEXTURE = t_m3 RECT = 0, 128, 64, 64 HOTSPOT = 32, 32 }\n"
    "SPRITE sprGold { TEXTURE = t_m3 RECT = 64, 128, 64, 64 HOTSPOT = 32, 32 }\n"
    "SPRITE bombwave { TEXTURE = t_m3 RECT = 128, 128, 64, 64 HOTSPOT = 32, 32 }\n"
    "SPRITE bombglow { TEXTURE = t_m3 RECT = 192, 128, 64, 64 HOTSPOT = 32, 32 }\n";

}  // namespace

// Installing from a member's constructor, not from the rig's body, puts the services in place
// before the members declared below it are built.
Match3Rig::Installer::Installer(platform::Services* s) { platform::Install(s); }
Match3Rig::Installer::~Installer() { platform::Install(nullptr); }

Match3Rig::Match3Rig() : m_previous(g_resMgr) {
  // These names must match the FILENAME entries of kScript, and each size must hold its frames: in
  // chain.png, 128 wide, frames 0 and 1 fill the first row and frame 2 starts the second.
  engine.AddTextureFile("m3.png", 512, 512);
  engine.AddTextureFile("chain.png", 128, 128);
  engine.AddTextureFile("bolt.png", 32, 256);
  res.LoadScriptText("match3_rig.vrc", kScript, static_cast<int>(std::strlen(kScript)));
  g_resMgr = &res;
}

// This body runs before the members are destroyed, so g_resMgr stops pointing at res while res is
// still alive.
Match3Rig::~Match3Rig() { g_resMgr = m_previous; }
