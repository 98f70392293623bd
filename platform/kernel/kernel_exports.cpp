// The kernel's own exports, by name, for programs that find them through
// GetModuleHandle("KERNEL") and GetProcAddress. The string functions that
// the 16-bit system kept in USER and KEYBOARD are registered there; the
// window manager adds the rest of USER to the same module.
#include "platform/kernel/atoms.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/exec.h"
#include "platform/kernel/file.h"
#include "platform/kernel/global_memory.h"
#include "platform/kernel/module.h"
#include "platform/kernel/profile.h"
#include "platform/kernel/strings.h"
#include "platform/kernel/system.h"
#include "platform/kernel/windows_dir.h"

#include <iterator>

namespace tarn {
// Publishes functions under the names that programs look up at run time. Each table pairs a name
// with a function whose type P() has erased, and RegisterKernelModules() hands the three tables to
// the module registry, one call for each module. The tables themselves are constant, so a new
// export needs only a new row.
void RegisterKernelModules();
}

namespace {
// F is deduced from the argument, so a row needs no cast of its own, but the name must stand for a
// single function: an overloaded one would not compile. The result has lost its signature, and
// whoever looks it up must cast it back to the function's own type before calling.
template <class F>
FARPROC P(F f) {
  return tarn::AsFarProc(f);
}

// Ordinal 0: found by name only.
const PlatformExport kKernel[] = {
    {"FatalExit", 0, P(FatalExit)},
    {"GetVersion", 0, P(GetVersion)},
    {"GetFreeSpace", 0, P(GetFreeSpace)},
    {"GetWinFlags", 0, P(GetWinFlags)},
    {"GetFreeSystemResources", 0, P(GetFreeSystemResources)},
    {"SetSwapAreaSize", 0, P(SetSwapAreaSize)},
    {"SetErrorMode", 0, P(SetErrorMode)},
    {"FatalAppExit", 0, P(FatalAppExit)},
    {"DebugBreak", 0, P(DebugBreak)},
    {"Yield", 0, P(Yield)},
    {"GetTickCount", 0, P(GetTickCount)},
    {"GetCurrentTime", 0, P(GetCurrentTime)},
    {"OpenFile", 0, P(OpenFile)},
    {"_lopen", 0, P(_lopen)},
    {"_lcreat", 0, P(_lcreat)},
    {"_lread", 0, P(_lread)},
    {"_lwrite", 0, P(_lwrite)},
    {"_llseek", 0, P(_llseek)},
    {"_lclose", 0, P(_lclose)},
    {"GetTempFileName", 0, P(GetTempFileName)},
    {"GetWindowsDirectory", 0, P(GetWindowsDirectory)},
    {"GetSystemDirectory", 0, P(GetSystemDirectory)},
    {"GetProfileString", 0, P(GetProfileString)},
    {"GetProfileInt", 0, P(GetProfileInt)},
    {"WriteProfileString", 0, P(WriteProfileString)},
    {"GetPrivateProfileString", 0, P(GetPrivateProfileString)},
    {"GetPrivateProfileInt", 0, P(GetPrivateProfileInt)},
    {"WritePrivateProfileString", 0, P(WritePrivateProfileString)},
    {"AddAtom", 0, P(AddAtom)},
    {"FindAtom", 0, P(FindAtom)},
    {"DeleteAtom", 0, P(DeleteAtom)},
    {"GetAtomName", 0, P(GetAtomName)},
    {"GlobalAddAtom", 0, P(GlobalAddAtom)},
    {"GlobalFindAtom", 0, P(GlobalFindAtom)},
    {"GlobalDeleteAtom", 0, P(GlobalDeleteAtom)},
    {"GlobalGetAtomName", 0, P(GlobalGetAtomName)},
    {"GlobalAlloc", 0, P(GlobalAlloc)},
    {"GlobalReAlloc", 0, P(GlobalReAlloc)},
    {"GlobalLock", 0, P(GlobalLock)},
    {"GlobalUnlock", 0, P(GlobalUnlock)},
    {"GlobalFree", 0, P(GlobalFree)},
    {"GlobalSize", 0, P(GlobalSize)},
    {"LoadLibrary", 0, P(LoadLibrary)},
    {"FreeLibrary", 0, P(FreeLibrary)},
    {"GetProcAddress", 0, P(GetProcAddress)},
    {"GetModuleHandle", 0, P(GetModuleHandle)},
    {"GetModuleFileName", 0, P(GetModuleFileName)},
    {"GetModuleUsage", 0, P(GetModuleUsage)},
    {"MakeProcInstance", 0, P(MakeProcInstance)},
    {"FreeProcInstance", 0, P(FreeProcInstance)},
    {"WinExec", 0, P(WinExec)},
    {"lstrlen", 0, P(lstrlen)},
    {"lstrcpy", 0, P(lstrcpy)},
    {"lstrcpyn", 0, P(lstrcpyn)},
    {"lstrcat", 0, P(lstrcat)},
};

// Nothing checks that a row's string and its function agree, so keep the two the same when adding
// or renaming one.
const PlatformExport kUser[] = {
    {"lstrcmp", 0, P(lstrcmp)},
    {"lstrcmpi", 0, P(lstrcmpi)},
    {"AnsiUpper", 0, P(AnsiUpper)},
    {"AnsiLower", 0, P(AnsiLower)},
    {"AnsiUpperBuff", 0, P(AnsiUpperBuff)},
    {"AnsiLowerBuff", 0, P(AnsiLowerBuff)},
    {"AnsiNext", 0, P(AnsiNext)},
    {"AnsiPrev", 0, P(AnsiPrev)},
    {"IsCharAlpha", 0, P(IsCharAlpha)},
    {"IsCharAlphaNumeric", 0, P(IsCharAlphaNumeric)},
    {"IsCharUpper", 0, P(IsCharUpper)},
    {"IsCharLower", 0, P(IsCharLower)},
    {"wsprintf", 0, P(wsprintf)},
    {"wvsprintf", 0, P(wvsprintf)},
};

// These four convert between the ANSI and OEM character sets, the Buff forms by an explicit
// length.
const PlatformExport kKeyboard[] = {
    {"AnsiToOem", 0, P(AnsiToOem)},
    {"OemToAnsi", 0, P(OemToAnsi)},
    {"AnsiToOemBuff", 0, P(AnsiToOemBuff)},
    {"OemToAnsiBuff", 0, P(OemToAnsiBuff)},
};
}  // namespace

namespace tarn {
// P() is not constexpr, so the tables may be filled only during static initialization. Call this
// after that, not from another file's static object.
void RegisterKernelModules() {
  // The tables have no closing row, so the count must come along. std::size takes it from the
  // array (4 for kKeyboard) and follows when rows are added.
  RegisterPlatformModule("KERNEL", kKernel, std::size(kKernel));
  RegisterPlatformModule("USER", kUser, std::size(kUser));
  RegisterPlatformModule("KEYBOARD", kKeyboard, std::size(kKeyboard));
}
}  // namespace tarn
