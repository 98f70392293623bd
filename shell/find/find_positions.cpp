/*
 * Supplies the starting point of a search and the step from one field or line to the next. Neither
 * function stores anything in edcSearch; StartSearch and StepNext do that with the answers. The
 * step asks for the scope anew each time, so a change of view takes effect at the next step.
 */
#include "shell/find/find_positions.h"

#include <algorithm>

#include "model/item_class.h"
#include "model/item_nav.h"
#include "model/item_record.h"
#include "model/marks.h"
#include "model/outline.h"
#include "model/outline_header.h"
#include "model/outline_order.h"
#include "model/property_records.h"
#include "model/selection.h"
#include "platform/kernel/bytes.h"
#include "platform/user/controls.h"
#include "platform/user/user.h"
#include "shell/find/find_internal.h"

namespace {

constexpr WORD kClassNameField = 287;

bool under_scope(HITEM item, HITEM scope) { return item == scope || ItemIsAncestorOf(scope, item); }

HITEM first_marked() {
  BYTE* header = OutlCurrentHeader();
  return header ? ItemNextMarked(tarn::get32(header + ohdr::hItemTop)) : 0;
}

}  // namespace

HITEM OedFindStartPosition(BOOL fromTop, WORD* type, WORD* position) {
  HITEM scope = EdcSearchScope();
  *position = 0;
  if (fromTop || !scope) {
    *type = scope ? ItemGetType(scope) : 0;
    return scope;
  }
  HWND editor = edcfind::LineEditor();
  if (editor && OutlCurrentItem()) {
    HITEM item = OutlCurrentItem();
    *type = OutlCurrentItemType();
    DWORD sel = static_cast<DWORD>(SendMessage(editor, EM_GETSEL, 0, 0));
    // The selection's end is used, so a selected match is not found again. With a 4-character
    // label and its blank, a caret at 12 gives position 7, and one inside the label gives 0.
    int label = *type == ItemGetType(item) ? edcfind::EditorLabelLength(item) : 0;
    *position = static_cast<WORD>(std::max(0, static_cast<int>(HIWORD(sel)) - label));
    return item;
  }
  HITEM marked = first_marked();
  HITEM item = marked && under_scope(marked, scope) ? marked : scope;
  *type = item ? ItemGetType(item) : 0;
  return item;
}

HITEM OedFindNextPosition(HITEM item, WORD type, WORD* nextType, BOOL* wrapped) {
  *wrapped = FALSE;
  if (ItemOwnsPropertyRecord(item)) {
    WORD owner = 0;
    if (ItemGetPropRecord(item, &owner)) {
      // From the own text, 0 asks for the first field of the table; from a field, the lookup goes
      // on after it.
      WORD after = type == kEdcOwnText || type == ItemGetType(item) ? 0 : type;
      for (WORD field = ItemTypeFindField(owner, after); field; field = ItemTypeFindField(owner, field)) {
        if (field == kClassNameField) continue;
        *nextType = field;
        return item;
      }
    }
  }
  HITEM scope = EdcSearchScope();
  *nextType = kEdcOwnText;
  HITEM next = ItemNextLine(item);
  // A next line outside the scope counts as the end, even if the outline goes on.
  if (next && under_scope(next, scope)) return next;
  *wrapped = TRUE;
  return scope;
}
