// What each cell of the Tools box's two grids stands for, and the cell
// pictures.
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

#define FED_POINTER_CELLS 5
#define FED_OBJECT_CELLS 20
#define FED_VANTOR_SUBTOOL 273

struct FedToolCell {
  WORD tool;  // 0: an empty cell
  WORD sub;
};

// The tool of a cell of the pointer grid (pointer = TRUE) or the object grid.
FedToolCell FedCellTool(BOOL pointer, int cell);
// The cell that shows a tool, -1 in neither; *pointer tells which grid.
int FedToolCellOf(WORD tool, WORD sub, BOOL column, BOOL* pointer);
// The program's bitmap of the tool (its id is the tool type), or a drawn
// one: the plain picture on the left, the pressed one on the right.
HBITMAP FedToolCellBitmap(HINSTANCE instance, WORD tool, WORD sub);
