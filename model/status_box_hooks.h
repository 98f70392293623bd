// The shell's status box as the model's long operations reach it. The
// shell installs its routines at start-up; the model never links the
// shell. Without an installed routine each call does nothing: a read then
// runs without a box (creating "succeeds", the pump never cancels).
#pragma once

#include "platform/kernel/wintypes.h"

struct StatusBoxRoutines {
  BOOL (*MaiStatusBoxCreate)(HWND owner);
  void (*MaiStatusBoxSetLine1)(UINT stringId);
  // Sets the progress total and shows the meter.
  void (*MaiStatusBoxShow)(LONG total);
  // 1 advances the position by one; any other value sets it.
  void (*MaiStatusBoxSetProgress)(LONG value);
  // The command the box received (2 for Cancel), or 0.
  int (*MaiStatusBoxPump)();
  void (*MaiStatusBoxDestroy)();
  // The box window, 0 when there is none.
  HWND (*MaiStatusBoxWindow)();
  // TRUE in the unattended build mode (-B): nobody is there to cancel.
  BOOL (*MaiUnattendedBuild)();
  // Line 2 by string id, painted at once (the compile's phase).
  void (*MaiStatusBoxSetLine2)(UINT stringId);
};

// Installs the routines (copied); null uninstalls them all.
void ModelSetStatusBox(const StatusBoxRoutines* routines);

BOOL ModelStatusBoxCreate(HWND owner);
void ModelStatusBoxSetLine1(UINT stringId);
void ModelStatusBoxSetLine2(UINT stringId);
void ModelStatusBoxShow(LONG total);
void ModelStatusBoxSetProgress(LONG value);
int ModelStatusBoxPump();
void ModelStatusBoxDestroy();
HWND ModelStatusBoxWindow();
BOOL ModelUnattendedBuild();
