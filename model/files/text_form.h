// Entry points of the text form of an application, which the open, save,
// conversion and clipboard operations call; they hand over to the text
// reader and writer.
#pragma once

#include "model/files/app_load.h"

// The three words a read passes: accept-old-version (a lenient second
// read), quiet-about-old-version (no message for a file that can be
// converted), and old-version-found (set by the read).
struct TextReadFlags {
  BOOL acceptOldVersion = FALSE;
  BOOL quietAboutOldVersion = FALSE;
  BOOL oldVersionFound = FALSE;
  // The read is of the application the IDE edits (see text_reader.h).
  BOOL forApplication = FALSE;
};

// Reads the file of `record` (positioned at its start) as text form into
// a new outline; its index, or 0 after a message. The file is consumed:
// the record's handle is -1 afterwards.
LONG AppFileReadTextOnce(HWND owner, AppFileRecord* record, TextReadFlags* flags = nullptr);
// The same, offering to convert a file of an older version while files
// are being opened: after the developer agrees (or with AutoConvert) the
// file is read again leniently and written back in the current version.
LONG AppFileReadText(HWND owner, AppFileRecord* record, BOOL forApplication = FALSE);
// Writes the outline just read from an older text file back over that
// file in the current version; FALSE after a message.
BOOL AppFileConvertTextIncludes(HWND owner, WORD outline, AppFileRecord* record);
// Writes the current outline in text form; 1, or 0 after a message.
BOOL AppFileWriteText(HFILE f, BOOL indented);
// The version of a text-form file from its first bytes: the current file
// version for a current text form, the text's version number for an older
// one, 0 when none.
WORD AppFileTextVersionProbe(const BYTE* text, DWORD length);

// The indented text of the outline a shared block names, in a new
// moveable global block, zero-terminated; 0 without memory. What the
// clipboard hands out as plain text.
HGLOBAL AppFileTextToMemory(HGLOBAL sharedBlock);
// Plain text (a global block, below 64 KB) read as pasted text into a new
// shared block of outline items; 0 when the text makes no items.
HGLOBAL OutlPasteText(HGLOBAL text);
