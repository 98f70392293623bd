#include "model/files/exe_writer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "model/designer_routines.h"
#include "model/data_records.h"
#include "model/error_box.h"
#include "model/files/app_header.h"
#include "model/files/app_save.h"
#include "model/files/blob_store.h"
#include "model/files/exe_icons.h"
#include "model/files/exe_segment.h"
#include "model/files/subtree_ops.h"
#include "model/files/kit.h"
#include "model/files/safe_replace.h"
#include "model/files/seg_io.h"
#include "model/heap_layout.h"
#include "model/item.h"
#include "model/item_nav.h"
#include "model/memory.h"
#include "model/outline.h"
#include "model/outline_header.h"
#include "model/outline_state.h"
#include "model/segments.h"
#include "model/type_info.h"
#include "platform/dcl/dcl.h"
#include "platform/kernel/bytes.h"
#include "platform/kernel/file.h"
#include "platform/kernel/module.h"
#include "platform/kernel/resource.h"

using namespace appfile;
using namespace exefile;

namespace {

// The shared work buffer in which the stub is put together.
constexpr DWORD kWorkBytes = DCL_WORK_BUFFER_SIZE;
// Icon files bigger than this cannot fit the work buffer anyway.
constexpr LONG kMaxIconFile = 1 << 20;

bool WriteAll(HFILE f, const void* p, UINT n) { return _lwrite(f, p, n) == n; }

// The whole icon file, or false when it cannot be read.
bool ReadIconFile(LPCSTR path, std::vector<BYTE>* bytes) {
  HFILE h = _lopen(path, OF_READ);
  if (h == HFILE_ERROR) return false;
  LONG size = _llseek(h, 0, FILE_END);
  bool ok = size > 0 && size <= kMaxIconFile && _llseek(h, 0, FILE_BEGIN) == 0;
  if (ok) {
    bytes->resize(static_cast<size_t>(size));
    ok = _lread(h, bytes->data(), static_cast<UINT>(size)) == static_cast<UINT>(size);
  }
  _lclose(h);
  return ok;
}

// The stub resource read into the work buffer; its size, or 0.
DWORD ReadStub(BYTE* work) {
  HINSTANCE module = tarn::ProgramInstance();
  HRSRC res = FindResource(module, MAKEINTRESOURCE(kStubResource), MAKEINTRESOURCE(kStubType));
  if (!res) return 0;
  DWORD size = SizeofResource(module, res);
  if (size == 0 || size > kWorkBytes) return 0;
  HFILE h = AccessResource(module, res);
  if (h == HFILE_ERROR) return 0;
  bool ok = _lread(h, work, static_cast<UINT>(size)) == size;
  _lclose(h);
  return ok ? size : 0;
}

// The window items of the image: children of the Application item whose
// type makes a top-level window and whose AutoCreate is not 0.
bool WriteWindowList(HFILE f, HITEM root) {
  HITEM app = root ? ItemFirstChild(root) : 0;
  for (HITEM c = app ? ItemFirstChild(app) : 0; c; c = ItemNextSibling(c)) {
    WORD type = ItemGetType(c);
    if (type != itype::FormWindow && type != itype::TableWindow && type != itype::MDIWindow &&
        type != itype::VantorTableWindow)
      continue;
    if (ItemGetListValue(c, itype::AutoCreate) == 0) continue;
    BYTE h[4];
    tarn::put32(h, c);
    if (!WriteAll(f, h, 4)) return false;
  }
  const BYTE end[4] = {};
  return WriteAll(f, end, 4);
}

// Writes one segment at the file's position and records it in the copy
// of the header block: where it lies and how big it is, or, when the image
// leaves it out, that it is not in use.
bool WriteSegment(HFILE f, WORD desc, BOOL editable, BYTE* copy) {
  if (!OutlSegSelector(desc)) return false;
  LONG at = _llseek(f, 0, FILE_CURRENT);
  if (at < 0) return false;
  int kind = 0;
  BOOL skipped = FALSE;
  DWORD size = AppExeWriteSegment(f, desc, &kind, editable, &skipped);
  if (!size && !skipped) return false;
  BYTE* d = copy + desc;
  BYTE keep = static_cast<BYTE>(~(heap::sfKindMask | heap::sfMark20 | heap::sfMark40));
  if (skipped) {
    keep &= static_cast<BYTE>(~(heap::sfInUse | heap::sfStrings));
    at = 0;
    tarn::put16(d + heap::segHandle, 0);
    tarn::put16(d + heap::segSegment, 0);
    kind = 0;
  }
  tarn::put32(d + heap::sdFileOffset, static_cast<DWORD>(at));
  tarn::put32(d + heap::segAlloc, size);
  d[heap::segFlags] = static_cast<BYTE>((d[heap::segFlags] & keep) | (kind << 1));
  tarn::put16(d + heap::sdWindow, 0);
  return true;
}

}  // namespace

BOOL AppExeWriteStub(HFILE f, LPCSTR iconPath) {
  if (!KitWorkBufferEnsure()) return FALSE;
  BYTE* work = KitWorkBuffer();
  DWORD length = ReadStub(work);
  if (length == 0) return FALSE;
  // The program proper ends on a 512-byte boundary; the icon area, when
  // there is one, follows it.
  DWORD pos = length;
  BufPadToAlignment(work + pos, &pos, kStubAlign - 1);
  if (iconPath && *iconPath) {
    std::vector<BYTE> file;
    std::vector<IconFileImage> images;
    if (!ReadIconFile(iconPath, &file) || !IconFileParse(file.data(), file.size(), &images)) return FALSE;
    DWORD area = IconAreaBuild(work + pos, kWorkBytes - pos, file.data(), images);
    if (area == 0) return FALSE;
    pos += area;
  }
  return _llseek(f, 0, FILE_BEGIN) == 0 && WriteAll(f, work, static_cast<UINT>(pos));
}

