/*
 * Runs the dialog that numbers the objects of a form in tab order. The host callback supplies a
 * list of entries, Rebuild keeps it in the dialog's record, and each listed object is painted with
 * a badge showing its position. A click on an object arrives as FED_TAB_ASSIGN and gives it the
 * number in the edit, which then moves on by one. Changes stay in the list and set the dirty mark
 * until FED_TAB_APPLY hands them to the host; rebuilding the list drops them. The record lives
 * from WM_INITDIALOG to WM_DESTROY.
 */
#include "designer/tab_order.h"

#include <algorithm>
#include <cstdlib>

#include "designer/designer.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/bytes.h"
#include "platform/kernel/global_memory.h"
#include "platform/kernel/local_heap.h"
#include "platform/kernel/module.h"
#include "platform/kernel/strings.h"
#include "platform/user/controls.h"
#include "platform/user/dialogs.h"
#include "platform/user/user_constants.h"
#include "windows/containers.h"
#include "windows/host_callbacks.h"
#include "windows/prop_block.h"
#include "windows/window_identity.h"

namespace {

constexpr char kRecordProp[] = "FedTabOrder";
// Bytes 0 and 1 of an entry hold the window and bytes 2 and 3 its position; the rest belongs to
// the host and is passed back unchanged.
constexpr int kEntryBytes = 10;
constexpr int kEditMax = 9;
constexpr int kCornerGap = 5;

// The dialog's record, in a zero-filled local block named by the property.
struct TabOrderRecord {
  // Can be above zero while list is 0, when the allocation or the filling failed, so code that
  // reads entries checks the list too.
  WORD count;
  HGLOBAL list;      // count + 1 entries of 10 bytes, or 0
  HWND window;       // the design window shown
  HWND form;         // the form that holds the objects
  WORD dirty;        // a number changed and was not applied
  // The text EditChanged puts back when a number out of range is typed.
  char lastValid[kEditMax + 1];
  BOOL settingText;  // the edit's text is being put back
  HFONT font;        // the badge: its digits' font, a memory DC with the
  HDC badgeDc;       // empty badge drawn on its bitmap, and its size
  HBITMAP badge;
  HBITMAP oldBitmap;
  HFONT oldFont;
  SIZE size;
};

// The second argument of the host procedure picks the request: 1 the dialog is going, 2 whether it
// may close with unapplied changes, 3 apply the list, 4 count the objects, 5 fill the list.
HostTabOrderProc Host() { return reinterpret_cast<HostTabOrderProc>(WndGetHostCallback(37)); }

// Null before Init has set the property and after Destroyed has removed it. The block is allocated
// as fixed, so the lock merely yields its address and needs no matching unlock.
TabOrderRecord* RecordOf(HWND dialog) {
  auto block = static_cast<HLOCAL>(GetProp(dialog, kRecordProp));
  return block ? static_cast<TabOrderRecord*>(LocalLock(block)) : nullptr;
}

// Callers keep i below count; entry 2 starts at byte 20. Null without a list.
BYTE* Entry(HGLOBAL list, int i) {
  auto* base = list ? static_cast<BYTE*>(GlobalLock(list)) : nullptr;
  if (base) GlobalUnlock(list);
  return base ? base + kEntryBytes * i : nullptr;
}
HWND EntryWindow(const BYTE* e) { return static_cast<HWND>(tarn::get16(e)); }
WORD EntryPosition(const BYTE* e) { return tarn::get16(e + 2); }

int IndexOf(const TabOrderRecord& r, HWND object) {
  if (!r.list || !object) return -1;
  for (int i = 0; i < r.count; ++i)
    if (EntryWindow(Entry(r.list, i)) == object) return i;
  return -1;
}

// Empty text or text without a leading number reads as 0, which Assign turns down because
// positions start at 1.
int EditNumber(HWND dialog) {
  char text[kEditMax + 1] = "";
  GetDlgItemText(dialog, FED_TAB_NEXT_EDIT, text, sizeof text);
  return std::atoi(text);
}

void SetEdit(HWND dialog, TabOrderRecord& r, int n) {
  char text[16];
  wsprintf(text, "%d", n);
  // Setting the text sends EN_CHANGE back to this dialog before the call returns; the flag makes
  // EditChanged ignore it.
  r.settingText = TRUE;
  SetDlgItemText(dialog, FED_TAB_NEXT_EDIT, text);
  r.settingText = FALSE;
  lstrcpyn(r.lastValid, text, sizeof r.lastValid);
  // With everything selected, the next digit typed replaces the number instead of being added to
  // it.
  SendDlgItemMessage(dialog, FED_TAB_NEXT_EDIT, EM_SETSEL, 0, MAKELPARAM(0, 0x7FFF));
}

// The badge bitmap: a black border, a one-pixel bevel inside it and the
// button face, wide enough for two digits.
BOOL MakeBadge(TabOrderRecord& r) {
  HDC screen = GetDC(0);
  // Eight points in pixels, rounded: at 96 dots per inch (768 + 36) / 72 gives 11. The minus sign
  // asks for the height of the characters rather than that of the cell.
  int height = -(8 * GetDeviceCaps(screen, LOGPIXELSY) + 36) / 72;
  r.font = CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Helv");
  r.badgeDc = CreateCompatibleDC(screen);
  // A failure leaves whatever was made in the record, and FreeBadge releases it when the dialog
  // goes.
  if (!r.font || !r.badgeDc) {
    ReleaseDC(0, screen);
    return FALSE;
  }
  r.oldFont = static_cast<HFONT>(SelectObject(r.badgeDc, r.font));
  int widest = 0;
  for (char d = '0'; d <= '9'; ++d) widest = std::max(widest, static_cast<int>(LOWORD(GetTextExtent(r.badgeDc, &d, 1))));
  TEXTMETRIC tm{};
  GetTextMetrics(r.badgeDc, &tm);
  // Two pixels on each side take the border and the bevel: digits 6 wide and 13 high make a badge
  // of 16 by 17.
  r.size = SIZE{2 * widest + 4, tm.tmHeight + 4};
  r.badge = CreateCompatibleBitmap(screen, r.size.cx, r.size.cy);
  ReleaseDC(0, screen);
  if (!r.badge) return FALSE;
  r.oldBitmap = static_cast<HBITMAP>(SelectObject(r.badgeDc, r.badge));
  RECT all{0, 0, r.size.cx, r.size.cy};
  FillRect(r.badgeDc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  RECT bevel{1, 1, r.size.cx - 1, r.size.cy - 1};
  HBRUSH light = CreateSolidBrush(GetSysColor(COLOR_BTNHIGHLIGHT));
  HBRUSH shadow = CreateSolidBrush(GetSysColor(COLOR_BTNSHADOW));
  HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
  // Each fill leaves an edge of the one before it. In a badge 16 wide, column 0 is black, 1 light,
  // 2 to 13 face, 14 shadow and 15 black.
  FillRect(r.badgeDc, &bevel, shadow);
  RECT lit{1, 1, r.size.cx - 2, r.size.cy - 2};
  FillRect(r.badgeDc, &lit, light);
  RECT inner{2, 2, r.size.cx - 2, r.size.cy - 2};
  FillRect(r.badgeDc, &inner, face);
  DeleteObject(light);
  DeleteObject(shadow);
  DeleteObject(face);
  return TRUE;
}

void FreeBadge(TabOrderRecord& r) {
  // The old bitmap and font go back into the DC first, since a bitmap or font still selected there
  // must not be deleted.
  if (r.badgeDc) {
    if (r.oldBitmap) SelectObject(r.badgeDc, r.oldBitmap);
    if (r.oldFont) SelectObject(r.badgeDc, r.oldFont);
    DeleteDC(r.badgeDc);
  }
  if (r.badge) DeleteObject(r.badge);
  if (r.font) DeleteObject(r.font);
  r.badgeDc = 0;
  r.badge = 0;
  r.font = 0;
}

void DrawBadge(const TabOrderRecord& r, HWND object) {
  int i = IndexOf(r, object);
  if (i < 0 || !r.badgeDc || !IsWindow(object)) return;
  RECT own;
  GetClientRect(object, &own);
  // An object smaller than the badge would cut it off, so the badge is painted on the form
  // instead, at the spot where the object's client area begins.
  BOOL small = own.right < r.size.cx || own.bottom < r.size.cy;
  HWND target = small && r.form ? r.form : object;
  POINT at{0, 0};
  if (target != object) MapWindowPoints(object, target, &at, 1);
  HDC dc = GetDC(target);
  if (!dc) return;
  BitBlt(dc, at.x, at.y, r.size.cx, r.size.cy, r.badgeDc, 0, 0, SRCCOPY);
  char text[8];
  // The bitmap holds only the empty badge; the number is drawn on top each time, so a changed
  // position needs no new bitmap.
  wsprintf(text, "%d", EntryPosition(Entry(r.list, i)));
  HFONT old = static_cast<HFONT>(SelectObject(dc, r.font));
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  SetBkMode(dc, TRANSPARENT);
  RECT box{at.x, at.y, at.x + r.size.cx, at.y + r.size.cy};
  DrawText(dc, text, -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  SelectObject(dc, old);
  ReleaseDC(target, dc);
}

// The objects repaint without their badges.
void FreeList(TabOrderRecord& r) {
  for (int i = 0; r.list && i < r.count; ++i)
    if (HWND w = EntryWindow(Entry(r.list, i)); w && IsWindow(w)) InvalidateRect(w, nullptr, TRUE);
  if (r.list) GlobalFree(r.list);
  r.list = 0;
}

// Reads the list afresh for the window and forgets unapplied numbers. The old list goes first,
// while its entries still name the objects whose badges have to be wiped.
void Rebuild(HWND dialog, TabOrderRecord& r, HWND window) {
  FreeList(r);
  HWND form = WndGetTabOrderTarget(window);
  if (r.form != form && r.form && IsWindow(r.form)) InvalidateRect(r.form, nullptr, TRUE);
  int count = 0;
  HGLOBAL list = 0;
  if (HostTabOrderProc host = Host(); host && form) {
    count = static_cast<int>(host(dialog, 4, form, nullptr, 0));
    if (count < 0) count = 0;
    // One entry more than counted, zeroed. The host is told of that room, so a list that has grown
    // from 3 to 4 can answer 4 and be noticed as different.
    list = count > 0 ? GlobalAlloc(GHND, static_cast<DWORD>(kEntryBytes) * (count + 1)) : 0;
    if (list) {
      auto* bytes = static_cast<BYTE*>(GlobalLock(list));
      LONG filled = host(dialog, 5, form, bytes, static_cast<WORD>(count + 1));
      GlobalUnlock(list);
      // A list that changed under us cannot be trusted.
      if (filled != count) GlobalFree(list), list = 0;
    }
  }
  r.count = static_cast<WORD>(count);
  r.list = list;
  r.window = window;
  r.form = form;
  r.dirty = 0;
  // The first click gives number 1; 0 shows that there is nothing to number.
  SetEdit(dialog, r, count > 0 ? 1 : 0);
  if (HWND reset = GetDlgItem(dialog, FED_TAB_RESET)) EnableWindow(reset, count > 0);
  if (form) InvalidateRect(form, nullptr, TRUE);
}

// Moves the dialog to another design window. The same window again changes nothing, and a window
// that is not a design top window counts as none.
void Show(HWND dialog, TabOrderRecord& r, HWND window) {
  if (window == r.window && window) return;
  HWND next = window && FedIsDesignTopWindow(window) ? window : 0;
  // The property holds the dialog's handle on the window it serves, so the old window is cleared
  // before the new one is marked.
  if (r.window && IsWindow(r.window)) WndSetPropWord(r.window, WND_FIX_TAB_ORDER, 0);
  if (next) WndSetPropWord(next, WND_FIX_TAB_ORDER, static_cast<WORD>(dialog));
  RECT box;
  GetWindowRect(dialog, &box);
  int width = box.right - box.left;
  if (next) {
    RECT w;
    GetWindowRect(next, &w);
    // Puts the dialog inside the window's upper right corner: with a right edge at 600 and a
    // dialog 200 wide, its left edge is at 395.
    SetWindowPos(dialog, 0, w.right - width - kCornerGap, w.top + kCornerGap, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  } else {
    SetWindowPos(dialog, 0, GetSystemMetrics(SM_CXSCREEN) - width - kCornerGap, kCornerGap, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  Rebuild(dialog, r, next);
}

// Swaps numbers, so that none is lost or doubled. With A 1, B 2 and C 3 and the edit at 3, a click
// on A gives C 1 and A 3, and the edit returns to 1. An object that has the number already only
// moves the edit on.
void Assign(HWND dialog, TabOrderRecord& r, HWND object) {
  if (r.count < 2 || !r.list) return;
  int n = EditNumber(dialog);
  int own = IndexOf(r, object);
  if (own < 0 || n < 1 || n > r.count) return;
  BYTE* mine = Entry(r.list, own);
  int old = EntryPosition(mine);
  if (old != n) {
    // The present holder is looked up before the object takes the number; otherwise the search
    // could stop at the object's own entry.
    for (int i = 0; i < r.count; ++i) {
      BYTE* e = Entry(r.list, i);
      if (EntryPosition(e) != n) continue;
      tarn::put16(e + 2, static_cast<WORD>(old));
      InvalidateRect(EntryWindow(e), nullptr, TRUE);
      break;
    }
    tarn::put16(mine + 2, static_cast<WORD>(n));
    InvalidateRect(object, nullptr, TRUE);
    r.dirty = 1;
  }
  SetEdit(dialog, r, n + 1 > r.count ? 1 : n + 1);
}

// Text out of range is replaced by the last valid one: with 5 objects, typing 7 or emptying the
// edit brings back the former number. Without objects any text stays.
void EditChanged(HWND dialog, TabOrderRecord& r) {
  if (r.settingText) return;
  char text[kEditMax + 1] = "";
  GetDlgItemText(dialog, FED_TAB_NEXT_EDIT, text, sizeof text);
  int n = std::atoi(text);
  if (r.count > 0 && (n < 1 || n > r.count)) {
    r.settingText = TRUE;
    SetDlgItemText(dialog, FED_TAB_NEXT_EDIT, r.lastValid);
    r.settingText = FALSE;
  } else {
    lstrcpyn(r.lastValid, text, sizeof r.lastValid);
  }
  SendDlgItemMessage(dialog, FED_TAB_NEXT_EDIT, EM_SETSEL, 0, MAKELPARAM(0, 0x7FFF));
}

// Up raises the number and down lowers it, stopping at count and at 1 instead of wrapping as
// Assign does. Code and control must agree, because each control stands for one direction.
void Arrow(HWND dialog, TabOrderRecord& r, WORD code, HWND sender) {
  int n = EditNumber(dialog);
  int id = GetDlgCtrlID(sender);
  if (code == SB_LINEUP && id == FED_TAB_UP && n + 1 <= r.count) SetEdit(dialog, r, n + 1);
  else if (code == SB_LINEDOWN && id == FED_TAB_DOWN && n - 1 >= 1) SetEdit(dialog, r, n - 1);
}

// The placeholder's place and id go to an arrow control.
void ReplaceWithArrow(HWND dialog, int id) {
  HWND placeholder = GetDlgItem(dialog, id);
  if (!placeholder) return;
  RECT r;
  GetWindowRect(placeholder, &r);
  // The rectangle is in screen coordinates, while a child window is placed in the dialog's client
  // coordinates.
  MapWindowPoints(0, dialog, reinterpret_cast<POINT*>(&r), 2);
  DestroyWindow(placeholder);
  CreateWindow("Tarn:TabScroll", "", WS_CHILD | WS_VISIBLE | WS_BORDER, r.left, r.top, r.right - r.left,
               r.bottom - r.top, dialog, static_cast<HMENU>(id), tarn::ProgramInstance(), nullptr);
}

// Returns FALSE because it sets the focus itself; TRUE would let the dialog manager move it to its
// own choice.
BOOL Init(HWND dialog) {
  HLOCAL block = WndLocalAlloc(LPTR, sizeof(TabOrderRecord));
  if (!block) {
    DestroyWindow(dialog);
    return FALSE;
  }
  SetProp(dialog, kRecordProp, static_cast<HANDLE>(block));
  TabOrderRecord& r = *RecordOf(dialog);
  // The result is not needed: DrawBadge paints nothing without a badge DC, and the numbering works
  // regardless.
  MakeBadge(r);
  // The class has to be registered before ReplaceWithArrow creates windows of it.
  FedRegisterTabArrows(tarn::ProgramInstance());
  ReplaceWithArrow(dialog, FED_TAB_UP);
  ReplaceWithArrow(dialog, FED_TAB_DOWN);
  SendDlgItemMessage(dialog, FED_TAB_NEXT_EDIT, EM_LIMITTEXT, kEditMax, 0);
  Rebuild(dialog, r, 0);
  SetFocus(GetDlgItem(dialog, FED_TAB_NEXT_EDIT));
  return FALSE;
}

// The host hears of the end even without a record, and while the window's property is still set.
// The record is freed last, after the list and badge it refers to.
void Destroyed(HWND dialog) {
  TabOrderRecord* r = RecordOf(dialog);
  if (HostTabOrderProc host = Host()) host(dialog, 1, r ? r->window : 0, nullptr, 0);
  if (!r) return;
  if (r->window && IsWindow(r->window)) WndSetPropWord(r->window, WND_FIX_TAB_ORDER, 0);
  if (r->form && IsWindow(r->form)) InvalidateRect(r->form, nullptr, TRUE);
  FreeList(*r);
  FreeBadge(*r);
  auto block = static_cast<HLOCAL>(RemoveProp(dialog, kRecordProp));
  LocalFree(block);
}

BOOL FEDDLGFNTABORDER(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) return Init(dialog);
  TabOrderRecord* r = RecordOf(dialog);
  if (message == WM_DESTROY) {
    Destroyed(dialog);
    return FALSE;
  }
  if (!r) return FALSE;
  switch (message) {
    case FED_TAB_SHOW: Show(dialog, *r, static_cast<HWND>(wParam)); return TRUE;
    // Keeps the window, whereas FED_TAB_REBUILD takes another one without moving the dialog or
    // changing the windows' properties.
    case FED_TAB_REREAD: Rebuild(dialog, *r, r->window); return TRUE;
    case FED_TAB_BADGE: DrawBadge(*r, static_cast<HWND>(wParam)); return TRUE;
    // The answer is 0 when the host refuses and also when nothing was sent: no host, fewer than
    // two objects or no changed number. Only a nonzero answer clears the dirty mark, so refused
    // changes can be applied again.
    case FED_TAB_APPLY: {
      LONG answer = 0;
      HostTabOrderProc host = Host();
      if (host && r->list && r->count > 1 && r->dirty) {
        auto* bytes = static_cast<BYTE*>(GlobalLock(r->list));
        answer = host(dialog, 3, r->form, bytes, r->count);
        GlobalUnlock(r->list);
        if (answer) r->dirty = 0;
      }
      if (lParam) *reinterpret_cast<LONG*>(lParam) = answer;
      return TRUE;
    }
    case FED_TAB_REBUILD: Rebuild(dialog, *r, static_cast<HWND>(wParam)); return TRUE;
    case FED_TAB_ASSIGN: Assign(dialog, *r, static_cast<HWND>(wParam)); return TRUE;
    case WM_COMMAND: {
      // The control's id comes in wParam and the notification code in the high word of lParam.
      WORD id = static_cast<WORD>(wParam), code = HIWORD(lParam);
      // The text found on entering the edit becomes the one to go back to.
      if (id == FED_TAB_NEXT_EDIT && code == EN_SETFOCUS)
        GetDlgItemText(dialog, FED_TAB_NEXT_EDIT, r->lastValid, sizeof r->lastValid);
      else if (id == FED_TAB_NEXT_EDIT && code == EN_CHANGE) EditChanged(dialog, *r);
      else if (id == FED_TAB_RESET && IsWindowEnabled(GetDlgItem(dialog, FED_TAB_RESET)))
        SendMessage(dialog, FED_TAB_REREAD, 0, 0);
      return TRUE;
    }
    // The high word of lParam names the arrow control that sent the message, and Arrow takes the
    // id from it.
    case WM_VSCROLL: Arrow(dialog, *r, static_cast<WORD>(wParam), static_cast<HWND>(HIWORD(lParam))); return TRUE;
    case WM_CLOSE: {
      HostTabOrderProc host = Host();
      // Unapplied changes let the host keep the dialog open by answering 0; without changes it is
      // not asked.
      if (r->dirty && host && !host(dialog, 2, r->form, nullptr, 0)) return TRUE;
      DestroyWindow(dialog);
      return TRUE;
    }
    default: return FALSE;
  }
}

}  // namespace

// Returns 0 without a host procedure or when Init had to destroy the dialog. The dialog is placed
// and filled before it is shown, so it does not appear elsewhere first.
HWND FedShowTabOrderDialog(HWND window, HWND owner, LPCSTR caption) {
  if (!Host()) return 0;
  HWND dialog = CreateDialog(tarn::ProgramInstance(), MAKEINTRESOURCE(FED_TAB_DIALOG), owner, FEDDLGFNTABORDER);
  if (!dialog || !IsWindow(dialog)) return 0;
  if (caption) SetWindowText(dialog, caption);
  SendMessage(dialog, FED_TAB_SHOW, static_cast<WPARAM>(window), 0);
  ShowWindow(dialog, SW_SHOWNORMAL);
  return dialog;
}

BOOL FedTabOrderQueryClose(HWND dialog) {
  if (!dialog || !IsWindow(dialog)) return TRUE;
  LONG answer = 0;
  // SendMessage waits for the dialog procedure, so the address of a local can carry the answer
  // back.
  SendMessage(dialog, FED_TAB_APPLY, 0, reinterpret_cast<LPARAM>(&answer));
  return answer != 0;
}

void FedTabOrderReread(HWND dialog) {
  if (dialog && IsWindow(dialog)) SendMessage(dialog, FED_TAB_REREAD, 0, 0);
}

HWND FedTabOrderDialogOf(HWND object) {
  HWND top = object ? WndGetTopLevelItem(object) : 0;
  if (!top) return 0;
  // Both calls give a value that is used as the dialog's handle; the second is asked only when the
  // first gives 0, and a handle to a window that is gone counts as none.
  HWND dialog = static_cast<HWND>(WndIsFormEditable(top));
  if (!dialog) dialog = static_cast<HWND>(WndGetTabOrderState(top));
  return dialog && IsWindow(dialog) ? dialog : 0;
}

// Without a dialog the click does nothing here, and Assign ignores an object that is not in the
// list.
void FedTabOrderClick(HWND object) {
  if (HWND dialog = FedTabOrderDialogOf(object)) SendMessage(dialog, FED_TAB_ASSIGN, static_cast<WPARAM>(object), 0);
}

// Answers 0 for an object without a number, or when there is no dialog or record.
int FedTabOrderPosition(HWND dialog, HWND object) {
  TabOrderRecord* r = dialog && IsWindow(dialog) ? RecordOf(dialog) : nullptr;
  int i = r ? IndexOf(*r, object) : -1;
  return i < 0 ? 0 : EntryPosition(Entry(r->list, i));
}
