/*
 * Puts a child window of painted buttons over a query table and turns clicks into opening or
 * inserting an OLE object. Two facts read afresh from the table, whether it has an object and
 * whether its stored definition is query-based, choose the background, the visible buttons and the
 * position. Registration has to come before creation, because it fills the shared bitmaps and
 * sizes that layout and painting use. A click runs from PanelProc through the single tracked press
 * to QryPanelPress, which also stores a first definition for an item without one.
 */
#include "data/query_panel.h"

#include <cstring>

#include "engine/run_query_objects.h"
#include "model/error_box.h"
#include "model/grammar/data_kinds.h"
#include "model/item_attr.h"
#include "model/item_record.h"
#include "model/outline.h"
#include "model/window_maps.h"
#include "model/selection.h"
#include "model/type_info.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/module.h"
#include "platform/kernel/msgbox.h"
#include "platform/kernel/strings.h"
#include "platform/oleobj/oleobj.h"
#include "platform/rtsupport/rtsupport.h"
#include "windows/tbl_messages.h"
#include "windows/host_callbacks.h"
#include "windows/ole_objects.h"
#include "windows/prop_block.h"
#include "windows/vantor_hooks.h"

namespace {

constexpr char kPanelClass[] = "Tarn:VantorPanel";
constexpr UINT kErrAlreadyInserted = 3411, kErrOptionDisabled = 2027;
constexpr WORD kPropOleObject = 42;
// Byte offsets into the stored definition: the flags byte lies at 118, inside the fixed part of
// 160 bytes.
constexpr size_t kDefFixed = 160, kDefFlags = 118;
constexpr BYTE kQueryBased = 0x01;
// A pressed face lies 33 pixels below its normal one in the third bitmap, so the face at (70, 7)
// is copied from (70, 40) while held down.
constexpr int kFaceWidth = 46, kFaceHeight = 26, kPressedDrop = 33;

// Backgrounds without and with an object, and the button faces.
HBITMAP g_bitmaps[3];
// Filled at registration and kept by QryPanelFree. A bitmap that never loaded leaves a zero size,
// and the layout then gives the panel no extent.
SIZE g_sizes[3];
constexpr int kBitmapIds[] = {117, 118, 119};

// The rectangle is in the panel's client coordinates, and the face is the top-left corner of its
// picture in the third bitmap. Each rectangle measures kFaceWidth by kFaceHeight, for example 65 -
// 19 = 46 and 36 - 10 = 26.
struct Button {
  RECT rect;
  POINT face;
  bool withObject;
  bool queryBased;  // shown with an object whose definition is query-based
};
// Button numbers run from 1, so button n is entry n - 1. The first two share one rectangle, which
// works because Shown lets through just one of them at a time.
const Button kButtons[] = {
    {{19, 10, 65, 36}, {70, 7}, true, true},
    {{19, 10, 65, 36}, {16, 7}, true, false},
    {{66, 32, 112, 58}, {70, 7}, false, false},
    {{12, 32, 58, 58}, {16, 7}, false, false},
};

// The press being tracked: the panel has the mouse while it lasts.
struct Press {
  HWND panel = 0;
  int button = 0;
  bool inside = false;
} g_press;

HITEM ItemOf(HWND table) { return ItemOfWindow(table); }
DWORD ObjectOf(HWND table) { return WndGetPropLongAt(table, kPropOleObject); }

bool IsQueryTable(HWND table) {
  HITEM item = ItemOf(table);
  WORD outline = OutlOfWindow(table);
  WORD type = item ? OutlCall(outline, [](HITEM h) { return ItemGetType(h); }, item) : 0;
  return type == itype::VantorTableWindow || type == itype::VantorChildTable;
}

// A missing definition, or one too short to hold the flags byte, counts as not query-based.
bool QueryBased(HWND table) {
  return OutlCall(OutlOfWindow(table), [](HITEM h) {
    WORD len = 0;
    BYTE* d = ItemFindAttr(h, DK_VANTORQUERYDEF, &len);
    return d && len > kDefFlags && (d[kDefFlags] & kQueryBased);
  }, ItemOf(table));
}

// Without an object the query-based flag is not consulted, so buttons 3 and 4 both show. With one,
// the flag picks either 1 or 2.
bool Shown(HWND table, int button) {
  const Button& b = kButtons[button - 1];
  bool object = ObjectOf(table) != 0;
  if (b.withObject != object) return false;
  return !object || b.queryBased == QueryBased(table);
}

// Returns 0 between buttons: without an object, x = 60 falls in the gap between 58 and 66.
// PtInRect leaves out the right and bottom edges.
int ButtonAt(HWND panel, POINT p) {
  HWND table = GetParent(panel);
  for (int i = 1; i <= 4; ++i)
    if (Shown(table, i) && PtInRect(&kButtons[i - 1].rect, p)) return i;
  return 0;
}

// The result indexes both g_bitmaps and g_sizes.
int Background(HWND table) { return ObjectOf(table) ? 1 : 0; }

void Blit(HDC dc, int x, int y, int w, int h, HBITMAP bitmap, int sx, int sy) {
  if (!bitmap) return;
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(dc, x, y, w, h, memory, sx, sy, SRCCOPY);
  // The bitmap must leave the memory DC before the DC goes: a bitmap still selected into one
  // cannot be selected into another or deleted.
  SelectObject(memory, old);
  DeleteDC(memory);
}

// Draws the faces alone; the background comes from WM_ERASEBKGND. A change of the visible buttons
// therefore needs an invalidation that erases, or the old faces stay on screen.
void Paint(HWND panel) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(panel, &ps);
  HWND table = GetParent(panel);
  for (int i = 1; i <= 4; ++i) {
    if (!Shown(table, i)) continue;
    const Button& b = kButtons[i - 1];
    bool down = g_press.panel == panel && g_press.button == i && g_press.inside;
    Blit(dc, b.rect.left, b.rect.top, kFaceWidth, kFaceHeight, g_bitmaps[2], b.face.x, b.face.y + (down ? kPressedDrop : 0));
  }
  EndPaint(panel, &ps);
}

