// A running window's own data: its variable block made at creation and
// released at destruction, the TVM_Destroy it and its children receive,
// the instances of container items and the count of live top-level
// windows that ends the run at 0.
#include "engine/upper_routines.h"
#include "model/selection.h"
#include "model/item_find.h"
#include <map>
#include <set>

#include "engine/instance_vars.h"
#include "engine/run_query_columns.h"
#include "engine/arrays.h"
#include "engine/call_services.h"
#include "engine/dispatch.h"
#include "engine/engine.h"
#include "engine/host_callbacks.h"
#include "engine/host_shell.h"
#include "engine/run_globals.h"
#include "model/run_state.h"
#include "engine/run_window_services.h"
#include "model/class_model.h"
#include "model/data_records.h"
#include "model/error_box.h"
#include "model/item_class.h"
#include "model/item_nav.h"
#include "model/item_record.h"
#include "model/memory.h"
#include "model/outline.h"
#include "model/string_handles.h"
#include "model/type_info.h"
#include "model/window_maps.h"
#include "platform/kernel/bytes.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/far_address.h"
#include "platform/user/mdi.h"
#include "windows/apply_attrs.h"
#include "windows/prop_block.h"
#include "windows/routing.h"
#include "windows/window_identity.h"

namespace {

// Word property with the block's global handle. Zero means the window has none, which is what
// FreeVariableBlock and RunHostWindowDestroyed test.
constexpr WORD kPropVarBlock = 12;
constexpr WORD kPropVarPointer = 30;
constexpr WORD kToolBarId = 32754;
constexpr UINT kErrWindowVariables = 2105;

// Instances alive per container item, by outline.
std::map<std::pair<WORD, HITEM>, int> instances;
// The top-level windows counted live, so that each leaves the count once.
std::set<HWND> liveWindows;

// Types whose running windows are counted in instances, so that several windows of one item can be
// told from the first.
bool IsContainerType(WORD t) { return t == 1 || t == 19 || t == 66 || t == 270 || t == 403; }
// Types that allocate a block of their own at creation. A child table takes its parent's handle
// and pointer instead.
bool HasVariableBlock(WORD t) { return t == 1 || t == 2 || t == 19 || t == 66 || t == 274; }
bool IsFormLike(WORD t) { return t == 1 || t == 66 || t == 270; }

// Under an MDI client lpCreateParams points to the system's MDICREATESTRUCT, and the creator's own
// pointer travels in its lParam. Null means the window was created without parameters.
const WndCreateParams* ParamsOf(const CREATESTRUCT* cs) {
  if (!cs || !cs->lpCreateParams) return nullptr;
  if (cs->hwndParent && WndIsMdiClientClass(cs->hwndParent))
    return reinterpret_cast<const WndCreateParams*>(static_cast<const MDICREATESTRUCT*>(cs->lpCreateParams)->lParam);
  return static_cast<const WndCreateParams*>(cs->lpCreateParams);
}

// The variables that live in one window item's part of the block.
BOOL InitOwn(HITEM item, FARADDR block) {
  // Stops at the first variable that fails and leaves those before it initialised;
  // RunHostCreateWindowData then frees the whole item. That works on a partly filled block because
  // the memory starts zeroed.
  if (HITEM vars = ItemFindChildOfType(item, itype::FormVariables, FALSE))
    for (HITEM v = ItemFirstRealChild(vars); v; v = ItemNextRealSibling(v))
      if (!RunInitVariable(block, 0, v)) return FALSE;
  return ClsForEachInstVar(item, static_cast<LPARAM>(block));
}

// Mirror of InitOwn over the same two groups: the item's listed variables, then the instance
// variables, whose offsets reach RunFreeVariable through RunReleaseInstanceVar.
void FreeOwn(HITEM item, FARADDR block) {
  if (HITEM vars = ItemFindChildOfType(item, itype::FormVariables, FALSE))
    for (HITEM v = ItemFirstRealChild(vars); v; v = ItemNextRealSibling(v)) RunFreeVariable(block, 0, v);
  ClsForEachInstVarWith(item, RunReleaseInstanceVar, static_cast<LPARAM>(block));
}

// The child-table windows below an item, as the compiler laid them out in
// the item's block: window items among its children and among the
// children of its sections (contents, tool bar). A top-level window below
// (an MDI window's child form) has a block of its own for each window.
template <typename F>
BOOL ForEachWindowBelow(HITEM item, F each) {
  auto visit = [&each](HITEM c) {
    if (HasVariableBlock(ItemGetType(c))) return TRUE;
    if (ItemGetType(c) == itype::ChildTable && !each(c)) return FALSE;
    return ForEachWindowBelow(c, each);
  };
  for (HITEM c = ItemFirstRealChild(item); c; c = ItemNextRealSibling(c)) {
    if (ItemIsWindowItem(c)) {
      if (!visit(c)) return FALSE;
    } else {
      for (HITEM g = ItemFirstRealChild(c); g; g = ItemNextRealSibling(g))
        if (ItemIsWindowItem(g) && !visit(g)) return FALSE;
    }
  }
  return TRUE;
}

BOOL AllocateVariables(HWND window, HITEM item) {
  // The item's variable offset serves as the block's total size. With size 0 one byte is still
  // taken, so the window gets a nonzero handle and pointer.
  WORD size = ItemGetVarOffset(item);
  HGLOBAL block = MemGlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size ? size : 1);
  FARADDR pointer = block ? GlobalLockFar(block) : 0;
  if (!pointer) {
    if (block) GlobalFree(block);
    return FALSE;
  }
  // The block stays locked from here until FreeVariableBlock, which keeps the stored pointer valid
  // for the window's life.
  WndSetPropWordAt(window, kPropVarBlock, block);
  WndSetPropLongAt(window, kPropVarPointer, static_cast<DWORD>(pointer));
  return TRUE;
}

