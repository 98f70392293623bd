/*
 * Lists the outline views among the MDI client's children in the combo of a Find or Change dialog,
 * and activates the view chosen there. Each row carries its window handle as item data, so a
 * choice leads back to the window even when two titles are equal. On a refresh the search is reset
 * first if its scope no longer matches the start item, and then the combo of each open dialog is
 * rebuilt.
 */
#include "platform/user/controls.h"
#include "platform/user/messages.h"
#include "platform/user/user.h"
#include "shell/find/find_internal.h"

using namespace edcfind;

namespace {

HWND MdiClient() { return services.mdiClient ? services.mdiClient() : 0; }

void FillViews(HWND dialog) {
  HWND combo = GetDlgItem(dialog, kSearchViewCombo);
  HWND client = MdiClient();
  if (!combo || !client || !services.isOutlineView) return;
  SendMessage(combo, CB_RESETCONTENT, 0, 0);
  HWND active = services.activeView ? services.activeView() : 0;
  for (HWND w = GetWindow(client, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
    if (!services.isOutlineView(w)) continue;
    char title[128];
    GetWindowText(w, title, sizeof title);
    int at = static_cast<int>(SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(title)));
    if (at < 0) continue;
    SendMessage(combo, CB_SETITEMDATA, static_cast<WPARAM>(at), w);
    if (w == active) SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
  }
}

}  // namespace

void OedSearchViewCombo(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    FillViews(dialog);
    return;
  }
  // Here wParam is the control id alone; the notification code is the high word of lParam.
  if (message != WM_COMMAND || wParam != kSearchViewCombo ||
      HIWORD(static_cast<DWORD>(lParam)) != CBN_SELCHANGE)
    return;
  HWND combo = GetDlgItem(dialog, kSearchViewCombo);
  LRESULT at = SendMessage(combo, CB_GETCURSEL, 0, 0);
  if (at < 0) return;
  HWND view = static_cast<HWND>(SendMessage(combo, CB_GETITEMDATA, static_cast<WPARAM>(at), 0));
  HWND client = MdiClient();
  // A view may have closed since the list was filled, so its handle is checked first.
  if (view && IsWindow(view) && client) SendMessage(client, WM_MDIACTIVATE, view, 0);
}

void OedRefreshSearchViews() {
  if ((hwndFindDialog || hwndChangeDialog) && EdcSearchScope() != edcSearch.startItem) EdcResetSearch();
  if (hwndFindDialog) FillViews(hwndFindDialog);
  if (hwndChangeDialog) FillViews(hwndChangeDialog);
}
