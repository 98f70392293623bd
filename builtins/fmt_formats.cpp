// A field's Format, picture and input mask.
#include <cstring>

#include "builtins/field_access.h"
#include "builtins/fmt_builtins.h"
#include "builtins/string_buffers.h"
#include "engine/formats.h"
#include "engine/handler_services.h"
#include "model/formats.h"
#include "platform/numlib/mask.h"
#include "platform/numlib/picture.h"
#include "platform/user/controls.h"
#include "windows/field_formats.h"
#include "windows/window_identity.h"

namespace {

constexpr LONG kPicDateTime = 1, kPicNumber = 2;
constexpr int kFormatTextChars = 199;
constexpr int kUnmaskChars = 179;

// A picture's or mask's number: the outline's own, else the run's pool.
int NumberOf(LPCSTR text) {
  // The search comes first, so a text already known to the outline takes no new place in the pool.
  // kFormatNone can still come back from the pool, and callers must check for it.
  int number = OutlFindFormatByName(text);
  return number != kFormatNone ? number : OutlFormatPoolAdd(text);
}

BOOL GetText(HWND window, HSTRING* out, WORD attribute) {
  char text[kPictureBytes] = {};
  if (!LibIsDataWindow(window) || !RunGetWindowFormat(window, text, attribute) || !text[0]) {
    LibStrSetText(out, "", 0);
    return FALSE;
  }
  // Cuts the answer to 199 characters.
  text[kFormatTextChars] = 0;
  return LibStrSetText(out, text, static_cast<DWORD>(std::strlen(text)));
}

void LimitTyping(HWND window, int limit) {
  // A combo box is typed into through its edit window, so the limit goes there. A table column
  // gets no message.
  HWND edit = LibItemType(window) == itype::ComboBox ? WndGetComboEditWindow(window) : window;
  if (edit && LibItemType(window) != itype::TableColumn) SendMessage(edit, EM_LIMITTEXT, static_cast<WPARAM>(limit), 0);
}

}  // namespace

LONG TevFmtGetFormat(HWND window) {
  if (!LibIsDataWindow(window)) return 0;
  int format = WndGetFieldFormat(window, itype::Format);
  // A negative number stands for no predefined format; the caller gets FMT_Picture and can ask for
  // the text with TevFmtGetPicture.
  return format < 0 ? FMT_Picture : format;
}

BOOL TevFmtSetFormat(HWND window, LONG format) {
  WORD type = 0;
  if (!LibGetFieldDataType(window, &type) || !WndFormatSuitsType(static_cast<int>(format), type)) return FALSE;
  {
    // The inner block matters: its end runs the destructor, which writes the value back in the new
    // format before the repaint below. On a failed change the old format is still in force, and
    // the value is written back in that.
    LibKeptValue kept(window);
    if (!WndSetFieldFormat(window, static_cast<int>(format), type, itype::Format | WND_FORMAT_PREDEFINED))
      return FALSE;
  }
  // LibKeptValue keeps nothing for String fields, so their text is not rewritten and they need the
  // repaint.
  if (type == kDataString || type == kDataLongString) InvalidateRect(window, nullptr, TRUE);
  return TRUE;
}

BOOL TevFmtGetPicture(HWND window, HSTRING* out) { return GetText(window, out, itype::Format); }
BOOL TevFmtGetInputMask(HWND window, HSTRING* out) { return GetText(window, out, itype::InputMask); }

BOOL TevFmtIsValidPicture(LPCSTR picture, LONG type) {
  if (!picture || !*picture) return FALSE;
  if (type == kPicDateTime) return PicIsValidDatePicture(picture);
  if (type != kPicNumber) return FALSE;
  PICBLOCK pb;
  PicClear(&pb);
  pb.kind = PIC_NUMBER_PICTURE;
  pb.picture = picture;
  return PicIsValidNumberPicture(&pb);
}

BOOL TevFmtSetPicture(HWND window, LPCSTR picture) {
  WORD type = 0;
  if (!LibGetFieldDataType(window, &type) || (type != kDataDateTime && type != kDataNumber)) return FALSE;
  if (!TevFmtIsValidPicture(picture, type == kDataDateTime ? kPicDateTime : kPicNumber)) return FALSE;
  int number = NumberOf(picture);
  if (number == kFormatNone) return FALSE;
  // Made after the checks and before the change, because the constructor reads the text under the
  // old format. The destructor runs once WndSetFieldFormat has returned, so a plain 1234.5 is
  // written through the new picture.
  LibKeptValue kept(window);
  return WndSetFieldFormat(window, number, type, itype::Format);
}

BOOL TevFmtSetInputMask(HWND window, LPCSTR mask) {
  if (!LibIsDataWindow(window)) return FALSE;
  WORD type = kDataString;  // a combo box takes its mask as a String
  if (LibItemType(window) != itype::ComboBox && !LibGetFieldDataType(window, &type)) return FALSE;
  bool number = type == kDataNumber;
  if (!mask || !*mask) {
    LibKeptValue kept(window);
    WndSetFieldFormat(window, 0, type, itype::InputMask | WND_FORMAT_PREDEFINED);
    // Takes back the room the mask had added; a negative stored length leaves the limit alone.
    if (number && LibStoredMaxLength(window) >= 0) LimitTyping(window, LibStoredMaxLength(window));
    return TRUE;
  }
  if (!MaskIsValid(mask)) return FALSE;
  int n = NumberOf(mask);
  if (n == kFormatNone) return FALSE;
  {
    LibKeptValue kept(window);
    if (!WndSetFieldFormat(window, n, type, itype::InputMask)) return FALSE;
  }
  // The characters the mask adds must not use up the field's own length: a maximum of 10 with 3
  // added gives a limit of 13.
  if (number) LimitTyping(window, LibEffectiveMaxLength(window) + MaskAddedCount(mask));
  return TRUE;
}

BOOL TevFmtIsValidInputMask(LPCSTR mask) { return mask && *mask && MaskIsValid(mask); }

BOOL TevFmtUnmaskInput(HWND window, HSTRING* out) {
  char mask[kPictureBytes] = {};
  if (!LibIsDataWindow(window) || !RunGetWindowFormat(window, mask, itype::InputMask) || !mask[0]) {
    LibStrSetText(out, "", 0);
    return FALSE;
  }
  char text[kUnmaskChars + 1];
  // A field without text is no failure: it gives "" and the result of storing it, while a missing
  // mask or a text that does not fit gives "" and FALSE.
  if (!LibFieldText(window, text, sizeof text)) return LibStrSetText(out, "", 0);
  char plain[kValueTextBytes] = {};
  if (!MaskRemove(mask, text, plain, sizeof plain)) {
    LibStrSetText(out, "", 0);
    return FALSE;
  }
  return LibStrSetText(out, plain, static_cast<DWORD>(std::strlen(plain)));
}

BOOL TevFmtKeepMask(BOOL keep) {
  // One setting for the whole run, not for a field. The answer is the new setting, so FALSE here
  // does not mean failure.
  RunKeepFieldMask = keep;
  return keep;
}
