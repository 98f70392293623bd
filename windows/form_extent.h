// A form's scroll extent in form units (low word width, high word
// height): the area its scroll bars reach, from its Form Width and Form
// Height or, where those are Default, from its children.
#pragma once

#include "platform/user/user.h"

DWORD WndGetFormExtent(HWND form);
// The extent less the room a computed side keeps for the scroll bars.
DWORD WndGetFormScrollRange(HWND form);
// Recomputes the sides that follow the children after a run-time move,
// show or hide; a form whose sides are both set keeps its extent.
void WndUpdateFormExtent(HWND form);
