/*
 * Converts text into the typed records of an item's value. SetFromText first settles where the
 * value belongs, in the item itself, in a field of its property record or in a child item, and
 * then parses by the value kind of the property. List values go through ItemParseEnumValue, which
 * gives an index, and StoreList, which turns it into a value and stores any free value or text
 * beside it. ItemSetDataFromText and its variants share this path and pass on whether the text
 * counts as imported.
 */
#include <cstdio>
#include <cstring>
#include <string>

#include "model/data_records.h"
#include "model/display_lines.h"
#include "model/grammar/choice_lists.h"
#include "model/item_nav.h"
#include "model/outline.h"
#include "model/property_records.h"
#include "model/type_info.h"
#include "model/value_text.h"
#include "platform/kernel/bytes.h"
#include "platform/kernel/strings.h"
#include "platform/numlib/country.h"
#include "platform/numlib/picture.h"
#include "model/value_units.h"

namespace {

constexpr int kIntLookAt = 29;
constexpr WORD kFormatCustom = 21;
constexpr WORD kFreeChoice = 2;
constexpr int kListFormats = 29;
constexpr int kListFormats2 = 64;
constexpr int kPictureBytes = 65;

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool IsPrefixFolded(const char* text, const char* of) {
  for (; *text; ++text, ++of)
    if (!*of || Upper(*text) != Upper(*of)) return false;
  return true;
}

bool EqualsIgnoringCase(const char* a, const char* b) { return lstrcmpi(a, b) == 0; }

// "char[" n "]": the number between the brackets, 0 for none.
bool ParseCharArray(const char* text, SHORT* n) {
  const char* open = std::strchr(text, '[');
  // The bracket must be the fifth character, so "char[20]" gives 20 and "char[]" gives 0, while
  // "char [20]" is refused.
  if (!open || open - text != 4 || !IsPrefixFolded("char", text)) return false;
  const char* close = std::strchr(open, ']');
  if (!close) return false;
  std::string inner(open + 1, close);
  int v = 0;
  if (inner.find_first_not_of(" \t") != std::string::npos && std::sscanf(inner.c_str(), "%d", &v) != 1) return false;
  *n = static_cast<SHORT>(v);
  return true;
}

bool ListIsCharArray(int list) { return list == 79 || list == 80; }

// The entries that a walk of the list visits: the attached built list of
// a list built as a whole, else the list's own entries (whose link leads
// into a built list of font names or sizes when one is attached).
ChoiceEntry* FirstEntry(int list) {
  if (BuiltChoiceList* b = ItemBuiltChoiceList(list))
    if (b->id == list) return b->list;
  return ItemChoiceList(list);
}

struct Ctx {
  bool imported;
};

HITEM ChildOfType(HITEM item, WORD type) {
  for (HITEM c = ItemFirstChild(item); c; c = ItemNextSibling(c))
    if (ItemGetType(c) == type) return c;
  return 0;
}

// Where a property's records go: a field of the property record, the
// item's own records, or the records of the child of that type.
struct Target {
  HITEM item;
  WORD prop;
  // When false, prop is not used for storing: the records go to item under its own type.
  bool field;
};

BOOL Store(const Target& t, BYTE kind, LPCVOID data, WORD len) {
  if (t.field) return ItemSetField(t.item, t.prop, kind, data, len);
  if (!ItemSetAttr(t.item, kOwnTypeProperty, kind, data, len)) return FALSE;
  if (kind == DK_COORD) ItemStoreCoordPixels(t.item);
  return TRUE;
}

BOOL StoreWord(const Target& t, BYTE kind, WORD v) {
  BYTE b[2];
  tarn::put16(b, v);
  return Store(t, kind, b, 2);
}

// StoreList asks this so that it empties an old text but adds no empty text where there was none.
BOOL HasText(const Target& t) {
  if (t.field) {
    WORD len = 0;
    return ItemFieldData(t.item, t.prop, DK_TEXT, &len) != nullptr;
  }
  return ItemHasAttrRecord(t.item, DK_TEXT);
}

BOOL StoreList(const Target& t, int list, LPCSTR text, const Ctx& ctx) {
  BYTE value[8] = {};
  BYTE freeKind = 0;
  WORD freeSize = 0;
  BOOL isFree = FALSE;
  int index = ItemParseEnumValue(list, text, value, &freeKind, &freeSize, &isFree);
  bool built = ItemChoiceListIsBuilt(list);
  if (index < 0) {
    // Text that matches nothing is refused, except when imported for a built list; it is then kept
    // as a predefined number or a custom value.
    if (!ctx.imported || !built) return FALSE;
    // A file keeps a predefined format by its name: it reads back to its
    // number whether or not the attribute's list offers it.
    int predefined = ItemPredefinedFormatByName(list, text);
    // "Date" in the formats list is stored as number 2, and a text left from an earlier custom
    // value is emptied.
    if (predefined >= 0)
      return StoreWord(t, DK_LIST, static_cast<WORD>(predefined)) && (!HasText(t) || Store(t, DK_TEXT, "", 1));
    BYTE kind = static_cast<BYTE>(ItemChoiceListFreeKind(list));
    // Parsed before anything is stored, so text that does not fit the free kind leaves the item
    // unchanged.
    if (!ItemParseFreeValue(text, kind, value, &freeSize)) return FALSE;
    WORD v = list == kListFormats || list == kListFormats2 ? kFormatCustom : kFreeChoice;
    if (!StoreWord(t, DK_LIST, v)) return FALSE;
    if (kind == DK_TEXT) return Store(t, DK_TEXT, text, static_cast<WORD>(std::strlen(text) + 1));
    return !freeSize || Store(t, kind, value, freeSize);
  }
  WORD v = ItemChoiceValueAt(list, index);
  if (isFree && !(ListIsCharArray(list) && v == kChoiceCharArray)) {
    if (!StoreWord(t, DK_LIST, built ? v : 0)) return FALSE;
    if (freeKind == DK_TEXT) return Store(t, DK_TEXT, text, static_cast<WORD>(std::strlen(text) + 1));
    return !freeSize || Store(t, freeKind, value, freeSize);
  }
  if (!StoreWord(t, DK_LIST, v)) return FALSE;
  if (isFree) return Store(t, DK_INT, value, 2);  // char[n]
  if (built) {
    // A listed value speaks for itself, so old text is emptied. One that is not listed keeps its
    // text, because ChoiceText reads such a value from the record beside it.
    if (ItemChoiceValueIsListed(list, v)) return !HasText(t) || Store(t, DK_TEXT, "", 1);
    return Store(t, DK_TEXT, text, static_cast<WORD>(std::strlen(text) + 1));
  }
  return TRUE;
}

BOOL SetFromText(HITEM item, WORD propType, LPCSTR text, int lines, BOOL addLines, const Ctx& ctx) {
  if (!ItemPtr(item) || !text) return FALSE;
  WORD type = ItemGetType(item);
  if (propType == kOwnTypeProperty) propType = type;
  Target t{item, propType, false};
  if (propType != type) {
    // The property record's field comes before a child of that type; ItemGetValueText looks in the
    // same order.
    if (ItemTypeHasDataField(type, propType)) t.field = true;
    else if (!(t.item = ChildOfType(item, propType))) return FALSE;
  }
  // Declared outside the block because text points into it until the value is stored.
  std::string converted;
  // An imported number format that is not yet in stored form is converted with the system's
  // country record and then brought to its canonical spelling.
  if (ctx.imported && propType == itype::NumberFormat && ItemGetType(ItemParent(item)) == itype::Formats &&
      !PicIsStoredForm(text)) {
    char stored[kPictureBytes] = "", canonical[kPictureBytes] = "";
    PicToStoredForm(text, CountrySystemRecord(), stored, sizeof stored);
    PicCanonical(stored, canonical, sizeof canonical);
    converted = canonical;
    text = converted.c_str();
  }
  BOOL ok = FALSE;
  switch (ItemTypeValueKind(propType)) {
    // The length includes the terminating zero; FormatPlain shows a text record without one as
    // empty.
    case DK_TEXT: ok = Store(t, DK_TEXT, text, static_cast<WORD>(std::strlen(text) + 1)); break;
    case DK_INT: {
      BYTE v[4];
      WORD size = 0;
      ok = ItemParseFreeValue(text, DK_INT, v, &size) && Store(t, DK_INT, v, 2);
      break;
    }
    case DK_LONG: {
      long v = 0;
      BYTE b[4];
      if (std::sscanf(text, "%ld", &v) != 1) return FALSE;
      tarn::put32(b, static_cast<DWORD>(v));
      ok = Store(t, DK_LONG, b, 4);
      break;
    }
    case DK_COORD:
    case DK_WINSTYLE: {
      BYTE kind = ItemTypeValueKind(propType);
      BYTE v[4];
      WORD size = 0;
      ok = ItemParseFreeValue(text, kind, v, &size) && Store(t, kind, v, 4);
      break;
    }
    case DK_LIST: ok = StoreList(t, ItemTypeChoiceList(propType), text, ctx); break;
    default: return FALSE;
  }
  if (!ok) return FALSE;
  // The line count fits one byte and belongs to the item's own value only. Without addLines the
  // byte that ItemGetValueText reports is overwritten directly, and ItemSetOwnLines is not called.
  if (!t.field && t.item == item && lines >= 1 && lines <= 255 && lines != ItemOwnLines(item)) {
    if (addLines) ItemSetOwnLines(item, lines);
    else ItemPtr(item)[8] = static_cast<BYTE>(lines);
  }
  return TRUE;
}

}  // namespace

