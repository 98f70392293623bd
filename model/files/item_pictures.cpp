/*
 * Keeps the picture handles of outline items in step with the reference counts of the blob store.
 * An item holds a 2-byte blob handle in a resource attribute chosen by property type, and its
 * property record may hold more of them. The item calls act on the current outline, so the
 * functions that take an outline index work inside a Scope. Setting a picture stores the new
 * handle before the old one is released, and copying between outlines gives the target a handle of
 * its own.
 */
#include <vector>

#include "model/data_records.h"
#include "model/files/blob_store.h"
#include "model/grammar/data_kinds.h"
#include "model/item_attr.h"
#include "model/item_common.h"
#include "model/outline.h"
#include "model/property_records.h"
#include "platform/kernel/bytes.h"

namespace {

// Makes an outline current for one block and puts the previous one back on every way out. Index 0
// keeps the current outline, and ok is then false if there is none.
struct Scope {
  WORD saved;
  bool ok;
  explicit Scope(WORD index) : saved(OutlCurrentIndex()), ok(index ? OutlMakeCurrent(index) : saved != 0) {}
  ~Scope() { OutlRestoreCurrent(saved); }
};

WORD PictureOf(HITEM item, WORD propType) {
  WORD len = 0;
  BYTE* p = ItemFindAttrOfType(item, propType, DK_RESOURCE, &len);
  return p && len >= 2 ? tarn::get16(p) : 0;
}

bool StoreHandle(HITEM item, WORD propType, WORD h) {
  return ItemSetAttr(item, propType, DK_RESOURCE, &h, 2) != FALSE;
}

bool ItemIsLinkNode(HITEM item) {
  BYTE* rec = ItemPtr(item);
  return rec && irec::IsLink(rec);
}

void AddRefService(WORD index, WORD h) { BlobAddRef(index, h); }
void ReleaseService(WORD index, WORD h) { BlobRelease(index, h); }
const PropBlobServices services = {AddRefService, ReleaseService};

}  // namespace

void ItemPicturesInstall() { PropSetBlobServices(&services); }

WORD ItemGetPicture(WORD index, HITEM item, WORD propType) {
  Scope s(index);
  return s.ok ? PictureOf(item, propType) : 0;
}

WORD ItemSetPicture(WORD index, HITEM item, WORD propType, LPCSTR name, WORD type, LPCVOID data, DWORD n) {
  Scope s(index);
  if (!s.ok) return 0;
  WORD at = OutlCurrentIndex();
  WORD old = PictureOf(item, propType);
  WORD h = 0;
  if (name && *name) {
    h = BlobAcquire(at, name, type);
  } else if (data && n) {
    h = BlobAcquire(at, nullptr, type);
    if (h && !BlobSetData(at, h, data, n, TRUE)) {
      BlobRelease(at, h);
      h = 0;
    }
  }
  // When the acquired handle equals the old one nothing is stored, and the release below drops the
  // extra reference just taken. With neither a name nor data h is 0, which clears the picture.
  if (h != old && !StoreHandle(item, propType, h)) {
    if (h) BlobRelease(at, h);
    return 0;
  }
  if (old) BlobRelease(at, old);
  return h;
}

BOOL ItemStorePictureHandle(const PictureStore* st) {
  Scope s(st->index);
  return s.ok && StoreHandle(st->item, st->propType, st->handle);
}

BOOL ItemClearPicture(WORD index, HITEM item, WORD propType) {
  Scope s(index);
  if (!s.ok) return FALSE;
  if (WORD old = PictureOf(item, propType)) {
    // Storing 0 comes first, so a failed store leaves the item with a handle whose reference is
    // still held.
    if (!StoreHandle(item, propType, 0)) return FALSE;
    BlobRelease(OutlCurrentIndex(), old);
  }
  return TRUE;
}

