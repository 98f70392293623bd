// Groups of item type codes that many parts test, as fixed tables.
#pragma once

#include "model/item.h"

BOOL ItemTypeIsFormLike(WORD type);
BOOL ItemTypeIsWindow(WORD type);
BOOL ItemTypeIsContainerOrToolBar(WORD type);
BOOL ItemTypeIsDataField(WORD type);
BOOL ItemTypeIsFormOrTable(WORD type);
BOOL ItemTypeIsMenu(WORD type);
BOOL ItemTypeIsNamedMenu(WORD type);
BOOL ItemTypeIsWindowsMenu(WORD type);
BOOL ItemTypeIsClassWindowDef(WORD type);
BOOL ItemTypeIsClassObjectDef(WORD type);
BOOL ItemTypeIsClassOrWindow(WORD type);
BOOL ItemTypeIsTableLike(WORD type);
BOOL ItemTypeIsChildTable(WORD type);
BOOL ItemTypeIsTopWindow(WORD type);
BOOL ItemTypeIsFormTableOrMdi(WORD type);
BOOL ItemTypeIsFormTableOrMdi2(WORD type);
BOOL ItemTypeIsFormKind(WORD type);
BOOL ItemTypeIsTableOrItsClass(WORD type);
BOOL ItemTypeIsWindowObjectKind(WORD type);
BOOL ItemTypeIsFormDialogOrToolBar(WORD type);
BOOL ItemTypeIsTopLevelWindow(WORD type);
BOOL ItemTypeIsQuery(WORD type);
BOOL ItemTypeIsGroupOrLabel(WORD type);
BOOL ItemTypeHasSourceName(HITEM item);
// Window objects that FormContents or TableContents may hold; the class
// form maps a class definition to its object type first.
BOOL ItemTypeIsContentsObject(WORD type);
BOOL ItemTypeIsContentsObjectOfClass(WORD type);
BOOL ItemTypeIsContainerWindow(WORD type);
BOOL ItemTypeIsTopWindowOrClass(WORD type);
BOOL ItemTypeIsDefaultClassEntry(WORD type);
BOOL ItemTypeIsObjFunction(WORD type);
BOOL ItemTypeIsToolBar(WORD type);
BOOL ItemTypeIsStruct(WORD type);

// A class definition type as the object type it defines; any other type
// as itself.
WORD ItemTypeObjectOf(WORD type);
// VantorChildTable as ChildTable, VantorTableWindow as TableWindow.
WORD ItemTypeNormalizeWindow(WORD type);
// The contents section of a window type: TableContents for table types,
// MDIContents for MDIWindow, FormContents for all others.
WORD ItemContentsTypeFor(WORD type);
// The parent's type is one of the display-defaults sections.
BOOL ItemParentInDefaultsSet(HITEM item);
// Offset of the format index in a data window's property block.
WORD ItemFormatIndexOffset(WORD propType);
