// Building an attribute popup from the attribute menu table.
#include <algorithm>
#include <cstring>
#include <string>

#include "editors/attr_menu_popup.h"
#include "editors/attr_object_cmds.h"
#include "editors/value_choices.h"
#include "model/run_state.h"
#include "model/attr_cache.h"
#include "model/class_props.h"
#include "model/grammar/choice_lists.h"
#include "model/grammar/data_kinds.h"
#include "model/grammar/item_type_codes.h"
#include "model/item_class.h"
#include "model/item_find.h"
#include "model/item_flags.h"
#include "model/item_nav.h"
#include "model/outline.h"
#include "model/grammar/item_type_grammar.h"
#include "model/value_text.h"
#include "platform/kernel/strings.h"
#include "platform/numlib/text.h"
#include "platform/user/menus.h"
#include "windows/vbx_controls.h"

namespace {

// Ids set aside after the id of a value or style row. Choice values up to 400 get the ids row + 1
// to row + 401, so a row at 512 covers 513 to 913, and numbering goes on at 915. It has to grow
// together with the limit of 400 in FillValuePopup.
constexpr WORD kValuePopupIds = 402;
constexpr WORD kVerbIds = 12;

// Gives the smallest multiple of step that is not below counter: with step 512, 1 becomes 512, 512
// stays and 513 becomes 1024.
WORD RoundUp(WORD counter, WORD step) { return static_cast<WORD>((counter + step - 1) / step * step); }

bool HasClassDll(HITEM item) { return !ItemPropText(item, itype::ClassDLLName).empty(); }

bool IsTableView(WORD t) { return t == itype::TableView; }

// Attribute types that a VBX control never offers.
bool VbxExcluded(WORD t) {
  switch (t) {
    case 33: case 39: case 104: case 107: case 110: case 146: case 216: case 232: case 375: case 376: case 380:
    case 381: case 384:
      return true;
    default: return false;
  }
}

// The rules that some attribute types carry of their own.
bool TypeRuleForbids(HITEM item, WORD t) {
  WORD own = ItemGetType(item);
  if (!t) return false;
  if ((t == itype::IncludeFile || t == itype::SelectInclude) && own != t) return true;
  // The table view row needs a class DLL name on the item, and the two table window types don't
  // get the row even with one.
  if (IsTableView(t) && (!HasClassDll(item) || own == itype::TableWindow || own == itype::VantorTableWindow)) return true;
  if (t == itype::SystemMenu && ItemIsMdiChildWindow(item)) return true;
  if (own == itype::VantorChildTable || own == itype::VantorTableWindow) {
    if (t == itype::BrowseBar && ItemPropList(item, itype::TableView) == 0) return true;
    if (t == 33 || t == 104 || t == 107 || t == 110 || t == 216) return true;
  }
  // The number test comes first, so the VBX lookup runs just for the listed types.
  if (VbxExcluded(t) && VbxIsVbxItem(OutlCurrentIndex(), item)) return true;
  return false;
}

// These attributes are held by an item's FormToolBar child, not by the item itself. ClassDLLName
// counts among them for a class definition alone; elsewhere AttrMenuFindAttrItem looks it up on
// the item.
bool IsToolBarType(WORD t, bool classDef) {
  if (t == itype::FormToolBarVisible || t == itype::FormToolBarSize || t == itype::FormToolBarSide) return true;
  return classDef && (t == itype::FormToolBarSizeEditable || t == itype::ClassDLLName);
}

// A group tied to one of the two accessories types is greyed unless that property is exactly 1.
// AfterValue applies the same test when the value changes while the popup is open, so the two
// conditions must stay alike.
bool GroupIsGreyed(HITEM item, const AttrMenuRow& row) {
  if (row.type != itype::AccesoriesEnabledYes && row.type != itype::AccesoriesEnabledNo) return false;
  return ItemPropList(item, row.type) != 1;
}

// Entries that a ChildTable shown as a tool bar greys.
bool FontEntryGreyed(HITEM item, WORD t) {
  // View 2 is also what AfterValue compares with when it greys or frees the font rows of an open
  // popup.
  if (ItemGetType(item) != itype::ChildTable || ItemPropList(item, itype::TableView) != 2) return false;
  return t == itype::FontName || t == itype::FontSize || t == itype::FontEnh;
}

// Walks AttrMenuTable once, front to back, and turns its rows into nested popup menus. The
// position in the table and the id counter run on through the recursion, so ids rise in table
// order across all levels. The results go back into the rows (menuId, position, attrItem) and into
// the popup state (records, rowPopups), which is where the command code later finds what an id
// means. The popup's outline must be current during the walk.
struct Builder {
  HITEM item;
  bool classItem;
  bool editable;
  bool column;
  bool running;
  bool editedApp;
  // Starts at 1 because id 0 is given to separators and blank entries and means "none" in the
  // popup state.
  WORD counter = 1;

