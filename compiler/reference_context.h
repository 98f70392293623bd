// Where a resolved name and the statement that uses it live: the windows,
// classes and objects around the reference and how they relate. Also the
// services the reference and call checkers share: call names, window
// handles of references, folded constants, function-reference constants.
#pragma once

#include "model/item.h"

struct RefContext {
  HITEM ownerWindow = 0;        // P
  HITEM topWindow = 0;          // S
  HITEM topMdiWindow = 0;       // S's MDI window
  HITEM object = 0;             // O, the symbol's object
  HITEM ownerClass = 0;
  HITEM currentObject = 0;
  HITEM currentWindow = 0;
  HITEM currentClass = 0;
  HITEM currentMdiWindow = 0;
  HITEM statementWindow = 0;
  HITEM objectClass = 0;        // the class of the current object
  HITEM classEnclosedItem = 0;
  HITEM lastQualifierItem = 0;  // the outermost qualifier's
  HITEM firstQualifierItem = 0; // the innermost qualifier's
  HITEM objectFunctionQualifier = 0;
  BYTE objectFunctionClass = 0;
  WORD handleQualifier = 0;     // W: the window-handle expression node
  BOOL derivationTested = FALSE;
  BOOL classAfterHandle = FALSE;
  BOOL topBelowOwner = FALSE;   // S lies below P
  BOOL ownerBelowTop = FALSE;   // P lies below S
  BOOL ownerReplaced = FALSE;   // P became S
  BOOL currentWindowIsClassChild = FALSE;
  BOOL topIsMdi = FALSE;
  BOOL firstQualifierGlobal = FALSE;
  BOOL firstQualifierIsClass = FALSE;
  BOOL lastQualifierIsObjectFunction = FALSE;
  BOOL symbolInClass = FALSE;
  BOOL instanceVariable = FALSE; // a class member reached without an object
  BOOL ownerFromCurrentWindow = FALSE;
  BYTE lastQualifierClass = 0;
  WORD qualifierOffsets = 0;
  WORD lastQualifierType = 0;
  int qualifierCount = 0;
};

// Fills the context of a resolved name node; 3129, 3131, 3133 and 3212
// when a class-qualified reference does not fit where it is used.
void CmpRefContext(WORD nameNode, RefContext* context);
// The first window-handle expression in the reference's chain, or 0.
WORD CmpHandleQualifier(WORD nameNode);
BOOL CmpCheckDerivation(WORD node, HITEM cls, HITEM base, BOOL currentObjectForm);
// The base's instance offset within the class, 0 when it is the class or
// none of its bases.
WORD CmpBaseOffsetIn(HITEM cls, HITEM base);
// FALSE when the two items are in the same top-level window, or the
// first's window (or its class) is or derives from the second's class.
BOOL CmpWindowsUnrelated(HITEM a, HITEM b);

// Resolves the called name of a call node into its function: internal,
// external or built-in (3112, 3165-3168).
void CmpResolveCallName(WORD callNode);
// A reference turned into its window handle (3015 when it has none).
WORD CmpToWindowHandle(WORD node);
// A literal with the constant's value; 0 when a user constant has no value
// yet.
WORD CmpFoldConstant(WORD node, const struct SymbolInfo& symbol);
// The 5-byte internal function reference of a call.
WORD CmpNewFunctionRef(WORD callNode);
// The element's array name resolved (3105 when it is no array); its
// symbol part is copied into the element node.
WORD CmpArrayElementSymbol(WORD elementNode);
// Checks the parsed tree in the compile buffer (its handle) and rewrites
// its root; errors are thrown on.
HGLOBAL CmpEvaluateExpression(HGLOBAL tree, BYTE* valueKind, BOOL wantBoolean);
// The value kind and long-string flag of a checked tree's root.
int CmpRootValueInfo(HGLOBAL tree, BYTE* valueKind, BOOL* longString);
