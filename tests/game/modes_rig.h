// The hidden-object and memory modes over the real engine on the headless
// platform: the game GUI's resource set plus the sail, item, card and text
// declarations the modes look up, a scene (g_aquarium) the mode lives in,
// level files written into the folder pack, and frames on virtual time with
// injected mouse clicks. Each frame runs the mode's UpdateGame and then the
// scene's update (which updates the mode as one of its objects).
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/res/res_mgr.h"
#include "game/app/app_globals.h"
#include "game/modes/game_mode.h"
#include "game/profile/profile_files.h"
#include "game/scene/aquarium.h"
#include "game/scene/effects.h"
#include "support/game_gui_rig.h"
#include "support/png_maker.h"

namespace modes_test {

// "item" is 40 x 20 with its hot spot (10, 5): at scale 1 an item at (x, y)
// answers on (x - 10, y - 5) - (x + 30, y + 15). "aquaParus" is 272 x 120
// on a 512 x 256 page.
inline std::string Script() {
  std::string s =
      "INCLUDE \"kit_test.vrc\"\n"
      "TEXTURE modestex { FILENAME = \"modes.png\" }\n"
      "SPRITE aquaParus { TEXTURE = modestex RECT = 8, 4, 272, 120 HOTSPOT = 0, 0 }\n"
      "SPRITE item { TEXTURE = modestex RECT = 0, 200, 40, 20 HOTSPOT = 10, 5 }\n"
      "SPRITE RayGlow { TEXTURE = modestex RECT = 300, 0, 40, 40 HOTSPOT = 20, 20 }\n"
      "SPRITE oystermini1 { TEXTURE = modestex RECT = 300, 40, 100, 60 HOTSPOT = 50, 40 }\n"
      "SPRITE oystermini2 { TEXTURE = modestex RECT = 300, 100, 120, 40 HOTSPOT = 60, 20 }\n"
      "ANIMATION oysterminiani { TEXTURE = modestex RECT = 0, 130, 20, 60 HOTSPOT = 10, 40 FRAMES = 8 }\n"
      "FONT arial_pro { FILENAME = \"kitfont.fnt\" }\n"
      "TEXT HelpHint_30 \"Find them\"\nTEXT HelpHint_31 \"Use the list\"\nTEXT HelpHint_32 \"Careful\"\n"
      "TEXT HelpHint_20 \"Find pairs\"\n";
  for (const char* a : {"aniMeduza", "aniUstrica", "aniMonet", "rakuska", "seaurchin_black", "seaurchin_blue",
                        "seaurchin_violet"})
    s += std::string("ANIMATION ") + a + " { TEXTURE = modestex RECT = 440, 0, 30, 30 HOTSPOT = 15, 15 FRAMES = 2 }\n";
  return s;
}

class ModesRig : public GameGuiRig {
 protected:
  void SetUp() override {
    GameGuiRig::SetUp();
    if (HasFatalFailure()) return;
    const auto png = testpng::Make(512, 256, std::vector<uint32_t>(512 * 256, 0xFFFFFFFFu));
    std::ofstream(folder + "/modes.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    std::ofstream(folder + "/modes_test.vrc") << Script();
    res = std::make_unique<vornResMgr>("modes_test.vrc");
    ASSERT_NE(res->GetSprite("aquaParus"), nullptr);
    g_resMgr = res.get();
    aquarium = std::make_unique<cAquarium>();
    g_aquarium = aquarium.get();
    ResetEffectDepthCounters();
  }
  void TearDown() override {
    g_aquarium = nullptr;
    aquarium.reset();
    g_resMgr = kit.get();
    res.reset();
    GameGuiRig::TearDown();
  }

  void WriteFile(const std::string& name, const std::string& text) { std::ofstream(folder + "/" + name) << text; }

  // One frame per entry; a clicked point is pressed in its frame and let go
  // in the next; {-1, -1} is a frame without a click.
  struct Point {
    int x, y;
  };
  void Play(cGame& mode, const std::vector<Point>& clicks, const std::function<void(int)>& after = nullptr) {
    std::vector<GuiFrame> frames;
    for (const Point& p : clicks) {
      if (p.x < 0) {
        frames.push_back({Release()});
      } else {
        frames.push_back({MoveTo(p.x, p.y), Press()});
        frames.push_back({Release()});
      }
    }
    RunFrames(frames, [&](int frame, int) {
      mode.UpdateGame(lastDt);
      aquarium->Update(lastDt);
      if (after) after(frame);
    });
  }
  void Quiet(cGame& mode, int frames) { Play(mode, std::vector<Point>(static_cast<size_t>(frames), Point{-1, -1})); }

  template <class T>
  std::vector<T*> Objects() {
    std::vector<T*> out;
    AquaList& list = aquarium->Objects();
    for (int i = 0; i < list.Count(); ++i)
      if (auto* o = dynamic_cast<T*>(list[i])) out.push_back(o);
    return out;
  }

  std::unique_ptr<vornResMgr> res;
  std::unique_ptr<cAquarium> aquarium;
};

}  // namespace modes_test
