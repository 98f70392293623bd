// Design windows made for a tool, the notifications their notify window
// receives, the outline selection and the designer's tools and commands.
#include "builtins/outline_access.h"
#include "builtins/outline_builtins.h"
#include "builtins/outline_services.h"
#include "builtins/tev.h"
#include "engine/host_shell.h"
#include "model/data_records.h"
#include "model/item_class.h"
#include "model/item_nav.h"
#include "model/marks.h"
#include "model/selection.h"
#include "model/window_maps.h"
#include "windows/containers.h"
#include "windows/item_create.h"
#include "windows/prop_block.h"
#include "windows/routing.h"
#include "windows/window_identity.h"

namespace {

// Lets a tool drive the designer: it opens design windows for items, changes the selection, aligns
// and reorders what is selected, and sets the drawing tool. A design window keeps the handle of
// its notify window in a property word. When the engine reports an event, NotifyDesignOwner finds
// that word through the top-level item window and sends the event on as a message, which works
// only after LibInstallOutlineNotify has run. The designer's own functions are reached through
// LibOutline services, each tested before use because it may be absent.
constexpr WORD kNotifyWord = 38;
constexpr UINT kNewObject = 0x2023, kAttrMenuAsks = 0x2024, kClosing = 0x2025;
constexpr UINT kObjectMade = 0x202A, kAttrChanged = 0x202B, kEditKey = 0x202C;
constexpr WORD kToolLock = 0x0001;

// The notify window kept by the top-level item window of `window`.
HWND NotifyWindowOf(HWND window) {
  if (!window || !IsWindow(window)) return 0;
  HWND top = WndGetTopLevelItem(window);
  // A window without a top-level item window is taken as its own top.
  if (!top) top = window;
  // The word sits on the inner window, where TevOutlineCreateDesignWindow stores it; reader and
  // writer must use the same window and the same word.
  top = WndInnerWindow(top);
  return static_cast<HWND>(WndGetPropWordAt(top, kNotifyWord));
}

LRESULT Deliver(HWND notify, UINT message, WPARAM wParam, LPARAM lParam) {
  // Without a living notify window the answer is TRUE, the same as for a notification whose reply
  // is not used.
  if (!notify || !IsWindow(notify)) return TRUE;
  LRESULT answer = SendMessage(notify, message, wParam, lParam);
  // Only for these three messages does the receiver's reply reach the engine; for the others it is
  // replaced by TRUE.
  return message == kNewObject || message == kAttrMenuAsks || message == kClosing ? answer : TRUE;
}

// The engine's reports, in the form each notification carries.
LONG NotifyDesignOwner(HWND window, WORD code, LPARAM value) {
  HWND notify = NotifyWindowOf(window);
  // Window handles are turned into items where the receiver expects items. For kObjectMade the
  // value is the new window and its item travels in lParam; for kAttrChanged the value goes in
  // wParam and the item of the reporting window in lParam. Other codes carry the reporting window
  // and the value as they are.
  switch (code) {
    case kObjectMade: return static_cast<LONG>(Deliver(notify, code, 0, static_cast<LPARAM>(ItemOfWindow(static_cast<HWND>(value)))));
    case kAttrChanged: return static_cast<LONG>(Deliver(notify, code, static_cast<WPARAM>(value), static_cast<LPARAM>(ItemOfWindow(window))));
    case kEditKey: return static_cast<LONG>(Deliver(notify, code, static_cast<WPARAM>(value), 0));
    default: return static_cast<LONG>(Deliver(notify, code, window, value));
  }
}

}  // namespace

// A window given by the caller receives the message itself, with no search for a notify window.
// Only with window 0 is the item's window used to find one, and the item is then looked up in the
// current outline.
BOOL LibSendToItemWindow(HWND window, UINT message, WPARAM wParam, HITEM item, LPARAM lParam) {
  HWND notify = window;
  if (!notify) notify = NotifyWindowOf(item && ItemPtr(item) ? ItemWindow(item) : HWND{0});
  return static_cast<BOOL>(Deliver(notify, message, wParam, lParam));
}

