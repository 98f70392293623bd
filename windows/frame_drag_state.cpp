/*
 * Defines the one shared drag state, with no drag under way.
 */
#include "windows/frame_drag_state.h"

FedDragState fedDragState{FALSE, FALSE, 0};
