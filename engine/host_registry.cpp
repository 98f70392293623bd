// What the engine registers in the window layer's callback slots, the
// routing host it installs for the layer's router, and the resources the
// host side loads at start-up.
#include "model/routine_table.h"
#include "engine/upper_routines.h"
#include "platform/gdi/gdi.h"
#include <cstring>

#include "engine/host_ole.h"
#include "engine/dispatch.h"
#include "engine/engine.h"
#include "engine/host_callbacks.h"
#include "engine/host_shell.h"
#include "engine/run_query_columns.h"
#include "model/run_state.h"
#include "engine/tools_library.h"
#include "engine/window_services.h"
#include "model/item_find.h"
#include "model/memory.h"
#include "model/outline.h"
#include "model/type_info.h"
#include "model/window_maps.h"
#include "platform/kernel/module.h"
#include "platform/user/clipboard.h"
#include "windows/accessory_frames.h"
#include "windows/apply_attrs.h"
#include "windows/form_extent.h"
#include "windows/host_callbacks.h"
#include "windows/item_attrs.h"
#include "windows/prop_block.h"
#include "windows/routing.h"
#include "windows/run_hooks.h"
#include "windows/window_identity.h"

namespace {

constexpr WORD kPropPages = 20;
// Entry i is loaded into bitmaps[i], so both arrays must keep the same length and order.
constexpr int kBitmapIds[] = {101, 102, 103, 117, 118, 119};
HBITMAP bitmaps[6];

// All null until the first RunShell or RunSetShellServices; a null endLineEdit marks that state.
RunShellServices shell{};

// Success without a box lets the pre-filter pass a click on a design control.
BOOL NoLineEdit(BOOL* boxShown) {
  if (boxShown) *boxShown = FALSE;
  return TRUE;
}
// Must not be 0: the pre-filter takes 0 as a refusal and would swallow WM_CLOSE.
LONG NoOwner(HWND, WORD, LPARAM) { return 1; }
void Nothing() {}
// Without the table built-ins no focus change can have been deferred.
void NoDeferredFocus(HWND, LPARAM) {}
void NoModeless(HWND, BOOL) {}
BOOL NoMessage(LRESULT*, HWND, UINT, WPARAM, LPARAM) { return FALSE; }
BOOL NoSysCommand(LRESULT*, HWND, WPARAM, LPARAM) { return FALSE; }
LONG NoDesignEvent(HWND, WORD, WORD, WORD, WORD, WORD) { return 0; }
BOOL NoClassEditor(HWND) { return FALSE; }
void NoShowItem(HITEM) {}
void NoItemChanged(WORD, HITEM, BOOL) {}
void NoSelectionMoved(HWND, LONG) {}
BOOL NoControlLibrary(HITEM) { return FALSE; }
void NoTabOrderEnd(BOOL) {}
BOOL NoTableEdit(HWND, UINT) { return FALSE; }
void NoWindowDestroyed(HWND) {}
void NoActivation(HWND, BOOL) {}
void NoMenuInit(HWND, HMENU, BOOL) {}

// Filled by position, so the order must be that of the fields in RunShellServices. Several
// routines share one signature, and the compiler would not notice two of them swapped. The nullptr
// stands at tableOwnMessage, which has no default.
const RunShellServices kShellDefaults{NoLineEdit, NoMessage, NoOwner, Nothing, NoDeferredFocus, nullptr,
                                      NoMessage, NoSysCommand, NoModeless, Nothing, NoDesignEvent, NoMessage,
                                      NoClassEditor, NoShowItem, NoItemChanged, NoSelectionMoved, NoControlLibrary,
                                      NoTabOrderEnd, NoTableEdit, NoWindowDestroyed, NoActivation, NoMenuInit,
                                      NoWindowDestroyed};

// Slot 5: the outline's line edit ends before a design gesture.
BOOL EndLineEdit() {
  // With the application running there is nothing to end for a design gesture, and the shell is
  // not asked.
  if (RunState.running) return TRUE;
  BOOL shown = FALSE;
  return shell.endLineEdit(&shown);
}

WORD SendItemMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return static_cast<WORD>(RunBuiltins().sendMsg(window, static_cast<LONG>(message), static_cast<LONG>(wParam), static_cast<LONG>(lParam)));
}

