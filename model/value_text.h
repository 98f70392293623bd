// Item values as text: formatting an item's records (or a property field)
// for the outline line and the attribute editors, and parsing typed text
// back into records.
//
// Formatted texts (numbers, coordinates, styles, char[n]) lie in the edit
// state's shared value area and picture texts in its picture area; both
// stay valid only until the next formatting call. TEXT values are returned
// in place, valid until the next allocation in the item's segment. Callers
// that need two results copy the first.
#pragma once

#include "model/item.h"

// The value of property propType (0xF00 or the item's type: its own value)
// as text; len gets its length, lines the item's own display lines (0 for a
// field). placeholder asks for the type's placeholder when a TEXT value is
// empty. Never null.
LPCSTR ItemGetValueText(HITEM item, WORD propType, BOOL placeholder, int* len, int* lines);
LPCSTR OutlItemGetValueText(WORD outline, HITEM item, WORD propType, BOOL placeholder, int* len, int* lines);
int ItemGetValueTextLength(HITEM item, BOOL placeholder);
// Copies at most size - 1 characters and a zero; the copied length.
int ItemTextCopy(HITEM item, WORD propType, LPSTR buffer, int size, BOOL placeholder, int* len);
int OutlItemTextCopy(WORD outline, HITEM item, WORD propType, LPSTR buffer, int size, BOOL placeholder, int* len);
// FALSE and an empty buffer for an empty value text.
BOOL ItemValueTextCopy(HITEM item, BOOL placeholder, LPSTR buffer, int size, int* len);
// The value text in a new fixed block of the local heap (0 when none).
HLOCAL ItemTextDupLocal(HITEM item, WORD propType, BOOL placeholder, int* len);
// Label, one blank and the own value text in a new local block.
HLOCAL ItemLineTextDupLocal(HITEM item, BOOL placeholder, int* len);

// Parsing. lines 1..255 becomes the item's own display lines (not for a
// field); addLines hands the change to the ancestors.
BOOL ItemSetDataFromText(HITEM item, WORD propType, LPCSTR text, int lines, BOOL addLines);
BOOL OutlItemSetDataFromText(WORD outline, HITEM item, WORD propType, LPCSTR text, int lines, BOOL addLines);
BOOL ItemSetDataFromTextPlain(HITEM item, WORD propType, LPCSTR text, int lines, BOOL addLines);
// For text from the text form reader: a value that matches no choice of a
// built list is kept as a free value, and a number picture below Formats
// that is not in stored form is converted first.
BOOL ItemSetDataFromTextImported(HITEM item, WORD propType, LPCSTR text, int lines, BOOL addLines);

// The index (from 0, in list order) of the choice that text selects, or
// -1. A free value is parsed into valueBuffer (at least 4 bytes) with its
// kind and size.
int ItemParseEnumValue(int listId, LPCSTR text, LPVOID valueBuffer, BYTE* freeKind, WORD* freeSize, BOOL* isFree);
// The number of the format that text names among those a Format (list 29)
// or an Input Mask (list 64) stores by number, else -1.
int ItemPredefinedFormatByName(int list, LPCSTR text);
// The value of the n-th choice of a list (built list when attached).
WORD ItemChoiceValueAt(int listId, int n);
// INT ("%d", size 2), COORD (form inches, size 4), WINSTYLE (hexadecimal,
// size 4); any other kind succeeds without parsing (size 0).
BOOL ItemParseFreeValue(LPCSTR text, BYTE kind, LPVOID valueBuffer, WORD* size);

// Colour choices to colour values and to cells of the basic palette.
DWORD ItemColorToRgb(WORD code);
int ItemColorToIndex(WORD code);
