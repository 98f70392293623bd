/*
 * Finds the actions that answer a message and runs them with the registers set for the right
 * window and instance data. A dispatch searches first (menu item, then the window's own On items,
 * then its classes), pushes a context, fills the registers from the search result, runs the
 * actions one message level deeper and pops the context. A throw from the actions is held back
 * until levels, flags and contexts are restored. The search changes no registers, so a caller can
 * also use it just to ask whether a message would find anything. The send functions at the end
 * route messages to windows, their children, tool bars and classes.
 */
#include "engine/dispatch.h"
#include "compiler/class_menus.h"

#include <vector>

#include "engine/upper_routines.h"
#include "model/catch_frame.h"
#include "engine/debug_state.h"
#include "engine/engine.h"
#include "engine/fatal_error.h"
#include "engine/run_context.h"
#include "engine/return_slots.h"
#include "model/run_state.h"
#include "engine/statements.h"
#include "engine/tools_library.h"
#include "model/class_model.h"
#include "model/data_records.h"
#include "model/item_attr.h"
#include "model/item_find.h"
#include "model/item_nav.h"
#include "model/item_record.h"
#include "model/outline.h"
#include "model/type_groups.h"
#include "model/type_info.h"
#include "model/window_maps.h"
#include "platform/kernel/bytes.h"
#include "platform/kernel/far_address.h"
#include "platform/user/menus.h"
#include "windows/ole_objects.h"
#include "windows/menu_commands.h"
#include "windows/prop_block.h"
#include "windows/window_identity.h"

BYTE RunAccelEnabled = 0;
// Counts the nested message actions now running; RunMessageActions lowers it again even when they
// throw. DbgStop takes 0 to mean that no statement is running.
WORD RunMessageDepth = 0;

