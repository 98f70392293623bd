/*
 * Edits one attribute value of an outline item in a small child window below the item's line, with
 * a label beside a multiline edit control. OedOpenAttributeBox fills the single shared box record
 * before it creates the window, because OnCreate reads the record. The subclassed edit control
 * turns keys and editor messages into calls of Commit, which checks and stores a modified text.
 * Closing destroys the window and clears the shared editor state before other views are told. As
 * there is one record, an edit in progress must end before another box opens.
 */
#include "shell/frame/attribute_box.h"

#include "shell/frame/value_checks.h"

#include <string>

#include "model/run_state.h"
#include "model/change_notify.h"
#include "model/error_box.h"
#include "model/grammar/item_type_grammar.h"
#include "model/item_flags.h"
#include "model/item_record.h"
#include "model/marks.h"
#include "model/selection.h"
#include "model/value_text.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/strings.h"
#include "platform/user/controls.h"
#include "platform/user/dialogs.h"
#include "platform/user/menus.h"
#include "platform/user/user.h"
#include "shell/display/display_resources.h"
#include "shell/edc/edc.h"
#include "shell/find/find.h"
#include "shell/edc/line_edit_words.h"
#include "shell/frame/line_editor.h"
#include "model/display_lines.h"
#include "model/outline.h"
#include "platform/kernel/bytes.h"
#include "shell/views/line_edit.h"
#include "shell/views/line_paint.h"
#include "shell/views/outline_view.h"
#include "shell/views/view_redraw.h"
#include "shell/views/view_state.h"
#include "windows/design_sync.h"

