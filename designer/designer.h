// What the application model and the shell need of the form designer:
// its selection, the tool box, tab order and page marks.
#pragma once

#include "model/designer_routines.h"
#include "model/item.h"
#include "model/selection.h"

// Grid settings, filled from the preferences at start-up.
extern WORD designGridActive;
extern WORD designGridVisible;
extern WORD designGridWidth;
extern WORD designGridHeight;
// Clears the selection before a run.
void FedResetSelection();


BOOL FedAnyOwnWindowOpen();
// Moves the items of the changed entries into their new order.
BOOL FedApplyTabOrder(WORD outline, const FedTabOrderEntry* entries, int count);
// Moves the item behind after (0: first), with its mnemonic labels.
BOOL FedMoveTabItem(WORD outline, HITEM item, HITEM after);
BOOL FedCanAlign(UINT id);
void FedAlign(UINT id);
// The in-place caption edit (designer/caption_edit.h).
void FedBeginCaptionEdit(HWND object, BOOL selectAll);
BOOL FedEndCaptionEdit();
BOOL FedIsDesignTopWindow(HWND window);
// Installs the designer's routines into the window layer and registers
// the tool and colour grid classes.
BOOL FedRegisterPaletteClasses(HINSTANCE instance);
void FedInstallDesigner();
void FedSelectItem(HWND window, BOOL on);
void FedAddToSelectionRect(HWND window);
void FedToolsBoxRefresh(int flag);
void FedSetCurrentTool(WORD type, WORD subTool, BOOL setCursor);
WORD FedCurrentTool();
// The tab-order tool (designer/tab_order.h).
HWND FedShowTabOrderDialog(HWND window, HWND owner, LPCSTR caption);
BOOL FedTabOrderQueryClose(HWND dialog);
void FedUpdatePageMarks(HWND window);
// The edit-command engine of the focus window (designer/edit_commands.cpp),
// installed into the window layer at start-up: the answer, 1 in the low
// word, 0 when nothing could take it; and whether a command applies now.
LONG FedEditCommand(UINT command);
BOOL FedEditCommandState(UINT command);

// The designer's handler of OLE notifications for the objects of a form.
int FedOleNotify(DWORD client, int code, DWORD object);