void LibInstallOutlineNotify() {
  // The table is copied, one entry changed and the whole set again, so the services installed
  // earlier stay in place.
  RunShellServices s = RunShell();
  s.notifyDesignOwner = NotifyDesignOwner;
  RunSetShellServices(s);
}

HWND TevOutlineCreateDesignWindow(LONG outline, LONG item, HWND parent, HWND notify) {
  return LibOnItem(outline, item, [&](HITEM h) -> HWND {
    if (!ItemIsWindowItem(h)) return 0;
    HWND existing = ItemWindow(h);
    // An item that already has a living window gets no second one. A stored handle that no longer
    // names a window does not stand in the way.
    if (existing && IsWindow(existing)) return 0;
    HWND made = WndCreateItemWindow(static_cast<WORD>(outline), h, parent, FALSE, nullptr);
    if (made) WndSetPropWordAt(WndInnerWindow(made), kNotifyWord, static_cast<WORD>(notify));
    return made;
  });
}

BOOL TevOutlineChangeSelect(LONG outline, LONG item, BOOL exclusive, BOOL select, BOOL designWindows) {
  if (outline <= 0 || outline > 0xFFFF || !OutlIsOpen(static_cast<WORD>(outline))) return FALSE;
  WORD index = static_cast<WORD>(outline);
  HITEM h = static_cast<HITEM>(item);
  if (h && !LibInOutline(outline, [h] { return ItemPtr(h) != nullptr; })) return FALSE;
  const LibOutlineServices& s = LibOutline();
  // Reset before the selection changes, so the range does not carry over from earlier work.
  if (s.resetUpdateRange) s.resetUpdateRange();
  BOOL result = FALSE;
  // Item 0 takes this way whatever exclusive says, since the other branches need an item to work
  // on.
  if (!h || exclusive) {
    result = OutlSelectItemIn(index, h, select, designWindows, TRUE, 1);
  } else if (LibInOutline(outline, [h] { return ItemIsMarked(h); })) {
    result = OutlSetItemMarked(index, h, TRUE, 1);
  } else if (designWindows) {
    HWND w = s.itemToWindow ? s.itemToWindow(index, h) : LibInOutline(outline, [h] { return ItemWindow(h); });
    if (w && IsWindow(w) && s.addToSelectionRect) s.addToSelectionRect(w);
    result = w != 0;
  }
  if (result && designWindows && h) {
    // The window is looked up again because the earlier lookup happens in one branch only. What
    // gets refreshed is its parent.
    HWND w = s.itemToWindow ? s.itemToWindow(index, h) : LibInOutline(outline, [h] { return ItemWindow(h); });
    if (w && IsWindow(w) && s.refreshOutline) s.refreshOutline(GetParent(w));
  }
  return result ? TRUE : FALSE;
}

BOOL TevOutlineSetFormFlags(HWND form, LONG flags, LONG set) {
  if (!form || !IsWindow(form)) return FALSE;
  WndSetFormFlags(form, static_cast<WORD>(flags), set != 0);
  return TRUE;
}
BOOL TevOutlineGetFormFlags(HWND form, LONG flags) {
  return form && IsWindow(form) && WndFormHasFlag(form, static_cast<WORD>(flags)) ? TRUE : FALSE;
}

BOOL TevOutlineSetDrawTool(HWND, LONG type) {
  WORD sub = static_cast<WORD>(type);
  // Types 273 and 274 belong to tools 3 and 2 and stay distinct through the subtype. Another type
  // is its own tool: 200 sets tool 200 with subtype 200.
  WORD tool = type == 273 ? 3 : type == 274 ? 2 : sub;
  if (LibOutline().setCurrentTool) LibOutline().setCurrentTool(tool, sub, FALSE);
  else WndSetDesignTool(tool, sub, FALSE, 0);
  return TRUE;
}
LONG TevOutlineGetDrawTool(HWND) { return WndGetEffectiveDesignTool(); }
BOOL TevOutlineLockDrawTool(HWND, LONG lock) {
  WndSetGlobalFlags(kToolLock, lock != 0);
  return TRUE;
}
BOOL TevOutlineIsDrawToolLocked(HWND) { return WndTestGlobalFlags(kToolLock) ? TRUE : FALSE; }

