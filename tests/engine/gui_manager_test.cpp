// The GUI manager and its controls driven by injected mouse and keys on the
// real engine (headless platform, virtual time): tables of frame scripts.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "gui_layout.h"
#include "platform/keyboard.h"
#include "platform/window.h"

namespace {

using Check = std::function<void(GuiLayout&, vornGUIManager&, int frame)>;

// One scripted run. `frames` and `ids` must have the same length, since the ids of all frames are
// compared as one list; `prepare` may be empty.
struct Script {
  const char* name;
  std::function<void(GuiLayout&)> prepare;
  std::vector<GuiFrame> frames;
  std::vector<int> ids;  // activated id per frame
  Check check;
};

class GuiManagerTest : public GuiRig {
 protected:
  // Builds a new manager and layout for each script, so capture, focus and pressed states do not
  // carry over. The check runs after its frame has been handled, so anything it changes, such as a
  // new text or a window transition, is felt from the next frame on.
  void Play(const Script& s) {
    SCOPED_TRACE(s.name);
    vornGUIManager& m = FreshManager();
    GuiLayout l = GuiLayout::Build(m, Resources());
    if (s.prepare) s.prepare(l);
    const std::vector<int> ids = RunFrames(s.frames, [&](int frame, int) {
      if (s.check) s.check(l, m, frame);
    });
    EXPECT_EQ(ids, s.ids);
  }
};

TEST_F(GuiManagerTest, EmptyManagerReportsNothing) {
  vornGUIManager& m = Manager();
  EXPECT_EQ(RunFrames({{MoveTo(400, 280), Press()}, {Release()}, {WheelBy(2), Type('A')}}),
            (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(m.first, nullptr);
  EXPECT_EQ(m.captured, nullptr);
  EXPECT_EQ(m.hovered, nullptr);
  // The log is emptied first, so the draws counted belong to the single empty frame that follows.
  devices.device->ClearLog();
  RunFrames({{}});
  EXPECT_TRUE(devices.device->draws.empty());
}

TEST_F(GuiManagerTest, DuplicateIdsFindTheFirst) {
  vornGUIManager& m = Manager();
  GuiLayout l = GuiLayout::Build(m, Resources());
  auto* twin = new GUIButton(1, l.window, 300, 200, Sprite("btn1"), nullptr, nullptr, 0, 0, false, 0);
  m.AddWidget(twin);
  // The search runs in the order of adding, so the later twin cannot be reached by its id.
  EXPECT_EQ(m.FindWidget(1), l.button);
  EXPECT_EQ(m.FindWidget(8), l.fixedLabel);
  EXPECT_EQ(m.FindWidget(42), nullptr);
  // The list keeps the order of adding, both ways.
  EXPECT_EQ(m.first, l.window);
  EXPECT_EQ(twin->previous, l.fixedLabel);
  EXPECT_EQ(twin->next, nullptr);
  EXPECT_EQ(twin->manager, &m);
  // Both report the shared id; the twin lies at (562, 414)-(662, 454).
  EXPECT_EQ(RunFrames({{MoveTo(600, 420), Press()}, {Release()}}), (std::vector<int>{0, 1}));
  // The press landed on the twin itself: hit testing goes by position and is not confused by the
  // shared id.
  EXPECT_EQ(m.hovered, twin);
}

// Each script gives the input per frame and the id activated in it, 0 for none. Positions refer to
// the rectangles listed with the layout. A press captures the widget under the pointer, and later
// moves and releases go to that widget until the capture ends.
TEST_F(GuiManagerTest, MouseScripts) {
  const Script scripts[] = {
      {"activation comes on release",
       nullptr,
       {{MoveTo(400, 280)}, {Press()}, {Release()}, {}},
       {0, 0, 1, 0},
       [](GuiLayout& l, vornGUIManager& m, int f) {
         // The press gives both capture and focus, but the id follows with the release in frame 2.
         if (f == 1) {
           EXPECT_TRUE(l.button->IsDown());
           EXPECT_EQ(m.captured, l.button);
           EXPECT_EQ(m.focused, l.button);
         }
         if (f == 2) { EXPECT_FALSE(l.button->IsDown()); }
         if (f == 3) { EXPECT_EQ(m.captured, nullptr); }
       }},
      {"pressed, dragged off and released elsewhere",
       nullptr,
       {{MoveTo(400, 280), Press()}, {MoveTo(100, 100)}, {MoveTo(900, 700), Release()}},
       {0, 0, 1},
       [](GuiLayout& l, vornGUIManager& m, int f) {
         // The pointer has left the button, yet the release at (900, 700) still goes to the
         // capturing widget, which is why frame 2 reports id 1.
         if (f == 1) { EXPECT_EQ(m.captured, l.button); }
       }},
      {"a toggle flips, also with press and release in one frame",
       nullptr,
       {{MoveTo(600, 280), Press(), Release()}, {Press()}, {Release()}},
       {2, 0, 2},
       [](GuiLayout& l, vornGUIManager&, int f) {
         if (f == 0) { EXPECT_TRUE(l.toggle->IsDown()); }
         // Frame 0 has already switched the toggle on. The press in frame 1 changes nothing that
         // can be seen; the release in frame 2 flips it off and reports the id.
         if (f == 1) { EXPECT_TRUE(l.toggle->IsDown()); }
         if (f == 2) { EXPECT_FALSE(l.toggle->IsDown()); }
       }},
      {"a dragged slider reports every frame, moving or not",
       nullptr,
       {{MoveTo(447, 384), Press()}, {}, {MoveTo(1000, 384)}, {MoveTo(0, 384)}, {Release()}, {MoveTo(500, 384)}},
       {3, 3, 3, 3, 0, 0},
       [](GuiLayout& l, vornGUIManager&, int f) {
         // The track runs from 382 to 642, so x = 447 gives 65 / 260 = 0.25. Positions beyond
         // either end are held to 1 and 0, and the move in the last frame, after the release, has
         // no effect.
         const float values[] = {0.25f, 0.25f, 1.0f, 0.0f, 0.0f, 0.0f};
         EXPECT_FLOAT_EQ(l.slider->GetValue(), values[f]) << "frame " << f;
       }},
      {"presses on a picture or a label capture them but leave the focus",
       nullptr,
       {{MoveTo(420, 440), Press(), Release()}, {}, {MoveTo(320, 500), Press()}, {Release()},
        {MoveTo(510, 484), Press()}, {Release()}},
       {0, 0, 0, 0, 0, 4},
       [](GuiLayout& l, vornGUIManager& m, int f) {
         // The focus was set by the press at (420, 440) in frame 0 and must outlast the presses on
         // the picture and the label. Of these two, only the label reports an id, 4, on its
         // release.
         EXPECT_EQ(m.focused, l.entry) << "frame " << f;
         if (f == 2) { EXPECT_EQ(m.captured, l.picture); }
         if (f == 4) { EXPECT_EQ(m.captured, l.label); }
       }},
      {"a click within one frame keeps the capture until the next update",
       nullptr,
       {{MoveTo(600, 280), Press(), Release()}, {MoveTo(320, 500), Press(), Release()}, {}, {}},
       {2, 2, 0, 0},
       [](GuiLayout& l, vornGUIManager& m, int f) {
         if (f == 0) { EXPECT_EQ(m.captured, l.toggle); }
         // The press in frame 1 is over the picture, but the toggle still holds the capture from
         // frame 0. It therefore takes this press and release as well, flips back to up and
         // reports id 2 a second time.
         if (f == 1) { EXPECT_FALSE(l.toggle->IsDown()); }
         if (f == 2) { EXPECT_EQ(m.captured, nullptr); }
       }},
      {"a disabled widget is passed over for the one behind",
       [](GuiLayout& l) { l.button->enabled = false; },
       {{MoveTo(400, 280), Press()}, {Release()}},
       {0, 0},
       [](GuiLayout& l, vornGUIManager& m, int f) {
         // The picture covers the whole window and was added before the button, so it is the next
         // candidate under the pointer. It takes the capture but reports no id.
         if (f == 0) { EXPECT_EQ(m.captured, l.picture); }
         EXPECT_FALSE(l.button->IsDown());
       }},
      {"the right and bottom edges are outside; the last added wins",
       nullptr,
       {{MoveTo(462, 280)}, {MoveTo(400, 304)}, {MoveTo(362, 264)}, {MoveTo(461, 303)}},
       {0, 0, 0, 0},
       [](GuiLayout& l, vornGUIManager& m, int f) {
         // The button covers 362 <= x < 462 and 264 <= y < 304. The first two points lie exactly
         // on the far edges and fall through to the picture, while (362, 264) and (461, 303) are
         // its first and last whole pixels.
         EXPECT_EQ(m.hovered, f < 2 ? static_cast<vornGUIObject*>(l.picture) : l.button) << "frame " << f;
       }},
      {"hover enters and leaves, and stays put while a widget is captured",
       nullptr,
       {{MoveTo(400, 280)}, {MoveTo(320, 500)}, {MoveTo(400, 280), Press()}, {MoveTo(600, 280)}, {Release()},
        {MoveTo(601, 280)}},
       {0, 0, 0, 0, 1, 0},
       [](GuiLayout& l, vornGUIManager& m, int f) {
         // In frame 3 the pointer is over the toggle, but the button is captured, so neither flag
         // changes. The release in frame 4 reports the button, and hover moves to the toggle with
         // the next frame.
         const bool buttonHovered[] = {true, false, true, true, true, false};
         const bool toggleHovered[] = {false, false, false, false, false, true};
         EXPECT_EQ(l.button->hovered, buttonHovered[f]) << "frame " << f;
         EXPECT_EQ(l.toggle->hovered, toggleHovered[f]) << "frame " << f;
         if (f == 1) { EXPECT_EQ(m.hovered, l.picture); }
         if (f >= 3 && f <= 4) { EXPECT_EQ(m.hovered, l.button); }
       }},
      {"capture ends in the first update with both buttons up",
       nullptr,
       {{MoveTo(400, 280), Press(1)}, {Press(2)}, {MoveTo(600, 280), Release(1)}, {}, {Release(2)}, {}},
       {0, 0, 1, 0, 0, 0},
       [](GuiLayout& l, vornGUIManager& m, int f) {
         // Releasing the first button in frame 2 reports id 1, but the second is still down, so
         // the capture and the hover stay with the button through frame 3. They are given up only
         // after the release in frame 4.
         if (f <= 3) { EXPECT_EQ(m.captured, l.button) << "frame " << f; }
         if (f == 3) { EXPECT_EQ(m.hovered, l.button); }
         if (f == 4) { EXPECT_EQ(m.captured, nullptr); }
         if (f == 5) { EXPECT_EQ(m.hovered, l.toggle); }
       }},
      {"a release while the window moves is refused and the button stays pressed",
       nullptr,
       {{MoveTo(400, 280), Press()}, {Release()}, {}},
       {0, 0, 0},
       [](GuiLayout& l, vornGUIManager&, int f) {
         // Started after the press has been handled, so the window is already disabled when the
         // release arrives in frame 1. No id is reported, and the button is not let up by later
         // frames either.
         if (f == 0) l.window->StartTransition(512, 384, GUI_TRANSITION_FADE_JUMP, 0.01f, 0.01f);
         if (f >= 1) {
           EXPECT_TRUE(l.button->IsDown());
           EXPECT_FALSE(l.window->enabled);
         }
       }},
      {"a label is not clicked while its window is disabled",
       [](GuiLayout& l) { l.window->StartTransition(512, 384, 9); },
       {{MoveTo(510, 484), Press()}, {Release()}},
       {0, 0},
       [](GuiLayout& l, vornGUIManager& m, int) {
         // The disabled window passes its state on to the label, which refuses even a direct call.
         // Nothing is hovered, so the picture behind it is out of reach too.
         EXPECT_FALSE(l.label->enabled);
         EXPECT_FALSE(l.label->OnLeftButton(false));
         EXPECT_EQ(m.hovered, nullptr);
       }},
      {"a fixed-size label given a new text cannot be clicked",
       nullptr,
       {{MoveTo(512, 514), Press()}, {Release()}, {Press()}, {Release()}},
       {0, 8, 0, 0},
       [](GuiLayout& l, vornGUIManager& m, int f) {
         if (f == 1) {
           // The text is changed after the click in frame 1 has reported id 8. The new text leaves
           // the rectangle empty, so from frame 2 the same point misses the label and the press
           // lands on the picture.
           l.fixedLabel->SetText("new");
           EXPECT_STREQ(l.fixedLabel->GetText(), "new");
         }
         if (f == 2) {
           EXPECT_EQ(l.fixedLabel->rect.x1, l.fixedLabel->rect.x2);
           EXPECT_EQ(l.fixedLabel->rect.y1, l.fixedLabel->rect.y2);
           EXPECT_EQ(m.captured, l.picture);
         }
       }},
  };
  for (const Script& s : scripts) Play(s);
}

TEST_F(GuiManagerTest, RectsAndHitsFollowTheWindowScale) {
  vornGUIManager& m = Manager();
  GuiLayout l = GuiLayout::Build(m, Resources());
  // The picture's own scale of 0.5 multiplies the window's 0.5, for the offset as well as the
  // size. Its centre is 412 + 100 * 0.25 = 437 and its width 100 * 0.25 = 25, so it spans 424.5 to
  // 449.5.
  auto* small = new GUIImage(9, l.window, 100, 100, Sprite("btn1"), 0.5f);
  m.AddWidget(small);
  l.window->scaleX = l.window->scaleY = 0.5f;
  // The rectangles are worked out during an update, so one frame has to pass before the new scale
  // shows in them.
  RunFrames({{MoveTo(0, 0)}});
  const struct {
    const char* name;
    vornGUIObject* w;
    float x1, y1, x2, y2;
  } rects[] = {
      {"window", l.window, 412, 309, 612, 459},      {"picture", l.picture, 412, 309, 612, 459},
      {"button", l.button, 437, 324, 487, 344},      {"toggle", l.toggle, 537, 324, 587, 344},
      {"slider", l.slider, 447, 379, 577, 389},      {"label", l.label, 504.5f, 429, 519.5f, 439},
      {"entry", l.entry, 461, 408, 563, 420},        {"entry 2", l.entry2, 461, 355.5f, 563, 367.5f},
      {"fixed label", l.fixedLabel, 511.5f, 448.75f, 512.5f, 449.25f},
      {"picture at its own scale", small, 424.5f, 329, 449.5f, 339},
  };
  // For the button, the scaled window starts at (412, 309). The unscaled corner lies (50, 30)
  // inside the window, which halves to (25, 15) and gives (437, 324).
  for (const auto& r : rects) {
    EXPECT_FLOAT_EQ(r.w->rect.x1, r.x1) << r.name;
    EXPECT_FLOAT_EQ(r.w->rect.y1, r.y1) << r.name;
    EXPECT_FLOAT_EQ(r.w->rect.x2, r.x2) << r.name;
    EXPECT_FLOAT_EQ(r.w->rect.y2, r.y2) << r.name;
  }
  // The scaled button's corner hits; its unscaled corner does not.
  EXPECT_EQ(RunFrames({{MoveTo(437, 324), Press()}, {Release()}, {MoveTo(460, 300), Press()}, {Release()},
                       {MoveTo(486, 343), Press()}, {Release()}, {MoveTo(487, 330), Press()}, {Release()}}),
            (std::vector<int>{0, 1, 0, 0, 0, 1, 0, 0}));
  // The slider maps across its scaled width.
  EXPECT_EQ(RunFrames({{MoveTo(544, 384), Press()}, {Release()}}), (std::vector<int>{3, 0}));
  // The scaled track is 130 pixels wide and starts at 447, and 544 - 447 = 97.
  EXPECT_FLOAT_EQ(l.slider->GetValue(), 97.0f / 130.0f);
}

// ---- text entry

struct TypingCase {
  const char* name;
  const char* initial;  // given to both entries
  int caret;            // -1: at the end
  std::vector<GuiInput> keys;  // one per frame
  std::string text;
  int caretAfter;
};

std::vector<GuiInput> Repeat(int vk, int n) { return std::vector<GuiInput>(static_cast<size_t>(n), Type(vk)); }

TEST_F(GuiManagerTest, TextEntryEditing) {
  using platform::kModCtrl;
  // Must outlive the table below, which keeps a pointer to its characters as an initial text.
  const std::string seventeen(17, 'a');
  // Two limits are met here. Letters are 10 pixels wide, so 17 of them fill 170 pixels and an 18th
  // is refused. Characters that add no width, or take some away, never reach that limit and are
  // stopped by the 63 characters the buffer holds. Ctrl+J arrives as a line feed and Ctrl+A as
  // character 1, which is why one is refused and the other stored.
  const TypingCase cases[] = {
      {"letters go in at the caret", "", -1, {Type('A'), Type('B'), Type('C')}, "abc", 3},
      {"insertion in the middle", "ac", 1, {Type('B')}, "abc", 2},
      {"backspace deletes before the caret", "abc", 2, {Type(platform::VK_BACK)}, "ac", 1},
      {"backspace at caret 0 changes nothing", "ab", 0, {Type(platform::VK_BACK)}, "ab", 0},
      {"backspace on nothing", "", -1, {Type(platform::VK_BACK), Type(platform::VK_BACK)}, "", 0},
      {"Enter and line feed are refused; other control characters go in",
       "",
       -1,
       {Type(platform::VK_RETURN), Type('J', kModCtrl), Type(platform::VK_TAB), Type('A', kModCtrl)},
       "\t\x01",
       2},
      {"a key without a character", "x", -1, {Type(platform::VK_LEFT), Type(platform::VK_SHIFT)}, "x", 1},
      {"past 170 pixels is refused and the text kept", "", -1, Repeat('A', 18), seventeen, 17},
      {"a refused insertion in the middle keeps the caret", seventeen.c_str(), 5, {Type('B')}, seventeen, 5},
      {"zero-advance characters stop at 63", "", -1, Repeat('0', 70), std::string(63, '0'), 63},
      {"negative-advance characters stop at 63", "", -1, Repeat('1', 70), std::string(63, '1'), 63},
  };
  for (const TypingCase& c : cases) {
    SCOPED_TRACE(c.name);
    vornGUIManager& m = FreshManager();
    GuiLayout l = GuiLayout::Build(m, Resources());
    // Both entries are checked, as one has a cursor animation and the other has none.
    for (GUIEdit* entry : {l.entry, l.entry2}) {
      entry->SetText(c.initial);
      // SetText leaves the caret at the end, so a caret in the middle has to be set after it.
      if (c.caret >= 0) entry->caret = c.caret;
    }
    std::vector<GuiFrame> frames;
    // One key per frame, so each is handled by its own update.
    for (const GuiInput& k : c.keys) frames.push_back({k});
    RunFrames(frames);
    // Neither entry has the focus; both took every key.
    EXPECT_EQ(m.focused, nullptr);
    for (GUIEdit* entry : {l.entry, l.entry2}) {
      EXPECT_EQ(std::string(entry->GetText()), c.text);
      EXPECT_EQ(entry->caret, c.caretAfter);
      // The length must stay below the size of the array, to leave room for the terminating zero.
      EXPECT_LT(std::strlen(entry->GetText()), sizeof entry->text);
    }
  }
}

TEST_F(GuiManagerTest, TextEntryOfAHiddenWindowTakesNoKeys) {
  vornGUIManager& m = Manager();
  GuiLayout l = GuiLayout::Build(m, Resources());
  // The click gives the focus to the first entry, so it alone takes the 'a'; without a focus both
  // entries would.
  RunFrames({{MoveTo(420, 440), Press()}, {Release()}, {Type('A')}});
  EXPECT_EQ(m.focused, l.entry);
  EXPECT_STREQ(l.entry->GetText(), "a");
  l.window->ResetAt(512, -1000);
  // The entry still has the focus here, so it is the hidden window that keeps the keys out, and
  // the other entry does not get them in its place.
  RunFrames({{Type('B')}, {Type('C')}});
  EXPECT_FALSE(l.window->visible);
  EXPECT_STREQ(l.entry->GetText(), "a");
  EXPECT_STREQ(l.entry2->GetText(), "a");
}

TEST_F(GuiManagerTest, TextCopiesAreBounded) {
  vornGUIManager& m = Manager();
  GuiLayout l = GuiLayout::Build(m, Resources());
  const std::string longName(100, 'n');
  l.entry->SetText(longName.c_str());
  // The text is cut to 63 characters plus the terminating zero, and the caret follows the stored
  // length, not that of the text passed in.
  EXPECT_EQ(std::string(l.entry->GetText()), std::string(63, 'n'));
  EXPECT_EQ(l.entry->caret, 63);
  l.entry->SetText(nullptr);  // ignored
  // A null text leaves the earlier one in place; it does not clear the entry.
  EXPECT_EQ(std::strlen(l.entry->GetText()), 63u);

  const std::string longText(1023, 't');
  l.label->SetText(longText.c_str());
  // Labels have a larger limit than entries, 255 characters, and are cut in the same way.
  EXPECT_EQ(std::string(l.label->GetText()), std::string(255, 't'));
  l.label->SetText(nullptr);
  EXPECT_EQ(std::strlen(l.label->GetText()), 255u);
  // The constructors copy a text as well, so they must keep to the same limits as SetText.
  auto* made = new GUIText2(10, Font(), l.window, 0, 0, 1.0f, 1.0f, longText.c_str(), 0, true);
  m.AddWidget(made);
  EXPECT_EQ(std::strlen(made->GetText()), 255u);
  auto* entry = new GUIEdit(11, 0, 0, 100, Font(), l.window, nullptr, longText.c_str(), 1.0f);
  m.AddWidget(entry);
  EXPECT_EQ(std::strlen(entry->GetText()), 63u);
}

}  // namespace
