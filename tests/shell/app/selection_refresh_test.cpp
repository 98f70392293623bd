// A selection made in a view brings the frame's tool bar up to date, and
// the keys that follow still reach the outline: the plain + expands the
// line just selected.
#include "app_fixture.h"

#include <cstdint>
#include <string>
#include <vector>

#include "model/display_lines.h"
#include "model/item_find.h"
#include "model/item_nav.h"
#include "model/marks.h"
#include "model/outline_order.h"
#include "platform/display/display.h"
#include "platform/kernel/clock.h"
#include "shell/views/line_paint.h"
#include "model/type_info.h"
#include "platform/user/test_support.h"
#include "shell/app/frame_state.h"
#include "shell/app/tool_bar.h"
#include "shell/loop/main_loop.h"
#include "shell/views/outline_view.h"
#include "shell/views/view_redraw.h"
#include "shell/views/view_state.h"

namespace {

using apptest::AppTest;

class SelectionRefreshTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ASSERT_TRUE(Start("sample.apt"));
    bar = GetDlgItem(hwndOutlineFrame, kOedToolBarId);
    ASSERT_TRUE(bar);
    // The tool bar is on, as the developer has it.
    if (!IsWindowVisible(bar)) SendMessage(hwndOutlineFrame, WM_COMMAND, 839, 0);
    ASSERT_TRUE(IsWindowVisible(bar));
    Pump();
  }
  // A character as the screen reports it: a key press and its character.
  static void Type(char c) {
    constexpr UINT kAnyKey = 0xE2;
    tarn::user::inject_key_down(kAnyKey);
    tarn::user::inject_char(c);
    tarn::user::inject_key_up(kAnyKey);
    Pump();
  }
  static void Select(HITEM h) {
    ASSERT_TRUE(OedSelectItem(h, 1, 0));
    SetFocus(hwndActiveView);
    Pump();
  }
  // The top-level lines of the application, each collapsed.
  static std::vector<HITEM> CollapsedTopLines() {
    HITEM app = ItemFindByTypePath(0, 29);
    std::vector<HITEM> lines;
    for (HITEM h = ItemFirstLineChild(app); h; h = ItemNextLineSibling(h)) {
      if (ItemFirstLineChild(h)) ItemRecountLines(h, kLinesCollapse);
      lines.push_back(h);
    }
    OedRepaintAllViews();
    return lines;
  }
  // What the screen shows of the tool bar.
  std::vector<uint32_t> BarPixels() const {
    RECT r;
    GetWindowRect(bar, &r);
    const auto& fb = tarn::display::screen().framebuffer();
    std::vector<uint32_t> pixels;
    for (int y = r.top; y < r.bottom && y < fb.height(); ++y)
      for (int x = r.left; x < r.right && x < fb.width(); ++x) pixels.push_back(fb.row(y)[x] & 0xFFFFFF);
    return pixels;
  }
  // The bar drawn afresh from the menu state of the moment.
  std::vector<uint32_t> FreshBarPixels() const {
    OedToolBarRefresh(3);
    return BarPixels();
  }
  HWND bar = 0;
};

TEST_F(SelectionRefreshTest, ThePlainPlusExpandsTheLineThatAKeyOrAClickSelected) {
  struct Case {
    const char* how;
    UINT key;       // the key that moves the selection, 0 for a click on the line's label
    bool keypad;    // the + of the keypad instead of the plain one
    bool together;  // the + comes before the selection's key or click is read
  };
  for (const Case& c : {Case{"Down", VK_DOWN, false, false}, Case{"Up", VK_UP, false, false},
                        Case{"a click", 0, false, false}, Case{"Down, keypad +", VK_DOWN, true, false},
                        Case{"Down and + at once", VK_DOWN, false, true},
                        Case{"a click and + at once", 0, false, true}}) {
    SCOPED_TRACE(c.how);
    std::vector<HITEM> lines = CollapsedTopLines();
    ASSERT_GE(lines.size(), 4u);
    HITEM form = lines[lines.size() - 2];
    ASSERT_TRUE(ItemFirstLineChild(form));
    ASSERT_EQ(ItemSubtreeLines(form), 0);
    // A character typed before: no key is waiting for its character.
    Select(form);
    Type('x');
    if (inPlaceEdit) Key(VK_ESCAPE);
    Select(c.key == VK_UP ? lines.back() : lines[lines.size() - 3]);
    if (c.key) {
      tarn::user::inject_key(c.key);
    } else {
      RECT label, text;
      OedItemLineRects(hwndActiveView, form, &label, &text, TRUE);
      POINT at{label.left + 2, (text.top + text.bottom) / 2};
      ClientToScreen(hwndActiveView, &at);
      // Long after any click before: a single click.
      tarn::AdvanceClock(GetDoubleClickTime() + 1);
      tarn::user::inject_click(at.x, at.y);
    }
    if (!c.together) {
      Pump();
      ASSERT_EQ(ItemNextMarked(OedOutlineRoot()), form) << "the form is the selection";
    }
    if (c.keypad) Key(VK_ADD);
    else Type('+');
    EXPECT_EQ(ItemNextMarked(OedOutlineRoot()), form);
    EXPECT_GT(ItemSubtreeLines(form), 0) << "the line expanded";
    EXPECT_FALSE(inPlaceEdit) << "the + was no typing";
    if (inPlaceEdit) Key(VK_ESCAPE);
  }
}

TEST_F(SelectionRefreshTest, TheToolBarShowsWhatTheNewSelectionAllows) {
  std::vector<HITEM> lines = CollapsedTopLines();
  HITEM app = ItemFindByTypePath(0, 29);
  HITEM settings = ItemFindChildOfType(app, itype::DesignOptions, FALSE);
  HITEM form = ItemFindByTypePath(0, 29, 1);
  ASSERT_TRUE(settings && form);
  Select(form);
  std::vector<uint32_t> onForm = FreshBarPixels();
  Select(settings);
  std::vector<uint32_t> onSettings = FreshBarPixels();
  ASSERT_NE(onForm, onSettings) << "the two selections allow different buttons";

  // From the settings down to the form with the arrow keys: the bar shows
  // the form's buttons without anything else repainting it.
  SetFocus(hwndActiveView);
  for (HITEM h = settings; h && h != form; h = ItemNextLineSibling(h)) Key(VK_DOWN);
  ASSERT_EQ(ItemNextMarked(OedOutlineRoot()), form);
  EXPECT_TRUE(BarPixels() == onForm) << "the tool bar still shows the settings' buttons";
  // And back up by a click.
  RECT label, text;
  OedItemLineRects(hwndActiveView, settings, &label, &text, TRUE);
  POINT at{text.left + 4, (text.top + text.bottom) / 2};
  ClientToScreen(hwndActiveView, &at);
  tarn::AdvanceClock(GetDoubleClickTime() + 1);
  tarn::user::inject_click(at.x, at.y);
  Pump();
  ASSERT_EQ(ItemNextMarked(OedOutlineRoot()), settings);
  EXPECT_TRUE(BarPixels() == onSettings);
}

}  // namespace
