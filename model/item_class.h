// Classification of items and the items that enclose them. Predicates
// answer FALSE for a null handle, finders 0 when nothing qualifies.
// Self-or-up finders test the item first, then its ancestors; those with an
// includeSelf argument start at the parent when it is FALSE.
#pragma once

#include "model/item.h"

BOOL ItemIsCommentLike(HITEM h);
BOOL ItemIsInsideComment(HITEM h);
BOOL ItemIsChildTable(HITEM h);
BOOL ItemIsQueryTable(HITEM h);
BOOL ItemColumnTableIsQuery(HWND hwnd);
BOOL ItemIsWindowItem(HITEM h);
BOOL ItemIsContainerWindow(HITEM h);
BOOL ItemOwnsPropertyRecord(HITEM h);
BOOL ItemTypeHasCode(HITEM h);
BOOL ItemIsScope(HITEM h);
HITEM ItemEnclosingScope(HITEM h, BOOL includeSelf);
BOOL ItemIsTopWindowObject(HITEM h);
HITEM ItemEnclosingTopWindow(HITEM h);
BOOL ItemIsClassDef(HITEM h);
BOOL ItemIsToolBarInClass(HITEM h);
BOOL ItemIsToolBarOfClass(HITEM h);
BOOL ItemIsTopWindowOrClass(HITEM h);
BOOL ItemIsObjectOrObjFunction(HITEM h);
WORD ItemWindowType(HITEM h);
WORD ItemWindowObjectType(HWND hwnd);
HITEM ItemEnclosingTable(HITEM h);
HITEM ItemEnclosingClassDef(HITEM h);
HITEM ItemEnclosingClassRef(HITEM h);
HITEM ItemEnclosingClassItem(HITEM h);
HITEM ItemEnclosingMdiWindow(HITEM h);
// The item is an MDI window or lies inside one.
BOOL ItemIsInsideMdiWindow(HITEM h);
BOOL ItemIsMdiWindowKind(HITEM h);
HITEM ItemEnclosingMdiWindowKind(HITEM h);
HITEM ItemEnclosingWindowItem(HITEM h, BOOL includeSelf);
BOOL ItemIsFormLikeOrMdi(HITEM h);
BOOL ItemIsTopWindowOrMdi(HITEM h);
HITEM ItemEnclosingFormLikeOrMdi(HITEM h, BOOL includeSelf);
HITEM ItemEnclosingFormLike(HITEM h, BOOL includeSelf);
HITEM ItemOutermostFormLike(HITEM h, BOOL includeSelf);
BOOL ItemIsTopWindow(HITEM h);
BOOL ItemIsMdiChildWindow(HITEM h);
BOOL ItemHasEnclosingClassDef(HITEM h);
BOOL ItemIsWindowClassDef(HITEM h);
BOOL ItemIsContentsObjectOfClass(HITEM h);
BOOL ItemIsClassItem(HITEM h);
BOOL ItemIsClassWindowItem(HITEM h);
BOOL ItemIsObjFunctionParam(HITEM h);
BOOL ItemIsStructType(HITEM h);
LPCSTR ItemTypeKeywordText(WORD type);
BOOL ItemTypeMatchesOrClassFunction(WORD a, WORD b);
BOOL ItemTypeAcceptsObjects(WORD type);

// Editing permissions.
BOOL ItemCanAddChild(HITEM h, WORD childType, BOOL withFixed);
BOOL ItemTypeCanAddChild(WORD parentType, WORD childType, BOOL withFixed);
BOOL ItemCanInsertAfter(HITEM h);
BOOL ItemIsInsertableChild(HITEM h);
