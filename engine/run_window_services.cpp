/*
 * Serves the windows of the running application and does some work on design windows. Table
 * callbacks pass a table's questions to the application through RunSendToActions. Names, menus and
 * contents are found by going from a window to its outline item, or from an item up through its
 * parents. RunState.running decides whether row counts and menu keys are answered, and the
 * per-window map is the one state kept here between calls.
 */
#include "platform/user/menus.h"
#include "platform/gdi/gdi.h"
#include "platform/oleobj/oleobj.h"
#include "engine/run_window_services.h"
#include "engine/run_query_columns.h"

#include <cstring>
#include <map>
#include <vector>

#include "compiler/symbol_table.h"
#include "engine/dispatch.h"
#include "engine/engine.h"
#include "engine/host_callbacks.h"
#include "model/run_state.h"
#include "model/data_records.h"
#include "model/item_class.h"
#include "model/item_find.h"
#include "model/item_nav.h"
#include "model/item_record.h"
#include "model/outline.h"
#include "model/outline_header.h"
#include "model/type_info.h"
#include "model/value_text.h"
#include "model/window_maps.h"
#include "platform/kernel/bytes.h"
#include "platform/kernel/strings.h"
#include "windows/design_sync.h"
#include "windows/containers.h"
#include "windows/prop_block.h"
#include "windows/routing.h"
#include "windows/window_lists.h"
#include "windows/windows.h"
#include "windows/run_hooks.h"
#include "windows/window_identity.h"

namespace {

constexpr WORD kPropSqlHandle = 28;
// Pattern where the source is black, the destination where it is white.
constexpr DWORD kMarkInTextColour = 0x00B8074A;
constexpr WORD kPropOleObject = 42;
constexpr int kNameSize = 65;
constexpr int kMenuNameSize = 200;

struct MapEntry {
  DWORD key;
  WORD key2;
  DWORD value;
};
// Entries are appended and searched from the front, so when a key pair is added twice the older
// value keeps answering. A window's list stays until RunWindowMapFree, and a later window given
// the same handle would find it.
std::map<HWND, std::vector<MapEntry>> menuMaps;

WORD TypeOf(HWND w) { return w ? WndGetItemType(w) : 0; }

HWND ActiveRunFrame() {
  HWND active = GetActiveWindow();
  if (!active || !WndIsOwnWindow(active) || !WndIsRunMode(active)) return 0;
  WORD t = TypeOf(active);
  if (t != itype::FormWindow && t != itype::MDIWindow && t != itype::AccFrame) return 0;
  return GetMenu(active) ? active : 0;
}

// The character after the first '&', upper-cased; 0 when none.
char Mnemonic(LPCSTR text) {
  for (LPCSTR p = text; *p; ++p)
    if (*p == '&' && p[1]) {
      char c = p[1];
      return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
    }
  return 0;
}

bool EnclosesNamedMenus(WORD t) {
  return t == itype::FormWindow || t == itype::TableWindow || t == itype::MDIWindow || t == itype::Application;
}

HITEM NamedMenuIn(HITEM owner, LPCSTR name) {
  HITEM at = owner;
  if (ItemGetType(owner) == itype::Application) at = ItemFindChildOfType(owner, itype::Globals, FALSE);
  HITEM list = at ? ItemFindChildOfType(at, itype::NamedPopupMenuList, FALSE) : 0;
  for (HITEM c = list ? ItemFirstRealChild(list) : 0; c; c = ItemNextRealSibling(c)) {
    // An item's own value (0xF00); a text is not ended by a zero in place.
    int len = 0;
    LPCSTR text = ItemGetValueText(c, 0xF00, FALSE, &len, nullptr);
    if (text && len == static_cast<int>(std::strlen(name)) && !std::memcmp(text, name, static_cast<size_t>(len))) return c;
  }
  return 0;
}

// Callback for WndForEachChild, with data pointing at the samples flag. Tables are handled in both
// modes. Types 4 and 5 lose their text only without samples, and forms and dialogs get sample
// texts only in design mode and when that hook is installed.
BOOL ClearOne(HWND w, LPVOID data) {
  BOOL samples = *static_cast<BOOL*>(data);
  WORD t = TypeOf(w);
  if (t == itype::TableWindow || t == itype::ChildTable) {
    WndTableFirstRow(w, samples);
  } else if ((t == 4 || t == 5) && !samples) {
    SetWindowText(w, "");
  } else if (samples && (t == itype::FormWindow || t == itype::DialogBox) && !WndIsRunMode(w)) {
    if (WndGetRunHooks().sampleTexts) WndGetRunHooks().sampleTexts(w);
  }
  return TRUE;
}

}  // namespace

