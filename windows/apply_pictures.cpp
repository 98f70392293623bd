/*
 * Turns the picture attributes of a window's item into messages to that window. The attribute
 * readers go through ReadItem, which finds the item and its outline and runs the read there. New
 * content, whether from a stored blob or a file name, passes through PicSetContent, and
 * WndLoadPictureContent tries the blob first. Failures to load are reported to the user in a
 * message box.
 */
#include "windows/apply_pictures.h"

#include <cstring>

#include "model/error_box.h"
#include "model/files/blob_store.h"
#include "model/outline.h"
#include "model/type_info.h"
#include "model/value_text.h"
#include "model/window_maps.h"
#include "platform/kernel/strings.h"
#include "platform/user/dialogs.h"
#include "windows/frame_windows.h"
#include "windows/item_attrs.h"
#include "windows/pic_content.h"
#include "windows/prop_block.h"
#include "windows/window_identity.h"

namespace {

constexpr UINT kErrExtensionNotSupported = 2047;
constexpr UINT kErrCannotLoadPicture = 2048;
constexpr WORD kImageStyleMultiple = 2;
constexpr WORD kTransparentNone = 1;
constexpr DWORD kColourNone = 0x30000000;
constexpr UINT kSetButtonStyle = 1605, kGetButtonStyle = 1606;

// The window's item and the outline it belongs to.
HITEM ItemOf(HWND window, WORD* outline) {
  WORD o = OutlOfWindow(window);
  *outline = o ? o : OutlCurrentIndex();
  return WndGetPropLongAt(window, WND_EXT_ITEM);
}

// Runs read inside the window's outline and returns its result. It is called with item 0 when the
// window has none.
template <typename F>
auto ReadItem(HWND window, F read) {
  WORD outline = 0;
  HITEM item = ItemOf(window, &outline);
  return OutlCall(outline, read, item);
}

// Kinds 0, 0xFFFF and PIC_KIND_EMPTY all count as no picture.
bool ShowsPicture(HWND window) {
  LRESULT kind = SendMessage(window, PIC_GETKIND, 0, 0);
  return kind != 0xFFFF && kind != PIC_KIND_EMPTY && kind != 0;
}

}  // namespace


BOOL PicSetContent(HWND window, WORD flags, const void* data, DWORD size, BOOL repaint) {
  if ((flags & PIC_FROM_FILE) && !(flags & PIC_CLEAR)) {
    auto name = static_cast<LPCSTR>(data);
    if (!name || !*name) {
      // A null or empty name replaces the flags altogether, so the request becomes a plain clear.
      flags = PIC_CLEAR;
    } else {
      WORD kind = PicFileTypeOfName(name, nullptr, WndGetItemType(window) == 18);
      // Returns before any message is sent, so the window keeps its old picture.
      if (kind == PIC_KIND_EMPTY) return FALSE;
      // A bitmap file thus goes out as 1 | 8 = 9.
      flags |= kind;
    }
  }
  // Clearing wins over any data passed along with it.
  if (flags & PIC_CLEAR) data = nullptr, size = 0;
  if (repaint) SendMessage(window, FRM_INVALBORDER, TRUE, 0);
  PicNewContent content{flags, data, size};
  // The content record is on the stack; that works because SendMessage returns only after the
  // window has handled it.
  return SendMessage(window, PIC_SETCONTENT, repaint, reinterpret_cast<LPARAM>(&content)) != 0;
}

namespace {

// The picture an item keeps in the application's blob store, set as a
// file image; FALSE when it keeps none or this mode shows its file instead.
bool LoadStoredPicture(HWND window, WORD outline, HITEM item, WORD attr, LPCSTR name, BOOL repaint) {
  WORD blob = ItemGetPicture(outline, item, attr);
  if (!blob) return false;
  DWORD kind = BlobGetLong(outline, blob);
  // In design mode only an object is taken from the store; other kinds return false so that the
  // caller goes on to the file.
  if (!WndIsRunMode(window) && kind != PIC_KIND_OBJECT) return false;
  DWORD size = 0;
  LPVOID copy = BlobGetData(outline, blob, &size);
  BOOL ok = copy && size && PicSetContent(window, static_cast<WORD>((kind & PIC_KIND_MASK) | PIC_FROM_MEMORY), copy, size, repaint);
  // Freed whether or not the window accepted it, and only after the message has been handled.
  BlobFreeCopy(copy);
  if (!ok) ErrMessageBox(0, kErrCannotLoadPicture, MB_OK | MB_ICONEXCLAMATION, name);
  // True even after a failure, which has had its message box already; the caller must not try the
  // file as well.
  return true;
}

}  // namespace

