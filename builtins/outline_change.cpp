// Inserting, copying, changing, deleting and saving an outline's items.
#include "builtins/outline_access.h"
#include "builtins/outline_builtins.h"
#include "builtins/outline_services.h"
#include "engine/host_shell.h"
#include "model/class_props.h"
#include "model/files/outline_file.h"
#include "model/files/subtree_ops.h"
#include "model/grammar/item_type_grammar.h"
#include "model/item_insert.h"
#include "model/item_nav.h"
#include "model/marks.h"
#include "model/outline_order.h"
#include "model/value_text.h"
#include "windows/design_sync.h"

#include <algorithm>

namespace {

// Changes the items of an open outline for a tool and saves the result. Handles are checked
// against their outline first; then the model's own routines do the work, or an optional
// LibOutline service where one is installed. Item calls run with the outline current and put the
// previous one back. Copying involves two outlines, so it notes and restores the current one
// itself.
constexpr WORD kMainValue = 0x0F00;
constexpr WORD kLibraries = 130;

// The item is shown when every ancestor is expanded; its line is redrawn.
void Redisplay(WORD outline, HITEM h) {
  if (RunShell().itemChanged) RunShell().itemChanged(outline, h, FALSE);
}

// Both text setters end here. Kind 0 becomes kMainValue, so a caller cannot address a property
// numbered 0.
BOOL SetValue(LONG outline, LONG item, LONG kind, LPCSTR text, LONG flag) {
  WORD prop = kind ? static_cast<WORD>(kind) : kMainValue;
  return LibOnItem(outline, item, [&](HITEM h) -> BOOL {
    const LibOutlineServices& s = LibOutline();
    // The choices for this property exist only around the conversion of the text. They are freed
    // before ok is looked at, so a refused text does not leave them behind.
    if (s.buildChoices) s.buildChoices(h, prop);
    LPCSTR value = text ? text : "";
    // Lines are newlines plus one: "a\nb" counts as 2 and the empty text as 1. The count handed on
    // is capped at 255.
    int lines = 1 + static_cast<int>(std::count(value, value + std::char_traits<char>::length(value), '\n'));
    BOOL ok = ItemSetDataFromText(h, prop, value, std::min(lines, 255), flag != 0);
    if (s.freeChoices) s.freeChoices();
    if (ok) Redisplay(static_cast<WORD>(outline), h);
    return ok;
  });
}

}  // namespace

LONG TevOutlineInsertItem(LONG outline, LONG parent, LONG after, LONG type) {
  if (type < 1 || type > 455) return 0;
  return static_cast<LONG>(LibOnItem(outline, parent, [&](HITEM p) -> HITEM {
    HITEM behind = static_cast<HITEM>(after);
    // The item to insert behind must be a child of this same parent, or the place would be
    // contradictory; 0 skips the test.
    if (behind && (!ItemPtr(behind) || ItemParent(behind) != p)) return 0;
    return ItemInsert(p, behind, static_cast<WORD>(type), nullptr, TRUE, FALSE, FALSE);
  }));
}

BOOL TevOutlineSetData(LONG outline, LONG item, LPCSTR text, LONG flag) { return SetValue(outline, item, 0, text, flag); }
BOOL TevOutlineSetTypeData(LONG outline, LONG item, LONG kind, LPCSTR text, LONG flag) {
  return SetValue(outline, item, kind, text, flag);
}

BOOL TevOutlineDeleteItem(LONG outline, LONG item) {
  WORD index = static_cast<WORD>(outline);
  return LibOnItem(outline, item, [&](HITEM h) -> BOOL {
    if (!ItemParent(h)) return FALSE;  // the root stays
    HITEM parent = ItemParent(h);
    HITEM current = OutlCurrentItem();
    // Decided before the deletion, while h can still be asked for its marks and descendants. The
    // current item is given up when it is h, lies below h, or is the parent of h with no marked
    // item following h. It is reset only once the deletion has succeeded.
    bool clearCurrent = (current && current == parent && !ItemNextMarked(h)) ||
                        (current && (current == h || ItemIsAncestorOf(h, current)));
    const LibOutlineServices& s = LibOutline();
    BOOL ok = s.deleteItem ? s.deleteItem(index, h) : ItemDelete(h);
    if (!ok) return FALSE;
    if (clearCurrent) OutlSetCurrentItem(0, 0);
    return TRUE;
  });
}

