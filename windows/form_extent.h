// A form's scroll extent in form units (low word width, high word
// height): the area its scroll bars reach, from its Form Width and Form
// Height or, where those are Default, from its children and drawn objects.
#pragma once

#include "platform/user/user.h"

// User mode: the stored extent; design mode: computed now.
DWORD WndGetFormExtent(HWND form);
// The extent less the room a computed side keeps for the scroll bars.
DWORD WndGetFormScrollRange(HWND form);
// Recomputes the sides that follow the children after a run-time move,
// show or hide; a form whose sides are both set keeps its extent.
void WndUpdateFormExtent(HWND form);
// Computes and stores the extent and which sides were computed; edges are
// the children's bottom-right corner in pixels, null to measure them.
void WndSetFormExtent(HWND form, const POINT* edges);
DWORD WndComputeFormExtent(HWND form, const POINT* edges, BOOL* widthComputed, BOOL* heightComputed);
// The children's and drawn objects' extent in form units, with room for
// the scroll bars on each side that is not empty.
POINT WndChildrenExtent(HWND form, const POINT* edges);
// The bottom-right corner of the visible children in pixels, in the
// unscrolled form (design mode: item windows only).
POINT WndChildrenBoundingBox(HWND form);
