/*
 * Answers the recorded style: the class's extra word at 12 for type 22, wndClassStyles for lower
 * types, otherwise 0.
 */
#include "designer/class_style.h"

#include "windows/class_table.h"
#include "windows/prop_block.h"
#include "windows/window_identity.h"

WORD FedClassStyle(HWND object) {
  if (!object || !IsWindow(object) || !WndIsOwnWindow(object)) return 0;
  WORD type = WndGetItemType(object);
  if (type == 22) return WndGetClassExtraWord(object, 12);
  return type < 23 ? wndClassStyles[type] : 0;
}
