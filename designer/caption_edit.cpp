#include "designer/caption_edit.h"

#include <string>

#include "designer/selection.h"
#include "model/class_props.h"
#include "model/item_record.h"
#include "model/outline.h"
#include "model/type_info.h"
#include "model/window_maps.h"
#include "platform/gdi/gdi.h"
#include "platform/user/controls.h"
#include "platform/user/user_constants.h"
#include "windows/containers.h"
#include "windows/form_services.h"
#include "windows/geometry.h"
#include "windows/host_callbacks.h"
#include "windows/pic_button_procs.h"
#include "windows/window_identity.h"
#include "windows/windows.h"

namespace {

constexpr UINT kInputMethodReport = 0x0280;
constexpr WPARAM kInputMethodQuery = 0x0160;
// Posted when the edit loses the focus to something else: the text is
// kept then, once the focus has settled.
constexpr UINT kEndLater = WM_USER + 0x100;
constexpr int kCheckIndent = 18;
constexpr int kGroupIndent = 9;

// previous is the procedure that the subclass passes messages on to. ending is set while
// FedEndCaptionEdit runs, which blocks a second end and keeps the loss of focus from posting one.
struct CaptionEdit {
  HWND edit = 0;
  HWND object = 0;
  WNDPROC previous = nullptr;
  BOOL ending = FALSE;
  BOOL placed = FALSE;  // opened on a new object: an untouched text is its own
};
CaptionEdit state;

TEXTMETRIC MetricsOf(HFONT font) {
  HDC ic = CreateIC("Display", nullptr, nullptr, nullptr);
  TEXTMETRIC tm{};
  if (!ic) return tm;
  // A control drawn in the system font answers WM_GETFONT with null, so null is measured as that
  // font.
  HGDIOBJ old = SelectObject(ic, font ? font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
  GetTextMetrics(ic, &tm);
  SelectObject(ic, old);
  DeleteDC(ic);
  return tm;
}

// The edit's style and place for an object's type; FALSE for types whose
// caption is not edited here.
BOOL Layout(HWND object, WORD type, const TEXTMETRIC& tm, DWORD* style, RECT* r) {
  WndGetItemRect(object, r);
  int height = r->bottom - r->top;
  switch (type) {
    case 6: case 20: {
      *style = ES_MULTILINE | ES_CENTER | ES_AUTOHSCROLL;
      r->left += tm.tmAveCharWidth / 2;
      r->right -= tm.tmAveCharWidth / 2;
      // Over the label, which a picture moves to the button's foot.
      RECT label;
      if (PicButtonTextRect(object, &label)) r->top += label.top;
      else r->top += (height - tm.tmHeight) / 2;
      break;
    }
    case 7: case 8:
      *style = ES_AUTOHSCROLL;
      r->left += kCheckIndent;
      r->top += (height - tm.tmAscent) / 2;
      break;
    case 9:
      *style = ES_AUTOHSCROLL;
      r->left += kGroupIndent;
      r->right -= kGroupIndent;
      r->top += 2;
      break;
    case 12: {
      DWORD own = static_cast<DWORD>(GetWindowLong(object, GWL_STYLE));
      *style = ES_MULTILINE | (own & (SS_CENTER | SS_RIGHT));
      if (2 * height < 3 * tm.tmHeight) *style |= ES_AUTOHSCROLL;
      return TRUE;
    }
    default: return FALSE;
  }
  r->bottom = r->top + tm.tmHeight;
  return TRUE;
}

// For types 9 and 12 the focus goes to the parent when the edit ends.
BOOL TakesFocusBack(WORD type) { return type != 9 && type != 12; }

LRESULT CALLBACK FEDEDITWNDPROC(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
  WNDPROC previous = state.previous;
  switch (message) {
    case WM_KEYDOWN:
      if (wParam == VK_NEXT || wParam == VK_PRIOR) {
        HWND form = GetParent(edit);
        POINT units;
        WndGetScrollUnits(form, &units);
        WndScrollPageKey(form, wParam == VK_NEXT, &units);
        return 0;
      }
      // Escape keeps the typing, as Enter does.
      if (wParam == VK_ESCAPE || (wParam == VK_RETURN && !(GetKeyState(VK_CONTROL) & 0x8000))) {
        FedEndPendingEdits();
        return 0;
      }
      break;
    case WM_CHAR:
      // Ctrl+Enter arrives as a line feed; as a carriage return it starts a new line in the
      // multiline edit.
      if (wParam == '\n' && state.object && WndGetItemType(state.object) == 12 &&
          (GetWindowLong(edit, GWL_STYLE) & ES_MULTILINE))
        wParam = '\r';
      break;
    case WM_COMMAND:
      if (HWND parent = GetParent(edit)) return SendMessage(parent, message, wParam, lParam);
      return 0;
    case kInputMethodReport:
      if (wParam == kInputMethodQuery) return 1;
      break;
    case WM_KILLFOCUS:
      if (!state.ending) PostMessage(edit, kEndLater, 0, 0);
      break;
    case kEndLater:
      // By the time this message arrives the focus may have come back, and then the edit stays
      // open.
      if (edit == state.edit && GetFocus() != edit) FedEndCaptionEdit();
      return 0;
    case WM_NCDESTROY:
      // The edit can also go down with its parent. Unless the handle is cleared, state would still
      // name a window that is gone.
      if (edit == state.edit) state.edit = 0;
      break;
    default: break;
  }
  return previous ? CallWindowProc(previous, edit, message, wParam, lParam)
                  : DefWindowProc(edit, message, wParam, lParam);
}

// Removes messages queued for the edit without dispatching them; the limit of 1000 keeps a steady
// stream from holding the loop.
void DropPending(HWND edit) {
  MSG m;
  for (int i = 0; i < 1000 && PeekMessage(&m, edit, 0, 0, PM_REMOVE); ++i) {
  }
}

}  // namespace

namespace {

// A newly placed object is already the selection alone, the state that
// ending the edit leaves: it keeps it while its caption is typed, and an
// object without a caption row opens nothing else.
void BeginEdit(HWND object, BOOL selectAll, BOOL placed) {
  // An edit that is already open is not replaced: the call then does nothing.
  if (!object || !IsWindow(object) || state.edit) return;
  if (!WndHostDesignPermission(object, 1)) return;
  WORD type = WndGetItemType(object);
  if (type == 16 || type == 17) return;
  auto font = static_cast<HFONT>(SendMessage(object, WM_GETFONT, 0, 0));
  TEXTMETRIC tm = MetricsOf(font);
  DWORD style = 0;
  RECT r{};
  if (!Layout(object, type, tm, &style, &r)) {
    if (placed) return;
    if (auto other = reinterpret_cast<HostWindowProc>(WndGetHostCallback(13))) other(object);
    return;
  }
  if (!placed)
    if (HWND top = WndGetTopLevelItem(object)) FedSelectWindowAlone(top);
  std::string caption;
  int length = GetWindowTextLength(object);
  caption.resize(static_cast<size_t>(length) + 1);
  GetWindowText(object, caption.data(), length + 1);
  caption.resize(static_cast<size_t>(length));
  HWND parent = GetParent(object);
  HWND edit = CreateWindow("Edit", caption.c_str(), WS_CHILD | style, r.left, r.top, r.right - r.left,
                           r.bottom - r.top, parent, 0, 0, nullptr);
  if (!edit) {
    WndCallHost(object, 5, 0, 0, 0, 0);
    return;
  }
  SendMessage(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
  WNDPROC previous = SetWindowProc(edit, FEDEDITWNDPROC);
  // Without the old procedure the edit could not pass its messages on, so it is given up.
  if (!previous) {
    DestroyWindow(edit);
    WndCallHost(object, 5, 0, 0, 0, 0);
    return;
  }
  // Filled in before the focus moves, because the messages that follow go through FEDEDITWNDPROC,
  // which needs previous.
  state = CaptionEdit{edit, object, previous, FALSE, placed};
  WndSetInPlaceEdit(edit, object);
  // Start and end are packed into lParam, start in the low word: 0 to 0x7FFF selects the caption,
  // 0 to 0 puts the caret before it.
  SendMessage(edit, EM_SETSEL, 0, selectAll ? MAKELPARAM(0, 0x7FFF) : MAKELPARAM(0, 0));
  SetWindowPos(edit, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetFocus(edit);
  ShowWindow(edit, SW_SHOW);
  UpdateWindow(edit);
}

// A caption that the object's class gives is typed in the class.
bool CaptionFromClass(HWND object) {
  HITEM item = ItemOfWindow(object);
  // An object without an outline item counts as class-given, so FedEditPlacedCaption opens no edit
  // on it.
  if (!item) return true;
  return OutlCall(OutlOfWindow(object), [](HITEM item) -> bool {
    if (!ItemIsClassDerived(item)) return false;
    WORD t = ItemGetType(item);
    WORD caption = t == itype::GroupBox || t == itype::BkgdText ? kOwnTypeProperty : itype::WindowTitle;
    return ItemPropIsInherited(item, caption) != 0;
  }, item);
}

}  // namespace

void FedBeginCaptionEdit(HWND object, BOOL selectAll) { BeginEdit(object, selectAll, FALSE); }

void FedEditPlacedCaption(HWND object) {
  if (object && IsWindow(object) && !CaptionFromClass(object)) BeginEdit(object, TRUE, TRUE);
}

// Answers TRUE on each path, also when no edit is open or one is already ending.
BOOL FedEndCaptionEdit() {
  HWND edit = state.edit;
  if (!edit || !IsWindow(edit) || state.ending) return TRUE;
  HWND object = state.object;
  state.ending = TRUE;
  BOOL hadFocus = GetFocus() == edit;
  WORD type = object && IsWindow(object) ? WndGetItemType(object) : 0;
  int length = GetWindowTextLength(edit);
  BOOL modified = static_cast<BOOL>(SendMessage(edit, EM_GETMODIFY, 0, 0));
  // An empty text is stored even if untouched, except on a newly placed object, which keeps its
  // own.
  if (object && IsWindow(object) && (modified || (length == 0 && !state.placed))) {
    std::string text(static_cast<size_t>(length) + 1, '\0');
    GetWindowText(edit, text.data(), length + 1);
    text.resize(static_cast<size_t>(length));
    // Carriage returns are counted: two lines with one break between them give 2.
    WORD lines = 1;
    if (GetWindowLong(edit, GWL_STYLE) & ES_MULTILINE)
      for (char c : text) lines = static_cast<WORD>(lines + (c == '\r'));
    // Done before the host is called, so that a message such as a posted kEndLater cannot reach
    // the edit meanwhile.
    DropPending(edit);
    auto store = reinterpret_cast<HostEditCommittedProc>(WndGetHostCallback(12));
    // The host can refuse the text by answering 0, and the object then keeps its old one; with no
    // callback the text is taken.
    if (!store || store(object, text.c_str(), lines)) SetWindowText(object, text.c_str());
  }
  // ending is still set, so this loss of focus posts nothing.
  if (hadFocus) SetFocus(0);
  UpdateWindow(edit);
  // Destroyed before state is cleared, because the closing messages still go through
  // state.previous.
  DestroyWindow(edit);
  state = CaptionEdit{};
  WndSetInPlaceEdit(0, 0);
  // Checked again, as the host's callback may have destroyed the object.
  if (object && IsWindow(object)) {
    InvalidateRect(object, nullptr, TRUE);
    FedSelectObject(object, TRUE);
    if (hadFocus) SetFocus(TakesFocusBack(type) ? object : GetParent(object));
  }
  return TRUE;
}

HWND FedCaptionEditObject() { return state.edit && IsWindow(state.edit) ? state.object : 0; }
