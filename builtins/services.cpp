#include "builtins/services.h"

#include "compiler/compile_scopes.h"
#include "compiler/item_scope.h"
#include "compiler/symbol_table.h"
#include "model/catch_frame.h"
#include "model/run_state.h"
#include "platform/user/user_constants.h"

namespace {
LibShellServices shell;
LibWindowServices windowLayer;
}  // namespace

// The whole table is replaced, so an entry left null in the new one returns to its fallback.
void LibSetShellServices(const LibShellServices& services) { shell = services; }
void LibSetWindowServices(const LibWindowServices& services) { windowLayer = services; }

LRESULT LibTranslateMessage(MSG* msg) {
  if (shell.translateMessage) return shell.translateMessage(msg);
  TranslateMessage(msg);
  return DispatchMessage(msg);
}

BOOL LibPeekMessageWait(BOOL wait) {
  if (shell.peekMessageWait) return shell.peekMessageWait(wait);
  MSG msg;
  // The message stays in the queue for the caller to fetch; TRUE only tells that one is there.
  if (PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE | PM_NOYIELD)) return TRUE;
  if (!wait) return FALSE;
  WaitMessage();
  // Looks again after the wait, because waking up does not prove that a message can be had.
  return PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE | PM_NOYIELD);
}

// Without the main loop nobody would hand a windowless post to the actions.
BOOL LibPostToAppActions(UINT message, WPARAM wParam, LPARAM lParam) {
  return shell.postToAppActions ? shell.postToAppActions(message, wParam, lParam) : FALSE;
}

HLOCAL LibDisableAppWindows(HWND except, int mode, HLOCAL list) {
  return shell.disableAppWindows ? shell.disableAppWindows(except, mode, list) : 0;
}

// The fallback here is 0xFFFF and not 0, unlike the other handle wrappers.
HWND LibOutlineFrame() { return shell.outlineFrame ? shell.outlineFrame() : static_cast<HWND>(0xFFFF); }
HWND LibMdiClient() { return shell.mdiClient ? shell.mdiClient() : 0; }
HACCEL LibOutlineAccelerators() { return shell.outlineAccelerators ? shell.outlineAccelerators() : 0; }
BOOL LibSlowAnimate() { return shell.slowAnimate ? shell.slowAnimate() : FALSE; }
BOOL LibQuietStart() { return shell.quietStart ? shell.quietStart() : FALSE; }

HWND LibCreateItemWindow(HITEM tmpl, HWND parent, const void* params) {
  return windowLayer.createWindow ? windowLayer.createWindow(tmpl, parent, params) : 0;
}

BOOL LibGetTemplateInfo(HITEM tmpl, LibTemplateInfo* info) {
  *info = LibTemplateInfo{};
  return windowLayer.templateInfo ? windowLayer.templateInfo(tmpl, info) : FALSE;
}

BOOL LibIsMdiWindow(HWND window) { return windowLayer.isMdiWindow ? windowLayer.isMdiWindow(window) : FALSE; }
BOOL LibIsItemWindow(HWND window) { return windowLayer.isItemWindow ? windowLayer.isItemWindow(window) : FALSE; }
BOOL LibTableFocus(HWND table, LONG* row, HWND* column) {
  return windowLayer.tableFocus ? windowLayer.tableFocus(table, row, column) : FALSE;
}

BOOL LibTableAnyRows(HWND table, LONG on, LONG off) {
  return windowLayer.tableAnyRows ? windowLayer.tableAnyRows(table, on, off) : FALSE;
}
// The compiler's lookup in the scope of the running statement: the item
// that declares the name (the template info tells whether it is a window).
HITEM LibLookupTemplate(LPCSTR name) {
  if (windowLayer.lookupTemplate) return windowLayer.lookupTemplate(name);
  if (!name || !*name) return 0;
  SymbolInfo s;
  BOOL found = FALSE;
  // A throw during the lookup ends here and leaves found FALSE, so the caller gets 0 as for an
  // unknown name.
  RunGuarded([&] {
    CmpEnterItemScope(RunState.currentStatement);
    found = CmpSearchScopeChain(name, &s, nullptr);
  });
  // Built-ins and constants are found by name too but count as no template. The symbol is read
  // only when found is TRUE, since it is not filled otherwise.
  return found && !(s.flags & (kSymBuiltin | kSymConstant | kSymSystemConstant)) ? s.item : 0;
}
