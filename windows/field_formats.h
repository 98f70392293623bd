// The Format, Input Mask and country of data fields, columns, spin fields
// and combo boxes in user mode, taken from their items. The built-ins own a
// field's format words and set them through their format setter; the run
// hooks carry it (setFormat) and field_formats_least.cpp stands in for it
// when none is installed.
#pragma once

#include "model/item.h"
#include "platform/user/user.h"

// Extension words of a field's format: the Format (0-9, or a negative
// picture number: -1 the item's own text, below -1 the outline's), the
// country profile (0 the default) and the Input Mask (0 none, negative a
// picture as for the Format).
#define WND_EXT_FORMAT 8
#define WND_EXT_PROFILE 10
#define WND_EXT_INPUT_MASK 20

// The attribute argument of the setter: a predefined format or mask
// carries 0x10000; WND_FORMAT_COUNTRY sets the country profile.
#define WND_FORMAT_PREDEFINED 0x10000UL
#define WND_FORMAT_COUNTRY 1UL

// Applies the item's Format or Input Mask (attribute 113 or 338), and with
// the Format its Country, through the installed setter.
void WndApplyFormat(WORD outline, HITEM item, HWND window, WORD dataType, WORD attribute);

// The least setter: keeps the words above. A predefined format that the
// data type cannot show is refused (FALSE) and the field keeps its format.
BOOL WndSetFieldFormatWords(HWND window, int value, WORD dataType, DWORD attribute);
// The stored Format (113) or Input Mask (338) number; 0 for other attributes.
int WndGetFieldFormat(HWND window, WORD attribute);
WORD WndGetFieldProfile(HWND window);
