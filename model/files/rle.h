// The run-length code of stored segments: groups of one control byte C and
// (C >> 4) literal bytes; a group stands for (C & 0x0F) zero bytes followed
// by its literals. Segments are coded in chunks of kRleChunk bytes, each on
// its own.
#pragma once

#include "platform/kernel/wintypes.h"

constexpr DWORD kRleChunk = 32768;
// The most a chunk of kRleChunk bytes can code to (16 bytes per 15).
constexpr DWORD kRleChunkWorst = 34953;

// Codes n bytes (at most kRleChunk) of src into dst and answers the bytes
// written; dst holds at least n + n / 15 + 1 bytes.
DWORD RleEncode(const BYTE* src, BYTE* dst, DWORD n);

// Decodes whole groups of src (avail bytes) into dst (room bytes). A group
// whose literals are not all in src, or whose output does not fit the room
// left, stops the decoding before its control byte.
void RleDecode(BYTE* dst, DWORD room, const BYTE* src, DWORD avail, DWORD* consumed, DWORD* produced);
