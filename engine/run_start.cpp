#include "engine/run_start.h"

#include <cfenv>
#include <cstring>
#include <set>

#include "engine/upper_routines.h"
#include "compiler/compile_scopes.h"
#include "compiler/compile_support.h"
#include "compiler/compiler.h"
#include "compiler/stored_symbols.h"
#include "compiler/symbol_table.h"
#include "engine/arrays.h"
#include "engine/debug_state.h"
#include "engine/dispatch.h"
#include "engine/engine.h"
#include "engine/ext_libs.h"
#include "engine/fatal_error.h"
#include "engine/handler_services.h"
#include "engine/registers.h"
#include "engine/call_services.h"
#include "engine/run_globals.h"
#include "model/run_state.h"
#include "engine/tools_library.h"
#include "model/data_records.h"
#include "model/formats.h"
#include "model/item_find.h"
#include "model/item_nav.h"
#include "model/outline.h"
#include "model/outline_header.h"
#include "model/string_handles.h"
#include "model/type_info.h"
#include "platform/kernel/bytes.h"
#include "platform/kernel/far_address.h"
#include "platform/kernel/module.h"
#include "platform/rtsupport/rtsupport.h"
#include "windows/fed_validating.h"
#include "windows/vbx_controls.h"

namespace {

RunFrameHooks frame;
RunCloseFilesFn closeFiles = nullptr;
constexpr int kPathInHeader = ohdr::OpenFileRecord + 8;

// The run-time support library, by ordinal.
void NotifyRtSupport(int ordinal, LPARAM value) {
  HMODULE m = GetModuleHandle("TQRUN41");
  if (!m) return;
  FARPROC p = GetProcAddress(m, MAKEINTRESOURCE(ordinal));
  if (!p) return;
  void* entry = reinterpret_cast<void*>(p);
  if (ordinal == TQ_ORD_APPSTARTED) reinterpret_cast<void (*)(BOOL)>(entry)(static_cast<BOOL>(value));
  else reinterpret_cast<void (*)(LPCSTR)>(entry)(reinterpret_cast<LPCSTR>(value));
}

BOOL IsAutoCreateType(WORD t) {
  return t == itype::FormWindow || t == itype::TableWindow || t == itype::MDIWindow || t == itype::VantorTableWindow;
}

BOOL IsTopLevelTemplate(WORD t) { return IsAutoCreateType(t) || t == itype::DialogBox; }

HITEM ApplicationItem() { return ItemFindByTypePath(0, itype::Application); }

// The place of a global system variable of the kind, checked against
// the globals block.
BOOL GlobalPlace(LPCSTR name, BYTE kind, WORD bytes, WORD* offset) {
  SymbolInfo s;
  if (!RunRegs.globals || !CmpLookupName(name, &s) || s.valueKind != kind || s.value + bytes > RunGlobalsSize) return FALSE;
  *offset = static_cast<WORD>(s.value);
  return TRUE;
}

void StoreGlobalNumber(LPCSTR name, LONG value) {
  WORD offset = 0;
  if (!GlobalPlace(name, 1, 13, &offset)) return;
  if (BYTE* p = static_cast<BYTE*>(FarResolve(FarAdd(RunRegs.globals, offset), 13)))
    Tools().fromLong(reinterpret_cast<NUMBER*>(p), value);
}

void FillArguments() {
  StoreGlobalNumber("SqlResultSet", 1);
  int n = frame.appArgCount && frame.appArg ? frame.appArgCount() : 0;
  StoreGlobalNumber("nArgCount", n);
  WORD array = 0;
  if (!GlobalPlace("strArgArray", 2, 2, &array)) return;
  for (int i = 0; i < (n ? n : 1); ++i) {
    LPCSTR text = n ? frame.appArg(i) : "";
    DWORD len = static_cast<DWORD>(std::strlen(text)) + 1;
    HSTRING h = HstrCreate(len);
    if (h) HstrAssign(h, text, len);
    // The element takes a reference of its own; this one is held only
    // across the store.
    HstrAddRef(h);
    RunSetGlobalStringElement(TRUE, h, i, array);
    HstrRelease(h);
  }
}

void CreateAutoWindows() {
  BYTE* hdr = OutlCurrentHeader();
  if (hdr && (hdr[ohdr::Flags] & kStoredWindowListFlag)) {
    for (HITEM item : RunStoredWindowList()) {
      if (RunState.stopRequested) return;
      if (RunCanAutoCreate(item)) RunBuiltins().createWindow(item, 0, nullptr);
    }
    return;
  }
  for (HITEM item = ItemFirstRealChild(ApplicationItem()); item; item = ItemNextRealSibling(item)) {
    if (RunState.stopRequested) return;
    if (!IsAutoCreateType(ItemGetType(item))) continue;
    if (!ItemFindChildOfType(item, itype::AutoCreate, FALSE) || ItemGetListValue(item, itype::AutoCreate) != 1) continue;
    if (!RunCanAutoCreate(item)) return;
    RunBuiltins().createWindow(item, 0, nullptr);
  }
}

void FailStart(HCURSOR previous) {
  RunLoadLibraries(FALSE, 0);
  ArrFreeAll();
  RunFreeGlobals();
  if (closeFiles) closeFiles();
  if (frame.createDesignWindows) frame.createDesignWindows();
  if (previous) SetCursor(previous);
  if (frame.mainFrame)
    if (HWND f = frame.mainFrame()) SetFocus(f);
}

}  // namespace

