// The operations behind the "VBX Properties" dialog: the property view
// filled from the control, the editor that suits the selected property's
// type, and the font, colour and picture choosers. Installed into the
// window layer's dialog by VbxPropEditorInstall.
#pragma once

#include "platform/user/user.h"

// Editors of the value.
#define VBX_EDITOR_TEXT 1
#define VBX_EDITOR_TEXT_CHOOSE 2
#define VBX_EDITOR_LIST 3
#define VBX_SHOW_EVENTS 4
#define VBX_SHOW_PROPERTIES 5

BOOL VbxEditorInit(HWND dialog);
void VbxEditorShow(HWND dialog, int mode);
void VbxEditorSelect(HWND dialog);
void VbxEditorChoose(HWND dialog);
void VbxEditorChooseFont(HWND dialog);
void VbxEditorChoosePicture(HWND dialog);
// The editor shown for the selected property (0 before a selection).
int VbxEditorCurrent(HWND dialog);

void VbxPropEditorInstall();
