// Menus inherited from classes (3141 when two bases give one).
#pragma once

#include "model/item.h"

// Every class and window made from classes whose own menu is empty takes
// it from at most one base; FALSE after the error at the item.
BOOL CmpCheckInheritedMenus();
// The menu record (data type 7) of an item with a Menu: empty when the
// menu is its own or it has none to take, else 6 bytes: the class that
// supplies the menu and, in the last word, that class's offset within the
// item's object (the run's base for the menu's actions).
BOOL CmpStoreMenuRecord(HITEM item);
constexpr WORD kCmpMenuRecordBytes = 6;