// Both properties are zeroed after the release, so a second call returns at the handle test
// instead of freeing twice.
void FreeVariableBlock(HWND window) {
  HGLOBAL block = WndGetPropWordAt(window, kPropVarBlock);
  if (!block) return;
  GlobalUnlock(block);
  GlobalFree(block);
  WndSetPropWordAt(window, kPropVarBlock, 0);
  WndSetPropLongAt(window, kPropVarPointer, 0);
}

// A client child shares its block with the child tables of its frame's
// tool bar.
void ShareWithToolBarTables(HWND client) {
  HWND frame = GetParent(client);
  HWND bar = frame ? GetDlgItem(frame, kToolBarId) : 0;
  if (!bar) return;
  for (HWND c = GetWindow(bar, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if (WndGetItemType(c) == itype::ChildTable) {
      // The tables borrow the handle and pointer without owning them; at their destruction the
      // properties are cleared and the memory is left to the client.
      WndSetPropWordAt(c, kPropVarBlock, WndGetPropWordAt(client, kPropVarBlock));
      WndSetPropLongAt(c, kPropVarPointer, WndGetPropLongAt(client, kPropVarPointer));
    }
}

void FailCreation(HWND window) {
  FreeVariableBlock(window);
  ErrBox(0, kErrWindowVariables);
}

}  // namespace

// The item and the windows below it share one block, so a single call from the outer window fills
// in the parts of all of them.
BOOL RunInitWindowVariables(HWND, HITEM item, FARADDR block) {
  if (!InitOwn(item, block)) return FALSE;
  return ForEachWindowBelow(item, [block](HITEM c) { return InitOwn(c, block); });
}

void RunFreeWindowVariables(HITEM item, FARADDR block) {
  FreeOwn(item, block);
  // The callback returns TRUE throughout so that no window's variables are skipped.
  ForEachWindowBelow(item, [block](HITEM c) {
    FreeOwn(c, block);
    return TRUE;
  });
}

int RunItemInstanceCount(HITEM item) {
  // Looks in the current outline, while the count is kept under the window's own outline. Uses
  // find rather than [], so asking does not add an entry of 0.
  auto it = instances.find({OutlCurrentIndex(), item});
  return it == instances.end() ? 0 : it->second;
}

BOOL RunHostCreateWindowData(HWND window, LPARAM createStruct) {
  const auto* cs = reinterpret_cast<const CREATESTRUCT*>(createStruct);
  const WndCreateParams* params = ParamsOf(cs);
  // A window created without an item has nothing to set up here; TRUE lets its creation go on.
  if (!params || !params->ref || !params->ref->item) return TRUE;
  HITEM item = params->ref->item;
  WORD outline = params->ref->outline;
  WORD type = params->type;
  bool run = params->flags & WND_CREATE_USER;
  if (type == itype::AccFrame) {
    WndSetPropLongAt(window, WND_EXT_ITEM, item);
    WndSetPropWordAt(window, WND_EXT_OUTLINE, outline);
    return TRUE;
  }
  if (!run) {
    ItemSetWindow(item, window);
  } else if (IsContainerType(type)) {
    // The first instance becomes the item's window. A second raises the count from 1 to 2 but
    // leaves the item alone unless the recorded window is gone. The count is raised first in the
    // condition, so it happens in either case.
    if (instances[{outline, item}]++ == 0 || !IsWindow(ItemWindow(item))) ItemSetWindow(item, window);
  }
  if (run && HasVariableBlock(type)) {
    if (!AllocateVariables(window, item)) {
      ErrBox(0, kErrWindowVariables);
      return FALSE;
    }
    // For a child window hMenu holds its id. Sharing comes before the variables are initialised,
    // so the tool bar's tables already point at the block while that runs.
    if (cs->hMenu == static_cast<HMENU>(WND_CLIENT_CHILD_ID)) ShareWithToolBarTables(window);
    FARADDR block = WndGetPropLongAt(window, kPropVarPointer);
    if (ItemGetVarOffset(item) && !RunInitWindowVariables(window, item, block)) {
      // Strings and arrays held in the block must be released while its memory exists;
      // FailCreation frees it straight after.
      RunFreeWindowVariables(item, block);
      FailCreation(window);
      return FALSE;
    }
  } else if (run && type == itype::ChildTable && cs->hwndParent) {
    WndSetPropWordAt(window, kPropVarBlock, WndGetPropWordAt(cs->hwndParent, kPropVarBlock));
    WndSetPropLongAt(window, kPropVarPointer, WndGetPropLongAt(cs->hwndParent, kPropVarPointer));
  }
  // A dialog box opened by an MDI child is shown and hidden with it.
  if (run && type == itype::DialogBox && cs->hwndParent && WndIsMdiChildItem(cs->hwndParent))
    WndSetDialogOwner(window, cs->hwndParent);
  // Applied last, when the window's block and its properties are in place.
  WndApplyActions(outline, item, window);
  return TRUE;
}

// Gives 0 for a null handle, a destroyed window or a window without a block, so callers must test
// the result.
FARADDR RunWindowInstanceData(HWND window) {
  return window && IsWindow(window) ? static_cast<FARADDR>(WndGetPropLongAt(window, kPropVarPointer)) : 0;
}

void RunHostTopLevelCreated(HWND window) {
  // The insert reports whether the window is new, so a repeated call for the same window does not
  // raise the count again.
  if (!WndIsTopLevelItem(window) || !liveWindows.insert(window).second) return;
  ++RunState.liveTopWindows;
}

void RunHostWindowDestroyed(HWND window) {
  WORD type = WndGetItemType(window);
  HITEM item = ItemOfWindow(window);
  if (fedSelectedWindow == window) fedSelectedWindow = 0;
  // The environment hands back the tool windows this window owned.
  if (!WndIsRunMode(window)) RunShell().designWindowDestroyed(window);
  if (WndIsRunMode(window) && RunState.running) {
    if (type == itype::MDIWindow) {
      RunSendToActions(window, TVM_Destroy, 0, 0);
    } else if (IsFormLike(type) || type == 2 || type == 274 ||
               (type == itype::ChildTable && GetParent(window) && WndGetPropWordAt(GetParent(window), kPropVarBlock))) {
      RunSendToWindowAndChildren(window, TVM_Destroy, 0, 0, TRUE);
      if (IsWindow(window) && IsFormLike(type)) RunSendToToolBar(window, TVM_Destroy, 0, 0);
    }
  }
  if (!IsWindow(window)) return;
  if (WndIsRunMode(window) && HasVariableBlock(type) && WndGetPropWordAt(window, kPropVarBlock)) {
    if (item) {
      FARADDR block = WndGetPropLongAt(window, kPropVarPointer);
      RunFreeWindowVariables(item, block);
      DWORD size = ItemGetVarOffset(item);
      RunBuiltins().releaseWindowParams(item, static_cast<LPBYTE>(FarResolve(block, size)), size);
    }
    FreeVariableBlock(window);
  }
  if (type == itype::ChildTable) {
    WndSetPropWordAt(window, kPropVarBlock, 0);
    WndSetPropLongAt(window, kPropVarPointer, 0);
  }
  if (WndIsRunMode(window) && IsContainerType(type) && item) {
    auto it = instances.find({OutlOfWindow(window), item});
    if (it != instances.end() && --it->second <= 0) instances.erase(it);
  }
  if (liveWindows.erase(window) && RunState.liveTopWindows) --RunState.liveTopWindows;
  // A query table owns the font it was given.
  if (RunIsQueryTableWindow(window))
    if (HFONT font = WndGetPropWordAt(window, WND_EXT_OWN_FONT)) {
      DeleteObject(font);
      WndSetPropWordAt(window, WND_EXT_OWN_FONT, 0);
    }
  RunWindowMapFree(window);
  if (item && OutlCurrentHeader() && ItemWindow(item) == window) ItemSetWindow(item, 0);
}

// The variable lies at block + extra + its own offset, where extra is the start of the enclosing
// object: offset 6 in an object at 20 is read at 26. An array slot is 2 bytes, the others are
// resolved as 4.
void RunFreeVariable(FARADDR block, WORD extra, HITEM item) {
  VarInitRecord r;
  if (!RunVarInitOfItem(item, &r)) return;
  BYTE* p = static_cast<BYTE*>(FarResolve(FarAdd(block, extra + r.offset), r.array ? 2 : 4));
  if (!p) return;
  if (r.kind == 7 && !r.array) {
    ClsForEachInstVarFrom(item, static_cast<WORD>(r.offset + extra), static_cast<LPARAM>(block));
    return;
  }
  if (r.array) {
    // The slot is zeroed after the release, as with strings below, so that it no longer names a
    // freed array.
    ArrFree(tarn::get16(p));
    tarn::put16(p, 0);
    return;
  }
  WORD type = ItemGetType(item);
  if (type == itype::StringVar || type == itype::LongStringVar) {
    HstrRelease(tarn::get32(p));
    tarn::put32(p, 0);
  }
}

// Adapter for the instance variable walk: the walk's offset becomes RunFreeVariable's extra.
BOOL RunReleaseInstanceVar(LPARAM block, WORD offset, HITEM variable) {
  RunFreeVariable(static_cast<FARADDR>(block), offset, variable);
  return TRUE;
}

// The three are reset together. A handle left in the set could match a window of the next run and
// lower its count wrongly.
void RunResetLiveWindows() {
  liveWindows.clear();
  instances.clear();
  RunState.liveTopWindows = 0;
}
