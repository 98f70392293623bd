/*
 * Implements window built-ins for labels, texts, default buttons, child enumeration and scroll
 * bars, and passes help, profile and program-start calls to the system. A label is found by
 * position, as the background text just before an object among its siblings. Texts are reached by
 * a form and a control id: TextIdentity turns a window into that pair, and LibGetItemText and
 * LibGetChildById turn the pair back into a window or a table cell. Child enumeration hands out a
 * frame's client child in place of the frame, and TevGetNextChild steps back to the frame to go
 * on.
 */
#include "builtins/window_family.h"

#include "builtins/field_builtins.h"
#include "builtins/geometry.h"
#include "builtins/receive.h"
#include "builtins/string_buffers.h"
#include "builtins/tev.h"
#include "engine/debug_state.h"
#include "engine/dispatch.h"
#include "engine/tools_library.h"
#include "platform/kernel/exec.h"
#include "platform/kernel/profile.h"
#include "platform/kernel/strings.h"
#include "platform/user/controls.h"
#include "platform/user/dialogs.h"
#include "platform/user/winhelp.h"
#include "table/run_cells.h"
#include "windows/containers.h"
#include "windows/prop_block.h"
#include "windows/window_identity.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kToolBarId = 0x7FF2;
// Offsets of two neighbouring words in the window's property block, which keep the line and page
// steps because the system's scroll range has no place for them.
constexpr WORD kScrollLineWord = 8, kScrollPageWord = 10;
// Mask bit that also accepts windows for which TevGetType answers 0.
constexpr LONG kTypeAny = 0x40000000;
constexpr LONG kTypeFormToolBar = 0x200000;

bool Live(HWND window) { return window && IsWindow(window); }

// The background text before an object is its label.
HWND LabelOf(HWND window) {
  HWND prev = Live(window) ? GetWindow(window, GW_HWNDPREV) : 0;
  return prev && WndIsBkTextClass(prev) ? prev : 0;
}

// One common bit is enough, so a mask may name several types at once.
bool Matches(HWND window, LONG mask) {
  LONG type = TevGetType(window);
  return (type & mask) != 0 || (type == 0 && (mask & kTypeAny) != 0);
}

HWND FirstMatch(HWND from, LONG mask) {
  // The starting window is tested too. For a frame other than type 19 the client child is tested
  // and answered instead, if there is one.
  for (HWND c = from; c; c = GetWindow(c, GW_HWNDNEXT)) {
    HWND test = c;
    if (WndIsOwnWindow(c) && WndIsMdiOrAccFrame(WndGetItemType(c)) && WndGetItemType(c) != 19)
      if (HWND inner = GetDlgItem(c, WND_CLIENT_CHILD_ID)) test = inner;
    if (Matches(test, mask)) return test;
  }
  return 0;
}

bool IsContainer(HWND window) {
  if (!WndIsOwnWindow(window)) return false;
  WORD t = WndGetItemType(window);
  return t == 1 || t == 2 || t == 3 || t == 19 || t == 66 || WndIsMdiOrAccFrame(t);
}

}  // namespace

HWND LibGetChildById(HWND window, int id) {
  if (!Live(window)) return 0;
  if (id == 0) return window;
  // Two id ranges belong to tool bars: 0x4005 is looked up in the window's own bar, 0x6005 in the
  // bar of its parent. When the window is itself the bar, both are its direct children.
  if (!(GetDlgCtrlID(window) == kToolBarId)) {
    if (id >= 0x4001 && id <= 0x5FFF) return GetDlgItem(GetDlgItem(window, kToolBarId), id);
    if (id >= 0x6001 && id <= 0x7FFF) return GetDlgItem(GetDlgItem(GetParent(window), kToolBarId), id);
  }
  return GetDlgItem(window, id);
}

LONG LibGetItemText(HWND window, int id, LPSTR buffer, LONG max) {
  if (!buffer || max <= 0) return 0;
  // Emptied before the other tests, so the caller has a valid empty string even when the window is
  // gone.
  buffer[0] = 0;
  if (!Live(window)) return 0;
  // A negative id names a column and travels as its 16-bit pattern: -2 becomes 0xFFFE.
  // TextIdentity does the reverse.
  if (id < 0) return LibTblGetCellText(window, static_cast<WORD>(id), buffer, max);
  HWND target = id == 0 ? LibFrameOf(window) : LibGetChildById(window, id);
  if (!target) return 0;
  return GetWindowText(target, buffer, static_cast<int>(max));
}

