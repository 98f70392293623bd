// Reading and writing the application's file streams: bytes and characters,
// lines, blocks, the position. A 0, closed or made-up handle writes and
// reads nothing.
#pragma once

#include "model/string_handles.h"

// The next byte, -1 at the end of the file or on an error.
LONG TevFileGetChar(WORD handle);
// The next character (on a multi-byte system a lead byte and its trail
// byte as lead * 256 + trail); FALSE at the end of the file.
BOOL TevFileGetC(WORD handle, LONG* code);
// The byte written, -1 when writing fails; 0 for a 0 handle.
LONG TevFilePutChar(WORD handle, LONG byte);
BOOL TevFilePutC(WORD handle, LONG code);
// The text and a line end (CR LF in the file).
BOOL TevFilePutStr(WORD handle, LPCSTR text);
// One line of at most maximum - 1 bytes (characters on a multi-byte
// system), its line end not kept; FALSE at the end of the file.
BOOL TevFileGetStr(WORD handle, HSTRING* out, LONG maximum);
BOOL LibFileReadLine(WORD handle, HSTRING* out, LONG maximum);
BOOL LibFileReadLineMb(WORD handle, HSTRING* out, LONG maximum);
// Up to count bytes straight from the file into the string; the bytes read,
// -1 on a read error.
LONG TevFileRead(WORD handle, HSTRING* out, LONG count);
// The smaller of count and the string's length (its terminating zero
// counted) straight to the file; the bytes written. Releases the string.
LONG TevFileWrite(WORD handle, HSTRING string, LONG count);
BOOL TevFileSeek(WORD handle, LONG offset, LONG origin);
LONG TevFileTell(WORD handle);