namespace {

constexpr WORD kPropFirstOn = 4;
constexpr WORD kPropInstanceData = 30;
constexpr WORD kPropMenuTarget = 40;
constexpr WORD kClientChildId = 0x7FF0;
constexpr WORD kFormToolBarId = 32754;
constexpr WORD kClassNameProperty = 287;
constexpr LPARAM kFromAccelerator = 0x00010000;

// GetParent alone would give a popup or dialog its owner. Without WS_CHILD this answers 0, so a
// top-level window is not taken for a control of its owner.
HWND ParentNoOwner(HWND w) { return (GetWindowLong(w, GWL_STYLE) & WS_CHILD) ? GetParent(w) : 0; }
WORD TypeOfWindow(HWND w) { return w ? WndGetItemType(w) : 0; }
FARADDR InstanceData(HWND w) { return w ? static_cast<FARADDR>(WndGetPropLongAt(w, kPropInstanceData)) : 0; }

HWND MdiAncestor(HWND w) {
  // Starts at w itself and uses plain GetParent, which also follows owners: a dialog owned by an
  // MDI window finds that window too.
  for (HWND p = w; p; p = GetParent(p))
    if (TypeOfWindow(p) == itype::MDIWindow) return p;
  return 0;
}

HWND MdiClientOf(HWND mdi) {
  for (HWND c = GetWindow(mdi, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if (WndIsMdiClientClass(c)) return c;
  return 0;
}

// The active MDI child, an accessory frame given as its inner client.
HWND ActiveMdiChild(HWND mdi) {
  HWND client = MdiClientOf(mdi);
  HWND child = client ? static_cast<HWND>(LOWORD(SendMessage(client, WM_MDIGETACTIVE, 0, 0))) : 0;
  if (child && TypeOfWindow(child) == itype::AccFrame)
    if (HWND inner = GetDlgItem(child, kClientChildId)) child = inner;
  return child;
}

// The On item among first and its following siblings that answers msg.
HITEM FindOn(HITEM first, UINT msg) {
  // Only the low 16 bits of the numbers are compared, and the first match in sibling order wins.
  for (HITEM c = first; c; c = ItemNextRealSibling(c))
    if (ItemGetType(c) == itype::OnMessage && static_cast<WORD>(ItemGetInt(c)) == static_cast<WORD>(msg)) return c;
  return 0;
}

// The two class-child offsets of a class-child reference.
void ClassChildOffsets(HITEM item, WORD* first, WORD* second) {
  WORD len = 0;
  const BYTE* r = ItemFindAttr(item, DK_CLASSCHILDOFFSET, &len);
  *first = r && len >= 2 ? tarn::get16(r) : 0;
  *second = r && len >= 4 ? tarn::get16(r + 2) : 0;
}

WORD ClassRefOffset(HITEM item) {
  WORD offset = 0;
  ItemGetAttrDefault(item, kClassNameProperty, DK_VAROFFSET, &offset);
  return offset;
}

bool StopsYielding(UINT msg) {
  switch (msg) {
    case WM_CREATE: case WM_ACTIVATE: case WM_SETFOCUS: case WM_KILLFOCUS: case WM_ACTIVATEAPP:
    case WM_SETCURSOR: case WM_NCCREATE: case WM_NCHITTEST: case WM_INITDIALOG: case WM_MDIACTIVATE:
    case TVM_SetFocus: case TVM_KillFocus: case TVM_Validate: return true;
    default: return false;
  }
}

// A menu item of the menu that the window's item takes from a class: the
// compile recorded that class and its offset within the item's object.
BOOL InheritedMenu(HITEM windowItem, HITEM menuItem, WORD* offset) {
  // The record holds the supplying class's item in its first four bytes and the offset in the next
  // two. The offset is written only when an ancestor of the menu item is that class; on FALSE the
  // caller's value stays.
  WORD len = 0;
  const BYTE* record = windowItem ? ItemFindAttr(windowItem, DK_STRUCT, &len) : nullptr;
  if (!record || len < kCmpMenuRecordBytes) return FALSE;
  HITEM supplier = tarn::get32(record);
  for (HITEM a = ItemParent(menuItem); a; a = ItemParent(a))
    if (a == supplier) {
      *offset = tarn::get16(record + 4);
      return TRUE;
    }
  return FALSE;
}

// What the search hands to the register setup and the run. The target can differ from the window
// the message was sent to, and classOffset and direction matter only with classActions.
struct Found {
  HITEM actions = 0;
  HITEM menuItem = 0;
  BOOL classActions = FALSE;
  WORD classOffset = 0, direction = 0;
  BOOL oleVerb = FALSE, accelerator = FALSE;
  HWND target = 0, column = 0;
};

// Step 3 of a dispatch: the actions that answer the message; FALSE when
// the window takes no part.
BOOL FindActions(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, Found* f) {
  f->target = hwnd;
  if (!hwnd) {
    f->actions = FindOn(ItemFirstRealChild(ItemFindByTypePath(0, itype::Application, itype::Globals, itype::AppActions)), msg);
    return TRUE;
  }
  WORD type = TypeOfWindow(hwnd);
  if (!ItemTypeIsValid(type) || !ItemTypeHasActions(type)) return FALSE;
  // A column without an item of its own takes part only in validation: its parent's actions
  // answer, and the column is kept so that hWndItem can still name it.
  if (type == itype::TableColumn && !ItemOfWindow(hwnd)) {
    if (msg != TVM_Validate) return FALSE;
    f->column = hwnd;
    f->target = ParentNoOwner(hwnd);
    if (!f->target) return FALSE;
  }
  // A low word of 0 in lParam marks a menu command (0) or an accelerator (0x00010000); a control's
  // notification carries its handle there and goes on to the On items. The limit 0xF000 leaves out
  // the system's own SC_ commands.
  if (wParam < 0xF000 && ((msg == WM_COMMAND && LOWORD(lParam) == 0) || msg == WM_SYSCOMMAND)) {
    WORD id = static_cast<WORD>(wParam);
    HITEM menuItem = 0;
    // For WM_COMMAND, id 0x7150 is looked up as a popup command, 0x7005 is an object verb with no
    // menu item, 1030 is an ordinary menu command, and 500 gets no menu lookup at all.
    BOOL popup = msg == WM_COMMAND && id >= 0x7100 && id <= 0x73FF;
    if (msg == WM_COMMAND && id >= 0x7000 && id <= 0x70FF) f->oleVerb = TRUE;
    else if (popup) menuItem = WndMenuItemOfCommand(f->target, id, 0, TRUE);
    else if (msg == WM_COMMAND && id >= 1024) menuItem = WndMenuItemOfCommand(f->target, id, 0, FALSE);
    if (msg == WM_COMMAND && lParam == kFromAccelerator) f->accelerator = TRUE;
    if (menuItem) {
      f->menuItem = menuItem;
      f->actions = ItemFindChildOfType(menuItem, itype::MenuActions, FALSE);
    }
    // The menu item has already been looked up in the MDI window. From here on the recorded
    // window, if still alive, supplies the On items, registers and instance data.
    if (type == itype::MDIWindow && !popup) {
      HWND shown = static_cast<HWND>(WndGetPropWordAt(f->target, kPropMenuTarget));
      if (shown && IsWindow(shown)) f->target = shown;
    }
  }
  // A menu item without menu actions falls through to here as well. The window's own On item hides
  // one of its classes for the same message.
  if (!f->actions) {
    f->actions = FindOn(static_cast<HITEM>(WndGetPropLongAt(f->target, kPropFirstOn)), msg);
    if (!f->actions) {
      DWORD action = 0;
      if (ClsLookupMessageCached(f->target, static_cast<WORD>(msg), &action, &f->classOffset, &f->direction)) {
        f->actions = static_cast<HITEM>(action);
        f->classActions = f->actions != 0;
      }
    }
  }
  return TRUE;
}

// Step 7 and 8: the window registers and instance bases for the target.
void SetWindowRegisters(const Found& f) {
  HWND target = f.target;
  RunRegs.hWndItem = RunRegs.hWndForm = target;
  FARADDR itemData = 0;
  if (!target) {
    RunRegs.hWndMDI = 0;
    RunCtx.currentWindowItem = 0;
    RunRegs.formData = 0;
  } else {
    RunCtx.currentWindowItem = ItemOfWindow(target);
    WORD type = TypeOfWindow(target);
    if (type == itype::MDIWindow) {
      RunRegs.hWndMDI = target;
    } else {
      if (!ItemTypeIsFormLike(type)) RunRegs.hWndForm = ParentNoOwner(target);
      RunRegs.hWndMDI = TypeOfWindow(RunRegs.hWndForm) == itype::MDIWindow ? RunRegs.hWndForm : MdiAncestor(RunRegs.hWndForm);
    }
    // The MDI window cannot stand as its own form, so the form register moves to the active child,
    // while the item data stays the MDI window's. A control placed directly on the MDI window
    // therefore still reaches the MDI window's variables.
    if (RunRegs.hWndMDI && RunRegs.hWndMDI == RunRegs.hWndForm) {
      RunRegs.hWndForm = ActiveMdiChild(RunRegs.hWndMDI);
      itemData = InstanceData(RunRegs.hWndMDI);
    }
    RunRegs.formData = InstanceData(RunRegs.hWndForm);
    if (!itemData) itemData = RunRegs.formData;
    if (f.column) RunRegs.hWndItem = f.column;
  }
  RunCtx.itemWindowData = itemData;
  // Example with data at B, a class child with offsets 8 and 20, and class actions with
  // classOffset 4: direction 0 gives base1 = B+12 and base2 = B+20; any other direction gives
  // base1 = B+8 and base2 = B+16.
  FARADDR base1 = itemData, base2 = itemData;
  if (HITEM item = RunCtx.currentWindowItem) {
    if (ItemIsClassChildRef(item)) {
      WORD first = 0, second = 0;
      ClassChildOffsets(item, &first, &second);
      base1 = FarAdd(base1, first);
      if (f.classActions) base2 = FarAdd(base2, second);
    } else if (ItemIsClassRef(item)) {
      base1 = FarAdd(base1, ClassRefOffset(item));
    }
  }
  WORD menuOffset = 0;
  BOOL classMenu = f.menuItem && InheritedMenu(RunCtx.currentWindowItem, f.menuItem, &menuOffset);
  if (f.classActions || classMenu) {
    if (classMenu) base1 = FarAdd(base1, menuOffset);
    else if (f.direction) base2 = FarAdd(base2, -static_cast<LONG>(f.classOffset));
    else base1 = FarAdd(base1, f.classOffset);
    // A top-level window class's actions read its variables from the
    // second base: it lies where the class's data lies in the window.
    HITEM item = RunCtx.currentWindowItem;
    if (item && !ItemIsClassChildRef(item) && ItemIsClassRef(item) && ItemTypeIsTopLevelWindow(TypeOfWindow(target)))
      base2 = base1;
  }
  RunRegs.instance1 = base1;
  RunRegs.instance2 = base2;
}

// The menu bar an accelerator's item is highlighted in while its actions
// run: the target's, or its frame's for a form in a frame.
HWND MenuWindowOf(HWND target) { return target && WndIsClientChild(target) ? GetParent(target) : target; }

void HighlightMenuItem(HWND window, WORD id, bool on) {
  if (!window || !IsWindow(window)) return;
  if (HMENU menu = GetMenu(window)) HiliteMenuItem(window, menu, id, MF_BYCOMMAND | (on ? MF_HILITE : MF_UNHILITE));
}

}  // namespace

BOOL RunMessageActions(HITEM actions, UINT msg, LRESULT* result) {
  if (RunMessageDepth >= kMaxMessageDepth) {
    RunFatalError(kErrDepth, TRUE);
    *result = kNoReturnValue;
    return FALSE;
  }
  ++RunMessageDepth;
  RunResetReturnLevel(RunMessageDepth);
  // Filling the slot beforehand lets the caller tell a returned 0 from no value at all.
  Tools().fromLong(reinterpret_cast<NUMBER*>(RunCurrentReturnSlots().number), kNoReturnValue);
  BOOL returned = FALSE;
  bool quiet = StopsYielding(msg);
  // The previous state is put back rather than TRUE, so a quiet message nested in another does not
  // switch yielding on while the outer one still runs.
  BOOL yielding = quiet ? RunBuiltins().yieldQueryState() : FALSE;
  if (quiet) RunBuiltins().yieldEnable(FALSE);
  int code = RunGuarded([&] { returned = RunActions(actions); });
  if (quiet) RunBuiltins().yieldEnable(yielding);
  *result = code ? kNoReturnValue : RunReturnSlotAsLong();
  --RunMessageDepth;
  // Thrown on only now, after yielding and the depth are restored; thrown earlier, the level would
  // stay counted and bring the depth limit closer.
  if (code) RunThrow(code);
  return returned;
}

BOOL RunDispatchMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  LRESULT dummy = 0;
  if (!result) result = &dummy;
  *result = kNoReturnValue;
  if (!OutlCurrentHeader()) return FALSE;
  // Traced before the search, so the monitor also shows messages that no action answers.
  if (Dbg.monitor) DbgTraceMessage(hwnd, msg, wParam, lParam);
  Found f;
  if (!FindActions(hwnd, msg, wParam, lParam, &f)) return FALSE;
  // An opening popup goes on without actions because WndMenuInitPopup below is called with the
  // window's context set.
  if (!f.actions && msg != WM_INITMENUPOPUP) {
    // An object verb from the object menu runs on the focus picture.
    if (f.oleVerb) OleMenuVerb(static_cast<WORD>(wParam), OLE_MENU_VERB_BASE);
    return FALSE;
  }
  RunPushContext();
  // The push is undone even when it overflowed, so pushes and pops stay paired.
  if (RunContextOverflowed()) {
    RunPopContext();
    return FALSE;
  }
  SetWindowRegisters(f);
  BOOL savedDebugger = RunWalk.debuggerWindow;
  // Must follow SetWindowRegisters, which sets the form tested here. The old value is restored at
  // the end because dispatches nest.
  RunWalk.debuggerWindow = DbgIsDebuggerWindow(RunRegs.hWndForm);
  RunCtx.lParam = static_cast<LONG>(lParam);
  RunCtx.wParam = static_cast<WORD>(wParam);
  RunStoreSystemVars();
  BOOL returned = FALSE;
  int code = 0;
  if (msg == WM_INITMENUPOPUP) {
    WndMenuInitPopup(f.target, static_cast<HMENU>(wParam), LOWORD(lParam), HIWORD(lParam));
    *result = 0;
  } else if (f.accelerator && !RunEvalCondition(ItemFindChildOfType(f.menuItem, itype::EnableWhen, TRUE), TRUE)) {
    // The condition is evaluated at the moment of the key press. When it fails the actions are
    // skipped and the result is 0, not kNoReturnValue, so the message counts as answered.
    RunAccelEnabled = 0;
    *result = 0;
  } else {
    // Worked out before the actions run, since they may destroy the target; HighlightMenuItem
    // checks the window again before it clears the highlight.
    HWND menuWindow = f.accelerator ? MenuWindowOf(f.target) : 0;
    if (f.accelerator) {
      RunAccelEnabled = 1;
      HighlightMenuItem(menuWindow, static_cast<WORD>(wParam), true);
    }
    code = RunGuarded([&] { returned = RunMessageActions(f.actions, msg, result); });
    if (f.accelerator) HighlightMenuItem(menuWindow, static_cast<WORD>(wParam), false);
    // An object verb the window's actions gave no value for runs on the
    // focus picture as it does without actions.
    if (!code && f.oleVerb && (!returned || *result == kNoReturnValue))
      OleMenuVerb(static_cast<WORD>(wParam), OLE_MENU_VERB_BASE);
  }
  RunWalk.debuggerWindow = savedDebugger;
  RunPopContext();
  RunStoreSystemVars();
  if (code) {
    // With no catch frame to receive it, the throw ends here as result 0.
    if (RunInCatchFrame()) RunThrow(code);
    *result = 0;
    return FALSE;
  }
  return returned;
}

BOOL RunMessageFindsActions(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!OutlCurrentHeader()) return FALSE;
  Found f;
  if (!FindActions(hwnd, msg, wParam, lParam, &f)) return FALSE;
  // An object verb counts even without actions, because a dispatch would still run it on the focus
  // picture.
  return f.actions || msg == WM_INITMENUPOPUP || f.oleVerb;
}

