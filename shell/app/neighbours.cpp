#include "shell/app/neighbours.h"

#include <cstdlib>
#include <cstring>

#include "platform/kernel/profile.h"
#include "platform/kernel/strings.h"
#include "platform/user/user.h"
#include "shell/app/outline_frame.h"
#include "shell/app/startup_state.h"

namespace {

// The keys the start-up reads, with their defaults, until the preferences
// library answers for them.
struct Key {
  UINT id;
  const char* name;
  const char* def;
};
const Key kKeys[] = {
    {kPrefNewApp, "NewApp", "newapp.app"},
    {kPrefSlowAnimateInterval, "SlowAnimateInterval", "1.0"},
    {kPrefRunExtension, "RunExtension", "run"},
    {kPrefGrid, "Grid", "1"},
    {kPrefGridShow, "GridShow", "1"},
    {kPrefShowStatusBar, "ShowStatusBar", "0"},
    {kPrefShowToolBar, "ShowToolBar", "0"},
    {kPrefDesignScrollBars, "DesignScrollBars", "1"},
    {kPrefShowDesignText, "ShowDesignText", "0"},
    {kPrefOldAccelerators, "OldAccelerators", "1"},
    {kPrefGridWidth, "GridWidth", "2"},
    {kPrefGridHeight, "GridHeight", "2"},
};
const Key* Find(UINT id) {
  for (const Key& k : kKeys)
    if (k.id == id) return &k;
  return nullptr;
}

BOOL PrefsLoad(LPCSTR) { return TRUE; }
int PrefGetInt(UINT id) {
  const Key* k = Find(id);
  if (!k) return 0;
  if (id == kPrefSlowAnimateInterval) {
    char text[32];
    GetProfileString(maiProductName, k->name, k->def, text, sizeof text);
    double seconds = std::atof(text);
    return seconds >= 0 && seconds < 32.768 ? static_cast<int>(seconds * 1000) : 1000;
  }
  return static_cast<int>(GetProfileInt(maiProductName, k->name, std::atoi(k->def)));
}
void PrefGetString(UINT id, LPSTR out, int size) {
  const Key* k = Find(id);
  if (size <= 0) return;
  if (!k) {
    out[0] = 0;
    return;
  }
  GetProfileString(maiProductName, k->name, k->def, out, size);
}

void SetFrameTitle() {
  if (!hwndOutlineFrame || hwndOutlineFrame == HWND(-1)) return;
  char title[200];
  wsprintf(title, "%s - %s", maiProductName, oedCurrentFileName[0] ? oedCurrentFileName : maiUntitledName);
  SetWindowText(hwndOutlineFrame, title);
}
BOOL GoToNamedItem(LPCSTR, SHORT) { return FALSE; }
BOOL Yes() { return TRUE; }
BOOL YesFlag(BOOL) { return TRUE; }
void Nothing() {}
BOOL NoDialog(HWND, LPCSTR, LPCSTR, LPCSTR, LPSTR path, int size) {
  if (size > 0) path[0] = 0;
  return FALSE;
}

const MaiNeighbourServices kStandIns = {
    PrefsLoad, PrefGetInt,  PrefGetString, SetFrameTitle, GoToNamedItem, Yes,     Nothing, YesFlag,
    Yes,       YesFlag,     YesFlag,       Nothing,       Yes,           Yes,     Yes,     Nothing,
    Nothing,   Nothing,     Nothing,       NoDialog,
};

MaiNeighbourServices g_services = kStandIns;

}  // namespace

MaiNeighbourServices& MaiNeighbours() { return g_services; }
const MaiNeighbourServices& MaiNeighbourStandIns() { return kStandIns; }
