// The environment's Open and Save dialogs: one wrapper each around the
// common dialogs, their hooks (the Save dialog's icon name and preview,
// the Open dialog's icon preview, F1 help, opening at once), and the icon
// file choice that Make Executable offers.
#pragma once

#include "model/files/app_load.h"
#include "platform/commdlg/commdlg.h"
#include "platform/kernel/wintypes.h"

// OedGetOpenFileName flags.
constexpr WORD kOedOpenFile = 0x02;        // open the chosen file for reading (a given name is tried first)
constexpr WORD kOedEmptyNameOk = 0x04;     // an empty name is accepted
constexpr WORD kOedNoChangeDir = 0x08;     // the current folder stays
constexpr WORD kOedInitialDir = 0x10;      // `path` comes in as the initial folder

// The record of one open dialog: the common dialog's own, then ours. At
// most two are open at once (a dialog may open one more).
struct OedFileDialogRecord {
  OPENFILENAME ofn{};
  WORD openAtOnce = 0;          // the Open hook presses OK as it starts
  DWORD helpContext = 0;        // F1 in the dialog
  LPCSTR helpButtonText = nullptr;
  LPCSTR checkBoxText = nullptr;  // the Read Only box's text (none: hidden)
  WORD checkBoxState = 0;
  WORD emptyNameAllowed = 0;
  WORD nameLeftEmpty = 0;       // set by the hook: OK with no name
  LPSTR iconName = nullptr;     // Save dialogs of the icon template
  int iconNameSize = 0;
};

struct OedOpenArgs {
  LPSTR name = nullptr;         // in: the default name; out: the file title
  int nameSize = 0;
  LPSTR path = nullptr;         // out: the full path (in: the initial folder with kOedInitialDir)
  int pathSize = 0;
  HWND owner = 0;
  LPCSTR title = nullptr;
  LPCSTR filters = nullptr;     // pairs of texts, ended by an empty one
  int* filterIndex = nullptr;   // 1-based, in and out
  DWORD helpContext = 0;
  AppFileRecord* opened = nullptr;  // with kOedOpenFile
  LPCSTR cancelText = nullptr;
  LPCSTR templateName = nullptr;    // "FILEOPEN" when none
  LPCSTR checkBoxText = nullptr;
  WORD* checkBoxState = nullptr;
  WORD flags = 0;
};

struct OedSaveArgs {
  LPSTR path = nullptr;         // in: the default name; out: the full path
  int pathSize = 0;
  LPSTR fileTitle = nullptr;    // out, may be null
  int titleSize = 0;
  HWND owner = 0;
  LPCSTR title = nullptr;
  LPCSTR filters = nullptr;
  int* filterIndex = nullptr;
  DWORD helpContext = 0;
  LPCSTR helpButtonText = nullptr;  // shows the Help button, which then chooses an icon
  LPCSTR templateName = nullptr;    // "FILEOPEN" when none
  LPSTR iconName = nullptr;         // in and out (template FILEEXESAVE)
  int iconNameSize = 0;
  LPCSTR checkBoxText = nullptr;
  WORD* checkBoxState = nullptr;
  BOOL noChangeDir = FALSE;
};

// TRUE when a file was chosen (and, with kOedOpenFile, opened). A third
// dialog inside two open ones is refused (FALSE).
BOOL OedGetOpenFileName(const OedOpenArgs& args);
// TRUE when a name was chosen.
BOOL OedGetSaveFileName(const OedSaveArgs& args);

UINT DLGFILEOPENHOOKPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
UINT DLGFILESAVEASHOOKPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The icon file dialog of the Save dialog's Icon button: TRUE with the
// chosen file in `name`.
BOOL OedChooseIconFile(HWND owner, LPSTR name, int size);
// The Icon File text of the first top-level Form Window, Table Window or
// MDI Window that has one; empty when none.
void OedFindIconFile(LPSTR out, int size);

// How many dialogs of these wrappers are open (tests).
int OedOpenFileDialogs();
