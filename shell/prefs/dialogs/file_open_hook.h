// The hook of the environment's Open dialogs: it presses OK at once for a
// name to try, relabels Cancel, sets the check box, accepts an empty name
// when asked, and shows the icon of the file chosen in an icon-file
// template's preview place.
#pragma once

#include "platform/commdlg/commdlg.h"

// What the caller of an Open dialog tells its hook, and what the hook
// gives back.
struct OedFileDialogRecord {
  BOOL openAtOnce = FALSE;        // press OK as soon as the dialog opens (cleared then)
  LPCSTR cancelText = nullptr;    // the Cancel button's text, or null
  LPCSTR checkBoxText = nullptr;  // check box 1040's text, or null to leave it
  BOOL checkBoxState = FALSE;     // in and out
  BOOL acceptsEmptyName = FALSE;  // OK with an empty name ends the dialog
  BOOL emptyName = FALSE;         // out: it did
  DWORD helpContext = 0;
};

// The record of the Open dialog about to run; answers the one it replaces,
// which the caller puts back afterwards.
OedFileDialogRecord* OedSetFileDialogRecord(OedFileDialogRecord* record);

// Control ids the hook knows in the templates.
enum : int {
  kOfdNameEdit = 1152,
  kOfdFileList = 1120,
  kOfdCheckBox = 1040,
  kOfdIconEdit = 3301,
  kOfdIconLabel = 3302,
  kOfdPreview = 3303,
};
// Posted by the hook to draw the preview after the dialog has painted.
constexpr UINT kOfdDrawPreview = 0x300B;

UINT DLGFILEOPENHOOKPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
