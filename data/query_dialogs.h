// The dialogs that edit a query table window's column conditions (68) and
// its master/detail links (66), and the choice of its detail tables (67).
// What they ask of the environment around them the shell installs; without
// it they run with DialogBox, remove items directly and offer no variables.
#pragma once

#include "model/item.h"
#include "platform/user/dialogs.h"

constexpr int kQryConditionsDialog = 68;
constexpr int kQryLinksDialog = 66;
constexpr int kQryDetailTablesDialog = 67;

struct QryDialogServices {
  // MaiRunModalDialog: the dialog's answer.
  int (*runModal)(LPCSTR dialogTemplate, HWND owner, DLGPROC proc);
  // An item removed through the environment's change handling (EdcDeleteItem).
  BOOL (*deleteItem)(WORD outline, HITEM item);
  // A deferred repaint of the outline views around the writes.
  void (*beginViewUpdate)(WORD outline);
  void (*endViewUpdate)(WORD outline);
  // The names of variables, windows and parameters that can be bound in
  // the window's scope, each given to add.
  void (*valueNames)(WORD outline, HITEM window, void (*add)(LPCSTR name, void* data), void* data);
  void (*help)(int context);
};

// The table is copied; null restores the defaults.
void QrySetDialogServices(const QryDialogServices* services);

// Dialogs 68 and 66 for the window item; 1 when the edits were stored.
int QryEditConditions(WORD outline, HITEM window);
int QryEditLinks(WORD outline, HITEM window);

BOOL FESDLGFNCOLUMNLINKS(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL FESDLGFNDETAILTABLES(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The controls, for tests.
enum QryDialogControl : int {
  kQryColumns = 6602,
  kQryLinkControl = 6603,
  kQryDetailCombo = 6605,
  kQryValues = 6606,
  kQryNew = 6608,
  kQryDelete = 6610,
  kQryLines = 6611,
  kQryTables = 6612,
  kQryVariable = 6613,
  kQryApply = 6614,
  kQryDetailList = 5001,
  kQryAvailableList = 5002,
  kQryAddOne = 5003,
  kQryRemoveOne = 5004,
  kQryColumnsCaption = 5008,
  kQryColumnTitles = 5009,
  kQryAddAll = 5010,
  kQryRemoveAll = 5011,
};
