// The pointer side of an outline view: the line under the mouse, the
// cursor over it, clicks, double clicks and drags. A held button keeps a
// drag going on the view's timer, so that holding the mouse still goes on
// extending and scrolling without a loop of re-posted moves.
#pragma once

#include "model/item.h"
#include "platform/kernel/wintypes.h"

constexpr UINT kOedDragTimer = 0x7D;
constexpr UINT kOedDragPeriod = 60;

struct OedLineHit {
  LONG line;
  RECT label, text, icon;
};

LONG OedLineFromY(HWND view, int y);
HITEM OedHitTestLine(HWND view, POINT pt, OedLineHit* hit);
void OedViewSetCursor(HWND view, POINT pt);
void OedViewMouse(HWND view, POINT pt, UINT message, WPARAM keys);
// The drag timer's tick: a move to where the pointer now is.
void OedViewDragTick(HWND view);
// TRUE while a drag holds the mouse.
BOOL OedViewDragging();
// Installs the handlers in the views' procedure.
void OedInstallViewMouse();
