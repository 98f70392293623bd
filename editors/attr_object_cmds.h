// The object entries of the attribute popups: the verbs of the item's OLE
// object copied in from the object manager's menu, the object commands
// (Insert Object, Paste, Paste Special, Paste From, Paste Link, a verb,
// Copy, Cut, Clear), the custom control and class DLL property editors,
// and which of these entries show greyed.
#pragma once

#include "editors/attr_menu_table.h"
#include "model/item.h"
#include "platform/user/user.h"

// Verb ids of the object manager's menu run from 0; a popup's verb entry
// is its row's id + the verb.
inline constexpr WORD kAttrVerbCount = 10;

// Fills the popup's verbs menu for the item's object and inserts its one
// entry into `menu` at `position` (-1: appended); TRUE when inserted.
BOOL AttrMenuInsertVerbs(HMENU menu, int position, WORD rowId);
// Runs an object command (kinds 13-21) on the popup's item.
void AttrMenuObjectCommand(BYTE kind, UINT id);
// The design-time editor of a custom control (kind 26) and the class DLL's
// property editor (27).
void AttrMenuCustomProperties();
void AttrMenuClassDllProperties();
// Whether "Properties..." can act for the item: a custom control with a
// design-time editor (a VBX one only with a design window), any other item
// with a Class DLL Name.
BOOL AttrMenuCanEditProperties(WORD outline, HITEM item);
// Whether the query table window item has at least one column.
BOOL AttrMenuHasQueryColumns(WORD outline, HITEM item);
// Whether a command entry of a row kind is drawn greyed for the popup's item.
BOOL AttrMenuKindGreyed(BYTE kind);