  // Decides from the item's own state whether a row is left out. Whether the attribute exists on
  // the item is a separate question, answered later by AttrMenuFindAttrItem.
  bool Skips(const AttrMenuRow& r) const {
    if (r.flags & kAttrHidden) return true;
    if (TypeRuleForbids(item, r.type)) return true;
    if ((r.flags & kAttrNotForClass) && classItem) return true;
    if ((r.flags & kAttrOnlyForClass) && !classItem) return true;
    if ((r.flags & kAttrOnlyForColumn) && !column) return true;
    if ((r.flags & kAttrOnlyEditable) && !editable) return true;
    if ((r.flags & kAttrOnlyNotEditable) && editable) return true;
    BYTE k = AttrRowKind(r);
    if (k == kAttrKindEditInOutline && running && !editedApp) return true;
    if (k == kAttrKindCustomCmds && !running) return true;
    return false;
  }

  // Gives the row its id and wipes what an earlier build left in it; a nonzero attrItem thus marks
  // a row offered by this build, which AfterValue relies on. Value and style rows start at a
  // multiple of 512, so that id & 0x1FF is the offset within the row. With the counter at 5, a
  // value row gets 512 and the counter moves to 513.
  void AssignId(AttrMenuRow& r) {
    BYTE k = AttrRowKind(r);
    if (k == kAttrKindValuePopup || k == kAttrKindFontEnh) counter = RoundUp(counter, 512);
    else if (k == kAttrKindVerbs) counter = RoundUp(counter, 16);
    r.menuId = counter++;
    r.position = 0;
    r.attrItem = 0;
  }

  // Tally of one popup while it is being filled. The count before an append is the position of the
  // new entry, so separators must be counted as well.
  struct Level {
    HMENU menu = 0;
    int count = 0;          // entries appended
    int plainCount = 0;     // entries other than group popups
    // False at the start and after a separator, which prevents a leading separator and two in a
    // row.
    bool separatorOk = false;
  };

  void Appended(Level& lv, bool plain) {
    ++lv.count;
    if (plain) ++lv.plainCount;
    lv.separatorOk = true;
  }

  // A plain command entry with a label record.
  void AppendCommand(Level& lv, AttrMenuRow& r, HITEM attr, bool ellipsis, bool grey) {
    int rec = AttrAddRecord(kEntryLabel, r.label, r.type);
    // Without a record there is nothing to draw from, so the entry is left out and attrItem stays
    // 0.
    if (rec < 0) return;
    AttrPopup().records[rec].ellipsis = ellipsis;
    r.attrItem = attr;
    r.position = static_cast<WORD>(lv.count);
    // The item data is the record's index and not its address, because the record vector may move
    // its elements when it grows.
    AppendMenu(lv.menu, MF_OWNERDRAW | MF_DISABLED | (grey ? MF_GRAYED : 0), r.menuId,
               reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(rec)));
    Appended(lv, true);
  }

