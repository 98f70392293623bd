// The field that awaits validation: set, validated on request, and the
// check applied when no action validates a field.
#include "builtins/field_access.h"
#include "builtins/field_builtins.h"
#include "engine/formats.h"
#include "windows/containers.h"
#include "windows/fed_validating.h"

namespace {
constexpr int kCheckedBytes = 101;
}

// With set, the window becomes the pending field and data is kept with it. Without set, the
// pending field is validated, data is ignored and the window is passed on unchecked.
BOOL TevValidateSet(HWND window, BOOL set, LONG data) {
  if (set) {
    if (!window || !IsWindow(window)) return FALSE;
    return FedSetPendingField(window, data) ? TRUE : FALSE;
  }
  return FedValidatePendingField(window, TRUE) ? TRUE : FALSE;
}

LONG TevSendValidateMsg() {
  LONG extra = 0;
  HWND pending = WndGetPendingField(&extra);
  // With no field pending there is nothing that could object, so the answer is OK.
  if (!pending || !IsWindow(pending)) return VALIDATE_Ok;
  // Read before the validation, because only a change from edited to not edited shows that the
  // flag was cleared. The window is tested again afterwards, as an action may have destroyed it.
  BOOL editedBefore = FedQueryFieldEdit(pending);
  if (!FedValidatePendingField(0, FALSE)) return VALIDATE_Cancel;
  // An action that answered VALIDATE_OkClearFlag cleared the edited flag.
  return editedBefore && IsWindow(pending) && !FedQueryFieldEdit(pending) ? VALIDATE_OkClearFlag : VALIDATE_Ok;
}

BOOL LibValidateFieldDefault(HWND window, BOOL show) {
  WORD t = LibItemType(window);
  if (t != itype::Field && t != itype::MultilineText && t != itype::TableColumn && t != itype::SpinField) return TRUE;
  char text[kCheckedBytes];
  // An empty field passes here, before the number test that would refuse it. A Number field
  // holding only spaces has a length and does fail that test.
  if (!LibFieldText(window, text, sizeof text)) return TRUE;
  WORD type = 0;
  if (!LibGetFieldDataType(window, &type)) return TRUE;
  if (type == kDataDateTime && !TevIsValidDateTime(window)) {
    FmtShowValueError(show ? 1 : 0, text, kErrInvalidDate);
    return FALSE;
  }
  if (type == kDataNumber && !TevIsValidNumber(window)) {
    FmtShowValueError(show ? 1 : 0, text, kErrInvalidNumber);
    return FALSE;
  }
  return TRUE;
}
