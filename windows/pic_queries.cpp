/*
 * Tells whether a window has picture content and finds its record. Both functions first turn away
 * null, dead or wrongly typed windows; one then asks the window by message, while the other
 * fetches the record number itself and looks it up.
 */
#include "windows/pic_queries.h"

#include "windows/pic_button_procs.h"
#include "windows/window_identity.h"

namespace {
constexpr WORD kPushButton = 6, kPicture = 18, kOptionButton = 20;

bool PictureType(WORD type) { return type == kPushButton || type == kPicture || type == kOptionButton; }
}  // namespace

BOOL FedHasPictureContent(HWND object) {
  if (!object || !IsWindow(object) || !PictureType(WndGetItemType(object))) return FALSE;
  // Only the low word of the reply is compared; 0xFFFF there means no content.
  return static_cast<WORD>(SendMessage(object, PIC_GETKIND, 0, 0)) != 0xFFFF;
}

PicContent* FedGetPictureContent(HWND object) {
  if (!object || !IsWindow(object) || !WndIsOwnWindow(object)) return nullptr;
  WORD type = WndGetItemType(object);
  if (!PictureType(type)) return nullptr;
  WORD content = type == kPicture ? static_cast<WORD>(GetWindowWord(object, 4)) : PicButtonContent(object);
  return content ? PicGetContent(content) : nullptr;
}