  void AppendPopup(Level& lv, AttrMenuRow& r, HMENU sub, HITEM attr, bool plain, bool grey) {
    int rec = AttrAddRecord(kEntryLabel, r.label, r.type);
    if (rec < 0) {
      // The submenu is not attached to a parent yet, so no other DestroyMenu would reach it. Once
      // appended, it is destroyed together with the parent menu.
      DestroyMenu(sub);
      return;
    }
    r.attrItem = attr;
    r.position = static_cast<WORD>(lv.count);
    AppendMenu(lv.menu, MF_OWNERDRAW | MF_POPUP | (grey ? MF_GRAYED : 0), sub,
               reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(rec)));
    Appended(lv, plain);
  }

  // Builds the level from row `at`; leaves `at` on the row after the
  // level's group end (or on the terminator).
  HMENU BuildLevel(int& at, bool nested) {
    Level lv;
    lv.menu = CreatePopupMenu();
    if (!lv.menu) return 0;
    for (; !AttrRowIsEnd(AttrMenuTable[at]); ++at) {
      AttrMenuRow& r = AttrMenuTable[at];
      if (AttrRowIsIgnored(r)) continue;
      // Numbering comes before the tests below, so rows that are then left out use up an id too
      // and have their old position and attribute item cleared.
      AssignId(r);
      BYTE k = AttrRowKind(r);
      if (k == kAttrKindGroupEnd) {
        // At the top level a group end closes nothing: it can belong to a group without an
        // attribute item whose rows were built straight into this level.
        if (!nested) continue;
        // The break bypasses the loop's own increment, so the step past the group end is made by
        // hand.
        ++at;
        break;
      }
      // A row its conditions exclude is passed over alone: the group begins
      // for class items and for others share one group end.
      if (Skips(r)) continue;
      switch (k) {
        case kAttrKindSeparator:
          if (lv.separatorOk) {
            AppendMenu(lv.menu, MF_SEPARATOR, 0, nullptr);
            lv.separatorOk = false;
            ++lv.count;
          }
          break;
        case kAttrKindValuePopup:
        case kAttrKindFontEnh: {
          HITEM attr = AttrMenuFindAttrItem(item, r);
          if (!attr) break;
          r.position = static_cast<WORD>(lv.count);
          WORD rowId = r.menuId;
          // The range is reserved before the popup is built, whether or not the popup comes about.
          // The row's id was taken beforehand, since the entry ids are counted from it.
          counter = static_cast<WORD>(counter + kValuePopupIds);
          HMENU sub = k == kAttrKindValuePopup ? BuildValuePopup(r, attr, rowId) : BuildStylePopup(r, attr, rowId);
          if (sub) AppendPopup(lv, r, sub, attr, true, FontEntryGreyed(item, r.type));
          break;
        }
        case kAttrKindValueEntry: case kAttrKindObjectName: case kAttrKindObjectTitle: case kAttrKindValueList:
        case kAttrKindReadOnly: {
          HITEM attr = AttrMenuFindAttrItem(item, r);
          if (!attr) break;
          if (TxtIsMultiByte()) {
            // The value opens in a value box, from a plain entry.
            AppendCommand(lv, r, attr, true, FontEntryGreyed(item, r.type));
            break;
          }
          HMENU sub = CreatePopupMenu();
          if (!sub) break;
          // The sole entry of this submenu hosts an in-place editor, so its item data is one of
          // the two editor marks and not a record index. It shares the row's id.
          DWORD data = k == kAttrKindValueList ? kEntryComboEditor : kEntryTextEditor;
          AppendMenu(sub, MF_OWNERDRAW | MF_DISABLED, r.menuId, reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(data)));
          AppendPopup(lv, r, sub, attr, true, FontEntryGreyed(item, r.type));
          break;
        }
        case kAttrKindGroupBegin: {
          HITEM attr = AttrMenuFindAttrItem(item, r);
          if (!attr) {
            // Without an attribute item the group gets no popup. Its rows are skipped as a whole,
            // unless the flag lets them follow as entries of the current level.
            if (!(r.flags & kAttrGroupInline)) SkipGroup(at);
            break;
          }
          // The recursion moves `at` to the end of the group, so the row that began it is
          // remembered for the label, the id and the position.
          int rowAt = at;
          ++at;
          HMENU sub = BuildLevel(at, true);
          // If the table ended inside the group, the step back and the loop's increment land on
          // the terminator again and the walk stops there.
          --at;  // the loop steps past the group end
          AttrMenuRow& begin = AttrMenuTable[rowAt];
          if (sub) AppendPopup(lv, begin, sub, attr, false, GroupIsGreyed(item, begin));
          break;
        }
        case kAttrKindDone: {
          int rec = AttrAddRecord(kEntryHeader, r.label, 0);
          if (rec < 0) break;
          r.attrItem = item;
          r.position = static_cast<WORD>(lv.count);
          // Disabled like every command, so that a click on the label
          // band above "Done" does nothing.
          AppendMenu(lv.menu, MF_OWNERDRAW | MF_DISABLED, r.menuId, reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(rec)));
          Appended(lv, true);
          break;
        }
        case kAttrKindVerbs: {
          HITEM attr = AttrMenuFindAttrItem(item, r);
          if (!attr) break;
          r.attrItem = attr;
          r.position = static_cast<WORD>(lv.count);
          counter = static_cast<WORD>(counter + kVerbIds);
          if (AttrMenuInsertVerbs(lv.menu, -1, r.menuId)) {
            // The verbs are inserted directly into this level, so the menu noted for the row is
            // the level's own and not a submenu.
            AttrPopup().rowPopups.emplace_back(static_cast<int>(&r - AttrMenuTable), lv.menu);
            Appended(lv, true);
          }
          break;
        }
        case kAttrKindCustomCmds: {
          // Ids stay within 16 bits: commands past the last id are left out
          // rather than wrapping onto the first rows.
          int n = std::min(AttrMenuCustomCmdCount(), 0xFFFF - counter);
          if (n <= 0) break;
          r.attrItem = item;
          r.position = static_cast<WORD>(lv.count);
          counter = static_cast<WORD>(counter + n);
          for (int i = 0; i < n; ++i) {
            int rec = AttrAddRecord(kEntryCustomCmd, static_cast<DWORD>(i), 0);
            // A failed record leaves a gap in the ids, so the later commands keep their numbers;
            // AttrMenuCommand gets the number back as id minus row id.
            if (rec < 0) continue;
            AppendMenu(lv.menu, MF_OWNERDRAW | MF_DISABLED, static_cast<UINT>(r.menuId + i),
                       reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(rec)));
            Appended(lv, true);
          }
          break;
        }
        case kAttrKindClassDllProps: {
          HITEM attr = AttrMenuFindAttrItem(item, r);
          if (attr && HasClassDll(item)) AppendCommand(lv, r, attr, false, false);
          break;
        }
        default: {
          HITEM attr = AttrMenuFindAttrItem(item, r);
          if (attr) AppendCommand(lv, r, attr, false, k == kAttrKindUndo);
          break;
        }
      }
    }
    // Trailing separators go; a level with nothing but group popups goes too.
    for (int n = GetMenuItemCount(lv.menu); n > 0; --n) {
      // A popup's state holds its item count in the high byte.
      bool separator = !GetSubMenu(lv.menu, n - 1) && (GetMenuState(lv.menu, n - 1, MF_BYPOSITION) & MF_SEPARATOR);
      // Without the GetSubMenu test, a popup holding 8 entries would report 0x0800, which is the
      // bit of MF_SEPARATOR, and would be deleted here.
      if (!separator) break;
      DeleteMenu(lv.menu, n - 1, MF_BYPOSITION);
    }
    // Destroying the level also destroys the group popups attached to it. The caller receives 0
    // and appends nothing.
    if (!lv.plainCount) {
      DestroyMenu(lv.menu);
      return 0;
    }
    return lv.menu;
  }

  // Steps `at` to the group end that matches the group begin at `at`,
  // numbering the rows on the way.
  void SkipGroup(int& at) {
    int depth = 1;
    // Looks one row ahead, so `at` stops on the matching group end and the caller's loop steps
    // over it. The same look keeps it from running past the terminator when the group is not
    // closed.
    while (depth && !AttrRowIsEnd(AttrMenuTable[at + 1])) {
      ++at;
      AttrMenuRow& r = AttrMenuTable[at];
      if (AttrRowIsIgnored(r)) continue;
      AssignId(r);
      if (AttrRowKind(r) == kAttrKindGroupBegin) ++depth;
      else if (AttrRowKind(r) == kAttrKindGroupEnd) --depth;
    }
  }

  HMENU BuildValuePopup(AttrMenuRow& r, HITEM attr, WORD rowId);
  BOOL FillValuePopup(HMENU sub, AttrMenuRow& r, HITEM attr, WORD rowId);
  HMENU BuildStylePopup(AttrMenuRow& r, HITEM attr, WORD rowId);
};

