// Error boxes at items: the one road of compile errors and of run-time
// errors that belong to an item. The item's line is selected in the outline
// (the caret at the position when one is known) and a box with the
// exclamation icon tells what is wrong. Each shape takes the item (0: none),
// the 1-based position in its text (0: none) and the string id, then the
// values of the message's placeholders in the order given; a 32-bit value
// is a long or a text pointer. Every shape answers 0.
#pragma once

#include "model/item.h"

int RunErrorAtItem(HITEM item, int position, UINT id);
int RunErrorAtItemInt(HITEM item, int position, UINT id, int value);
int RunErrorAtItemChar(HITEM item, int position, UINT id, int ch);
int RunErrorAtItemLong(HITEM item, int position, UINT id, LPARAM value);
int RunErrorAtItemIntLong(HITEM item, int position, UINT id, int first, LPARAM second);
int RunErrorAtItemLongInt(HITEM item, int position, UINT id, LPARAM first, int second);
int RunErrorAtItemLong2(HITEM item, int position, UINT id, LPARAM first, LPARAM second);
int RunErrorAtItemInt3Long(HITEM item, int position, UINT id, int first, LPARAM second, LPARAM third,
                           LPARAM fourth);

// The outline frame's "select this item when you next get control"
// (OedGoToItemLater, caret position -1 = none), installed by the shell.
struct RunErrorBoxServices {
  void (*goToItemLater)(HITEM item, int position);
};
void RunSetErrorBoxServices(const RunErrorBoxServices* services);
// Asks the outline frame to select the item later (position 1-based, 0:
// none); nothing without the shell.
void RunGoToItemLater(HITEM item, int position);

constexpr UINT kErrorWrapperId = 3515;  // "Error...\r\n%s"
