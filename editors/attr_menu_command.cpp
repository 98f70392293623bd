// Executing a chosen entry of an attribute popup.
#include <string>

#include "editors/attr_menu_popup.h"
#include "editors/attr_object_cmds.h"
#include "editors/attr_services.h"
#include "editors/value_choices.h"
#include "editors/value_editors.h"
#include "editors/value_store.h"
#include "model/app_record.h"
#include "engine/engine.h"
#include "model/change_notify.h"
#include "model/class_props.h"
#include "model/data_records.h"
#include "model/grammar/choice_lists.h"
#include "model/grammar/data_kinds.h"
#include "model/grammar/item_type_codes.h"
#include "model/grammar/item_type_grammar.h"
#include "model/item_class.h"
#include "model/item_nav.h"
#include "model/outline.h"
#include "model/value_text.h"
#include "platform/kernel/bytes.h"
#include "platform/numlib/text.h"
#include "platform/kernel/strings.h"
#include "platform/user/menus.h"
#include "platform/user/user.h"
#include "windows/windows.h"

namespace {

constexpr UINT kViewVariables = 849;
constexpr UINT kViewActions = 854;

// Addressing by command id reaches entries in submenus too, so the top popup is enough. An id
// without an entry changes nothing, and neither does a call after the popup is gone.
void Check(UINT id, bool on) {
  AttrPopupState& s = AttrPopup();
  if (s.popup && IsMenu(s.popup)) CheckMenuItem(s.popup, id, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
}

// Goes by position because an entry that opens a submenu is appended with the submenu's handle in
// place of its id.
void GreyAt(const AttrMenuRow& row, bool grey) {
  AttrPopupState& s = AttrPopup();
  if (s.popup && IsMenu(s.popup)) EnableMenuItem(s.popup, row.position, MF_BYPOSITION | (grey ? MF_GRAYED : MF_ENABLED));
}

// Writes a value text into the attribute: the class value through the
// class model, any other value as typed (the class mark then goes).
bool WriteValue(WORD outline, HITEM attr, WORD type, WORD value, LPCSTR text) {
  HITEM owner = AttrOwnerOf(attr, type);
  bool inherits = AttrTakesClassValue(attr, type);
  if (value == kChoiceInherited) {
    if (!inherits) return false;
    BYTE b[2];
    tarn::put16(b, kChoiceInherited);
    // The class mark is stored as a two-byte list value on the owner. A zero result still counts
    // as success if the property turns out to be inherited afterwards.
    return OutlCall(outline, ItemSetAttrNotify, owner, type, static_cast<BYTE>(DK_LIST), static_cast<LPCVOID>(b),
                    static_cast<WORD>(2)) != 0 ||
           OutlCall(outline, ItemPropIsInherited, owner, type);
  }
  if (!OutlItemSetDataFromText(outline, attr, type, text, 0, TRUE)) return false;
  // The mark is removed after the write has succeeded, so a rejected text leaves the inheritance
  // as it was.
  if (inherits) OutlCall(outline, ItemMarkPropInherited, owner, type, static_cast<BOOL>(FALSE));
  return true;
}

void Applied(WORD outline, HITEM attr, WORD type) {
  AttrPopupState& s = AttrPopup();
  if (outline == OutlCurrentIndex() && AttrServices().invalidateItemViews) AttrServices().invalidateItemViews(s.item);
  WndApplyAttrToWindow(outline, attr, type);
  ItemNotifyChanged(0, attr, type, FALSE);
  AttrMenuNotifyChanged(outline, attr, type);
}

// Brings the settings that depend on the changed one into line: greyed groups, greyed font rows
// and the format that goes with a data type. It runs after the value is stored, since the format
// choices are built again from the owner.
void AfterValue(const AttrMenuRow& row, WORD value, HITEM attr) {
  AttrPopupState& s = AttrPopup();
  WORD type = row.type;
  if (type == itype::AccesoriesEnabledYes || type == itype::AccesoriesEnabledNo) {
    for (const AttrMenuRow* g = AttrMenuTable; !AttrRowIsEnd(*g); ++g)
      if (AttrRowKind(*g) == kAttrKindGroupBegin && g->type == type && g->attrItem) GreyAt(*g, value != 1);
    AttrMenuRepaintPopups(TRUE);
  }
  if (type == itype::TableView && ItemGetType(s.item) == itype::ChildTable) {
    for (const AttrMenuRow* r = AttrMenuTable; !AttrRowIsEnd(*r); ++r)
      if (r->attrItem && (r->type == itype::FontName || r->type == itype::FontSize || r->type == itype::FontEnh))
        GreyAt(*r, value == 2);
    AttrMenuRepaintPopups(TRUE);
  }
  if (type == itype::DataType) {
    HITEM owner = AttrOwnerOf(attr, type);
    AttrBuildChoices(owner, itype::Format);
    std::string format = ItemPropText(owner, itype::Format);
    bool listed = false;
    int list = ItemTypeChoiceList(itype::Format);
    for (const ChoiceEntry* e = AttrChoiceFirst(list); !ItemChoiceIsEnd(e) && !format.empty(); e = AttrChoiceNext(e))
      if (lstrcmpi(e->text, format.c_str()) == 0) listed = true;
    // A format that is still among the choices is kept, and the contents of the window showing it
    // are cleared if the application record asks for design text. Otherwise, also when the format
    // is empty, the choice with value 0 replaces it.
    if (listed) {
      WORD display = RunAppRecord ? tarn::get16(RunAppRecord + arShowDesignText) : 0;
      // A table column is shown by its parent's window, so that is the one to clear.
      HITEM shown = ItemGetType(owner) == itype::TableColumn ? ItemParent(owner) : owner;
      if (display)
        if (HWND window = ItemWindow(shown)) RunClearWindowContents(MAKELONG(display, window));
    } else if (const ChoiceEntry* first = AttrChoiceOfValue(list, 0)) {
      AttrSetFromString(s.outline, owner, itype::Format, first->text);
    }
  }
}

void ChooseValue(AttrMenuRow& row, UINT id) {
  AttrPopupState& s = AttrPopup();
  // Undoes the id scheme of the popup, which works because the row's id is a multiple of 512: 515
  // gives 3, less 1 is value 2.
  WORD value = static_cast<WORD>((id & 0x1FF) - 1);
  HITEM attr = row.attrItem;
  WORD type = row.type;
  int list = ItemTypeChoiceList(type);
  AttrBuildChoices(attr, type);
  const ChoiceEntry* chosen = AttrChoiceOfValue(list, value);
  if (!chosen) return;
  std::string text = chosen->text;
  bool inherits = AttrTakesClassValue(attr, type);
  WORD before = AttrCurrentWord(attr, type);
  // Both old marks, class entry and effective value, go before the new one is set. In this order,
  // choosing the entry that is already checked leaves it checked.
  if (inherits && AttrIsAtClassValue(attr, type)) Check(row.menuId + kChoiceInherited + 1, false);
  Check(row.menuId + before + 1, false);
  Check(id, true);
  if (!WriteValue(s.outline, attr, type, value, text.c_str())) {
    if (s.popup) MessageBeep(0);
    return;
  }
  // After the class entry is chosen, the value it supplies gets a mark as well, as in a newly
  // filled popup. With the row at 512 and a class value of 2, that is id 515.
  if (inherits && AttrIsAtClassValue(attr, type)) Check(row.menuId + AttrCurrentWord(attr, type) + 1, true);
  Applied(s.outline, attr, type);
  AfterValue(row, value, attr);
}

constexpr WORD kStyleBits[] = {2, 4, 8, 16};

void ChooseStyle(AttrMenuRow& row, UINT id) {
  AttrPopupState& s = AttrPopup();
  WORD type = row.type;
  if (type != itype::FontEnh && type != itype::FontEnhCDefs && type != itype::FontEnhTDefs) return;
  WORD v = static_cast<WORD>((id & 0x1FF) - 1);
  HITEM attr = row.attrItem;
  bool inherits = AttrTakesClassValue(attr, type);
  bool classValue = inherits && AttrIsAtClassValue(attr, type);
  int bits = ItemColorToIndex(AttrCurrentWord(attr, type));
  int style;
  if (v == kChoiceInherited) {
    if (!inherits) return;
    // Choosing the class entry a second time keeps the look but makes it the attribute's own: the
    // bits now in force are written as a plain value.
    style = classValue ? bits : kChoiceInherited;
  } else if (v == 0 || v == 1) {
    style = v;
  } else {
    // With italic and bold set (10), choosing bold gives 2. From default (1), choosing italic
    // drops the 1 and gives 2, and choosing italic again gives 0, which is "None".
    style = (bits & ~1) ^ v;  // a style bit toggles; "Default" and "None" go
  }
  AttrBuildChoices(attr, type);
  int list = ItemTypeChoiceList(type);
  const ChoiceEntry* entry = nullptr;
  for (const ChoiceEntry* e = AttrChoiceFirst(list); !ItemChoiceIsEnd(e) && !entry; e = AttrChoiceNext(e)) {
    // The class entry is kept out of the comparison by bits, so a plain style can't be taken for
    // it. A combination without an entry in the list changes nothing.
    bool match = style == kChoiceInherited ? e->value == kChoiceInherited
                                            : e->value != kChoiceInherited && ItemColorToIndex(e->value) == style;
    if (match) entry = e;
  }
  if (!entry) return;
  std::string text = entry->text;
  if (!WriteValue(s.outline, attr, type, entry->value, text.c_str())) {
    if (s.popup) MessageBeep(0);
    return;
  }
  Applied(s.outline, attr, type);
  // The check marks follow the value now in force.
  int now = ItemColorToIndex(AttrCurrentWord(attr, type));
  WORD base = row.menuId;
  Check(base + 1 + kChoiceInherited, inherits && AttrIsAtClassValue(attr, type));
  // The ids are row + 1 + value, so base + 2 is "Default" (value 1) and base + 1 below is "None"
  // (value 0).
  Check(base + 2, now & 1);
  Check(base + 1, now == 0);
  for (WORD b : kStyleBits) Check(base + 1 + b, now & b);
}

void EditInOutline(const AttrMenuRow& row) {
  AttrPopupState& s = AttrPopup();
  if (s.outline != OutlCurrentIndex()) return;
  // Menu tracking is ended before the outline frame is activated, so that the popup doesn't stay
  // up over it.
  SendMessage(AttrMenuOwner(), WM_CANCELMODE, 0, 0);
  const AttrShellServices& sv = AttrServices();
  if (HWND frame = sv.outlineFrame ? sv.outlineFrame() : 0) {
    if (IsIconic(frame)) ShowWindow(frame, SW_RESTORE);
    SetActiveWindow(frame);
  }
  // The two special types open their own view of the popup's item. If that service is not set,
  // they fall through to the last branch and go to the attribute's item like the other rows.
  if (row.type == itype::FormVariables && sv.openItemView) sv.openItemView(s.item, kViewVariables);
  else if (row.type == itype::OnActions && sv.openItemView) sv.openItemView(s.item, kViewActions);
  else if (sv.goToItem) sv.goToItem(row.attrItem);
}

}  // namespace

// Maps a chosen id back to its table row and acts by the row's kind. It depends on the ids and
// attribute items that the last build left in the table, and does nothing once the popup's item is
// forgotten.
void AttrMenuCommand(UINT id) {
  AttrPopupState& s = AttrPopup();
  if (!s.item) return;
  int at = AttrMenuRowOfId(id);
  if (at < 0) return;
  AttrMenuRow& row = AttrMenuTable[at];
  BYTE kind = AttrRowKind(row);
  // With multi-byte text, these rows open a value box, and a row without flags may do so even when
  // the item is not editable.
  bool valueBox = TxtIsMultiByte() && !row.flags &&
                  (kind == kAttrKindValueEntry || kind == kAttrKindObjectName || kind == kAttrKindObjectTitle ||
                   kind == kAttrKindValueList || kind == kAttrKindReadOnly);
  if (!s.editable && kind != kAttrKindDone && !(row.flags & kAttrOnlyNotEditable) && !valueBox) {
    MessageBeep(0);
    return;
  }
  // The handlers work in the popup's outline. The cases must leave by break and not by return, or
  // the previous outline would not be restored.
  WORD saved = OutlCurrentIndex();
  OutlMakeCurrent(s.outline);
  switch (kind) {
    case kAttrKindValuePopup: ChooseValue(row, id); break;
    case kAttrKindFontEnh: ChooseStyle(row, id); break;
    case kAttrKindEditInOutline: EditInOutline(row); break;
    case kAttrKindDone: AttrMenuCloseLevel(); break;
    case kAttrKindCustomCmds:
      // Custom commands are numbered from the row's own id: with the row at 700, id 702 is command
      // 2.
      AttrSendDesignNotify(kDesignCustomCommand, static_cast<WPARAM>(id - row.menuId), static_cast<LPARAM>(row.attrItem));
      break;
    case kAttrKindFileName: AttrMenuFileDialog(row); break;
    case kAttrKindInsertObject: case kAttrKindPaste: case kAttrKindPasteSpecial: case kAttrKindPasteFrom:
    case kAttrKindPasteLink: case kAttrKindVerbs: case kAttrKindCopy: case kAttrKindCut: case kAttrKindClear:
      AttrMenuObjectCommand(kind, id);
      break;
    case kAttrKindCustProps: AttrMenuCustomProperties(); break;
    case kAttrKindClassDllProps: AttrMenuClassDllProperties(); break;
    case kAttrKindDetailTables:
    case kAttrKindColumnConditions:
      if (AttrMenuHasQueryColumns(s.outline, s.item) && AttrServices().queryDialog)
        AttrServices().queryDialog(s.outline, s.item, kind);
      break;
    case kAttrKindValueEntry:
    case kAttrKindObjectName:
    case kAttrKindObjectTitle:
    case kAttrKindReadOnly:
    case kAttrKindValueList:
      // In other character sets the value is edited inside the popup, so the command has nothing
      // to open.
      if (!TxtIsMultiByte()) break;
      // The design window shows the popup again once the box is closed.
      s.reopenWindow = OutlCall(s.outline, ItemWindow, s.item);
      if (kind == kAttrKindValueList) AttrValueBoxCombo(&row);
      else AttrValueBoxEdit(&row);
      break;
    default: break;
  }
  OutlRestoreCurrent(saved);
}