bool IsColorList(int list) { return list == 34 || list == 43 || list == 47 || list == 59; }
// The limit 767 is 0x02FF, so a colour is special when its top byte is 3 or more. Pure blue,
// 0x00FF0000, gives 255 and is shown as a swatch.
bool IsSpecialColor(WORD value) { return HIWORD(ItemColorToRgb(value)) > 767; }

UINT EntryFlags(bool checked) { return MF_OWNERDRAW | MF_DISABLED | (checked ? MF_CHECKED : 0); }

HMENU Builder::BuildValuePopup(AttrMenuRow& r, HITEM attr, WORD rowId) {
  HMENU sub = CreatePopupMenu();
  if (!sub) return 0;
  if (!FillValuePopup(sub, r, attr, rowId)) {
    DestroyMenu(sub);
    return 0;
  }
  // The row index is a pointer difference, so r must be an element of AttrMenuTable and not a
  // copy.
  AttrPopup().rowPopups.emplace_back(static_cast<int>(&r - AttrMenuTable), sub);
  return sub;
}

// Fills a new popup as well as one already in use: the old entries are deleted but the handle
// stays, so a popup attached to a menu can be refilled in place. rowId must be the row's multiple
// of 512. Returns FALSE when no entry came about.
BOOL Builder::FillValuePopup(HMENU sub, AttrMenuRow& r, HITEM attr, WORD rowId) {
  while (GetMenuItemCount(sub) > 0) DeleteMenu(sub, 0, MF_BYPOSITION);
  int list = ItemTypeChoiceList(r.type);
  AttrBuildChoices(attr, r.type);
  AttrPopup().lastDrawnList = 0xFFFF;
  bool classValue = AttrTakesClassValue(attr, r.type) && AttrIsAtClassValue(attr, r.type);
  bool textList = ItemChoiceListFreeKind(list) == DK_TEXT;
  std::string currentText;
  WORD current = 0xFFFF;
  if (textList) currentText = ItemPropText(attr, r.type);
  else current = AttrCurrentWord(attr, r.type);
  bool colors = IsColorList(list);
  // The plain text entries of the list share one record, made when the first of them needs it;
  // they differ just in their ids.
  int shared = -1;
  std::vector<const ChoiceEntry*> swatches;
  int specials = 0;
  UINT checkedId = 0;
  for (const ChoiceEntry* e = AttrChoiceFirst(list); !ItemChoiceIsEnd(e); e = AttrChoiceNext(e)) {
    if (e->value > 400) continue;
    // The 1 keeps value 0 apart from the row's own id. In a row at 1024, value 3 gets 1028, and
    // ChooseValue turns that back: 1028 & 0x1FF is 4, less 1 is 3.
    UINT id = rowId + e->value + 1;
    bool isCurrent = textList ? lstrcmpi(e->text, currentText.c_str()) == 0 && !currentText.empty()
                              : e->value == current;
    // An inherited attribute shows two marks: one on the class entry and one on the value that the
    // class supplies.
    if (classValue && e->value == kChoiceInherited) isCurrent = true;
    // Swatches are held back until the loop is over, so the special colours stand above them in
    // the first column.
    if (colors && !IsSpecialColor(e->value)) {
      swatches.push_back(e);
      continue;
    }
    int rec;
    if (colors) {
      rec = AttrAddRecord(kEntrySpecialColor, e->value, r.type);
      ++specials;
    } else {
      if (shared < 0) shared = AttrAddRecord(kEntryValueText, static_cast<DWORD>(list), r.type);
      rec = shared;
    }
    if (rec < 0) continue;
    bool grey = IsTableView(r.type) && e->value == 1 && ItemIsChildTable(item);
    AppendMenu(sub, EntryFlags(isCurrent) | (grey ? MF_GRAYED : 0), id, reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(rec)));
    if (isCurrent && !checkedId) checkedId = id;
  }
  size_t half = list == 59 ? 8 : 16;
  for (size_t i = 0; i < swatches.size(); ++i) {
    if (i == half) {
      // One blank per special colour heads the second column, so its swatches line up with those
      // of the first. With 2 special colours and 16 swatches in the first column, the second
      // begins with 2 blanks, and the first blank carries the column break.
      for (int b = 0; b < specials; ++b) {
        int blank = AttrAddRecord(kEntryBlank, 0, r.type);
        if (blank >= 0)
          AppendMenu(sub, MF_OWNERDRAW | MF_DISABLED | (b == 0 ? MF_MENUBREAK : 0), 0,
                     reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(blank)));
      }
    }
    const ChoiceEntry* e = swatches[i];
    int rec = AttrAddRecord(kEntrySwatch, ItemColorToRgb(e->value), r.type);
    if (rec < 0) continue;
    // Without special colours there are no blanks, so the first swatch of the second half starts
    // the new column itself.
    UINT flags = EntryFlags(e->value == current) | (i == half && !specials ? MF_MENUBREAK : 0);
    AppendMenu(sub, flags, rowId + e->value + 1, reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(rec)));
  }
  return GetMenuItemCount(sub) > 0;
}

