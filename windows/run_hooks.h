// What window creation asks of the running application and of the
// environment around it, beyond the host callback slots: the engine
// installs the run-time routines, the shell and the designer the design
// ones. With a routine not installed its caller does without: no actions
// run, no variable is found, nobody is told.
#pragma once

#include "model/item.h"
#include "platform/user/user.h"

struct TblCreateRecord;

// Language messages that creation sends.
#define TVM_Create 0x1001
#define TVM_CreateComplete 0x2038

// The designer's preferences that design windows are made with.
struct WndDesignPrefs {
  BOOL grid;              // objects snap to the grid
  BOOL gridShow;          // the grid is drawn
  BOOL designScrollBars;  // design forms and tables show their scroll bars
  WORD gridWidth;
  WORD gridHeight;
};

struct WndRunHooks {
  // The message to the window's actions (the engine's RunSendToActions).
  LRESULT (*sendToActions)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  // TVM_Create to a form, table or dialog and on to its child windows.
  LRESULT (*dispatchCreate)(HWND window);
  // An application global variable's value by name; FALSE when none.
  BOOL (*globalVarByName)(LPCSTR name, LONG* value);
  // Stores the packed parameter values into the window's instance variables.
  BOOL (*storeParameters)(HWND window, const void* values);
  // A top-level window of the running application came to life.
  void (*topLevelCreated)(HWND window);
  // Design mode: sample texts into the new window (ShowDesignText).
  void (*sampleTexts)(HWND window);
  // Design mode: a design window was made (the outline views are told).
  void (*designWindowCreated)(HWND window);
  // Design mode: the class editor is given every new window, so that it
  // places the sample it waits for and keeps one design sync made again.
  void (*classEditorWindowCreated)(WORD outline, HITEM item, HWND window);
  // Design mode: the outline frame, behind which a design window waits
  // that the developer did not ask to see.
  HWND (*mainWindow)();
  // Design mode: the window is being made at the developer's command (a new
  // window item), so it comes to the front like one asked to be shown.
  BOOL (*creatingAtCommand)();
  // The built-ins' format setter of data fields (field_formats.h).
  BOOL (*setFormat)(HWND window, int value, WORD dataType, DWORD attribute);
  // Lays a window out again from its item's attributes (RunRelayoutWindow).
  void (*relayoutWindow)(HWND window, BOOL relayout);
  // Design mode: the preferences above (without it: no grid, scroll bars shown).
  void (*designPrefs)(WndDesignPrefs* out);
  // The class the class editor shows (ClsEditorCurrentClass), 0 when none.
  HITEM (*clsEditorCurrentClass)();
  // A query table's column descriptors and title slots from its stored query
  // (QryBuildTableRecord); without it a query table cannot be described.
  BOOL (*qryBuildTableRecord)(WORD outline, HITEM item, TblCreateRecord* record, char* titles);
  // Frees what the query put into the record once the table has copied it
  // (RunFreeQueryColumnBlocks).
  void (*qryFreeColumnBlocks)(TblCreateRecord* record);
  // User mode: a new query table's columns take their kinds and pictures
  // from its query (QrySetupRunColumns).
  void (*qrySetupRunColumns)(HWND window, WORD outline, HITEM item);
  // Design mode: a new top-level design window is pinned to the outline
  // frame when the designer pins automatically (left pinned when it is).
  void (*pinDesignWindow)(HWND window);
};

// The preferences, through the hook or their defaults.
WndDesignPrefs WndGetDesignPrefs();

// The table is copied; null installs nothing.
void WndSetRunHooks(const WndRunHooks* hooks);
const WndRunHooks& WndGetRunHooks();