namespace {

constexpr int kEditId = 1;
constexpr int kLabelId = 2;
constexpr UINT kEndEdit = 0x3002;
constexpr UINT kShowSelection = 0x3003;
constexpr UINT kCommitEdit = 0x3006;
constexpr UINT kValueNotAllowed = 2016;
constexpr UINT kNoEditMemory = 2101;
constexpr int kPointerWidth = 8;
// The box being opened (read by its WM_CREATE) and the edit's state.
struct BoxState {
  HITEM item;
  WORD type;
  BOOL writable;
  // The edit control's own procedure, to which EditProc passes what it does not handle.
  WNDPROC editProc;
} box{};

// The fallbacks of 8 and 16 keep the box from getting a zero size while the display metrics are
// not set.
int CharWidth() { return maiDisplay.outlineCharWidth > 0 ? maiDisplay.outlineCharWidth : 8; }
int LineHeight() { return maiDisplay.outlineLineHeight > 0 ? maiDisplay.outlineLineHeight : 16; }

// Both brushes are shared, so callers must not delete the result.
HBRUSH Background() {
  return maiDisplay.hbrWindow ? maiDisplay.hbrWindow : static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
}

std::string LabelOf(WORD type) {
  const char* label = ItemTypeLabel(type);
  return label ? label : "";
}

int LabelWidth(HITEM item, const std::string& label) {
  if (label.empty()) return 0;
  // An information context is enough for measuring. The text is measured in the item's font, which
  // the label control is given too.
  HDC dc = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
  HGDIOBJ old = 0;
  if (HFONT font = OedItemFont(item)) old = SelectObject(dc, font);
  int width = LOWORD(GetTextExtent(dc, label.c_str(), static_cast<int>(label.size())));
  if (old) SelectObject(dc, old);
  DeleteDC(dc);
  return width;
}

HWND EditOf(HWND b) { return GetDlgItem(b, kEditId); }

// 1 when the box is gone (or nothing was open), 0 when it stays open.
LRESULT Commit(HWND b, BOOL close, BOOL reselect) {
  HWND edit = EditOf(b);
  // Copied because closing clears the box record before the item and type are used for the last
  // time.
  HITEM item = box.item;
  WORD type = box.type;
  bool stored = false;
  if (edit && item && box.writable && SendMessage(edit, EM_GETMODIFY, 0, 0)) {
    int length = GetWindowTextLength(edit);
    // The extra character takes the terminating null that GetWindowText writes; the resize below
    // removes it.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    GetWindowText(edit, text.data(), length + 1);
    text.resize(static_cast<size_t>(length));
    int rows = 1;
    // Rows are line feeds plus one, so "a\r\nb" counts as 2 and an empty text as 1.
    for (char c : text) rows += c == '\n';
    if (!OedCheckTypedValue(item, type, text, b, TRUE, TRUE)) {
      // A refused value is dropped; the box closes as after any commit.
    } else if (ItemSetDataFromText(item, type, text.c_str(), rows, FALSE)) {
      stored = true;
    } else if (ErrMessageBox(b, kValueNotAllowed, MB_OKCANCEL | MB_ICONEXCLAMATION) == IDCANCEL) {
      // Cancel returns to the box with the typed text still there; OK gives the text up and lets
      // the box close.
      SetFocus(edit);
      return 0;
    }
  }
  if (!close) {
    // Without this the next commit would store the same text again.
    if (edit) SendMessage(edit, EM_SETMODIFY, FALSE, 0);
    if (stored) OedEditNotifyChanged(item, type);
    return 1;
  }
  HWND view = hwndEditView;
  // Read before DestroyWindow, which takes the focus away from the edit control.
  BOOL hadFocus = GetFocus() == edit;
  // Raised only around DestroyWindow, to mark the messages sent meanwhile as part of this close.
  destroyingLineEditor = TRUE;
  DestroyWindow(b);
  destroyingLineEditor = FALSE;
  inPlaceEdit = 0;
  lineEditWritable = FALSE;
  hItemAttrBox = 0;
  hwndAttrBoxView = 0;
  OutlSetCurrentItem(0, 0);
  box = BoxState{};
  if (stored) OedEditNotifyChanged(item, type);
  if (item) {
    OedRepaintItemLabel(item);
    if (reselect) OedSelectItem(item, 1, 0);
  }
  // The calls above can run other code, so the view is checked again before it gets the focus.
  if (hadFocus && view && IsWindow(view)) SetFocus(view);
  hwndEditView = 0;
  OedRefreshActiveView();
  return 1;
}

LRESULT EditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
  WNDPROC base = box.editProc;
  HWND b = GetParent(edit);
  // A read-only box drops input that would alter the text, while caret movement and copying still
  // work. EM_GETMODIFY answers 0, so there is never anything to store.
  if (!lineEditWritable) {
    switch (message) {
      case WM_CHAR: case WM_CUT: case WM_PASTE: case WM_CLEAR: case WM_UNDO: case EM_REPLACESEL: case EM_CANUNDO:
      case EM_GETMODIFY:
        return 0;
      case WM_KEYDOWN:
        // These keys delete or paste through WM_KEYDOWN, without a WM_CHAR that the cases above
        // would catch.
        if (wParam == VK_INSERT || wParam == VK_DELETE) return 0;
        break;
      default: break;
    }
  }
  switch (message) {
    case WM_LBUTTONDOWN: EdcClearFindMatch(); break;
    case WM_KEYDOWN:
      if (wParam == VK_PRIOR || wParam == VK_NEXT) {
        OedPageEditorView(wParam);
        return 0;
      }
      // Shift and Ctrl alone neither move the caret nor change text, so the found match stays
      // valid.
      if (wParam != VK_SHIFT && wParam != VK_CONTROL) EdcClearFindMatch();
      // Commit may destroy this control while it is still handling the key, so the function
      // returns without passing the message on.
      if (wParam == VK_RETURN && !(GetKeyState(VK_CONTROL) & 0x8000)) return Commit(b, TRUE, TRUE), 0;
      // Escape stores like Enter: there is no cancel.
      if (wParam == VK_ESCAPE) return Commit(b, TRUE, TRUE), 0;
      break;
    case WM_CHAR:
      // Drops the character that follows an Enter or Escape key press, which matters when the box
      // stayed open. Ctrl+Enter arrives as character 10 and gets through to start a new line.
      if (wParam == '\r' || wParam == 27) return 0;
      break;
    // wParam says whether to select the item again; the result is 0 when the box stays open.
    case kEndEdit: return Commit(b, TRUE, static_cast<BOOL>(wParam));
    case kCommitEdit: return Commit(b, FALSE, FALSE);
    case kShowSelection: return 0;
    default: break;
  }
  return base ? CallWindowProc(base, edit, message, wParam, lParam) : DefWindowProc(edit, message, wParam, lParam);
}