BOOL TevOutlineCanAlignWindows(HWND form, LONG mode) {
  if (!form || !IsWindow(form) || !LibOutline().hasMultipleSelection) return FALSE;
  return LibOutline().hasMultipleSelection(form, mode == 9 ? 1 : 0) ? TRUE : FALSE;
}
BOOL TevOutlineAlignWindows(HWND form, LONG mode) {
  // The range is tested here because TevOutlineCanAlignWindows accepts any mode.
  if (mode < 1 || mode > 12 || !TevOutlineCanAlignWindows(form, mode) || !LibOutline().alignSelection) return FALSE;
  return LibOutline().alignSelection(form, static_cast<int>(mode)) ? TRUE : FALSE;
}

namespace {
BOOL CanMove(LONG outline, bool front) {
  if (outline <= 0 || outline > 0xFFFF || !OutlIsOpen(static_cast<WORD>(outline))) return FALSE;
  if (!LibOutline().canMoveMarkedItems) return FALSE;
  // The service reports both directions in one call. Starting from FALSE keeps the answer defined
  // if it leaves one unset.
  BOOL toFront = FALSE, toBack = FALSE;
  LibOutline().canMoveMarkedItems(static_cast<WORD>(outline), &toFront, &toBack);
  return front ? toFront : toBack;
}
BOOL Move(LONG outline, bool front) {
  // The test is repeated here, so a tool may call the move without asking first.
  if (!CanMove(outline, front) || !LibOutline().moveMarkedItems) return FALSE;
  LibOutline().moveMarkedItems(static_cast<WORD>(outline), front);
  return TRUE;
}
}  // namespace

BOOL TevOutlineCanMoveToFront(LONG outline) { return CanMove(outline, true); }
BOOL TevOutlineCanMoveToBack(LONG outline) { return CanMove(outline, false); }
BOOL TevOutlineMoveToFront(LONG outline) { return Move(outline, true); }
BOOL TevOutlineMoveToBack(LONG outline) { return Move(outline, false); }

HWND TevOutlineOrderTabs(HWND form, LPCSTR caption) {
  if (!form || !IsWindow(form) || !WndIsOwnWindow(form)) return 0;
  HWND inner = WndInnerWindow(form);
  // The form class is tested on the inner window, because the handle passed in may be that of an
  // outer window around it.
  if (!WndIsFormClass(inner)) return 0;
  if (!LibOutline().showTabOrderDialog) return 0;
  return LibOutline().showTabOrderDialog(inner, form, caption ? caption : "");
}

BOOL TevOutlineCustomizeItem(LONG outline, LONG item, HWND window) {
  const LibOutlineServices& s = LibOutline();
  // Only the icon test needs the outline current. The menu opens after the previous outline is
  // back, and is given the index to find the item by.
  bool shown = LibOnItem(outline, item, [&](HITEM h) {
    return s.itemHasIcon && s.itemHasIcon(static_cast<WORD>(outline), h);
  });
  if (!shown || !s.popupItemMenu) return FALSE;
  s.popupItemMenu(static_cast<WORD>(outline), static_cast<HITEM>(item), window);
  return TRUE;
}

BOOL TevOutlineDontCustomizeType(HWND, LONG, LONG type) {
  if (type < 1 || type > 455 || !LibOutline().hideMenuRow) return FALSE;
  return LibOutline().hideMenuRow(static_cast<WORD>(type));
}
BOOL TevOutlineSetCustomCmd(HWND, LONG n, LPCSTR text) {
  if (!LibOutline().setCustomCmd) return FALSE;
  return LibOutline().setCustomCmd(static_cast<int>(n), text ? text : "");
}
BOOL TevOutlineClearCustomCmds(HWND) {
  // With no service there is nothing to clear, and that counts as success.
  if (LibOutline().clearCustomCmds) LibOutline().clearCustomCmds();
  return TRUE;
}
