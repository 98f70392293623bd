/*
 * Turns the stored records of an item's value back into text. ItemGetValueText takes the value
 * from the item's own records, from a field of its property record or from a child of the wanted
 * type, and list values pass through ChoiceText. The returned pointer is not owned by the caller:
 * it may lead into the item's data, a choice list or one shared buffer that the next formatted
 * number overwrites. The copy and duplicate functions give text that lasts. Two tables at the end
 * map colour codes to numbers.
 */
#include "model/value_text.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "model/data_records.h"
#include "model/display_lines.h"
#include "model/edit_state.h"
#include "model/grammar/choice_lists.h"
#include "model/item_labels.h"
#include "model/item_nav.h"
#include "model/outline.h"
#include "model/property_records.h"
#include "model/type_info.h"
#include "platform/kernel/bytes.h"
#include "platform/kernel/local_heap.h"
#include "platform/kernel/strings.h"
#include "model/value_units.h"

namespace {

constexpr int kValueAreaBytes = 20;
constexpr int kListStructMember = 79;
constexpr int kListStructMember2 = 80;
constexpr int kListFormats = 29;
constexpr int kListInputMasks = 64;

const char kEmpty[1] = {0};

struct Rec {
  BYTE kind;
  const BYTE* data;
  WORD len;
};

// One buffer of 20 bytes serves the formatted numbers, so a second call overwrites the first
// result.
char* ValueArea() {
  static char fallback[kValueAreaBytes];
  return EditState ? EditState->valueText : fallback;
}

// The records of the item's attribute block, in order.
std::vector<Rec> Records(HITEM item) {
  std::vector<Rec> out;
  const BYTE* p = ItemAttrBlockData(item);
  WORD size = ItemAttrBlockSize(item);
  if (!p) return out;
  for (WORD at = 0; at < size;) {
    BYTE kind = p[at];
    if (!kind) break;
    // A kind of fixed size is one byte followed by its data; other kinds carry a two-byte length
    // in between. A variable record of 5 bytes at offset 0 has its data at 3 and its successor at
    // 8.
    WORD fixed = ModelDataKindFixedSize(kind);
    WORD len = fixed;
    WORD head = 1;
    if (!fixed) {
      if (at + 3 > size) break;
      len = tarn::get16(p + at + 1);
      head = 3;
    }
    // A record that claims more than the block holds ends the list; those before it are kept. data
    // points into the block and is not a copy.
    if (at + head + len > size) break;
    out.push_back({kind, p + at + head, len});
    at = static_cast<WORD>(at + head + len);
  }
  return out;
}

bool ListIsCharArray(int list) { return list == kListStructMember || list == kListStructMember2; }

// The formats stored by number. Currency shares its number with the
// lists' empty entry and is therefore stored by its name; an Input Mask
// has Unformatted only.
const ChoiceEntry kPredefinedFormats[] = {
    {"Unformatted", 0}, {"Date", 2},       {"DateTime", 3}, {"Decimal", 4},   {"Invisible", 5},
    {"Percentage", 6},  {"Time", 7},       {"Lowercase", 8}, {"Uppercase", 9},
};

bool IsFormatList(int list) { return list == kListFormats || list == kListInputMasks; }

bool PredefinedFitsList(int list, const ChoiceEntry& e) { return list == kListFormats || e.value == 0; }

const ChoiceEntry* FindChoice(int list, WORD value) {
  // The attached built list is asked first, then the list's own entries, and for formats the fixed
  // table, so a format number still gets its name when no built list is attached.
  if (BuiltChoiceList* b = ItemBuiltChoiceList(list))
    if (b->id == list)
      for (ChoiceEntry* e = b->list; e && !ItemChoiceIsEnd(e); e = ItemChoiceListFollow(e))
        if (e->value == value) return e;
  for (ChoiceEntry* e = ItemChoiceList(list); e && !ItemChoiceIsEnd(e); e = ItemChoiceListFollow(e))
    if (e->value == value) return e;
  // The list built for the attribute offers only the formats its data
  // type can show, and none is attached outside the editors.
  if (IsFormatList(list))
    for (const ChoiceEntry& e : kPredefinedFormats)
      if (e.value == value && PredefinedFitsList(list, e)) return &e;
  return nullptr;
}

struct Text {
  LPCSTR text;
  int len;
};

Text Formatted(int n) { return {ValueArea(), n}; }

Text FormatPlain(const Rec& r, WORD type, bool placeholder) {
  char* area = ValueArea();
  switch (r.kind) {
    case DK_TEXT: {
      const char* t = reinterpret_cast<const char*>(r.data);
      // The record's length bounds the scan, since the terminating zero may be missing.
      int n = static_cast<int>(strnlen(t, r.len));
      if (n == r.len && n) return {kEmpty, 0};  // an unterminated text is no text
      if (!n && placeholder)
        if (const char* ph = ItemTypePlaceholderText(ItemTypeDefaultValue(type))) return {ph, static_cast<int>(std::strlen(ph))};
      return {n ? t : kEmpty, n};
    }
    case DK_INT:
      if (r.len < 2) break;
      // The word is read as signed, so 0xFFFF shows as -1.
      return Formatted(tarn::wsprintfn(area, kValueAreaBytes, "%d", static_cast<SHORT>(tarn::get16(r.data))));
    case DK_LONG:
      if (r.len < 4) break;
      return Formatted(tarn::wsprintfn(area, kValueAreaBytes, "%ld", static_cast<LONG>(tarn::get32(r.data))));
    case DK_COORD:
      if (r.len < 4) break;
      return Formatted(WndFormatInches(area, static_cast<LONG>(tarn::get32(r.data))));
    case DK_WINSTYLE:
      if (r.len < 4) break;
      return Formatted(WndFormatHex(area, tarn::get32(r.data)));
    default: break;
  }
  return {kEmpty, 0};
}

// The text of a LIST value; next is the record that a free value continues
// with, intValue the INT that follows for char[n].
Text ChoiceText(WORD v, int list, WORD type, const Rec* next, const Rec* intRec, bool placeholder) {
  bool built = ItemChoiceListIsBuilt(list);
  // The number of such a value is not what the user sees; the text or number comes from the record
  // behind it.
  if (built && !ItemChoiceValueIsListed(list, v)) return next ? FormatPlain(*next, type, placeholder) : Text{kEmpty, 0};
  const ChoiceEntry* e = FindChoice(list, v);
  if (!e) return {kEmpty, 0};
  // A zero in a list that is not built marks a free value, as StoreList writes it.
  if (!built && v == 0 && ItemChoiceListFreeKind(list))
    return next ? FormatPlain(*next, type, placeholder) : Text{kEmpty, 0};
  if (ListIsCharArray(list) && v == kChoiceCharArray) {
    // Without a size record the text is "char[]", which ParseCharArray reads back as size 0.
    if (!intRec || intRec->len < 2) return {"char[]", 6};
    return Formatted(tarn::wsprintfn(ValueArea(), kValueAreaBytes, "char[%d]",
                                     static_cast<SHORT>(tarn::get16(intRec->data))));
  }
  return {e->text, static_cast<int>(std::strlen(e->text))};
}

Text OwnValue(HITEM item, bool placeholder) {
  WORD type = ItemGetType(item);
  BYTE k = ItemTypeValueKind(type);
  if (!k) return {kEmpty, 0};
  std::vector<Rec> recs = Records(item);
  for (size_t i = 0; i < recs.size(); ++i) {
    if (recs[i].kind != k) continue;
    if (k != DK_LIST) return FormatPlain(recs[i], type, placeholder);
    if (recs[i].len < 2) return {kEmpty, 0};
    // In the item's own records the free value is found by position, directly behind the list
    // word, while the integer of char[n] may come anywhere later.
    const Rec* next = i + 1 < recs.size() ? &recs[i + 1] : nullptr;
    const Rec* intRec = nullptr;
    for (size_t j = i + 1; j < recs.size() && !intRec; ++j)
      if (recs[j].kind == DK_INT) intRec = &recs[j];
    return ChoiceText(tarn::get16(recs[i].data), ItemTypeChoiceList(type), type, next, intRec, placeholder);
  }
  return {kEmpty, 0};
}

Rec FieldRec(HITEM item, WORD propType, BYTE kind) {
  WORD len = 0;
  const BYTE* data = ItemFieldData(item, propType, kind, &len);
  return {kind, data, static_cast<WORD>(data ? len : 0)};
}

Text FieldValue(HITEM item, WORD propType, bool placeholder) {
  BYTE k = ItemTypeValueKind(propType);
  if (!k) return {kEmpty, 0};
  Rec r = FieldRec(item, propType, k);
  if (!r.data) {
    // A missing text field is treated as an empty text of one zero byte, so that FormatPlain can
    // supply the placeholder.
    if (k == DK_TEXT && placeholder) return FormatPlain({DK_TEXT, reinterpret_cast<const BYTE*>(kEmpty), 1}, propType, true);
    return {kEmpty, 0};
  }
  if (k != DK_LIST) return FormatPlain(r, propType, placeholder);
  if (r.len < 2) return {kEmpty, 0};
  // A field's records are looked up by kind instead of by position.
  BYTE freeKind = ItemTypeFirstValueKind(propType);
  Rec next = FieldRec(item, propType, freeKind);
  Rec intRec = FieldRec(item, propType, DK_INT);
  return ChoiceText(tarn::get16(r.data), ItemTypeChoiceList(propType), propType, next.data ? &next : nullptr,
                    intRec.data ? &intRec : nullptr, placeholder);
}

HITEM ChildOfType(HITEM item, WORD type) {
  for (HITEM c = ItemFirstChild(item); c; c = ItemNextSibling(c))
    if (ItemGetType(c) == type) return c;
  return 0;
}

}  // namespace

