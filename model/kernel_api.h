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
#if __has_include("platform/kernel/msgbox.h") && __has_include("platform/kernel/strings.h")
#include "platform/kernel/msgbox.h"
#include "platform/kernel/strings.h"
#define TARN_MODEL_KERNEL_TEXT 1
#else
#define TARN_MODEL_KERNEL_TEXT 0
#include <cstdarg>

#define MB_OK 0x0000
#define MB_OKCANCEL 0x0001
#define MB_ABORTRETRYIGNORE 0x0002
#define MB_YESNOCANCEL 0x0003
#define MB_YESNO 0x0004
#define MB_RETRYCANCEL 0x0005
#define MB_ICONHAND 0x0010
#define MB_ICONSTOP 0x0010
#define MB_ICONQUESTION 0x0020
#define MB_ICONEXCLAMATION 0x0030
#define MB_ICONASTERISK 0x0040
#define MB_SYSTEMMODAL 0x1000
#define MB_TASKMODAL 0x2000
#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style);
int LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int size);
int wvsprintf(LPSTR out, LPCSTR format, va_list args);
int wsprintf(LPSTR out, LPCSTR format, ...);

namespace tarn {
// Test hooks of the stand-in: the answer of the next message boxes (0 keeps
// answering IDOK) and the last box shown.
struct StandinBox {
  HWND owner;
  char text[512];
  char caption[64];
  UINT style;
};
void StandinSetBoxAnswer(int answer);
const StandinBox& StandinLastBox();
int StandinBoxCount();
void StandinSetString(UINT id, LPCSTR text);
}  // namespace tarn
#endif

// Files.
#if __has_include("platform/kernel/file.h")
#include "platform/kernel/file.h"
#define TARN_MODEL_KERNEL_FILE 1
#else
#define TARN_MODEL_KERNEL_FILE 0
#define READ 0
#define WRITE 1
#define READ_WRITE 2
HFILE _lopen(LPCSTR path, int mode);
HFILE _lcreat(LPCSTR path, int attributes);
UINT _lread(HFILE f, LPVOID buffer, UINT count);
UINT _lwrite(HFILE f, LPCVOID buffer, UINT count);
LONG _llseek(HFILE f, LONG offset, int origin);
HFILE _lclose(HFILE f);
#endif
