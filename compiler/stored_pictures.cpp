#include "compiler/stored_pictures.h"

#include <cstdio>

#include "compiler/compile_support.h"
#include "compiler/compile_statements.h"
#include "model/attr_cache.h"
#include "model/data_records.h"
#include "model/files/blob_store.h"
#include "model/grammar/data_kinds.h"
#include "model/item_nav.h"
#include "model/outline.h"
#include "model/picture_kinds.h"
#include "model/type_info.h"
#include "platform/kernel/file.h"
#include "platform/kernel/module.h"
#include "platform/kernel/resource.h"

namespace {

constexpr UINT kErrCannotRead = 2028, kErrNoMemory = 2120, kErrNoPicture = 2721, kErrUnknownType = 2722;
constexpr UINT kLoadError = 3634;
constexpr WORD kInternal = 1;

// A picture that cannot be stored is said in the loader's own words, at
// the item that names it.
BOOL FailLoad(HITEM item, UINT why) {
  char text[256] = "";
  if (!LoadString(tarn::ProgramInstance(), why, text, sizeof text)) std::snprintf(text, sizeof text, "error %u", why);
  cmpLastErrorId = kLoadError;
  cmpLastErrorItem = item;
  CmpReportErrorText(item, 0, kLoadError, text);
  return FALSE;
}

bool HasAttr(HITEM item, WORD attr) { return ItemPropCacheFindAttr(OutlCurrentIndex(), item, attr, FALSE) != 0; }

// A stored copy of a file, which a changed setting makes stale; bytes of
// an object put in by the developer are no copy.
bool IsFileCopy(WORD blob) {
  WORD mode = 0;
  if (!BlobGetType(0, blob, &mode)) return false;
  return mode != kPictureBytes && !(mode == kPictureFileReference && BlobGetLong(0, blob) == PIC_KIND_OBJECT);
}

// The picture kept from a file no longer named or no longer to be kept
// would still be shown at run time.
void DropStaleCopy(HITEM item, WORD attr) {
  WORD blob = ItemGetPicture(0, item, attr);
  if (blob && IsFileCopy(blob)) ItemClearPicture(0, item, attr);
}

// The mode a file of this kind is stored with; 0xFFFF for a kind that is
// not stored.
WORD ModeOfKind(WORD kind) {
  switch (kind) {
    case PIC_KIND_OBJECT: return kPictureObjectFile;
    case PIC_KIND_ICON: return kPictureIconFile;
    case PIC_KIND_BITMAP: return kPictureFileReference;
    default: return 0xFFFF;
  }
}

}  // namespace

BOOL WndStorePictureInternally(HITEM item) {
  WORD attr = HasAttr(item, itype::PictFile) ? itype::PictFile : HasAttr(item, itype::PictFile2) ? itype::PictFile2 : 0;
  if (!attr) return TRUE;
  if (ItemGetType(item) == itype::Pict && ItemAttrCacheGetWord(OutlCurrentIndex(), item, itype::PictStore) != kInternal) {
    DropStaleCopy(item, attr);
    return TRUE;
  }
  if (WORD old = ItemGetPicture(0, item, attr); old && !IsFileCopy(old)) return TRUE;
  char name[260] = {};
  ItemFindAttrRecord(item, attr, DK_TEXT, name, sizeof name - 1);
  if (!name[0]) {
    DropStaleCopy(item, attr);
    return TRUE;
  }
  WORD kind = PicFileTypeOfName(name, nullptr, ItemGetType(item) == itype::Pict);
  WORD mode = ModeOfKind(kind);
  if (mode == 0xFFFF) return FailLoad(item, kErrUnknownType);
  if (kind != PIC_KIND_OBJECT) {
    OFSTRUCT of;
    HFILE f = OpenFile(name, &of, OF_READ | OF_SHARE_DENY_NONE);
    if (f == HFILE_ERROR) return FailLoad(item, kErrNoPicture);
    char head[2] = {};
    UINT got = _lread(f, head, 2);
    _lclose(f);
    if (got == static_cast<UINT>(-1) || got == 0) return FailLoad(item, kErrCannotRead);
    if (got == 2 && head[0] == 'B' && head[1] == 'M') mode = kPictureBitmapFile, kind = PIC_KIND_BITMAP;
  }
  WORD blob = ItemSetPicture(0, item, attr, name, mode, nullptr, 0);
  if (!blob || !BlobSetLong(0, blob, kind)) return FailLoad(item, kErrNoMemory);
  if (!BlobLoadObjectFile(0, blob)) {
    ItemClearPicture(0, item, attr);
    return FailLoad(item, kErrNoMemory);
  }
  BlobSetFlag(0, blob, TRUE);
  return TRUE;
}

BOOL CmpStoreWindowPictures(HITEM window) {
  for (HITEM c = ItemFirstChild(window); c; c = ItemNextSibling(c)) {
    WORD t = ItemGetType(c);
    if ((t == itype::PushButton || t == itype::Pict || t == itype::OptButton) && !WndStorePictureInternally(c))
      return FALSE;
    if (ItemFirstChild(c) && !CmpStoreWindowPictures(c)) return FALSE;
  }
  return TRUE;
}

BOOL CmpUnmarkResourceBlob(WORD index, WORD entry, WORD) {
  BlobSetFlag(index, entry, FALSE);
  return TRUE;
}

BOOL CmpMarkResourceBlob(WORD index, WORD entry, WORD) {
  if (BlobGetUserFlag(index, entry)) return TRUE;
  BlobLoadObjectFile(index, entry);
  BlobSetFlag(index, entry, TRUE);
  return TRUE;
}
