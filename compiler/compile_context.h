// The items a statement is compiled in: its class, object, top-level and
// MDI window, set by the compile driver around each statement, and the
// application's design options that change how references compile.
// (A least form: the compile driver's state replaces the storage.)
#pragma once

#include "model/item.h"

extern HITEM cmpCurrentClass;
extern HITEM cmpCurrentObject;
extern HITEM cmpCurrentWindow;
extern HITEM cmpCurrentMdiWindow;
// TRUE while an expression is compiled inside the running application.
extern BOOL cmpCompilingAtRunTime;
void CmpClearContextItems();

// Design options (item types under the application's DesignOptions).
constexpr WORD kQualifyExtReferences = 186;
constexpr WORD kNoMultipleInstances = 263;
constexpr WORD kDoRuntimeExtVarChecks = 264;
constexpr WORD kUse40ScopeRules = 439;
// TRUE when the option's item says Yes.
BOOL CmpDesignOption(WORD optionType);
