// The edit commands of an editable picture while the object manager has
// a client: the clipboard carries objects (a bitmap goes as a picture
// object), new objects come from servers, files and links, and a dropped
// file is packaged.
#include "platform/oleobj/oleobj.h"
#include "platform/kernel/far_address.h"
#include "platform/kernel/global_memory.h"
#include "platform/user/clipboard.h"
#include "windows/apply_pictures.h"
#include "windows/frame_windows.h"
#include "windows/ole_objects.h"
#include "windows/pic_bitmap.h"
#include "windows/pic_commands.h"

namespace {

constexpr UINT kPathBytes = 260;

const PicContent* Of(WORD content) { return PicGetContent(content); }
// The kind says which field counts, object for an object and handle for a bitmap, so these tests
// come before either is used.
bool HasObject(WORD content) { return Of(content) && Of(content)->kind == PIC_KIND_OBJECT && Of(content)->object; }
bool HasBitmap(WORD content) { return Of(content) && Of(content)->kind == PIC_KIND_BITMAP && Of(content)->handle; }

// A temporary object of the bitmap's file image; 0 when none can be made.
DWORD BitmapObject(DWORD client, WORD content) {
  WORD bitmap = Of(content)->handle;
  DWORD size = PicBitmapGetSize(bitmap);
  HGLOBAL block = size ? GlobalAlloc(GMEM_MOVEABLE, size) : 0;
  void* p = block ? GlobalLock(block) : nullptr;
  DWORD object = 0;
  // An object is made only from a complete image; a short copy leaves 0.
  if (p && PicBitmapGetBytes(bitmap, FarAddrFromPtr(p), size) == size) object = KOOMCREATEOBJECT(client, p, size, 1);
  if (block) GlobalUnlock(block), GlobalFree(block);
  return object;
}

// Runs f on the content's object, or on a temporary object of its bitmap.
template <class F>
bool WithObject(DWORD client, WORD content, F f) {
  // The content's own object is lent to f and stays; a temporary one is deleted after f, even when
  // f fails, so f must not keep it.
  if (HasObject(content)) return f(Of(content)->object);
  if (!HasBitmap(content)) return false;
  DWORD temp = BitmapObject(client, content);
  bool ok = temp && f(temp);
  if (temp) KOOMDELETEOBJECT(temp);
  return ok;
}

// The clipboard is emptied under this window's ownership before the object goes in, so a failed
// KOOMCOPY leaves it without its earlier data. It is closed in both cases.
bool Copy(HWND window, DWORD object) {
  if (!OpenClipboard(window)) return false;
  EmptyClipboard();
  BOOL ok = KOOMCOPY(window, object);
  CloseClipboard();
  return ok;
}

// A new object becomes the picture.
bool Show(HWND window, DWORD object) {
  // Takes over the object: 0 passes through as failure, so callers can hand in a paste call's
  // result directly, and an object the window refuses is deleted here.
  if (!object) return false;
  DWORD handle = object;
  // Points at a local variable, which works because SendMessage returns only after the window has
  // handled the message.
  PicNewContent n{static_cast<WORD>(0x800 | PIC_KIND_OBJECT), &handle, 4};
  if (!SendMessage(window, PIC_SETCONTENT, 1, reinterpret_cast<LPARAM>(&n))) {
    KOOMDELETEOBJECT(object);
    return false;
  }
  SendMessage(window, FRM_INVALBORDER, 1, 0);
  return true;
}

}  // namespace

BOOL OleCanDoCommand(HWND window, WORD content, WPARAM command) {
  if (!OleClientOf(window)) return FALSE;
  bool shown = HasObject(content) || HasBitmap(content);
  switch (command) {
    case PIC_CMD_CUT:
    case PIC_CMD_COPY:
    case PIC_CMD_COPY_TO_FILE: return shown;
    // Clear also serves content that is neither object nor bitmap, while cut and copy need one of
    // the two.
    case PIC_CMD_CLEAR: return content && Of(content) && Of(content)->kind != PIC_KIND_EMPTY;
    case PIC_CMD_PASTE: return OleCanPaste(3);
    case PIC_CMD_PASTE_LINK: return OleCanPaste(2);
    case PIC_CMD_PASTE_SPECIAL: return KOOMCANPASTESPECIAL(0, 0);
    case PIC_CMD_INSERT_OBJECT:
    case PIC_CMD_INSERT_FILE: return TRUE;
    default: return FALSE;
  }
}

BOOL OleDoCommand(HWND window, WORD content, WPARAM command) {
  DWORD c = OleClientOf(window);
  if (!c || !OleCanDoCommand(window, content, command)) return FALSE;
  bool changed = false;
  switch (command) {
    // Copying leaves the picture as it is, so both copy commands return before the change notice.
    case PIC_CMD_COPY: return WithObject(c, content, [window](DWORD o) { return Copy(window, o); });
    case PIC_CMD_COPY_TO_FILE: return WithObject(c, content, [window](DWORD o) { return KOOMCOPYTO(window, o) != 0; });
    case PIC_CMD_CUT:
      // The picture is cleared only after the copy succeeded, so a clipboard that cannot be opened
      // does not cost the user the picture.
      if (!WithObject(c, content, [window](DWORD o) { return Copy(window, o); })) return FALSE;
      changed = PicSetContent(window, PIC_CLEAR, nullptr, 0, TRUE);
      break;
    case PIC_CMD_CLEAR: changed = PicSetContent(window, PIC_CLEAR, nullptr, 0, TRUE); break;
    case PIC_CMD_PASTE: {
      // The ordinary paste comes first; a linked object is tried only when that gives 0.
      DWORD o = KOOMPASTEOBJECT(c);
      changed = Show(window, o ? o : KOOMPASTELINKEDOBJECT(c));
      break;
    }
    case PIC_CMD_INSERT_OBJECT: return OleServerInsert(window, c, nullptr);
    case PIC_CMD_INSERT_FILE: changed = Show(window, KOOMPASTEFROM(window, c, nullptr)); break;
    case PIC_CMD_PASTE_LINK: changed = Show(window, KOOMPASTELINKEDOBJECT(c)); break;
    case PIC_CMD_PASTE_SPECIAL: changed = Show(window, KOOMPASTESPECIAL(window, c)); break;
    default: return FALSE;
  }
  if (changed) PicNotifyChanged(window, content);
  return changed;
}

BOOL OleDropFiles(HWND window, WORD content, HDROP drop) {
  DWORD c = OleClientOf(window);
  // Index 0xFFFF asks for the number of files, and a drop of two or more is refused. The drop
  // handle is not released here and stays the caller's.
  if (!c || DragQueryFile(drop, 0xFFFF, nullptr, 0) != 1) return FALSE;
  char name[kPathBytes] = "";
  if (!DragQueryFile(drop, 0, name, sizeof name)) return FALSE;
  HCURSOR old = SetCursor(LoadCursor(0, IDC_WAIT));
  bool ok = Show(window, KOOMPACKAGEFILE(c, name));
  SetCursor(old);
  if (ok) PicNotifyChanged(window, content);
  return ok;
}