// Slot 11: a running form's pages as its creation stored them, a design
// form's from its item's page setting; at least one.
void FormExtent(HWND form, WORD* pages, WORD* width, WORD* height) {
  WORD n = 0;
  if (WndIsRunMode(form)) {
    n = WndGetPropWordAt(form, kPropPages);
  } else if (HITEM item = ItemOfWindow(form)) {
    // The page number is read only when the item has a page setting among its children. Without an
    // item or a setting n stays 0, which becomes 1 below.
    HITEM setting = ItemFindChildOfType(item, itype::FormPages, TRUE);
    if (setting) n = static_cast<WORD>(WndAttrNumber(item, itype::FormPages, 1));
  }
  *pages = n ? n : 1;
  // The width is in the low word and the height in the high one: 0x00C80140 gives 320 by 200.
  DWORD extent = WndGetFormExtent(form);
  *width = LOWORD(extent);
  *height = HIWORD(extent);
}

HLOCAL LocalAllocProc(UINT flags, UINT size) { return LocalAlloc(flags, size); }
HGLOBAL GlobalAllocProc(UINT flags, DWORD size) { return MemGlobalAlloc(flags, size); }

// Answers 0 for no window or a window without an outline item. Otherwise icon 3 goes to the two
// table types, 4 to an MDI window and 2 to the rest.
LONG ItemIcon(HWND window) {
  HITEM item = window ? ItemOfWindow(window) : 0;
  if (!item) return 0;
  int id = 2;
  switch (WndGetItemType(window)) {
    case itype::TableWindow: case itype::VantorTableWindow: id = 3; break;
    case itype::MDIWindow: id = 4; break;
    default: break;
  }
  return static_cast<LONG>(LoadIcon(tarn::ProgramInstance(), MAKEINTRESOURCE(id)));
}

// Answers 0 when the window's outline is already the current one, so a caller sees a number only
// where it differs.
LONG OutlineOfWindow(HWND window) { return RunOutlineIfNotCurrent(OutlOfWindow(window)); }

// Slot 31: the tools library's own answer.
BOOL DefaultPrinter(LPSTR device, LPSTR driver, LPSTR port) {
  return Tools().defaultPrinter(device, driver, port);
}

// Slot 47: Windows ends while the application runs.
BOOL QueryEndSession() {
  if (!RunState.running) return FALSE;
  RunBuiltins().destroyUserWindows();
  RunState.stopRequested = TRUE;
  return TRUE;
}

BOOL YieldHoldsAll() { return RunBuiltins().yieldIsActive() && RunBuiltins().yieldWindow() == static_cast<HWND>(-1); }
BOOL EndModal(HWND window, LONG result) { return RunBuiltins().endModalWindow(window, result, TRUE); }
LRESULT ToActions(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return RunSendToActions(window, message, wParam, lParam);
}
void HelpContents() { shell.helpContents(); }
BOOL AppRunning() { return RunState.running; }
BOOL DesignProc(LRESULT* r, HWND w, UINT m, WPARAM wp, LPARAM lp) { return shell.designWindowProc(r, w, m, wp, lp); }
BOOL DdeProc(LRESULT* r, HWND w, UINT m, WPARAM wp, LPARAM lp) { return shell.ddeWindowProc(r, w, m, wp, lp); }

HWND ChildById(HWND parent, WORD id) { return RunBuiltins().childById(parent, id); }

// Addressing through window handles reaches the windows' variable blocks,
// and their parents and children as the built-ins map them.
void InstallWindowServices() {
  static RunWindowServices services;
  services = RunWindows();
  services.instanceData = RunWindowInstanceData;
  services.parentNoOwner = [](HWND w) { return RunBuiltins().parentNoOwner(w); };
  services.childById = ChildById;
  RunSetWindowServices(&services);
}

