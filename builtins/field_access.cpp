/*
 * Answers what kind of data field a window is and reads or changes its text, length limit and
 * format data. The type checks rest on LibItemType, while text travels through the parent and the
 * control id, so a window lacking either has no reachable text.
 */
#include "builtins/field_access.h"

#include "builtins/geometry.h"
#include "builtins/window_family.h"
#include "windows/tbl_messages.h"
#include "windows/field_formats.h"
#include "windows/prop_block.h"
#include "windows/window_identity.h"

namespace {

constexpr int kDefaultMultilineLength = 1000;
constexpr int kDefaultFieldLength = 100;

bool Live(HWND window) { return window && IsWindow(window); }

}  // namespace

WORD LibItemType(HWND window) {
  if (!Live(window) || !WndIsOwnWindow(window)) return 0;
  if (WORD type = WndGetItemType(window)) return type;
  // A table's own column windows carry no item type: their ids say it.
  HWND parent = GetParent(window);
  // A column is recognised by an id of at least TBL_ColumnId under a table-class parent; other
  // untyped windows give 0.
  return parent && WndIsTableClass(parent) && static_cast<WORD>(GetDlgCtrlID(window)) >= TBL_ColumnId
             ? static_cast<WORD>(itype::TableColumn)
             : static_cast<WORD>(0);
}

BOOL LibIsDataWindow(HWND window) {
  WORD t = LibItemType(window);
  return t == itype::Field || t == itype::MultilineText || t == itype::TableColumn || t == itype::ComboBox || t == itype::SpinField;
}

// Combo boxes are refused here although LibIsDataWindow accepts them. On FALSE the caller's type
// is left unwritten.
BOOL LibGetFieldDataType(HWND window, WORD* type) {
  WORD t = LibItemType(window);
  if (t != itype::Field && t != itype::MultilineText && t != itype::TableColumn && t != itype::SpinField) return FALSE;
  // A column flagged as made at run time counts as String, whatever its stored property says.
  if (t == itype::TableColumn && (SendMessage(window, TBL_QueryColumnFlags, 0, COL_RunTime) & COL_RunTime)) {
    *type = kDataString;
    return TRUE;
  }
  WORD code = WndGetPropWordAt(window, WND_EXT_DATA_TYPE);
  if (code != kDataDateTime && code != kDataNumber && code != kDataString && code != kDataLongString) return FALSE;
  *type = code;
  return TRUE;
}

// The sign matters: a stored 0xFFFF reads as -1, which LibEffectiveMaxLength replaces with 1000
// for multiline text or 100 otherwise. A stored 0 stays 0.
int LibStoredMaxLength(HWND window) { return static_cast<SHORT>(WndGetPropWordAt(window, WND_EXT_MAX_LENGTH)); }

int LibEffectiveMaxLength(HWND window) {
  int stored = LibStoredMaxLength(window);
  if (stored >= 0) return stored;
  return LibItemType(window) == itype::MultilineText ? kDefaultMultilineLength : kDefaultFieldLength;
}

int LibFieldText(HWND window, LPSTR buffer, int size) {
  if (!buffer || size <= 0) return 0;
  // Emptied first, so a window without a parent or id leaves an empty string.
  buffer[0] = 0;
  HWND parent = Live(window) ? GetParent(window) : static_cast<HWND>(0);
  int id = parent ? static_cast<SHORT>(GetDlgCtrlID(window)) : 0;
  if (!id) return 0;
  return static_cast<int>(LibGetItemText(parent, id, buffer, size));
}

BOOL LibFieldSetText(HWND window, LPCSTR text) {
  HWND parent = Live(window) ? GetParent(window) : static_cast<HWND>(0);
  int id = parent ? static_cast<SHORT>(GetDlgCtrlID(window)) : 0;
  if (!id) return FALSE;
  LibSetWindowText(parent, id, text);
  return TRUE;
}

BOOL LibFieldSetTextKeepEdit(HWND window, LPCSTR text) {
  // The edited flag is read before the text is set and put back afterwards; the other flags keep
  // the values they have after the change.
  WORD flags = WndGetPropWord(window, WND_FIX_OBJECT_FLAGS) & WND_OF_EDITED;
  BOOL ok = LibFieldSetText(window, text);
  WORD now = WndGetPropWord(window, WND_FIX_OBJECT_FLAGS) & ~WND_OF_EDITED;
  WndSetPropWord(window, WND_FIX_OBJECT_FLAGS, now | flags);
  return ok;
}

BOOL LibEnsureFormatData(HWND window) { return Live(window) && WndEnsureFormatData(window); }

BOOL LibFreeFormatData(HWND window) {
  if (Live(window)) WndFreeFormatData(window);
  return TRUE;
}
