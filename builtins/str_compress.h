// The compressed form of strings: a 14-byte header ("><", a zero, the
// compressed flag, the word 0xDCF3, the uncompressed length with its
// terminating zero, the data length) and the imploded bytes (4096-byte
// dictionary, binary literals), or the bytes themselves when imploding does
// not make them shorter.
#pragma once

#include <cstddef>
#include <string>

#include "model/string_handles.h"

constexpr size_t kStrPackHeader = 14;
constexpr WORD kStrPackMark = 0xDCF3;
constexpr DWORD kStrPackMaxLength = 100000000;

// The compressed form of bytes (the terminating zero among them); false
// when imploding fails.
bool LibStrPack(const char* bytes, size_t n, std::string* out);
// The bytes a compressed form holds; false for anything that is not a
// whole, undamaged compressed form.
bool LibStrUnpack(const char* bytes, size_t n, std::string* out);

// Replace the string by its compressed form and back; FALSE, leaving the
// string as it was, for a string of no length or one that is not a
// compressed form.
BOOL TevStrCompress(HSTRING* slot);
BOOL TevStrUncompress(HSTRING* slot);
