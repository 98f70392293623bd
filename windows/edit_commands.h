// The edit commands of the window that has the focus, as the designer's
// edit-command engine carries them out (FedEditCommand and
// FedEditCommandState, installed at start-up). With none installed no
// command applies and none is carried out.
#pragma once

#include "platform/user/user.h"

// The program's own OLE edit commands, after the window system's.
#define FED_CMD_INSERT_OBJECT 773
#define FED_CMD_PASTE_FROM 775
#define FED_CMD_PASTE_LINK 776
#define FED_CMD_COPY_TO 777
#define FED_CMD_PASTE_SPECIAL 778

struct WndEditCommandRoutines {
  LONG (*command)(UINT command) = nullptr;  // the answer, 1 in the low word; 0 when nothing took it
  BOOL (*state)(UINT command) = nullptr;    // whether the command applies now
};
// A null record, or null entries, keep the least answers.
void WndInstallEditCommands(const WndEditCommandRoutines* routines);
LONG WndEditCommand(UINT command);
BOOL WndEditCommandState(UINT command);
