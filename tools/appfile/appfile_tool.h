// Pieces of the application-file tool.
#pragma once

#include <cstdio>

#include "platform/kernel/wintypes.h"

// Writes the current outline's tree: each item's depth, type, flags and
// data records, then the segment descriptors. false when a segment or an
// item could not be read (what could be read is written).
bool DumpOutline(std::FILE* out, int maxBytes);
// Builds an outline of `items` items (statements under an application
// item, in segments of their own every `perSegment` items), a string
// constant and two pictures; answers its index.
WORD BuildSampleOutline(long items, int perSegment);
