// The page marks of a design form: a line at the page width and one at
// every page bottom, from the form's page count and extent.
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

// The lines in client coordinates (at most `room`: the vertical one first,
// then one per page); answers how many, 0 for windows without marks.
int FedPageMarkLines(HWND form, RECT* lines, int room);
void FedPaintPageMarks(HWND form, HDC dc);
// Remembers the form's values for the next update (at activation).
void FedRememberPageMarks(HWND form);
