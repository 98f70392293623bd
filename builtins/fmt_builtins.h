// The format built-ins: a field's Format, picture, input mask and country
// profile (with the parameters of a private profile), its text to and from
// a plain string, and Numbers and Date/Times formatted with pictures. A
// change of format keeps a Date/Time or Number field's value: the text
// follows the new format.
#pragma once

#include "model/string_handles.h"
#include "platform/user/user.h"

// The engine's field conversions read the format words the window layer
// keeps (with a private profile's record); installed at start-up.
void LibInstallFormatServices();

LONG TevFmtGetFormat(HWND window);
BOOL TevFmtSetFormat(HWND window, LONG format);
BOOL TevFmtGetPicture(HWND window, HSTRING* out);
BOOL TevFmtSetPicture(HWND window, LPCSTR picture);
BOOL TevFmtIsValidPicture(LPCSTR picture, LONG type);
BOOL TevFmtGetInputMask(HWND window, HSTRING* out);
BOOL TevFmtSetInputMask(HWND window, LPCSTR mask);
BOOL TevFmtIsValidInputMask(LPCSTR mask);
BOOL TevFmtUnmaskInput(HWND window, HSTRING* out);
BOOL TevFmtKeepMask(BOOL keep);

LONG TevFmtGetProfile(HWND window);
BOOL TevFmtSetProfile(HWND window, LONG profile);
BOOL TevFmtCopyProfile(HWND window, LONG profile);
BOOL TevFmtGetParmInt(HWND window, LONG parameter, LONG* value);
BOOL TevFmtGetParmStr(HWND window, LONG parameter, HSTRING* out);
BOOL TevFmtSetParmInt(HWND window, LONG parameter, LONG value);
BOOL TevFmtSetParmStr(HWND window, LONG parameter, LPCSTR text);

BOOL TevFmtIsValidField(HWND window);
BOOL TevFmtValidateField(HWND window, LONG mode);
BOOL TevFmtFieldToStr(HWND window, HSTRING* out, BOOL formatted);
BOOL TevFmtStrToField(HWND window, LPCSTR text, BOOL formatted);
// The field's text as a string: parsed with its format and formatted
// again (formatted) or in the plain form; an empty field gives "".
// out holds kFieldStrBytes.
constexpr int kFieldStrBytes = 900;
BOOL LibFieldToStr(HWND window, LPSTR out, BOOL formatted);
// The text into the field: parsed with its format (formatted) or as plain
// text, written in the field's format; an empty text empties it.
BOOL LibStrToField(HWND window, LPCSTR text, BOOL formatted);

HSTRING TevFmtFormatNumber(const BYTE* number, LPCSTR picture);
HSTRING TevFmtFormatDateTime(const BYTE* value, LPCSTR picture);
BOOL TevFormGetParmNum(HWND window, LONG parameter, BYTE* value);

// Keeps a Date/Time or Number field's value across a change of its format.
class LibKeptValue {
 public:
  explicit LibKeptValue(HWND window);
  ~LibKeptValue();
  LibKeptValue(const LibKeptValue&) = delete;
  LibKeptValue& operator=(const LibKeptValue&) = delete;

 private:
  HWND window_;
  bool kept_ = false;
  char plain_[kFieldStrBytes] = {};
};
