// The layer's format setter: the format words of a field and what follows
// its Format (edit styles, a multi-line field's text colour, a column's
// flags), and the field's private country record.
#include "model/type_info.h"
#include "platform/kernel/global_memory.h"
#include "platform/numlib/country.h"
#include "platform/user/controls.h"
#include "windows/colours.h"
#include "windows/field_formats.h"
#include "windows/prop_block.h"
#include "windows/window_identity.h"

namespace {

enum : WORD { kDateTime = 1, kNumber = 2, kString = 4, kLongString = 6 };
enum : int { kInvisible = 5, kLowerCase = 8, kUpperCase = 9 };

// The table's set-column-flags message and the flags a Format sets.
constexpr UINT kSetColumnFlags = 1074;
constexpr WORD kColHiddenText = 0x0010, kColUpperCase = 0x0400, kColLowerCase = 0x0800;

// Either sign is enough: the item type or the edit style. EditStyles relies on this to pick
// between ES_PASSWORD and the text colour for hiding text.
bool IsMultiLine(HWND window) {
  return WndGetItemType(window) == itype::MultilineText || (GetWindowLong(window, GWL_STYLE) & ES_MULTILINE);
}

// The first message, with 0, clears all three flags, so at most one remains from a Format; the
// second, with 1, sets the new one and is skipped for formats that need none.
void ColumnFlags(HWND column, int format) {
  SendMessage(column, kSetColumnFlags, 0, kColHiddenText | kColUpperCase | kColLowerCase);
  WORD set = format == kInvisible ? kColHiddenText : format == kUpperCase ? kColUpperCase
             : format == kLowerCase ? kColLowerCase : 0;
  if (set) SendMessage(column, kSetColumnFlags, 1, set);
}

// A multi-line field shows Invisible by writing in its background colour.
void MultiLineColour(HWND window, int format) {
  // Acts only on entering or leaving Invisible, so an ordinary text colour survives a change from,
  // say, 0 to 9. The colour replaced on entry is not kept, and leaving gives the default text
  // colour; the background is handed back as read.
  DWORD text = WND_COLOR_DEFAULT, background = WND_COLOR_DEFAULT;
  WndGetItemColors(window, &text, &background);
  if (format == kInvisible && text != WND_COLOR_BACKGROUND)
    FrmSetObjectColors(window, WND_COLOR_BACKGROUND, background, TRUE);
  else if (format != kInvisible && text == WND_COLOR_BACKGROUND)
    FrmSetObjectColors(window, WND_COLOR_DEFAULT, background, TRUE);
}

void EditStyles(HWND window, int format) {
  if (WndGetItemType(window) == itype::TableColumn) {
    ColumnFlags(window, format);
    return;
  }
  bool multi = IsMultiLine(window);
  LONG style = GetWindowLong(window, GWL_STYLE) & ~(ES_UPPERCASE | ES_LOWERCASE);
  if (!multi) style &= ~ES_PASSWORD;
  if (format == kInvisible && !multi) style |= ES_PASSWORD;
  if (format == kLowerCase) style |= ES_LOWERCASE;
  if (format == kUpperCase) style |= ES_UPPERCASE;
  SetWindowLong(window, GWL_STYLE, style);
  if (multi) MultiLineColour(window, format);
}

// Only the data windows keep word 12 as their country record.
bool KeepsFormatData(HWND window) {
  WORD t = WndGetItemType(window);
  return t == itype::Field || t == itype::MultilineText || t == itype::TableColumn || t == itype::SpinField ||
         t == itype::ComboBox;
}

}  // namespace

BOOL WndFormatSuitsType(int format, WORD dataType) {
  static const WORD kDateTimeSet = 1 << 0 | 1 << 2 | 1 << 3 | 1 << 5 | 1 << 7;
  static const WORD kNumberSet = 1 << 0 | 1 << 1 | 1 << 4 | 1 << 5 | 1 << 6;
  static const WORD kStringSet = 1 << 0 | 1 << 5 | 1 << 8 | 1 << 9;
  if (format < 0 || format > 9) return FALSE;
  // A data type outside the four gets an empty set, which refuses even format 0. For Date/Time the
  // set is 0xAD, and 0xAD >> 1 is 0x56, an even number, so Currency is refused.
  WORD set = dataType == kDateTime ? kDateTimeSet : dataType == kNumber ? kNumberSet
             : dataType == kString || dataType == kLongString ? kStringSet : 0;
  return (set >> format) & 1;
}

BOOL WndSetFieldFormatWords(HWND window, int value, WORD dataType, DWORD attribute) {
  if (attribute == WND_FORMAT_COUNTRY) {
    WndSetPropWordAt(window, WND_EXT_PROFILE, static_cast<WORD>(value));
    return TRUE;
  }
  bool predefined = (attribute & WND_FORMAT_PREDEFINED) != 0;
  WORD attr = static_cast<WORD>(attribute & 0xFFFF);
  if (attr == itype::InputMask) {
    // The only predefined mask is none.
    if (predefined && value != 0) return FALSE;
    WndSetPropWordAt(window, WND_EXT_INPUT_MASK, static_cast<WORD>(value));
    return TRUE;
  }
  if (attr != itype::Format) return FALSE;
  if (predefined) {
    // Tested before anything changes, so a refused format leaves styles, flags, colours and the
    // stored word alone.
    if (!WndFormatSuitsType(value, dataType)) return FALSE;
    EditStyles(window, value);
  } else if (static_cast<SHORT>(WndGetPropWordAt(window, WND_EXT_FORMAT)) == kInvisible) {
    EditStyles(window, 0);  // a picture leaves Invisible
  }
  // Written last, since the test for leaving Invisible above needs the previous format.
  WndSetPropWordAt(window, WND_EXT_FORMAT, static_cast<WORD>(value));
  return TRUE;
}

BOOL WndEnsureFormatData(HWND window) {
  if (WndGetPropWordAt(window, WND_EXT_FORMAT_DATA)) return TRUE;
  HGLOBAL h = GlobalAlloc(GHND, COUNTRY_RECORD_SIZE);
  if (!h) return FALSE;
  WndSetPropWordAt(window, WND_EXT_FORMAT_DATA, h);
  // The setter's outcome is learned by reading the word back; on a mismatch the handle is still
  // ours to free, or it would leak.
  if (WndGetPropWordAt(window, WND_EXT_FORMAT_DATA) == h) return TRUE;
  GlobalFree(h);  // the property block could not grow
  return FALSE;
}

void WndFreeFormatData(HWND window) {
  // Windows that do not keep a country record in this word are skipped, so its value is not taken
  // for a handle there.
  if (!WndHasPropBlock(window) || !KeepsFormatData(window)) return;
  if (HGLOBAL h = WndGetPropWordAt(window, WND_EXT_FORMAT_DATA)) {
    GlobalFree(h);
    // Cleared so that a second call finds 0 and does not free the same handle twice.
    WndSetPropWordAt(window, WND_EXT_FORMAT_DATA, 0);
  }
}

LPBYTE WndGetFormatData(HWND window) {
  HGLOBAL h = window && KeepsFormatData(window) ? WndGetPropWordAt(window, WND_EXT_FORMAT_DATA) : 0;
  if (!h) return nullptr;
  // The block never moves: it is never reallocated.
  auto* p = static_cast<LPBYTE>(GlobalLock(h));
  // The caller gets no lock to release; the pointer is good until WndFreeFormatData frees the
  // block.
  GlobalUnlock(h);
  return p;
}