BOOL AppFileWriteExe(HFILE f, BOOL editable, BOOL withStub, LPCSTR iconPath, BOOL* changed) {
  if (changed) *changed = FALSE;
  BYTE* hdr = OutlCurrentHeader();
  if (!hdr) {
    _lclose(f);
    return FALSE;
  }
  ItemDiscardClassPreview(OutlCurrentIndex());
  if (editable) {
    hdr = OutlCurrentHeader();
    HITEM app = tarn::get32(hdr + ohdr::ApplicationItem);
    if (!app) app = ItemFirstChild(tarn::get32(hdr + ohdr::hItemTop));
    BOOL assigned = app ? ItemMakeResourceIdsUnique(app) : FALSE;
    if (changed) *changed = assigned;
  }
  hdr = OutlCurrentHeader();
  BYTE fh[kHeaderBytes] = {};
  std::memcpy(fh + fhMagic, kMagic, 4);
  tarn::put16(fh + fhVersion, kVersion);
  WORD flags = ffWindowList;
  if (hdr[ohdr::Flags] & ohdr::fStringsAttached) flags |= ffStringsAttached;
  if (!editable) flags |= ffNotEditable;
  tarn::put16(fh + fhFlags, flags);
  std::memcpy(fh + fhMarker, kRunOnlyMarker, 4);

  BlobPrepareSave(OutlCurrentIndex());
  hdr = OutlCurrentHeader();
  const WORD hsize = tarn::get16(hdr + ohdr::HeaderSize);
  tarn::put16(fh + fhHeaderBlockSize, hsize);

  bool ok = !withStub || AppExeWriteStub(f, iconPath);
  LONG base = ok ? _llseek(f, 0, FILE_CURRENT) : -1;
  ok = ok && base >= 0 && WriteAll(f, fh, kHeaderBytes) && WriteAll(f, OutlCurrentHeader(), hsize);
  BYTE* copy = nullptr;
  if (ok) {
    copy = static_cast<BYTE*>(MemAllocFar(hsize));
    if (!copy) {
      _lclose(f);
      return FALSE;
    }
    std::memcpy(copy, OutlCurrentHeader(), hsize);
    ok = WriteWindowList(f, tarn::get32(copy + ohdr::hItemTop));
  }
  if (ok) {
    const WORD end = std::min(tarn::get16(copy + ohdr::DescriptorEnd), hsize);
    for (WORD d = ohdr::FirstDescriptor; ok && d + heap::kDescriptorBytes <= end; d += heap::kDescriptorBytes)
      if (copy[d + heap::segFlags] & heap::sfInUse) ok = WriteSegment(f, d, editable, copy);
  }
  if (ok) {
    copy[ohdr::Flags] |= ohdr::fExeImage;
    tarn::put16(copy + ohdr::Flags2, tarn::get16(copy + ohdr::Flags2) | ohdr::fFromExecutable);
    ok = _llseek(f, base + kHeaderBytes, FILE_BEGIN) == base + kHeaderBytes && WriteAll(f, copy, hsize);
  }
  _lclose(f);
  if (copy) MemFarFree(copy);
  if (!ok) {
    ErrBox(0, kErrCannotWriteFile);
    return FALSE;
  }
  return TRUE;
}

BOOL AppExeWriteToPath(LPCSTR path, BOOL editable, BOOL withStub, LPCSTR iconPath, BOOL* changed) {
  if (changed) *changed = FALSE;
  std::error_code ec;
  std::string target = std::filesystem::weakly_canonical(path, ec).string();
  std::string tmp;
  if (ec || target.empty() || !AppFileReserveTempName(AppFileFolderOf(target), "~TQX", &tmp)) {
    ErrBox(0, kErrCannotWriteFile);
    return FALSE;
  }
  HFILE f = _lopen(tmp.c_str(), OF_WRITE);
  if (f == HFILE_ERROR) {
    ::unlink(tmp.c_str());
    ErrBox(0, kErrCannotWriteFile);
    return FALSE;
  }
  if (!AppFileWriteExe(f, editable, withStub, iconPath, changed)) {  // closed, message shown
    ::unlink(tmp.c_str());
    return FALSE;
  }
  bool ok = true;
  if (withStub) {
    // Executable for every class that may read it, as the umask allows.
    mode_t mask = ::umask(0);
    ::umask(mask);
    ok = ::chmod(tmp.c_str(), 0777 & ~mask) == 0;
  }
  ok = ok && AppFileReplace(tmp, target);
  if (!ok) {
    ::unlink(tmp.c_str());
    ErrBox(0, kErrCannotWriteFile);
    return FALSE;
  }
  // A target that existed lent its permission bits; whoever may read the
  // executable may run it.
  struct stat st;
  if (withStub && ::stat(target.c_str(), &st) == 0) ::chmod(target.c_str(), st.st_mode | ((st.st_mode & 0444) >> 2));
  return TRUE;
}
