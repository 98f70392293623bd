// The Arrange commands: lining up, spacing and sizing the selected objects
// of a form relative to the alignment reference, or snapping them to the
// grid; and the text offsets that make text snap with its baseline.
#pragma once

#include "platform/user/user.h"

// Mode of an Arrange command id (910-917, 600, 919-921), 0 for others.
int FedAlignModeOf(UINT commandId);
// Runs a mode (1-12) on the selected children of a form; 1 when
// something was done.
int FedAlignSelection(HWND form, int mode);
// Moves one object so that its top-left corner (with its text offset)
// lies on the grid; forced, also on a form that does not snap.
void FedAlignObjectToGrid(HWND object, BOOL force);
// The x and y offsets of the text of an object of the type, so that the
// text of background text and borderless fields lines up with bordered ones.
void FedTextSnapOffset(HWND form, HWND object, WORD type, POINT* offsets);
