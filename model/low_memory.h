// The low-memory dialog (dialog 21) and the way out when the user gives up.
#pragma once

#include "platform/kernel/wintypes.h"

constexpr int kLowMemoryDialog = 21;
constexpr int kLowMemoryIcon = 1204;

// Answers 1 (Retry), 2 (the second button) or -1 when it cannot be shown.
int MemLowMemoryDialog();
// Stops the running application or leaves to the main loop's top-level
// catch. Returns only when neither is possible; the allocation then fails.
void MemAbandonAfterLowMemory();
// String id of the second button: 2116 "Halt Application" while a running
// application can be stopped, else 2117 "Exit".
UINT MemLowMemoryButtonTextId();

// Set while the dialog is shown; outline views defer their painting then
// and set the pending flag, which the dialog acts on when it closes.
extern BOOL memLowMemoryShowing;
extern BOOL memDeferredRepaintPending;
// Set by the clipboard viewer while it paints.
extern BOOL clipViewerPainting;

struct CATCHBUF;
// Installed by the shell: the modal run of dialog 21 (its answer, or -1),
// the deferred repaint of the outline views, and the main loop's top-level
// catch buffer, to which giving up throws -1 while its Catch runs.
void MemSetLowMemoryDialogRunner(int (*runner)());
void MemSetDeferredRepaint(void (*repaint)());
void MemSetTopLevelCatch(const CATCHBUF* buf);
// Installed by the built-ins: stopping the running application (TevQuit)
// when the user gives up; without it the stop flag is set and the code
// thrown to the engine's frame.
void MemSetApplicationQuit(BOOL (*quit)());
