/*
 * Reads and writes single bits in an item's record bytes, tells whether a statement lies below an
 * item, and estimates the free room of the current outline. The bit accessors go through one
 * setter and one tester, which share the check for a missing record. The setters for the two kinds
 * of break also advance a common serial when they turn a break on.
 */
#include "model/item_flags.h"

#include "model/statement_types.h"
#include "model/item_common.h"
#include "model/item_nav.h"
#include "model/outline.h"
#include "model/outline_header.h"

BOOL includeMerging = FALSE;

using namespace irec;

namespace {

void SetBit(HITEM item, int byte, BYTE bit, BOOL on) {
  BYTE* rec = item ? ItemPtr(item) : nullptr;
  if (rec) rec[byte] = static_cast<BYTE>(on ? rec[byte] | bit : rec[byte] & ~bit);
}

// A mask of several bits gives TRUE when at least one of them is set; ItemHasAnyBreak relies on
// this.
BOOL TestBit(HITEM item, int byte, BYTE bit) {
  BYTE* rec = item ? ItemPtr(item) : nullptr;
  return rec && (rec[byte] & bit);
}

constexpr DWORD kHeaderRoom = 65536;

}  // namespace

void ItemSetFlag02Tree(HITEM item, BOOL on, BOOL recurse) {
  SetBit(item, Flags1, f1Hidden, on);
  if (!recurse) return;
  for (HITEM c = ItemFirstChild(item); c; c = ItemNextSibling(c)) ItemSetFlag02Tree(c, on, TRUE);
}

BOOL ItemGetFlag0100(HITEM item) { return TestBit(item, Flags2, f2Compiled); }
void ItemSetFlag0100(HITEM item, BOOL on) { SetBit(item, Flags2, f2Compiled, on); }
BOOL ItemHasBreakpoint(HITEM item) { return TestBit(item, Flags2, f2Breakpoint); }
DWORD ItemBreakSerial = 0;

void ItemSetBreakpoint(HITEM item, BOOL on) {
  // Advances before the record is looked up, even when the bit was already set; clearing a break
  // leaves it alone.
  if (on) ++ItemBreakSerial;
  SetBit(item, Flags2, f2Breakpoint, on);
}
BOOL ItemIsIncluded(HITEM item) { return TestBit(item, Flags2, f2Included); }
void ItemSetIncluded(HITEM item, BOOL on) { SetBit(item, Flags2, f2Included, on); }
BOOL ItemHasOneShotBreak(HITEM item) { return TestBit(item, Flags2, f2OneShot); }
void ItemSetOneShotBreak(HITEM item, BOOL on) {
  if (on) ++ItemBreakSerial;
  SetBit(item, Flags2, f2OneShot, on);
}
BOOL ItemHasAnyBreak(HITEM item) { return TestBit(item, Flags2, static_cast<BYTE>(f2Breakpoint | f2OneShot)); }

BOOL ItemSubtreeHasStatement(HITEM item) {
  for (HITEM c = ItemFirstChild(item); c; c = ItemNextSibling(c))
    if (RunIsStatementItem(c) || ItemSubtreeHasStatement(c)) return TRUE;
  return FALSE;
}

int OutlSpaceFreePercent() {
  BYTE* hdr = OutlCurrentHeader();
  if (!hdr) return 0;
  DWORD size = tarn::get16(hdr + ohdr::HeaderSize);
  DWORD freeSlots = 0;
  for (DWORD d = ohdr::FirstDescriptor; d + heap::kDescriptorBytes <= size; d += heap::kDescriptorBytes)
    if (!(hdr[d + heap::segFlags] & heap::sfInUse)) ++freeSlots;
  // Each free descriptor slot adds 20 to the room. A size of 16384 without free slots gives 49152
  // * 100 / 65536 = 75.
  LONG room = static_cast<LONG>(kHeaderRoom) - static_cast<LONG>(size) + 20 * static_cast<LONG>(freeSlots);
  return static_cast<int>(room * 100 / static_cast<LONG>(kHeaderRoom));
}