// The default definition of an item that has none yet: the fixed part with
// only the query-based flag, and one zero.
void StoreFirstDefinition(WORD outline, HITEM item, bool queryBased) {
  OutlCall(outline, [queryBased](HITEM h) {
    WORD len = 0;
    // An existing definition is left as it is, so later presses change neither its flag nor its
    // contents.
    if (ItemFindAttr(h, DK_VANTORQUERYDEF, &len)) return FALSE;
    BYTE d[kDefFixed + 1] = {};
    d[kDefFlags] = queryBased ? kQueryBased : 0;
    return ItemStoreAttr(h, DK_VANTORQUERYDEF, d, sizeof d);
  }, item);
}

LRESULT PanelProc(HWND panel, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND: {
      int which = Background(GetParent(panel));
      Blit(reinterpret_cast<HDC>(wParam), 0, 0, g_sizes[which].cx, g_sizes[which].cy, g_bitmaps[which], 0, 0);
      // Nonzero tells Windows the background is done, so the class brush is not painted over the
      // bitmap.
      return 1;
    }
    case WM_PAINT: Paint(panel); return 0;
    case WM_LBUTTONDOWN: {
      int b = ButtonAt(panel, POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
      if (!b) return 0;
      SetCapture(panel);
      g_press = {panel, b, true};
      InvalidateRect(panel, nullptr, FALSE);
      return 0;
    }
    case WM_MOUSEMOVE: {
      // Also guards the index below: with no press tracked the button is 0, and entry -1 would be
      // read.
      if (g_press.panel != panel) return 0;
      // During capture the pointer can be left of or above the panel. The cast to short keeps such
      // coordinates negative: 0xFFFB is -5, not 65531.
      POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      bool inside = PtInRect(&kButtons[g_press.button - 1].rect, p) != 0;
      // Repaints just when the pointer crosses the button's edge, not on every move.
      if (inside != g_press.inside) {
        g_press.inside = inside;
        InvalidateRect(panel, nullptr, FALSE);
      }
      return 0;
    }
    case WM_LBUTTONUP: {
      if (g_press.panel != panel) return 0;
      POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      int b = g_press.button;
      bool act = PtInRect(&kButtons[b - 1].rect, p) != 0;
      // The press is cleared and the capture released before the action, which can show a message
      // box and so handle further messages. The button number was copied out for this reason.
      g_press = {};
      ReleaseCapture();
      InvalidateRect(panel, nullptr, TRUE);
      if (act) QryPanelPress(GetParent(panel), b);
      return 0;
    }
    case WM_DESTROY:
      // Keeps the global press from naming a destroyed window.
      if (g_press.panel == panel) g_press = {};
      return 0;
    default: return DefWindowProc(panel, message, wParam, lParam);
  }
}

}  // namespace

BOOL QryPanelRegister(HINSTANCE instance) {
  bool loaded = true;
  // Lets a second registration replace the bitmaps without leaking the first set.
  QryPanelFree();
  for (int i = 0; i < 3; ++i) {
    g_bitmaps[i] = LoadBitmap(instance, MAKEINTRESOURCE(kBitmapIds[i]));
    BITMAP bm{};
    if (g_bitmaps[i] && GetObject(g_bitmaps[i], sizeof bm, &bm)) g_sizes[i] = SIZE{bm.bmWidth, bm.bmHeight};
    loaded = loaded && g_bitmaps[i];
  }
  WNDCLASS wc{};
  wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
  wc.lpfnWndProc = PanelProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = kPanelClass;
  // The class is registered even when a bitmap failed to load; the result is then FALSE, but
  // panels can still be created.
  return TqRegisterClass(&wc) && loaded;
}

