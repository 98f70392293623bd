/*
 * Walks the application's outline and declares its names scope by scope, from constants and other
 * globals through functions and classes to the top windows. Containers push a scope, declare their
 * sections in it and pop it again. The symbol class travels in the global cmpDeclareClass, which
 * CmpDeclareItem reads. The first failure is recorded in the walk, and every level then returns
 * FALSE.
 */
#include "platform/kernel/msgbox.h"
#include "compiler/declaration_walk.h"

#include "compiler/compile_scopes.h"
#include "compiler/outline_sections.h"
#include "compiler/symbol_table.h"
#include "model/item_class.h"
#include "model/item_nav.h"
#include "model/status_box_hooks.h"

namespace {

constexpr WORD kConstants = 52, kSystemConstants = 208, kUserConstants = 222, kVariables = 223,
               kResources = 406, kExtFunctions = 81, kIntFunctions = 134, kIntFunName = 135, kIntLocals = 136,
               kIntParameters = 137, kStaticVars = 281, kClassDefines = 244, kInstanceVars = 265,
               kClassFunctions = 279, kClassVars = 280, kWindowFunctions = 278, kFormVariables = 118,
               kWindowParameters = 401, kToolBar = 270, kFormContents = 114, kTableContents = 211,
               kMdiContents = 157;

// State of one walk: the item and error id of the failure that stopped it, both zero while all
// goes well.
struct Walk {
  HITEM failed = 0;
  UINT error = 0;

  BOOL Declare(HITEM item) {
    UINT id = 0;
    if (CmpDeclareItem(item, &id)) return TRUE;
    failed = item;
    error = id;
    return FALSE;
  }
  // Declares the item in the symbol class given.
  BOOL DeclareAs(HITEM item, BYTE cls) {
    // The class is restored on failure as well, so the caller's own setting survives a nested
    // declaration.
    BYTE saved = cmpDeclareClass;
    cmpDeclareClass = cls;
    BOOL ok = Declare(item);
    cmpDeclareClass = saved;
    return ok;
  }
  BOOL Cancelled(HITEM item) {
    if (ModelStatusBoxPump() != IDCANCEL) return FALSE;
    failed = item;
    // The item is set but the id stays 0, which is how a cancel differs from a declaration error.
    error = 0;
    return TRUE;
  }
  // Every real child of a section, in the class in force.
  BOOL List(HITEM section, BYTE cls) {
    // A section that the item does not have is an empty list, not a failure.
    if (!section) return TRUE;
    BYTE saved = cmpDeclareClass;
    cmpDeclareClass = cls;
    BOOL ok = TRUE;
    for (HITEM c = ItemFirstRealChild(section); c && ok; c = ItemNextRealSibling(c)) ok = Declare(c);
    cmpDeclareClass = saved;
    return ok;
  }
  // A function: its own name, then its scope.
  BOOL Function(HITEM f, BYTE cls) {
    if (Cancelled(f)) return FALSE;
    // The name is declared before the push, so it belongs to the enclosing scope, while parameters
    // and locals go into the function's own.
    if (!DeclareAs(f, cls)) return FALSE;
    CmpPushScope(f);
    // Static variables carry the global symbol class but are still entered in the function's
    // scope. The first failing list skips the others, and the scope is popped either way.
    BOOL ok = List(CmpChildOfType(f, kIntParameters), kSymParameter) && List(CmpChildOfType(f, kIntLocals), kSymLocal) &&
         List(CmpChildOfType(f, kStaticVars), kSymGlobal);
    CmpPopScope();
    return ok;
  }
  BOOL Functions(HITEM section, BYTE cls) {
    // Children of other types are passed over without an error.
    for (HITEM f = ItemFirstRealChild(section); f; f = ItemNextRealSibling(f))
      if (ItemGetType(f) == kIntFunName && !Function(f, cls)) return FALSE;
    return TRUE;
  }
  // The objects of a container; a child table is a window scope of its own.
  BOOL Objects(HITEM container, BYTE cls) {
    WORD t = ItemGetType(container);
    // Types 2, 3, 248 and 249 keep their objects under table contents, 19 and 288 under MDI
    // contents, and the rest under form contents.
    HITEM contents = CmpChildOfType(container, t == 2 || t == 3 || t == 248 || t == 249 ? kTableContents
                                                 : t == 19 || t == 288                  ? kMdiContents
                                                                                         : kFormContents);
    for (HITEM c = ItemFirstRealChild(contents); c; c = ItemNextRealSibling(c)) {
      if (!DeclareAs(c, cls)) return FALSE;
      WORD ct = ItemGetType(c);
      // The child table's name is already in the container's scope; what it holds goes into a
      // nested scope as window symbols, even when the container is a class and cls is
      // kSymInstance.
      if (ct == 3 && !Window(c, kSymWindow)) return FALSE;
    }
    return TRUE;
  }
  BOOL ToolBar(HITEM window) {
    HITEM bar = CmpChildOfType(window, kToolBar);
    if (!bar) return TRUE;
    HITEM contents = CmpChildOfType(bar, kFormContents);
    // A bar without a contents section holds its children directly. No scope is pushed, so they
    // join the names of the window or class around the bar.
    return List(contents ? contents : bar, kSymToolBarChild);
  }
  // A form, dialog or table window (cls 3), or a child table inside one.
  BOOL Window(HITEM w, BYTE cls) {
    // The cancel is tested before the push, so leaving here keeps pushes and pops balanced.
    if (Cancelled(w)) return FALSE;
    CmpPushScope(w);
    BOOL ok = Functions(CmpChildOfType(w, kWindowFunctions), cls) && List(CmpChildOfType(w, kFormVariables), cls) &&
              Objects(w, cls) && ToolBar(w) && List(CmpChildOfType(w, kWindowParameters), kSymWindowParameter);
    CmpPopScope();
    return ok;
  }
  BOOL Mdi(HITEM w) {
    if (Cancelled(w)) return FALSE;
    CmpPushScope(w);
    BOOL ok = Functions(CmpChildOfType(w, kWindowFunctions), kSymMdiVariable) &&
              List(CmpChildOfType(w, kFormVariables), kSymMdiVariable) &&
              List(CmpChildOfType(w, kWindowParameters), kSymWindowParameter) && ToolBar(w);
    for (HITEM c = ItemFirstRealChild(CmpChildOfType(w, kMdiContents)); ok && c; c = ItemNextRealSibling(c)) {
      // The child's name goes into the MDI window's scope first. Window then opens a scope inside
      // it, so that the child's own names stay apart from those of its siblings.
      ok = DeclareAs(c, kSymMdiChild);
      if (ok && CmpIsTopWindowType(ItemGetType(c))) ok = Window(c, kSymWindow);
    }
    CmpPopScope();
    return ok;
  }
  BOOL Class(HITEM cls) {
    if (!CmpIsClassDefType(ItemGetType(cls))) return TRUE;  // the default classes
    if (Cancelled(cls)) return FALSE;
    // The class name is global, and inside the class scope instance variables, functions and
    // objects are kSymInstance, while class variables are kSymGlobal.
    if (!DeclareAs(cls, kSymGlobal)) return FALSE;
    CmpPushScope(cls);
    BOOL ok = List(CmpChildOfType(cls, kInstanceVars), kSymInstance) &&
         Functions(CmpChildOfType(cls, kClassFunctions), kSymInstance) && Objects(cls, kSymInstance) &&
         ToolBar(cls) && List(CmpChildOfType(cls, kClassVars), kSymGlobal);
    CmpPopScope();
    return ok;
  }
};

}  // namespace

