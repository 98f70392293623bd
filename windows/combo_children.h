// The edit and list children of item combo boxes: subclassed by the layer
// so that they validate, drag, take input masks and cursors as parts of
// their combo box, and in design mode act as the combo box itself.
#pragma once

#include "platform/user/user.h"

LRESULT FEDCOMBOEDITWNDPROC(HWND edit, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT FEDCOMBOLISTBOXWNDPROC(HWND list, UINT message, WPARAM wParam, LPARAM lParam);
// Gives the combo box's edit child and list their procedures above; the
// ones they had are kept (one for all edits, one for all lists).
void FedSubclassComboParts(HWND combo);
// What a combo box does after its default step: subclassing its parts at
// creation (in design mode its list placed under it in its parent), the
// frame of a dropped list-only box, closing the list when the box moves.
LRESULT FrmComboAfterDefault(HWND combo, UINT message, WPARAM wParam, LPARAM lParam, LRESULT result);