// Walks the same entries as ItemParseEnumValue, so its index leads to the matching entry. An index
// past the end gives 0, the same as an entry whose value is 0.
WORD ItemChoiceValueAt(int listId, int n) {
  ChoiceEntry* e = FirstEntry(listId);
  for (; e && !ItemChoiceIsEnd(e) && n > 0; --n) e = ItemChoiceListFollow(e);
  return e && !ItemChoiceIsEnd(e) ? e->value : 0;
}

BOOL ItemParseFreeValue(LPCSTR text, BYTE kind, LPVOID valueBuffer, WORD* size) {
  if (size) *size = 0;
  if (!text) return FALSE;
  BYTE* out = static_cast<BYTE*>(valueBuffer);
  switch (kind) {
    case DK_INT: {
      char copy[kIntLookAt + 1];
      // At most 29 characters are looked at. Trailing text is ignored and the low 16 bits are
      // kept, so "-1 x" gives 0xFFFF.
      lstrcpyn(copy, text, sizeof copy);
      int v = 0;
      if (std::sscanf(copy, "%d", &v) != 1) return FALSE;
      tarn::put16(out, static_cast<WORD>(v));
      if (size) *size = 2;
      return TRUE;
    }
    case DK_COORD: {
      LONG v = 0;
      if (!WndParseInches(&v, text)) return FALSE;
      tarn::put32(out, static_cast<DWORD>(v));
      if (size) *size = 4;
      return TRUE;
    }
    case DK_WINSTYLE: {
      DWORD v = 0;
      if (!WndFormatHexFar(&v, text)) return FALSE;
      tarn::put32(out, v);
      if (size) *size = 4;
      return TRUE;
    }
    // Text needs no conversion: size stays 0 and the caller stores the string itself.
    default: return TRUE;
  }
}

