#include "platform/commdlg/commdlg_internal.h"
BOOL WINAPI PrintDlg(PRINTDLG*) { return FALSE; }