BOOL RunTracesMessages() { return Dbg.monitor; }

LRESULT RunSendToActions(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Outside a run the answer is 0, whereas a running application without a matching action gives
  // kNoReturnValue.
  if (!RunState.running) return 0;
  LRESULT result = kNoReturnValue;
  RunDispatchMessage(hwnd, msg, wParam, lParam, &result);
  return result;
}

LRESULT RunSendToActions(UINT msg, WPARAM wParam, LPARAM lParam) { return RunSendToActions(0, msg, wParam, lParam); }

LRESULT RunSendClassMessage(int baseRegister, HITEM actions, WORD offset, UINT msg, WPARAM wParam, LPARAM lParam) {
  RunPushContext();
  if (RunContextOverflowed()) {
    RunPopContext();
    return kNoReturnValue;
  }
  RunCtx.lParam = static_cast<LONG>(lParam);
  RunCtx.wParam = static_cast<WORD>(wParam);
  // The offset is added to the base already in force: with instance1 at B+8, an offset of 4 gives
  // B+12 until the pop.
  if (baseRegister == 2) RunRegs.instance2 = FarAdd(RunRegs.instance2, offset);
  else RunRegs.instance1 = FarAdd(RunRegs.instance1, offset);
  RunStoreSystemVars();
  LRESULT value = kNoReturnValue;
  int code = RunGuarded([&] { RunMessageActions(actions, msg, &value); });
  RunPopContext();
  RunStoreSystemVars();
  if (code) RunThrow(code);
  return value;
}

