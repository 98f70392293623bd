// Where the compile phases find their items: the sections of the
// application outline and the kinds of items they walk.
#pragma once

#include <string>

#include "model/item.h"

// Application (the root's first child), and a section under it or under
// Global Declarations; 0 when missing.
HITEM CmpApplicationItem();
HITEM CmpChildOfType(HITEM parent, WORD type);
HITEM CmpGlobalSection(WORD type);
// The Global Declarations section of the type, made at its fixed place
// (with Global Declarations itself) when the application lacks it; 0 when
// it cannot be made.
HITEM CmpMakeGlobalSection(WORD type);
// The item's value text (the text after its keyword).
std::string CmpItemText(HITEM item);

// Form, table, dialog, query table and MDI windows at the outline's top.
BOOL CmpIsTopWindowType(WORD type);
// Types whose children the window layer makes windows of.
BOOL CmpIsFormKind(WORD type);
BOOL CmpIsClassDefType(WORD type);

// fn(item) for every top-level window in outline order (MDI windows too,
// when mdi is set; only them when onlyMdi is set); stops at FALSE.
template <class F>
BOOL CmpForEachTopWindow(F fn, BOOL withMdi = TRUE);

// Yes/No design option under Application / Design-time Settings.
BOOL CmpDesignOptionYes(WORD optionType);

#include "model/item_nav.h"
template <class F>
BOOL CmpForEachTopWindow(F fn, BOOL withMdi) {
  for (HITEM c = ItemFirstRealChild(CmpApplicationItem()); c; c = ItemNextRealSibling(c)) {
    WORD t = ItemGetType(c);
    if (!CmpIsTopWindowType(t) || (t == 19 && !withMdi)) continue;
    if (!fn(c)) return FALSE;
  }
  return TRUE;
}
