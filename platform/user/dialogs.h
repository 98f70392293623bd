// Dialog boxes with the Windows 3.x calls: templates from resources or
// memory, the dialog class and DefDlgProc, modal and modeless dialogs,
// keyboard navigation by IsDialogMessage and the item helpers.
#pragma once

#include "platform/kernel/msgbox.h"
#include "platform/user/user.h"

#include <cstddef>
#include <string>
#include <vector>

typedef BOOL (*DLGPROC)(HWND, UINT, WPARAM, LPARAM);

// Dialog styles
#define DS_ABSALIGN 0x01L
#define DS_SYSMODAL 0x02L
#define DS_LOCALEDIT 0x20L
#define DS_SETFONT 0x40L
#define DS_MODALFRAME 0x80L
#define DS_NOIDLEMSG 0x100L

// Dialog messages
#define DM_GETDEFID (WM_USER + 0)
#define DM_SETDEFID (WM_USER + 1)
#define DC_HASDEFID 0x534B

// Window bytes of a dialog window (the class needs DLGWINDOWEXTRA)
#define DWL_MSGRESULT 0
#define DWL_DLGPROC 4
#define DWL_USER 8
#define DLGWINDOWEXTRA 30

// The class atom of dialog windows ("#32770").
#define DIALOG_CLASS_ATOM 32770

// ---- creating ----------------------------------------------------------------
HWND CreateDialog(HINSTANCE inst, LPCSTR name, HWND owner, DLGPROC proc);
HWND CreateDialogParam(HINSTANCE inst, LPCSTR name, HWND owner, DLGPROC proc, LPARAM init);
HWND CreateDialogIndirect(HINSTANCE inst, const void* dialog_template, HWND owner, DLGPROC proc);
HWND CreateDialogIndirectParam(HINSTANCE inst, const void* dialog_template, HWND owner, DLGPROC proc,
                               LPARAM init);
// Modal: the owner is disabled while the dialog runs; answers EndDialog's
// result, -1 when the dialog could not be made.
int DialogBox(HINSTANCE inst, LPCSTR name, HWND owner, DLGPROC proc);
int DialogBoxParam(HINSTANCE inst, LPCSTR name, HWND owner, DLGPROC proc, LPARAM init);
int DialogBoxIndirect(HINSTANCE inst, HGLOBAL dialog_template, HWND owner, DLGPROC proc);
int DialogBoxIndirectParam(HINSTANCE inst, HGLOBAL dialog_template, HWND owner, DLGPROC proc, LPARAM init);
void EndDialog(HWND dlg, int result);
// TRUE when a modal dialog could never be answered: the screen is
// headless, the clock real and no key or mouse input waits (a run without
// a display). A message box with nothing at all waiting then takes its
// default button; a dialog that would wait prints its text and does the
// same.
BOOL NobodyCanAnswer();

LRESULT DefDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
BOOL IsDialogMessage(HWND dlg, MSG* msg);

// ---- items ---------------------------------------------------------------------
void SetDlgItemText(HWND dlg, int id, LPCSTR text);
int GetDlgItemText(HWND dlg, int id, LPSTR buf, int size);
void SetDlgItemInt(HWND dlg, int id, UINT value, BOOL is_signed);
UINT GetDlgItemInt(HWND dlg, int id, BOOL* translated, BOOL is_signed);
void CheckDlgButton(HWND dlg, int id, UINT check);
UINT IsDlgButtonChecked(HWND dlg, int id);
void CheckRadioButton(HWND dlg, int first, int last, int check);
LRESULT SendDlgItemMessage(HWND dlg, int id, UINT msg, WPARAM wp, LPARAM lp);
HWND GetNextDlgTabItem(HWND dlg, HWND ctl, BOOL previous);
HWND GetNextDlgGroupItem(HWND dlg, HWND ctl, BOOL previous);
void MapDialogRect(HWND dlg, RECT* r);
// Directory listings in a dialog's list box or combo box: a path with a
// directory part makes that directory current and leaves only the file
// pattern in `mask` (which must hold at least 4 bytes more than its text);
// the static control `pathId` (0: none) shows the current directory. 0 for
// a directory that is not there. The select forms copy the selected name
// (a directory as "name\", a drive as "x:") and answer TRUE for those.
int DlgDirList(HWND dlg, LPSTR mask, int listId, int pathId, UINT attributes);
int DlgDirListComboBox(HWND dlg, LPSTR mask, int comboId, int pathId, UINT attributes);
BOOL DlgDirSelectEx(HWND dlg, LPSTR out, int size, int listId);
BOOL DlgDirSelectComboBoxEx(HWND dlg, LPSTR out, int size, int comboId);
// Low word: the width of the system font's average character; high word:
// its height.
DWORD GetDialogBaseUnits();

namespace tarn::user {

// A dialog template read into its parts.
struct DialogItem {
  int x = 0, y = 0, cx = 0, cy = 0;
  WORD id = 0;
  DWORD style = 0;
  std::string cls;   // the class name ("Button" for the byte 0x80 ...)
  std::string text;  // empty for an ordinal
  WORD text_ordinal = 0;
  bool text_is_ordinal = false;
};

struct DialogTemplate {
  DWORD style = 0;
  int x = 0, y = 0, cx = 0, cy = 0;
  std::string menu;
  WORD menu_ordinal = 0;
  bool menu_is_ordinal = false;
  std::string cls;
  std::string caption;
  WORD point_size = 0;
  std::string face;
  std::vector<DialogItem> items;
};

// Reads a compiled template of `size` bytes; false when it is cut short.
bool parse_dialog_template(const BYTE* data, size_t size, DialogTemplate& out);

// MessageBox drawn as a modal dialog of the window manager. A box that no
// input can ever answer (tests without an idle hook) answers its default
// button, as the kernel's terminal stand-in does.
int window_message_box(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
// Makes MessageBox use window_message_box, unless a handler (a test's
// answer hook) is set already. The window manager's start-up calls it.
void install_window_message_box();

// Registers the dialog class "#32770" (once); the window manager's
// start-up calls it, so that programs may copy it with GetClassInfo.
void register_dialog_class();

// The dialog a window's procedure chain ends in: true when DefDlgProc keeps
// state for it.
bool is_dialog(HWND hwnd);

}  // namespace tarn::user
