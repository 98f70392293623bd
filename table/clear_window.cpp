#include "table/table_window.h"

// Sample rows of design-mode tables come with the window layer's table
// windows; until then there are none to fill or clear.
void TblClearWindow(DWORD) {}