LONG LibGetItemTextLength(HWND window, int id) {
  if (!Live(window)) return 0;
  if (id < 0) return LibTblGetCellTextLength(window, static_cast<WORD>(id));
  HWND target = id == 0 ? LibFrameOf(window) : LibGetChildById(window, id);
  return target ? GetWindowTextLength(target) : 0;
}

namespace {

BOOL ShowLabel(HWND window, bool show) {
  // A missing label is no failure; the answer is TRUE either way.
  if (HWND label = LabelOf(window)) ShowWindow(label, show ? SW_SHOW : SW_HIDE);
  return TRUE;
}

}  // namespace

BOOL TevShowWindowAndLabel(HWND window) {
  if (!TevShowWindow(window)) return FALSE;
  // The search starts at the frame, because the label stands before the frame and not before the
  // client child inside it.
  return ShowLabel(LibFrameOf(window), true);
}

BOOL TevHideWindowAndLabel(HWND window) {
  if (!TevHideWindow(window)) return FALSE;
  return ShowLabel(LibFrameOf(window), false);
}

BOOL TevEnableWindowAndLabel(HWND window) {
  if (!TevEnableWindow(window)) return FALSE;
  if (HWND label = LabelOf(LibFrameOf(window))) EnableWindow(label, TRUE);
  return TRUE;
}

BOOL TevDisableWindowAndLabel(HWND window) {
  if (!TevDisableWindow(window)) return FALSE;
  if (HWND label = LabelOf(LibFrameOf(window))) EnableWindow(label, FALSE);
  return TRUE;
}

HWND TevGetWindowLabel(HWND window) { return LabelOf(window); }

BOOL TevSetWindowLabelText(HWND window, LPCSTR text) {
  HWND label = LabelOf(window);
  if (!label || !text) return FALSE;
  SetWindowText(label, text);
  return TRUE;
}

LONG TevGetWindowLabelText(HWND window, HSTRING* out, LONG max) {
  if (max <= 0 || !out) return 0;
  HWND label = LabelOf(window);
  if (!label) return 0;
  max = LibCapTextMax(max);
  // One more than the capped maximum, for the closing null: a max of 20 needs 21 characters.
  std::string text(static_cast<size_t>(max) + 1, '\0');
  LONG n = GetWindowText(label, text.data(), static_cast<int>(max) + 1);
  // The length is answered only if the string was stored; a failed store gives 0, like an empty
  // label.
  return LibStrSetText(out, text.c_str(), static_cast<DWORD>(n)) ? n : 0;
}

namespace {

// The form and control id through which the language reads and sets a
// window's text: a top-level window, an MDI child or a form in a frame is
// its own form with id 0; a column's id is negative and names its cell in
// the table's context row.
bool TextIdentity(HWND window, HWND* form, int* id) {
  WORD control = 0;
  // The sign matters: 0xFFFE becomes -2 and leads to the table cell, where the unsigned 65534
  // would be looked up as a control.
  if (!DbgGetItemIdentity(window, form, &control)) return false;
  *id = static_cast<SHORT>(control);
  return true;
}

}  // namespace

LONG TevGetWindowText(HWND window, HSTRING* out, LONG max) {
  HWND form = 0;
  int id = 0;
  if (max <= 0 || !out || !TextIdentity(window, &form, &id)) return 0;
  max = LibCapTextMax(max);
  std::string text(static_cast<size_t>(max) + 1, '\0');
  LibGetItemText(form, id, text.data(), max + 1);
  // Counted in the buffer, so the length fits the text there whichever of the cell or window paths
  // filled it.
  LONG n = static_cast<LONG>(std::strlen(text.c_str()));
  return LibStrSetText(out, text.c_str(), static_cast<DWORD>(n)) ? n : 0;
}

BOOL TevSetWindowText(HWND window, LPCSTR text) {
  HWND form = 0;
  int id = 0;
  if (!text || !TextIdentity(window, &form, &id)) return FALSE;
  LibSetWindowText(form, id, text);
  // TRUE says that the window could be identified; the outcome of setting the text is not passed
  // on.
  return TRUE;
}

