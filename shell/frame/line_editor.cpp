#include "shell/frame/line_editor.h"

#include "shell/frame/value_checks.h"

#include <cstring>
#include <functional>
#include <string>

#include "model/run_state.h"
#include "model/display_lines.h"
#include "model/files/subtree_ops.h"
#include "model/keyword_index.h"
#include "model/error_box.h"
#include "model/grammar/item_type_grammar.h"
#include "model/item_class.h"
#include "model/item_flags.h"
#include "model/item_insert.h"
#include "model/item_labels.h"
#include "model/item_nav.h"
#include "model/item_record.h"
#include "model/line_typing.h"
#include "model/marks.h"
#include "model/outline.h"
#include "model/outline_header.h"
#include "model/outline_order.h"
#include "model/selection.h"
#include "model/type_info.h"
#include "model/value_text.h"
#include "model/change_notify.h"
#include "platform/kernel/bytes.h"
#include "platform/numlib/picture.h"
#include "platform/kernel/msgbox.h"
#include "platform/kernel/strings.h"
#include "platform/user/controls.h"
#include "platform/user/user.h"
#include "shell/edc/edc.h"
#include "shell/edc/line_edit_words.h"
#include "shell/find/find.h"
#include "shell/frame/edit_commands.h"
#include "shell/frame/line_stored.h"
#include "shell/frame/line_label.h"
#include "model/class_props.h"
#include "model/class_names.h"
#include "shell/views/line_edit.h"
#include "shell/views/line_paint.h"
#include "shell/views/line_text.h"
#include "shell/views/view_redraw.h"
#include "shell/views/view_state.h"
#include "shell/views/view_top_line.h"
#include "shell/display/display_resources.h"
#include "windows/design_sync.h"

BOOL newLineFlag = FALSE;
BOOL lineEditWritable = FALSE;

namespace {

constexpr UINT kEndEdit = 0x3002;
constexpr UINT kCommitEdit = 0x3006;
constexpr UINT kShowSelection = 0x3003;
constexpr UINT kInsertLine = 509;
constexpr UINT kNoEditMemory = 2101;
constexpr UINT kUnknownItem = 2014;
constexpr UINT kTypeNotAllowed = 2015;
constexpr UINT kValueNotAllowed = 2016;
constexpr UINT kInsideComment = 2720;

constexpr int kEditLine = ohdr::nEditLine;
constexpr int kEditOwnLines = ohdr::EditOwnLines;


WNDPROC editClassProc = nullptr;
BOOL lineEditBusy = FALSE;
// The line as it was when the edit began: Undo brings it back.
WORD editedType = 0;
std::string editedText;
BOOL editLabelled = FALSE;
BOOL editInserted = FALSE;  // the line was made by Insert Line
BOOL editCancelled = FALSE;  // Escape: the edit ends with nothing stored

HWND frame_window() { return hwndMDIClient ? GetParent(hwndMDIClient) : 0; }

// A line that is typed over with its keyword; a masked value is edited
// alone, so that its keyword is not masked with it.
BOOL shows_label(HITEM item) {
  if (OedMasksValue(item) || ItemIsClassChildRef(item)) return FALSE;
  WORD type = ItemGetType(item);
  // A new line and a comment are typed over whole: their text names the type.
  return type == itype::Insert || type == itype::Remark || ItemIsInsertableChild(item);
}

std::string line_text(HITEM item, BOOL labelled) {
  int n = 0;
  LPCSTR value = ItemGetValueText(item, kOwnTypeProperty, FALSE, &n, nullptr);
  std::string text(value ? value : "", value ? static_cast<size_t>(n) : 0);
  if (!labelled) return text;
  int len = 0;
  LPCSTR label = ItemGetLabelText(item, &len, nullptr, nullptr);
  std::string l(label ? label : "", label ? static_cast<size_t>(len) : 0);
  if (l.empty()) return text;
  return text.empty() ? l : l + " " + text;
}

}  // namespace

BOOL OedLineShowsKeyword(HITEM item) { return shows_label(item); }

