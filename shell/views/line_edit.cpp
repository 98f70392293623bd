// Ending and committing the line edit, and stepping a choice value with Up
// and Down.
#include "designer/designer.h"
#include "model/grammar/choice_lists.h"
#include "model/grammar/item_type_grammar.h"
#include "model/item_class.h"
#include "model/item_labels.h"
#include "model/item_nav.h"
#include "model/line_typing.h"
#include "model/marks.h"
#include "model/memory.h"
#include "model/outline.h"
#include "model/outline_header.h"
#include "shell/edc/line_edit_words.h"
#include "model/value_text.h"
#include "platform/kernel/bytes.h"
#include "platform/user/controls.h"
#include "platform/user/user.h"
#include "shell/edc/edc.h"
#include "shell/views/line_edit.h"
#include "shell/views/view_state.h"
#include "windows/windows.h"

#include <cstring>

namespace {

// The line editor's words in the outline header.
constexpr int kRawLong = ohdr::EditRawLong;    // 32-bit free value
constexpr int kRawWord = ohdr::nEditDataValue;  // 16-bit free value
constexpr int kChoiceList = ohdr::EditChoiceList;
constexpr int kChoiceIndex = ohdr::EditChoiceIndex;

// The line editor's private messages.
constexpr UINT kEndEdit = 0x3002;
constexpr UINT kCommitEdit = 0x3006;

HWND line_editor() { return inPlaceEdit; }

// A line edit of an item that may be typed over with its label: the shown
// text starts with the label.
HITEM labelled_line_item() {
  // Answers 0 when there is no current item, when its type differs or when it is not an insertable
  // child; the text is then handled without a label.
  HITEM item = OutlCurrentItem();
  return item && !OutlCurrentItemTypeDiffers() && ItemIsInsertableChild(item) ? item : 0;
}

// Probes entries 0, 1, 2 and so on until one is null, so each call walks the whole list.
int choice_count(int list) {
  int n = 0;
  while (ItemChoiceListNth(list, n)) ++n;
  return n;
}

}  // namespace

// An in-place caption edit is ended first and the line editor is then not touched. With neither
// open the answer is TRUE, so callers can go on.
BOOL EdcEndLineEdit(BOOL reselect) {
  if (WndGetInPlaceEdit()) return FedEndCaptionEdit();
  if (HWND editor = line_editor()) return static_cast<BOOL>(SendMessage(editor, kEndEdit, static_cast<WPARAM>(reselect), 0));
  return TRUE;
}

LRESULT EdcCommitLineEdit() {
  if (HWND editor = line_editor()) return SendMessage(editor, kCommitEdit, 0, 0);
  return 1;
}

// Answers index unchanged even when there is no editor or header and nothing was set.
int EdcSetEditorText(LPCSTR text, int index) {
  HWND editor = line_editor();
  BYTE* hdr = OutlCurrentHeader();
  if (!editor || !hdr) return index;
  char shown[300];
  int start = 0;
  if (HITEM item = labelled_line_item()) {
    int len = 0;
    LPCSTR label = ItemGetLabelText(item, &len, nullptr, nullptr);
    FmtToBuffer(shown, sizeof(shown), "%Fs %Fs", label ? label : "", text ? text : "");
    // Skips the label and its blank, so only the value is selected: a label of 5 characters puts
    // the start at 6.
    start = len + 1;
  } else {
    FmtToBuffer(shown, sizeof(shown), "%s", text ? text : "");
  }
  SetWindowText(editor, shown);
  SendMessage(editor, EM_SETSEL, 0, MAKELPARAM(start, 32767));
  // Setting an edit control's text clears its modify flag, so the flag must be set after the text
  // for the new value to count as a change.
  SendMessage(editor, EM_SETMODIFY, TRUE, 0);
  tarn::put16(hdr + kChoiceIndex, static_cast<WORD>(index));
  return index;
}

int EdcCycleValue(int step) {
  HWND editor = line_editor();
  BYTE* hdr = OutlCurrentHeader();
  if (!editor || !hdr) return 0;
  int list = tarn::get16(hdr + kChoiceList);
  char text[80];
  text[0] = 0;
  GetWindowText(editor, text, sizeof(text));
  LPCSTR value = text;
  if (HITEM item = labelled_line_item()) {
    int at = -1;
    // Moves past the label to the value. Text in which no item type is recognised counts as an
    // empty value.
    value = AppFileTextLineItemType(ItemParent(item), text, &at) && at >= 0 ? text + at : "";
  }

  BYTE freeValue[8] = {};
  BYTE freeKind = 0;
  WORD freeSize = 0;
  BOOL isFree = FALSE;
  int i = ItemParseEnumValue(list, value, freeValue, &freeKind, &freeSize, &isFree);
  // With 4 entries, a step of 1 from 3 reaches 4, which has no entry, and goes to 0; a step of -1
  // from 0 goes to 3. A negative parse result is not stepped and ends at the last entry in either
  // direction.
  if (i >= 0) i += step;
  if (i < 0) i = choice_count(list) - 1;  // wraps at both ends
  else if (!ItemChoiceListNth(list, i)) i = 0;

  WORD kind = ItemChoiceListIsBuilt(list) ? 0 : ItemChoiceListFreeKind(list);
  if (kind) {
    // The text is rebuilt from the value in the header, not from what was typed. Kind 2 is shown
    // signed, so the word 0xFFFF reads -1; kind 24 pads to eight digits, so 255 reads 0x000000FF.
    // The stepped index is recorded with it.
    if (isFree) {
      char shown[40] = "";
      if (kind == 2) FmtToBuffer(shown, sizeof(shown), "%d", static_cast<SHORT>(tarn::get16(hdr + kRawWord)));
      else if (kind == 8) WndFormatInches(shown, static_cast<LONG>(tarn::get32(hdr + kRawLong)));
      else if (kind == 24) FmtToBuffer(shown, sizeof(shown), "0x%08lX", tarn::get32(hdr + kRawLong));
      return EdcSetEditorText(shown, i);
    }
    if (tarn::get16(hdr + kChoiceIndex) == 0) {
      // The typed free value is kept before it is stepped over.
      LONG v = 0;
      // Text that does not parse leaves the stored value as it was.
      if (kind == 8 && WndParseInches(&v, value)) tarn::put32(hdr + kRawLong, static_cast<DWORD>(v));
      if (kind == 24) {
        char copy[100];
        FmtToBuffer(copy, sizeof(copy), "%s", value);
        DWORD hex = 0;
        if (WndFormatHexFar(&hex, copy)) tarn::put32(hdr + kRawLong, hex);
      }
    }
  }
  ChoiceEntry* e = ItemChoiceListNth(list, i);
  // An empty list has no entry at i, so the editor gets an empty value.
  return EdcSetEditorText(e ? e->text : "", i);
}
