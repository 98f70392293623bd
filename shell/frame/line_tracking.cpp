// What the open line editor keeps in step with its view: what it edits,
// recorded in the outline header; the caret or selection kept in sight;
// and the item's lines when the text takes another number of rows.
#include <algorithm>
#include <string>

#include "editors/value_choices.h"
#include "model/data_records.h"
#include "model/display_lines.h"
#include "model/grammar/choice_lists.h"
#include "model/grammar/data_kinds.h"
#include "model/grammar/item_type_grammar.h"
#include "model/item_record.h"
#include "model/marks.h"
#include "model/outline.h"
#include "model/value_text.h"
#include "platform/kernel/bytes.h"
#include "platform/user/controls.h"
#include "platform/user/user.h"
#include "shell/display/display_resources.h"
#include "shell/edc/line_edit_words.h"
#include "shell/frame/line_editor.h"
#include "shell/views/view_redraw.h"
#include "shell/views/view_state.h"

namespace {

constexpr int kTextWindowId = 1;

int line_height() { return maiDisplay.outlineLineHeight > 0 ? maiDisplay.outlineLineHeight : 16; }
int char_width() { return maiDisplay.outlineCharWidth > 0 ? maiDisplay.outlineCharWidth : 8; }

int edit_number(HWND edit, UINT message, WPARAM wParam) {
  return static_cast<int>(SendMessage(edit, message, wParam, 0));
}

// A fixed-size value of the edited type: the item's own record for its
// own type, else the attribute's field or record.
BOOL read_value(HITEM item, WORD type, BYTE kind, LPVOID out) {
  if (type == ItemGetType(item)) {
    if (kind == DK_INT) {
      *static_cast<WORD*>(out) = static_cast<WORD>(ItemGetInt(item));
      return TRUE;
    }
    *static_cast<DWORD*>(out) = static_cast<DWORD>(ItemGetLong(item));
    return TRUE;
  }
  return ItemGetAttrDefault(item, type, kind, out);
}

}  // namespace

void OedRecordEditValue(HITEM item, WORD type, LPCSTR shown) {
  BYTE* hdr = OutlCurrentHeader();
  if (!hdr || !item) return;
  for (int at = ohdr::EditRawLong; at < ohdr::nEditLine; at += 2) tarn::put16(hdr + at, 0);
  BYTE kind = ItemTypeValueKind(type);
  tarn::put16(hdr + ohdr::nEditDataType, kind);
  if (kind == DK_INT) {
    WORD value = 0;
    if (read_value(item, type, DK_INT, &value)) tarn::put16(hdr + ohdr::nEditDataValue, value);
    return;
  }
  if (kind != DK_LIST) return;
  int list = ItemTypeChoiceList(type);
  tarn::put16(hdr + ohdr::EditChoiceList, static_cast<WORD>(list));
  // Built lists (fonts, formats, classes) are filled for this item first.
  AttrBuildChoices(item, type == ItemGetType(item) ? kOwnTypeProperty : type);
  BYTE freeValue[8] = {};
  BYTE freeKind = 0;
  WORD freeSize = 0;
  BOOL isFree = FALSE;
  int index = ItemParseEnumValue(list, shown ? shown : "", freeValue, &freeKind, &freeSize, &isFree);
  tarn::put16(hdr + ohdr::EditChoiceIndex, static_cast<WORD>(index < 0 ? 0 : index));
  WORD dataKind = ItemChoiceListIsBuilt(list) ? 0 : ItemChoiceListFreeKind(list);
  if (dataKind == 2) {
    WORD value = 0;
    if (read_value(item, type, DK_INT, &value)) tarn::put16(hdr + ohdr::nEditDataValue, value);
  } else if (dataKind == 8 || dataKind == 24) {
    DWORD value = 0;
    if (read_value(item, type, static_cast<BYTE>(dataKind), &value)) tarn::put32(hdr + ohdr::EditRawLong, value);
  }
}

