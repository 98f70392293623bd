// Changing an item's type: a comment, text line or new line becomes a new
// item of its real type with its children carried over (text lines typed
// again under the new parent); any other item changes its type word in place.
#include <string>

#include "model/display_lines.h"
#include "model/files/subtree_ops.h"
#include "model/item_class.h"
#include "model/item_common.h"
#include "model/item_find.h"
#include "model/item_insert.h"
#include "model/item_nav.h"
#include "model/keyword_index.h"
#include "model/line_typing.h"
#include "model/marks.h"
#include "model/outline.h"
#include "model/outline_header.h"
#include "model/property_records.h"
#include "model/type_info.h"
#include "model/value_text.h"
#include "platform/kernel/local_heap.h"
#include "windows/design_sync.h"

using namespace irec;

namespace {

bool MakesNewItem(WORD type) { return type == itype::Insert || type == itype::Remark || type == itype::TextItem; }

std::string OwnText(HITEM item, int* lines) {
  int len = 0, rows = 1;
  LPCSTR text = ItemGetValueText(item, kOwnTypeProperty, FALSE, &len, &rows);
  if (lines) *lines = rows > 0 ? rows : 1;
  return text && len > 0 ? std::string(text, static_cast<size_t>(len)) : std::string();
}

// The line as the outline shows it: label, a blank, the value.
std::string LineText(HITEM item) {
  int len = 0;
  HLOCAL text = ItemLineTextDupLocal(item, FALSE, &len);
  std::string line;
  if (const char* p = text ? static_cast<const char*>(LocalLock(text)) : nullptr) {
    line.assign(p, static_cast<size_t>(len > 0 ? len : 0));
    LocalUnlock(text);
  }
  if (text) LocalFree(text);
  return line;
}

int Rows(const std::string& text) {
  int rows = 1;
  for (char c : text) rows += c == '\n';
  return rows;
}

HITEM AppendChild(HITEM parent, WORD type) {
  return ItemInsert(parent, ItemLastChild(parent), type, nullptr, TRUE, TRUE, FALSE);
}

bool CarryChildren(HITEM from, HITEM to);

// One child of the old item under its new parent.
bool CarryChild(HITEM child, HITEM to) {
  WORD type = ItemGetType(child);
  WORD toType = ItemGetType(to);
  std::string value;
  bool parsed = type == itype::TextItem;
  if (parsed) {
    // A text line is typed again by its keyword, as a file line would be.
    std::string text = OwnText(child, nullptr);
    int at = -1;
    WORD typed = AppFileTextLineItemType(to, text.c_str(), &at);
    if (typed) {
      type = typed;
      value = text.substr(static_cast<size_t>(at < 0 || at > static_cast<int>(text.size()) ? 0 : at));
    } else {
      type = itype::Remark;
      value = text;
    }
  }
  if (type != itype::Remark && type != itype::TextItem && ItemTypeHasDataField(toType, type)) {
    if (!parsed) value = OwnText(child, nullptr);
    return ItemSetDataFromText(to, type, value.c_str(), Rows(value), FALSE) || value.empty();
  }
  // A fixed section the new item already has takes the child's value and
  // children; a line that may stand more than once (menu items, objects)
  // comes as an item of its own.
  bool section = type != itype::Remark && type != itype::TextItem && ItemTypeIsFixedChildOf(toType, type);
  if (HITEM same = section ? ItemFindChildOfType(to, type, FALSE) : 0) {
    if (parsed && !value.empty()) ItemSetDataFromText(same, kOwnTypeProperty, value.c_str(), Rows(value), FALSE);
    return CarryChildren(child, same);
  }
  HITEM made = 0;
  if (ItemCanAddChild(to, type, TRUE)) {
    if (parsed) {
      made = AppendChild(to, type);
      if (made && !value.empty() &&
          !ItemSetDataFromText(made, kOwnTypeProperty, value.c_str(), Rows(value), FALSE)) {
        // A value its type refuses stays readable as a comment.
        ItemDelete(made);
        made = 0;
        type = itype::Remark;
        value = OwnText(child, nullptr);
      }
    } else {
      WORD index = OutlCurrentIndex();
      made = OutlCopyItem(index, to, ItemLastChild(to), OutlCurrentHeaderHandle(), child, FALSE, FALSE);
      OutlMakeCurrent(index);
    }
  } else if (!parsed) {
    value = LineText(child);
    type = itype::Remark;
  } else {
    type = itype::Remark;
  }
  if (!made) {
    if (type != itype::Remark || !ItemCanAddChild(to, itype::Remark, FALSE)) return false;
    made = AppendChild(to, itype::Remark);
    if (!made) return false;
    ItemSetDataFromText(made, kOwnTypeProperty, value.c_str(), Rows(value), FALSE);
  }
  return CarryChildren(child, made);
}

// The property a text line names inside a property section (the object's
// own type at the top), as the text-form reader finds property lines.
WORD PropertyLineType(WORD section, bool top, const std::string& text, int* at) {
  for (int p = ItemKeywordFind(text.c_str()); p; ++p) {
    WORD t = ItemKeywordIndexEntry(p);
    int match = t ? ItemKeywordMatch(text.c_str(), t, TRUE) : -1;
    if (match < 0) break;
    if (ItemTypeIsAttrOf(section, t) || (!top && ItemTypeIsFixedChildOf(section, t))) {
      *at = match;
      return t;
    }
  }
  return 0;
}

// Text lines below an object that keeps its properties in one record go
// into its fields, through their sections; other children as usual.
bool CarryProperties(HITEM from, HITEM object, WORD section, bool top) {
  for (HITEM c = ItemFirstChild(from); c; c = ItemNextSibling(c)) {
    if (ItemGetType(c) == itype::TextItem) {
      std::string text = OwnText(c, nullptr);
      int at = 0;
      if (WORD t = PropertyLineType(section, top, text, &at)) {
        std::string value = text.substr(static_cast<size_t>(at));
        size_t b = value.find_first_not_of(" \t");
        value = b == std::string::npos ? "" : value.substr(b);
        if (!value.empty() && ItemTypeHasDataField(ItemGetType(object), t))
          ItemSetDataFromText(object, t, value.c_str(), Rows(value), FALSE);
        if (!CarryProperties(c, object, t, false)) return false;
        continue;
      }
    }
    if (!CarryChild(c, object)) return false;
  }
  return true;
}

bool CarryChildren(HITEM from, HITEM to) {
  WORD toType = ItemGetType(to);
  if (ItemTypeHasPropertyRecord(toType)) return CarryProperties(from, to, toType, true);
  for (HITEM c = ItemFirstChild(from); c; c = ItemNextSibling(c))
    if (!CarryChild(c, to)) return false;
  return true;
}

// What the outline remembers of the old item now names the new one.
void Redirect(HITEM from, HITEM to) {
  BYTE* hdr = OutlCurrentHeader();
  for (int at : {ohdr::hItemTop, ohdr::hItemEdit, ohdr::hItemMarkParent})
    if (hdr && tarn::get32(hdr + at) == from) tarn::put32(hdr + at, to);
  if (OutlCurrentItem() == from) OutlSetCurrentItem(to, ItemGetType(to));
}

void CloseViews(HITEM item) {
  if (auto close = WndGetDesignSyncHooks().refreshItemViews) close(item, 1);
}

}  // namespace