LONG TevOutlineCopyItem(LONG source, LONG item, LONG destination, LONG parent, LONG after, LONG option1,
                        LONG option2) {
  if (!item) return 0;
  // The header handle is fetched while the source is current and doubles as the check: 0 means
  // that the source is not open or the item is not in it.
  HGLOBAL srcHeader = LibInOutline(source, [&]() -> HGLOBAL {
    return ItemPtr(static_cast<HITEM>(item)) ? OutlCurrentHeaderHandle() : HGLOBAL{0};
  });
  if (!srcHeader) return 0;
  // This is false as well when the destination is not open or has no such parent, since LibOnItem
  // then answers an empty value.
  bool placeOk = LibOnItem(destination, parent, [&](HITEM p) {
    HITEM behind = static_cast<HITEM>(after);
    return !behind || (ItemPtr(behind) && ItemParent(behind) == p);
  });
  if (!placeOk) return 0;
  WORD saved = OutlCurrentIndex();
  HITEM copy = OutlCopyItem(static_cast<WORD>(destination), static_cast<HITEM>(parent), static_cast<HITEM>(after),
                            srcHeader, static_cast<HITEM>(item), option1 != 0, option2 != 0);
  // The copy is a handle of the destination, so its lines are put in with that outline current.
  if (copy) LibInOutline(destination, [&] { ItemPutLinesIn(copy); return 0; });
  OutlRestoreCurrent(saved);
  return static_cast<LONG>(copy);
}

LONG TevOutlineCreateItem(LONG outline, LONG item) {
  return LibOnItem(outline, item, [&](HITEM h) -> LONG { return WndOnItemInserted(static_cast<WORD>(outline), h); });
}

BOOL TevOutlineItemChangeUpdate(LONG outline, LONG item, LONG kind) {
  LibOnItem(outline, item, [&](HITEM h) {
    WndApplyAttrToWindow(static_cast<WORD>(outline), h, kind ? static_cast<WORD>(kind) : WND_OWN_VALUE);
    return 0;
  });
  return FALSE;
}

BOOL TevOutlineSetItemClassObject(LONG outline, LONG item, LPCSTR className) {
  if (!className || !*className) return FALSE;
  return LibOnItem(outline, item, [&](HITEM h) -> BOOL { return OutlItemSetClass(static_cast<WORD>(outline), h, className); });
}

BOOL TevOutlineRefreshInclude(LONG outline, LONG item) {
  const LibOutlineServices& s = LibOutline();
  if (!item) {
    return LibInOutline(outline, [&]() -> BOOL {
      if (s.checkIncludeFiles) s.checkIncludeFiles();
      return TRUE;
    });
  }
  return LibOnItem(outline, item, [&](HITEM h) -> BOOL {
    // Only an item whose type may stand under kLibraries is refreshed; for another the service is
    // not called.
    if (!ItemTypeCanContain(kLibraries, ItemGetType(h))) return FALSE;
    return s.refreshInclude ? s.refreshInclude(h) : FALSE;
  });
}

BOOL TevOutlineSave(LONG outline, LPCSTR fileName) {
  // The range is tested before the cast to WORD, which would turn 65537 into index 1.
  if (outline <= 0 || outline > 0xFFFF || !OutlIsOpen(static_cast<WORD>(outline)) || !fileName || !*fileName) return FALSE;
  return OutlSaveToFile(static_cast<WORD>(outline), fileName, TRUE, FALSE);
}

BOOL TevOutlineSaveAsText(LONG outline, LPCSTR fileName, LONG flag) {
  if (outline <= 0 || outline > 0xFFFF || !OutlIsOpen(static_cast<WORD>(outline)) || !fileName || !*fileName) return FALSE;
  // The same routine as in TevOutlineSave, with the third argument FALSE for the text form.
  return OutlSaveToFile(static_cast<WORD>(outline), fileName, FALSE, flag != 0);
}
