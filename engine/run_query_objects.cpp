#include "engine/run_query_objects.h"

#include "engine/run_window_services.h"
#include "model/files/blob_store.h"
#include "model/item_record.h"
#include "model/outline.h"
#include "model/window_maps.h"
#include "platform/oleobj/oleobj.h"
#include "windows/host_callbacks.h"
#include "windows/ole_objects.h"
#include "windows/prop_block.h"
#include "windows/vantor_query_data.h"

namespace {
constexpr DWORD kObjectKind = 32;
}

BOOL RunCreateWindowOleObject(HWND window) {
  auto item = ItemOfWindow(window);
  WORD outline = OutlOfWindow(window);
  if (!item) return FALSE;
  // A query table keeps its object as the picture of its own type.
  WORD type = OutlCall(outline, [](HITEM h) { return ItemGetType(h); }, item);
  WORD blob = ItemGetPicture(outline, item, type);
  DWORD object = 0;
  auto client = static_cast<DWORD>(WndHostOleClient(window));
  if (blob && client && BlobGetLong(outline, blob) == kObjectKind) {
    DWORD size = 0;
    LPVOID copy = BlobGetData(outline, blob, &size);
    if (copy && size) object = KOOMCREATEOBJECT(client, copy, size, 1);
    BlobFreeCopy(copy);
  }
  RunSetWindowOleObject(window, object);
  if (!object) return FALSE;
  // The object belongs to the item: what its server reports is stored there.
  KOOMSETLONG(object, OLE_STATE_ITEM, OLE_LONG_STATE);
  OleSetItemLongs(outline, object, item);
  KOOMSETLONG(object, window, OLE_LONG_WINDOW);
  WndRefreshItemWindow(window, FALSE);
  return TRUE;
}