namespace {

int ask(HITEM item, UINT id, UINT style) {
  if (hwndEditView) SetActiveWindow(frame_window());
  return OedItemErrorBox(item, frame_window(), id, style | MB_ICONEXCLAMATION);
}

// What a store changed: a new type makes a new design window; a renamed
// object of a class reaches the class's instances.
void after_store(HITEM item, WORD typeBefore) {
  if (!item || !ItemPtr(item) || ItemGetType(item) == itype::Insert) return;
  BOOL typeChanged = ItemGetType(item) != typeBefore;
  BOOL propagate = !typeChanged && ItemIsWindowItem(item) && ItemEnclosingClassDef(item);
  OedAfterLineStored(item, typeBefore, TRUE, propagate, typeChanged);
}

void mark_modified() {
  if (BYTE* hdr = OutlCurrentHeader()) hdr[ohdr::Flags] |= ohdr::fModified;
}

// A new line left without text goes; TRUE when it went.
bool remove_empty_insert(HITEM item) {
  if (ItemGetType(item) != itype::Insert) return false;
  int n = 0;
  ItemGetValueText(item, kOwnTypeProperty, FALSE, &n, nullptr);
  if (n) return false;
  HITEM parent = ItemParent(item);
  HITEM next = ItemNextSibling(item) ? ItemNextSibling(item) : ItemPrevSibling(item);
  OedBeginViewUpdate();
  // Its marks go with it, and the parent they were counted under.
  OutlClearSelection();
  EdcDeleteItem(OutlCurrentIndex(), item);
  OedRepaintAllViews();
  OedEndViewUpdate(0);
  HITEM select = next ? next : parent;
  if (select) OedSelectItem(select, 1, 0);
  return true;
}

// Commits the editor's text; closes it when asked. 1 when the editor is
// gone (or never was), 0 when it stays open.
LRESULT commit(HWND editor, BOOL close, BOOL reselect) {
  if (lineEditBusy) return 1;
  HITEM item = OutlCurrentItem();
  const WORD startType = editedType;
  BOOL hadFocus = GetFocus() == editor;
  BOOL stored = FALSE;
  int length = GetWindowTextLength(editor);
  BOOL modified = static_cast<BOOL>(SendMessage(editor, EM_GETMODIFY, 0, 0)) || length == 0;
  if (item && !editCancelled && IsWindowEnabled(editor) && modified) {
    std::string text(static_cast<size_t>(length) + 1, '\0');
    GetWindowText(editor, text.data(), length + 1);
    text.resize(static_cast<size_t>(length));
    if (editInserted && OutlTextIsBlank(text.c_str())) {
      // A new line left blank is not stored; it goes when the edit ends.
    } else {
      int rows = 1;
      for (char c : text) rows += c == '\n';
      lineEditBusy = TRUE;
      int answer = OedStoreLine(&item, text.c_str(), rows, editLabelled, TRUE);
      lineEditBusy = FALSE;
      if (answer == kLineError) {
        if (IsWindow(editor)) SetFocus(editor);
        return 0;
      }
      stored = answer == kLineStored;
      if (stored) {
        OedRememberLineUndo(item, editedType, editedText.c_str(), editLabelled);
        editedText = line_text(item, editLabelled);
        editedType = ItemGetType(item);
      }
    }
  }
  BYTE* hdr = OutlCurrentHeader();
  if (stored && hdr && ItemPtr(item)) tarn::put16(hdr + kEditOwnLines, static_cast<WORD>(ItemOwnLines(item)));
  // Rows typed but not stored: the line keeps the lines of its text.
  if (close && !stored && hdr && item && ItemPtr(item)) {
    int before = tarn::get16(hdr + kEditOwnLines);
    if (before > 0 && ItemOwnLines(item) != before) {
      OedBeginViewUpdate();
      ItemSetOwnLines(item, before);
      OedInvalidateViews(ItemLineNumber(item));
      OedEndViewUpdate(0);
    }
  }
  if (!close) {
    SendMessage(editor, EM_SETMODIFY, FALSE, 0);
    if (stored) after_store(item, startType);
    return 1;
  }
  HWND view = hwndEditView;
  destroyingLineEditor = TRUE;
  DestroyWindow(editor);
  destroyingLineEditor = FALSE;
  inPlaceEdit = 0;
  lineEditWritable = FALSE;
  if (BYTE* hdr = OutlCurrentHeader()) tarn::put16(hdr + kEditLine, 0);
  OutlSetCurrentItem(0, 0);
  if (item) {
    OedInvalidateItemViews(item, FALSE);
    if (stored) after_store(item, startType);
    if (!remove_empty_insert(item) && reselect && ItemPtr(item) && ItemParent(item)) OedSelectItem(item, 1, 0);
  }
  OedRepaintAllViews();
  if (hadFocus && view && IsWindow(view)) SetFocus(view);
  hwndEditView = 0;
  OedRefreshActiveView();
  return 1;
}

// Up on the editor's first row, or Down on its last, ends this edit and
// opens the nearest shown line before or after that has a value. FALSE
// (the key goes to the control) elsewhere in the text.
bool step_to_line(HWND editor, bool down) {
  int row = static_cast<int>(SendMessage(editor, EM_LINEFROMCHAR, static_cast<WPARAM>(-1), 0));
  int rows = static_cast<int>(SendMessage(editor, EM_GETLINECOUNT, 0, 0));
  if (down ? row < rows - 1 : row > 0) return false;
  HITEM item = OutlCurrentItem();
  HWND view = hwndEditView;
  if (!item || !view) return false;
  HITEM target = item;
  do target = down ? ItemNextInOrder(target) : ItemPrevInOrder(target);
  while (target && ItemTypeValueKind(ItemGetType(target)) == 0);
  if (!EdcEndLineEdit(FALSE)) return true;
  if (target && ItemPtr(target)) OedEditItemInPlace(view, target, 0x7FFF, 0x7FFF, TRUE, TRUE);
  return true;
}

}  // namespace