BOOL ItemCopyPicture(WORD target, HITEM targetItem, WORD propType, WORD source, HITEM sourceItem,
                     WORD sourcePropType) {
  WORD from = 0, had = 0;
  {
    Scope s(source);
    if (!s.ok) return FALSE;
    from = PictureOf(sourceItem, sourcePropType);
    // Index 0 stands for the current outline, so the real index is noted before Scope t switches
    // to the target.
    source = OutlCurrentIndex();
  }
  if (!from) return TRUE;
  WORD h = BlobCopyToOutline(target, source, from);
  Scope t(target);
  if (!t.ok) return FALSE;
  WORD len = 0;
  had = ItemFindAttrOfType(targetItem, propType, DK_RESOURCE, &len) != nullptr;
  // A failed copy onto an existing attribute goes on: 0 replaces the old handle, the old blob is
  // released and the answer is FALSE.
  if (!h && !had) return FALSE;
  WORD old = PictureOf(targetItem, propType);
  if (!StoreHandle(targetItem, propType, h)) {
    if (h) BlobRelease(OutlCurrentIndex(), h);
    return FALSE;
  }
  if (old && old != h) BlobRelease(OutlCurrentIndex(), old);
  return h != 0;
}

BOOL ItemCopyPictureData(WORD target, HITEM targetItem, WORD source, HITEM sourceItem) {
  BOOL ok = TRUE;
  {
    Scope s(target);
    if (!s.ok) return FALSE;
    if (ItemIsLinkNode(targetItem)) return TRUE;
    WORD owner = 0, len = 0;
    if (ItemGetPropRecord(targetItem, &owner, &len) && len > 2)
      ok = ItemCopyPropertyRecordBlocks(targetItem, sourceItem, target, source);
  }
  WORD h = 0;
  {
    Scope s(source);
    if (!s.ok) return FALSE;
    h = PictureOf(sourceItem, kOwnTypeProperty);
  }
  // The call stands before ok so that the picture is copied even when the property blocks failed,
  // and that failure still shows in the answer.
  if (h) ok = ItemCopyPicture(target, targetItem, kOwnTypeProperty, source, sourceItem, kOwnTypeProperty) && ok;
  return ok;
}

// Expects an item whose handles still belong to the source outline. The old numbers are not
// released here, as they are no references in the target.
BOOL ItemRemapPictures(WORD target, HITEM item, WORD source) {
  Scope s(target);
  if (!s.ok) return FALSE;
  if (ItemIsLinkNode(item)) return TRUE;
  WORD at = OutlCurrentIndex();
  BOOL ok = TRUE;
  WORD len = 0;
  if (ItemFindAttr(item, DK_HWND, &len)) {
    HWND none = 0;
    ItemStoreAttr(item, DK_HWND, &none, sizeof none);
  }
  if (WORD h = PictureOf(item, kOwnTypeProperty)) {
    WORD copy = BlobCopyToOutline(at, source, h);
    if (!StoreHandle(item, kOwnTypeProperty, copy)) {
      if (copy) BlobRelease(at, copy);
      copy = 0;
    }
    if (!copy) ok = FALSE;
  }
  WORD owner = 0, rlen = 0;
  BYTE* rec = ItemGetPropRecord(item, &owner, &rlen);
  for (WORD i = 0; rec && i < 1000; ++i) {
    WORD off = ItemFieldResourceOffset(rec, rlen, i);
    // The whole 2-byte handle must fit: with rlen 10, offset 8 is used and offset 9 ends the loop.
    if (!off || off + 2u > rlen) break;
    WORD h = tarn::get16(rec + off);
    if (!h) continue;
    WORD copy = BlobCopyToOutline(at, source, h);
    // The record is looked up again instead of keeping a pointer across the copy. A failed copy
    // writes 0, so the field does not keep a handle of the source outline.
    rec = ItemGetPropRecord(item, &owner, &rlen);
    if (!rec) return FALSE;
    tarn::put16(rec + off, copy);
    if (!copy) ok = FALSE;
  }
  return ok;
}

BOOL ItemReleasePictures(WORD index, HITEM item) {
  Scope s(index);
  if (!s.ok) return FALSE;
  if (ItemIsLinkNode(item)) return TRUE;
  ItemReleasePropertyRecord(item);
  return ItemClearPicture(OutlCurrentIndex(), item, kOwnTypeProperty);
}
