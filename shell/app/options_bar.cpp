#include "shell/app/options_bar.h"

#include "shell/frame/default_places.h"

#include <cstring>

#include "model/error_box.h"
#include "model/item_attr.h"
#include "model/item_find.h"
#include "model/data_records.h"
#include "model/grammar/item_type_grammar.h"
#include "model/grammar/data_kinds.h"
#include "platform/kernel/bytes.h"
#include "platform/kernel/resource.h"
#include "platform/user/menus.h"
#include "platform/user/user.h"
#include "shell/app/frame_state.h"
#include "shell/app/menu_state.h"
#include "shell/app/outline_frame.h"
#include "shell/app/startup_state.h"
#include "shell/app/tool_windows.h"
#include "shell/views/view_state.h"
#include "model/outline.h"
#include "shell/prefs/pref_keys.h"
#include "shell/prefs/prefs.h"
#include "windows/select_marks.h"
#include "windows/window_identity.h"
#include "windows/windows.h"

namespace {

constexpr UINT kOptionsBarText = 2908;
constexpr UINT kNoMemoryForOptions = 2107;
constexpr int kViewPopup = 2;
constexpr int kItemPos = 2;
constexpr int kOptionsBarId = 4;

OedToolWindowMakers makers{};

HWND live_frame() {
  HWND frame = hwndOutlineFrame;
  return frame && frame != HWND(-1) ? frame : 0;
}

// The control inside the docked box that had the focus when F2 last took
// it back to the views.
int optionsBoxFocusId = 0;

// The right edge is pulled in fully, the bottom only far enough to keep the caption visible. On a
// screen 800 wide, a box 200 wide at 700 moves to 600. The tests against 0 come last, so a box
// wider than the screen keeps its left edge in view.
void keep_caption_on_screen(HWND box) {
  RECT r;
  GetWindowRect(box, &r);
  int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
  int x = r.left, y = r.top;
  if (x + (r.right - r.left) > sw) x = sw - (r.right - r.left);
  if (y + GetSystemMetrics(SM_CYCAPTION) > sh) y = sh - GetSystemMetrics(SM_CYCAPTION);
  if (x < 0) x = 0;
  if (y < 0) y = 0;
  if (x != r.left || y != r.top) SetWindowPos(box, 0, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

void OedLoadOptionsSettings() {
  // Defaults go in first, so words that are not stored keep them: a size of 2 replaces one word, a
  // size of 8 four. Any other size, or data shorter than the size says, leaves the defaults.
  std::memcpy(OptionsBoxSettings, kOptDefaultSettings, sizeof kOptDefaultSettings);
  // Stored as 2 bytes (OptCategory alone) or the whole record.
  // Application > Design-time Settings > Options Box Location.
  if (HITEM item = ItemFindByTypePath(0, 29, 64, 176)) {
    WORD sizeLen = 0, len = 0;
    BYTE* size = ItemFindAttr(item, DK_VIEWSIZE, &sizeLen);
    BYTE* data = ItemFindAttr(item, DK_VIEWINFO, &len);
    WORD n = size && sizeLen >= 2 ? tarn::get16(size) : 0;
    if ((n == 2 || n == 8) && data && len >= n)
      for (int w = 0; w < n / 2; ++w) OptionsBoxSettings[w] = tarn::get16(data + 2 * w);
  }
  OedSyncOptionsBarItem();
}

void OedSyncOptionsBarItem() {
  HWND frame = live_frame();
  HMENU bar = frame ? GetMenu(frame) : 0;
  if (!bar) return;
  WORD flags = OptionsBoxSettings[OptFlags];
  // GetMenuState answers -1 for a command that is not in the menu. With neither flag set, the menu
  // is left as it is.
  bool present = GetMenuState(bar, kOedOptionsBarCommand, MF_BYCOMMAND) != UINT(-1);
  if (!present && (flags & kOptDockedBar)) {
    HMENU view = GetSubMenu(bar, OedMenuPos(kViewPopup));
    if (!view) return;
    char text[41] = "";
    LoadString(maiInstance, kOptionsBarText, text, sizeof text);
    InsertMenu(view, kItemPos, MF_BYPOSITION | MF_STRING, kOedOptionsBarCommand, text);
  } else if (present && (flags & kOptFloatingBox)) {
    DeleteMenu(bar, kOedOptionsBarCommand, MF_BYCOMMAND);
  }
}

int OedOptionsBarSide() { return OptionsBoxSettings[OptFlags] & kOptDockLeft ? 16 : 32; }

// Null clears both makers, after which showing a box that does not exist yet beeps.
void OedSetToolWindowMakers(const OedToolWindowMakers* m) { makers = m ? *m : OedToolWindowMakers{}; }
void OedSetOptionsBoxMaker(HWND (*maker)(HWND, BOOL)) { makers.optionsBox = maker; }
void OedSetToolsBoxMaker(HWND (*maker)(HWND)) { makers.toolsBox = maker; }

int OedOptionsBarWidth() {
  // Stands in with a cell of 8 by 16 until the character size is known, so that the width can
  // still be worked out.
  POINT cell = wndCharSize.x > 0 && wndCharSize.y > 0 ? wndCharSize : POINT{8, 16};
  return WndUnitsToPixels(cell.x, cell.y, FALSE, OptionsBoxSettings[OptBarWidth]);
}

void OedShowOptionsBox() {
  HWND frame = live_frame();
  if (!frame) return;
  HWND box = hwndOptionsBox;
  if (box && IsWindow(box)) {
    // A refresh still waiting runs at once.
    SendMessage(box, WM_TIMER, 1, 0);
    if (!OedIsToolWindowShown(box)) {
      BringWindowToTop(box);
      return;
    }
    BringWindowToTop(frame);
    HWND focus = GetFocus();
    if (focus && (focus == box || IsChild(box, focus))) {
      optionsBoxFocusId = GetDlgCtrlID(focus);
      if (hwndActiveView) SetFocus(hwndActiveView);
      return;
    }
    HWND last = optionsBoxFocusId ? GetDlgItem(box, optionsBoxFocusId) : 0;
    SetFocus(last && IsWindowEnabled(last) ? last : box);
    return;
  }
  if (!makers.optionsBox) {
    MessageBeep(0);
    return;
  }
  BOOL asBar = (OptionsBoxSettings[OptFlags] & kOptDockedBar) != 0;
  OptBoxSetRefreshDelay(MaiPrefGetInt(kPrefOutlineOptionsDelay));
  box = makers.optionsBox(frame, asBar);
  if (!box) {
    ErrBox(frame, kNoMemoryForOptions);
    return;
  }
  hwndOptionsBox = box;
  if (asBar) {
    SetWindowWord(box, GWW_ID, kOptionsBarId);
    ShowWindow(box, SW_SHOWNA);
    OedFrameLayout(frame);
    UpdateWindow(frame);
    return;
  }
  // Floating: placed from Options Box Location, its caption on the screen.
  if (HITEM place = ItemFindByTypePath(0, 29, 64, 176)) ItemApplyDesignChange(OutlCurrentIndex(), place, box);
  if (OedToolWindowPlaceIsDefault(itype::OptionsPosition)) OedPlaceToolWindowByDefault(box, itype::OptionsPosition);
  keep_caption_on_screen(box);
  ShowWindow(box, SW_SHOWNA);
}

void OedShowToolsBox() {
  HWND frame = live_frame();
  HWND box = hwndToolBox;
  if (box && IsWindow(box)) {
    // Owned boxes come forward with their owner out of the way.
    HWND owner = static_cast<HWND>(GetWindowWord(box, GWW_HWNDPARENT));
    bool lift = owner && frame && GetActiveWindow() == frame;
    if (lift) SetWindowWord(box, GWW_HWNDPARENT, 0);
    BringWindowToTop(box);
    if (lift) SetWindowWord(box, GWW_HWNDPARENT, owner);
    return;
  }
  if (!makers.toolsBox) {
    MessageBeep(0);
    return;
  }
  HWND active = GetActiveWindow();
  box = makers.toolsBox(active && WndIsOwnWindow(active) ? active : 0);
  if (!box) {
    ErrBox(frame, kNoMemoryForOptions);
    return;
  }
  hwndToolBox = box;
  // Placed where the application keeps it (Tool Palette Location), its
  // caption on the screen.
  if (HITEM place = ItemFindByTypePath(0, 29, 64, 220)) ItemApplyDesignChange(OutlCurrentIndex(), place, box);
  if (OedToolWindowPlaceIsDefault(itype::ToolsPosition)) OedPlaceToolWindowByDefault(box, itype::ToolsPosition);
  FrmKeepWindowOnScreen(box);
  ShowWindow(box, SW_SHOWNA);
}

void OedApplyOptionsBoxItem(HITEM item) {
  HWND frame = live_frame();
  if (!item || !frame) return;
  HITEM visibleItem = ItemFindChildOfType(item, itype::Visible, FALSE);
  WORD shown = 0;
  // A missing Visible child or a value other than 1 counts as hidden, and an existing box is then
  // destroyed.
  BOOL visible = visibleItem && ItemGetAttrDefault(visibleItem, kOwnTypeProperty, DK_LIST, &shown) && shown == 1;
  HWND box = hwndOptionsBox && IsWindow(hwndOptionsBox) ? hwndOptionsBox : 0;
  if (!visible) {
    if (box) DestroyWindow(box);
    return;
  }
  if (!box) {
    OedShowOptionsBox();
    return;
  }
  bool isBar = OedIsToolWindowShown(box) != FALSE;
  bool wantBar = (OptionsBoxSettings[OptFlags] & kOptDockedBar) != 0;
  // The kind is passed to the maker at creation, so switching between docked and floating means a
  // new box. The wanted kind comes from OptionsBoxSettings, which must be up to date before this
  // call.
  if (isBar != wantBar) {
    DestroyWindow(box);
    OedShowOptionsBox();
    return;
  }
  RECT before, after;
  GetWindowRect(box, &before);
  if (isBar) OedFrameLayout(frame);
  else ItemApplyDesignChange(OutlCurrentIndex(), item, box);
  GetWindowRect(box, &after);
  // Compares the widths before and after the move; the contents are laid out from here only when
  // the width stayed the same.
  if (after.right - after.left == before.right - before.left) OptBoxLayout(box);
}
