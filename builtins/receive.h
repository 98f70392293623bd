// Receive parameters point into the engine's evaluation frame at whatever
// byte offset the compiler gave the temporary: they are read and written
// as little-endian bytes, never through the typed pointer.
#pragma once

#include "model/string_handles.h"
#include "platform/kernel/bytes.h"

inline HSTRING LibSlotGet(const HSTRING* slot) { return tarn::get32(reinterpret_cast<const BYTE*>(slot)); }
inline void LibSlotPut(HSTRING* slot, HSTRING h) { tarn::put32(reinterpret_cast<BYTE*>(slot), h); }
inline void LibPutLong(LONG* out, LONG v) { tarn::put32(reinterpret_cast<BYTE*>(out), static_cast<DWORD>(v)); }
inline void LibPutHandle(HWND* out, HWND v) { tarn::put16(reinterpret_cast<BYTE*>(out), v); }
