// Ownership of the string temporaries of a code block's frame.
#pragma once

#include "model/string_handles.h"

// Releases every string temporary still held in the running block's frame
// (the frame base must be the block's own). RunExecCode calls it when a
// throw ends a block.
void RunReleaseFrameStrings(const BYTE* block);
// The string value of the root of the block RunExecCode ran last, with its
// reference passed to the caller: a computed root's slot gives its
// reference up, a constant root's handle gains one.
HSTRING RunTakeRootString(const BYTE* block);