BOOL OedEditItemInPlace(HWND view, HITEM item, int start, int end, BOOL allowEdit, BOOL focus) {
  if (!item) return FALSE;
  if (!EdcEndLineEdit(FALSE) || !view) return FALSE;
  OedSelectItem(item, 1, 0);
  BOOL editable = allowEdit && !RunState.running && !ItemIsIncluded(item);
  if (!editable) return TRUE;
  UpdateWindow(view);
  RECT label, text;
  OedItemLineRects(view, item, &label, &text, TRUE);
  BOOL labelled = shows_label(item);
  RECT client;
  GetClientRect(view, &client);
  // A typed line's text rectangle starts at its keyword.
  RECT r{text.left, text.top, client.right, text.bottom};
  int rows = ItemOwnLines(item) > 0 ? ItemOwnLines(item) : 1;
  int lineHeight = text.bottom - text.top;
  r.bottom = r.top + lineHeight * rows;
  DWORD style = WS_CHILD | ES_AUTOHSCROLL | ES_NOHIDESEL;
  if (OedMasksValue(item)) style |= ES_PASSWORD;  // the one single-line edit: its value never shows
  else style |= ES_MULTILINE | ES_AUTOVSCROLL;
  HWND editor = CreateWindow("Edit", "", style, r.left, r.top, r.right - r.left, r.bottom - r.top, view, 1, 0,
                             nullptr);
  if (!editor) {
    ErrMessageBox(frame_window(), kNoEditMemory, MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
  }
  if (HFONT font = OedItemFont(item)) SendMessage(editor, WM_SETFONT, font, FALSE);
  editClassProc = SetWindowProc(editor, OEDEDITWNDPROC);
  // A new edit: what Find selected before is not what the developer has.
  EdcClearFindMatch();
  editedType = ItemGetType(item);
  editLabelled = labelled;
  // Insert Line marks its own line once the edit is open; any other edit
  // is of a line that exists, whatever the edit before it was.
  editInserted = FALSE;
  editedText = line_text(item, labelled);
  SetWindowText(editor, editedText.c_str());
  SendMessage(editor, EM_SETMODIFY, FALSE, 0);
  OutlSetCurrentItem(item, editedType);
  OedRecordEditValue(item, editedType, line_text(item, FALSE).c_str());
  if (BYTE* hdr = OutlCurrentHeader()) {
    tarn::put16(hdr + kEditLine, ItemLineNumber(item));
    tarn::put16(hdr + kEditOwnLines, static_cast<WORD>(rows));
  }
  inPlaceEdit = editor;
  lineEditWritable = TRUE;
  hwndEditView = view;
  int len = static_cast<int>(editedText.size());
  int s = start < 0 ? 0 : start > len ? len : start, e = end < 0 || end > len ? len : end;
  SendMessage(editor, EM_SETSEL, 0, MAKELPARAM(s, e));
  SetWindowPos(editor, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
  if (focus) SetFocus(editor);
  UpdateWindow(editor);
  newLineFlag = FALSE;
  OedRefreshActiveView();
  return TRUE;
}

BOOL OedEditItemWhole(HWND view, HITEM item) { return OedEditItemInPlace(view, item, 0, 0x7FFF, TRUE, TRUE); }

BOOL OedCanInsertLineAt(HITEM item, int position) {
  if (!item) return FALSE;
  HITEM parent = position == 1 ? item : ItemParent(item);
  if (!parent || ItemIsIncluded(parent)) return FALSE;
  // A new line may stand where the parent takes any typed child.
  WORD parentType = ItemGetType(parent);
  if (!ItemTypeAllowsChild(parentType, itype::Insert)) return FALSE;
  if ((parentType == itype::ExtReturns || parentType == itype::IntReturns) && ItemFirstChild(parent)) return FALSE;
  // Position 0: not among the leading fixed sections, unless after the
  // last of them.
  return position != 0 || ItemCanInsertAfter(item);
}

BOOL OedCanInsertLine(HITEM item) {
  for (int position = 0; position < 3; ++position)
    if (OedCanInsertLineAt(item, position)) return TRUE;
  return FALSE;
}

BOOL OedInsertLine(HITEM item, int position) {
  HWND view = hwndActiveView;
  if (!view || !item || RunState.running) return FALSE;
  if (!OedCanInsertLineAt(item, position)) return FALSE;
  HITEM parent = position == 1 ? item : ItemParent(item);
  if (!EdcEndLineEdit(FALSE)) return FALSE;
  UpdateWindow(view);
  OutlClearSelection();
  OedBeginViewUpdate();
  if (position == 1 && ItemSubtreeLines(item) <= 0 && ItemFirstChild(item)) ItemRecountLines(item, kLinesExpandOne);
  HITEM line = ItemInsert(parent, position == 1 ? 0 : item, itype::Insert, nullptr, FALSE, FALSE, FALSE);
  OedRepaintAllViews();
  OedEndViewUpdate(0);
  if (!line) return FALSE;
  if (ItemSubtreeLines(parent) <= 0) ItemRecountLines(parent, kLinesExpandOne);
  newLineFlag = TRUE;
  BOOL ok = OedEditItemWhole(view, line);
  newLineFlag = ok;
  if (ok) editInserted = TRUE;
  return ok;
}

namespace {

// Leading tabs on a new line: each makes it a child of the line above,
// one level deeper, as far as there are lines above to hold it (a first
// child already is the child of the line above). The tabs leave the text.
HITEM indented_parent(HITEM line, std::string* text) {
  size_t tabs = text->find_first_not_of('\t');
  if (tabs == std::string::npos) tabs = text->size();
  text->erase(0, tabs);
  HITEM home = ItemParent(line);
  for (HITEM above = tabs ? ItemPrevLineSibling(line) : 0; above && tabs && !ItemIsIncluded(above); --tabs) {
    home = above;
    above = ItemLastLineChild(above);
  }
  return home;
}

// A store that failed after the line's new item was made: the new item
// goes and the line is as it was.
void drop_change(HITEM item, HITEM made, WORD oldType) {
  if (!made) return;
  OedBeginViewUpdate();
  if (made != item) ItemDelete(made);
  else ItemSetType(item, oldType);
  OedRepaintAllViews();
  OedEndViewUpdate(0);
}

bool lies_in_comment(HITEM item) {
  for (HITEM p = ItemParent(item); p; p = ItemParent(p))
    if (ItemGetType(p) == itype::Remark) return true;
  return false;
}

int refuse(HITEM item, UINT id, BOOL interactive) {
  if (!interactive) return kLineError;
  return ask(item, id, MB_OKCANCEL) == IDOK ? kLineAbandoned : kLineError;
}

}  // namespace

int OedStoreLine(HITEM* itemRef, LPCSTR text, int lines, BOOL labelled, BOOL interactive) {
  HITEM item = *itemRef;
  HITEM parent = ItemParent(item);
  const WORD oldType = ItemGetType(item);
  WORD type = oldType;
  std::string value = text ? text : "";
  const bool newLine = oldType == itype::Insert && !ItemFirstChild(item);
  // Where the line goes: its own parent, or the line above for an indent.
  HITEM home = labelled && newLine ? indented_parent(item, &value) : parent;
  // An object line may be labelled with a class's name.
  std::string className;
  bool classLabel = false;
  if (labelled && home == parent && OedLineIsObjectLine(item)) {
    char name[65] = "";
    WORD labelType = 0;
    BOOL same = FALSE;
    int at = OedParseLineLabel(item, value.c_str(), name, sizeof name, &labelType, &same, 0);
    if (at >= 0 && labelType && labelType != itype::Remark && !same) {
      type = labelType;
      className = name;
      classLabel = true;
      value = value.substr(static_cast<size_t>(at));
    }
  }
  if (labelled && !classLabel) {
    int at = -1;
    type = home ? AppFileTextLineItemType(home, value.c_str(), &at) : 0;
    if (!type) {
      if (!interactive) return kLineError;
      // An object of a class cannot be kept as a comment of what was typed.
      if (!inPlaceEdit || ItemIsClassRef(item)) {
        ask(item, kValueNotAllowed, MB_OK);
        return kLineAbandoned;
      }
      int answer = ask(item, kUnknownItem, MB_YESNOCANCEL);
      if (answer == IDNO) return kLineAbandoned;
      if (answer != IDYES) return kLineError;
      // Kept as it was typed, as a comment.
      type = itype::Remark;
      at = 0;
      if (!home || !ItemCanAddChild(home, type, TRUE)) home = parent;
    }
    value = value.substr(static_cast<size_t>(at < 0 ? 0 : at));
    if (type == itype::Remark) {
      size_t b = value.find_first_not_of(" \t");
      value = b == std::string::npos ? "" : value.substr(b);
    }
  }
  // An object inside a commented object would be read back as text: it
  // stays a comment.
  if (oldType == itype::Remark && type != oldType && type != itype::TextItem && lies_in_comment(item)) {
    if (!interactive) return kLineError;
    return ask(item, kInsideComment, MB_OKCANCEL) == IDOK ? kLineAbandoned : kLineError;
  }
  // The item of the new type is made beside the line, which stays until
  // the value is in.
  HITEM made = 0;
  if (type != oldType || home != parent) {
    if (!ItemCanAddChild(home, type, TRUE)) return refuse(item, kTypeNotAllowed, interactive);
    OedBeginViewUpdate();
    // A new line becomes a new item of its type, made as every item is:
    // with its initial value, property record and fixed sections. A
    // comment or text line comes back as the item it describes, with its
    // children; other items change within their syntax class.
    if (newLine) made = ItemInsert(home, home == parent ? item : ItemLastChild(home), type, nullptr, TRUE, FALSE, FALSE);
    else made = WndMakeChangedItem(item, type);
    OedRepaintAllViews();
    OedEndViewUpdate(0);
    if (!made) return refuse(item, kTypeNotAllowed, interactive);
  }
  HITEM target = made ? made : item;
  // A refused value is not stored, whatever the answer to its box.
  if (ItemTypeValueKind(type) != 0 && !OedCheckTypedValue(target, type, value, frame_window(), interactive, TRUE)) {
    drop_change(item, made, oldType);
    return interactive ? kLineAbandoned : kLineError;
  }
  if ((ItemTypeValueKind(type) != 0 || !value.empty()) &&
      !ItemSetDataFromText(target, kOwnTypeProperty, value.c_str(), lines, FALSE)) {
    drop_change(item, made, oldType);
    return refuse(item, kValueNotAllowed, interactive);
  }
  if (made && made != item) {
    OedBeginViewUpdate();
    if (newLine) {
      BOOL current = OutlCurrentItem() == item;
      ItemDelete(item);
      if (current) OutlSetCurrentItem(made, type);
    } else {
      WndReplaceChangedItem(item, made);
    }
    // The line above shows its new child.
    if (home != parent && ItemSubtreeLines(home) <= 0) ItemRecountLines(home, kLinesExpandOne);
    OedRepaintAllViews();
    OedEndViewUpdate(0);
    item = *itemRef = made;
  }
  // A new comment keeps its children as text.
  if (type == itype::Remark && type != oldType && ItemFirstChild(item)) ItemConvertToText(item);
  // The line names its class: the object takes it, with what it inherits.
  if (classLabel && (!ItemIsClassRef(item) || ClsClassNameOf(item) != className))
    OutlItemSetClass(OutlCurrentIndex(), item, className.c_str());
  ItemNotifyChanged(!newLine && type != oldType ? oldType : 0, item, kOwnTypeProperty, FALSE);
  mark_modified();
  OedInvalidateItemViews(item, FALSE);
  // The open design windows show the new value.
  ItemRefreshViews(item, kOwnTypeProperty);
  return kLineStored;
}

BOOL OedStoreLineText(HITEM item, LPCSTR text) {
  int rows = 1;
  for (LPCSTR p = text; p && *p; ++p) rows += *p == '\n';
  WORD before = ItemGetType(item);
  if (OedStoreLine(&item, text, rows, shows_label(item), FALSE) != kLineStored) return FALSE;
  after_store(item, before);
  return TRUE;
}

namespace {

// The messages that change the text: a read-only editor answers them 0.
bool changes_text(UINT message, WPARAM wParam) {
  switch (message) {
    case WM_CHAR: case WM_CUT: case WM_COPY: case WM_PASTE: case WM_CLEAR: case WM_UNDO:
    case EM_GETMODIFY: case EM_REPLACESEL: case EM_CANUNDO:
      return true;
    case WM_KEYDOWN: return wParam == VK_INSERT || wParam == VK_DELETE;
    default: return false;
  }
}

POINT top_left_in(HWND view, HWND window) {
  RECT r;
  GetWindowRect(window, &r);
  POINT at{r.left, r.top};
  ScreenToClient(view, &at);
  return at;
}

}  // namespace

// The editor stays over its line, also when the view repaints a whole
// page instead of moving its pixels.
void OedPageEditorView(WPARAM key) {
  HWND editor = inPlaceEdit;
  HWND view = hwndEditView;
  if (!editor || !view || !IsWindow(view)) return;
  LONG before = OedViewTopLine(view);
  POINT at = top_left_in(view, editor);
  SendMessage(view, WM_VSCROLL, key == VK_PRIOR ? SB_PAGEUP : SB_PAGEDOWN, 0);
  LONG moved = OedViewTopLine(view) - before;
  int lh = maiDisplay.outlineLineHeight > 0 ? maiDisplay.outlineLineHeight : 16;
  int top = at.y - static_cast<int>(moved) * lh;
  if (IsWindow(editor) && top_left_in(view, editor).y != top)
    SetWindowPos(editor, 0, at.x, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

namespace {

LRESULT edit_key(HWND hwnd, WPARAM wParam, const std::function<LRESULT()>& pass) {
  if (wParam == VK_SHIFT || wParam == VK_CONTROL) return pass();
  if (wParam == VK_CLEAR) {
    OedTrackEditorCaret(-1);
    return 0;
  }
  if (wParam == VK_PRIOR || wParam == VK_NEXT) {
    OedPageEditorView(wParam);
    return 0;
  }
  // What the Find dialog selected is no longer what the developer has.
  EdcClearFindMatch();
  if (wParam == VK_RETURN && GetKeyState(VK_CONTROL) >= 0) {
    // Enter on a new line opens the next one once this one is stored; a
    // line that stays open for correcting opens none.
    BOOL next = newLineFlag || editInserted;
    if (EdcEndLineEdit(TRUE) && next) PostMessage(frame_window(), WM_COMMAND, kInsertLine, 0);
    return 0;
  }
  if (wParam == VK_ESCAPE) {
    // Escape gives the line back as it was: nothing is stored, and a new
    // line goes.
    editCancelled = TRUE;
    EdcEndLineEdit(TRUE);
    editCancelled = FALSE;
    return 0;
  }
  if (OutlCurrentItem() && ItemTypeValueKind(ItemGetType(OutlCurrentItem())) == 5 &&
      (wParam == VK_UP || wParam == VK_DOWN)) {
    EdcCycleValue(wParam == VK_UP ? -1 : 1);
    return 0;
  }
  if ((wParam == VK_UP || wParam == VK_DOWN) && GetKeyState(VK_SHIFT) >= 0 && step_to_line(hwnd, wParam == VK_DOWN))
    return 0;
  return pass();
}

}  // namespace

LRESULT OEDEDITWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WNDPROC base = editClassProc;
  std::function<LRESULT()> pass = [&] {
    return base ? base(hwnd, message, wParam, lParam) : DefWindowProc(hwnd, message, wParam, lParam);
  };
  if (!lineEditWritable && changes_text(message, wParam)) return 0;
  LRESULT result = 0;
  switch (message) {
    case kEndEdit: return commit(hwnd, TRUE, wParam != 0);
    case kCommitEdit: return commit(hwnd, FALSE, FALSE);
    case kShowSelection:
      OedTrackEditorCaret(1);
      return pass();
    case WM_ERASEBKGND: return 0;
    case WM_LBUTTONDOWN:
      EdcClearFindMatch();
      return pass();
    case WM_DESTROY:
      EdcClearFindMatch();
      SendMessage(hwnd, EM_SETTABSTOPS, 0, 0);
      return pass();
    case WM_NCDESTROY:
      if (inPlaceEdit == hwnd) inPlaceEdit = 0;
      return pass();
    case WM_KEYDOWN: result = edit_key(hwnd, wParam, pass); break;
    case WM_LBUTTONDBLCLK: {
      // The word at the caret, between the outline's delimiters.
      int len = GetWindowTextLength(hwnd);
      std::string text(static_cast<size_t>(len) + 1, '\0');
      GetWindowText(hwnd, text.data(), len + 1);
      DWORD sel = static_cast<DWORD>(SendMessage(hwnd, EM_GETSEL, 0, 0));
      bool shift = GetKeyState(VK_SHIFT) < 0;
      int keep = LOWORD(sel), at = shift ? HIWORD(sel) : LOWORD(sel);
      auto delimiter = [](char c) { return std::strchr(" ,()[]:.=\r\n\t", c) != nullptr && c != 0; };
      int from = at, to = at;
      while (from > 0 && !delimiter(text[static_cast<size_t>(from - 1)])) --from;
      while (to < len && !delimiter(text[static_cast<size_t>(to)])) ++to;
      SendMessage(hwnd, EM_SETSEL, 0, MAKELPARAM(shift ? keep : from, to));
      return 0;
    }
    case WM_CHAR:
      // Enter and Escape were taken as keys; their characters are not text.
      if (wParam == '\r' || wParam == 27) return 0;
      if (wParam == 10) {
        // Ctrl+Enter breaks a line that may hold several rows.
        HITEM item = OutlCurrentItem();
        if (!item || !ItemIsMultiLine(item)) return 0;
        result = base ? base(hwnd, WM_CHAR, '\r', lParam) : 0;
      } else {
        result = pass();
      }
      break;
    case WM_MOUSEMOVE:
      result = pass();
      if (!(wParam & MK_LBUTTON)) return result;
      break;
    case WM_PASTE: case WM_CUT: case WM_CLEAR: case WM_UNDO: case EM_REPLACESEL:
      result = pass();
      OedLineEditorLinesChanged(hwnd);
      return result;
    default: return pass();
  }
  // The editor may have gone with the key (Enter, Escape, Up, Down).
  if (!IsWindow(hwnd) || inPlaceEdit != hwnd) return result;
  if (message != WM_MOUSEMOVE) OedLineEditorLinesChanged(hwnd);
  OedTrackEditorCaret(0);
  return result;
}

void OedCommentItems(BOOL comment) {
  if (!EdcEndLineEdit(FALSE)) return;
  LPCSTR keyword = ItemTypeLabel(itype::Remark);
  std::string kw = keyword ? keyword : "!";
  HCURSOR old = SetCursor(LoadCursor(0, IDC_WAIT));
  for (HITEM h = FirstMarked(); h;) {
    HITEM next = ItemNextMarked(h);
    BOOL isRemark = ItemGetType(h) == itype::Remark;
    if (!ItemIsIncluded(h) && shows_label(h) && isRemark != comment) {
      std::string line;
      if (comment) {
        line = kw + " " + line_text(h, TRUE);
      } else {
        int n = 0;
        LPCSTR v = ItemGetValueText(h, kOwnTypeProperty, FALSE, &n, nullptr);
        line.assign(v ? v : "", v ? static_cast<size_t>(n) : 0);
        // Every leading keyword goes, with the blanks after it.
        while (line.size() >= kw.size() && lstrcmpi(line.substr(0, kw.size()).c_str(), kw.c_str()) == 0) {
          size_t b = line.find_first_not_of(" \t", kw.size());
          line = b == std::string::npos ? "" : line.substr(b);
        }
      }
      int rows = 1;
      for (char c : line) rows += c == '\n';
      WORD before = ItemGetType(h);
      if (OedStoreLine(&h, line.c_str(), rows, TRUE, TRUE) != kLineStored) break;
      after_store(h, before);
      if (!ItemPtr(h)) break;
      OutlSetItemMarkedCur(h, 0, FALSE);
    }
    h = next;
  }
  OedRepaintAllViews();
  SetCursor(old);
}
