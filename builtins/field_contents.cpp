// A data field's contents: empty, cleared, and whether its text converts
// under the field's format.
#include <cstring>

#include "builtins/field_access.h"
#include "builtins/field_builtins.h"
#include "builtins/geometry.h"
#include "builtins/num_math.h"
#include "engine/formats.h"
#include "engine/tools_library.h"
#include "windows/containers.h"

namespace {

// The validity tests read at most this much of the field's text.
constexpr int kTestedBytes = 101;

// The text is reached through the pair of parent and control id, so a window without a parent or
// with id 0 is turned away before any read or write.
bool HasId(HWND window) { return window && IsWindow(window) && GetParent(window) && GetDlgCtrlID(window); }

bool ParsedNumber(HWND window, NUMBER* out) {
  char text[kTestedBytes];
  LibFieldText(window, text, sizeof text);
  // Blank text is refused before the conversion, so an empty field is not a valid number.
  if (!*Tools().skipBlanks(text)) return false;
  return FmtTextToNumber(window, out, text, FALSE) && !Tools().isNull(out);
}

}  // namespace

BOOL TevIsNull(HWND window) {
  if (!HasId(window)) return FALSE;
  // Room for one character and the closing zero is enough to tell empty from filled.
  char first[2];
  return LibFieldText(window, first, sizeof first) == 0;
}

BOOL TevClearField(HWND window) {
  if (!HasId(window)) return FALSE;
  WORD type = LibItemType(window);
  if (type == itype::RadioButton || type == itype::CheckBox) {
    // These hold no text to empty, so clearing one takes its check mark off.
    WndSetRadioCheck(window, 0);
    return TRUE;
  }
  LibSetWindowText(GetParent(window), static_cast<SHORT>(GetDlgCtrlID(window)), "");
  return TRUE;
}

BOOL TevIsValidDateTime(HWND window) {
  if (!HasId(window)) return FALSE;
  char text[kTestedBytes];
  LibFieldText(window, text, sizeof text);
  NUMBER value;
  return FmtTextToDate(window, &value, text, FALSE) ? TRUE : FALSE;
}

BOOL TevIsValidNumber(HWND window) {
  NUMBER value;
  return HasId(window) && ParsedNumber(window, &value);
}

BOOL TevIsValidDecimal(HWND window, LONG precision, LONG scale) {
  NUMBER value;
  if (!HasId(window) || !ParsedNumber(window, &value)) return FALSE;
  NUMBER p, s, cut;
  Tools().fromLong(&p, precision);
  Tools().fromLong(&s, scale);
  // The value passes only when cutting it to the precision and scale changes nothing: 12.345 with
  // scale 2 becomes 12.34, differs and fails. A null result also fails, and is tested before the
  // comparison.
  TevNumberTruncate(value.b, p.b, s.b, cut.b);
  return !Tools().isNull(&cut) && Tools().compare(&cut, &value) == 0;
}

BOOL TevIsValidInteger(HWND window) {
  NUMBER value;
  if (!HasId(window) || !ParsedNumber(window, &value)) return FALSE;
  NUMBER whole;
  TevNumberRound(value.b, whole.b);
  // Only a whole number equals its own rounding: 7 passes, while 3.5 rounds to another value and
  // fails.
  return Tools().compare(&whole, &value) == 0;
}
