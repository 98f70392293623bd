#include "engine/upper_routines.h"

#include "model/catch_frame.h"
#include "model/routine_table.h"
#include "model/run_state.h"
#include "platform/user/user.h"

namespace {

HWND NoYieldWindow() { return 0; }
BOOL NotYielding() { return FALSE; }
BOOL NoMessages() { return TRUE; }
BOOL NoYieldSwitch(BOOL) { return FALSE; }
void StopFlag() { RunState.stopRequested = TRUE; }
// A stop is the stop flag and a throw to the engine's frame.
BOOL Quit() {
  StopFlag();
  if (RunInCatchFrame()) RunThrow(-1);
  return TRUE;
}
HWND NoWindowMade(HITEM, HWND, const void*) { return 0; }
BOOL Destroy(HWND w) { return IsWindow(w) ? DestroyWindow(w) : FALSE; }
BOOL NoUserWindows() { return FALSE; }
BOOL NoModal(HWND, LONG, BOOL) { return FALSE; }
BOOL Show(HWND w) { return IsWindow(w) ? (ShowWindow(w, SW_SHOW), TRUE) : FALSE; }
BOOL Hide(HWND w) { return IsWindow(w) ? (ShowWindow(w, SW_HIDE), TRUE) : FALSE; }
HWND Focus(HWND w) { return SetFocus(w); }
LONG Send(HWND w, LONG message, LONG wParam, LONG lParam) {
  return static_cast<LONG>(SendMessage(w, static_cast<UINT>(message), static_cast<WPARAM>(wParam), static_cast<LPARAM>(lParam)));
}
HWND Child(HWND w, int id) { return GetDlgItem(w, id); }
HWND ParentNoOwner(HWND w) { return (GetWindowLong(w, GWL_STYLE) & WS_CHILD) ? GetParent(w) : 0; }
BOOL NoRange(HWND, LONG*, LONG*, LONG*, LONG*) { return FALSE; }
BOOL NoWaitCursor(BOOL) { return FALSE; }
BOOL WaitCursorOff() { return FALSE; }
void NoParams(HITEM, LPBYTE, DWORD) {}
HSTRING NoContext(const RunContext*) { return 0; }
LONG NoEvaluation(LPCSTR, LONG*, LONG*, BYTE*, HSTRING*, BYTE*, HWND*, BOOL, LPCSTR) { return 0; }
LONG Unlimited(HWND) { return -1; }
void NoPrintParams() {}

constexpr RunBuiltinRoutines kBuiltinsLeast{
    NoYieldWindow, NotYielding, NoMessages, NoYieldSwitch, NotYielding, StopFlag, Quit,
    NoWindowMade, Destroy, NoUserWindows, NoModal, Show, Hide, Focus, Send, Child, ParentNoOwner, NoRange,
    NoWaitCursor, WaitCursorOff, NoParams, NoContext, NoEvaluation, Unlimited, NoPrintParams};
RunBuiltinRoutines builtins = kBuiltinsLeast;

void NoHandles() {}
// Without the data layer the engine keeps the SQL yield context itself.
HITEM yieldContext = 0;
HITEM KeepYieldContext(HITEM item) {
  HITEM previous = yieldContext;
  yieldContext = item;
  return previous;
}
constexpr RunDataRoutines kDataLeast{NoHandles, KeepYieldContext};
RunDataRoutines data = kDataLeast;

void NoSelection() {}
void SelectNothing(HWND, BOOL) {}
BOOL MayClose(HWND) { return TRUE; }
constexpr RunDesignerRoutines kDesignerLeast{NoSelection, SelectNothing, MayClose};
RunDesignerRoutines designer = kDesignerLeast;

}  // namespace

void RunInstallBuiltinRoutines(const RunBuiltinRoutines* r) {
  const RunBuiltinRoutines& from = r ? *r : kBuiltinsLeast;
  const RunBuiltinRoutines& l = kBuiltinsLeast;
  TakeRoutine(builtins.yieldWindow, from.yieldWindow, l.yieldWindow);
  TakeRoutine(builtins.yieldIsActive, from.yieldIsActive, l.yieldIsActive);
  TakeRoutine(builtins.yieldMessages, from.yieldMessages, l.yieldMessages);
  TakeRoutine(builtins.yieldEnable, from.yieldEnable, l.yieldEnable);
  TakeRoutine(builtins.yieldQueryState, from.yieldQueryState, l.yieldQueryState);
  TakeRoutine(builtins.requestStop, from.requestStop, l.requestStop);
  TakeRoutine(builtins.quit, from.quit, l.quit);
  TakeRoutine(builtins.createWindow, from.createWindow, l.createWindow);
  TakeRoutine(builtins.destroyWindow, from.destroyWindow, l.destroyWindow);
  TakeRoutine(builtins.destroyUserWindows, from.destroyUserWindows, l.destroyUserWindows);
  TakeRoutine(builtins.endModalWindow, from.endModalWindow, l.endModalWindow);
  TakeRoutine(builtins.showWindow, from.showWindow, l.showWindow);
  TakeRoutine(builtins.hideWindow, from.hideWindow, l.hideWindow);
  TakeRoutine(builtins.setFocus, from.setFocus, l.setFocus);
  TakeRoutine(builtins.sendMsg, from.sendMsg, l.sendMsg);
  TakeRoutine(builtins.childById, from.childById, l.childById);
  TakeRoutine(builtins.parentNoOwner, from.parentNoOwner, l.parentNoOwner);
  TakeRoutine(builtins.scrollGetRange, from.scrollGetRange, l.scrollGetRange);
  TakeRoutine(builtins.waitCursor, from.waitCursor, l.waitCursor);
  TakeRoutine(builtins.waitCursorIsOn, from.waitCursorIsOn, l.waitCursorIsOn);
  TakeRoutine(builtins.releaseWindowParams, from.releaseWindowParams, l.releaseWindowParams);
  TakeRoutine(builtins.contextString, from.contextString, l.contextString);
  TakeRoutine(builtins.compileAndEvaluate, from.compileAndEvaluate, l.compileAndEvaluate);
  TakeRoutine(builtins.maxDataLength, from.maxDataLength, l.maxDataLength);
  TakeRoutine(builtins.printDefaults, from.printDefaults, l.printDefaults);
}

void RunInstallDataRoutines(const RunDataRoutines* r) {
  const RunDataRoutines& from = r ? *r : kDataLeast;
  TakeRoutine(data.closeAll, from.closeAll, kDataLeast.closeAll);
  TakeRoutine(data.setYieldContext, from.setYieldContext, kDataLeast.setYieldContext);
}

void RunInstallDesignerRoutines(const RunDesignerRoutines* r) {
  const RunDesignerRoutines& from = r ? *r : kDesignerLeast;
  TakeRoutine(designer.resetSelection, from.resetSelection, kDesignerLeast.resetSelection);
  TakeRoutine(designer.selectItem, from.selectItem, kDesignerLeast.selectItem);
  TakeRoutine(designer.tabOrderQueryClose, from.tabOrderQueryClose, kDesignerLeast.tabOrderQueryClose);
}

const RunBuiltinRoutines& RunBuiltins() { return builtins; }
const RunDataRoutines& RunData() { return data; }
const RunDesignerRoutines& RunDesigner() { return designer; }
