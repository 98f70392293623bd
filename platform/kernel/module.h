// Modules: the program itself, the platform's own modules (KERNEL, USER,
// GDI and the rest register their exports here) and shared objects loaded
// with dlopen. A module handle is 32 or above; LoadLibrary's failures are
// the small error codes below.
#pragma once

#include "platform/kernel/wintypes.h"

#include <cstddef>
#include <cstdint>
#include <string>

#define MAKEINTRESOURCE(i) ((LPSTR)(uintptr_t)(WORD)(i))
#define IS_INTRESOURCE(p) ((uintptr_t)(p) <= 0xFFFF)

// LoadLibrary's answers below 32.
#define LL_OUT_OF_MEMORY 0
#define LL_FILE_NOT_FOUND 2
#define LL_PATH_NOT_FOUND 3
#define LL_INVALID_EXE 11
#define LL_INVALID_DLL 20

// One exported function: its name, its ordinal (0: by name only) and its
// address. Functions of any signature are cast to FARPROC.
struct PlatformExport {
  const char* name;
  WORD ordinal;
  FARPROC proc;
};

// A shared object may export this to give its functions ordinals:
//   extern "C" const PlatformExport* TarnExports(size_t* count);
typedef const PlatformExport* (*TARNEXPORTSPROC)(size_t* count);
#define TARN_EXPORTS_SYMBOL "TarnExports"

// A platform module (by its module name, "USER"), a shared object already
// loaded (its usage grows), or a file: the name as a path (native or DOS
// style, case-insensitive fallback), then with ".so" in place of its
// extension, each in the current folder and the Windows directory; a bare
// name without a file is finally left to dlopen's own search.
HINSTANCE LoadLibrary(LPCSTR name);
void FreeLibrary(HINSTANCE module);
// By name (case-insensitive in the export table, exact for dlsym), or by
// ordinal in the low word of a MAKEINTRESOURCE-style value.
FARPROC GetProcAddress(HINSTANCE module, LPCSTR name);
// By module name, with or without an extension, or by file name; NULL
// gives the program's own module.
HMODULE GetModuleHandle(LPCSTR name);
int GetModuleFileName(HINSTANCE module, LPSTR buf, int size);
int GetModuleUsage(HINSTANCE module);

// Procedure instances need no thunks here.
FARPROC MakeProcInstance(FARPROC proc, HINSTANCE instance);
void FreeProcInstance(FARPROC proc);

namespace tarn {

// Any function as a FARPROC (through void(*)(), the cast compilers accept
// silently); callers cast it back to its own type before calling.
template <class R, class... A>
FARPROC AsFarProc(R (*f)(A...)) {
  return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(f));
}
template <class R, class... A>
FARPROC AsFarProc(R (*f)(A..., ...)) {
  return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(f));
}
template <class F>
F FromFarProc(FARPROC p) {
  return reinterpret_cast<F>(reinterpret_cast<void (*)()>(p));
}

// Registers (or extends, when the name is known) a platform module; its
// file name is "<Windows directory>/<NAME>.EXE" unless one is given.
// Answers the module handle. Exports are copied; their names must outlive
// the module.
HMODULE RegisterPlatformModule(const char* name, const PlatformExport* exports, size_t count,
                               const char* file_name = nullptr);

// The program's own module: its resources, the instance WinMain receives.
HINSTANCE ProgramInstance();

// The module name ("USER", "MYLIB"), "" for the program, or false for a
// handle that is no module. Resources are kept by this name.
bool ModuleKey(HINSTANCE module, std::string& key);

// Called just before a library's shared object would be unmapped, with
// its module handle: the window manager drops the classes the library
// registered. TRUE keeps the object mapped, since windows of its classes
// still run its code.
void SetModuleUnloadHook(bool (*hook)(HINSTANCE module));

}  // namespace tarn
