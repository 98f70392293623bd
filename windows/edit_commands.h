// The edit commands of the window that has the focus: cut, copy, paste,
// clear and undo (WM_CUT .. WM_UNDO) and the OLE commands of pictures.
#pragma once

#include "platform/user/user.h"

// The program's own OLE edit commands, after the window system's.
#define FED_CMD_INSERT_OBJECT 773
#define FED_CMD_PASTE_FROM 775
#define FED_CMD_PASTE_LINK 776
#define FED_CMD_COPY_TO 777
#define FED_CMD_PASTE_SPECIAL 778

// Carries the command out on the focus window: its answer, 1 in the low
// word; 0 when nothing could take it.
LONG FedEditCommand(WORD command);
// Whether the command applies to the focus window now.
BOOL FedEditCommandState(WORD command);
