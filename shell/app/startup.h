// The start-up routine and its parts: strings, preferences, libraries,
// resources, window classes, main windows, the database client and the
// compiler, then the start file as the command line asks.
#pragma once

#include "platform/kernel/wintypes.h"

// The start-up routine; *cmdLine is advanced past the switches. FALSE at
// the first step that fails (the step shows its own message, if any).
BOOL MaiStartup(HINSTANCE previousInstance, LPSTR* cmdLine, int showCommand);
BOOL MaiLoadInterface(HINSTANCE previousInstance, LPSTR cmdLine, int showCommand);
BOOL MaiInitLibraries(HINSTANCE previousInstance);
BOOL MaiRegisterClasses(HINSTANCE previousInstance);
HWND MaiCreateMainWindows();

// Finds the resource, reads it into a shareable, moveable, zero-filled
// global block of its size and leaves the block locked. FALSE when the
// resource is missing, the block cannot be had or the read is short.
BOOL MaiLoadResourceBlock(LPCSTR name, LPCSTR type, HGLOBAL* handle, LPBYTE* pointer, DWORD* size);

// The splash window: 1 shows it (unless a switch or "Showlogo" = 0 says
// not to), 0 destroys it.
void MaiSplash(BOOL show);
extern HWND maiSplashWindow;
void MaiLoadToolAccelerators();
BOOL MaiInsertDrawMenu(HMENU menu);
void MaiScreenMetrics();

// Screen metrics kept at start-up.
extern int maiSystemFontHeight;
extern int maiBorderWidth, maiBorderHeight;

// Pictures the start-up loads for the outline and the designer.
struct MaiPictureSet {
  HCURSOR outline;  // cursor 1
  HCURSOR arrow, ibeam;
  HCURSOR second;   // cursor 2
  HBITMAP bitmaps[13];  // 100, 104-111, 122-124
};
extern MaiPictureSet maiPictures;
