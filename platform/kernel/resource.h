// Resources compiled into the program and the platform's modules by the
// resource compiler (tarn_resources in cmake/Tarn.cmake). Each module owns
// the resources registered under its module name; the program's own are
// registered under "". Layouts of each kind: docs/resources.md.
#pragma once

#include "platform/kernel/module.h"
#include "platform/kernel/wintypes.h"

#include <cstddef>

#define RT_CURSOR MAKEINTRESOURCE(1)
#define RT_BITMAP MAKEINTRESOURCE(2)
#define RT_ICON MAKEINTRESOURCE(3)
#define RT_MENU MAKEINTRESOURCE(4)
#define RT_DIALOG MAKEINTRESOURCE(5)
#define RT_STRING MAKEINTRESOURCE(6)
#define RT_FONTDIR MAKEINTRESOURCE(7)
#define RT_FONT MAKEINTRESOURCE(8)
#define RT_ACCELERATOR MAKEINTRESOURCE(9)
#define RT_RCDATA MAKEINTRESOURCE(10)
#define RT_GROUP_CURSOR MAKEINTRESOURCE(12)
#define RT_GROUP_ICON MAKEINTRESOURCE(14)

// name and type: MAKEINTRESOURCE(id), "#id", or a name (case-insensitive).
HRSRC FindResource(HINSTANCE module, LPCSTR name, LPCSTR type);
// A handle to a writable copy of the bytes, shared by later loads of the
// same resource until as many FreeResource calls; not a global memory
// handle.
HGLOBAL LoadResource(HINSTANCE module, HRSRC res);
void* LockResource(HGLOBAL loaded);
BOOL UnlockResource(HGLOBAL loaded);
// TRUE while other loads still hold the copy, FALSE once it is freed.
BOOL FreeResource(HGLOBAL loaded);
DWORD SizeofResource(HINSTANCE module, HRSRC res);
// A read-only file handle over the resource's bytes, positioned at its
// first byte (positions count from there); close it with _lclose.
HFILE AccessResource(HINSTANCE module, HRSRC res);
// Copies string id (at most size - 1 characters) and answers its length;
// 0 when there is no such string.
int LoadString(HINSTANCE module, UINT id, LPSTR buf, int size);

namespace tarn {

// One compiled resource: the type and the name are a number (name == null)
// or an upper-case name.
struct ResourceEntry {
  const char* type_name;
  WORD type_id;
  const char* name;
  WORD name_id;
  const unsigned char* data;
  DWORD size;
};

// Entries must outlive the program (the compiler makes them static).
void RegisterResources(const char* module, const ResourceEntry* entries, size_t count);

// What a generated file declares to register its table at start-up.
struct ResourceRegistration {
  ResourceRegistration(const char* module, const ResourceEntry* entries, size_t count) {
    RegisterResources(module, entries, count);
  }
};

}  // namespace tarn
