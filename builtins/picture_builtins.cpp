/*
 * Puts pictures into picture windows and buttons, reads them back as bytes, clears them and sets
 * their fit. Each call first checks the window's item type, then works through PicSetContent or
 * messages to the window. Pictures from strings and from resource templates take the same path:
 * the bytes go into a global block, which SetFromBlock hands over and frees. Reading asks the
 * window for its kind and size before fetching the data.
 */
#include "builtins/picture_builtins.h"

#include <string>

#include "builtins/picture_templates.h"
#include "model/grammar/item_type_codes.h"
#include "builtins/str_result.h"
#include "platform/kernel/global_memory.h"
#include "platform/oleobj/oleobj.h"
#include "windows/apply_pictures.h"
#include "windows/frame_windows.h"
#include "windows/pic_content.h"
#include "windows/window_identity.h"

namespace {

// Picture windows, push buttons and option buttons show pictures.
bool IsPictureWindow(HWND window) {
  if (!window || !IsWindow(window)) return false;
  WORD type = WndGetItemType(window);
  return type == 18 || type == 6 || type == 20;
}

// The content kind of a language picture format; 0 for none.
WORD KindOfFormat(LONG format) {
  // Format 0 also ends in the default case, so callers that need a definite format can test the
  // result for 0.
  switch (format) {
    case PIC_FormatBitmap: return PIC_KIND_BITMAP;
    case PIC_FormatIcon: return PIC_KIND_ICON;
    case PIC_FormatObject: return PIC_KIND_OBJECT;
    default: return 0;
  }
}

// Content of that kind from a block of its own.
BOOL SetFromBlock(HWND window, WORD kind, HGLOBAL block, DWORD size) {
  // Takes over the block: it is freed whether or not the content was accepted, so callers must not
  // use it afterwards. A zero block gives FALSE.
  const void* bytes = block ? GlobalLock(block) : nullptr;
  BOOL ok = bytes && PicSetContent(window, static_cast<WORD>(kind | PIC_FROM_MEMORY), bytes, size, TRUE);
  if (block) {
    GlobalUnlock(block);
    GlobalFree(block);
  }
  return ok;
}

}  // namespace

BOOL TevPicSetFile(HWND window, LPCSTR file) {
  if (!IsPictureWindow(window) || !file) return FALSE;
  return PicSetContent(window, PIC_FROM_FILE, file, 0, TRUE);
}

BOOL TevPicSetString(HWND window, LONG format, HSTRING string) {
  std::string bytes = LibStrBytes(string);
  // The bytes are copied out first and the string is released before any check, so that the early
  // returns release it too.
  HstrRelease(string);
  WORD kind = KindOfFormat(format);
  if (!IsPictureWindow(window) || !kind) return FALSE;
  // Clearing still needs a valid format, since the kind was checked above.
  if (bytes.empty()) return PicSetContent(window, PIC_CLEAR, nullptr, 0, TRUE);
  DWORD size = static_cast<DWORD>(bytes.size());
  return SetFromBlock(window, kind, LibBytesBlock(bytes.data(), size), size);
}

BOOL TevPicSet(HWND window, HITEM resource, LONG format) {
  if (!IsPictureWindow(window) || format < 0 || format > PIC_FormatObject) return FALSE;
  WORD t = ItemPtr(resource) ? ItemGetType(resource) : 0;
  // An icon format takes only a ResIcon, format 0 takes a bitmap or an icon, and the bitmap and
  // object formats both need a ResBitmap.
  bool fits = format == PIC_FormatIcon ? t == itype::ResIcon
              : format == 0            ? t == itype::ResBitmap || t == itype::ResIcon
                                       : t == itype::ResBitmap;
  if (!fits) return FALSE;
  WORD type = 0;
  DWORD size = 0;
  HGLOBAL block = LibTemplatePicture(resource, &type, &size);
  // The kind follows the type of the stored blob, not the format asked for: a ResBitmap whose blob
  // has type kTemplateObject is set as an object.
  WORD kind = type == kTemplateBitmap ? PIC_KIND_BITMAP
              : type == kTemplateIcon ? PIC_KIND_ICON
              : type == kTemplateObject ? PIC_KIND_OBJECT
                                        : 0;
  // SetFromBlock isn't reached on this path, so the block must be freed here.
  if (!kind) {
    if (block) GlobalFree(block);
    return FALSE;
  }
  return SetFromBlock(window, kind, block, size);
}

LONG TevPicGetString(HWND window, LONG format, HSTRING* out) {
  if (!out) return 0;
  WORD want = KindOfFormat(format);
  WORD have = IsPictureWindow(window) ? static_cast<WORD>(SendMessage(window, PIC_GETKIND, 0, 0)) : 0;
  // Data is fetched only when the kinds match or a bitmap is wanted as an object. In other cases
  // size stays 0 and the result is empty.
  DWORD size = want && (want == have || (have == PIC_KIND_BITMAP && want == PIC_KIND_OBJECT))
                   ? static_cast<DWORD>(SendMessage(window, PIC_GETDATASIZE, 0, 0))
                   : 0;
  std::string bytes;
  if (size) {
    char header[100];
    // Matching kinds need no header, and a headerSize of 0 then makes the first assign below copy
    // nothing. If a needed header can't be made, no block is allocated and the result stays empty.
    int headerSize = have != want ? KOOMCREATESTATICOBJECTHEADER(4, size, header, sizeof header) : 0;
    // The picture writes only into a block of the kernel's.
    HGLOBAL block = have == want || headerSize > 0 ? GlobalAlloc(GMEM_MOVEABLE, size) : 0;
    void* data = block ? GlobalLock(block) : nullptr;
    PicDataBuffer request{0, data, size};
    // The bytes count only if the window reports exactly the size it announced; a shorter answer
    // leaves the string empty. With a 40-byte header and 1000 bytes of data, 1040 bytes are given.
    if (data && static_cast<DWORD>(SendMessage(window, PIC_GETDATA, 0, reinterpret_cast<LPARAM>(&request))) == size) {
      bytes.assign(header, static_cast<size_t>(headerSize));
      bytes.append(static_cast<const char*>(data), size);
    }
    if (block) {
      GlobalUnlock(block);
      GlobalFree(block);
    }
  }
  return LibStrGive(out, bytes, static_cast<LONG>(bytes.size()));
}

BOOL TevPicClear(HWND window) {
  if (!IsPictureWindow(window)) return FALSE;
  return PicSetContent(window, PIC_CLEAR, nullptr, 0, TRUE);
}

BOOL TevPicSetFit(HWND window, LONG fit, LONG xScale, LONG yScale) {
  if (!IsPictureWindow(window)) return FALSE;
  WPARAM mode = 0;
  switch (fit) {
    case PIC_FitSizeToFit: mode = PIC_FIT_STRETCH; break;
    case PIC_FitBestFit: mode = PIC_FIT_BEST; break;
    case PIC_FitScale: mode = PIC_FIT_SCALE; break;
    // An unknown fit returns before any message is sent, so the window is left as it was.
    default: return FALSE;
  }
  SendMessage(window, FRM_INVALBORDER, 1, 0);
  // Each scale is cut to 16 bits, x in the low word and y in the high word: 50 and 200 travel as
  // 0x00C80032. They are sent with every mode.
  SendMessage(window, PIC_SETFIT, mode, MAKELPARAM(static_cast<WORD>(xScale), static_cast<WORD>(yScale)));
  return TRUE;
}
