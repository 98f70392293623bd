// The debugger's windows: the Debug dialog (DLGFNUSERDEBUG) and the Watch
// Msgs, Watch Variables and Stack Trace windows it opens.
#pragma once

#include <string>

#include "platform/user/user.h"

BOOL DLGFNUSERDEBUG(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL DLGFNUSERDEBUGMSGS(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL DLGFNUSERDEBUGVARS(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL DLGFNUSERDEBUGSELECT(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL DlgFnUserDebugStack(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);

// Dialog 11 as a modeless dialog owned by the frame, placed where it was
// last; 0 when it cannot be made.
HWND DbgCreateDebugWindow(HWND owner);
void DbgSetStoppedLook(HWND dialog, BOOL stopped);

// A trace line of the remembered message into the Watch Msgs list.
void DbgAddTraceLine(WPARAM wParam, LPARAM lParam);
// A line at the end of the Watch Msgs list (emptied first when full), the
// new line selected; nothing while the window is closed.
void DbgAppendTraceLine(LPCSTR line);
// "%.20s\t%.4x\t%.4x\t%.8lx"; empty when the message is skipped (not a
// language message while only those are shown).
std::string DbgTraceLineText(HWND window, UINT msg, WPARAM wParam, LPARAM lParam, BOOL tvmOnly);

// The Stack Trace's lines: the current statement, then every saved run
// context from the top of the stack.
std::string DbgStackLineText(HITEM statement);

constexpr int kDbgEvalEdit = 1113, kDbgResultEdit = 1105, kDbgContinue = 1101, kDbgHalt = 1102, kDbgStep = 1103,
              kDbgStepOver = 1104, kDbgMessages = 1106, kDbgVariables = 1107, kDbgSqlTrace = 1108,
              kDbgReportTrace = 1109, kDbgStack = 1110, kDbgResultLabel = 1111, kDbgWatchGroup = 1112;
constexpr int kDbgTraceList = 3501, kDbgTvmOnly = 3502;
constexpr int kDbgSelectVars = 3601, kDbgVarsPlace = 3602;
constexpr int kDbgStackList = 4901;