void InstallRouting() {
  WndRoutingHost h{};
  h.runTableMessage = RunHostRunWindowMessage;
  h.designTableMessage = RunHostDesignWindowMessage;
  h.designControlMessage = RunHostDesignControlMessage;
  h.designFormMessage = RunHostDesignFormMessage;
  h.designWindowProc = DesignProc;
  h.ddeWindowProc = DdeProc;
  h.windowDestroyed = RunHostWindowDestroyed;
  h.mayClose = RunHasSysMenuOrMdiChild;
  h.destroyWindow = [](HWND w) { return RunBuiltins().destroyWindow(w); };
  h.endModal = EndModal;
  h.hideWindow = [](HWND w) { return RunBuiltins().hideWindow(w); };
  h.showWindow = [](HWND w) { return RunBuiltins().showWindow(w); };
  h.sendToActions = ToActions;
  h.yieldHoldsAll = YieldHoldsAll;
  h.helpContents = HelpContents;
  h.appRunning = AppRunning;
  WndSetRoutingHost(&h);
}

}  // namespace

void RunSetShellServices(const RunShellServices& s) {
  TakeRoutine(shell.endLineEdit, s.endLineEdit, kShellDefaults.endLineEdit);
  TakeRoutine(shell.pinHitTest, s.pinHitTest, kShellDefaults.pinHitTest);
  TakeRoutine(shell.notifyDesignOwner, s.notifyDesignOwner, kShellDefaults.notifyDesignOwner);
  TakeRoutine(shell.endSession, s.endSession, kShellDefaults.endSession);
  TakeRoutine(shell.deferredFocusCell, s.deferredFocusCell, kShellDefaults.deferredFocusCell);
  shell.tableOwnMessage = s.tableOwnMessage;
  TakeRoutine(shell.designWindowProc, s.designWindowProc, kShellDefaults.designWindowProc);
  TakeRoutine(shell.frameSysCommand, s.frameSysCommand, kShellDefaults.frameSysCommand);
  TakeRoutine(shell.registerModeless, s.registerModeless, kShellDefaults.registerModeless);
  TakeRoutine(shell.helpContents, s.helpContents, kShellDefaults.helpContents);
  TakeRoutine(shell.designEvent, s.designEvent, kShellDefaults.designEvent);
  TakeRoutine(shell.ddeWindowProc, s.ddeWindowProc, kShellDefaults.ddeWindowProc);
  TakeRoutine(shell.isClassEditorWindow, s.isClassEditorWindow, kShellDefaults.isClassEditorWindow);
  TakeRoutine(shell.showItem, s.showItem, kShellDefaults.showItem);
  TakeRoutine(shell.itemChanged, s.itemChanged, kShellDefaults.itemChanged);
  TakeRoutine(shell.selectionMoved, s.selectionMoved, kShellDefaults.selectionMoved);
  TakeRoutine(shell.chooseControlLibrary, s.chooseControlLibrary, kShellDefaults.chooseControlLibrary);
  TakeRoutine(shell.tabOrderEnded, s.tabOrderEnded, kShellDefaults.tabOrderEnded);
  TakeRoutine(shell.tableEdit, s.tableEdit, kShellDefaults.tableEdit);
  TakeRoutine(shell.designWindowDestroyed, s.designWindowDestroyed, kShellDefaults.designWindowDestroyed);
  TakeRoutine(shell.designWindowActivated, s.designWindowActivated, kShellDefaults.designWindowActivated);
  TakeRoutine(shell.designMenuInitPopup, s.designMenuInitPopup, kShellDefaults.designMenuInitPopup);
  TakeRoutine(shell.designMdiChildActivated, s.designMdiChildActivated, kShellDefaults.designMdiChildActivated);
}

// Installs the defaults on first use, so the table can be asked before the shell has registered
// anything. Once set, endLineEdit is never null again, and services already given are not
// overwritten.
const RunShellServices& RunShell() {
  if (!shell.endLineEdit) RunSetShellServices(RunShellServices{});
  return shell;
}

