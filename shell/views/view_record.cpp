/*
 * Gives access to the record behind an outline view. The accessors here reach the bytes through
 * OedViewRecordOf, which checks the window and its class first, so for any other window reads give
 * 0 and writes do nothing. Offsets are not checked and must be those of vrec.
 */
#include "shell/views/view_record.h"

#include "platform/kernel/bytes.h"
#include "platform/kernel/local_heap.h"
#include "platform/kernel/strings.h"
#include "platform/user/user.h"
#include "shell/views/outline_view.h"

BYTE* OedViewRecordOf(HWND view) {
  if (!view || !IsWindow(view)) return nullptr;
  char name[sizeof kOutlineViewClass + 1];
  // The buffer has room for one character more than the class name, so a longer name shows a
  // different length instead of being cut to a match.
  if (GetClassName(view, name, sizeof name) != static_cast<int>(sizeof kOutlineViewClass - 1)) return nullptr;
  if (lstrcmp(name, kOutlineViewClass)) return nullptr;
  // A fixed block: locking it only answers its address.
  HLOCAL h = GetWindowWord(view, 0);
  return h ? static_cast<BYTE*>(LocalLock(h)) : nullptr;
}


HITEM OedViewGetItem(HWND view, int offset) {
  BYTE* p = OedViewRecordOf(view);
  return p ? tarn::get32(p + offset) : 0;
}

void OedViewSetItem(HWND view, int offset, HITEM item) {
  if (BYTE* p = OedViewRecordOf(view)) tarn::put32(p + offset, item);
}

WORD OedViewGetWord(HWND view, int offset) {
  BYTE* p = OedViewRecordOf(view);
  return p ? tarn::get16(p + offset) : 0;
}

void OedViewSetWord(HWND view, int offset, WORD value) {
  if (BYTE* p = OedViewRecordOf(view)) tarn::put16(p + offset, value);
}

void OedStoreRestoredRect(HWND view) {
  RECT r;
  GetWindowRect(view, &r);
  POINT a{r.left, r.top}, b{r.right, r.bottom};
  if (HWND parent = GetParent(view)) {
    ScreenToClient(parent, &a);
    ScreenToClient(parent, &b);
  }
  if (BYTE* rec = OedViewRecordOf(view)) {
    tarn::put16(rec + vrec::rcNormal, static_cast<WORD>(a.x));
    tarn::put16(rec + vrec::rcNormal + 2, static_cast<WORD>(a.y));
    tarn::put16(rec + vrec::rcNormal + 4, static_cast<WORD>(b.x));
    tarn::put16(rec + vrec::rcNormal + 6, static_cast<WORD>(b.y));
  }
}

// Flags of 0x0021 masked with 0x70 leave 0x20, which shifts down to kind 2, the functions section.
int OedViewKind(HWND view) { return (OedViewGetWord(view, vrec::wViewFlags) & vrec::kKindMask) >> vrec::kKindShift; }
