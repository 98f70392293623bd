// The text of an outline line: its rows, the masked value of password
// items, and whether the developer types the keyword.
#pragma once

#include "model/item.h"
#include "platform/kernel/wintypes.h"

// Where the row that starts at `from` ends (its CR, or the end), and where
// the next row starts: after the CR, and after an LF that follows it.
// Answers FALSE when the row is the last.
BOOL OedNextRow(LPCSTR text, int length, int from, int* rowEnd, int* nextStart);
// The number of rows of a text (1 for an empty one).
int OedTextRows(LPCSTR text, int length);
// The value text as an outline line (and a print of it) shows it: a
// password item's value is masked.
LPCSTR OedLineValueText(HITEM item, int* length);
// Masks a text in place when the item is a password item.
BOOL OedMasksValue(HITEM item);
constexpr char kMaskedValue[] = "********";
// TRUE when the line's keyword is part of the typed text.
BOOL OedLineKeywordTyped(HITEM item);
