// A field's text to and from a plain string through the field's format,
// its validation, and the value kept across a change of format. The plain
// form of a Number is its decimal text, of a Date/Time the canonical
// "yyyy-MM-dd-hhhh.mm.ss.mmmmmm".
#include <cstring>

#include "builtins/field_access.h"
#include "builtins/fmt_builtins.h"
#include "builtins/string_buffers.h"
#include "engine/formats.h"
#include "engine/tools_library.h"
#include "windows/prop_block.h"

namespace {

// What the field converts as: 0 for String fields and other windows.
WORD ValueType(HWND window) {
  WORD type = 0;
  if (!LibGetFieldDataType(window, &type)) return 0;
  return type == kDataDateTime || type == kDataNumber ? type : 0;
}

FieldFormat FormatOf(HWND window) {
  FieldFormat f;
  FmtFieldFormatOf(window, FALSE, &f);
  return f;
}

bool Parse(const FieldFormat& f, WORD type, LPCSTR text, NUMBER* value, BOOL show) {
  return type == kDataNumber ? FmtTextToNumberAs(f, value, text, show) : FmtTextToDateAs(f, value, text, show);
}

bool ParsePlain(WORD type, LPCSTR text, NUMBER* value) {
  if (type == kDataDateTime) {
    int n = FmtTextToDateTime(text, value);
    if (n > 0 && !*Tools().skipBlanks(text + n)) return true;
  }
  return Parse(FieldFormat{}, type, text, value, FALSE);
}

bool Format(const FieldFormat& f, WORD type, const NUMBER* value, LPSTR out) {
  return type == kDataNumber ? FmtFormatNumberAs(f, out, value, TRUE) : FmtDateToTextAs(f, out, value);
}

bool FormatPlain(WORD type, const NUMBER* value, LPSTR out) {
  if (type == kDataNumber) return FmtFormatNumberAs(FieldFormat{}, out, value, FALSE);
  FmtDateTimeToCanonicalText(out, value);
  return true;
}

}  // namespace

BOOL LibFieldToStr(HWND window, LPSTR out, BOOL formatted) {
  out[0] = 0;
  if (!LibIsDataWindow(window)) return FALSE;
  char text[kFieldStrBytes];
  if (!LibFieldText(window, text, sizeof text)) return TRUE;
  WORD type = ValueType(window);
  if (!type) {
    std::strcpy(out, text);
    return TRUE;
  }
  FieldFormat f = FormatOf(window);
  NUMBER value;
  char made[kValueTextBytes] = {};
  if (!Parse(f, type, text, &value, FALSE)) return FALSE;
  if (!(formatted ? Format(f, type, &value, made) : FormatPlain(type, &value, made))) return FALSE;
  std::strcpy(out, made);
  return TRUE;
}

BOOL LibStrToField(HWND window, LPCSTR text, BOOL formatted) {
  if (!LibIsDataWindow(window)) return FALSE;
  if (!text || !*text) return LibFieldSetText(window, "");
  WORD type = ValueType(window);
  if (!type) return LibFieldSetText(window, text);
  FieldFormat f = FormatOf(window);
  NUMBER value;
  if (!(formatted ? Parse(f, type, text, &value, FALSE) : ParsePlain(type, text, &value))) return FALSE;
  char made[kValueTextBytes] = {};
  if (!Format(f, type, &value, made)) return FALSE;
  return LibFieldSetText(window, made);
}

BOOL TevFmtFieldToStr(HWND window, HSTRING* out, BOOL formatted) {
  char text[kFieldStrBytes];
  BOOL ok = LibFieldToStr(window, text, formatted);
  if (!ok) text[0] = 0;
  return LibStrSetText(out, text, static_cast<DWORD>(std::strlen(text))) && ok;
}

BOOL TevFmtStrToField(HWND window, LPCSTR text, BOOL formatted) { return LibStrToField(window, text, formatted); }

namespace {

// A field's text checked under its format: 0 not a field, 1 a String
// field (nothing to check), 2 converted, -1 did not convert.
int Check(HWND window, BOOL show, char* text, NUMBER* value) {
  WORD data = 0;
  if (!LibGetFieldDataType(window, &data)) return 0;
  WORD type = ValueType(window);
  if (!type) return 1;
  LibFieldText(window, text, kFieldStrBytes);
  return Parse(FormatOf(window), type, text, value, show) ? 2 : -1;
}

}  // namespace

BOOL TevFmtIsValidField(HWND window) {
  char text[kFieldStrBytes];
  NUMBER value;
  return Check(window, FALSE, text, &value) > 0;
}

BOOL TevFmtValidateField(HWND window, LONG mode) {
  char text[kFieldStrBytes];
  NUMBER value;
  int r = Check(window, mode == 1, text, &value);
  if (r != 2) return r == 1;
  char made[kValueTextBytes] = {};
  if (!Format(FormatOf(window), ValueType(window), &value, made)) return FALSE;
  if (std::strcmp(made, text)) LibFieldSetTextKeepEdit(window, made);
  return TRUE;
}

LibKeptValue::LibKeptValue(HWND window) : window_(window) {
  kept_ = ValueType(window) && LibFieldText(window, plain_, sizeof plain_) && LibFieldToStr(window, plain_, FALSE);
}

LibKeptValue::~LibKeptValue() {
  // A text that did not convert under the old format stays as it was.
  if (!kept_ || !IsWindow(window_)) return;
  WORD edited = WndGetPropWord(window_, WND_FIX_OBJECT_FLAGS) & WND_OF_EDITED;
  LibStrToField(window_, plain_, FALSE);
  WORD flags = WndGetPropWord(window_, WND_FIX_OBJECT_FLAGS) & ~WND_OF_EDITED;
  WndSetPropWord(window_, WND_FIX_OBJECT_FLAGS, flags | edited);
}
