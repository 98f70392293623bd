// The lines of the text form that the writer makes and the reader takes
// apart: item lines of both forms and hexadecimal data blocks.
//
// A value's continuation lines carry no prefix in the head form, so a
// continuation line that begins with '.' is written with one more '.'
// before it; the reader drops that '.' again and takes every other line
// that begins with '.' as structure. A value can thus never be read back
// as a ".head", ".data", ".winattr" or ".end" line.
#pragma once

#include <string>

#include "platform/kernel/wintypes.h"

// ".head <depth> <mark>  <keyword>[ <value>]" and CR LF.
void TextFormHeadLine(std::string* out, int depth, bool lineChild, const std::string& keyword,
                      const std::string& value);
// depth TABs, the keyword, " <value>" when there is one (its continuation
// lines behind depth + 2 TABs), CR LF.
void TextFormIndentedLine(std::string* out, int depth, const std::string& keyword, const std::string& value);
// The bytes of a data block: 32 to a line headed "\r\nOOOO: ", groups of
// eight apart by one blank.
void TextFormHexBytes(std::string* out, const BYTE* data, DWORD len);

// A head-form continuation line as the writer escapes it, and back: the
// line itself when it does not begin with "..".
std::string TextFormEscapeContinuation(const std::string& line);
// TRUE when a head-form line continues the value before it; *text then
// points past the escape.
BOOL TextFormHeadContinuation(LPCSTR line, LPCSTR* text);
