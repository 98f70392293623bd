/*
 * Runs item operations on an outline named by its index rather than on the current one. The
 * one-line forms go through OutlCall, which switches outlines, runs the operation and switches
 * back. Two longer functions build on that: one copies an item's text into a block of its own, the
 * other walks the marked items.
 */
#include "model/outline_items.h"

#include <cstring>

#include "model/item_attr.h"
#include "model/marks.h"
#include "model/memory.h"
#include "model/outline_header.h"
#include "model/value_text.h"
#include "platform/kernel/bytes.h"
#include "model/item_nav.h"
#include "model/item_record.h"
#include "model/outline.h"

WORD OutlItemGetType(WORD o, HITEM h) { return OutlCall(o, ItemGetType, h); }
HITEM OutlItemParent(WORD o, HITEM h) { return OutlCall(o, ItemParent, h); }
HITEM OutlItemFirstChild(WORD o, HITEM h) { return OutlCall(o, ItemFirstChild, h); }
HITEM OutlItemFirstRealChild(WORD o, HITEM h) { return OutlCall(o, ItemFirstRealChild, h); }
HITEM OutlItemNextSibling(WORD o, HITEM h) { return OutlCall(o, ItemNextSibling, h); }
HITEM OutlItemNextRealSibling(WORD o, HITEM h) { return OutlCall(o, ItemNextRealSibling, h); }
HITEM OutlItemPrevSibling(WORD o, HITEM h) { return OutlCall(o, ItemPrevSibling, h); }
HITEM OutlItemLastChild(WORD o, HITEM h) { return OutlCall(o, ItemLastChild, h); }
BOOL OutlItemIsClassRef(WORD o, HITEM h) { return OutlCall(o, ItemIsClassRef, h); }
BOOL OutlItemIsClassChildRef(WORD o, HITEM h) { return OutlCall(o, ItemIsClassChildRef, h); }
BOOL OutlItemIsClassDerived(WORD o, HITEM h) { return OutlCall(o, ItemIsClassDerived, h); }
BOOL OutlItemIsFlag02(WORD o, HITEM h) { return OutlCall(o, ItemIsFlag02, h); }
BOOL OutlItemIsDescendant(WORD o, HITEM a, HITEM b) { return OutlCall(o, ItemIsDescendant, a, b); }

BYTE* OutlItemFindAttr(WORD o, HITEM h, BYTE kind, WORD* len) { return OutlCall(o, ItemFindAttr, h, kind, len); }

BOOL OutlItemStoreAttr(WORD o, HITEM h, BYTE kind, LPCVOID data, WORD len) {
  return OutlCall(o, ItemStoreAttr, h, kind, data, len);
}

BOOL OutlItemSetAttr(WORD o, HITEM h, WORD propType, BYTE kind, LPCVOID data, WORD len) {
  return OutlCall(o, ItemSetAttr, h, propType, kind, data, len);
}

// The length is zeroed before the first check, so an early return leaves it 0. Five characters
// give a 6-byte block whose last byte, left zero by the allocation, ends the string. The block is
// returned unlocked and is the caller's to free.
HGLOBAL OutlItemValueTextGlobal(WORD o, HITEM h, WORD propType, BOOL placeholder, int* length) {
  if (length) *length = 0;
  if (!OutlIsOpen(o)) return 0;
  int len = 0;
  LPCSTR text = OutlItemGetValueText(o, h, propType, placeholder, &len, nullptr);
  if (!text || len <= 0) return 0;
  HGLOBAL g = MemGlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(len) + 1);
  if (!g) return 0;
  std::memcpy(GlobalLock(g), text, static_cast<size_t>(len));
  GlobalUnlock(g);
  if (length) *length = len;
  return g;
}

HITEM OutlItemNextMarked(WORD o, HITEM h) { return OutlCall(o, ItemNextMarked, h); }

void OutlForEachMarkedIn(WORD o, OutlMarkedFn fn) {
  BYTE* hdr = OutlHeaderOf(o);
  if (!hdr || !fn) return;
  // fn runs outside OutlCall, so the caller's outline stays current for it. The next item is
  // looked up from h after fn returns, so fn must leave h a valid item.
  for (HITEM h = OutlItemNextMarked(o, tarn::get32(hdr + ohdr::hItemTop)); h; h = OutlItemNextMarked(o, h)) fn(o, h);
}
