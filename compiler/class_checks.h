// Class model checks: class references resolved, instance data laid out,
// circular definitions reported, and the message tables of classes and of
// the objects made from them.
#pragma once

#include <vector>

#include "model/item.h"

// Resolves every DerivedFrom entry, class reference and class child
// reference of the classes and windows; FALSE after the error at its item
// (and box 3176 for the classes).
BOOL CmpResolveClassReferences();
// Every class's instance size back to "not yet computed".
void CmpResetInstanceSizes();
// The class's instance data size (its bases, then its own instance
// variables); FALSE after the box of a circular definition or an overflow.
BOOL CmpClassInstanceSize(HITEM cls, WORD* out);
// An object variable's class pushed with the variable while it is sized.
BOOL CmpObjectClassSize(HITEM cls, HITEM variable, WORD* out);

// TRUE when base is the class or (deep: also indirectly) one of its bases.
BOOL CmpDerivesFrom(HITEM cls, HITEM base, BOOL deep);
// The base's offset within the class's instance data along the first path.
BOOL CmpBaseOffset(HITEM cls, HITEM base, WORD* out);
// The offset of cls within an object (the object's own offset in its
// parent plus the class's offset within the object's class).
BOOL CmpObjectOffset(HITEM object, HITEM cls, WORD* out);

// One entry of a class message table: the message, the instance offset of
// the handling class, its On item, flag bit 0 the object's own action.
struct MsgEntry {
  WORD message, offset;
  HITEM action;
  BYTE flags;
};
// A class's table while its bases' messages are merged into it.
struct ClassMessageMerge {
  HITEM cls = 0;
  std::vector<MsgEntry> table;
  std::vector<HITEM> sideOf;  // the class each entry came through
  size_t own = 0;             // the first entries are the class's own
};
// Visits one message of a base (at its offset within the class): a message
// the class handles itself is skipped, one that a second base brings is
// 2059 at the class (FALSE); otherwise it joins the table.
BOOL CmpNoteClassMessage(ClassMessageMerge* merge, HITEM base, WORD baseOffset, const MsgEntry& entry);

// TRUE when an OnMessage child of actions before stop handles message.
BOOL CmpFindOnMessage(HITEM actions, WORD message, HITEM stop);
// The class message tables of every class and of the class child
// references inside classes and windows; FALSE after the error.
BOOL CmpBuildClassMessageTables();
// The stored table of a class (built on demand); FALSE when it cannot be.
BOOL CmpClassMessages(HITEM cls);
