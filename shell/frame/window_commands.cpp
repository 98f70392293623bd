/*
 * Carries out the frame's commands for tiling, pinning, sample text and scroll bars, and answers
 * two queries about the first marked item. OedWindowCommand switches on the id and offers ids it
 * does not know to the breakpoint, section and arrange handlers in turn, until one returns
 * non-zero; the tool handler gets the rest. Settings with a preference are written to the
 * preference store and the profile together. The tiling flags are plain globals, which saving the
 * view layout turns into one mode word.
 */
#include "shell/frame/window_commands.h"

#include "model/app_record.h"
#include "engine/engine.h"
#include "model/run_state.h"
#include "model/item_labels.h"
#include "model/item_record.h"
#include "platform/kernel/bytes.h"
#include "platform/user/mdi.h"
#include "platform/user/menus.h"
#include "platform/user/user.h"
#include "shell/edc/edc.h"
#include "shell/frame/app_routines.h"
#include "shell/frame/edit_commands.h"
#include "shell/frame/tool_window_handles.h"
#include "shell/prefs/pref_keys.h"
#include "shell/prefs/prefs.h"
#include "shell/views/line_text.h"
#include "shell/views/view_state.h"
#include "windows/window_identity.h"
#include "windows/windows.h"

#include <vector>

BOOL autoTileHorizontal = FALSE;
BOOL autoTileVertical = FALSE;
BOOL autoTileOneView = FALSE;

namespace {

// The display text a query copies: its caller's buffer has no size, so
// the copy stays within a line's longest text.
constexpr int kQueryTextMax = 255;

HWND frame_window() { return hwndMDIClient ? GetParent(hwndMDIClient) : 0; }

// Without a frame or a menu nothing is checked, but the setting itself still changes.
void set_check(UINT id, BOOL on) {
  if (HWND frame = frame_window())
    if (HMENU menu = GetMenu(frame)) CheckMenuItem(menu, id, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
}

// Sets all three flags at once, so that choosing one mode switches the others off.
void set_tiling(BOOL horizontal, BOOL vertical, BOOL oneView) {
  autoTileHorizontal = horizontal;
  autoTileVertical = vertical;
  autoTileOneView = oneView;
}

// A word of the application record toggled, its check mark and WIN.INI.
BOOL toggle_record(UINT id, int offset, UINT pref) {
  if (!RunAppRecord) return FALSE;
  // Any non-zero word counts as on and turns to 0. The new state is also the return value, but
  // FALSE comes back as well when there is no application record.
  BOOL on = tarn::get16(RunAppRecord + offset) ? FALSE : TRUE;
  tarn::put16(RunAppRecord + offset, static_cast<WORD>(on));
  set_check(id, on);
  MaiPrefSetInt(pref, on);
  EdcWriteProfileInt(pref, on);
  return on;
}

constexpr int kPinningNone = 2;

// Order matters when going to None: the windows are unpinned under the old mode, then the mode is
// stored, then the captions are redrawn under the new one. A change between 0 and 1 only stores
// the mode.
void set_pinning(int mode) {
  int old = MaiPrefGetInt(kPrefDesignWindowPinning);
  if (old == mode) return;
  // Pinning does nothing once the mode is None: the windows go first.
  if (mode == kPinningNone) oedAppRoutines.unpinDesignWindows(TRUE);
  MaiPrefSetInt(kPrefDesignWindowPinning, mode);
  EdcWriteProfileInt(kPrefDesignWindowPinning, mode);
  // The push pins appear or disappear from the captions.
  if (mode == kPinningNone || old == kPinningNone) OedApplyPinning();
}

}  // namespace

int OedPinningMode(UINT id) { return static_cast<int>(id) - 862; }

void OedApplyPinning() {
  if (hwndClassEditor && IsWindow(hwndClassEditor)) oedAppRoutines.refreshTitle(hwndClassEditor);
  // The windows are collected before any title is refreshed, because a refresh could change the
  // window order in the middle of the walk.
  std::vector<HWND> windows;
  for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
    if (WndIsOwnWindow(w) && WndIsTopLevelItem(w) && !WndIsRunMode(w)) windows.push_back(w);
  for (HWND w : windows) oedAppRoutines.refreshTitle(w);
}

LRESULT OedWindowCommand(HWND hwnd, UINT id, LPARAM lParam) {
  switch (id) {
    // Switches automatic tiling off and leaves the views where they are.
    case 846: set_tiling(FALSE, FALSE, FALSE); return 1;
    case 845:
      set_tiling(TRUE, FALSE, FALSE);
      SendMessage(hwndMDIClient, WM_MDITILE, MDITILE_HORIZONTAL, 0);
      return 1;
    case 844:
      set_tiling(FALSE, TRUE, FALSE);
      SendMessage(hwndMDIClient, WM_MDITILE, MDITILE_VERTICAL, 0);
      return 1;
    case 811: {
      // One view fills the client: the active one, maximised.
      set_tiling(FALSE, FALSE, TRUE);
      // The active child's handle is in the low word of the answer; 0 means that there is no view
      // to maximise.
      HWND active = hwndMDIClient ? HWND(LOWORD(SendMessage(hwndMDIClient, WM_MDIGETACTIVE, 0, 0))) : 0;
      if (active) SendMessage(hwndMDIClient, WM_MDIMAXIMIZE, WPARAM(active), 0);
      return 1;
    }
    case 862: case 863: case 864: set_pinning(OedPinningMode(id)); return 1;
    case 922:
      // The toggle runs first, as the argument, so the contents are cleared with the new state.
      // During a run nothing changes, yet the command still counts as handled.
      if (!RunState.running) RunClearWindowContents(toggle_record(id, arShowDesignText, kPrefShowDesignText));
      return 1;
    case 512:
      if (!RunState.running) toggle_record(id, arDesignScrollBars, kPrefDesignScrollBars);
      return 1;
    case 681: WndInvalidateItemArea(0); return 1;
    case 890: {
      // The type of the first marked item, 0 when none.
      if (!lParam) return 1;
      HITEM first = FirstMarked();
      tarn::put16(reinterpret_cast<BYTE*>(lParam), first ? ItemGetType(first) : 0);
      return 1;
    }
    case 891: {
      // The caller's buffer must hold 256 bytes, the longest text and its zero. It is emptied
      // first, so no marked item gives an empty string.
      if (!lParam) return 1;
      char* out = reinterpret_cast<char*>(lParam);
      out[0] = 0;
      if (HITEM first = FirstMarked()) {
        int len = 0, level = 0, n = 0;
        BOOL marked = FALSE;
        // Stops at 255 characters in all, whichever piece is being added, which leaves room for
        // the zero; a null text adds nothing.
        auto append = [&](LPCSTR text, int length) {
          for (int i = 0; text && i < length && n < kQueryTextMax; ++i) out[n++] = text[i];
        };
        append(ItemGetLabelText(first, &len, &level, &marked), len);
        int valueLength = 0;
        LPCSTR value = OedLineValueText(first, &valueLength);  // masked for a password
        if (value && valueLength > 0) {
          // The space goes in only between two pieces, so a value without a label starts at the
          // first character.
          if (n) append(" ", 1);
          append(value, valueLength);
        }
        out[n] = 0;
      }
      return 1;
    }
    default:
      if (LRESULT done = OedBreakpointCommand(hwnd, id)) return done;
      if (LRESULT done = OedSectionCommand(id)) return done;
      if (LRESULT done = OedArrangeCommand(id)) return done;
      return OedToolCommand(hwnd, id);
  }
}
