// Opening the line editor at a character range of an item's value: what
// compile and run-time errors and Find use to point into a line.
#include <cctype>

#include "model/grammar/item_type_grammar.h"
#include "model/item_labels.h"
#include "model/item_record.h"
#include "model/marks.h"
#include "model/value_text.h"
#include "platform/user/controls.h"
#include "platform/user/user.h"
#include "shell/frame/attribute_box.h"
#include "shell/frame/line_editor.h"
#include "shell/views/outline_view.h"
#include "shell/views/view_state.h"

namespace {

constexpr UINT kShowSelection = 0x3003;

bool NameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The label and one further character stand before the value on the edited line, so a 5-character
// label turns value position 0 into editor position 6. A line that shows no keyword needs no
// shift.
int KeywordShift(HITEM item) {
  if (!OedLineShowsKeyword(item)) return 0;
  int len = 0;
  LPCSTR label = ItemGetLabelText(item, &len, nullptr, nullptr);
  return label && len > 0 ? len + 1 : 0;
}

// The range in value positions, clamped to the value.
void ValueRange(HITEM item, int* start, int* end) {
  int n = 0;
  LPCSTR value = ItemGetValueText(item, kOwnTypeProperty, FALSE, &n, nullptr);
  if (!value) n = 0;
  if (*end < 0 || *end > n) *end = n;
  if (*start < 0) {
    // The whole identifier at the end position: the compiler points at its
    // last character, the run-time just past it.
    while (*end < n && NameChar(value[*end])) ++*end;
    *start = *end;
    while (*start > 0 && NameChar(value[*start - 1])) --*start;
  }
  if (*start > *end) *start = *end;
}

}  // namespace

BOOL OedEditItemRange(HWND view, HITEM item, int start, int end) {
  if (!view || !item) return FALSE;
  ValueRange(item, &start, &end);
  int shift = KeywordShift(item);
  return OedEditItemInPlace(view, item, start + shift, end + shift, TRUE, TRUE);
}

// Passes plain value positions, without the label shift that OedEditItemRange adds.
BOOL OedEditItemRangeExact(HWND view, HITEM item, int start, int end) {
  if (!view || !item) return FALSE;
  ValueRange(item, &start, &end);
  return OedEditItemInPlace(view, item, start, end, TRUE, TRUE);
}

BOOL OedEditAttributeRange(HWND view, HITEM item, WORD type, int start, int end, BOOL focus) {
  if (!view || !item) return FALSE;
  return OedOpenAttributeBox(view, item, type, start, end, TRUE, focus);
}

BOOL OedSelectItemTextRange(HITEM item, WORD type, int start, int length) {
  if (!item) return FALSE;
  HWND view = hwndActiveView ? hwndActiveView : hwndMainView;
  if (!view) return FALSE;
  if (IsIconic(view)) OedRestoreIconicView(view);
  // A negative length reaches to the end of the value; otherwise start 3 and length 4 give end 7.
  int end = length < 0 ? -1 : (start < 0 ? 0 : start) + length;
  if (length >= 0 && start < 0) end = length;
  WORD own = ItemGetType(item);
  bool ownType = type == kOwnTypeProperty || type == own;
  // When the editor is already open on this item only its selection moves, after the same clamping
  // and label shift that opening it would apply.
  if (inPlaceEdit && OutlCurrentItem() == item && ownType) {
    ValueRange(item, &start, &end);
    int shift = KeywordShift(item);
    SendMessage(inPlaceEdit, EM_SETSEL, 0, MAKELPARAM(start + shift, end + shift));
    SendMessage(inPlaceEdit, kShowSelection, 0, 0);
    return TRUE;
  }
  // An attribute's range opens its attribute box.
  if (!ownType) return OedEditAttributeRange(view, item, type, start < 0 ? 0 : start, end < 0 ? 0x7FFF : end, TRUE);
  return OedEditItemRange(view, item, start, end);
}
