#include "designer/tool_box.h"

#include "designer/colour_grid.h"
#include "designer/designer.h"
#include "designer/tool_grid.h"

BOOL FedRegisterToolBoxClasses(HINSTANCE instance) {
  BOOL grid = FedRegisterToolGrid(instance);
  return FedRegisterColourGrid(instance) && grid;
}

void FedToolsBoxRefresh(int) {}
