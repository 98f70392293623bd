/*
 * Keeps a window's lookup from menu keys to items as record buffers whose addresses sit in its
 * property block. An add creates the buffer when needed, a find walks the records from the front,
 * and a reset empties an existing buffer in place. The tables have to be freed while the window
 * still has its property block, since their addresses are kept there.
 */
#include "windows/menu_tables.h"

#include "model/memory.h"
#include "model/outline.h"
#include "model/window_maps.h"
#include "platform/kernel/bytes.h"
#include "platform/kernel/far_address.h"
#include "windows/prop_block.h"

namespace {

// Records of the model's record buffer: size word, key dword, value word,
// data; the buffer starts with its capacity and write offset.
constexpr DWORD kFirstRecord = 8;

LPBYTE Table(HWND window, WORD offset) {
  FARADDR at = WndGetPropLongAt(window, offset);
  return at ? static_cast<LPBYTE>(FarResolve(at, kFirstRecord)) : nullptr;
}

void Store(HWND window, WORD offset, LPBYTE buf) {
  WndSetPropLongAt(window, offset, buf ? FarAddrFromPtr(buf) : 0);
}

}  // namespace

BOOL WndMenuTableReset(HWND window, WORD offset) {
  if (LPBYTE buf = Table(window, offset)) {
    MemRecBufReset(buf);
    return TRUE;
  }
  LPBYTE buf = MemRecBufCreate(0);
  if (!buf) return FALSE;
  Store(window, offset, buf);
  // Reading the address back shows whether the store took; if not, nothing would refer to the new
  // buffer and it would leak.
  if (Table(window, offset) != buf) {  // the property block could not grow
    MemRecBufFree(buf);
    return FALSE;
  }
  return TRUE;
}

BOOL WndMenuTableAdd(HWND window, WORD offset, DWORD key, WORD kind, HITEM item) {
  LPBYTE buf = Table(window, offset);
  if (!buf && (!WndMenuTableReset(window, offset) || !(buf = Table(window, offset)))) return FALSE;
  BYTE data[4];
  tarn::put32(data, item);
  BOOL ok = MemRecBufAppend(buf, key, kind, data, sizeof data);
  Store(window, offset, buf);
  return ok;
}

HITEM WndMenuTableFind(HWND window, WORD offset, DWORD key, WORD kind) {
  LPBYTE buf = Table(window, offset);
  if (!buf) return 0;
  // Handles and ids share one key space, so the kind is matched as well.
  DWORD end = tarn::get32(buf + 4);
  // The first record is at 8, with its key at 10, kind at 14 and item at 16 to 19, so at + 12
  // bounds these reads. Of equal keys the earlier record wins.
  for (DWORD at = kFirstRecord; at + 12 <= end;) {
    WORD size = tarn::get16(buf + at);
    // A size of 0 would otherwise keep the walk on the same record forever.
    if (size < 9) break;
    if (tarn::get32(buf + at + 2) == key && tarn::get16(buf + at + 6) == kind && size >= 13)
      return tarn::get32(buf + at + 8);
    at += size;
  }
  return 0;
}

BOOL WndMenuTableExists(HWND window, WORD offset) { return Table(window, offset) != nullptr; }

void WndFreeMenuTables(HWND window) {
  for (WORD offset : {WORD(WND_EXT_MENU_TABLE), WORD(WND_EXT_POPUP_TABLE)}) {
    if (LPBYTE buf = Table(window, offset)) {
      MemRecBufFree(buf);
      Store(window, offset, nullptr);
    }
  }
}

WORD WndMenuOutlineOf(HWND window) {
  WORD outline = OutlOfWindow(window);
  return outline ? outline : OutlCurrentIndex();
}
