// String buffers handed back through receive String parameters.
#pragma once

#include "model/string_handles.h"

BOOL LibStrAllocBuffer(HSTRING* slot, DWORD n, BOOL keep);
BOOL LibStrNewBuffer(HSTRING* slot, LONG n);
// A new string of n bytes of the text (0: all of it) with no reference yet:
// a result handed to the caller needs one (LibStrGiveX).
HSTRING LibStrFromText(LPCSTR text, DWORD n);
// The same for n bytes that lie outside the string heap (a built-in's own
// result), which making the handle cannot move: no copy on the way.
HSTRING LibStrFromOwnBytes(LPCSTR bytes, DWORD n);
// Sets the slot to a new string holding the text; FALSE (the empty string
// in the slot) when it cannot be made.
BOOL LibStrSetText(HSTRING* slot, LPCSTR text, DWORD n);
BOOL TevStrSetBufferLength(HSTRING* slot, LONG n);
// The length of the string's buffer (its terminator counted, and any room
// TevStrSetBufferLength gave it); releases the reference it is given.
LONG TevStrGetBufferLength(HSTRING string);
SHORT LibPassThrough(SHORT value);
BOOL LibStrAddRef(HSTRING string);
BOOL LibStrRelease(HSTRING string);
