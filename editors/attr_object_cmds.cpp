/*
 * Builds, refreshes and runs the object entries of an attribute popup. KOOMSETMENUSTATE fills a
 * separate verbs menu, and its entries are copied into the popup as owner-drawn ones whose records
 * point back to it, so that menu must last as long as the copies are drawn. Commands act on the
 * outline held in AttrPopup(), and those that may change the object or the clipboard then have the
 * verbs entry built again. The greying tests read the same popup state.
 */
#include "editors/attr_object_cmds.h"

#include "data/query_defs.h"
#include "editors/attr_menu_popup.h"
#include "editors/attr_services.h"
#include "editors/value_store.h"
#include "model/outline.h"
#include "platform/oleobj/oleobj.h"
#include "platform/user/menus.h"
#include "windows/host_callbacks.h"
#include "windows/ole_objects.h"

namespace {

constexpr WORD kEmbedded = 3;  // OleCanPasteInto / OlePasteObject: embedded, else linked
constexpr WORD kLinked = 2;

// InsertMenu and AppendMenu take an owner-drawn entry's item data in their text argument, so the
// record index is passed there as a pointer that is not to be followed.
LPCSTR RecordData(int record) { return reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(record)); }

// An owner-drawn copy of entry `at` of `source` whose text is read from
// there when it is drawn.
int CopiedRecord(HMENU source, int at) {
  // The menu goes in the low word and the position in the high word: entry 2 of menu 0x1234 is
  // stored as 0x00021234.
  return AttrAddRecord(kEntryCopiedText, MAKELONG(source, at), 0);
}

UINT GreyOf(HMENU menu, int at) { return GetMenuState(menu, static_cast<UINT>(at), MF_BYPOSITION) & MF_GRAYED; }

}  // namespace

BOOL AttrMenuInsertVerbs(HMENU menu, int position, WORD rowId) {
  AttrPopupState& s = AttrPopup();
  // The verbs menu is made once and filled again on later calls, until AttrMenuForget or the end
  // of the menu loop destroys it.
  if (!s.verbs || !IsMenu(s.verbs)) {
    s.verbs = CreatePopupMenu();
    if (!s.verbs) return FALSE;
    AppendMenu(s.verbs, MF_STRING, 0, "");
  }
  DWORD client = static_cast<DWORD>(WndHostOleClient(0));
  DWORD object = OleItemObject(s.outline);
  if (!KOOMSETMENUSTATE(s.verbs, client, object, 0, 0, kAttrVerbCount) || GetMenuItemCount(s.verbs) < 1) return FALSE;
  UINT at = position < 0 ? 0xFFFF : static_cast<UINT>(position);
  int record = CopiedRecord(s.verbs, 0);
  // Several verbs come as a submenu, which is copied entry by entry; a single verb comes as a
  // plain entry and is handled below. Ids are the row's id plus the verb, so row 0x190 with verb 2
  // gives 0x192.
  if (HMENU verbs = GetSubMenu(s.verbs, 0)) {
    HMENU copy = CreatePopupMenu();
    if (!copy) return FALSE;
    for (int i = 0, n = GetMenuItemCount(verbs); i < n; ++i)
      AppendMenu(copy, MF_OWNERDRAW | MF_DISABLED | GreyOf(verbs, i), rowId + GetMenuItemID(verbs, i),
                 RecordData(CopiedRecord(verbs, i)));
    return InsertMenu(menu, at, MF_BYPOSITION | MF_OWNERDRAW | MF_POPUP | GreyOf(s.verbs, 0), copy, RecordData(record));
  }
  // Disabled without being greyed, the entry looks normal but the menu sends no command for it;
  // the popup's message hook runs it.
  return InsertMenu(menu, at, MF_BYPOSITION | MF_OWNERDRAW | MF_DISABLED | GreyOf(s.verbs, 0),
                    rowId + GetMenuItemID(s.verbs, 0), RecordData(record));
}

