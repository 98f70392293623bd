/*
 * Both dialog functions return FALSE at once, ignoring their argument.
 */
#include "platform/commdlg/commdlg_internal.h"
BOOL WINAPI ChooseFont(CHOOSEFONT*) { return FALSE; }
BOOL WINAPI PrintDlg(PRINTDLG*) { return FALSE; }
