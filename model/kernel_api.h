// The kernel services the model calls, in one place. While the kernel's
// headers are not in the tree yet, the Windows 3.x signatures are declared
// here and a small stand-in (kernel_standin.cpp) serves them.
#pragma once

#include "platform/kernel/wintypes.h"

#if __has_include("platform/kernel/global_memory.h")
#include "platform/kernel/global_memory.h"
#define TARN_MODEL_KERNEL_MEMORY 1
#else
#define TARN_MODEL_KERNEL_MEMORY 0

#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_NOCOMPACT 0x0010
#define GMEM_NODISCARD 0x0020
#define GMEM_ZEROINIT 0x0040
#define GMEM_MODIFY 0x0080
#define GMEM_DISCARDABLE 0x0100
#define GMEM_SHARE 0x2000
#define GMEM_DDESHARE 0x2000
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)

HGLOBAL GlobalAlloc(UINT flags, DWORD bytes);
HGLOBAL GlobalReAlloc(HGLOBAL h, DWORD bytes, UINT flags);
HGLOBAL GlobalFree(HGLOBAL h);
LPVOID GlobalLock(HGLOBAL h);
BOOL GlobalUnlock(HGLOBAL h);
DWORD GlobalSize(HGLOBAL h);
DWORD GlobalCompact(DWORD minFree);

namespace tarn {
// Test hook of the stand-in: the next `count` allocations fail.
void StandinFailAllocations(int count);
}
#endif

// Strings, resources and the message box.
#include "platform/kernel/msgbox.h"
#include "platform/kernel/strings.h"

#if __has_include("platform/kernel/resources.h")
#include "platform/kernel/resources.h"
#define TARN_MODEL_KERNEL_RESOURCES 1
#else
#define TARN_MODEL_KERNEL_RESOURCES 0
int LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int size);
namespace tarn {
// Test hook of the stand-in string table.
void StandinSetString(UINT id, LPCSTR text);
}
#endif

// Files.
#include "platform/kernel/file.h"
