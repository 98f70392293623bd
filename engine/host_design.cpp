// Design windows as the engine answers for them: the messages the layer's
// router hands back for design-mode tables, containers and controls, and
// what the designer may do to a window's item.
#include "model/selection.h"
#include "model/data_records.h"
#include "engine/run_query_columns.h"
#include "engine/host_callbacks.h"
#include "engine/host_shell.h"
#include "engine/run_window_services.h"
#include "model/item_attr.h"
#include "model/item_class.h"
#include "model/item_find.h"
#include "model/grammar/data_kinds.h"
#include "model/item_flags.h"
#include "model/item_nav.h"
#include "model/item_record.h"
#include "model/outline.h"
#include "model/type_info.h"
#include "model/window_maps.h"
#include "windows/item_attrs.h"
#include "windows/tbl_messages.h"
#include "windows/item_create.h"
#include "windows/menu_build.h"
#include "windows/routing.h"
#include "windows/window_identity.h"

namespace {

constexpr WORD kOwnerClipboardKey = 0x202C;
// The Initial State choices.
constexpr BYTE kMaximized = 0, kMinimized = 1, kNormal = 2;

bool IsKey(UINT message) { return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_CHAR; }

bool IsCaptionPaint(UINT message) { return message == WM_SETTEXT || message == WM_NCPAINT || message == WM_NCACTIVATE; }

BOOL Shell(LRESULT* result, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return RunShell().designWindowProc(result, window, message, wParam, lParam);
}

// The layer paints the caption with its label; the shell then draws its
// caption buttons over it.
BOOL CaptionPaint(LRESULT* result, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!WndFrameNcPaint(result, window, message, wParam, lParam)) return FALSE;
  LRESULT ignored = 0;
  Shell(&ignored, window, message, wParam, lParam);
  return TRUE;
}

void ForgetWindow(HWND window) {
  HITEM item = ItemOfWindow(window);
  if (item && OutlCurrentHeader() && ItemWindow(item) == window) ItemSetWindow(item, 0);
}

void ForgetSelected(HWND window) {
  if (fedSelectedWindow == window) fedSelectedWindow = 0;
}

// The clipboard message a key stands for: Shift+Del, Ctrl+Ins, Shift+Ins,
// Del and Alt+Backspace; 0 for other keys.
UINT ClipboardMessageOfKey(WPARAM key) {
  bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0, alt = GetKeyState(VK_MENU) < 0;
  switch (key) {
    case VK_DELETE: return shift ? WM_CUT : WM_CLEAR;
    case VK_INSERT: return ctrl ? WM_COPY : shift ? WM_PASTE : 0;
    case VK_BACK: return alt ? WM_UNDO : 0;
    default: return 0;
  }
}

// A design window of another outline (a design window the application
// opened) hands its clipboard keys to its owner.
void ClipboardKeyToOwner(HWND window, UINT message, WPARAM key) {
  if (message != WM_KEYDOWN || !WndIsTopLevelItem(window) || OutlOfWindow(window) == OutlCurrentIndex()) return;
  if (UINT clip = ClipboardMessageOfKey(key)) RunShell().notifyDesignOwner(window, kOwnerClipboardKey, clip);
}

// A Yes/No child of a class-derived item; yes when the item has none.
BOOL EditableChild(HITEM item, WORD type) {
  if (!ItemFindChildOfType(item, type, FALSE)) return TRUE;
  return WndAttrYes(item, type);
}

// A design window's new size state becomes its Initial State (a class
// definition always opens Normal), and its place goes back to its item.
void StoreSizeState(HWND window, WPARAM sizeType) {
  HITEM item = ItemOfWindow(window);
  if (!item || WndIsCreatingWindow()) return;
  OutlCall(OutlOfWindow(window), [item, sizeType] {
    HITEM state = ItemFindChildOfType(item, itype::InitState, TRUE);
    if (!state) return;
    BYTE value[2] = {kNormal, 0};
    if (!ItemIsClassDef(item)) value[0] = sizeType == SIZE_MINIMIZED ? kMinimized : sizeType == SIZE_MAXIMIZED ? kMaximized : kNormal;
    ItemSetAttr(state, itype::InitState, DK_LIST, value, 2);
  });
  if (sizeType != SIZE_MINIMIZED && sizeType != SIZE_MAXIMIZED) RunHostGeometryChanged(window);
}

void StorePlace(HWND window) {
  if (!WndIsCreatingWindow()) RunHostGeometryChanged(window);
}

bool KeepsItsSize(WORD type) { return type == itype::TableColumn || type == itype::FormToolBar; }

// Activation and the opening of menus reach the outline frame on their
// own roads; FALSE when the message is neither.
bool FrameMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ACTIVATE: RunShell().designWindowActivated(window, LOWORD(wParam) != WA_INACTIVE); return true;
    case WM_INITMENUPOPUP:
      RunShell().designMenuInitPopup(window, reinterpret_cast<HMENU>(wParam), HIWORD(lParam) != 0);
      return true;
    default: return false;
  }
}

