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
// Store what an edit or combo box holds into the row being edited
// (AttrEditor().row), as the in-place editors do when they end.
void AttrStoreEditText(HWND edit);
void AttrStoreComboText(HWND combo);
// The value boxes of multi-byte systems: modal, with an edit (kinds 4, 5,
// 6, 25) or a combo box (kind 12).
void AttrValueBoxEdit(AttrMenuRow* row);
void AttrValueBoxCombo(AttrMenuRow* row);
BOOL OEDCASCADEDEDITPROC_DB(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL OEDCASCADEDCOMBOPROC_DB(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
