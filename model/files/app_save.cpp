/*
 * Writes the current outline to an open file, with its header block going out twice. Save first
 * writes the file header and the block to reserve their room, then appends the segments in use
 * through WriteSegment, which notes offset and storage kind in each descriptor, and at last writes
 * the completed block over the first one. A running check sum of the segment images passes through
 * these calls and ends up in that block. Save closes the file on success and on failure.
 */
#include "model/files/app_save.h"

#include <cstring>

#include "model/error_box.h"
#include "model/files/app_header.h"
#include "model/files/blob_store.h"
#include "model/files/file_check.h"
#include "model/files/seg_io.h"
#include "model/heap_layout.h"
#include "model/item_attr.h"
#include "model/item_heap.h"
#include "model/item_nav.h"
#include "model/type_info.h"
#include "model/kernel_api.h"
#include "model/outline.h"
#include "model/outline_header.h"
#include "model/outline_state.h"
#include "platform/dcl/crc32.h"
#include "model/segments.h"

using namespace appfile;

namespace {

bool WriteAll(HFILE f, const void* p, UINT n) { return _lwrite(f, p, n) == n; }

// Writes one segment and records where and how it went; its image joins
// the check sum of the images.
bool WriteSegment(HFILE f, WORD desc, DWORD* imagesCrc) {
  BYTE* base = OutlSegSelector(desc);
  if (!base) return false;
  // Compacting an item heap may move or shrink the segment, so the address is fetched again and
  // the size is read only afterwards.
  if (outl::Descriptor(desc)[heap::sdKind] & heap::skItemHeap) {
    if (!ItemHeapCompact(base, desc)) return false;
    base = OutlSegSelector(desc);
    if (!base) return false;
  }
  DWORD size = OutlSegSize(desc);
  LONG at = _llseek(f, 0, FILE_CURRENT);
  if (at < 0) return false;
  int kind = 0;
  DWORD written = 0;
  if (SegWriteByKind(f, base, size, &kind, &written) != size) return false;
  *imagesCrc = FileCheckImage(*imagesCrc, base, size);
  // The descriptor changes only after the whole image is written. The kind starts at bit 1, so
  // kind 1 is stored as 2; the changed bit goes off because file and memory now agree.
  BYTE* d = outl::Descriptor(desc);
  tarn::put32(d + heap::sdFileOffset, static_cast<DWORD>(at));
  d[heap::segFlags] = static_cast<BYTE>((d[heap::segFlags] & ~(heap::sfKindMask | heap::sfChanged)) | (kind << 1));
  return true;
}

HITEM ChildOfType(HITEM parent, WORD type) {
  for (HITEM c = ItemFirstChild(parent); c; c = ItemNextSibling(c))
    if (ItemGetType(c) == type) return c;
  return 0;
}

// The included libraries' items carry no data of their own in the file:
// each gets an empty STRUCT record.
void EmptyLibraryRecords() {
  // A missing root, application or library item turns the next lookup into 0, so an outline
  // without libraries passes through untouched.
  HITEM root = tarn::get32(OutlCurrentHeader() + ohdr::hItemTop);
  HITEM app = root ? ChildOfType(root, itype::Application) : 0;
  HITEM libs = app ? ChildOfType(app, itype::Libraries) : 0;
  for (HITEM inc = libs ? ItemFirstChild(libs) : 0; inc; inc = ItemNextSibling(inc))
    if (ItemGetType(inc) == itype::DBInclude)
      for (HITEM c = ItemFirstChild(inc); c; c = ItemNextSibling(c)) ItemStoreAttr(c, DK_STRUCT, "", 0);
}

BOOL Save(HFILE f, bool forBuiltin) {
  BYTE* hdr = OutlCurrentHeader();
  if (!hdr) {
    _lclose(f);
    return FALSE;
  }
  WORD index = OutlCurrentIndex();
  bool attached = (hdr[ohdr::Flags] & ohdr::fStringsAttached) != 0;
  BYTE fh[kHeaderBytes] = {};
  std::memcpy(fh + fhMagic, kMagic, 4);
  tarn::put16(fh + fhVersion, kVersion);
  WORD flags = (!forBuiltin && attached) ? ffStringsAttached : 0;
  tarn::put16(fh + fhFlags, flags);

  if (!forBuiltin) EmptyLibraryRecords();
  // The named entries lose their data before BlobPrepareSave runs, so that its compaction also
  // reclaims the room they leave. The header address is fetched again after both.
  if (!attached) ItemPicturesSavePrep(index);
  BlobPrepareSave(index);
  hdr = OutlCurrentHeader();
  WORD hsize = tarn::get16(hdr + ohdr::HeaderSize);
  tarn::put16(fh + fhHeaderBlockSize, hsize);
  FileCheckClear(hdr, hsize);
  bool ok = WriteAll(f, fh, kHeaderBytes) && WriteAll(f, hdr, hsize);
  {
    DWORD imagesCrc = kCrc32Preset;
    WORD end = tarn::get16(hdr + ohdr::DescriptorEnd);
    for (WORD d = ohdr::FirstDescriptor; ok && d + heap::kDescriptorBytes <= end; d += heap::kDescriptorBytes)
      if (OutlCurrentHeader()[d + heap::segFlags] & heap::sfInUse) ok = WriteSegment(f, d, &imagesCrc);
    // The header block goes out again with the offsets and kinds, and with
    // the check sums of the file (file_check.h), which stay out of memory.
    hdr = OutlCurrentHeader();
    // The header sum is taken before the mark and the sums enter the block, since it cannot cover
    // its own value.
    DWORD headerCrc = FileCheckHeader(fh, hdr, hsize);
    std::memcpy(hdr + kCheckMark, kCheckMarkText, 4);
    tarn::put32(hdr + kCheckHeaderCrc, headerCrc);
    tarn::put32(hdr + kCheckImagesCrc, imagesCrc);
    ok = ok && _llseek(f, kHeaderBytes, FILE_BEGIN) == kHeaderBytes && WriteAll(f, hdr, hsize);
    FileCheckClear(OutlCurrentHeader(), hsize);
  }
  _lclose(f);
  if (!ok) {
    ErrBox(0, kErrCannotWriteFile);
    return FALSE;
  }
  return TRUE;
}

}  // namespace

BOOL AppFileSaveRunOnly(HFILE f) { return Save(f, false); }
BOOL AppFileSaveForBuiltin(HFILE f) { return Save(f, true); }