// A query table shown as a form or a field scrolls as that view does, not
// as a list.
bool QueryTableRefusesScroll(HWND window, UINT message) {
  if (message != WM_HSCROLL && message != WM_VSCROLL) return false;
  if (!RunIsQueryTableWindow(window)) return false;
  LRESULT view = SendMessage(window, TBL_GetView, 0, 0);
  return view == 2 || view == 3;
}

}  // namespace

BOOL RunHostDesignWindowMessage(LRESULT* result, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (IsCaptionPaint(message)) return CaptionPaint(result, window, message, wParam, lParam);
  if (FrameMessage(window, message, wParam, lParam)) return FALSE;
  if (QueryTableRefusesScroll(window, message)) {
    *result = 0;
    return TRUE;
  }
  switch (message) {
    case WM_DESTROY:
      ForgetSelected(window);
      if (WndGetItemType(window) == itype::TableColumn) {
        ForgetWindow(window);
      } else {
        if (RunIsQueryTableWindow(window)) RunSetWindowOleObject(window, 0);
        RunHostWindowDestroyed(window);
      }
      return FALSE;
    case WM_SIZE:
      if (!KeepsItsSize(WndGetItemType(window)) && !WndIsClientChild(window)) StoreSizeState(window, wParam);
      return Shell(result, window, message, wParam, lParam);
    case WM_MOVE:
      if (!KeepsItsSize(WndGetItemType(window)) && !WndIsClientChild(window)) StorePlace(window);
      return Shell(result, window, message, wParam, lParam);
    case WM_CLOSE:
      // The environment takes back its tool windows before they could go
      // with the window as owned windows.
      RunShell().designWindowDestroyed(window);
      DestroyWindow(window);
      *result = 0;
      return TRUE;
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == SC_CLOSE) {
        HITEM item = ItemOfWindow(window);
        if (item && ItemFindChildOfType(item, itype::SystemMenu, FALSE) && !WndAttrYes(item, itype::SystemMenu)) {
          *result = 0;
          return TRUE;
        }
      }
      return Shell(result, window, message, wParam, lParam);
    case WM_MDIACTIVATE:
      // A table that is an MDI child shows the menu bar of its MDI window.
      if (wParam && GetParent(window) && WndIsMdiClientClass(GetParent(window)))
        WndBuildMenuBar(GetParent(GetParent(window)), FALSE);
      return FALSE;
    default:
      if (IsKey(message)) {
        ClipboardKeyToOwner(window, message, wParam);
        Shell(result, window, message, wParam, lParam);
        *result = 0;
        return TRUE;
      }
      return Shell(result, window, message, wParam, lParam);
  }
}

BOOL RunHostDesignFormMessage(LRESULT* result, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (IsCaptionPaint(message)) return CaptionPaint(result, window, message, wParam, lParam);
  WORD type = WndGetItemType(window);
  bool stores = type != itype::FormToolBar && !WndIsClientChild(window);
  if (FrameMessage(window, message, wParam, lParam)) return FALSE;
  if (message == WM_MDIACTIVATE) {
    if (wParam) RunShell().designMdiChildActivated(window);
    return FALSE;
  }
  if (message == WM_SIZE && stores) StoreSizeState(window, wParam);
  if (message == WM_MOVE && stores) StorePlace(window);
  if (IsKey(message)) {
    ClipboardKeyToOwner(window, message, wParam);
    if (!(message == WM_KEYDOWN && wParam == VK_RETURN)) Shell(result, window, message, wParam, lParam);
    *result = 0;
    return TRUE;
  }
  return Shell(result, window, message, wParam, lParam);
}

BOOL RunHostDesignControlMessage(LRESULT* result, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) {
    ForgetWindow(window);
    ForgetSelected(window);
    return FALSE;
  }
  if (IsKey(message)) {
    Shell(result, window, message, wParam, lParam);
    *result = 0;
    return TRUE;
  }
  return FALSE;
}

BOOL RunHostDesignPermission(HWND window, WORD kind) {
  HITEM item = ItemOfWindow(window);
  if (!item) return TRUE;
  BOOL included = ItemIsIncluded(item);
  switch (kind) {
    case 1: case 2: return !included;
    case 3: case 6:
      if (included) return FALSE;
      if (ItemIsClassRef(item))
        return EditableChild(item, kind == 3 ? itype::WindowWidthEditable : itype::WindowHeightEditable);
      return TRUE;
    case 4: return !included;
    case 5: return !included && OutlOfWindow(window) == OutlCurrentIndex();
    case 7: {
      if (included) return FALSE;
      HITEM parent = ItemParent(item);
      return parent && ItemIsClassRef(parent) ? EditableChild(parent, itype::FormToolBarSizeEditable) : TRUE;
    }
    default: return TRUE;
  }
}
