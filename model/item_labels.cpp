/*
 * Produces the text shown for an item, both its label and its displayed value. A label is the
 * type's keyword or, for class-derived items, a string composed from the class name and, for a
 * class child reference, the text it stands for. Built labels, loaded strings and number pictures
 * land in shared buffers, so such a pointer keeps its text only until the same buffer is filled
 * again. Two variants hand the caller a copy instead.
 */
#include "model/item_labels.h"

#include <cstring>
#include <string>

#include "model/class_names.h"
#include "model/data_records.h"
#include "model/edit_state.h"
#include "model/grammar/choice_lists.h"
#include "model/item_nav.h"
#include "model/item_record.h"
#include "model/item_walk.h"
#include "model/marks.h"
#include "model/property_records.h"
#include "model/type_info.h"
#include "model/value_text.h"
#include "platform/kernel/local_heap.h"
#include "platform/kernel/module.h"
#include "platform/kernel/resource.h"
#include "platform/kernel/strings.h"
#include "platform/numlib/country.h"
#include "platform/numlib/picture.h"
#include <algorithm>

namespace {

constexpr int kLabelBytes = 128;
constexpr UINT kStrClassDefaultText = 21435;
constexpr int kPictureBytes = 65;

char labelBuffer[kLabelBytes];
char displayBuffer[kLabelBytes];

bool IsWindowless(WORD t) {
  return t == itype::GroupBox || t == itype::BkgdText || t == itype::Frame || t == itype::Line;
}

struct KeyFind {
  int key;
  HITEM found;
};

// A match stores the item and returns FALSE, other items return TRUE; found stays 0 when no key
// matches.
BOOL FindKey(HITEM item, LPVOID data) {
  auto* k = static_cast<KeyFind*>(data);
  if (ItemGetClassChildKey(item) != k->key) return TRUE;
  k->found = item;
  return FALSE;
}

// The built label of a class-derived item; FALSE when it has none.
bool BuildLabel(HITEM item, int* len) {
  WORD type = ItemGetType(item);
  WORD nameProp = type == itype::ExtUDVMap ? itype::UDVMapName : itype::ClassName;
  int n = 0;
  LPCSTR name = ItemGetValueText(item, nameProp, FALSE, &n, nullptr);
  labelBuffer[0] = 0;
  *len = 0;
  // Without a class name the label buffer is left as an empty string and the length is 0.
  if (!n) return false;
  // The name is copied before another value text is fetched below. The cap of 126 characters
  // leaves room in the 128 bytes for the colon and the terminating null.
  std::string className(name, static_cast<size_t>(std::min(n, kLabelBytes - 2)));
  std::string label = className;
  if (ItemIsClassChildRef(item)) {
    std::string first;
    if (!IsWindowless(type)) {
      int sn = 0;
      LPCSTR src = ItemClassChildSourceText(item, &sn);
      first.assign(src, static_cast<size_t>(sn));
    } else {
      first = ItemTypeLabel(type);
      if (ItemTypeValueKind(type) && !first.empty()) first.pop_back();
    }
    // Source text "Total" and class "clsSum" give "Total from clsSum", with a colon behind it when
    // the type carries a value. The cut comes before the colon is added, so a long label still
    // ends in one.
    label = first + " from " + className;
    if (label.size() > static_cast<size_t>(kLabelBytes - 2)) label.resize(kLabelBytes - 2);
  }
  if (ItemTypeValueKind(type)) label += ':';
  std::memcpy(labelBuffer, label.data(), label.size());
  labelBuffer[label.size()] = 0;
  *len = static_cast<int>(label.size());
  return true;
}

// A string that cannot be loaded, or is empty, gives the fallback literal instead of the shared
// display buffer.
LPCSTR LoadOr(UINT id, const char* fallback) {
  if (LoadString(tarn::ProgramInstance(), id, displayBuffer, sizeof displayBuffer) > 0) return displayBuffer;
  return fallback;
}

}  // namespace

ItemLabel ItemLabelInfo(HITEM item) {
  WORD type = ItemGetType(item);
  LPCSTR text = ItemTypeLabel(type);
  return {text, static_cast<int>(std::strlen(text)), item ? ItemLevel(item) : 0, ItemIsMarked(item)};
}

