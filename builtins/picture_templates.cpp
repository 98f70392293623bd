/*
 * Finds the blob behind a picture resource and returns its bytes in a global block that the caller
 * owns. LibTemplatePicture looks up the blob id, reads its type, copies the data and passes the
 * copy through LibBytesBlock. Blobs are looked up in the current outline, so that must be the one
 * holding the resource.
 */
#include "builtins/picture_templates.h"

#include <cstring>

#include "model/files/blob_store.h"
#include "model/grammar/item_type_grammar.h"
#include "model/item_find.h"
#include "model/item_nav.h"
#include "model/outline.h"
#include "model/type_info.h"
#include "platform/kernel/global_memory.h"

WORD LibTemplateBlob(HITEM resource) {
  if (!resource || !ItemPtr(resource)) return 0;
  WORD t = ItemGetType(resource);
  if (t != itype::ResBitmap && t != itype::ResIcon && t != itype::ResCursor) return 0;
  WORD index = OutlCurrentIndex();
  HITEM file = ItemFindChildOfType(resource, itype::ResFile, FALSE);
  WORD blob = file ? ItemGetPicture(index, file, kOwnTypeProperty) : 0;
  return blob ? blob : ItemGetPicture(index, resource, kOwnTypeProperty);
}

HGLOBAL LibBytesBlock(const void* bytes, DWORD size) {
  // No bytes and no memory both give 0, so a caller can't tell an empty picture from a failed
  // allocation.
  if (!bytes || !size) return 0;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
  void* p = block ? GlobalLock(block) : nullptr;
  if (!p) {
    if (block) GlobalFree(block);
    return 0;
  }
  std::memcpy(p, bytes, size);
  GlobalUnlock(block);
  return block;
}

HGLOBAL LibTemplatePicture(HITEM resource, WORD* type, DWORD* size) {
  WORD blob = LibTemplateBlob(resource);
  WORD index = OutlCurrentIndex();
  WORD t = 0;
  if (!blob || !BlobGetType(index, blob, &t)) return 0;
  DWORD n = 0;
  LPVOID copy = BlobGetData(index, blob, &n);
  HGLOBAL block = copy ? LibBytesBlock(copy, n) : 0;
  // The store's copy is released whether or not the block could be made.
  BlobFreeCopy(copy);
  if (!block) return 0;
  // Both outputs are optional and are written only on success; on failure they keep the caller's
  // values.
  if (type) *type = t;
  if (size) *size = n;
  return block;
}
