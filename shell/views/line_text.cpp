/*
 * Cuts an item's text into rows at each CR and decides what an outline line shows as its value.
 * OedTextRows counts by walking OedNextRow, passing each next start back in until it answers
 * FALSE; painting and measuring walk the rows the same way.
 */
#include "shell/views/line_text.h"

#include "model/item_labels.h"
#include "model/item_nav.h"
#include "model/item_record.h"
#include "model/type_info.h"

// For "ab", CR, LF, "cd" the first call gives end 2 and next start 4, the second end 6 and FALSE.
// A text that ends in a CR has one more, empty row after it.
BOOL OedNextRow(LPCSTR text, int length, int from, int* rowEnd, int* nextStart) {
  int i = from;
  while (i < length && text[i] != '\r') ++i;
  *rowEnd = i;
  if (i >= length) {
    *nextStart = length;
    return FALSE;
  }
  // The next row begins after the CR, and after the LF of a CR LF pair:
  // nothing of the text is skipped.
  int next = i + 1;
  if (next < length && text[next] == '\n') ++next;
  *nextStart = next;
  return TRUE;
}

int OedTextRows(LPCSTR text, int length) {
  int rows = 1, from = 0, end = 0, next = 0;
  while (OedNextRow(text, length, from, &end, &next)) {
    ++rows;
    from = next;
  }
  return rows;
}

BOOL OedMasksValue(HITEM item) { return ItemGetType(item) == itype::DBConnectPassword; }

LPCSTR OedLineValueText(HITEM item, int* length) {
  int n = 0;
  LPCSTR text = ItemDisplayText(item, kOwnTypeProperty, FALSE, &n, nullptr);
  if (!text) {
    text = "";
    n = 0;
  }
  // The mask has a fixed length, so it does not tell how long the value is; an empty value stays
  // empty.
  if (OedMasksValue(item) && n > 0) {
    text = kMaskedValue;
    n = static_cast<int>(sizeof kMaskedValue - 1);
  }
  if (length) *length = n;
  return text;
}

BOOL OedLineKeywordTyped(HITEM item) {
  HITEM parent = ItemParent(item);
  // An item derived from a class, or one without a parent, answers FALSE before the parent's type
  // list is asked.
  if (!parent || ItemIsClassDerived(item)) return FALSE;
  return ItemTypeListHas(ItemGetType(parent), ItemGetType(item), TRUE);
}
