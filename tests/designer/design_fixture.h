// A started environment with a new design form of the sample application,
// driven by the messages a person's mouse would send, on the manual clock.
#pragma once

#include <algorithm>
#include <vector>

#include "designer/designer.h"
#include "designer/grid.h"
#include "designer/handles.h"
#include "designer/object_flags.h"
#include "designer/tools.h"
#include "model/data_records.h"
#include "model/grammar/data_kinds.h"
#include "model/grammar/item_type_codes.h"
#include "model/item_find.h"
#include "model/item_nav.h"
#include "model/marks.h"
#include "model/window_maps.h"
#include "platform/kernel/clock.h"
#include "shell/frame/frame_services.h"
#include "tests/shell/app/app_fixture.h"
#include "windows/containers.h"
#include "windows/prop_block.h"
#include "windows/window_identity.h"
#include "windows/windows.h"

namespace designtest {

class DesignTest : public apptest::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ASSERT_TRUE(Start("sample.apt"));
    form = OedNewTopLevelWindowItem(1);
    ASSERT_TRUE(form);
    formItem = ItemOfWindow(form);
    contents = ItemFindChildOfType(formItem, itype::FormContents, FALSE);
    ASSERT_TRUE(contents);
    SetWindowPos(form, 0, 10, 10, 640, 480, SWP_NOZORDER | SWP_NOACTIVATE);
    WndSetFormFlags(form, WND_FF_SNAP, FALSE);
    FedSetCurrentTool(FED_TOOL_GRABBER, 0, FALSE);
    WndSetGlobalFlags(1, FALSE);
  }

  static LPARAM At(int x, int y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); }
  static void Later() { tarn::AdvanceClock(GetDoubleClickTime()); }

  // A press on the form, moves to each point, the release at the last.
  void DragOnForm(POINT from, POINT to, WPARAM keys = 0) {
    SendMessage(form, WM_LBUTTONDOWN, MK_LBUTTON | keys, At(from.x, from.y));
    Later();
    SendMessage(form, WM_MOUSEMOVE, MK_LBUTTON | keys, At(to.x, to.y));
    SendMessage(form, WM_LBUTTONUP, keys, At(to.x, to.y));
  }
  // Places an object with the tool and answers its window.
  HWND Place(WORD tool, POINT from, POINT to) {
    std::vector<HWND> before = Objects();
    FedSetCurrentTool(tool, 0, FALSE);
    DragOnForm(from, to);
    for (HWND w : Objects())
      if (std::find(before.begin(), before.end(), w) == before.end()) return w;
    return 0;
  }
  HWND Click(WORD tool, POINT at) {
    std::vector<HWND> before = Objects();
    FedSetCurrentTool(tool, 0, FALSE);
    SendMessage(form, WM_LBUTTONDOWN, MK_LBUTTON, At(at.x, at.y));
    SendMessage(form, WM_LBUTTONUP, 0, At(at.x, at.y));
    for (HWND w : Objects())
      if (std::find(before.begin(), before.end(), w) == before.end()) return w;
    return 0;
  }
  // A press on an object at a point of its client area, a move by the
  // delta and the release there; quick is a click.
  void DragObject(HWND object, POINT at, POINT delta, WPARAM keys = 0, bool quick = false) {
    SendMessage(object, WM_LBUTTONDOWN, MK_LBUTTON | keys, At(at.x, at.y));
    if (!quick) Later();
    SendMessage(object, WM_MOUSEMOVE, MK_LBUTTON | keys, At(at.x + delta.x, at.y + delta.y));
    SendMessage(object, WM_LBUTTONUP, keys, At(at.x + delta.x, at.y + delta.y));
  }
  // Three push buttons one below the other, all selected, the first
  // one selected first.
  std::vector<HWND> ThreeSelected() {
    WndSetGlobalFlags(1, TRUE);
    std::vector<HWND> made;
    for (int y : {10, 60, 110}) made.push_back(Click(6, POINT{10, y}));
    WndSetGlobalFlags(1, FALSE);
    DragObject(made[0], POINT{3, 3}, POINT{0, 0}, 0, true);
    DragObject(made[1], POINT{3, 3}, POINT{0, 0}, MK_SHIFT, true);
    DragObject(made[2], POINT{3, 3}, POINT{0, 0}, MK_SHIFT, true);
    return made;
  }
  std::vector<HWND> Objects() const {
    std::vector<HWND> out;
    for (HWND c = GetWindow(form, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
      if (WndIsOwnWindow(c)) out.push_back(c);
    return out;
  }
  static RECT RectOf(HWND object) {
    RECT r;
    WndGetItemRect(object, &r);
    return r;
  }
  static bool Marked(HWND object) { return ItemIsMarked(ItemOfWindow(object)) != 0; }
  // The item's stored Window Location and Size, in form units.
  static LONG Stored(HWND object, WORD type) {
    HITEM item = ItemOfWindow(object);
    HITEM position = ItemFindChildOfType(item, itype::WindowPosition, TRUE);
    HITEM c = position ? ItemFindChildOfType(position, type, FALSE) : 0;
    LONG units = -1;
    if (c) ItemFindAttrRecord(c, type, DK_COORD, &units, sizeof units);
    return units;
  }
  LONG Units(int pixels, bool vertical) const {
    POINT ch = FedFormCharSize(form);
    return WndPixelsToUnits(pixels, vertical, ch.x, ch.y);
  }
  int VisibleHandles() const {
    int n = 0;
    for (int i = 0; i < FED_HANDLE_COUNT; ++i)
      if (HWND h = FedGetHandleWindow(form, i)) n += IsWindowVisible(h) ? 1 << i : 0;
    return n;
  }

  HWND form = 0;
  HITEM formItem = 0, contents = 0;
};

}  // namespace designtest
