/*
 * Runs the edit commands of picture windows and takes in dropped files. PicDoCommand first asks
 * PicCanDoCommand, then hands windows with an object client to the object code and treats the
 * others as bitmaps and icons. New pictures from the clipboard, a dialog or a drop are loaded
 * completely before PicAdoptPicture replaces the old one, so a failed load leaves the record as it
 * was. Successful changes on this path end in PicNotifyChanged, while copying to the clipboard or
 * a file does not.
 */
#include "windows/pic_commands.h"

#include <cstring>

#include "model/error_box.h"
#include "platform/commdlg/commdlg.h"
#include "platform/kernel/far_address.h"
#include "platform/kernel/file.h"
#include "platform/kernel/global_memory.h"
#include "platform/user/clipboard.h"
#include "platform/user/dialogs.h"
#include "platform/user/messages.h"
#include "windows/apply_pictures.h"
#include "windows/frame_painter.h"
#include "windows/ole_objects.h"
#include "windows/pic_bitmap.h"
#include "windows/pic_content.h"
#include "windows/window_identity.h"

namespace {

constexpr UINT kErrCannotLoadPicture = 2048;
constexpr UINT kErrCannotWrite = 2029;
constexpr UINT kPathBytes = 260;
constexpr UINT kWritePiece = 32768;
constexpr char kOpenFilters[] = "Pictures (*.bmp;*.dib;*.ico)\0*.bmp;*.dib;*.ico\0Bitmaps (*.bmp;*.dib)\0*.bmp;*.dib\0"
                                "Icons (*.ico)\0*.ico\0";
constexpr char kSaveFilters[] = "Bitmaps (*.bmp)\0*.bmp\0";

bool Editable(HWND window) { return WndGetItemType(window) == 18 && (GetWindowLong(window, 0) & FRM_OS_CLICK_FOCUS); }

WORD KindOf(WORD content) {
  const PicContent* c = PicGetContent(content);
  return c ? c->kind : 0;
}

// Icons fail this test, so they can be cleared but not cut, copied or written to a file.
bool HasBitmap(WORD content) {
  const PicContent* c = PicGetContent(content);
  return c && c->kind == PIC_KIND_BITMAP && c->handle;
}

}  // namespace

// A window without a parent only gets its record marked as modified. Otherwise the parent handles
// the message before this returns, so the record must already be in its new state when this is
// called.
void PicNotifyChanged(HWND window, WORD content) {
  if (PicContent* c = PicGetContent(content)) c->modified = 1;
  HWND parent = GetParent(window);
  if (!parent) return;
  // The parent paints the picture's area.
  RECT r;
  GetWindowRect(window, &r);
  // GetWindowRect answers in screen coordinates; the two corners are converted one by one, each
  // pair of fields serving as a POINT.
  ScreenToClient(parent, reinterpret_cast<POINT*>(&r.left));
  ScreenToClient(parent, reinterpret_cast<POINT*>(&r.right));
  InvalidateRect(parent, &r, TRUE);
  SendMessage(parent, WM_COMMAND, GetDlgCtrlID(window), MAKELPARAM(window, PIC_NOTIFY_CHANGED));
}

namespace {

// The bitmap as a packed device-independent bitmap (no file header) in a
// shareable block; 0 when it cannot be made.
HGLOBAL PackedBitmap(WORD content) {
  // The caller must have checked HasBitmap, because neither the record nor its handle is tested
  // here.
  const PicContent* c = PicGetContent(content);
  DWORD size = PicBitmapGetSize(c->handle);
  if (size <= kBmpFileHeaderBytes) return 0;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, size);
  if (!block) return 0;
  auto* p = static_cast<BYTE*>(GlobalLock(block));
  bool ok = p && PicBitmapGetBytes(c->handle, FarAddrFromPtr(p), size) == size;
  // The bitmap's bytes begin with the file header, which CF_DIB data must not have. The ranges
  // overlap, hence memmove, and the move has to come before the block is shrunk or the tail would
  // be lost.
  if (ok) std::memmove(p, p + kBmpFileHeaderBytes, size - kBmpFileHeaderBytes);
  GlobalUnlock(block);
  HGLOBAL packed = ok ? GlobalReAlloc(block, size - kBmpFileHeaderBytes, GMEM_MOVEABLE) : 0;
  // A failed GlobalReAlloc leaves the old block valid, so this one test frees it after either a
  // failed read or a failed shrink.
  if (!packed) GlobalFree(block);
  return packed;
}

