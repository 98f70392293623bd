// The application debugger: a stop before a statement is a nested message
// loop inside the statement walker, with the application's windows
// disabled and only the debugger's windows (and a few of the
// environment's) working. The walker's own flags (single step, step over,
// statements held, the debugger window's actions) are RunWalk's.
#pragma once

#include <string>

#include "engine/engine.h"
#include "engine/run_context.h"
#include "platform/user/user.h"

constexpr UINT TVM_DebugWatchMsgs = 0x201E;
constexpr UINT TVM_DebugWatchVars = 0x201F;
constexpr UINT TVM_DebugBreak = 0x2020;
// Posted to the Stack Trace window (refill) and the Watch Variables window
// (evaluate again) when a stop begins.
constexpr UINT kDbgRefreshStack = 1025;
constexpr UINT kDbgReevaluate = 1026;
constexpr UINT kErrNoDialogResources = 2109;

struct DbgStateRecord {
  BOOL resume = FALSE;       // ends the stop loop
  BOOL haltCommand = FALSE;  // the stop ends with a throw
  BOOL stopped = FALSE;      // a stop is in progress
  BOOL openAtNextStop = FALSE;
  HWND appDialog = 0;  // the application's own "DebugDialog"
  HWND watchMsgs = 0, watchVars = 0, stackTrace = 0;
  BOOL monitor = FALSE;  // the Watch Msgs window is open
  BOOL tvmOnly = FALSE;  // its "&TVM_Msgs Only" box
  HWND lastTraceWindow = 0;
  UINT lastTraceMessage = 0;
  RunContext stopContext{};
  const RunContext* stopPointer = nullptr;  // set only while stopped
  BOOL contextSaved = FALSE;                 // a stop has saved stopContext
  std::string lastExpression;
  int x = -32768, y = 0;  // the debug window's place; x -32768: not yet placed
  BOOL sqlTrace = FALSE, reportTrace = FALSE;
  HWND savedSysModal = 0;
};
extern DbgStateRecord Dbg;

// What a stop needs of the environment, installed by the shell. Without
// it a breakpoint does not stop the run.
struct DbgHostServices {
  void (*showItem)(HITEM item) = nullptr;  // OedShowItemInView
  HWND (*mainFrame)() = nullptr;
  HWND (*createDebugWindow)(HWND owner) = nullptr;         // dialog 11, modeless
  HWND (*createAppDialog)(HITEM item, HWND form) = nullptr;  // TevCreateWindow
  void (*setStoppedLook)(HWND window, BOOL stopped) = nullptr;
  HLOCAL (*disableAppWindows)(HWND except, int mode, HLOCAL saved) = nullptr;
  LRESULT (*translateMessage)(MSG* msg) = nullptr;  // MaiTranslateMessage
  BOOL (*appDisable)() = nullptr;                    // TevAppDisable
  BOOL (*appEnable)() = nullptr;
  HWND (*findDialog)() = nullptr;
  void (*errorBox)(UINT id) = nullptr;
  // Opens the built-in debug window now (Immediate with no statement
  // running, command 527).
  void (*showDebugWindow)(HWND owner) = nullptr;
  // Adds a line to the trace of the Watch Msgs window while it is open.
  void (*traceLine)(LPCSTR line) = nullptr;
};
void DbgSetHostServices(const DbgHostServices& services);
const DbgHostServices& DbgHost();

// The debug window in use: the application's dialog when open, else the
// built-in one, else 0.
HWND DbgWindow();

// The commands of a stop.
void DbgContinue();
void DbgStep();
void DbgStepOver();
void DbgHalt();

// The stop loop with the debugger window d; it returns once resumed, or
// when d is gone.
void DbgStopLoop(HWND d);

// hwnd is one of the debug windows, or lies within one up to three
// parents (owners where there is no parent).
BOOL DbgIsDebuggerWindow(HWND hwnd);
// The message's name from the string table; TRUE for a language message.
BOOL DbgMessageName(UINT msg, LPSTR buffer, int size);
// Called by the dispatch while the message monitor is on.
void DbgTraceMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// The traces that the SQL layer and the report driver follow.
enum class DbgTrace { Sql, Report };
// TRUE while the debug window's check box for that trace is on.
BOOL DbgTracing(DbgTrace trace);
// One line of that trace, "what\twindow or handle\tnumber\ttext" as the
// Watch Msgs list shows its columns; nothing while the trace is off.
void DbgTraceText(DbgTrace trace, LPCSTR what, WORD handle, LONG number, LPCSTR text = nullptr);
// A control as (form, id): the window itself with id 0 for top windows and
// MDI windows, else its parent and control id; FALSE for 0 or a dead window.
BOOL DbgGetItemIdentity(HWND hwnd, HWND* owner, WORD* id);

// The stop context while stopped, else null; and the one the last stop
// saved (null before any).
const RunContext* DbgStopContext();
const RunContext* DbgLastStopContext();

// A new run forgets the last one's stop (the watch list stays).
void DbgResetForRun();
