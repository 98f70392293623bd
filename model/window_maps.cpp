/*
 * Finds the item and outline of a window by asking the installed window routines, after checking
 * that the handle is a live window; 0 means none. A separate helper frees global blocks through
 * their header.
 */
#include "model/window_maps.h"

#include "model/item_record.h"
#include "platform/kernel/bytes.h"
#include "platform/kernel/global_memory.h"
#include "platform/user/user.h"
#include "model/window_routines.h"

namespace {

constexpr WORD kItemAt = 0;
constexpr WORD kOutlineAt = 8;

ItemSampleMapFn sampleMap = nullptr;

}  // namespace

void ItemSetSampleMapper(ItemSampleMapFn fn) { sampleMap = fn; }

HITEM ItemOfWindow(HWND hwnd) { return IsWindow(hwnd) ? ItemWindows().propLongAt(hwnd, kItemAt) : 0; }

BOOL ItemWindowHasItem(HWND hwnd) { return ItemOfWindow(hwnd) != 0; }

WORD OutlOfWindow(HWND hwnd) {
  if (!IsWindow(hwnd)) return 0;
  // The walk starts at the window itself, so a top-level item window answers with its own outline.
  for (HWND w = hwnd; w; w = GetParent(w))
    if (ItemWindows().isTopLevelItem(w)) return static_cast<WORD>(ItemWindows().propLongAt(w, kOutlineAt));
  return 0;
}

HITEM ItemOfWindowResolved(HWND hwnd) {
  HITEM item = ItemOfWindow(hwnd);
  if (item && sampleMap && ItemIsFlag02(item)) return sampleMap(item);
  return item;
}

void MemGlobalFreeHeader(LPVOID data) {
  if (!data) return;
  BYTE* p = static_cast<BYTE*>(data);
  // The handle must be read before the unlock and free, because it lies in the block being
  // released.
  HGLOBAL handle = tarn::get16(p - 4);
  tarn::put16(p - 2, 0);
  GlobalUnlock(handle);
  GlobalFree(handle);
}
