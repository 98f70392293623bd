// The compression kit as the model uses it: the one work buffer that the
// run-length writer and implode/explode share, and the memory forms that
// the blob store and the string built-ins call.
#pragma once

#include "platform/kernel/wintypes.h"

// 1 when the work buffer (35840 bytes, made at the first need and kept)
// exists.
BOOL KitWorkBufferEnsure();
// The work buffer, or null when it cannot be had.
BYTE* KitWorkBuffer();

// Implodes n bytes (binary, dictionary 4096) into at most room bytes of
// dst. Answers the bytes produced, 0 on failure, and 0 when the result
// would not fit the room (the caller then keeps the data plain).
DWORD KitImplodeMemory(void* dst, DWORD room, const void* src, DWORD n);
// Explodes the stream of n bytes into at most room bytes; 0 on failure,
// also when the stream holds more than the room.
DWORD KitExplodeMemory(void* dst, DWORD room, const void* src, DWORD n);
