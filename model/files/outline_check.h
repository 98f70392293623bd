// The soundness check of an outline just read from a binary file: every
// segment is read and the item tree walked the way the navigation walks
// it, so that a damaged file is refused whole instead of being used (and
// written again) with parts of it lost.
#pragma once

#include <string>

#include "platform/kernel/wintypes.h"

// "The application file is damaged (%s) and cannot be read."
constexpr UINT kErrDamagedFile = 2190;

// Reads every segment of the current outline and checks what the file
// says against what the model's operations rely on:
// - each segment descriptor in use restores its image (kind and size);
// - the root record is an item without parent or siblings;
// - every item reached from the root through the child and sibling words
//   (link nodes resolved) is an item record in the record area of an item
//   heap, not free, of a known type (an application first below the
//   root), reached once only, whose parent and
//   previous-sibling words and link-node back reference agree with the
//   way it was reached, at most 99 levels deep (the text form's limit);
// - each item's attribute block lies inside its segment and parses into
//   whole data records of known kinds that fill it exactly;
// - every record in use of every item heap is in the tree (but the empty
//   first record of a shared segment), unless the file is an executable's
//   image, whose writer leaves the records it took out of the tree;
// - the blob store is whole (BlobStoreCheck).
// A sound outline's property records of an earlier layout of their owner
// type (property_layout.h) are laid out anew (ItemUpgradePropertyRecord);
// their segments stay in memory, marked changed.
// TRUE when all holds; otherwise FALSE with `why` (for the message) saying
// what was found first. Nothing is shown; a segment that cannot be read
// is not shown either. The segments are given up again afterwards, so the
// outline stays as a just-opened one whose segments are read on first use
// (the outline must be unchanged since it was opened).
// With imagesCrc, the segment images must also match that check sum of
// the file (file_check.h).
BOOL OutlCheckLoaded(std::string* why, const DWORD* imagesCrc = nullptr);
