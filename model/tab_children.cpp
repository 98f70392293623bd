/*
 * Turns the children of a window item into a flat array of tab-order entries, and unpacks such an
 * array into records for the form designer. A listing goes from the window to its item and
 * outline, then through OutlCall to one walk over the item's contents section that filters and
 * numbers the children. Without a buffer the same walk only counts, so a caller can size the
 * buffer first.
 */
#include "model/tab_children.h"

#include <vector>

#include "model/designer_routines.h"
#include "model/data_records.h"
#include "model/item_nav.h"
#include "model/outline.h"
#include "model/type_groups.h"
#include "model/type_info.h"
#include "model/window_maps.h"
#include "platform/kernel/bytes.h"
#include "platform/user/user.h"

namespace {

constexpr WORD kTabStopNone = 1;

bool Skipped(HITEM child, BOOL all) {
  WORD t = ItemGetType(child);
  if (t == itype::BkgdText || t == itype::Frame || t == itype::Line || t == itype::Pict) return true;
  if (t == itype::CustControl && ItemGetListValue(child, itype::CustTabStop) == kTabStopNone) return true;
  if (!all) {
    // With all set this test is passed over, so an entry may then carry a window word of 0.
    HWND w = ItemWindow(child);
    if (!w || !IsWindow(w)) return true;
  }
  return false;
}

int ListHere(HITEM item, LPBYTE buffer, int max, BOOL all) {
  WORD section = ItemContentsTypeFor(ItemGetType(item));
  HITEM contents = 0;
  for (HITEM c = ItemFirstChild(item); c && !contents; c = ItemNextSibling(c))
    if (ItemGetType(c) == section) contents = c;
  int n = 0;
  for (HITEM c = ItemFirstRealChild(contents); c; c = ItemNextRealSibling(c)) {
    if (Skipped(c, all)) continue;
    if (buffer) {
      // With max 2 and three listed children, two entries are written and the result is 0, the
      // same as for no children.
      if (n >= max) return FALSE;  // no room: nothing is written past the buffer
      BYTE* e = buffer + kTabEntryBytes * n;
      tarn::put16(e, ItemWindow(c));
      tarn::put16(e + 2, static_cast<WORD>(n + 1));
      tarn::put16(e + 4, 0);
      tarn::put32(e + 6, c);
    }
    ++n;
  }
  return n;
}

}  // namespace

int OutlListTabChildren(HITEM item, WORD outline, LPBYTE buffer, int max, BOOL all) {
  if (buffer && max < 0) return FALSE;
  return OutlCall(outline, ListHere, item, buffer, max, all);
}

int OutlTabChildrenOfWindow(HWND hwnd, LPBYTE buffer, int max) {
  if (buffer && !max) return 0;
  return OutlListTabChildren(ItemOfWindow(hwnd), OutlOfWindow(hwnd), buffer, max, FALSE);
}

BOOL OutlApplyTabOrderOfWindow(HWND hwnd, const BYTE* entries, int count) {
  // Tested before the pointer and the cast to size_t: a negative count ends here, and null entries
  // are accepted below two.
  if (count < 2) return TRUE;
  if (!entries) return FALSE;
  std::vector<FedTabOrderEntry> list(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    const BYTE* e = entries + kTabEntryBytes * i;
    list[static_cast<size_t>(i)] = {tarn::get16(e), tarn::get16(e + 2), tarn::get16(e + 4), tarn::get32(e + 6)};
  }
  return ItemDesigner().applyTabOrder(OutlOfWindow(hwnd), list.data(), count);
}
