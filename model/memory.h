// Memory services of the whole program: the far allocator of small and
// medium blocks, the global allocator that compacts, retries and asks the
// user, chunked huge transfers, the keyed record buffer and formatting.
#pragma once

#include <cstdarg>
#include <cstdio>

#include "model/kernel_api.h"
#include "platform/kernel/wintypes.h"

// Far allocator: blocks under 20000 bytes come from sub-heaps, larger ones
// are global blocks of their own. Results are zeroed; failure is null and
// never shows a message.
constexpr DWORD kMemFarLimit = 20000;
LPVOID MemAllocFar(DWORD size);
void MemFarFree(LPVOID p);
LPVOID MemFarReAlloc(LPVOID p, DWORD size);
DWORD MemFarSize(LPVOID p);
// The header word before a far block: 0xB400 + sub-heap number.
WORD MemFarHeader(LPVOID p);

// Global allocator: compacts and retries, then offers the low-memory dialog.
HGLOBAL MemGlobalAlloc(UINT flags, DWORD size);
// MemGlobalAlloc of a block whose first n bytes are copied from `from`.
HGLOBAL MemGlobalAllocFrom(UINT flags, DWORD size, const void* from, DWORD n);
HGLOBAL MemGlobalReAlloc(HGLOBAL h, DWORD size, UINT flags);

// Huge transfers in chunks of at most 32768 bytes that never cross a 64 KB
// boundary of the memory involved.
void MemHugeCopy(LPVOID dst, LPCVOID src, DWORD count);
LONG MemHugeRead(HFILE f, LPVOID buffer, DWORD count);
LONG MemHugeWrite(HFILE f, LPCVOID buffer, DWORD count);
DWORD MemHugeCrc32(LPCVOID buffer, DWORD count, DWORD crc);
// Size of the next chunk from `offset` into a 64 KB tile.
DWORD MemHugeChunk(DWORD remaining, DWORD offset);

// Keyed record buffer in one growable global block.
LPBYTE MemRecBufCreate(LONG initialSize);
BOOL MemRecBufAppend(LPBYTE& buf, DWORD key, WORD value, LPCVOID data, WORD length);
LPBYTE MemRecBufFind(LPBYTE buf, DWORD key, WORD* value, BOOL sorted);
void MemRecBufReset(LPBYTE buf);
void MemRecBufFree(LPBYTE buf);

// Formatting with the platform's wsprintf rules; formats are at most 127
// characters. The destination holds `size` bytes.
int FmtToBuffer(LPSTR dst, int size, LPCSTR format, ...);
int FmtToBufferV(LPSTR dst, int size, LPCSTR format, va_list args);
int FmtToStream(std::FILE* stream, LPCSTR format, ...);

// Temporary buffers of the model.
inline LPVOID OutlMemAlloc(DWORD size) { return MemAllocFar(size); }
inline LPVOID OutlMemReAlloc(LPVOID p, DWORD size) { return MemFarReAlloc(p, size); }
inline void OutlMemFree(LPVOID p) { MemFarFree(p); }
