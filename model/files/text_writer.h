// The writer of the text form of an outline: one line per item in outline
// order, its data records as hexadecimal blocks, its Resource Id line and
// its attribute lines. Head form: ".head <depth> <+|->  <keyword> <value>";
// indented form: the depth as leading TABs. docs/text-form.md has the
// format; text_reader.h reads it back.
#pragma once

#include <string>

#include "model/item.h"

// The program-wide choice of form for files: FALSE head form, TRUE
// indented form. The reader sets it to the form it has just read.
extern BOOL SaveTextIndented;

struct TextWriteOptions {
  BOOL indented = FALSE;
  // Clipboard text: keywords are the display labels and items included
  // from libraries are written too.
  BOOL clipboard = FALSE;
};

// The value text of a LIST property that takes its value from the class:
// "Class Default" (string 21442).
constexpr UINT kClassDefaultTextId = 21442;
std::string TextFormClassDefaultText();

// Appends the text form of the current outline to *out.
void TextFormWrite(std::string* out, const TextWriteOptions& options);
// Writes the current outline to a file from its current position, in the
// form SaveTextIndented chooses, and cuts the file there; FALSE when a
// write failed.
BOOL TextFormWriteFile(HFILE f);
