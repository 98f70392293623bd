/*
 * Moves applications in text form between files, global memory blocks and outlines, around the
 * shared reader and writer. AppFileReadText first tries a strict read; if that finds an older
 * version while files are being opened, it gets consent, reopens the file, reads it leniently and
 * has it rewritten through a temporary file. The reader and writer work on the current outline, so
 * functions here switch it and mostly put the earlier one back, while a successful file read
 * leaves the new outline current.
 */
#include "model/files/text_form.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "model/edit_state.h"
#include "model/error_box.h"
#include "model/files/app_convert.h"
#include "model/files/app_header.h"
#include "model/files/clip_block.h"
#include "model/files/outline_file.h"
#include "model/files/safe_replace.h"
#include "model/files/text_reader.h"
#include "model/files/text_writer.h"
#include "model/memory.h"
#include "model/outline.h"
#include "model/outline_header.h"
#include "model/outline_state.h"
#include "platform/kernel/bytes.h"
#include "platform/kernel/global_memory.h"
#include "platform/kernel/msgbox.h"
#include "platform/user/user.h"

namespace {

constexpr UINT kErrCannotWrite = 2029;
constexpr DWORD kPasteLimit = 0x10000;
constexpr DWORD kWaitCursorFrom = 2048;

}  // namespace

LONG AppFileReadTextOnce(HWND owner, AppFileRecord* record, TextReadFlags* flags) {
  TextReadFlags none;
  if (!flags) flags = &none;
  TextReadOptions options;
  options.owner = owner;
  options.quietAboutOldVersion = flags->quietAboutOldVersion;
  options.acceptOldVersion = flags->acceptOldVersion;
  options.forApplication = flags->forApplication;
  TextReadResult r = TextFormReadFile(record->hFile, options);  // closes the file
  record->hFile = HFILE_ERROR;
  flags->oldVersionFound = r.oldVersionFound;
  if (!r.outline) return 0;
  bool converting = EditState && EditState->conversionNesting > 0;
  // A read made during a conversion leaves the save form alone; otherwise the form follows the
  // file just read.
  if (!converting) SaveTextIndented = r.indented;
  // TextFormRead leaves the new outline current on success, and the header copy below relies on
  // that.
  OutlSetCountMode(FALSE);
  OutlSetFlag02(FALSE);
  // The outline keeps the file's path; every segment it has is in memory,
  // so nothing is ever read back from the text.
  std::memcpy(OutlCurrentHeader() + ohdr::FileHandle, record, sizeof *record);
  return r.outline;
}

LONG AppFileReadText(HWND owner, AppFileRecord* record, BOOL forApplication) {
  TextReadFlags flags;
  flags.forApplication = forApplication;
  if (!EditState || EditState->openNesting == 0) return AppFileReadTextOnce(owner, record, &flags);
  flags.quietAboutOldVersion = TRUE;
  LONG index = AppFileReadTextOnce(owner, record, &flags);
  // With no old version found the failure is final: the reader has already shown its message or
  // was cancelled.
  if (index || !flags.oldVersionFound) return index;
  if (!EditState->conversionAgreed && !EditState->autoConvert) {
    if (ErrMessageBox(owner, kErrAskConversion, MB_OKCANCEL | MB_ICONEXCLAMATION, record->of.szPathName) != IDOK) {
      ErrBox(owner, kErrIncorrectVersion);
      return 0;
    }
    // Libraries opened by the same operation convert without asking.
    EditState->conversionAgreed = 1;
  }
  BYTE rec[sizeof(AppFileRecord)];
  std::memcpy(rec, record, sizeof rec);
  // The first read closed the file, so the second needs it opened again; the record changes only
  // if that succeeds.
  if (!OutlEnsureFile(rec, OF_READ)) return 0;
  std::memcpy(record, rec, sizeof rec);
  TextReadFlags again;
  again.acceptOldVersion = TRUE;
  again.forApplication = forApplication;
  index = AppFileReadTextOnce(owner, record, &again);
  if (!index) return 0;
  WORD outline = static_cast<WORD>(index);
  if (!AppFileConvertTextIncludes(owner, outline, record)) {
    OutlFree(OutlHeaderHandle(outline));
    return 0;
  }
  OutlMakeCurrent(outline);
  // The conversion has just written this outline to disk, so it does not count as modified.
  OutlCurrentHeader()[ohdr::Flags] &= static_cast<BYTE>(~ohdr::fModified);
  return index;
}