void AttrMenuRefreshVerbs() {
  AttrPopupState& s = AttrPopup();
  if (!s.popup || !IsMenu(s.popup)) return;
  // Handles the first verbs row that was offered and then stops. If the new entry cannot be
  // inserted, the old one is left in place.
  for (AttrMenuRow* r = AttrMenuTable; !AttrRowIsEnd(*r); ++r) {
    if (AttrRowKind(*r) != kAttrKindVerbs || !r->attrItem) continue;
    HMENU level = AttrMenuPopupOfRow(*r);
    if (!level) return;
    WORD saved = OutlCurrentIndex();
    OutlMakeCurrent(s.outline);
    // The new entry goes in at the row's place; the old one follows it.
    if (AttrMenuInsertVerbs(level, r->position, r->menuId)) DeleteMenu(level, r->position + 1u, MF_BYPOSITION);
    OutlRestoreCurrent(saved);
    return;
  }
}

void AttrMenuObjectCommand(BYTE kind, UINT id) {
  AttrPopupState& s = AttrPopup();
  WORD o = s.outline;
  HWND active = GetActiveWindow();
  auto copy = [&] {
    const AttrShellServices& sv = AttrServices();
    HWND frame = sv.outlineFrame ? sv.outlineFrame() : 0;
    return OleCopyToClipboard(o, frame ? frame : active, TRUE);
  };
  switch (kind) {
    case kAttrKindInsertObject:
      if (OleItemCanHoldObject(o)) OleInsertObject(o, active, nullptr);
      break;
    case kAttrKindPaste:
      if (OleCanPasteInto(o, kEmbedded)) OlePasteObject(o, kEmbedded);
      break;
    case kAttrKindPasteSpecial:
      if (OleCanPasteSpecialInto(o)) OlePasteSpecial(o, active);
      break;
    case kAttrKindPasteFrom:
      if (OleItemCanHoldObject(o)) OlePasteFrom(o, active);
      break;
    case kAttrKindPasteLink:
      if (OleCanPasteInto(o, kLinked)) OlePasteObject(o, kLinked);
      break;
    case kAttrKindVerbs:
      // The low four bits give the verb back, which requires the row's menu id to be a multiple of
      // 16: 0x192 yields 2. The ten possible verbs fit in that range.
      if (OleItemHasObject(o)) OleDoItemVerb(o, id & 0x0F, 0);
      // Leaves without the refresh below, unlike the other commands.
      return;
    case kAttrKindCopy: copy(); break;
    case kAttrKindCut:
      // The object goes only once it is safely on the clipboard.
      if (copy()) OleDeleteItemObject(o);
      break;
    case kAttrKindClear: OleDeleteItemObject(o); break;
    default: return;
  }
  AttrMenuRefreshVerbs();
}

BOOL AttrMenuHasQueryColumns(WORD outline, HITEM item) {
  return OutlCall(outline, [](HITEM i) -> BOOL {
    QryColumnList list;
    return QryReadColumnList(i, &list) && !list.columns.empty();
  }, item);
}

BOOL AttrMenuKindGreyed(BYTE kind) {
  AttrPopupState& s = AttrPopup();
  switch (kind) {
    case kAttrKindPaste:
    case kAttrKindPasteSpecial: return !OleCanPasteInto(s.outline, kEmbedded);
    case kAttrKindPasteLink: return !OleCanPasteInto(s.outline, kLinked);
    case kAttrKindCopy:
    case kAttrKindCut:
    case kAttrKindClear: return !OleItemHasObject(s.outline);
    // Undo is greyed for any item, and AttrMenuObjectCommand has no case for it.
    case kAttrKindUndo: return TRUE;
    case kAttrKindCustProps:
    case kAttrKindClassDllProps: return !AttrMenuCanEditProperties(s.outline, s.item);
    case kAttrKindDetailTables:
    case kAttrKindColumnConditions: return !AttrMenuHasQueryColumns(s.outline, s.item);
    default: return FALSE;
  }
}