BOOL WndCanChangeItemType(HITEM parent, WORD oldType, WORD newType) {
  if (!parent || !newType) return FALSE;
  if (MakesNewItem(oldType) && oldType != itype::TextItem) return ItemCanAddChild(parent, newType, TRUE);
  if (newType == itype::Remark || newType == itype::Insert) return ItemCanAddChild(parent, oldType, TRUE);
  BYTE syntax = ModelTypeSyntaxClass(oldType);
  return syntax && syntax == ModelTypeSyntaxClass(newType) && ItemCanAddChild(parent, newType, TRUE);
}

HITEM WndChangeItemType(HITEM item, WORD type) {
  HITEM made = WndMakeChangedItem(item, type);
  if (made && made != item) WndReplaceChangedItem(item, made);
  return made;
}

void WndReplaceChangedItem(HITEM old, HITEM made) {
  if (!old || !made || old == made) return;
  Redirect(old, made);
  CloseViews(old);
  ItemDelete(old);
}

HITEM WndMakeChangedItem(HITEM item, WORD type) {
  HITEM parent = ItemParent(item);
  WORD oldType = ItemGetType(item);
  if (!item || !parent || !type) return 0;
  if (type == oldType) return item;
  bool fromText = oldType == itype::TextItem;
  if (!fromText && !WndCanChangeItemType(parent, oldType, type)) return 0;
  if (fromText && !ItemCanAddChild(parent, type, TRUE)) return 0;
  if (!MakesNewItem(oldType)) {
    CloseViews(item);
    ItemSetType(item, type);
    if (BYTE* rec = ItemPtr(item)) {
      bool multi = (ModelTypeFlagsA(type) & kTypeAMultiline) != 0;
      rec[Flags1] = static_cast<BYTE>(multi ? rec[Flags1] | f1MultiLine : rec[Flags1] & ~f1MultiLine);
    }
    return item;
  }
  bool expanded = ItemSubtreeLines(item) > 0;
  HITEM made = ItemInsert(parent, item, type, nullptr, TRUE, FALSE, FALSE);
  if (!made) return 0;
  int lines = 1;
  std::string text = OwnText(item, &lines);
  if (!text.empty()) ItemSetDataFromText(made, kOwnTypeProperty, text.c_str(), lines, FALSE);
  // A commented object kept its property record: the object takes it back.
  WORD owner = 0;
  if (ItemGetPropRecord(item, &owner) && owner == type) ClsCopyClassRefData(made, item);
  if (!CarryChildren(item, made)) {
    ItemDelete(made);
    return 0;
  }
  ItemRecountLines(made, expanded ? kLinesExpandOne : kLinesCollapse);
  return made;
}