BOOL AppFileConvertTextIncludes(HWND owner, WORD outline, AppFileRecord* record) {
  std::string path = record->of.szPathName;
  std::string temp;
  if (!AppFileReserveTempName(AppFileFolderOf(path), "~TQ", &temp)) {
    ErrMessageBox(owner, kErrNoTempName, kErrStopStyle, path.c_str());
    return FALSE;
  }
  WORD saved = OutlCurrentIndex();
  OutlMakeCurrent(outline);
  HFILE f = _lopen(temp.c_str(), OF_WRITE);
  BOOL written = f != HFILE_ERROR && TextFormWriteFile(f);
  if (f != HFILE_ERROR) _lclose(f);
  OutlRestoreCurrent(saved);
  if (!written) {
    ErrBox(owner, kErrCannotWrite);
  } else if (!AppFileReplace(temp, path)) {
    ErrMessageBox(owner, kErrCannotReplace, kErrStopStyle, path.c_str());
  } else {
    return TRUE;
  }
  // Reached when the write or the replace failed; the temporary file must not stay behind.
  std::remove(temp.c_str());
  return FALSE;
}

BOOL AppFileWriteText(HFILE f, BOOL indented) {
  BOOL saved = SaveTextIndented;
  // TextFormWriteFile has no parameter for the form, so the global carries it for this one call.
  SaveTextIndented = indented;
  BOOL ok = TextFormWriteFile(f);
  SaveTextIndented = saved;
  return ok;
}

WORD AppFileTextVersionProbe(const BYTE* text, DWORD length) {
  // The version line stands among the first lines of the file.
  static const char kVersionLine[] = "Outline Version -";
  std::string head(reinterpret_cast<const char*>(text), length);
  size_t at = head.find(kVersionLine);
  if (at == std::string::npos) return 0;
  size_t end = head.find_first_of("\r\n", at);
  std::string line = head.substr(at, end == std::string::npos ? std::string::npos : end - at);
  WORD file = 0, current = 0;
  // The result is ignored, so a version outside the range from 3000 to the current one is still
  // reported; "3.1" yields 3100, as missing digits count as zeros.
  TextFormVersionOf(line.c_str(), &file, &current);
  if (!file) return 0;
  // A current text form counts as the current file version.
  return file == current ? appfile::kVersion : file;
}

HGLOBAL AppFileTextToMemory(HGLOBAL sharedBlock) {
  HGLOBAL scratch = OutlOfSharedBlock(sharedBlock);
  WORD index = scratch ? OutlIndexOfHeader(scratch) : 0;
  std::string text;
  WORD saved = OutlCurrentIndex();
  // If no outline is found, the text stays empty and the caller gets a block holding just the
  // zero.
  if (index && OutlMakeCurrent(index)) {
    TextWriteOptions o;
    o.indented = TRUE;
    o.clipboard = TRUE;
    TextFormWrite(&text, o);
  }
  OutlRestoreCurrent(saved);
  HGLOBAL block = MemGlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(text.size()) + 1);
  if (!block) return 0;
  auto* p = static_cast<char*>(GlobalLock(block));
  if (!p) {
    GlobalFree(block);
    return 0;
  }
  std::memcpy(p, text.data(), text.size());
  p[text.size()] = 0;
  GlobalUnlock(block);
  return block;
}

HGLOBAL OutlPasteText(HGLOBAL text) {
  DWORD size = text ? GlobalSize(text) : 0;
  if (!size || size >= kPasteLimit) return 0;
  WORD saved = OutlCurrentIndex();
  OutlMakeCurrent(0);
  std::string copy;
  if (const auto* p = static_cast<const char*>(GlobalLock(text))) {
    // GlobalSize may exceed the text, so the copy ends at the first zero, or at the block's end if
    // there is none.
    copy.assign(p, strnlen(p, size));
    GlobalUnlock(text);
  }
  HCURSOR cursor = copy.size() > kWaitCursorFrom ? SetCursor(LoadCursor(0, IDC_WAIT)) : 0;
  TextReadOptions o;
  o.memory = TRUE;
  TextReadResult r = TextFormRead(copy.data(), static_cast<DWORD>(copy.size()), o);
  // In memory mode the reader marks each item it inserts, so the selection is the whole paste; the
  // copy must precede OutlFree.
  HGLOBAL block = r.outline ? OutlCopySelection() : 0;
  if (cursor) SetCursor(cursor);
  if (r.outline) OutlFree(OutlHeaderHandle(r.outline));
  OutlRestoreCurrent(saved);
  return block;
}