void QryPanelFree() {
  for (HBITMAP& b : g_bitmaps) {
    if (b) DeleteObject(b);
    // Zeroing the handle makes a repeated call harmless and makes Blit skip the bitmap.
    b = 0;
  }
}

HWND QryPanelOf(HWND table) {
  HWND panel = table ? GetDlgItem(table, QRY_PANEL_ID) : 0;
  char cls[32] = {};
  // The class is compared as well as the id, so another child that uses the same id is not taken
  // for the panel.
  return panel && GetClassName(panel, cls, sizeof cls) && !lstrcmpi(cls, kPanelClass) ? panel : 0;
}

BOOL QryPanelCreate(HWND table) {
  if (!IsQueryTable(table)) return TRUE;
  // Created hidden and without extent; it is shown after the layout has placed it.
  HWND panel = CreateWindow(kPanelClass, "", WS_CHILD | WS_CLIPSIBLINGS, 0, 0, 0, 0, table,
                            static_cast<HMENU>(QRY_PANEL_ID), tarn::ProgramInstance(), nullptr);
  if (!panel) return FALSE;
  QryPanelLayout(table);
  ShowWindow(panel, SW_SHOW);
  return TRUE;
}

void QryPanelLayout(HWND table) {
  HWND panel = QryPanelOf(table);
  if (!panel) return;
  RECT area;
  GetClientRect(table, &area);
  short metrics[TBL_MetricCount] = {};
  SendMessage(table, TBL_GetMetrics, 0, reinterpret_cast<LPARAM>(metrics));
  // The area shrinks to the data cells. With a 400 by 300 client area, a header of 20, a row
  // header of 30 and a 130 by 70 bitmap, the panel is centred at (150, 125), or sits at (270, 230)
  // once there is an object.
  area.top += metrics[TBL_MetricHeaderHeight];
  area.left += static_cast<int>(SendMessage(table, TBL_GetRowHeaderWidth, 0, 0));
  SIZE size = g_sizes[Background(table)];
  int x, y;
  if (ObjectOf(table)) {
    x = area.right - size.cx;
    y = area.bottom - size.cy;
  } else {
    x = area.left + (area.right - area.left - size.cx) / 2;
    y = area.top + (area.bottom - area.top - size.cy) / 2;
  }
  // In a table too low for the panel, it starts below the header and is cut off at the bottom
  // instead.
  if (y < area.top) y = area.top;
  SetWindowPos(panel, 0, x, y, size.cx, size.cy, SWP_NOACTIVATE | SWP_NOZORDER);
}

void QryPanelRefresh(HWND table) {
  QryPanelLayout(table);
  InvalidateRect(table, nullptr, TRUE);
  if (HWND panel = QryPanelOf(table)) InvalidateRect(panel, nullptr, TRUE);
  UpdateWindow(table);
}

void QryPanelPress(HWND table, int button) {
  if (button < 1 || button > 4) return;
  HITEM item = ItemOf(table);
  WORD outline = OutlOfWindow(table);
  // Leaves before the wait cursor is set, since the old one is restored only at the end.
  if (!item) return;
  HCURSOR old = SetCursor(LoadCursor(0, IDC_WAIT));
  OutlSelectItemIn(outline, item, TRUE, FALSE, TRUE, 1);
  // An existing object wins over the button number: any of the four then opens it.
  if (DWORD object = ObjectOf(table)) {
    KOOMDOOBJECTVERB(object, 0, TRUE, TRUE, 0, nullptr, 0);
  } else if (OleFindPendingOfItem(outline, item)) {
    ErrMessageBox(0, kErrAlreadyInserted, MB_OK | MB_ICONEXCLAMATION);
  } else if (button == 3 || button == 4) {
    OleInsertObject(outline, table, button == 3 ? "VantorQueryServer" : "VantorTableServer");
    // The insert may have given the table its object, which changes the panel's size and moves it
    // to the corner.
    QryPanelLayout(table);
  } else {
    ErrMessageBox(0, kErrOptionDisabled, MB_OK | MB_ICONEXCLAMATION);
  }
  // Runs after each branch above. Buttons 1 and 3 stand for a query, 2 and 4 for a table.
  StoreFirstDefinition(outline, item, button == 1 || button == 3);
  SetCursor(old);
}

void QryInstallPanelHooks() {
  WndVantorHooks hooks{};
  hooks.createObject = RunCreateWindowOleObject;
  hooks.createPanel = QryPanelCreate;
  hooks.refreshPanel = QryPanelRefresh;
  WndSetVantorHooks(&hooks);
}
