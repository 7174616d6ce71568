// One window with every kind of control, for the GUI tests over the real
// engine. On the 1024 x 768 screen (window scale 1):
//   window  id 100  centre (512, 384), 400 x 300: (312, 234)-(712, 534)
//   picture id 5    the whole window
//   button  id 1    (362, 264)-(462, 304), pressed picture 1 px lower
//   toggle  id 2    (562, 264)-(662, 304)
//   slider  id 3    (382, 374)-(642, 394), 0..1, value 0.5
//   label   id 4    "abc" (497, 474)-(527, 494)
//   entry   id 6    (410, 432)-(614, 456), with a cursor
//   entry   id 7    (410, 327)-(614, 351)
//   label   id 8    fixed size "xyz", (511, 513.5)-(513, 514.5)
#pragma once

#include "engine/draw/animation.h"
#include "engine/draw/bitmap_font.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_edit.h"
#include "engine/gui/gui_image.h"
#include "engine/gui/gui_manager.h"
#include "engine/gui/gui_slider.h"
#include "engine/gui/gui_text2.h"
#include "engine/gui/gui_window.h"
#include "engine/res/res_mgr.h"
#include "support/gui_rig.h"

struct GuiLayout {
  GUIWindow* window;
  GUIImage* picture;
  GUIButton* button;
  GUIButton* toggle;
  GUISlider* slider;
  GUIText2* label;
  GUIEdit* entry;
  GUIEdit* entry2;
  GUIText2* fixedLabel;

  // Adds the widgets in the order above (the window first).
  static GuiLayout Build(vornGUIManager& m, vornResMgr& res) {
    GuiLayout l;
    vornBitmapFont* font = res.GetFont("edit");
    l.window = new GUIWindow(100, 512, 384, 400, 300);
    m.AddWidget(l.window);
    l.picture = new GUIImage(5, l.window, 200, 150, res.GetSprite("panel"), 1.0f);
    m.AddWidget(l.picture);
    l.button = new GUIButton(1, l.window, 100, 50, res.GetSprite("btn1"), res.GetSprite("btn2"),
                             res.GetSprite("btn3"), 0, 0, false, -1);
    m.AddWidget(l.button);
    l.toggle = new GUIButton(2, l.window, 300, 50, res.GetSprite("btn1"), nullptr, nullptr, 0, 0, true, 0);
    m.AddWidget(l.toggle);
    l.slider = new GUISlider(3, l.window, 200, 150, 260, 20, res.GetSprite("knob"), 0.0f, 1.0f, 0.5f);
    m.AddWidget(l.slider);
    l.label = new GUIText2(4, font, l.window, 200, 250, 1.0f, 1.0f, "abc", VORN_ALIGN_CENTER, false);
    m.AddWidget(l.label);
    l.entry = new GUIEdit(6, 100, 200, 200, font, l.window, res.GetAnimation("cursor"), "", 1.0f);
    m.AddWidget(l.entry);
    l.entry2 = new GUIEdit(7, 100, 95, 200, font, l.window, nullptr, "", 1.0f);
    m.AddWidget(l.entry2);
    l.fixedLabel = new GUIText2(8, font, l.window, 200, 280, 1.0f, 1.0f, "xyz", VORN_ALIGN_CENTER, true);
    m.AddWidget(l.fixedLabel);
    return l;
  }
};