HMENU Builder::BuildStylePopup(AttrMenuRow& r, HITEM attr, WORD rowId) {
  AttrBuildChoices(attr, r.type);
  HMENU sub = CreatePopupMenu();
  if (!sub) return 0;
  bool inherits = AttrTakesClassValue(attr, r.type);
  int bits = ItemColorToIndex(AttrCurrentWord(attr, r.type));
  // Adds an entry whose id carries the style value: 0 for none, 1 for default, then one bit per
  // style. Bold in a row at 512 gets 521, and ChooseStyle recovers 8 from it. kStyleBits must list
  // the same bits.
  auto add = [&](WORD label, WORD value, bool checked) {
    int rec = AttrAddRecord(kEntryLabel, label, r.type);
    if (rec >= 0)
      AppendMenu(sub, EntryFlags(checked), rowId + 1 + value, reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(rec)));
  };
  if (inherits) add(kStrClassDefault, kChoiceInherited, AttrIsAtClassValue(attr, r.type));
  add(r.type == itype::FontEnhCDefs ? kStrUseParent : kStrDefault, 1, bits & 1);
  add(kStrNone, 0, bits == 0);
  AppendMenu(sub, MF_SEPARATOR, 0, nullptr);
  add(kStrItalic, 2, bits & 2);
  add(kStrUnderline, 4, bits & 4);
  add(kStrBold, 8, bits & 8);
  add(kStrStrikeout, 16, bits & 16);
  AttrPopup().rowPopups.emplace_back(static_cast<int>(&r - AttrMenuTable), sub);
  return sub;
}

}  // namespace

