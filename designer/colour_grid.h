// "TQPalette": a grid of colour swatches whose window text gives its rows
// and columns, from black through the hues to white.
#pragma once

#include "platform/user/user.h"

#define FED_PAL_GETCOLOURS 1025
#define FED_PAL_SETCOLOURS 1026
#define FED_PAL_GETSEL 1027
#define FED_PAL_SETSEL 1028

BOOL FedRegisterColourGrid(HINSTANCE instance);
// The colour of cell k of a spectrum of n cells.
COLORREF FedSpectrumColour(int k, int n);
// Rows and columns from a text: the first and second decimal number in
// its first 50 characters; 2 by 4 when either is missing or below 1.
void FedParseGridSize(LPCSTR text, int* rows, int* columns);
