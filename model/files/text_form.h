// Entry points of the text form of an application, which the open, save
// and conversion operations call; they hand over to the text reader and
// writer.
#pragma once

#include "model/files/app_load.h"

// Reads the file of `record` (positioned at its start) as text form into
// a new outline; its index, or 0 after a message.
LONG AppFileReadTextOnce(HWND owner, AppFileRecord* record);
// Writes the current outline in text form; 1, or 0 after a message.
BOOL AppFileWriteText(HFILE f, BOOL indented);
// The version of a text-form file from its first bytes: the current file
// version for a current text form, the text's version number for an older
// one, 0 when none.
WORD AppFileTextVersionProbe(const BYTE* text, DWORD length);
