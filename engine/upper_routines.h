// What the engine asks of the layers above it. The built-in library, the
// data layer and the designer install these routines at start-up; until
// they do the least answers hold: no yield loop runs, no window of the
// run is made or destroyed by the built-ins, nothing is evaluated, fields
// have no maximum length, no SQL handle is open (the SQL yield context is
// kept here) and nothing is selected in the designer.
#pragma once

#include "model/item.h"
#include "model/string_handles.h"

struct RunContext;

struct RunBuiltinRoutines {
  // The yield loop and stops (builtins/yield.h, pause_quit.h).
  HWND (*yieldWindow)();            // LibYieldGetWindow
  BOOL (*yieldIsActive)();          // LibYieldIsActive
  BOOL (*yieldMessages)();          // LibYieldMessages
  BOOL (*yieldEnable)(BOOL on);     // TevYieldEnable
  BOOL (*yieldQueryState)();        // TevYieldQueryState
  void (*requestStop)();            // LibRequestStop
  BOOL (*quit)();                   // TevQuit
  // The windows of the run (builtins/dialogs.h, window_control.h, window_family.h).
  HWND (*createWindow)(HITEM tmpl, HWND parent, const void* params);  // TevCreateWindow
  BOOL (*destroyWindow)(HWND window);                                // TevDestroyWindow
  BOOL (*destroyUserWindows)();                                      // LibDestroyUserWindows
  BOOL (*endModalWindow)(HWND window, LONG result, BOOL alreadyDestroying);  // LibEndModalWindow
  BOOL (*showWindow)(HWND window);                                   // TevShowWindow
  BOOL (*hideWindow)(HWND window);                                   // TevHideWindow
  HWND (*setFocus)(HWND window);                                     // TevSetFocus
  LONG (*sendMsg)(HWND window, LONG message, LONG wParam, LONG lParam);  // TevSendMsg
  HWND (*childById)(HWND window, int id);                            // LibGetChildById
  HWND (*parentNoOwner)(HWND window);                                // LibParentWindowNoOwner
  BOOL (*scrollGetRange)(HWND window, LONG* min, LONG* max, LONG* line, LONG* page);  // TevScrollGetRange
  BOOL (*waitCursor)(BOOL on);                                       // TevWaitCursor
  BOOL (*waitCursorIsOn)();                                          // LibWaitCursorIsOn
  void (*releaseWindowParams)(HITEM tmpl, LPBYTE data, DWORD size);  // LibReleaseWindowParams
  // Texts evaluated as code (builtins/evaluate.h).
  HSTRING (*contextString)(const RunContext* context);  // LibContextString
  LONG (*compileAndEvaluate)(LPCSTR text, LONG* error, LONG* errorPos, BYTE* number, HSTRING* string,
                             BYTE* dateTime, HWND* window, BOOL inhibitErrors, LPCSTR context);  // TevCompileAndEvaluate
  // A field's maximum data length, -1 when unlimited (TevGetMaxDataLength).
  LONG (*maxDataLength)(HWND field);
  // Resets the print parameters to their defaults at run start (TevPrtSetParmDefaults).
  void (*printDefaults)();
};

struct RunDataRoutines {
  void (*closeAll)();                     // DbCloseAll: every SQL handle of the run, at run stop
  HITEM (*setYieldContext)(HITEM item);   // DbSetYieldContext: answers the previous one
};

struct RunDesignerRoutines {
  void (*resetSelection)();               // FedResetSelection, at run start
  void (*selectItem)(HWND window, BOOL on);   // FedSelectItem
  BOOL (*tabOrderQueryClose)(HWND dialog);    // FedTabOrderQueryClose
};

// Each installs its record; null entries (or a null record) keep the least answers.
void RunInstallBuiltinRoutines(const RunBuiltinRoutines* routines);
void RunInstallDataRoutines(const RunDataRoutines* routines);
void RunInstallDesignerRoutines(const RunDesignerRoutines* routines);
const RunBuiltinRoutines& RunBuiltins();
const RunDataRoutines& RunData();
const RunDesignerRoutines& RunDesigner();