// On success both outputs are zero. After a cancel the error is also 0, so callers must go by the
// return value.
BOOL CmpDeclareApplication(HITEM* failedItem, UINT* error) {
  Walk w;
  CmpResetScopes();
  cmpDeclareClass = kSymGlobal;
  BOOL ok = TRUE;
  HITEM constants = CmpGlobalSection(kConstants);
  // While this is set, CmpDeclareItem refuses a variable item without text instead of skipping it.
  // It is cleared whether or not the lists succeed, so it cannot leak into the ordinary variables.
  cmpDeclaringConstants = TRUE;
  ok = w.List(CmpChildOfType(constants, kSystemConstants), kSymGlobal) &&
       w.List(CmpChildOfType(constants, kUserConstants), kSymGlobal);
  cmpDeclaringConstants = FALSE;
  ok = ok && w.List(CmpGlobalSection(kVariables), kSymGlobal) && w.List(CmpGlobalSection(kResources), kSymGlobal);
  // The library itself is not declared, only its children, and those enter the global scope.
  for (HITEM lib = ItemFirstRealChild(CmpGlobalSection(kExtFunctions)); ok && lib; lib = ItemNextRealSibling(lib))
    ok = w.List(lib, kSymGlobal);
  ok = ok && w.Functions(CmpGlobalSection(kIntFunctions), kSymGlobal);
  for (HITEM c = ItemFirstRealChild(CmpGlobalSection(kClassDefines)); ok && c; c = ItemNextRealSibling(c))
    ok = w.Class(c);
  ok = ok && CmpForEachTopWindow([&](HITEM win) {
         // Declare uses the class in force, so it is set to global for the window's own name
         // before the window's contents are walked.
         cmpDeclareClass = kSymGlobal;
         if (!w.Declare(win)) return FALSE;
         return ItemGetType(win) == 19 ? w.Mdi(win) : w.Window(win, kSymWindow);
       });
  cmpDeclareClass = kSymGlobal;
  *failedItem = w.failed;
  *error = w.error;
  return ok;
}