int ItemParseEnumValue(int listId, LPCSTR text, LPVOID valueBuffer, BYTE* freeKind, WORD* freeSize, BOOL* isFree) {
  if (freeKind) *freeKind = 0;
  if (freeSize) *freeSize = 0;
  if (isFree) *isFree = FALSE;
  if (!text) return -1;
  bool built = ItemChoiceListIsBuilt(listId);
  int zeroIndex = -1, candidate = -1, match = -1, index = 0;
  for (ChoiceEntry* e = FirstEntry(listId); e && !ItemChoiceIsEnd(e); e = ItemChoiceListFollow(e), ++index) {
    // In a list that is not built, the entry with value 0 stands for a free value.
    if (e->value == 0) zeroIndex = index;
    // "char[n]" before the plain compare, so that "char[]" also carries
    // its size.
    if (ListIsCharArray(listId) && e->value == kChoiceCharArray) {
      SHORT n = 0;
      if (ParseCharArray(text, &n)) {
        tarn::put16(static_cast<BYTE*>(valueBuffer), static_cast<WORD>(n));
        if (freeKind) *freeKind = DK_INT;
        if (freeSize) *freeSize = 2;
        if (isFree) *isFree = TRUE;
        return index;
      }
    }
    if (EqualsIgnoringCase(text, e->text)) {
      match = index;
      break;
    }
    if (!built && IsPrefixFolded(text, e->text)) {
      // A second prefix match makes the short form ambiguous and yields index 0.
      if (candidate >= 0) return 0;
      candidate = index;
    }
  }
  if (match < 0) match = candidate;
  BYTE kind = static_cast<BYTE>(ItemChoiceListFreeKind(listId));
  auto parseFree = [&](int at) {
    WORD size = 0;
    if (!ItemParseFreeValue(text, kind, valueBuffer, &size)) return -1;
    if (freeKind) *freeKind = kind;
    if (freeSize) *freeSize = size;
    if (isFree) *isFree = TRUE;
    return at;
  };
  if (built) {
    if (match < 0) return -1;
    // An entry of a built list whose value is not listed is taken as a free value when the list
    // has a free kind.
    if (!ItemChoiceValueIsListed(listId, ItemChoiceValueAt(listId, match)) && kind) return parseFree(match);
    return match;
  }
  // A name wins over a number: only text that matches no entry is parsed, so with an integer kind
  // "15" becomes a free value under the zero entry.
  if (match >= 0) return match;
  if (!kind || zeroIndex < 0) return -1;
  return parseFree(zeroIndex);
}

BOOL ItemSetDataFromText(HITEM item, WORD propType, LPCSTR text, int lines, BOOL addLines) {
  return SetFromText(item, propType, text, lines, addLines, Ctx{false});
}

BOOL ItemSetDataFromTextPlain(HITEM item, WORD propType, LPCSTR text, int lines, BOOL addLines) {
  return SetFromText(item, propType, text, lines, addLines, Ctx{false});
}

// Imported text may carry a format or value that a built list does not offer, and number formats
// may still need conversion to the stored form.
BOOL ItemSetDataFromTextImported(HITEM item, WORD propType, LPCSTR text, int lines, BOOL addLines) {
  return SetFromText(item, propType, text, lines, addLines, Ctx{true});
}

// Takes the path for text that is not imported.
BOOL OutlItemSetDataFromText(WORD outline, HITEM item, WORD propType, LPCSTR text, int lines, BOOL addLines) {
  return OutlCall(outline, ItemSetDataFromText, item, propType, text, lines, addLines);
}
