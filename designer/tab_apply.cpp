// Writing a new tab order into the outline: each renumbered object's item
// moves behind the item of the number before it, and the labels that give
// it a mnemonic move along so that they stay directly before it.
#include "designer/designer.h"
#include "model/run_state.h"
#include "model/change_notify.h"
#include "model/data_records.h"
#include "model/files/subtree_ops.h"
#include "model/item_nav.h"
#include "model/outline.h"
#include "model/type_info.h"
#include "model/value_text.h"
#include "model/window_maps.h"
#include "platform/kernel/wintypes.h"
#include "table/run_outline_services.h"
#include "windows/window_identity.h"

#include <vector>

namespace {

constexpr WORD kTabStopNone = 1;

bool IsTabObject(HITEM item) {
  WORD t = ItemGetType(item);
  if (t == itype::BkgdText || t == itype::Frame || t == itype::Line || t == itype::Pict) return false;
  return !(t == itype::CustControl && ItemGetListValue(item, itype::CustTabStop) == kTabStopNone);
}

// An '&' before any character but another '&'.
bool HasMnemonic(HITEM label) {
  char text[256];
  int len = 0;
  ItemTextCopy(label, kOwnTypeProperty, text, sizeof text, FALSE, &len);
  for (int i = 0; i + 1 < len; ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] != '&') return true;
    ++i;
  }
  return false;
}

// The labels just before the item, nearest last, in outline order.
std::vector<HITEM> LabelsBefore(HITEM item) {
  std::vector<HITEM> labels;
  for (HITEM p = ItemPrevRealSibling(item); p; p = ItemPrevRealSibling(p)) {
    if (IsTabObject(p)) break;
    if (ItemGetType(p) != itype::BkgdText) continue;
    if (!HasMnemonic(p)) break;
    labels.insert(labels.begin(), p);
  }
  return labels;
}

// The parent's windows take the outline's order again, top first.
void Restack(HITEM parent) {
  HWND previous = HWND_TOP;
  for (HITEM c = ItemFirstRealChild(parent); c; c = ItemNextRealSibling(c)) {
    HWND w = ItemWindow(c);
    if (!w || !IsWindow(w) || WndIsGraphicItem(w)) continue;
    SetWindowPos(w, previous, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    previous = w;
  }
}

}  // namespace

BOOL FedMoveTabItem(WORD outline, HITEM item, HITEM after) {
  std::vector<HITEM> labels = LabelsBefore(item);
  if (!OutlMoveItem(outline, after, item)) return FALSE;
  HITEM anchor = after;
  for (HITEM label : labels)
    if (OutlMoveItem(outline, anchor, label)) anchor = label;
  if (anchor != after) OutlMoveItem(outline, anchor, item);
  return TRUE;
}

BOOL FedApplyTabOrder(WORD outline, const FedTabOrderEntry* entries, int count) {
  if (!entries || count < 2) return FALSE;
  HCURSOR old = SetCursor(LoadCursor(0, IDC_WAIT));
  std::vector<FedTabOrderEntry> list(entries, entries + count);
  for (int i = 0; i < count; ++i) list[static_cast<size_t>(i)].zero = list[static_cast<size_t>(i)].ordinal != i + 1;
  // Shell sort by position: halving gaps, insertion passes that exchange
  // while the earlier entry's position is greater.
  for (int gap = count / 2; gap > 0; gap /= 2)
    for (int i = gap; i < count; ++i)
      for (int j = i - gap; j >= 0 && list[static_cast<size_t>(j)].ordinal > list[static_cast<size_t>(j + gap)].ordinal;
           j -= gap)
        std::swap(list[static_cast<size_t>(j)], list[static_cast<size_t>(j + gap)]);
  BOOL moved = FALSE;
  HITEM parent = 0;
  OutlCall(outline, [&] {
    for (int i = 0; i < count; ++i) {
      const FedTabOrderEntry& e = list[static_cast<size_t>(i)];
      if (!e.zero || !e.item) continue;
      HITEM after = i > 0 ? list[static_cast<size_t>(i - 1)].item : 0;
      if (after && ItemParent(after) != ItemParent(e.item)) continue;
      if (FedMoveTabItem(outline, e.item, after)) {
        moved = TRUE;
        parent = ItemParent(e.item);
        ItemNotifyChanged(0, e.item, 0xF00, FALSE);
      }
    }
    if (moved) Restack(parent);
  });
  if (moved && !RunState.running && outline == OutlApplicationIndex()) {
    const TblOutlineServices& views = TblOutline();
    views.beginViewUpdate();
    views.invalidateViewsFrom(parent);
    views.endViewUpdate(1);
  }
  SetCursor(old);
  return TRUE;
}
