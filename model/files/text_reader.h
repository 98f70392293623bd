// The reader of the text form (text_writer.h): head or indented form,
// from a file's bytes or from text in memory, into a new outline.
#pragma once

#include "model/item.h"

struct TextReadOptions {
  // Text in memory (a paste): the first line's TABs are the base
  // indentation, no message is ever shown, any error ends the read, and
  // the new items are marked.
  BOOL memory = FALSE;
  HWND owner = 0;
  // No message for a file of an older version that can be converted.
  BOOL quietAboutOldVersion = FALSE;
  // The second read of an older file that the developer agreed to
  // convert: lenient, as every read is while a conversion runs. A lenient
  // read repairs instead of complaining: old keywords get their new types,
  // lines no type takes become Remarks, sections get the fixed children
  // they lack.
  BOOL acceptOldVersion = FALSE;
  // The outline read is the application the IDE edits: its Design-time
  // Settings are applied to the window layer once read.
  BOOL forApplication = FALSE;
};

struct TextReadResult {
  WORD outline = 0;      // the new outline, current; 0 after a failure
  BOOL indented = FALSE; // the form that was read
  DWORD lines = 0;       // lines taken
  BOOL oldVersionFound = FALSE;  // the file is of an older, convertible version
  BOOL cancelled = FALSE;        // Cancel in the status box ended the read
};

// Set while a read runs; the window layer makes no live window updates
// then.
extern BOOL appFileReadingText;

// Reads `length` bytes of text form into a new outline and leaves it
// current; on failure no outline is left behind and the outline that was
// current before is current again. A file read shows the status box
// (status_box_hooks.h): its progress follows the top-level sections, and
// its Cancel ends the read.
// A file (not memory) must begin with an application line: a file
// without items, or whose first item is something else, is refused with
// "Invalid application file specified.".
TextReadResult TextFormRead(const char* data, DWORD length, const TextReadOptions& options);
// The same for an open file from its current position to its end; the
// file is closed in every case.
TextReadResult TextFormReadFile(HFILE f, const TextReadOptions& options);

// The number of a version text: up to four digits or letters from the
// first digit on, one '.' skipped before each, letters counting 10 and up;
// "4.0.22" is 4022 and "30" is 3000.
WORD TextFormVersionNumber(LPCSTR text);
// For a line that begins with "Outline Version -": its version number
// and the current one; TRUE when it is an older version that can be
// converted (3000 up to the current version).
BOOL TextFormVersionOf(LPCSTR text, WORD* fileVersion, WORD* currentVersion);