// No context is pushed here: the current registers are overwritten, and keeping the old ones is up
// to the caller.
void RunSetWindowContext(HWND hwnd, int id) {
  if (!hwnd) {
    RunFatalError(kErrWindowHandle, TRUE);
    return;
  }
  HWND target = hwnd, owner = 0;
  if (id == -1) {
    owner = ParentNoOwner(hwnd);
  } else {
    // An id that names no child falls back to the window itself.
    owner = hwnd;
    HWND child = GetDlgItem(hwnd, id);
    target = child ? child : hwnd;
  }
  // A control named by its own handle keeps no data of its own: it runs
  // on its window's, as its messages do.
  if (target == owner && !ItemTypeIsFormLike(TypeOfWindow(target)) && TypeOfWindow(target) != itype::MDIWindow &&
      !InstanceData(owner))
    owner = ParentNoOwner(target);
  if (!target || !IsWindow(target)) {
    RunFatalError(kErrWindowHandle, TRUE);
    return;
  }
  HITEM item = ItemOfWindow(target);
  RunCtx.currentWindowItem = item;
  RunCtx.itemWindowData = InstanceData(owner);
  // Unlike in a dispatch, a class child's second offset is applied without asking whether class
  // actions run: data at B with offsets 8 and 20 gives B+8 and B+20.
  WORD first = 0, second = 0;
  if (item && ItemIsClassChildRef(item)) ClassChildOffsets(item, &first, &second);
  else if (item && ItemIsClassRef(item)) first = ClassRefOffset(item);
  RunRegs.instance1 = FarAdd(RunCtx.itemWindowData, first);
  RunRegs.instance2 = FarAdd(RunCtx.itemWindowData, second);
  WORD type = TypeOfWindow(target);
  RunRegs.hWndItem = target;
  if (type == itype::MDIWindow) {
    RunRegs.hWndMDI = target;
    RunRegs.hWndForm = ActiveMdiChild(target);
  } else if (ItemTypeIsFormLike(type)) {
    RunRegs.hWndForm = target;
    RunRegs.hWndMDI = MdiAncestor(target);
  } else {
    // When the owner is not form-like, the form register keeps its earlier value, and formData
    // below follows it.
    if (ItemTypeIsFormLike(TypeOfWindow(owner))) RunRegs.hWndForm = owner;
    RunRegs.hWndMDI = TypeOfWindow(owner) == itype::MDIWindow ? owner : MdiAncestor(owner);
  }
  RunRegs.formData = InstanceData(RunRegs.hWndForm);
  RunStoreSystemVars();
}