BOOL WndLoadPictureContent(HWND window, BOOL repaint) {
  char name[256] = {};
  WORD attr = ReadItem(window, [&name](HITEM item) -> WORD {
    if (!item) return 0;
    // PictFile takes precedence over PictFile2.
    WORD attr = WndHasAttr(item, itype::PictFile) ? itype::PictFile : WndHasAttr(item, itype::PictFile2) ? itype::PictFile2 : 0;
    if (attr) WndAttrText(item, attr, name, sizeof name);
    return attr;
  });
  // An item with neither attribute leaves the window's content alone, unlike an attribute with an
  // empty name, which clears it.
  if (!attr) return TRUE;
  WORD outline = 0;
  HITEM item = ItemOf(window, &outline);
  if (LoadStoredPicture(window, outline, item, attr, name, repaint)) return TRUE;
  WORD flags = PIC_FROM_FILE;
  if (!name[0]) {
    flags = PIC_CLEAR;
  } else if (PicFileTypeOfName(name, nullptr, WndGetItemType(window) == 18) == PIC_KIND_EMPTY) {
    ErrMessageBox(0, kErrExtensionNotSupported, MB_OK | MB_ICONEXCLAMATION, name);
    // Already reported, so switch to clearing: passing the name on would fail again and show a
    // second box.
    flags = PIC_CLEAR;
  }
  if (PicSetContent(window, flags, name, 0, repaint)) return TRUE;
  ErrMessageBox(0, kErrCannotLoadPicture, MB_OK | MB_ICONEXCLAMATION, name);
  return TRUE;
}

void WndApplyPictureFit(HWND window, BOOL repaint) {
  struct Fit {
    WORD fit, width, height;
  };
  Fit f = ReadItem(window, [](HITEM item) {
    auto scale = [item](WORD attr) {
      int v = WndAttrNumber(item, attr, 100);
      // Both scales travel as 16-bit halves of one lParam, so values outside 1 to 65535 fall back
      // to 100 percent: 0 and 70000 both become 100.
      return static_cast<WORD>(v > 0 && v <= 0xFFFF ? v : 100);
    };
    return Fit{PicFitOfChoice(WndAttrChoice(item, itype::PictFit)), scale(itype::ScaleWidth), scale(itype::ScaleHeight)};
  });
  SendMessage(window, FRM_INVALBORDER, repaint, 0);
  SendMessage(window, PIC_SETFIT, f.fit, MAKELPARAM(f.width, f.height));
}

void WndApplyTransparentColor(HWND window, BOOL repaint) {
  DWORD colour = ReadItem(window, [](HITEM item) {
    WORD choice = WndAttrChoice(item, itype::ColorTransparent);
    return choice == kTransparentNone ? kColourNone : ItemColorToRgb(choice);
  });
  // Without a picture on show, a new transparent colour does not need the border area invalidated.
  if (repaint && ShowsPicture(window)) SendMessage(window, FRM_INVALBORDER, TRUE, 0);
  SendMessage(window, PIC_SETTRANSPARENT, repaint, static_cast<LPARAM>(colour));
}

DWORD WndGetTransparentColor(HWND window) { return static_cast<DWORD>(SendMessage(window, PIC_GETTRANSPARENT, 0, 0)); }

void WndApplyImageStyle(HWND window, BOOL repaint) {
  WORD type = WndGetItemType(window);
  bool multiple = ReadItem(window, [](HITEM item) { return WndAttrChoice(item, itype::ImageStyle) == kImageStyleMultiple; });
  // Multiple images mean 3 frames for type 6 and 4 for type 20; all other cases send 0.
  WPARAM frames = !multiple ? 0 : type == 6 ? 3 : type == 20 ? 4 : 0;
  if (repaint) SendMessage(window, FRM_INVALBORDER, TRUE, 0);
  SendMessage(window, PIC_SETFRAMES, frames, repaint);
}

void WndApplyButtonStyle(HWND window, BOOL repaint) {
  WORD choice = ReadItem(window, [](HITEM item) { return WndAttrChoice(item, itype::ButtonStyle); });
  DWORD style = static_cast<DWORD>(SendMessage(window, kGetButtonStyle, 0, 0));
  // Clears bits 4 to 9, which hold the face style, and keeps the rest. A low word of 0x0153
  // becomes 0x0003, and choice 2 then makes it 0x0103.
  WORD low = LOWORD(style) & 0xFC0F;
  switch (choice) {
    case 1: low |= 0x2D0; break;
    case 2: low |= 0x100; break;
    case 3: low |= 0x120; break;
    // Any other choice sends style 0, without the bits kept above.
    default: SendMessage(window, kSetButtonStyle, repaint, 0); return;
  }
  SendMessage(window, kSetButtonStyle, repaint, MAKELONG(low, HIWORD(style)));
}