int ItemPredefinedFormatByName(int list, LPCSTR text) {
  if (!IsFormatList(list) || !text) return -1;
  // Case is ignored: "percentage" gives 6 for the formats list and -1 for the input mask list.
  for (const ChoiceEntry& e : kPredefinedFormats)
    if (PredefinedFitsList(list, e) && !lstrcmpi(text, e.text)) return e.value;
  return -1;
}

LPCSTR ItemGetValueText(HITEM item, WORD propType, BOOL placeholder, int* len, int* lines) {
  if (len) *len = 0;
  // Only the item's own value has a line count; for a field or a child it stays 0.
  if (lines) *lines = 0;
  BYTE* rec = ItemPtr(item);
  if (!rec) return kEmpty;
  WORD type = ItemGetType(item);
  Text t{kEmpty, 0};
  if (propType == kOwnTypeProperty || propType == type) {
    t = OwnValue(item, placeholder);
    if (lines) *lines = ItemPtr(item)[8];
  } else if (ItemTypeHasDataField(type, propType)) {
    t = FieldValue(item, propType, placeholder);
  } else if (HITEM child = ChildOfType(item, propType)) {
    t = OwnValue(child, placeholder);
  }
  if (len) *len = t.len;
  return t.text;
}

LPCSTR OutlItemGetValueText(WORD outline, HITEM item, WORD propType, BOOL placeholder, int* len, int* lines) {
  if (len) *len = 0;
  if (lines) *lines = 0;
  LPCSTR r = OutlCall(outline, ItemGetValueText, item, propType, placeholder, len, lines);
  // A null result from OutlCall becomes an empty text, so callers need no null check.
  return r ? r : kEmpty;
}

