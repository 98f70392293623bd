// Value-choice lists: the choices of LIST-valued types and of external
// parameters. A walk skips the inherit marker at the start of a list and
// follows a link into the list it names; a null text ends it.
#pragma once

#include "model/grammar/grammar_tables.h"
#include "platform/kernel/wintypes.h"

inline constexpr WORD kChoiceInherited = 399;  // value meaning "from the class"
inline constexpr WORD kChoiceCharArray = 59;   // "char[]"
inline constexpr int kStrClassDefault = 21442;

// First real entry of list id; null for an unknown id.
ChoiceEntry* ItemChoiceList(int id);
// The entry after e, across a link; its text is null at the end.
ChoiceEntry* ItemChoiceListFollow(ChoiceEntry* e);
// The n-th real entry (from 0), or null.
ChoiceEntry* ItemChoiceListNth(int id, int n);
WORD ItemChoiceListFreeKind(int id);
BOOL ItemChoiceIsEnd(const ChoiceEntry* e);

// Lists filled at run time: the font lists (35, 44, 48 into 53; 36, 45, 49
// into 54) and the format lists 29 and 64.
BOOL ItemChoiceListIsBuilt(int id);
struct BuiltChoiceList {
  ChoiceEntry* list;
  WORD id;  // 0 ends the table
};
BuiltChoiceList* ItemBuiltChoiceList(int id);  // null when none is attached
ChoiceEntry* ItemChoiceAttachBuilt(int id, ChoiceEntry* list);
BOOL ItemChoiceValueIsListed(int id, int value);

// On: the first entry of list id becomes the visible choice "Class Default"
// (value 399); off: the inherit marker again. Only lists that start with
// the inherit marker change.
void ItemChoiceShowClassDefault(int id, BOOL on);
BOOL ItemChoiceListIsSimple(int id);
BOOL ItemChoiceListHasCharArray(int id);
BOOL ItemChoiceIsCharArray(int value);
