// The selection of design objects. It lives in the outline: an object is
// selected when its item is marked, and the outline reports every change
// back through FedSelectItem. The designer keeps no list of its own.
#pragma once

#include "platform/user/user.h"

// Modes of FrmSetObjectState.
#define FRM_STATE_REAPPLY 1
#define FRM_STATE_REMARK 2
#define FRM_STATE_FLAG_ONLY 3
#define FRM_STATE_DROP 4
#define FRM_STATE_CHANGE 5

// Sets or clears the selected bit and keeps the handle owner, the
// alignment reference, the handles and the marks in step.
BOOL FrmSetObjectState(HWND object, BOOL selected, int mode);
BOOL FedIsSelected(HWND object);
// A click's selection change, through the host's marks.
void FedSelectObject(HWND object, BOOL exclusive);
// Leaves nothing of the window selected.
void FedSelectWindowAlone(HWND window);
// Ends an open caption edit and the outline's line edit; FALSE when
// either refuses.
BOOL FedEndPendingEdits();
BOOL FedHasMultipleSelection(HWND window, WORD code);
void FedSyncVisibleFlag(HWND object, BOOL visible);
// Whether the object shows its selection mark now.
BOOL FedNeedsSelectionMark(HWND object);
// The union of the rectangles of the objects being selected (screen
// coordinates), empty after FedClearSelectionRect.
void FedGetSelectionRect(RECT* out);
void FedClearSelectionRect();
// Invalidates the band within 5 pixels inside the client edge, where a
// selected container shows its mark.
void FedInvalidateBorderBand(HWND window, BOOL erase);
// Draws that band and its black inner frame.
void FedDrawContainerMark(HWND window, HDC dc);
// Table message 1074 with the selected column flag, while FedSettingColumn
// tells the table's notification that the designer asked.
BOOL FedSetColumnSelected(HWND column, BOOL on);
BOOL FedSettingColumn();
