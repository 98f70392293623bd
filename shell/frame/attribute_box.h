// The attribute box: a framed box opened below an outline line to edit one
// attribute of the item, with the attribute's label and an Edit control;
// Enter or Escape stores the text into the attribute, as the line editor
// does for a line.
#pragma once

#include "model/item.h"
#include "platform/kernel/wintypes.h"

constexpr char kOedAttributeBoxClass[] = "Tarn:EditAttribute";

BOOL OedRegisterAttributeBoxClass(HINSTANCE instance);
LRESULT OEDEDITATTRIBUTEPROC(HWND box, UINT message, WPARAM wParam, LPARAM lParam);
// Opens the box on the item's attribute `type` with the characters from
// start to end selected (0x7FFF: the end); read-only without allowEdit,
// in user mode or for an included item. FALSE when nothing was opened.
BOOL OedOpenAttributeBox(HWND view, HITEM item, WORD type, int start, int end, BOOL allowEdit, BOOL focus);
// Refreshes the item in the views and reports the change of that type.
void OedEditNotifyChanged(HITEM item, WORD type);
