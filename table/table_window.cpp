#include "table/table_window.h"

// No table window exists before the table window library does.
void TblClearWindow(DWORD) {}