int ItemGetValueTextLength(HITEM item, BOOL placeholder) {
  int len = 0;
  ItemGetValueText(item, kOwnTypeProperty, placeholder, &len, nullptr);
  return len;
}

int ItemTextCopy(HITEM item, WORD propType, LPSTR buffer, int size, BOOL placeholder, int* len) {
  if (len) *len = 0;
  if (!buffer || size <= 0) return 0;
  int n = 0;
  LPCSTR t = ItemGetValueText(item, propType, placeholder, &n, nullptr);
  // Room is kept for the terminating zero: 15 characters into a buffer of 10 give 9, and len
  // reports those 9, not the full length.
  if (n > size - 1) n = size - 1;
  std::memmove(buffer, t, static_cast<size_t>(n));
  buffer[n] = 0;
  if (len) *len = n;
  return n;
}

int OutlItemTextCopy(WORD outline, HITEM item, WORD propType, LPSTR buffer, int size, BOOL placeholder, int* len) {
  // Buffer and len are cleared first, so they read as empty if the call below does not reach
  // ItemTextCopy.
  if (buffer && size > 0) buffer[0] = 0;
  if (len) *len = 0;
  return OutlCall(outline, ItemTextCopy, item, propType, buffer, size, placeholder, len);
}

BOOL ItemValueTextCopy(HITEM item, BOOL placeholder, LPSTR buffer, int size, int* len) {
  int n = ItemTextCopy(item, kOwnTypeProperty, buffer, size, placeholder, len);
  // An empty text is copied as such but reported as FALSE.
  return n > 0;
}

