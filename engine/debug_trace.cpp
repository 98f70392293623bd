// The debugger's message trace, message names and the (form, id) identity
// of controls.
#include <cstdio>

#include "engine/debug_state.h"
#include "engine/dispatch.h"
#include "model/type_info.h"
#include "platform/kernel/module.h"
#include "platform/kernel/resource.h"
#include "windows/window_identity.h"

namespace {

constexpr UINT kWindowNames = 24000;
constexpr UINT kLanguageWindowNames = 25501;  // WM_CLOSE, WM_TIMER, WM_DROPFILES
constexpr UINT kWindowEventNames = 25600;     // 0x1001-0x1008
constexpr UINT kAppEventNames = 25700;        // 0x2001-0x2035
constexpr UINT kFirstLanguageMessage = 0x1000;

bool Untraced(UINT msg) { return msg == WM_PAINT || msg == WM_CANCELMODE || msg == WM_WINDOWPOSCHANGING; }

bool IsTopLevelWindowType(WORD t) {
  return t == itype::FormWindow || t == itype::TableWindow || t == itype::MDIWindow || t == itype::DialogBox ||
         t == itype::VantorTableWindow;
}

}  // namespace

BOOL DbgMessageName(UINT msg, LPSTR buffer, int size) {
  if (!buffer || size <= 0) return FALSE;
  buffer[0] = 0;
  UINT id = 0;
  BOOL language = TRUE;
  // The string id is the message number plus the base of its range: WM_CLOSE (16) gives 25517,
  // 0x1001 (4097) gives 29697, and WM_PAINT (15), a plain window message, gives 24015. A number
  // outside the ranges, such as 0x3000, keeps id 0 and leaves the buffer empty.
  if (msg == WM_CLOSE || msg == WM_TIMER || msg == WM_DROPFILES) id = msg + kLanguageWindowNames;
  else if (msg >= 0x1001 && msg <= 0x1008) id = msg + kWindowEventNames;
  else if (msg >= 0x2001 && msg <= 0x2035) id = msg + kAppEventNames;
  else if (msg < kFirstLanguageMessage) {
    id = msg + kWindowNames;
    language = FALSE;
  }
  if (id) LoadString(tarn::ProgramInstance(), id, buffer, size);
  return language && msg >= WM_CLOSE;
}

void DbgTraceMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Leaving out the debugger's own windows also ends a recursion: the dispatch to the
  // application's dialog below comes back here while the monitor is on.
  if (!Dbg.monitor || Dbg.stopped || Untraced(msg) || DbgIsDebuggerWindow(hwnd)) return;
  // The message sent on carries only wParam and lParam under its own number, so the receiver has
  // to find the traced window and message in Dbg.
  Dbg.lastTraceWindow = hwnd;
  Dbg.lastTraceMessage = msg;
  if (dbgDebugDialog && IsWindow(dbgDebugDialog)) {
    SendMessage(dbgDebugDialog, TVM_DebugWatchMsgs, wParam, lParam);
    return;
  }
  if (HWND app = DbgWindow()) {
    LRESULT r = 0;
    RunDispatchMessage(app, TVM_DebugWatchMsgs, wParam, lParam, &r);
  }
}

BOOL DbgTracing(DbgTrace trace) { return trace == DbgTrace::Sql ? Dbg.sqlTrace : Dbg.reportTrace; }

void DbgTraceText(DbgTrace trace, LPCSTR what, WORD handle, LONG number, LPCSTR text) {
  if (!DbgTracing(trace) || !DbgHost().traceLine) return;
  char line[300];
  // The precisions bound the line: 20 + 4 + 11 + 200 characters and three tabs make 238 at most,
  // which fits the 300 bytes. Longer text is cut.
  std::snprintf(line, sizeof line, "%.20s\t%.4x\t%ld\t%.200s", what ? what : "", static_cast<unsigned>(handle),
                static_cast<long>(number), text ? text : "");
  // A statement's line ends are blanks in the one-line list.
  for (char* c = line; *c; ++c)
    if (*c == '\r' || *c == '\n') *c = ' ';
  DbgHost().traceLine(line);
}

BOOL DbgGetItemIdentity(HWND hwnd, HWND* owner, WORD* id) {
  *owner = 0;
  *id = 0;
  if (!hwnd || !IsWindow(hwnd)) return FALSE;
  bool child = (GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD) != 0;
  // A form shown as an MDI child also has WS_CHILD, so the style alone does not decide; the item
  // type makes it answer as itself with id 0.
  if (!child || IsTopLevelWindowType(WndGetItemType(hwnd))) {
    *owner = hwnd;
    return TRUE;
  }
  *owner = GetParent(hwnd);
  *id = static_cast<WORD>(GetDlgCtrlID(hwnd));
  return *owner != 0;
}
