// What the form designer is dragging, kept in the layer so that the layer's
// hit tests and cursors can read it; the designer writes it.
#pragma once

#include "platform/user/user.h"

struct FedDragState {
  BOOL handleDrag;    // a grab handle is being dragged
  BOOL trackingMove;  // the designer tracks a move
  HWND over;          // the window something is dragged over
};
extern FedDragState fedDragState;

inline BOOL FedIsDragging() { return fedDragState.handleDrag || fedDragState.trackingMove; }