void RunSetFrameHooks(const RunFrameHooks& hooks) { frame = hooks; }
void RunSetFileCloser(RunCloseFilesFn closeAll) { closeFiles = closeAll; }

std::vector<HITEM> RunStoredWindowList() {
  std::vector<HITEM> out;
  BYTE* hdr = OutlCurrentHeader();
  if (!hdr) return out;
  HFILE f = static_cast<HFILE>(tarn::get16(hdr + ohdr::FileHandle));
  HITEM app = ApplicationItem();
  std::set<HITEM> seen;
  if (!RunFiles().nextImageItem) return out;
  LONG pos = 0;
  // The list comes from the file: only distinct top-level window items of
  // this outline are taken, and the walk ends where the list stops making
  // sense.
  while (HITEM item = RunFiles().nextImageItem(f, &pos)) {
    if (!ItemPtr(item) || ItemParent(item) != app || !IsTopLevelTemplate(ItemGetType(item))) break;
    if (!seen.insert(item).second) break;
    out.push_back(item);
  }
  return out;
}

BOOL RunCanAutoCreate(HITEM item) {
  HITEM params = ItemFindChildOfType(item, itype::WindowParameters, FALSE);
  if (params && ItemFirstRealChild(params)) {
    RunFatalError(kErrAutoCreateParams, TRUE);
    return FALSE;
  }
  return TRUE;
}

BOOL RunApplication(WORD* work) {
  HCURSOR previous = frame.setWaitCursor ? frame.setWaitCursor() : 0;
  RunState.stopRequested = FALSE;
  RunState.halted = FALSE;
  DbgResetForRun();
  FedResetValidateStack();
  BYTE* hdr = OutlCurrentHeader();
  if (!hdr) return FALSE;
  // An edit keeps the declarations valid (0x01) and clears only the bit
  // that says the code was compiled from the outline as it is (0x02).
  BOOL current = (hdr[ohdr::Flags] & ohdr::fStringsAttached) != 0;
  if (frame.destroyDesignWindows) frame.destroyDesignWindows();
  // Current code still needs its stored symbol table for the lookups of
  // the start; a table that cannot be read is made again by a compile.
  if (current && !CmpLoadStoredSymbols()) current = FALSE;
  if (!current && !CmpCompileApplication(work)) {
    FailStart(previous);
    return FALSE;
  }
  if (frame.refreshActiveView) frame.refreshActiveView();
  // The compile's working storage (the stored variable list it built is
  // the outline's now) is not kept through the run.
  CmpClearConstantArea();
  HstrFlush();
  // The compile binds the system variables when it ran; binding again
  // costs five lookups and keeps the places right in either case.
  if (!RunCreateGlobals() || !RunBindSystemVars() || !RunLoadLibraries(TRUE, 0)) {
    FailStart(previous);
    return FALSE;
  }
  if (frame.showUserMode) frame.showUserMode(TRUE);
  RunBuiltins().printDefaults();
  RunBuiltins().yieldEnable(TRUE);
  RunDesigner().resetSelection();
  runEnterToTab = FALSE;
  RunStartApplication();
  if (frame.destroyToolWindows) frame.destroyToolWindows();
  if (previous) SetCursor(previous);
  return TRUE;
}

BOOL RunStartApplication() {
  std::feclearexcept(FE_ALL_EXCEPT);
  RunState.running = TRUE;
  RunMessageDepth = 0;
  BYTE* hdr = OutlCurrentHeader();
  NotifyRtSupport(TQ_ORD_APPPATH, reinterpret_cast<LPARAM>(hdr ? reinterpret_cast<LPCSTR>(hdr + kPathInHeader) : ""));
  OutlFormatPoolStart();
  FillArguments();
  RunBuiltins().waitCursor(FALSE);
  // The start's own unwinding (a stop or fatal error in the startup
  // actions) ends here; the main loop then ends the run.
  RunGuarded([] { RunSendToActions(0, TVM_AppStartup, 0, 0); });
  // Controls loaded from here on report the declared events under their atoms.
  VbxRegisterEventAtoms();
  NotifyRtSupport(TQ_ORD_APPSTARTED, 1);
  if (!RunState.stopRequested) RunGuarded([] { CreateAutoWindows(); });
  return TRUE;
}

void RunStopApplication() {
  if (!RunState.running) return;
  // The debugger's window goes with the application's.
  if (dbgDebugDialog && IsWindow(dbgDebugDialog)) DestroyWindow(dbgDebugDialog);
  RunBuiltins().yieldEnable(FALSE);
  if (!RunState.halted) RunGuarded([] { RunSendToActions(0, TVM_AppExit, 0, 0); });
  RunLoadLibraries(FALSE, 0);
  ArrFreeAll();
  RunFreeGlobals();
  if (closeFiles) closeFiles();
  NotifyRtSupport(TQ_ORD_APPSTARTED, 0);
  NotifyRtSupport(TQ_ORD_APPPATH, 0);
  RunState.running = FALSE;
  OutlFormatPoolEnd();
  // SQL handles the application left open are closed with its run.
  RunData().closeAll();
  runEnterToTab = FALSE;
  RunKeepFieldMask = FALSE;
  if (frame.showUserMode) frame.showUserMode(FALSE);
  if (frame.createDesignWindows) frame.createDesignWindows();
  if (frame.mainFrame)
    if (HWND f = frame.mainFrame()) EnableWindow(f, TRUE);
}
