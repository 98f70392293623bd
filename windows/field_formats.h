// The Format, Input Mask and country of data fields, columns, spin fields
// and combo boxes in user mode, taken from their items and changed by the
// format built-ins. A setter installed in the run hooks (setFormat) takes
// the place of the layer's own.
#pragma once

#include "model/item.h"
#include "platform/user/user.h"

// Extension words of a field's format: the Format (0-9, or a negative
// picture number: -1 the item's own text, below -1 the outline's), the
// country profile (0 the default) and the Input Mask (0 none, negative a
// picture as for the Format).
#define WND_EXT_FORMAT 8
#define WND_EXT_PROFILE 10
#define WND_EXT_FORMAT_DATA 12
#define WND_EXT_INPUT_MASK 20

// The attribute argument of the setter: a predefined format or mask
// carries 0x10000; WND_FORMAT_COUNTRY sets the country profile.
#define WND_FORMAT_PREDEFINED 0x10000UL
#define WND_FORMAT_COUNTRY 1UL

// Applies the item's Format or Input Mask (attribute 113 or 338), and with
// the Format its Country, through the installed setter.
void WndApplyFormat(WORD outline, HITEM item, HWND window, WORD dataType, WORD attribute);

// What a Format or Input Mask holds, from its stored choice and text: the
// predefined format (0-19), or -1 when the text names the format. The
// list's empty entry, which every new Format holds, is Unformatted.
int WndStoredFormatChoice(WORD choice, LPCSTR text, BOOL mask);

// Sets a format word through the installed setter, else the layer's own.
BOOL WndSetFieldFormat(HWND window, int value, WORD dataType, DWORD attribute);

// Country profile -1: the field keeps a private country record.
#define WND_PROFILE_PRIVATE 0xFFFF

// The layer's setter: keeps the words above. A predefined format that the
// data type cannot show is refused (FALSE) and the field keeps its format;
// Invisible, Uppercase and Lowercase set the edit styles (a multi-line
// field hides its text by its text colour, a column by its column flags).
BOOL WndSetFieldFormatWords(HWND window, int value, WORD dataType, DWORD attribute);
// Whether the predefined format 0-9 suits a data type (1 Date/Time,
// 2 Number, 4 String, 6 Long String).
BOOL WndFormatSuitsType(int format, WORD dataType);

// The private country record (129 bytes, word 12): made zero-filled when
// missing (FALSE when it cannot be had), freed with the window's property
// block; the record's bytes, null when the field has none.
BOOL WndEnsureFormatData(HWND window);
void WndFreeFormatData(HWND window);
LPBYTE WndGetFormatData(HWND window);
// The stored Format (113) or Input Mask (338) number; 0 for other attributes.
int WndGetFieldFormat(HWND window, WORD attribute);
WORD WndGetFieldProfile(HWND window);
