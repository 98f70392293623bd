// The designer's current tool and the tool table services: cursors,
// default and minimum sizes, which sides may change.
#pragma once

#include "platform/user/user.h"

struct FedToolSizes {
  BOOL widthSizable;
  BOOL heightSizable;
  POINT defaultSize;  // pixels
  POINT minimumSize;  // pixels
};

WORD FedCurrentTool();
WORD FedLastObjectTool();
BOOL FedIsObjectToolType(WORD tool);
// The cursor shown over a design window while the tool is current.
HCURSOR FedToolCursor(WORD tool, WORD subTool);
// The cursor while a new object of the type is sized.
WORD FedPlacingCursorId(WORD type);
// Sizes of the type for a form whose font has the character size.
void FedGetToolSizes(WORD type, WORD subTool, const POINT& charSize, FedToolSizes* out);
// The Ctrl + right click cycle of the pointer tools.
void FedCycleTool(HWND window);
// Forgets the tool state (tests, leaving the program).
void FedResetTools();
