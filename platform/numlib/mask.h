// Input masks: placeholders for the characters a field takes, literals the
// mask adds. '9' a digit; '#' a digit, blank, '+' or '-'; 'A' a letter;
// 'a' a letter or digit; 'X' any character; '!' any character, shown in
// upper case; '\' makes the next character a literal; every other
// character is a literal.
#pragma once

#include "platform/kernel/wintypes.h"

constexpr int MASK_MAX = 64;        // characters of a mask
constexpr int MASK_MAX_TEXT = 256;  // bytes of a masked edit's text

BOOL MaskIsValid(const char* mask);                                  // 142, 153
int MaskAddedCount(const char* mask);                                // 152
// Puts the literals into a text of field characters (literals already in
// place are taken as they are). FALSE when a character does not fit.
BOOL MaskApply(const char* mask, const char* text, char* out, int size);   // 144
// Takes the literals out of a masked text (a text without them passes
// through). FALSE when a character does not fit its place.
BOOL MaskRemove(const char* mask, const char* text, char* out, int size);  // 143
// TRUE when the text fills every placeholder of the mask.
BOOL MaskIsComplete(const char* mask, const char* text);

// A masked edit control's state for one message. The caller fills the
// window, mask and message, and the edit's text and selection; after the
// call, when handled, it writes text and selection back when changed and
// answers `result`. For a column, the table's cell-text message 1062 is
// handled too: `text` is then what the cell is to hold (the text in
// lParam, masked), for the caller to write into the cell; a text that does
// not fit the mask is not handled.
struct MASKEDIT {
  HWND hwndEdit;
  const char* mask;
  BYTE flag;
  BOOL column;         // a table column's cell editor
  UINT message;
  WPARAM wParam;
  LPARAM lParam;       // WM_SETTEXT, WM_PASTE and 1062: the text (const char*)
  char text[MASK_MAX_TEXT];
  int selStart, selEnd;
  BOOL handled;
  BOOL changed;
  BOOL beep;           // a character the mask refused
  LRESULT result;
};

void MaskEditInit(MASKEDIT* me);                                     // 40
BOOL MaskEditProcess(MASKEDIT* me);                                  // 141: handled