// The first argument is the slot number by which the window layer finds the routine, so a routine
// must have the signature of its slot. Several slots take small adapters from above, which fit a
// built-in or a shell service to that signature.
void RunRegisterHostCallbacks() {
  RunShell();
  WndSetHostCallback(0, RunHostPreFilter);
  WndSetHostCallback(1, WndPostFilterByType);
  WndSetHostCallback(2, RunHostMdiClientFilter);
  WndSetHostCallback(3, RunHostCreateObject);
  WndSetHostCallback(4, RunHostValidateField);
  // The adapter and not the shell's own routine, since the slot takes no boxShown and must answer
  // at once during a run.
  WndSetHostCallback(5, EndLineEdit);
  WndSetHostCallback(6, RunHostObjectChanged);
  WndSetHostCallback(7, RunHostFormChanged);
  WndSetHostCallback(9, RunHostColumnShiftClick);
  WndSetHostCallback(10, SendItemMessage);
  WndSetHostCallback(11, FormExtent);
  WndSetHostCallback(12, RunHostEditCommitted);
  WndSetHostCallback(14, RunHostEvent);
  WndSetHostCallback(15, RunHostGeometryChanged);
  WndSetHostCallback(16, RunHostPrintObject);
  WndSetHostCallback(17, LocalAllocProc);
  WndSetHostCallback(19, GlobalAllocProc);
  WndSetHostCallback(21, RunHostItemQuery);
  WndSetHostCallback(22, ItemIcon);
  WndSetHostCallback(24, RunHostDesignPermission);
  WndSetHostCallback(25, RunHostSetCursor);
  WndSetHostCallback(26, RunHostSelectionMoved);
  WndSetHostCallback(27, RunHostRowValidate);
  WndSetHostCallback(28, RunHostScrollExtent);
  WndSetHostCallback(30, RunHostTruncateText);
  WndSetHostCallback(31, DefaultPrinter);
  WndSetHostCallback(32, RunHostItemEvent);
  WndSetHostCallback(33, RunHostScrollRange);
  WndSetHostCallback(34, RunHostFormShown);
  WndSetHostCallback(36, RunHostOleClient);
  WndSetHostCallback(37, RunHostTabOrder);
  WndSetHostCallback(40, RunHostInputMask);
  WndSetHostCallback(41, RunHostControlMessage);
  WndSetHostCallback(42, RunHostDragDrop);
  WndSetHostCallback(38, WndHostFormCreate);
  WndSetHostCallback(39, RunHostToolQuery);
  WndSetHostCallback(43, OutlineOfWindow);
  WndSetHostCallback(44, WndOutlineTypeColours);
  WndSetHostCallback(45, WndOutlineTypeFont);
  WndSetHostCallback(47, QueryEndSession);
  // Routing is installed along with the slots, so a caller of this function alone has both.
  InstallRouting();
}

// Only the first three bitmaps are given out here. Any other index gives 0, as does a bitmap that
// was not loaded, so callers must expect 0.
HBITMAP RunHostCheckBitmap(int which) { return which >= 0 && which < 3 ? bitmaps[which] : 0; }

// Answers TRUE even when bitmaps fail to load. The callbacks come first, so the slots are filled
// before the hooks and window services are installed.
BOOL RunHostStartup(BOOL) {
  RunRegisterHostCallbacks();
  // The cell bitmaps are optional: a table without them paints no marks.
  for (int i = 0; i < 6; ++i)
    if (!bitmaps[i]) bitmaps[i] = LoadBitmap(tarn::ProgramInstance(), MAKEINTRESOURCE(kBitmapIds[i]));
  // The returned numbers are not kept: Windows gives the same number for the same name whenever it
  // is registered again.
  RegisterClipboardFormat("Vostrel:ColumnSettings");
  RegisterClipboardFormat("Vostrel:QueryDef");
  RegisterClipboardFormat("Native");
  // The engine keeps the live-window count of the windows the layer makes.
  WndRunHooks hooks = WndGetRunHooks();
  // The hooks are read, changed in two places and written back, so that those set by others stay
  // in force.
  hooks.topLevelCreated = RunHostTopLevelCreated;
  hooks.qryFreeColumnBlocks = RunFreeQueryColumnBlocks;
  WndSetRunHooks(&hooks);
  InstallWindowServices();
  return TRUE;
}

void RunHostShutdown() {
  // Clearing each handle lets a later start load the bitmaps again, and keeps RunHostCheckBitmap
  // from giving out a deleted one. Callbacks, hooks and services stay installed.
  for (HBITMAP& b : bitmaps) {
    if (b) DeleteObject(b);
    b = 0;
  }
}

BOOL RunWindowLayerStart(HINSTANCE) { return RunHostStartup(TRUE); }
void RunWindowLayerStop() { RunHostShutdown(); }
