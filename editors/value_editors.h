// The in-place value editors inside the attribute popups: an EDIT or a
// COMBOBOX child of the popup window that draws the row's entry, fed by
// the popup's filter hook until Enter or Escape.
#pragma once

#include "editors/attr_menu_table.h"
#include "platform/kernel/wintypes.h"

void AttrEditStart(AttrMenuRow* row);
void AttrComboStart(AttrMenuRow* row);
LRESULT OEDCASCADEDEDITSUBCLASS(HWND edit, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT AttrComboProc(HWND combo, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT AttrComboEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam);