bool CopyToClipboard(HWND window, WORD content) {
  if (!HasBitmap(content)) return false;
  // The data is made before the clipboard is opened and emptied, so running out of memory does not
  // cost the user the old clipboard content.
  HGLOBAL packed = PackedBitmap(content);
  if (!packed) return false;
  if (!OpenClipboard(window)) {
    GlobalFree(packed);
    return false;
  }
  EmptyClipboard();
  bool ok = SetClipboardData(CF_DIB, packed) != 0;
  CloseClipboard();
  // Once SetClipboardData succeeds the block belongs to the system and must not be freed; after a
  // failure it is still ours.
  if (!ok) GlobalFree(packed);
  return ok;
}

bool Paste(HWND window, WORD content) {
  if (!OpenClipboard(window)) return false;
  PicLoaded p{PIC_KIND_EMPTY, 0, 0, 0};
  if (HGLOBAL data = GetClipboardData(CF_DIB)) {
    // The clipboard's block bounds what is read.
    if (void* bytes = GlobalLock(data)) {
      p = PicLoadPicture(PIC_KIND_BITMAP, PIC_FROM_MEMORY, bytes);
      // The data handle stays the clipboard's property, so it is unlocked but never freed.
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return p.handle && PicAdoptPicture(window, content, p);
}

// A picture file by name: bitmaps and icons by their extension.
bool LoadFile(HWND window, WORD content, LPCSTR name) {
  WORD kind = PicFileTypeOfName(name, nullptr, FALSE);
  PicLoaded p = kind == PIC_KIND_EMPTY ? PicLoaded{PIC_KIND_EMPTY, 0, 0, 0} : PicLoadPicture(kind, PIC_FROM_FILE, name);
  if (!p.handle) return false;
  if (PicAdoptPicture(window, content, p)) return true;
  // The record takes ownership only when adoption succeeds; otherwise the loaded picture has to be
  // freed here.
  PicFreeLoaded(p);
  return false;
}

// The buffer must hold kPathBytes characters and start as a valid string, since the dialog reads
// it as the initial name. Cancelling also answers false, which callers treat as a quiet end
// without an error box.
bool AskFileName(HWND window, bool save, char* name) {
  OPENFILENAME ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = window;
  ofn.lpstrFilter = save ? kSaveFilters : kOpenFilters;
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = name;
  ofn.nMaxFile = kPathBytes;
  ofn.lpstrDefExt = save ? "bmp" : nullptr;
  ofn.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | (save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
  return (save ? GetSaveFileName(&ofn) : GetOpenFileName(&ofn)) != 0;
}

bool InsertFromFile(HWND window, WORD content) {
  char name[kPathBytes] = "";
  if (!AskFileName(window, false, name)) return false;
  if (LoadFile(window, content, name)) return true;
  ErrMessageBox(window, kErrCannotLoadPicture, MB_OK | MB_ICONEXCLAMATION, name);
  return false;
}

// Writes in pieces of at most 32768 bytes: 70000 bytes go out as 32768, 32768 and 4464. A short
// count, as on a full disk, is a failure, and a size of 0 succeeds without writing.
bool WriteAll(HFILE file, const BYTE* p, DWORD size) {
  while (size) {
    UINT n = static_cast<UINT>(size < kWritePiece ? size : kWritePiece);
    if (_lwrite(file, p, n) != n) return false;
    p += n, size -= n;
  }
  return true;
}

bool CopyToFile(HWND window, WORD content) {
  if (!HasBitmap(content)) return false;
  char name[kPathBytes] = "";
  if (!AskFileName(window, true, name)) return false;
  const PicContent* c = PicGetContent(content);
  DWORD size = PicBitmapGetSize(c->handle);
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
  auto* p = block ? static_cast<BYTE*>(GlobalLock(block)) : nullptr;
  // The bytes are fetched before _lcreat, which truncates an existing file; a failed fetch
  // therefore leaves that file untouched.
  bool ok = p && PicBitmapGetBytes(c->handle, FarAddrFromPtr(p), size) == size;
  if (ok) {
    HFILE file = _lcreat(name, 0);
    ok = file != HFILE_ERROR && WriteAll(file, p, size);
    if (file != HFILE_ERROR) _lclose(file);
  }
  if (block) GlobalUnlock(block), GlobalFree(block);
  if (!ok) ErrMessageBox(window, kErrCannotWrite, MB_OK | MB_ICONEXCLAMATION);
  return ok;
}

}  // namespace

BOOL PicCommandMakesContent(WPARAM command) {
  switch (command) {
    case PIC_CMD_PASTE:
    case PIC_CMD_INSERT_OBJECT:
    case PIC_CMD_INSERT_FILE:
    case PIC_CMD_PASTE_LINK:
    case PIC_CMD_PASTE_SPECIAL: return TRUE;
    default: return FALSE;
  }
}

// With no record, paste and insert from file can still be allowed, while cut, copy and clear
// cannot. A caller uses this to decide whether making a record is worthwhile.
BOOL PicCanDoCommand(HWND window, WORD content, WPARAM command) {
  if (!Editable(window)) return FALSE;
  if (OleClientOf(window)) return OleCanDoCommand(window, content, command);
  switch (command) {
    case PIC_CMD_CUT:
    case PIC_CMD_COPY:
    case PIC_CMD_COPY_TO_FILE: return HasBitmap(content);
    case PIC_CMD_PASTE: return IsClipboardFormatAvailable(CF_DIB);
    case PIC_CMD_CLEAR: return content && KindOf(content) != PIC_KIND_EMPTY;
    case PIC_CMD_INSERT_FILE: return TRUE;
    // Undo does nothing; new objects, links and paste special need an
    // object manager.
    default: return FALSE;
  }
}

BOOL PicDoCommand(HWND window, WORD content, WPARAM command) {
  // Unlike the check alone, running a command needs an existing record, so the caller has to
  // create one first for commands that may start without it.
  if (!PicCanDoCommand(window, content, command) || !PicGetContent(content)) return FALSE;
  if (OleClientOf(window)) return OleDoCommand(window, content, command);
  bool changed = false;
  switch (command) {
    case PIC_CMD_COPY: return CopyToClipboard(window, content);
    case PIC_CMD_COPY_TO_FILE: return CopyToFile(window, content);
    case PIC_CMD_CUT:
      // The picture is removed only after the clipboard has taken it; a failed copy leaves it in
      // place.
      if (!CopyToClipboard(window, content)) return FALSE;
      changed = PicClearContent(window, content);
      break;
    case PIC_CMD_CLEAR: changed = PicClearContent(window, content); break;
    case PIC_CMD_PASTE: changed = Paste(window, content); break;
    case PIC_CMD_INSERT_FILE: changed = InsertFromFile(window, content); break;
    default: return FALSE;
  }
  if (changed) PicNotifyChanged(window, content);
  return changed;
}

BOOL PicDropFiles(HWND window, WORD content, HDROP drop) {
  if (!PicGetContent(content)) return FALSE;
  if (OleClientOf(window)) return OleDropFiles(window, content, drop);
  // The index 0xFFFF asks for the number of files instead of a name.
  if (DragQueryFile(drop, 0xFFFF, nullptr, 0) != 1) return FALSE;
  char name[kPathBytes] = "";
  if (!DragQueryFile(drop, 0, name, sizeof name)) return FALSE;
  HCURSOR old = SetCursor(LoadCursor(0, IDC_WAIT));
  // A file that cannot be loaded is refused without an error box, unlike one chosen in the Open
  // dialog.
  bool ok = LoadFile(window, content, name);
  SetCursor(old);
  if (ok) PicNotifyChanged(window, content);
  return ok;
}
