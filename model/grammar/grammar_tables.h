// The tables generated from resources/grammar at build time: the grammar
// block as stored in the program's resources, the type-name resource, the
// value kind of each type, the value-choice lists and the data-kind table.
#pragma once

#include "platform/kernel/wintypes.h"

inline constexpr int kGrammarTypeCount = 456;      // records 0..455
inline constexpr int kGrammarRecordSize = 18;
inline constexpr int kGrammarBlockSize = 23488;
inline constexpr int kGrammarResourceType = 260;
inline constexpr int kGrammarResourceId = 260;
inline constexpr int kItemTypeNamesResourceId = 265;
inline constexpr int kItemTypeNameRecordSize = 26;
inline constexpr int kItemTypeNameRecords = 440;
inline constexpr int kChoiceListCount = 81;
inline constexpr int kDataKindCount = 38;

// Resource 260 as it ships.
extern const BYTE kGrammarResource[kGrammarBlockSize];
// Resource 265: 26-byte records of zero-terminated type names.
extern const BYTE kItemTypeNamesResource[kItemTypeNameRecordSize * kItemTypeNameRecords];
// Data kind of each type's displayable value: 0 none, 1 TEXT, 2 INT, 5 LIST.
extern const BYTE kItemValueKind[kGrammarTypeCount];

// One choice of a value-choice list. A null text ends the list; the two
// marker texts below stand for the inherit marker and the link to another
// list (whose id is the value).
struct ChoiceEntry {
  const char* text;
  WORD value;
};
extern const char kChoiceInheritMarker[];
extern const char kChoiceLinkMarker[];

struct ChoiceListTableEntry {
  ChoiceEntry* list;
  WORD freeKind;  // data kind of a typed value that matches no choice; 0 = none allowed
};
// Indexed by the choice-list id of a type record. The lists are writable:
// the first entry of a list may be switched to "Class Default" and back.
extern ChoiceListTableEntry g_choiceListTable[kChoiceListCount];

struct DataKindInfo {
  const char* name;   // the kind's keyword in the text form
  BYTE writtenAsData; // 1: the text form writes the record as a ".data" block
  BYTE fixedSize;     // bytes of data; 0 = variable length
};
extern const DataKindInfo kDataKindTable[kDataKindCount];
