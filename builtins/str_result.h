// Results of the string built-ins: a text handed back through a receive
// String or as a new string whose reference the caller takes.
#pragma once

#include <string>

#include "model/string_handles.h"

// Puts the text into the slot and answers count; an empty text, or one
// that cannot be stored, leaves the empty string and answers 0.
LONG LibStrGive(HSTRING* slot, const std::string& text, LONG count);
// The text as a new string with one reference; 0 (the empty string) for an
// empty text or on failure.
HSTRING LibStrGiveX(const std::string& text);
// The bytes of a string handle, its terminating zero not counted (a
// length of 0 or 1 gives none).
std::string LibStrBytes(HSTRING h);
