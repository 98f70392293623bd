// The design-time editor of VBX items (the custom-control editor
// protocol): the "VBX Properties" dialog (70) over the holder's control.
// The dialog procedure is the layer's; what its property view shows and
// how a value is chosen are the designer's routines, installed here.
#pragma once

#include <string>

#include "platform/user/user.h"

class VbxControl;

// Control ids of dialog 70.
#define VBXDLG_LABEL 100
#define VBXDLG_EVENTS_LIST 101
#define VBXDLG_VALUE_LIST 103
#define VBXDLG_PROPERTIES 104
#define VBXDLG_VALUE_TEXT 106
#define VBXDLG_CHOOSE 107
#define VBXDLG_EVENTS 108

struct VbxEditorRoutines {
  BOOL (*init)(HWND dialog);           // fills the property view
  void (*show)(HWND dialog, int mode);  // 1-3 the value editors, 4 events, 5 properties
  void (*select)(HWND dialog);          // the selected property's value
  void (*choose)(HWND dialog);          // the "..." button
  void (*end)(HWND dialog);             // the dialog closes
};
void VbxInstallEditorRoutines(const VbxEditorRoutines* routines);

// The control and the item's text of an open dialog 70; null when none.
VbxControl* VbxDialogControl(HWND dialog);
std::string VbxDialogItemText(HWND dialog);

// record: {DWORD size; HGLOBAL data} of the item's saved properties.
// 6 after OK (the record holds the new block), 4 after Cancel, -1 when
// the holder has no control.
struct VbxSavedProps {
  DWORD size;
  HGLOBAL data;
};
int VBXPROPERTYEDITOR(HWND owner, HWND holder, LPCSTR itemText, VbxSavedProps* record);

// The value text and the value list applied to the selected property.
void VbxApplyValueText(HWND dialog, int property);
void VbxApplyValueList(HWND dialog, int property);
