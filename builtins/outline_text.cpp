// The display texts of items and of item types.
#include "builtins/outline_access.h"
#include "builtins/outline_builtins.h"
#include "builtins/str_result.h"
#include "builtins/string_buffers.h"
#include "model/grammar/item_type_grammar.h"
#include "model/value_text.h"

#include <cstring>
#include <string>

namespace {

// Property passed to ItemGetValueText when the caller gives kind 0.
constexpr WORD kMainValue = 0x0F00;
constexpr LONG kLastType = 455;

// The value's display text; false for a null outline or item.
bool ValueText(LONG outline, LONG item, LONG kind, BOOL placeholder, std::string* out) {
  // Kinds other than 0 keep only their low 16 bits, so 0x10005 asks for property 5.
  WORD prop = kind ? static_cast<WORD>(kind) : kMainValue;
  return LibOnItem(outline, item, [&](HITEM h) {
    int len = 0, lines = 0;
    LPCSTR text = ItemGetValueText(h, prop, placeholder, &len, &lines);
    // The reported length decides how much is copied, not a terminating zero. A null text or a
    // length of 0 or less gives an empty string.
    out->assign(text ? text : "", text && len > 0 ? static_cast<size_t>(len) : 0);
    return true;
  });
}

std::string TypeTitle(LONG type) {
  // The range is checked on the full LONG, before the cast to WORD: 65537 would otherwise wrap to
  // type 1.
  if (type < 1 || type > kLastType) return {};
  const char* label = ItemTypeLabel(static_cast<WORD>(type));
  return label ? label : "";
}

}  // namespace

BOOL TevOutlineItemText(LONG outline, LONG item, BOOL placeholder, HSTRING* text) {
  return TevOutlineItemTypeText(outline, item, 0, placeholder, text);
}

// When the value can't be read, FALSE comes back before *text is touched.
BOOL TevOutlineItemTypeText(LONG outline, LONG item, LONG kind, LONG placeholder, HSTRING* text) {
  std::string value;
  if (!text || !ValueText(outline, item, kind, placeholder != 0, &value)) return FALSE;
  return LibStrSetText(text, value.c_str(), static_cast<DWORD>(value.size()));
}

HSTRING TevOutlineItemTextX(LONG outline, LONG item, BOOL placeholder) {
  std::string value;
  ValueText(outline, item, 0, placeholder, &value);
  return LibStrGiveX(value);
}

// An unknown type still answers TRUE, with an empty title; only a null text pointer gives FALSE.
BOOL TevOutlineItemTitle(LONG type, HSTRING* text) {
  if (!text) return FALSE;
  std::string title = TypeTitle(type);
  LibStrSetText(text, title.c_str(), static_cast<DWORD>(title.size()));
  return TRUE;
}

HSTRING TevOutlineItemTitleX(LONG type) {
  std::string title = TypeTitle(type);
  return LibStrGiveX(title);
}