BOOL AttrItemIsClassItem(HITEM item) {
  if (ItemIsClassDef(item)) return TRUE;
  return ItemIsToolBarInClass(item) && ItemIsClassDef(ItemParent(item));
}

// Items of an outline other than the application's are editable at any time. In the application's
// own outline, a running program or an included item rules editing out.
BOOL AttrItemIsEditable(WORD outline, HITEM item) {
  if (outline != OutlApplicationIndex()) return TRUE;
  if (RunState.running) return FALSE;
  return !OutlCall(outline, ItemIsIncluded, item);
}

// Finds the item whose attribute a row shows, which may be the item itself, its tool bar or an
// item found through the property cache. The kinds that need no attribute type are settled first,
// since a row without a type is refused after them.
HITEM AttrMenuFindAttrItem(HITEM item, const AttrMenuRow& row) {
  BYTE k = AttrRowKind(row);
  WORD own = ItemGetType(item);
  if (k == kAttrKindObjectName) {
    if (!ItemIsWindowItem(item)) return 0;
    bool titled = own == itype::GroupBox || own == itype::BkgdText || own == itype::Frame || own == itype::Line ||
                  own == itype::FormToolBar;
    // These types get no name row. GroupBox and BkgdText are served by the title row instead.
    return titled ? 0 : item;
  }
  if (k == kAttrKindObjectTitle) return own == itype::GroupBox || own == itype::BkgdText ? item : 0;
  if (k == kAttrKindDone || k == kAttrKindCustomCmds) return item;
  WORD t = row.type;
  if (!t) return 0;
  if (t == itype::IncludeFile || t == itype::SelectInclude) return own == t ? item : 0;
  if (IsToolBarType(t, ItemIsClassDef(item))) {
    if (own == itype::FormToolBar) return 0;
    HITEM bar = ItemFindChildOfType(item, itype::FormToolBar, FALSE);
    return bar ? ItemPropCacheFindAttr(OutlCurrentIndex(), bar, t, FALSE) : 0;
  }
  return ItemPropCacheFindAttr2(item, t);
}

