/*
 * Customises a running Open dialog from its hook procedure, driven by one record that the caller
 * installs beforehand and swaps back afterwards. Initialisation applies the record and, where the
 * template has a preview placeholder, keeps its rectangle and turns previewing on. After that,
 * commands store the chosen name and invalidate the rectangle, and each paint posts a message that
 * draws the icon. Destroying the dialog resets the preview state, so the next dialog starts
 * without one.
 */
#include "shell/prefs/dialogs/file_open_hook.h"

#include "platform/kernel/module.h"
#include "platform/kernel/strings.h"
#include "platform/user/controls.h"
#include "platform/user/winhelp.h"
#include "shell/loop/help.h"
#include "windows/pic_bitmap.h"

namespace {

constexpr int kPreviewNameBytes = 256;

// Borrowed from the caller; null means no customisation, so each use tests it first.
OedFileDialogRecord* current = nullptr;

// The preview of the dialog that shows one: the file named, where it goes.
struct Preview {
  BOOL shown = FALSE;
  RECT rect{};
  char file[kPreviewNameBytes] = "";
} preview;

void Init(HWND dlg) {
  if (current && current->openAtOnce) {
    // Posted, not sent, so OK is handled only after initialisation has returned.
    PostMessage(dlg, WM_COMMAND, IDOK, 0);
    current->openAtOnce = FALSE;
  }
  if (current && current->cancelText) SetDlgItemText(dlg, IDCANCEL, current->cancelText);
  for (int id : {kOfdIconLabel, kOfdIconEdit})
    if (HWND c = GetDlgItem(dlg, id)) DestroyWindow(c);
  if (HWND box = GetDlgItem(dlg, kOfdCheckBox); box && current && current->checkBoxText) {
    SetWindowText(box, current->checkBoxText);
    CheckDlgButton(dlg, kOfdCheckBox, current->checkBoxState ? 1 : 0);
  }
  if (HWND place = GetDlgItem(dlg, kOfdPreview)) {
    RECT r;
    GetWindowRect(place, &r);
    // Drawing and invalidation use client coordinates: a corner at screen (300, 200) with the
    // client origin at (100, 150) becomes (200, 50).
    POINT a{r.left, r.top}, b{r.right, r.bottom};
    ScreenToClient(dlg, &a);
    ScreenToClient(dlg, &b);
    preview.rect = {a.x, a.y, b.x, b.y};
    preview.shown = TRUE;
    DestroyWindow(place);
  }
}

void DrawPreview(HWND dlg) {
  if (!preview.file[0]) return;
  int w = 0, h = 0;
  HICON icon = PicLoadIconFile(tarn::ProgramInstance(), preview.file, &w, &h);
  if (!icon) return;
  HDC dc = GetDC(dlg);
  DrawIcon(dc, preview.rect.left, preview.rect.top, icon);
  ReleaseDC(dlg, dc);
  DestroyIcon(icon);
}

void ShowFile(HWND dlg, LPCSTR name) {
  // An empty name is stored too: the erase then removes the old icon and DrawPreview draws none.
  lstrcpyn(preview.file, name, sizeof preview.file);
  InvalidateRect(dlg, &preview.rect, TRUE);
}

UINT Command(HWND dlg, WPARAM id, LPARAM lParam) {
  // wParam holds the control id alone; the notification code is the high word of lParam.
  WORD code = HIWORD(static_cast<DWORD>(lParam));
  if (id == IDOK && current && current->acceptsEmptyName) {
    char name[kPreviewNameBytes] = "";
    GetDlgItemText(dlg, kOfdNameEdit, name, sizeof name);
    if (!name[0]) {
      current->emptyName = TRUE;
      EndDialog(dlg, IDOK);
      return 1;  // the dialog has ended; nothing is left to check
    }
    // A name was typed, so the dialog's own OK processing goes on.
    return 0;
  }
  if (id == kOfdCheckBox && code == BN_CLICKED) {
    if (current) current->checkBoxState = IsDlgButtonChecked(dlg, kOfdCheckBox) != 0;
    return preview.shown ? 1 : 0;
  }
  if (!preview.shown) return 0;
  if (id == kOfdFileList && code == LBN_SELCHANGE) {
    HWND list = GetDlgItem(dlg, kOfdFileList);
    LRESULT sel = SendMessage(list, LB_GETCURSEL, 0, 0);
    char name[kPreviewNameBytes] = "";
    // No selection gives a negative index, and a name needs room for its terminator; otherwise the
    // preview is cleared.
    if (sel >= 0 && SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(sel), 0) < kPreviewNameBytes)
      SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(name));
    ShowFile(dlg, name);
  } else if (id == kOfdNameEdit && code == EN_KILLFOCUS) {
    char name[kPreviewNameBytes] = "";
    GetDlgItemText(dlg, kOfdNameEdit, name, sizeof name);
    ShowFile(dlg, name);
  }
  return 0;
}

}  // namespace

OedFileDialogRecord* OedSetFileDialogRecord(OedFileDialogRecord* record) {
  OedFileDialogRecord* previous = current;
  current = record;
  return previous;
}

UINT DLGFILEOPENHOOKPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: Init(dialog); return 1;
    case WM_PAINT:
      // The dialog paints first; the icon goes on top of it.
      if (preview.shown) PostMessage(dialog, kOfdDrawPreview, 0, 0);
      return 0;
    case kOfdDrawPreview: DrawPreview(dialog); return 1;
    case WM_COMMAND: return Command(dialog, wParam, lParam);
    case WM_DESTROY:
      preview = Preview{};
      return 0;
    case kMaiHelpMessage:
      MAIWINHELP(HELP_CONTEXT, current ? static_cast<LPARAM>(current->helpContext) : 0);
      return 1;
    default: return 0;
  }
}
