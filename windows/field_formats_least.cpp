// Least form of the built-ins' format setter: the format words of a field
// and the edit styles that follow its Format.
#include "model/type_info.h"
#include "platform/user/controls.h"
#include "windows/field_formats.h"
#include "windows/prop_block.h"
#include "windows/window_identity.h"

namespace {

enum : WORD { kDateTime = 1, kNumber = 2, kString = 4, kLongString = 6 };

// What each data type can show of the predefined formats 0-9.
bool Allowed(int format, WORD dataType) {
  // Bit n admits predefined format n, so these sets are tested by shifting: Number holds 0x73, and
  // 0x73 >> 4 is 7, whose low bit accepts format 4.
  static const WORD kDateTimeSet = 1 << 0 | 1 << 2 | 1 << 3 | 1 << 5 | 1 << 7;
  static const WORD kNumberSet = 1 << 0 | 1 << 1 | 1 << 4 | 1 << 5 | 1 << 6;
  static const WORD kStringSet = 1 << 0 | 1 << 5 | 1 << 8 | 1 << 9;
  // Checked before the shift below, because a negative shift count is undefined.
  if (format < 0 || format > 9) return false;
  WORD set = dataType == kDateTime ? kDateTimeSet : dataType == kNumber ? kNumberSet
             : dataType == kString || dataType == kLongString ? kStringSet : 0;
  return (set >> format) & 1;
}

void EditStyles(HWND window, int format) {
  if (WndGetItemType(window) == itype::TableColumn) return;
  // Both case bits go first, so changing from 8 to 9 never leaves the two set together.
  LONG style = GetWindowLong(window, GWL_STYLE) & ~(ES_UPPERCASE | ES_LOWERCASE);
  if (!(style & ES_MULTILINE)) style &= ~ES_PASSWORD;
  if (format == 5 && !(style & ES_MULTILINE)) style |= ES_PASSWORD;
  if (format == 8) style |= ES_LOWERCASE;
  if (format == 9) style |= ES_UPPERCASE;
  SetWindowLong(window, GWL_STYLE, style);
}

}  // namespace

BOOL WndSetFieldFormatWords(HWND window, int value, WORD dataType, DWORD attribute) {
  if (attribute == WND_FORMAT_COUNTRY) {
    WndSetPropWordAt(window, WND_EXT_PROFILE, static_cast<WORD>(value));
    return TRUE;
  }
  bool predefined = (attribute & WND_FORMAT_PREDEFINED) != 0;
  // Drops the predefined flag: 0x10071 becomes 0x71, the Format attribute 113.
  WORD attr = static_cast<WORD>(attribute & 0xFFFF);
  if (attr == itype::InputMask) {
    // The only predefined mask is none.
    if (predefined && value != 0) return FALSE;
    WndSetPropWordAt(window, WND_EXT_INPUT_MASK, static_cast<WORD>(value));
    return TRUE;
  }
  if (attr != itype::Format) return FALSE;
  if (predefined) {
    // Refusal comes before either write, so styles and format word both stay as they were.
    if (!Allowed(value, dataType)) return FALSE;
    EditStyles(window, value);
  }
  // A picture number keeps its sign through the word: -1 is stored as 0xFFFF and WndGetFieldFormat
  // casts it back to -1.
  WndSetPropWordAt(window, WND_EXT_FORMAT, static_cast<WORD>(value));
  return TRUE;
}
