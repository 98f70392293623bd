// The interface of an object server plug-in: a shared object that exports
//   extern "C" BOOL OleRegisterServers(const OleServerHost* host);
// and calls host->registerClass once per server class it serves. The
// plug-in draws through the host's routines, so it links nothing of the
// platform. Its state is its own; the manager keeps only what save writes.
#pragma once

#include "platform/kernel/wintypes.h"

// What a verb did (bits of doVerb's answer; negative: the verb failed).
#define OLE_VERB_CHANGED 1
#define OLE_VERB_CLOSE 2

struct OleServerClass {
  const char* className;    // at most 199 bytes
  const char* description;  // what the Insert Object dialog lists
  const char* const* verbs; // menu names, ended by a null
  // A new object's state; null when none can be made.
  void* (*create)();
  // State rebuilt from what save wrote; null when the bytes are not its own.
  void* (*load)(const BYTE* data, DWORD size);
  // The bytes its state needs; written only when size allows.
  DWORD (*save)(void* state, BYTE* out, DWORD size);
  // Its extent in himetric units.
  void (*extent)(void* state, LONG* width, LONG* height);
  void (*draw)(void* state, HDC dc, const RECT* rect);
  int (*doVerb)(void* state, int verb);
  // Its description for the client; the length.
  int (*describe)(void* state, char* buffer, int size);
  void (*release)(void* state);
  // Messages at or above WM_USER to the object's server window; with it
  // each object of the class has a window, which its "Native" data names
  // (KOOMGETDATA). Null: the class has no window.
  LRESULT (*message)(void* state, UINT message, WPARAM wParam, LPARAM lParam);
};

struct OleServerHost {
  WORD version;  // 2
  BOOL (*registerClass)(const OleServerClass* cls);
  // Drawing for the plug-in's draw routine.
  void (*fillRect)(HDC dc, const RECT* rect, DWORD colour);
  void (*frameRect)(HDC dc, const RECT* rect, DWORD colour);
  void (*drawText)(HDC dc, const RECT* rect, const char* text, DWORD colour);
  // What a server window answers with (version 2): moveable zero-filled
  // global blocks that the asker frees, and clipboard formats by name.
  HGLOBAL (*globalAlloc)(DWORD size);
  void* (*globalLock)(HGLOBAL block);
  void (*globalUnlock)(HGLOBAL block);
  UINT (*clipboardFormat)(const char* name);
};

typedef BOOL (*OLEREGISTERSERVERSPROC)(const OleServerHost* host);
#define OLE_REGISTER_SERVERS_SYMBOL "OleRegisterServers"

// Registers a class directly (the program's own servers, tests); the class
// must outlive the manager's use of it. FALSE for a duplicate class name.
BOOL KOOMREGISTERSERVER(const OleServerClass* cls);
