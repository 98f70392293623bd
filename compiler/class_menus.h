// Menus inherited from classes (3141 when two bases give one).
#pragma once

#include "model/item.h"

// Every class and window made from classes whose own menu is empty takes
// it from at most one base; FALSE after the error at the item.
BOOL CmpCheckInheritedMenus();
