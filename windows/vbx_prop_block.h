// The saved property block of a VBX control: zero-terminated texts one
// after another: "VER_104", the control's class name, the number of
// entries, then per property "<index>\t<value>" (a string's text, a
// number, a single-precision value cut to an integer, a picture's file).
// Empty strings and pictures without a file are not written.
#pragma once

#include "platform/kernel/wintypes.h"

class VbxControl;

// A new block of the control's settable properties; 0 when memory fails.
// The control's saved-data size becomes the block's size.
HGLOBAL VbxPropSave(VbxControl* control);
// Applies a block of the control's class; any other block is ignored.
void VbxPropLoad(HGLOBAL block, VbxControl* control);
