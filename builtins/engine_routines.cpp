/*
 * Fills one record of function pointers with built-ins and hands it to the engine in a single
 * call, so that engine code can reach window handling, yielding, evaluation and print defaults
 * through pointers.
 */
#include "builtins/engine_routines.h"

#include "builtins/dialogs.h"
#include "builtins/evaluate.h"
#include "builtins/field_builtins.h"
#include "builtins/print_builtins.h"
#include "builtins/tev.h"
#include "builtins/window_control.h"
#include "builtins/window_family.h"
#include "builtins/window_params.h"
#include "builtins/yield.h"
#include "engine/upper_routines.h"

void LibInstallEngineRoutines() {
  // The braces zero the record, so a member with no assignment below is null rather than garbage.
  // A new member needs its own line before the install call.
  RunBuiltinRoutines r{};
  r.yieldWindow = LibYieldGetWindow;
  r.yieldIsActive = LibYieldIsActive;
  r.yieldMessages = LibYieldMessages;
  r.yieldEnable = TevYieldEnable;
  r.yieldQueryState = TevYieldQueryState;
  r.requestStop = LibRequestStop;
  r.quit = TevQuit;
  r.createWindow = TevCreateWindow;
  r.destroyWindow = TevDestroyWindow;
  r.destroyUserWindows = LibDestroyUserWindows;
  r.endModalWindow = LibEndModalWindow;
  r.showWindow = TevShowWindow;
  r.hideWindow = TevHideWindow;
  r.setFocus = TevSetFocus;
  r.sendMsg = TevSendMsg;
  r.childById = LibGetChildById;
  r.parentNoOwner = LibParentWindowNoOwner;
  r.scrollGetRange = TevScrollGetRange;
  r.waitCursor = TevWaitCursor;
  r.waitCursorIsOn = LibWaitCursorIsOn;
  r.releaseWindowParams = LibReleaseWindowParams;
  r.contextString = LibContextString;
  r.compileAndEvaluate = TevCompileAndEvaluate;
  r.maxDataLength = TevGetMaxDataLength;
  r.printDefaults = TevPrtSetParmDefaults;
  RunInstallBuiltinRoutines(&r);
}
