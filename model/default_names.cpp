/*
 * Builds a name such as df3 from a prefix and a number. The prefix is a string resource picked by
 * the item's window type; the number comes from walking the item's siblings of that type and, for
 * forms, those in the partner contents found beside or inside a toolbar. The public functions go
 * through OutlCall, so the helpers work on whichever outline the caller named. ItemMakeDefaultName
 * also stores the name, gives the item one display line and passes the name to its window.
 */
#include "model/default_names.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "model/data_records.h"
#include "model/display_lines.h"
#include "model/item_attr.h"
#include "model/item_class.h"
#include "model/item_nav.h"
#include "model/marks.h"
#include "model/outline.h"
#include "model/type_groups.h"
#include "model/type_info.h"
#include "platform/kernel/module.h"
#include "platform/kernel/resource.h"
#include "platform/kernel/strings.h"
#include "model/window_routines.h"

namespace {

constexpr UINT kPrefixBase = 21150;
constexpr UINT kMdiPrefixId = 21149;
constexpr int kPrefixBytes = 20;

HITEM Section(HITEM h, WORD type) {
  for (HITEM c = ItemFirstChild(h); c; c = ItemNextSibling(c))
    if (ItemGetType(c) == type) return c;
  return 0;
}

// The FormContents that shares a form's name space with this one.
HITEM PartnerContents(HITEM contents) {
  HITEM owner = ItemParent(contents);
  if (ItemGetType(owner) == itype::FormToolBar) {
    HITEM window = ItemParent(owner);
    WORD t = ItemTypeObjectOf(ItemGetType(window));
    // Only toolbars of form windows and dialog boxes have a partner; under another owner the scan
    // stays in its own section.
    return t == itype::FormWindow || t == itype::DialogBox ? Section(window, itype::FormContents) : 0;
  }
  return Section(Section(owner, itype::FormToolBar), itype::FormContents);
}

void Scan(HITEM section, HITEM item, LPCSTR prefix, int prefixLen, WORD windowType, int* highest, int* count) {
  for (HITEM c = ItemFirstRealChild(section); c; c = ItemNextRealSibling(c)) {
    // The item itself is passed over, so its present name cannot push its own number up.
    if (c == item || ItemTypeNormalizeWindow(ItemGetType(c)) != windowType) continue;
    WORD len = 0;
    const char* text = reinterpret_cast<const char*>(ItemFindAttr(c, DK_TEXT, &len));
    // The terminator must lie inside the attribute before strncmp and strtol may read it as a
    // string. A stored "df3" has length 4 and passes for the prefix "df"; "df" alone fails the
    // digit test.
    if (text && len > prefixLen && std::memchr(text, 0, len) && std::strncmp(text, prefix, prefixLen) == 0 &&
        ItemIsAllDigits(text + prefixLen)) {
      long n = std::strtol(text + prefixLen, nullptr, 10);
      // The cap keeps highest + 1 within 32767.
      if (n > *highest) *highest = static_cast<int>(std::min<long>(n, 32766));
    }
    // Marked items still raise highest but are not counted. With unmarked df1, df7 and one freely
    // named field, highest is 7 and count is 3, so the next name is df8.
    if (!ItemIsMarked(c)) ++*count;
  }
}

void DefaultNameHere(HITEM item, LPSTR buffer, int size) {
  WORD t = ItemTypeNormalizeWindow(ItemGetType(item));
  char prefix[kPrefixBytes + 4] = "";
  // Type 5 loads string 21155. Without a string the prefix is empty and the name is the bare
  // number.
  if (LoadString(tarn::ProgramInstance(), kPrefixBase + t, prefix, kPrefixBytes) <= 0) prefix[0] = 0;
  HITEM parent = ItemParent(item);
  WORD parentType = ItemGetType(parent);
  if (parentType == itype::MDIContents) {
    char format[kPrefixBytes] = "";
    if (LoadString(tarn::ProgramInstance(), kMdiPrefixId, format, sizeof format) > 0) {
      // Same size as prefix, so the strcpy back into prefix fits.
      char withMdi[kPrefixBytes + 4];
      tarn::wsprintfn(withMdi, sizeof withMdi, format, prefix);
      std::strcpy(prefix, withMdi);
    }
  }
  int prefixLen = static_cast<int>(std::strlen(prefix));
  int highest = 0, count = 0;
  Scan(parent, item, prefix, prefixLen, t, &highest, &count);
  if (parentType == itype::FormContents)
    if (HITEM other = PartnerContents(parent)) Scan(other, item, prefix, prefixLen, t, &highest, &count);
  tarn::wsprintfn(buffer, static_cast<size_t>(size), "%s%d", prefix, std::max(count, highest) + 1);
}

}  // namespace

BOOL ItemTypeGetsDefaultName(WORD t) {
  return (t >= 1 && t <= 8) || t == 10 || t == 11 || (t >= 13 && t <= 15) || (t >= 18 && t <= 22) || t == 66 ||
         t == 273 || t == 274;
}

BOOL ItemIsAllDigits(LPCSTR text) {
  if (!text || !*text) return FALSE;
  for (; *text; ++text)
    if (*text < '0' || *text > '9') return FALSE;
  return TRUE;
}

void ItemNameScan(WORD outline, HITEM section, HITEM item, LPCSTR prefix, int prefixLen, WORD windowType,
                  int* highest, int* count) {
  OutlCall(outline, Scan, section, item, prefix, prefixLen, windowType, highest, count);
}

void ItemDefaultName(WORD outline, HITEM item, LPSTR buffer, int size) {
  if (!buffer || size <= 0) return;
  buffer[0] = 0;
  OutlCall(outline, DefaultNameHere, item, buffer, size);
}

void ItemMakeDefaultName(WORD outline, HITEM item) {
  OutlCall(outline, [](WORD index, HITEM h) {
    WORD type = ItemGetType(h);
    if (!ItemTypeGetsDefaultName(type)) return;
    char name[kDefaultNameBytes];
    DefaultNameHere(h, name, sizeof name);
    // The length includes the terminator, which Scan needs to recognise this name later. If the
    // value cannot be stored, lines and window stay as they were.
    if (!ItemSetAttr(h, type, DK_TEXT, name, static_cast<WORD>(std::strlen(name) + 1))) return;
    ItemSetOwnLines(h, 1);
    ItemWindows().applyAttrToWindow(index, h, kOwnTypeProperty);
  }, outline, item);
}
