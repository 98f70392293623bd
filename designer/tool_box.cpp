#include "designer/tool_box.h"

#include "designer/designer.h"

BOOL FedRegisterToolBoxClasses(HINSTANCE) { return TRUE; }

void FedToolsBoxRefresh(int) {}