HWND OedLineEditorTextWindow() {
  HWND editor = inPlaceEdit;
  if (!editor || !IsWindow(editor)) return 0;
  if (OutlCurrentItemTypeDiffers())
    if (HWND text = GetDlgItem(editor, kTextWindowId)) return text;
  return editor;
}

void OedTrackEditorCaret(int mode) {
  HWND view = hwndEditView;
  HWND text = OedLineEditorTextWindow();
  if (!text || !view || !IsWindow(view)) return;
  if (mode == 0 && GetFocus() != text) return;
  int lh = line_height(), cw = char_width();
  DWORD sel = static_cast<DWORD>(SendMessage(text, EM_GETSEL, 0, 0));
  int start = LOWORD(sel), end = HIWORD(sel);
  if (mode == 0) start = end;  // the caret stands at the selection's moving end
  if (mode < 0) {
    start = 0;
    end = GetWindowTextLength(text);
  }
  int firstRow = edit_number(text, EM_LINEFROMCHAR, static_cast<WPARAM>(start));
  int lastRow = edit_number(text, EM_LINEFROMCHAR, static_cast<WPARAM>(end));
  RECT r{(start - edit_number(text, EM_LINEINDEX, static_cast<WPARAM>(firstRow))) * cw, firstRow * lh,
         (end - edit_number(text, EM_LINEINDEX, static_cast<WPARAM>(lastRow))) * cw, (lastRow + 1) * lh};
  if (lastRow > firstRow) {
    int longest = 0;
    for (int row = firstRow; row <= lastRow; ++row)
      longest = std::max(longest, edit_number(text, EM_LINELENGTH, static_cast<WPARAM>(edit_number(text, EM_LINEINDEX, static_cast<WPARAM>(row)))));
    r.left = 0;
    r.right = std::max(static_cast<int>(r.right), longest * cw);
  }
  InflateRect(&r, cw, 0);
  OffsetRect(&r, 0, -edit_number(text, EM_GETFIRSTVISIBLELINE, 0) * lh);
  // The control scrolls its own text: what shows of it lies within it.
  RECT inside;
  GetClientRect(text, &inside);
  r.left = std::clamp(r.left, inside.left, inside.right);
  r.right = std::clamp(r.right, r.left, inside.right);
  r.top = std::clamp(r.top, inside.top, inside.bottom);
  r.bottom = std::clamp(r.bottom, r.top, inside.bottom);
  // From the text's own rows to the view, through where the text lies in it.
  POINT origin{0, 0};
  MapWindowPoints(text, view, &origin, 1);
  OffsetRect(&r, origin.x, origin.y);
  keepVisibleView = view;
  keepVisibleRect[0] = r.left;
  keepVisibleRect[1] = r.top;
  keepVisibleRect[2] = r.right;
  keepVisibleRect[3] = r.bottom;
  // The editor may lie past the view's edges: sideways too.
  DWORD scroll = keepVisibleScroll;
  keepVisibleScroll = WS_VSCROLL | WS_HSCROLL;
  OedApplyUpdateRange();
  keepVisibleScroll = scroll;
}

void OedLineEditorLinesChanged(HWND edit) {
  HITEM item = OutlCurrentItem();
  if (!edit || edit != inPlaceEdit || !item || OutlCurrentItemTypeDiffers()) return;
  if (!(GetWindowLong(edit, GWL_STYLE) & ES_MULTILINE)) return;
  int rows = std::max(1, edit_number(edit, EM_GETLINECOUNT, 0));
  int own = ItemOwnLines(item);
  if (rows == own || rows > 255) return;
  HWND view = hwndEditView;
  // The lines below move in every view; the editor covers the new rows.
  OedBeginViewUpdate();
  ItemSetOwnLines(item, rows);
  OedInvalidateViews(ItemLineNumber(item));
  OedEndViewUpdate(0);
  if (view && IsWindow(view)) {
    RECT r;
    GetWindowRect(edit, &r);
    POINT at{r.left, r.top};
    ScreenToClient(view, &at);
    MoveWindow(edit, at.x, at.y, r.right - r.left, rows * line_height(), TRUE);
  }
}
