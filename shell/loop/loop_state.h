// What the main loop and its services need from the rest of the shell:
// the accelerator tables the start-up loads and the windows that other
// parts own. The owners set these once (the windows as the address of the
// owner's own variable, so the loop always reads the live value).
#pragma once

#include "platform/kernel/wintypes.h"

struct MSG;

struct MaiAcceleratorTables {
  HACCEL outline = 0;  // "outline"
  HACCEL edito = 0;    // "edito": the line editor
  HACCEL dlg = 0;      // "dlg"
  HACCEL dlgoutl = 0;  // "dlgoutl"
  HACCEL tools = 0;    // "tools" or "oldtools"
  HACCEL clip = 0;     // "clip" or "oldclip"
};
extern MaiAcceleratorTables MaiAccelerators;

struct MaiWindowRefs {
  const HWND* outlineFrame = nullptr;  // 0xFFFF while the frame is destroyed
  const HWND* mdiClient = nullptr;
  const HWND* inPlaceEdit = nullptr;   // the open line editor
  const HWND* toolBox = nullptr;
  const HWND* optionsBox = nullptr;
  const HWND* classEditor = nullptr;
  const HWND* findDialog = nullptr;
  const HWND* watchVariables = nullptr;
  const HWND* watchMessages = nullptr;
  const HWND* callStack = nullptr;
};
extern MaiWindowRefs MaiLoopWindows;

// The help file (string 21004) as the start-up loaded it; null: loaded from
// the string table at each request.
extern const char* MaiHelpFile;

// The running application's side of the translation: the run-time engine's
// and the window layer's services by default; tests put stand-ins here.
struct MaiRunServices {
  LRESULT (*sendToActions)(UINT message, WPARAM wParam, LPARAM lParam);
  BOOL (*translateAppAccel)(MSG* msg);
  BOOL (*menuMnemonic)(LPVOID msg);
  BOOL (*dialogMessage)(HWND window, MSG* msg);
};
extern MaiRunServices MaiRun;

// The live value of a window reference (0 when none is set).
inline HWND MaiWindow(const HWND* ref) { return ref ? *ref : 0; }

// The outline frame value while it is being destroyed.
inline constexpr HWND kMaiFrameGone = 0xFFFF;

// Clears the tables and references and restores the services, as before
// start-up.
void MaiResetLoopState();