BOOL TevCenterWindow(HWND window) {
  if (!Live(window)) return FALSE;
  HWND frame = LibFrameOf(window);
  RECT r;
  GetWindowRect(frame, &r);
  int w = r.right - r.left, h = r.bottom - r.top;
  // A window larger than the area gets a negative position: 800 wide on a 640 wide screen gives x
  // = -80.
  int x = (GetSystemMetrics(SM_CXSCREEN) - w) / 2, y = (GetSystemMetrics(SM_CYSCREEN) - h) / 2;
  // A child is placed in its parent's client coordinates, so it is centred there and not on the
  // screen.
  if (HWND parent = (GetWindowLong(frame, GWL_STYLE) & WS_CHILD) ? GetParent(frame) : 0) {
    RECT pr;
    GetClientRect(parent, &pr);
    x = (pr.right - w) / 2;
    y = (pr.bottom - h) / 2;
  }
  SetWindowPos(frame, 0, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  return TRUE;
}

HWND TevGetDefButton(HWND window) {
  if (!Live(window) || !WndIsFormClass(window)) return 0;
  DWORD answer = static_cast<DWORD>(SendMessage(window, DM_GETDEFID, 0, 0));
  WORD id = LOWORD(answer);
  // The low word is a button id only when the high word says DC_HASDEFID.
  if (HIWORD(answer) != DC_HASDEFID || !id) return 0;
  // Goes through the id lookup, so an id in a tool bar range is found in the bar.
  return LibGetChildById(window, id);
}

BOOL TevSetDefButton(HWND button) {
  if (!Live(button) || !WndIsPushButtonClass(button)) return FALSE;
  HWND focus = TevGetFocus();
  // A push button with the focus would keep its default border, so the focus moves to the new
  // button first and the old one is then drawn as a plain button.
  if (focus && WndIsPushButtonClass(focus)) {
    if (focus == button) return TRUE;
    SetFocus(button);
    SendMessage(focus, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
  }
  HWND parent = GetParent(button);
  // The old default id is cleared before the new one is set; the last message then gives the
  // button its default style.
  SendMessage(parent, DM_SETDEFID, 0, 0);
  SendMessage(parent, DM_SETDEFID, static_cast<WPARAM>(GetDlgCtrlID(button)), 0);
  SendMessage(button, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  return TRUE;
}

BOOL TevSendMsgToChildren(HWND window, LONG message, LONG wParam, LONG lParam) {
  if (!Live(window)) return FALSE;
  HWND target = window;
  WORD type = WndIsOwnWindow(window) ? WndGetItemType(window) : 0;
  // A frame's controls are in its client child, so that becomes the target. Type 19 stays the
  // target itself, and its client child only serves to see whether there are children.
  if (WndIsMdiOrAccFrame(type) && type != 19)
    if (HWND inner = GetDlgItem(window, WND_CLIENT_CHILD_ID)) target = inner;
  UINT msg = static_cast<UINT>(message);
  WPARAM wp = static_cast<WPARAM>(wParam);
  HWND inside = type == 19 ? WndGetClientChild(window) : target;
  BOOL any = FALSE;
  if (inside && GetWindow(inside, GW_CHILD)) {
    any = TRUE;
    RunSendToChildren(target, msg, wp, lParam, FALSE);
  }
  // The bar of type 19 is its own child; that of a client child is its sibling under the frame.
  HWND bar = type == 19 ? GetDlgItem(window, kToolBarId)
                        : (WndIsClientChild(target) ? GetDlgItem(GetParent(target), kToolBarId) : 0);
  if (bar && IsWindow(bar) && GetWindow(bar, GW_CHILD)) {
    any = TRUE;
    RunSendToChildren(bar, msg, wp, lParam, FALSE);
  }
  // TRUE means that the target or the bar had children to send to, not that one of them handled
  // the message.
  return any;
}

HWND TevGetFirstChild(HWND window, LONG mask) {
  if (!mask || !IsContainer(window)) return 0;
  WORD type = WndGetItemType(window);
  // Only this exact mask answers the tool bar directly; combined with other bits it goes through
  // the ordinary search.
  if (mask == kTypeFormToolBar && WndIsMdiOrAccFrame(type)) return GetDlgItem(window, kToolBarId);
  HWND inside = window;
  if (type == 19) inside = WndGetClientChild(window);
  if (!inside) return 0;
  return FirstMatch(GetWindow(inside, GW_CHILD), mask);
}

HWND TevGetNextChild(HWND window, LONG mask) {
  if (!mask || !Live(window)) return 0;
  // The client child has no siblings of interest; the next object follows its frame.
  HWND from = window;
  // A client child stands for its frame among the siblings.
  if (WndIsClientChild(window)) from = GetParent(window);
  return FirstMatch(GetWindow(from, GW_HWNDNEXT), mask);
}

BOOL TevScrollGetPos(HWND window, LONG* position) {
  if (!Live(window) || !position) return FALSE;
  LibPutLong(position, GetScrollPos(window, SB_CTL));
  return TRUE;
}

BOOL TevScrollSetPos(HWND window, LONG position) {
  if (!Live(window)) return FALSE;
  int low = 0, high = 0;
  GetScrollRange(window, SB_CTL, &low, &high);
  // Refused, not clipped: with a range of 0 to 100, position 101 answers FALSE and the bar stays
  // where it is.
  if (position < low || position > high) return FALSE;
  SetScrollPos(window, SB_CTL, static_cast<int>(position), TRUE);
  return TRUE;
}

BOOL TevScrollGetRange(HWND window, LONG* min, LONG* max, LONG* line, LONG* page) {
  if (!Live(window)) return FALSE;
  int low = 0, high = 0;
  GetScrollRange(window, SB_CTL, &low, &high);
  // Any of the four results may be left out by passing null.
  if (min) LibPutLong(min, low);
  if (max) LibPutLong(max, high);
  // Kept as 16 bits and read back signed, so a stored 0xFFFF answers -1.
  if (line) LibPutLong(line, static_cast<SHORT>(WndGetPropWordAt(window, kScrollLineWord)));
  if (page) LibPutLong(page, static_cast<SHORT>(WndGetPropWordAt(window, kScrollPageWord)));
  return TRUE;
}

BOOL TevScrollSetRange(HWND window, LONG min, LONG max, LONG line, LONG page) {
  // An equal min and max is allowed; only a reversed range is refused.
  if (!Live(window) || max < min) return FALSE;
  SetScrollRange(window, SB_CTL, static_cast<int>(min), static_cast<int>(max), TRUE);
  WndSetPropWordAt(window, kScrollLineWord, static_cast<WORD>(line));
  WndSetPropWordAt(window, kScrollPageWord, static_cast<WORD>(page));
  return TRUE;
}

BOOL TevWinHelp(HWND window, LPCSTR file, LONG command, LONG data, LPCSTR key) {
  constexpr LONG kHelpContext = 1, kHelpKey = 0x101;
  // The last WinHelp argument depends on the command: the number for a context, the key's address
  // for a keyword, 0 for others.
  LPARAM value = command == kHelpContext ? data : (command == kHelpKey ? reinterpret_cast<LPARAM>(key ? key : "") : 0);
  return WinHelp(window, file ? file : "", static_cast<UINT>(command), value);
}

LONG TevGetProfileString(LPCSTR section, LPCSTR key, LPCSTR def, HSTRING* out, LPCSTR file) {
  if (!out) return 0;
  // Limits a value to 1023 characters and the closing null.
  char buffer[1024] = {};
  int n = GetPrivateProfileString(section, key, def ? def : "", buffer, sizeof buffer, file);
  return LibStrSetText(out, buffer, static_cast<DWORD>(n)) ? n : 0;
}

LONG TevGetProfileInt(LPCSTR section, LPCSTR key, LONG def, LPCSTR file) {
  // The cast through int keeps a negative entry negative, as the system call answers an unsigned
  // number.
  return static_cast<LONG>(static_cast<int>(GetPrivateProfileInt(section, key, static_cast<int>(def), file)));
}

// Nulls go through unchanged: a null value deletes the key, and a null key the whole section.
BOOL TevSetProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file) {
  return WritePrivateProfileString(section, key, value, file);
}

BOOL LibExitWindows(LONG code, LONG reserved) {
  // The system call takes the two in the opposite order.
  return ExitWindows(static_cast<DWORD>(reserved), static_cast<UINT>(code));
}

BOOL TevLoadApp(LPCSTR program, LPCSTR parameters) {
  size_t a = program ? std::strlen(program) : 0, b = parameters ? std::strlen(parameters) : 0;
  // The joined line, with its blank, may have at most 255 characters: a program of 11 leaves 243
  // for the parameters, and 244 is refused.
  if (!a || a + b + 1 >= 256) return FALSE;
  std::string line = std::string(program) + " " + (parameters ? parameters : "");
  UINT answer = WinExec(line.c_str(), SW_SHOWNORMAL);
  // WinExec reports errors as values up to 32.
  return answer > 32 ? TRUE : FALSE;
}