LONG RunTblCountRows(HWND table) {
  LRESULT r = RunSendToActions(table, TVM_CountRows, 0, 0);
  if (r != kNoReturnValue && RunState.running) return static_cast<LONG>(r);
  return -1;
}

LONG RunTblEndCellTab(HWND table, LONG contextRow) {
  LRESULT r = RunSendToActions(table, TVM_EndCellTab, 0, contextRow);
  return r == kNoReturnValue ? 0 : static_cast<LONG>(r);
}

BOOL RunTblNotify(HWND table, WORD code, LONG, LRESULT* answer) {
  if (code == 1830 && WndIsRunMode(table)) {
    // A query table whose SQL handle property is 0 gets the answer 0 without the application being
    // asked. For other codes, and for design tables, answer stays untouched and the result is
    // FALSE.
    if (RunIsQueryTableWindow(table) && !WndGetPropWordAt(table, kPropSqlHandle)) {
      *answer = 0;
      return TRUE;
    }
    *answer = RunSendToActions(table, TVM_VantorDoDetails, 0, 0);
    return TRUE;
  }
  return FALSE;
}

RECT RunFitCentred(const RECT& rect, int bw, int bh) {
  int cw = rect.right - rect.left, ch = rect.bottom - rect.top;
  int w = bw, h = bh;
  // Width is fitted first and height then works on the reduced size, so both limits hold. A 40 by
  // 80 bitmap in a 20 by 20 rectangle becomes 20 by 40, then 10 by 20, and starts 5 right of the
  // left edge.
  if (w > cw && w > 0) {
    h = h * cw / w;
    w = cw;
  }
  if (h > ch && h > 0) {
    w = w * ch / h;
    h = ch;
  }
  int x = rect.left + (cw - w) / 2, y = rect.top + (ch - h) / 2;
  return RECT{x, y, x + w, y + h};
}

BOOL RunTblPaintCheckCell(HWND, HDC dc, WORD flags, const RECT* rect) {
  if (!rect || (flags & 0x40)) return TRUE;
  // The flags are tested in this order, so 0x28 draws bitmap 0, not 1. Without one of the three,
  // or with 0x40 set, nothing is drawn.
  int which = (flags & 0x20) ? 0 : (flags & 8) ? 1 : (flags & 4) ? 2 : -1;
  HBITMAP bitmap = which >= 0 ? RunHostCheckBitmap(which) : 0;
  if (!bitmap) return TRUE;
  BITMAP bm{};
  GetObject(bitmap, sizeof bm, &bm);
  RECT at = RunFitCentred(*rect, bm.bmWidth, bm.bmHeight);
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(memory, bitmap);
  // On the screen the mark's black takes the cell's text colour (the brush)
  // and its white leaves the cell as it is; a printer gets it as it is.
  bool display = GetDeviceCaps(dc, TECHNOLOGY) == DT_RASDISPLAY;
  HBRUSH text = display ? CreateSolidBrush(GetTextColor(dc)) : 0;
  HGDIOBJ oldBrush = text ? SelectObject(dc, text) : 0;
  StretchBlt(dc, at.left, at.top, at.right - at.left, at.bottom - at.top, memory, 0, 0, bm.bmWidth, bm.bmHeight,
             display ? kMarkInTextColour : SRCCOPY);
  // The brush has to leave the device context before it can be deleted. The mark's bitmap is only
  // deselected, since it comes from RunHostCheckBitmap and was not created here.
  if (text) {
    SelectObject(dc, oldBrush);
    DeleteObject(text);
  }
  SelectObject(memory, old);
  DeleteDC(memory);
  return TRUE;
}