LRESULT OnCreate(HWND b) {
  RECT inner;
  GetClientRect(b, &inner);
  // OnPaint draws the frame from x = 8, so the contents start one pixel inside it: 1 + 8 = 9.
  InflateRect(&inner, -1, -2);
  inner.left += kPointerWidth;
  std::string label = LabelOf(box.type);
  HFONT font = OedItemFont(box.item);
  HINSTANCE instance = static_cast<HINSTANCE>(GetWindowWord(b, GWW_HINSTANCE));
  int x = inner.left;
  if (!label.empty()) {
    int w = LabelWidth(box.item, label);
    HWND st = CreateWindow("static", label.c_str(), WS_CHILD | WS_VISIBLE, x, inner.top, w, inner.bottom - inner.top, b,
                           static_cast<HMENU>(kLabelId), instance, nullptr);
    if (st && font) SendMessage(st, WM_SETFONT, font, FALSE);
    x += w + 1;
  }
  HWND edit = CreateWindow("Edit", "",
                           WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_NOHIDESEL, x,
                           inner.top, inner.right - x, inner.bottom - inner.top, b, static_cast<HMENU>(kEditId),
                           instance, nullptr);
  // Returning -1 makes CreateWindow fail, and OedOpenAttributeBox then reports the error and
  // undoes its state.
  if (!edit) return -1;
  if (font) SendMessage(edit, WM_SETFONT, font, FALSE);
  // Tab stops are in quarters of the average character width, so 32 means a stop every 8
  // characters.
  int tab = 32;
  SendMessage(edit, EM_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&tab));
  box.editProc = SetWindowProc(edit, EditProc);
  int n = 0;
  LPCSTR value = ItemGetValueText(box.item, box.type, FALSE, &n, nullptr);
  std::string text(value ? value : "", value ? static_cast<size_t>(n) : 0);
  // WM_SETTEXT is not among the messages EditProc drops, so a read-only box shows its value too.
  SetWindowText(edit, text.c_str());
  // Only later changes count, so a box that was merely opened stores nothing.
  SendMessage(edit, EM_SETMODIFY, FALSE, 0);
  return 0;
}

void OnPaint(HWND b) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(b, &ps);
  RECT r;
  GetClientRect(b, &r);
  FillRect(dc, &r, Background());
  // The pointer at the top-left corner points up at the line.
  HBRUSH mark = CreateSolidBrush(GetSysColor(COLOR_WINDOWFRAME));
  // Four rows form a triangle of widths 1, 3, 5 and 7: row 0 covers x 4 to 5 and row 3 covers x 1
  // to 8, right edges excluded.
  for (int row = 0; row < kPointerWidth / 2; ++row) {
    RECT line{kPointerWidth / 2 - row, row + 1, kPointerWidth / 2 + row + 1, row + 2};
    FillRect(dc, &line, mark);
  }
  DeleteObject(mark);
  HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_WINDOWFRAME));
  HGDIOBJ oldPen = SelectObject(dc, pen);
  HGDIOBJ oldBrush = SelectObject(dc, Background());
  Rectangle(dc, kPointerWidth, 0, r.right, r.bottom);
  // The old objects go back first, because a pen must not be deleted while it is selected. The
  // background brush is shared and is not deleted.
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(pen);
  EndPaint(b, &ps);
}

}  // namespace

LRESULT OEDEDITATTRIBUTEPROC(HWND b, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: return OnCreate(b);
    case WM_PAINT: OnPaint(b); return 0;
    // OnPaint fills the whole client area, so erasing first would only add flicker.
    case WM_ERASEBKGND: return 0;
    case WM_SETFOCUS:
      if (HWND edit = EditOf(b)) SetFocus(edit);
      return 0;
    case WM_CTLCOLOR: {
      HDC dc = static_cast<HDC>(wParam);
      SetTextColor(dc, box.item ? OedItemTextColor(box.item) : GetSysColor(COLOR_WINDOWTEXT));
      SetBkColor(dc, maiDisplay.hbrWindow ? maiDisplay.windowColor : GetSysColor(COLOR_WINDOW));
      return Background();
    }
    case WM_SETCURSOR: SetCursor(LoadCursor(0, IDC_ARROW)); return TRUE;
    case WM_NCDESTROY:
      // Covers a box destroyed other than through Commit; the comparison keeps the handle of a
      // different editor from being cleared.
      if (inPlaceEdit == b) inPlaceEdit = 0;
      break;
    case WM_COMMAND: return 0;
    case WM_SETTEXT: case WM_GETTEXT: case WM_GETTEXTLENGTH: case WM_CUT: case WM_COPY: case WM_PASTE:
    case WM_CLEAR: case kEndEdit: case kShowSelection: case kCommitEdit:
      // The box stands in for its edit control, so code holding only the box's handle can read,
      // change or end the edit.
      if (HWND edit = EditOf(b)) return SendMessage(edit, message, wParam, lParam);
      // With no edit control there is nothing left to end, so kEndEdit answers 1 as Commit does
      // for a closed box.
      return message == kEndEdit ? 1 : 0;
    default:
      // Win16 edit messages are numbered from WM_USER, so EM_GETSEL and the like sent to the box
      // reach the edit control.
      if (message >= WM_USER)
        if (HWND edit = EditOf(b)) return SendMessage(edit, message, wParam, lParam);
      break;
  }
  return DefWindowProc(b, message, wParam, lParam);
}