namespace {
HLOCAL DupLocal(LPCSTR a, int alen, LPCSTR b, int blen) {
  // One byte more for the terminating zero. The caller owns the handle that comes back; 0 means
  // there was no memory.
  UINT total = static_cast<UINT>(alen + blen + 1);
  HLOCAL h = LocalAlloc(LMEM_FIXED, total);
  if (!h) return 0;
  char* p = static_cast<char*>(LocalLock(h));
  if (!p) return h;
  std::memcpy(p, a, static_cast<size_t>(alen));
  if (blen) std::memcpy(p + alen, b, static_cast<size_t>(blen));
  p[alen + blen] = 0;
  return h;
}
}  // namespace

HLOCAL ItemTextDupLocal(HITEM item, WORD propType, BOOL placeholder, int* len) {
  int n = 0;
  LPCSTR t = ItemGetValueText(item, propType, placeholder, &n, nullptr);
  std::string copy(t, static_cast<size_t>(n));  // the text may lie in a moving segment
  // len is set even when the allocation fails, so the handle is what tells success.
  if (len) *len = n;
  return DupLocal(copy.data(), n, nullptr, 0);
}

HLOCAL ItemLineTextDupLocal(HITEM item, BOOL placeholder, int* len) {
  int labelLen = 0, valueLen = 0;
  LPCSTR label = ItemGetLabelText(item, &labelLen, nullptr, nullptr);
  // The label is copied before the value is fetched, because its text may not outlast the second
  // call. The space is added even when the value is empty.
  std::string line(label, static_cast<size_t>(labelLen));
  line += ' ';
  LPCSTR value = ItemGetValueText(item, kOwnTypeProperty, placeholder, &valueLen, nullptr);
  line.append(value, static_cast<size_t>(valueLen));
  if (len) *len = static_cast<int>(line.size());
  return DupLocal(line.data(), static_cast<int>(line.size()), nullptr, 0);
}

DWORD ItemColorToRgb(WORD code) {
  static const DWORD kRgb[37] = {
      0,        0x30000000, 0x0000FF, 0x000080, 0x00FF00, 0x008000,   0xFF0000,   0x800000,   0x00FFFF, 0x008080,
      0xFF00FF, 0x800080,   0xFFFF00, 0x808000, 0xFFFFFF, 0xC0C0C0,   0x808080,   0x000000,   0x10000000,
      0x20000000, 0x50000000, 0xE2E2E2, 0xBFFFBF, 0xFFFFBF, 0x80FFFF, 0x7F7FFF, 0x5D0000, 0x007FFF, 0x800000,
      0x404000, 0xFFFF7F, 0xBFBF25, 0x000050, 0xFF7FFF, 0xFF7F7F, 0xFFBFBF, 0x404040};
  // Codes 1 to 36 come from the table, and the inherited code gives the same value as code 1.
  // Other codes from 400 on are returned as they are, and the remaining ones less one: 40 gives
  // 39, and 0 wraps to 0xFFFFFFFF.
  if (code >= 1 && code <= 36) return kRgb[code];
  if (code == kChoiceInherited) return 0x30000000;
  if (code >= 400) return code;
  return static_cast<DWORD>(code) - 1;
}

int ItemColorToIndex(WORD code) {
  static const int kIndex[18] = {1, 1, 0, 8, 4, 16, 2, 12, 24, 10, 18, 6, 20, 26, 14, 28, 22, 30};
  // Codes above 17 share index 1 with codes 0 and 1; code 3 gives 8 and code 17 gives 30.
  return code < 18 ? kIndex[code] : 1;
}
