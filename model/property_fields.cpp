#include "model/property_fields.h"

// Property records (data kind WINATTR) do not exist yet, so no item refers
// to blocks through one; when they come, these two walk their slots.
WORD ItemListFieldBlocks(HITEM, BYTE*, WORD, WORD) { return 0; }
void ItemRemapFieldBlocks(HITEM, const BYTE*, WORD) {}