LRESULT RunSendToWindowAndChildren(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, BOOL recurse) {
  LRESULT r = RunSendToActions(hwnd, msg, wParam, lParam);
  // The window's own actions may have destroyed it. The result is the window's alone; its
  // children's answers are dropped.
  if (IsWindow(hwnd)) RunSendToChildren(hwnd, msg, wParam, lParam, recurse);
  return r;
}

BOOL RunSendToChildren(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, BOOL recurse) {
  // MDI children hang under the client window, so the MDI window's own tool bar is not reached
  // from here; that takes RunSendToToolBar.
  if (TypeOfWindow(hwnd) == itype::MDIWindow) hwnd = MdiClientOf(hwnd);
  if (!hwnd) return FALSE;
  // A snapshot: the actions may create and destroy children.
  std::vector<HWND> children;
  for (HWND c = GetWindow(hwnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) children.push_back(c);
  for (HWND child : children) {
    if (!IsWindow(child) || !WndIsOwnWindow(child)) continue;
    // Noted before child is replaced by the inner window, because the tool bar belongs to the
    // frame. The order is the form, then its children, then the tool bar's children.
    bool frame = TypeOfWindow(child) == itype::AccFrame;
    if (frame)
      if (HWND inner = GetDlgItem(child, kClientChildId)) child = inner;
    RunSendToActions(child, msg, wParam, lParam);
    if (IsWindow(child) && recurse) {
      RunSendToChildren(child, msg, wParam, lParam, TRUE);
      if (frame) RunSendToToolBar(child, msg, wParam, lParam);
    }
  }
  return TRUE;
}

BOOL RunSendToToolBar(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!RunState.running) return FALSE;
  HWND bar = 0;
  // The bar is a child of the MDI window itself or of the frame around a form. The message goes to
  // the controls on the bar, not to the bar.
  if (TypeOfWindow(hwnd) == itype::MDIWindow) bar = GetDlgItem(hwnd, kFormToolBarId);
  else if (WndIsClientChild(hwnd)) bar = GetDlgItem(GetParent(hwnd), kFormToolBarId);
  return bar ? RunSendToChildren(bar, msg, wParam, lParam, TRUE) : FALSE;
}
