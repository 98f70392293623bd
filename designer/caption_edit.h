// Typing an object's caption on the form: a temporary edit over the
// object's text whose text goes to the host (slot 12) when editing ends.
// At most one exists; every gesture ends it first.
#pragma once

#include "platform/user/user.h"

// Shift + right button leaves the caret at the start; the middle button
// and a newly placed object select all.
void FedBeginCaptionEdit(HWND object, BOOL selectAll);
// A newly placed object's caption, all selected, unless its class gives
// it; the object stays selected alone.
void FedEditPlacedCaption(HWND object);
// Commits and removes the edit; nonzero when none is left.
BOOL FedEndCaptionEdit();
// The object whose caption is being edited, 0 when none.
HWND FedCaptionEditObject();

// Makes every window inside a custom control object hand its messages to
// the designer as the custom control's own.
void FedSubclassCustomChildren(HWND custom);