BOOL AttrTakesClassValue(HITEM attrItem, WORD type) {
  HITEM owner = AttrOwnerOf(attrItem, type);
  return owner && ItemInheritsProperty(owner, type);
}

BOOL AttrIsAtClassValue(HITEM attrItem, WORD type) {
  HITEM owner = AttrOwnerOf(attrItem, type);
  return owner && ItemPropIsInherited(owner, type);
}

namespace {
Builder BuilderFor(HITEM item) {
  AttrPopupState& s = AttrPopup();
  // The values are matched to Builder's members by position, so their order must follow the
  // declaration. The counter is last and keeps its initial 1.
  return Builder{item, AttrItemIsClassItem(item) != 0, s.editable != 0, ItemGetType(item) == itype::TableColumn,
                 RunState.running != 0, s.outline == OutlApplicationIndex()};
}
}  // namespace

// Refills a row's popup under the ids of the last build. A row that build did not offer has no
// attribute item and is refused. New records are added behind the old ones, so the indices held by
// other entries stay valid.
BOOL AttrMenuFillValuePopup(AttrMenuRow& row, HMENU into) {
  AttrPopupState& s = AttrPopup();
  if (!s.item || !row.attrItem) return FALSE;
  WORD saved = OutlCurrentIndex();
  OutlMakeCurrent(s.outline);
  Builder b = BuilderFor(s.item);
  BOOL ok = b.FillValuePopup(into, row, row.attrItem, row.menuId);
  OutlRestoreCurrent(saved);
  return ok;
}

HMENU AttrMenuPopupOfRow(const AttrMenuRow& row) {
  int index = static_cast<int>(&row - AttrMenuTable);
  // A noted menu may have been destroyed since, so the handle is tested before it is returned.
  for (const auto& [at, menu] : AttrPopup().rowPopups)
    if (at == index && IsMenu(menu)) return menu;
  return 0;
}

// Expects the outline and the editable flag in the popup state to be set. The property cache must
// be filled before the walk, because AttrMenuFindAttrItem searches it. Clearing the records makes
// the item data of an earlier menu meaningless. Returns 0 when no plain entry came about.
HMENU AttrMenuBuild(HITEM item) {
  AttrPopupState& s = AttrPopup();
  WORD saved = OutlCurrentIndex();
  OutlMakeCurrent(s.outline);
  s.records.clear();
  s.records.reserve(50);
  s.rowPopups.clear();
  ItemPropCacheFill(s.outline, item);
  Builder b = BuilderFor(item);
  int at = 0;
  HMENU menu = b.BuildLevel(at, false);
  ItemPropCacheClear();
  OutlRestoreCurrent(saved);
  return menu;
}
