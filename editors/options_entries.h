// The entries the Options Box lists, built apart from its window so that
// the grammar walk and the name walk stay plain: a text (the part before a
// tab is what is inserted), the entry's code and its description.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "model/item.h"

struct OptEntry {
  std::string text;
  WORD code = 0;
  std::string description;
};
using OptEntries = std::vector<OptEntry>;

// The kinds that may be added beside (left) or below (right) the one
// marked item; empty with no or several marked items or an owner that may
// not be edited. The UDV struct names come in through a walk: an entry of
// code kOptEntryUdvNames stands where they go.
OptEntries OptAddableEntries(BOOL left);
constexpr WORD kOptEntryUdvNames = 0x0FFF;
// The walk of the named UDV structs: each is reported until a report
// answers FALSE.
using OptItemReport = BOOL (*)(HITEM item, LPARAM data);
void OptWalkUdvMaps(OptItemReport report, LPARAM data);
// Every constant's name, the application's (two levels) and the
// language's: the names a Case line may take.
void OptWalkConstants(const std::function<void(const std::string&)>& fn);
// The values of an enumerated line, in order (code = index).
OptEntries OptValueEntries(HITEM item);
// Names of a statement line for one category.
OptEntries OptNameEntries(HITEM item, WORD category, WORD content, BOOL globals);
// Message names for an On line (owner = the line's window), or every
// constant for a Case line.
OptEntries OptMessageEntries(HITEM owner, BOOL withPrefix, BOOL messagesOnly);
// The named menus visible from an item.
OptEntries OptMenuEntries(HITEM from);
// Classes a class definition may derive from.
OptEntries OptBaseClassEntries(HITEM from);

// The text to insert for a function entry: "Name( Type, Type )", at most
// 399 characters; *paramsStart..*paramsEnd spans the parameter list.
std::string OptFunctionCallText(LPCSTR entryText, WORD code, int* paramsStart, int* paramsEnd);
// The parameter type name of an item type or signature code ("???").
LPCSTR OptParamTypeName(WORD code);
// The first marked item of the current outline.
HITEM OptFirstMarked();
// The entry's text up to its tab.
std::string OptEntryName(const std::string& text);
// The item's value text (at most 99 characters), empty when it has none.
std::string OptItemName(HITEM item);
// The text of the item's Description child.
std::string OptItemDescription(HITEM item);
