// Where an item window goes, how large it is, which styles and which class
// it gets, and the creation record of table windows, all computed from its
// item in the current outline.
#pragma once

#include <vector>

#include "model/item.h"
#include "platform/user/user.h"

struct WndGeometry {
  int x, y, width, height;  // pixels
  BOOL positionNotGiven;
  BOOL sizeNotGiven;
  DWORD style;
  DWORD exStyle;
  BOOL formLike;     // forms, dialog boxes, form tool bars
  BOOL modal;        // Modal and System Modal dialog boxes
  BOOL systemModal;
};

// charSize: the character size for the sizes and for the positions of
// controls; top-level positions use the system font's.
void WndGetItemGeometry(WORD outline, HITEM item, BOOL asMdiChild, WndGeometry* out, const POINT* charSize);
// The class to create (out holds 256 characters); its length, 0 when
// there is none. A custom control whose library loads and whose class
// registers gets the layer's class of it, any other the layer's own
// custom-control class.
int WndGetCreateClassName(WORD outline, HITEM item, BOOL etched, LPSTR out);
// The table creation record of a table item: a moveable global block
// (unlocked), 0 when it cannot be made.
HGLOBAL WndBuildTableRecord(WORD outline, HITEM item, BOOL run);
// The column items of a table in outline order, and the descriptor each
// one fills (current outline).
std::vector<HITEM> WndTableColumnItems(HITEM table);
std::vector<WORD> WndPlaceTableColumns(const std::vector<HITEM>& columns);
// A dialog box of a class definition shown in design.
BOOL WndIsClassDesignDialog(HITEM item);
