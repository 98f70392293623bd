/*
 * Turns an open application file into a new entry of the open-outline table. ReadOutline does the
 * work for both entry points: it checks the file header, reads the header block straight into a
 * fresh outline, tests it, hands the file handle over and has the segments checked. AppFileLoad
 * also converts older versions, makes the result the application's outline and settles its line
 * counts and compiled flags. Until the handle is handed over a failure must close the record;
 * afterwards, freeing the outline is enough. Failures after OutlCreate also make the previous
 * outline current again.
 */
#include "model/files/app_load.h"

#include <cstring>
#include <string>

#include "model/run_state.h"
#include "model/error_box.h"
#include "model/files/app_convert.h"
#include "model/files/app_header.h"
#include "model/files/file_check.h"
#include "model/files/outline_check.h"
#include "model/files/seg_io.h"
#include "model/heap_layout.h"
#include "model/item_common.h"
#include "model/kernel_api.h"
#include "model/outline.h"
#include "model/outline_header.h"
#include "model/outline_state.h"
#include "model/segments.h"

using namespace appfile;

namespace {

constexpr UINT kExclamation = 0x0030;
// While this is null, an outline with unsound string heaps merely stays without its compiled flag.
void (*discardCompiled)(WORD) = nullptr;

// The handle is reset after closing, so a second call on the same record does nothing.
void CloseRecord(AppFileRecord* r) {
  if (r->hFile != HFILE_ERROR) _lclose(r->hFile);
  r->hFile = HFILE_ERROR;
}

// A table that does not exist yet counts as having room. Otherwise one entry with bit 0 of its
// flags clear is enough.
bool TableHasRoom() {
  BYTE* t = OutlTable();
  if (!t) return true;
  for (int k = 0; k < ohdr::kMaxOutlines; ++k)
    if (!(t[ohdr::kFirstEntry + ohdr::kEntryBytes * k + ohdr::teFlags] & 1)) return true;
  return false;
}

// Accepts d only when it falls exactly on a descriptor, ends within the table and names a
// descriptor in use.
bool DescriptorOffset(const BYTE* hdr, WORD end, WORD d) {
  return d >= ohdr::FirstDescriptor && (d - ohdr::FirstDescriptor) % heap::kDescriptorBytes == 0 &&
         d + heap::kDescriptorBytes <= end && (hdr[d + heap::segFlags] & heap::sfInUse);
}

// A header block whose words would send the segment operations outside
// it, or whose descriptors name impossible segments, is not an outline.
bool HeaderBlockSound(const BYTE* hdr, WORD hsize, LONG fileSize) {
  // The block repeats its own size, which must agree with the one in the file header.
  if (tarn::get16(hdr + ohdr::HeaderSize) != hsize) return false;
  WORD end = tarn::get16(hdr + ohdr::DescriptorEnd);
  if (end < ohdr::FirstDescriptor || end > hsize || (end - ohdr::FirstDescriptor) % heap::kDescriptorBytes) return false;
  for (WORD d = ohdr::FirstDescriptor; d + heap::kDescriptorBytes <= end; d += heap::kDescriptorBytes) {
    const BYTE* s = hdr + d;
    if (!(s[heap::segFlags] & heap::sfInUse)) continue;
    DWORD size = tarn::get32(s + heap::segAlloc);
    DWORD at = tarn::get32(s + heap::sdFileOffset);
    // The kind indexes the three-entry table below, so anything above 2 has to be refused first.
    int kind = (s[heap::segFlags] & heap::sfKindMask) >> 1;
    if (size < heap::kPlainDataStart || size > heap::kMaxSegment || kind > 2) return false;
    // Each kind has a least image size for the segment it restores: the
    // whole segment plain, one byte per 15 run-length coded, one per 189
    // imploded.
    static const DWORD kMostRatio[3] = {1, 15, 189};
    // Rounded up: a 1000-byte segment needs at least 1000 bytes plain, 67 run-length coded or 6
    // imploded.
    DWORD least = (size + kMostRatio[kind] - 1) / kMostRatio[kind];
    // An image cannot begin inside the file header. The test against the file size comes before
    // the subtraction, which would otherwise wrap round for an offset past the end.
    if (at < kHeaderBytes || at >= static_cast<DWORD>(fileSize) || least > static_cast<DWORD>(fileSize) - at)
      return false;
  }
  for (int i = 0; i <= ohdr::kStringSegmentCount; ++i) {
    WORD d = tarn::get16(hdr + ohdr::StringSegments + 2 * i);  // the blob store word follows them
    if (d && !DescriptorOffset(hdr, end, d)) return false;
  }
  // The high word of an item handle is its segment's descriptor offset. No top item at all is
  // accepted here.
  DWORD top = tarn::get32(hdr + ohdr::hItemTop);
  if (top) {
    WORD d = static_cast<WORD>(top >> 16);
    if (!DescriptorOffset(hdr, end, d) || !(hdr[d + heap::sdKind] & heap::skItemHeap)) return false;
  }
  return true;
}

// The file is closed before the box appears, so it is not held open while the user reads the
// message. Style 0 selects the plain ErrBox.
void Refuse(HWND owner, AppFileRecord* r, UINT id, UINT style = 0) {
  CloseRecord(r);
  if (style) ErrMessageBox(owner, id, style);
  else ErrBox(owner, id);
}

// A file shorter than a header that does not begin like one is text.
bool ShortTextFile(HFILE f) {
  LONG at = appFileSwitches.imageOffset;
  BYTE head[4];
  if (_llseek(f, at, FILE_BEGIN) != at) return false;
  UINT got = _lread(f, head, 4);
  _llseek(f, at, FILE_BEGIN);
  // Only the bytes that were read are compared: "ab" is text, while "MK" could be a cut-off binary
  // file and is not. An empty file is not text either. The error value is tested first because as
  // a UINT it would pass for a large count.
  return got != static_cast<UINT>(HFILE_ERROR) && got > 0 && std::memcmp(head, kMagic, got) != 0;
}

// Works depth first, so each child's count is stored before its parent adds it up. A record that
// cannot be reached ends the walk of its siblings, and what was summed so far is kept.
WORD RecountLines(HITEM item) {
  using namespace irec;
  BYTE* rec = ItemPtr(item);
  if (!rec) return 0;
  bool open = Word(rec, SubtreeLines) != 0;
  DWORD sum = 0;
  WORD desc = HITEM_SEG(item);
  for (WORD u = Word(rec, FirstChild); u;) {
    HITEM child = Resolve(desc, u);
    BYTE* c = ItemPtr(child);
    if (!c) break;
    if (c[Flags2] & f2Included) {
      if (open) sum += c[OwnLines];
    } else {
      sum += RecountLines(child);
    }
    // The next link is read from the record at u in this segment, not from the resolved child, and
    // the pointer is fetched only after the recursion.
    BYTE* node = ItemPtr(desc, u);
    u = node ? Word(node, Next) : 0;
  }
  // Keeps the count positive when read as a signed word: 40000 becomes 32767.
  if (sum > 0x7FFF) sum = 0x7FFF;
  if (BYTE* r = ItemPtr(item)) PutWord(r, SubtreeLines, static_cast<WORD>(sum));
  return static_cast<WORD>(sum);
}

LONG ReadOutline(HWND owner, AppFileRecord* r, BOOL runOnlyAllowed, BOOL editableRequired, bool load) {
  AppFileInstallSegReaders();
  // Goes round again only after a successful conversion, to read the record from its file header
  // once more.
  for (;;) {
    BYTE fh[kHeaderBytes];
    if (!AppFileLocateHeader(r->hFile, fh)) {
      if (ShortTextFile(r->hFile)) return kAppFileNotBinary;
      Refuse(owner, r, kErrCannotReadFile);
      return 0;
    }
    BOOL magic, notBinary, current, runOnly;
    AppFileParseHeader(fh, &magic, &notBinary, &current, &runOnly);
    if (notBinary) {
      // The position is just behind the header, so 16 bytes back is where the text reader must
      // start.
      _llseek(r->hFile, -static_cast<LONG>(kHeaderBytes), FILE_CURRENT);
      return kAppFileNotBinary;
    }
    if (!current) {
      if (!load) {
        Refuse(owner, r, kErrIncorrectVersion);
        return 0;
      }
      if (AppFileOpen(owner, r, fh, TRUE) == 1) continue;
      CloseRecord(r);
      return 0;
    }
    // Only a load also obeys the command line switch; AppFileRead goes by its parameter alone.
    BOOL allowed = runOnlyAllowed || (load && appFileSwitches.runOnlyAllowed);
    if (runOnly && !allowed) {
      Refuse(owner, r, kErrRunOnlyFile, kExclamation);
      return 0;
    }
    if (editableRequired && (tarn::get16(fh + fhFlags) & ffNotEditable)) {
      Refuse(owner, r, kErrNotEditable);
      return 0;
    }
    WORD hsize = tarn::get16(fh + fhHeaderBlockSize);
    // The trip to the end yields the size that the descriptor checks need. The position must come
    // back exactly, since the header block is read from there.
    LONG headerAt = _llseek(r->hFile, 0, FILE_CURRENT);
    LONG fileSize = _llseek(r->hFile, 0, FILE_END);
    if (headerAt < 0 || _llseek(r->hFile, headerAt, FILE_BEGIN) != headerAt || hsize < ohdr::kMinHeaderSize ||
        !TableHasRoom()) {
      Refuse(owner, r, kErrCannotReadFile);
      return 0;
    }
    // OutlCreate makes the new outline current, so the old index is kept for the failure paths.
    WORD previous = OutlCurrentIndex();
    WORD index = OutlCreate(hsize, FALSE, FALSE);
    if (!index) {
      OutlRestoreCurrent(previous);
      Refuse(owner, r, kErrNoMemoryForOutline);
      return 0;
    }
    BYTE* hdr = OutlCurrentHeader();
    bool whole = _lread(r->hFile, hdr, hsize) == hsize;
    outl::NoteDescriptorFree(outl::Current(), 0);
    // A file written with check sums (file_check.h) must match them.
    bool marked = whole && FileCheckMarked(hdr, hsize);
    // Both sums are taken while the block is still as it was in the file: FileCheckClear and the
    // field changes below would alter it. A block without the mark passes unchecked.
    DWORD imagesCrc = marked ? tarn::get32(hdr + kCheckImagesCrc) : 0;
    bool headerMatches = !marked || FileCheckHeader(fh, hdr, hsize) == tarn::get32(hdr + kCheckHeaderCrc);
    if (!whole || !headerMatches || !HeaderBlockSound(hdr, hsize, fileSize)) {
      // Freeing walks the descriptor table: give it an empty one.
      std::memset(hdr, 0, hsize);
      tarn::put16(hdr + ohdr::HeaderSize, hsize);
      tarn::put16(hdr + ohdr::DescriptorEnd, ohdr::FirstDescriptor);
      // The zeroed word would look like file handle 0. The file still belongs to the record and is
      // closed below.
      tarn::put16(hdr + ohdr::FileHandle, static_cast<WORD>(HFILE_ERROR));
      OutlFree(OutlCurrentHeaderHandle());
      OutlRestoreCurrent(previous);
      if (!headerMatches) {
        CloseRecord(r);
        ErrMessageBox(owner, kErrDamagedFile, kErrStopStyle, "its header does not match its check sum");
      } else {
        Refuse(owner, r, kErrCannotReadFile);
      }
      return 0;
    }
    FileCheckClear(hdr, hsize);
    // These words describe the session that wrote the file and are replaced with those of this
    // one.
    tarn::put16(hdr + ohdr::OutlineIndex, index);
    tarn::put16(hdr + ohdr::OwnerInstance, outlTaskInstance);
    tarn::put16(hdr + ohdr::Flags2, static_cast<WORD>(tarn::get16(hdr + ohdr::Flags2) & ~ohdr::fShared));
    if (runOnly) hdr[ohdr::Flags] |= ohdr::fLoadedRunOnly;
    // The copy must come before the record's handle is reset, or the outline would keep no open
    // file.
    std::memcpy(hdr + ohdr::FileHandle, r, sizeof(AppFileRecord));
    r->hFile = HFILE_ERROR;  // the outline owns the open file now
    WORD end = tarn::get16(hdr + ohdr::DescriptorEnd);
    for (WORD d = ohdr::FirstDescriptor; d + heap::kDescriptorBytes <= end; d += heap::kDescriptorBytes) {
      BYTE* s = hdr + d;
      if (!(s[heap::segFlags] & heap::sfInUse)) continue;
      // Handles and selectors from the saving run mean nothing now; zero marks the segment as
      // still to be read from the file.
      tarn::put16(s + heap::segHandle, 0);
      tarn::put16(s + heap::segSegment, 0);
      s[heap::segFlags] &= static_cast<BYTE>(~(heap::sfMark20 | heap::sfMark40 | heap::sfChanged));
    }
    // Every segment is read and the tree checked before anything uses the
    // outline: a damaged file is refused whole, never used with parts lost.
    std::string why;
    if (!OutlCheckLoaded(&why, marked ? &imagesCrc : nullptr)) {
      OutlFree(OutlCurrentHeaderHandle());
      OutlRestoreCurrent(previous);
      ErrMessageBox(owner, kErrDamagedFile, kErrStopStyle, why.c_str());
      return 0;
    }
    // AppFileRead ends here, with the recount request and the modified and compiled flags as the
    // file had them.
    if (!load) return index;

    OutlSetApplicationOutline(index);
    if (tarn::get16(hdr + ohdr::Flags2) & ohdr::fRecountLines) {
      if (HITEM top = tarn::get32(hdr + ohdr::hItemTop)) RecountLines(top);
      hdr = OutlCurrentHeader();
      tarn::put16(hdr + ohdr::Flags2, static_cast<WORD>(tarn::get16(hdr + ohdr::Flags2) & ~ohdr::fRecountLines));
    }
    hdr = OutlCurrentHeader();
    // Compiled and attached are cleared whatever the file says, and set again below only if the
    // checks bear them out.
    hdr[ohdr::Flags] &= static_cast<BYTE>(~(ohdr::fModified | ohdr::fCompiled | ohdr::fStringsAttached));
    // A single symbol bucket in use is enough to count the outline as compiled.
    bool compiled = false;
    for (int i = 0; i < ohdr::kSymbolBucketCount; ++i)
      if (tarn::get16(hdr + ohdr::SymbolBuckets + 2 * i)) compiled = true;
    // In execute-only mode, for a run-only file or while a program is running, the string heaps
    // are not examined and the compiled state stands.
    if (compiled && !appFileSwitches.executeOnly && !runOnly && !RunState.running) {
      for (int i = 0; i < ohdr::kStringSegmentCount && compiled; ++i) {
        WORD d = tarn::get16(OutlCurrentHeader() + ohdr::StringSegments + 2 * i);
        if (!d) continue;
        // This call brings the segment in, so it must come before its handle word is read below.
        if (!OutlSegSelector(d)) {
          compiled = false;
          break;
        }
        compiled = StrSegHeapValid(tarn::get16(OutlCurrentHeader() + d + heap::segHandle));
      }
      if (!compiled && discardCompiled) discardCompiled(index);
    }
    hdr = OutlCurrentHeader();
    if (compiled) hdr[ohdr::Flags] |= ohdr::fCompiled;
    if (compiled && (tarn::get16(fh + fhFlags) & ffStringsAttached)) hdr[ohdr::Flags] |= ohdr::fStringsAttached;
    return index;
  }
}

}  // namespace

void AppFileSetDiscardCompiled(void (*discard)(WORD index)) { discardCompiled = discard; }

BOOL StrSegHeapValid(WORD selector) {
  if (!selector) return FALSE;
  BYTE* base = static_cast<BYTE*>(GlobalLock(selector));
  if (!base) return FALSE;
  // The size test comes first because the word at offset 6 takes bytes 6 and 7. The heap is walked
  // only if that word lies above 6.
  bool ok = GlobalSize(selector) >= 8 && tarn::get16(base + 6) > 6 && LocalHeapCheck(selector);
  GlobalUnlock(selector);
  return ok;
}

LONG AppFileLoad(HWND owner, AppFileRecord* record, BOOL runOnlyAllowed, BOOL editableRequired) {
  return ReadOutline(owner, record, runOnlyAllowed, editableRequired, true);
}

LONG AppFileRead(HWND owner, AppFileRecord* record, BOOL runOnlyAllowed, BOOL editableRequired) {
  return ReadOutline(owner, record, runOnlyAllowed, editableRequired, false);
}
