// Late-bound function tables (VIRTFUN, VIRTFUNMERGED): for each class and
// container window, the function that implements each late-bound function
// name and where its instance data lies relative to the class's.
#pragma once

#include <string>
#include <vector>

#include "model/item.h"

struct LateBoundEntry {
  WORD number = 0;     // the function name's symbol number
  HITEM function = 0;  // the implementing Function item
  WORD impl1 = 0, impl2 = 0;  // implementing instance offsets
  WORD decl1 = 0, decl2 = 0;  // declaring instance offsets
};

// The stored table of an item (empty when it has none).
std::vector<LateBoundEntry> CmpReadLateTable(HITEM item);
BOOL CmpStoreLateTable(HITEM item, const std::vector<LateBoundEntry>& table);

// The number a late-bound function is known by: the symbol number of its
// name; 0 when the name is no symbol.
WORD CmpLateFunctionNumber(LPCSTR name);

// Marks every class's table (and those of the container windows inside
// it) as not merged, emptying them too when asked, and stores the class
// child offsets inside the classes.
BOOL CmpClearLateBoundTables(BOOL empty);

// Finds (or adds to the item's table) the entry of a late-bound function
// named by the call: FALSE with the 3177 or 3178 text in *error.
BOOL CmpLateBoundLookup(HITEM item, WORD number, HITEM named, LateBoundEntry* out, std::string* error);

// Merges every class's table with its bases' (after the code is compiled):
// FALSE after the error box.
BOOL CmpMergeLateBoundTables();

// The entry of a function number in the item's stored table: its function
// and its four offsets (implementing 1 and 2, declaring 1 and 2).
BOOL CmpLateBoundEntry(HITEM item, WORD number, HITEM* function, WORD offsets[4]);

// The run-time check of a function found through an object's own scope
// against a late-bound descriptor: 0, or 3127, 3169 or 3110.
UINT CmpCheckLateBoundSignature(HITEM function, const BYTE* descriptor, WORD length);