void RunTblSendCode4(HWND table, LONG value) { SendMessage(table, 0x446, 4, value); }

int RunGetWindowName(HWND window, LPSTR buffer, int size) {
  if (!buffer || size <= 0) return 0;
  buffer[0] = 0;
  if (!window || !IsWindow(window) || !WndIsOwnWindow(window)) return 0;
  HWND parent = GetParent(window);
  if (TypeOf(window) == itype::TableColumn && parent && RunIsQueryTableWindow(parent)) {
    // Columns of a query table are named by their number: control id 0x8000 gives "1".
    wsprintf(buffer, "%d", GetDlgCtrlID(window) - 0x7FFF);
    return lstrlen(buffer);
  }
  HITEM item = ItemOfWindow(window);
  if (!item || !ItemWindowObjectType(window)) return 0;
  BYTE* header = OutlCurrentHeader();
  char name[kNameSize] = {};
  if (header && (header[ohdr::Flags] & ohdr::fLoadedRunOnly)) {
    if (!CmpFindNameByValue(item, name, sizeof name)) return 0;
  } else {
    ItemTextCopy(item, 0xF00, name, sizeof name, FALSE, nullptr);
  }
  lstrcpyn(buffer, name, size);
  return lstrlen(buffer);
}

BOOL RunFindWindowByNameCallback(HWND window, LPARAM data) {
  auto* find = reinterpret_cast<RunFindByName*>(data);
  char name[kNameSize];
  // A window without a name gives length 0 and so cannot match, even when the name sought is
  // empty. FALSE on a match ends the search; found is not touched otherwise, so the caller sets it
  // to 0 beforehand.
  if (RunGetWindowName(window, name, sizeof name) && !std::strcmp(name, find->name)) {
    find->found = window;
    return FALSE;
  }
  return TRUE;
}

void RunSetWindowOleObject(HWND window, DWORD object) {
  // The window's previous object goes with it.
  DWORD old = WndGetPropLongAt(window, kPropOleObject);
  // Setting the object already held must not delete it, or the property would name a deleted one.
  // Passing 0 deletes the held object and clears the property.
  if (old && old != object) KOOMDELETEOBJECT(old);
  WndSetPropLongAt(window, kPropOleObject, object);
}
DWORD RunGetWindowObject(HWND window) { return WndGetPropLongAt(window, kPropOleObject); }

BOOL RunMenuMnemonic(LPVOID queued) {
  const MSG* msg = static_cast<const MSG*>(queued);
  if (!msg || !RunState.running) return FALSE;
  HWND frame = ActiveRunFrame();
  if (!frame) return FALSE;
  HMENU menu = GetMenu(frame);
  char typed = static_cast<char>(msg->wParam);
  if (typed >= 'a' && typed <= 'z') typed = static_cast<char>(typed - 32);
  int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    char text[128] = {};
    GetMenuString(menu, i, text, sizeof text, MF_BYPOSITION);
    // The first test keeps a menu text without a mnemonic, which gives 0, from matching a typed 0.
    // A typed 'f' was raised to 'F' above and so finds "&File".
    if (Mnemonic(text) && Mnemonic(text) == typed) {
      DefWindowProc(frame, WM_SYSCHAR, msg->wParam, msg->lParam);
      return TRUE;
    }
  }
  return FALSE;
}

BOOL RunMenuHasMdiSysMenu(HMENU menu) {
  HMENU first = menu ? GetSubMenu(menu, 0) : 0;
  if (!first || GetMenuItemCount(first) <= 0) return FALSE;
  // System command ids start at 0xF000, so a first popup beginning with one is taken for the
  // window menu that a maximised MDI child adds to the menu bar.
  return GetMenuItemID(first, 0) > 0xEFFF;
}

