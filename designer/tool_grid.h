// "TQToolbox": a grid of bitmap cells, one of which may be selected; the
// Tools box shows its tools in two of them.
#pragma once

#include "platform/user/user.h"

#define FED_GRID_ENABLECELL 1025
#define FED_GRID_GETBITMAP 1026
#define FED_GRID_GETSEL 1027
#define FED_GRID_GETDIMS 1028
#define FED_GRID_SIZEFOR 1029
#define FED_GRID_SETBITMAP 1030
#define FED_GRID_SELECT 1031
#define FED_GRID_SETDIMS 1032

// Style: clicking the selected cell deselects it.
#define FED_GRID_TOGGLE 0x0080

// Notification codes of WM_COMMAND to the parent.
#define FED_GRID_SELCHANGE 1

BOOL FedRegisterToolGrid(HINSTANCE instance);
