#include "shell/app/neighbours.h"

#include <cstring>

#include "model/item_nav.h"
#include "model/outline.h"
#include "platform/commdlg/commdlg.h"
#include "platform/kernel/resource.h"
#include "platform/kernel/strings.h"
#include "platform/user/mdi.h"
#include "platform/user/user.h"
#include "shell/app/outline_frame.h"
#include "shell/app/startup_state.h"
#include "shell/display/display_resources.h"
#include "shell/edc/edc.h"
#include "shell/frame/view_set.h"
#include "shell/icons/item_icons.h"
#include "shell/prefs/prefs.h"
#include "shell/views/outline_view.h"
#include "shell/views/view_state.h"
#include "shell/app/toolbar_config.h"

namespace {

BOOL CreateBrushes() {
  MaiCreateBrushes();
  return TRUE;
}
BOOL GoToNamedItem(LPCSTR name, SHORT type) { return EdcGoToNamedItem(static_cast<WORD>(type), name); }
BOOL LoadItemIcons() {
  OedDeferItemIcons(maiInstance);
  return TRUE;
}


void DestroyAllViews() {
  if (!hwndMdiClient) return;
  while (HWND child = GetWindow(hwndMdiClient, GW_CHILD)) SendMessage(hwndMdiClient, WM_MDIDESTROY, child, 0);
  hwndMainView = 0;
  hwndActiveView = 0;
  // Its item belongs to the outline that is going.
  hItemCurWindow = 0;
}

// The saved set of views, or the main view over the whole outline; views
// restored without a root find it again by their title or close.
void RestoreViews() {
  if (!hwndMdiClient || hwndMainView || !OutlApplicationIndex()) return;
  // The earlier value is put back at the end, so a call made during loading does not end the
  // loading state too soon.
  BOOL loading = loadingApplication;
  loadingApplication = TRUE;
  OedRestoreViews();
  OedDropOrphanViews();
  loadingApplication = loading;
}

void RefreshViews() {
  for (HWND v = hwndMdiClient ? GetWindow(hwndMdiClient, GW_CHILD) : 0; v; v = GetWindow(v, GW_HWNDNEXT))
    InvalidateRect(v, nullptr, TRUE);
}

void UpdateFrameNow() {
  if (hwndOutlineFrame && hwndOutlineFrame != HWND(-1)) UpdateWindow(hwndOutlineFrame);
}

// The path is emptied first, so the dialog opens without a suggested name. The cancel text is not
// used.
BOOL OpenFileDialog(HWND owner, LPCSTR title, LPCSTR filter, LPCSTR, LPSTR path, int size) {
  if (size <= 0) return FALSE;
  path[0] = 0;
  OPENFILENAME ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = filter;
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = path;
  ofn.nMaxFile = static_cast<DWORD>(size);
  ofn.lpstrTitle = title;
  ofn.Flags = OFN_SHAREAWARE | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
  return GetOpenFileName(&ofn);
}

void PrefGetString(UINT id, LPSTR out, int size) { MaiPrefGetString(id, out, size); }

const MaiNeighbourServices kServices = {
    MaiPrefsLoad,           MaiPrefGetInt,          PrefGetString,     EdcSetFrameTitle,
    GoToNamedItem,          CreateBrushes,          MaiDeleteBrushes,  MaiCreateOutlineFonts,
    MaiCreateCustomFonts,   MaiCreateEnhancementFonts, MaiDrawBitmaps, MaiFreeDisplayResources,
    LoadItemIcons,          OedToolBarChooseMetrics,  OedToolBarLoadSets, RestoreViews,
    RefreshViews,           DestroyAllViews,        UpdateFrameNow,    OpenFileDialog,
};

MaiNeighbourServices g_services = kServices;

}  // namespace

MaiNeighbourServices& MaiNeighbours() { return g_services; }
const MaiNeighbourServices& MaiNeighbourDefaults() { return kServices; }