LPCSTR ItemGetLabelText(HITEM item, int* len, int* level, BOOL* marked) {
  ItemLabel info = ItemLabelInfo(item);
  if (level) *level = info.level;
  if (marked) *marked = info.marked;
  if (item && (ItemIsClassDerived(item) || ItemGetType(item) == itype::ExtUDVMap)) {
    int n = 0;
    // The result is not needed: an item without a class name gets the empty label, not the type's
    // keyword.
    BuildLabel(item, &n);
    if (len) *len = n;
    return labelBuffer;
  }
  if (len) *len = info.length;
  return info.text;
}

BOOL ItemGetLabelTextBuf(HITEM item, LPSTR buffer, int size, int* len) {
  if (len) *len = 0;
  if (!buffer || size <= 0) return FALSE;
  int n = 0;
  LPCSTR label = ItemGetLabelText(item, &n, nullptr, nullptr);
  // A label of 20 characters in a buffer of 16 is cut to 15 plus the null. An empty label still
  // terminates the buffer but returns FALSE.
  if (n > size - 1) n = size - 1;
  std::memmove(buffer, label, static_cast<size_t>(n));
  buffer[n] = 0;
  if (len) *len = n;
  return n > 0;
}

LPCSTR ItemClassChildSourceText(HITEM item, int* len) {
  static const char kUntitled[] = "(untitled)";
  // Only a class child reference has a class to search. Its reference key is compared with the
  // child keys of the items below that class.
  HITEM cls = ItemIsClassChildRef(item) ? ClsClassOf(item, TRUE) : 0;
  if (cls) {
    KeyFind k{ItemGetClassChildRefKey(item), 0};
    ItemWalkTree(cls, FindKey, TRUE, TRUE, &k);
    if (k.found) return ItemGetValueText(k.found, kOwnTypeProperty, TRUE, len, nullptr);
  }
  if (len) *len = static_cast<int>(sizeof kUntitled - 1);
  return kUntitled;
}

LPCSTR ItemDisplayText(HITEM item, WORD propType, BOOL placeholder, int* len, BOOL* isClassDefault) {
  if (isClassDefault) *isClassDefault = FALSE;
  WORD type = ItemGetType(item);
  WORD prop = propType == kOwnTypeProperty ? type : propType;
  // An item's own value is never reported as inherited, only a different property that its type
  // has a data field for. Kinds other than list and text fall through to the stored value.
  if (item && prop != type && ItemTypeHasDataField(type, prop) && ItemTestInheritBit(item, prop)) {
    BYTE kind = ItemTypeValueKind(prop);
    LPCSTR text = nullptr;
    if (kind == DK_LIST) text = LoadOr(kStrClassDefault, "Class Default");
    else if (kind == DK_TEXT) text = LoadOr(kStrClassDefaultText, "(class default)");
    if (text) {
      if (isClassDefault) *isClassDefault = TRUE;
      if (len) *len = static_cast<int>(std::strlen(text));
      return text;
    }
  }
  int n = 0;
  LPCSTR text = ItemGetValueText(item, propType, placeholder, &n, nullptr);
  // Only an item that is itself a number format is converted, and an empty picture is returned as
  // it is.
  if (prop == itype::NumberFormat && prop == type && n) {
    static char fallback[kPictureBytes];
    char* area = EditState ? EditState->pictureText : fallback;
    // The value text comes with a length, while the conversion takes a null-terminated string,
    // hence the copy.
    std::string stored(text, static_cast<size_t>(n));
    // Shown with the separators of the system's country settings.
    PicToDisplayForm(stored.c_str(), CountrySystemRecord(), area, kPictureBytes);
    area[kPictureBytes - 1] = 0;
    if (len) *len = static_cast<int>(std::strlen(area));
    return area;
  }
  if (len) *len = n;
  return text;
}

HLOCAL ItemDisplayTextDupLocal(HITEM item, WORD propType, BOOL placeholder, int* len) {
  int n = 0;
  std::string copy;
  LPCSTR text = ItemDisplayText(item, propType, placeholder, &n, nullptr);
  // Copied before the allocation, so the text no longer depends on a shared buffer. The caller
  // owns the returned handle; it is null when the allocation fails, although len is set even then.
  copy.assign(text, static_cast<size_t>(n));
  if (len) *len = n;
  HLOCAL h = LocalAlloc(LMEM_FIXED, static_cast<UINT>(n + 1));
  if (char* p = h ? static_cast<char*>(LocalLock(h)) : nullptr) std::memcpy(p, copy.c_str(), copy.size() + 1);
  return h;
}