void RunWindowMapAdd(HWND window, DWORD key, WORD key2, DWORD value) { menuMaps[window].push_back({key, key2, value}); }

DWORD RunWindowMapLookup(HWND window, DWORD key, WORD key2) {
  auto it = menuMaps.find(window);
  if (it == menuMaps.end()) return 0;
  for (const MapEntry& e : it->second)
    if (e.key == key && e.key2 == key2) return e.value;
  return 0;
}

void RunWindowMapFree(HWND window) { menuMaps.erase(window); }

HITEM RunFindItemByText(HITEM reference) {
  char name[kMenuNameSize + 1] = {};
  ItemTextCopy(reference, 0xF00, name, sizeof name, FALSE, nullptr);
  if (!name[0]) return 0;
  // Climbs from the reference outwards, so a menu of the nearest enclosing window hides one of the
  // same name further out; the Application's Globals come last.
  for (HITEM at = ItemParent(reference); at; at = ItemParent(at)) {
    if (!EnclosesNamedMenus(ItemGetType(at))) continue;
    if (HITEM found = NamedMenuIn(at, name)) return found;
    if (ItemGetType(at) == itype::Application) break;
  }
  return 0;
}

void RunClearWindowContents(DWORD fillAndWindow) {
  // The low word is the samples flag and the high word the window: 0x01230001 means window 0x0123
  // with samples. When that window is 0 or gone, the children of window 0 are gone through
  // instead.
  BOOL samples = LOWORD(fillAndWindow) != 0;
  HWND window = static_cast<HWND>(HIWORD(fillAndWindow));
  if (window && IsWindow(window)) {
    ClearOne(window, &samples);
    WndForEachChild(window, ClearOne, &samples);
  } else {
    WndForEachChild(0, ClearOne, &samples);
  }
}

int RunCountLiveTopWindows(BOOL* anyLive, BOOL* anyWindowItem) {
  int count = 0;
  BOOL live = FALSE, items = FALSE;
  BYTE* header = OutlCurrentHeader();
  HITEM app = header ? tarn::get32(header + ohdr::ApplicationItem) : 0;
  for (HITEM c = app ? ItemFirstRealChild(app) : 0; c; c = ItemNextRealSibling(c)) {
    if (!WndIsTopLevelType(ItemGetType(c))) continue;
    items = TRUE;
    if (HWND w = ItemWindow(c); w && IsWindow(w)) {
      live = TRUE;
      ++count;
    }
  }
  if (anyLive) *anyLive = live;
  if (anyWindowItem) *anyWindowItem = items;
  return count;
}

WORD RunMapParamMode(WORD type) { return type == 1 ? 2 : type == 4 ? 1 : 4; }

namespace {

// Every child is re-placed from its item inside the caller's batch, apart
// from the designer's grab handles, MDI clients and combo list boxes.
void RelayoutChildren(HWND window) {
  for (HWND c = GetWindow(window, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    if (WndIsHandleClass(c) || WndIsMdiClientClass(c) || WndIsComboListBox(c)) continue;
    RelayoutChildren(c);
    if (HITEM item = ItemOfWindow(c)) ItemApplyDesignChange(OutlOfWindow(c), item, c);
  }
}

}  // namespace

void RunRelayoutWindow(HWND window) {
  if (!window || !IsWindow(window)) return;
  HITEM item = ItemOfWindow(window);
  WORD type = TypeOf(window);
  if (type == itype::FormWindow || type == itype::DialogBox || type == itype::FormToolBar) {
    HCURSOR old = SetCursor(LoadCursor(0, IDC_WAIT));
    WndBeginDefer();
    RelayoutChildren(window);
    WndEndDefer();
    SetCursor(old);
  }
  // The window itself is placed last, outside the batch, and is tested again in case placing the
  // children has destroyed it.
  if (item && IsWindow(window)) ItemApplyDesignChange(OutlOfWindow(window), item, window);
}
