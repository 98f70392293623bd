// The Watch Msgs window: one line for each message that reaches the
// application's actions while it is open.
#include <cstdio>

#include "engine/debug_state.h"
#include "platform/kernel/msgbox.h"
#include "platform/user/controls.h"
#include "platform/user/dialogs.h"
#include "platform/user/winhelp.h"
#include "shell/debug/debug_windows.h"
#include "shell/loop/help.h"
#include "shell/loop/modeless_list.h"
#include "shell/display/display_resources.h"

namespace {

constexpr UINT kMonitorOn = 99;
constexpr int kHelpContext = 11;
// List box tab stops, in dialog units, for the three tabs of a trace line; LB_SETTABSTOPS below is
// given the count 3 and must change with this array.
constexpr int kTabStops[] = {88, 108, 142};
constexpr int kNameMax = 40;

}  // namespace

// A message without a name is shown by its number in hex, so 0x401 becomes "401". The name is cut
// at 20 characters, while %.4x sets only a minimum: a wider handle prints in full.
std::string DbgTraceLineText(HWND window, UINT msg, WPARAM wParam, LPARAM lParam, BOOL tvmOnly) {
  char name[kNameMax + 1] = "";
  BOOL language = DbgMessageName(msg, name, sizeof name);
  if (tvmOnly && !language) return "";
  if (!name[0]) std::snprintf(name, sizeof name, "%x", msg);
  char line[96];
  std::snprintf(line, sizeof line, "%.20s\t%.4x\t%.4x\t%.8lx", name, static_cast<unsigned>(window),
                static_cast<unsigned>(wParam), static_cast<unsigned long>(static_cast<DWORD>(lParam)));
  return line;
}

void DbgAppendTraceLine(LPCSTR line) {
  HWND list = Dbg.watchMsgs && IsWindow(Dbg.watchMsgs) ? GetDlgItem(Dbg.watchMsgs, kDbgTraceList) : 0;
  if (!list || !line || !*line) return;
  LRESULT at = SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
  // A full list is emptied and the line tried once more; if that fails too, the result is negative
  // and no line is selected.
  if (at == LB_ERRSPACE) {
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    at = SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
  }
  if (at >= 0) SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(at), 0);
}

// Only the parameters are passed in; the window and message must already be in Dbg. A filtered
// message gives an empty text, which DbgAppendTraceLine drops.
void DbgAddTraceLine(WPARAM wParam, LPARAM lParam) {
  std::string line = DbgTraceLineText(Dbg.lastTraceWindow, Dbg.lastTraceMessage, wParam, lParam, Dbg.tvmOnly);
  DbgAppendTraceLine(line.c_str());
}

BOOL DLGFNUSERDEBUGMSGS(HWND d, UINT msg, WPARAM wParam, LPARAM) {
  switch (msg) {
    case WM_INITDIALOG: {
      MaiRegisterModelessDialog(d);
      Dbg.watchMsgs = d;
      HWND list = GetDlgItem(d, kDbgTraceList);
      SendMessage(list, LB_RESETCONTENT, 0, 0);
      CheckDlgButton(d, kDbgTvmOnly, Dbg.tvmOnly ? 1 : 0);
      if (maiDisplay.hfontOutline) SendMessage(list, WM_SETFONT, static_cast<WPARAM>(maiDisplay.hfontOutline), 0);
      SendMessage(list, LB_SETTABSTOPS, 3, reinterpret_cast<LPARAM>(kTabStops));
      // Posted, not set here, so monitoring starts only once the message loop delivers it, after
      // this initialization has returned.
      PostMessage(d, WM_COMMAND, kMonitorOn, 0);
      return TRUE;
    }
    case WM_COMMAND:
      switch (wParam) {
        case kMonitorOn: Dbg.monitor = TRUE; return TRUE;
        case kDbgTvmOnly: Dbg.tvmOnly = IsDlgButtonChecked(d, kDbgTvmOnly) != 0; return TRUE;
        case IDOK:
        case IDCANCEL: DestroyWindow(d); return TRUE;
        default: return FALSE;
      }
    case WM_CLOSE: DestroyWindow(d); return TRUE;
    case WM_DESTROY:
      Dbg.monitor = FALSE;
      // A parent gets WM_DESTROY before its children are destroyed, so the check box can still be
      // read. The next opening restores the choice from Dbg.tvmOnly.
      Dbg.tvmOnly = IsDlgButtonChecked(d, kDbgTvmOnly) != 0;
      if (Dbg.watchMsgs == d) Dbg.watchMsgs = 0;
      MaiUnregisterModelessDialog(d);
      return FALSE;
    case kTvmHelp:
    case kMaiHelpMessage: MAIWINHELP(HELP_CONTEXT, kHelpContext); return TRUE;
    default: return FALSE;
  }
}
