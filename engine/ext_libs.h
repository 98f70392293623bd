// External libraries that applications load, recorded per outline, and
// the loading and freeing of an application's declared libraries for a
// run: each Library name item under External Functions keeps its module
// handle in its window record from run start to run stop.
#pragma once

#include "model/item.h"
#include "platform/kernel/wintypes.h"

constexpr UINT kErrLibraryNotFound = 3123;  // "Cannot find library or not available: %.40Fs"

// Loads (load TRUE) or frees the libraries of the current outline in
// outline order, up to and excluding stop (0: all). A library that cannot
// be loaded frees those loaded before it, is reported with its name and
// answers FALSE.
BOOL RunLoadLibraries(BOOL load, HITEM stop);
// "kernel.exe" in any case is the platform's kernel, never loaded or
// freed; any other name is loaded without the system's error box. Below 32
// is a failure.
HINSTANCE RunLoadLibrary(LPCSTR name);
HINSTANCE RunLoadLibraryQuiet(LPCSTR name);
void RunFreeLibrary(LPCSTR name, HINSTANCE module);
// Error box id with OK, then a throw of id when a catch frame is on the stack.
void RunErrorThrow(UINT id);