BOOL OedRegisterAttributeBoxClass(HINSTANCE instance) {
  WNDCLASS wc{};
  // Registering the same class twice fails, so a class already known counts as success and each
  // opening may call this.
  if (GetClassInfo(instance, kOedAttributeBoxClass, &wc)) return TRUE;
  wc.lpfnWndProc = OEDEDITATTRIBUTEPROC;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.lpszClassName = kOedAttributeBoxClass;
  return RegisterClass(&wc) != 0;
}

BOOL OedOpenAttributeBox(HWND view, HITEM item, WORD type, int start, int end, BOOL allowEdit, BOOL focus) {
  if (!item || ItemIsFlag80(item)) return FALSE;
  // A refused value can keep the earlier edit open, and then no new box replaces it.
  if (!EdcEndLineEdit(FALSE) || !view) return FALSE;
  HINSTANCE instance = static_cast<HINSTANCE>(GetWindowWord(view, GWW_HINSTANCE));
  if (!OedRegisterAttributeBoxClass(instance)) return FALSE;
  UpdateWindow(view);
  OedSelectItem(item, 1, 0);
  RECT label, text;
  OedItemLineRects(view, item, &label, &text, TRUE);
  std::string name = LabelOf(type);
  int labelWidth = name.empty() ? 20 : LabelWidth(item, name);
  int left = label.left + 3 * CharWidth();
  int right = left + 41 * CharWidth() + labelWidth + 8;
  int top = label.top + LineHeight();
  int bottom = top + LineHeight() * (ItemTypeIsMultiline(type) ? 2 : 1) + 4;
  // allowEdit alone is not enough: the box is read-only during a run, for a type without a value
  // kind and for an included item.
  box = BoxState{item, type,
                 allowEdit && !RunState.running && ItemTypeValueKind(type) != 0 && !ItemIsIncluded(item), nullptr};
  OutlSetCurrentItem(item, type);
  HWND b = CreateWindow(kOedAttributeBoxClass, "", WS_CHILD | WS_CLIPCHILDREN, left, top, right - left, bottom - top,
                        view, 0, instance, nullptr);
  if (!b) {
    // Takes back the current item set just before, so the outline does not refer to an edit that
    // never opened.
    OutlSetCurrentItem(0, 0);
    box = BoxState{};
    ErrBox(view, kNoEditMemory);
    return FALSE;
  }
  inPlaceEdit = b;
  hwndEditView = view;
  lineEditWritable = box.writable;
  // Holds at most 255 characters, so a longer value is recorded cut off.
  char shown[256] = "";
  GetWindowText(EditOf(b), shown, sizeof shown);
  OedRecordEditValue(item, type, shown);
  if (BYTE* hdr = OutlCurrentHeader()) {
    tarn::put16(hdr + ohdr::nEditLine, ItemLineNumber(item));
    tarn::put16(hdr + ohdr::EditOwnLines, static_cast<WORD>(ItemOwnLines(item)));
  }
  hItemAttrBox = item;
  hwndAttrBoxView = view;
  SetWindowPos(b, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  // The focus goes to the box, whose WM_SETFOCUS hands it to the edit control.
  if (focus) SetFocus(b);
  SendMessage(EditOf(b), EM_SETSEL, 0, MAKELPARAM(start, end));
  OedRepaintItemLabel(item);
  // The window was created without WS_VISIBLE and is shown only now, with its text and selection
  // in place.
  ShowWindow(b, SW_SHOW);
  UpdateWindow(b);
  OedRefreshActiveView();
  return TRUE;
}

// Commit calls this only after a value was stored and, when closing, only once the box and its
// shared state are gone.
void OedEditNotifyChanged(HITEM item, WORD type) {
  OedInvalidateItemViews(item, FALSE);
  // The open design windows show the new value.
  ItemRefreshViews(item, type);
  ItemNotifyChanged(0, item, type, FALSE);
}
