// Property records: window objects, their classes, the tool bar and a few
// other types keep all their properties as fields of one WINATTR record
// laid out from the grammar. A record is
//   word owner type | fields | first flag set | [second flag set]
// where a field is its property type's data kinds in order, a variable
// kind as a 2-byte number of a heap block {word n, n bytes} in the
// object's segment (0 = none).
#pragma once

#include "model/grammar/property_layout.h"
#include "model/item.h"

constexpr int kPropMaxVariableSlots = 8;
constexpr int kPropMaxResourceSlots = 4;

// The layout descriptor of an owner type, built on first use and kept for
// the run.
struct PropRecordLayout {
  PropRecordLayout* next;  // most-recently-used list
  WORD type;
  WORD size;
  WORD count;
  WORD resourceCount;
  PropLayoutField* fieldTable;  // count entries sorted by property type
  BYTE* instanceDefaults;       // null for class definitions and ClsObjFunction
  BYTE* classDefaults;          // null unless design object, ClsObjFunction, class definition or tool bar
  WORD firstFlagSet;
  WORD secondFlagSet;           // 0: none
  WORD variableFields[kPropMaxVariableSlots + 1];  // ended by 0
  PropLayoutField resourceFields[kPropMaxResourceSlots];
};

// Null when the type keeps no property record or its layout is over a
// capacity (such a layout is refused, never cut short).
const PropRecordLayout* PropertyRecordLayout(WORD type);

BOOL ItemTypeHasDataField(WORD ownerType, WORD propType);
// A new far block of the field property types (2 bytes each) in table
// order; null when there are none. The caller frees it (MemFarFree).
LPWORD ItemTypeFieldList(WORD ownerType, WORD* count);
typedef BOOL (*ItemFieldTypeFn)(WORD propType, LPVOID data);
BOOL ItemTypeForEachField(WORD ownerType, ItemFieldTypeFn fn, LPVOID data);
WORD ItemTypeFindField(WORD ownerType, WORD after);

// fn gets a pointer to each slot's data (a variable slot's block data;
// empty slots are skipped); it may allocate, the walk locates the record
// again for each slot. Stops when fn answers 0.
typedef BOOL (*ItemFieldValueFn)(HITEM item, WORD propType, BYTE kind, const BYTE* data, WORD len, LPARAM a,
                                 LPARAM b);
BOOL ItemForEachFieldValue(HITEM item, ItemFieldValueFn fn, LPARAM a, LPARAM b);

// The record and its owner type word; null when there is none or it is
// shorter than 2 bytes.
BYTE* ItemGetPropRecord(HITEM item, WORD* ownerType, WORD* len = nullptr);
BOOL ItemCreatePropertyRecord(HITEM item);
BOOL ItemResetPropertyRecord(HITEM item);
void ItemReleasePropertyRecord(HITEM item);
// A record of an earlier layout of its owner type (PropLayoutBuildEarlier:
// a file written before attributes joined the type) is laid out anew in
// place: every field keeps its bytes and its inherit and copy bits, the
// fields that joined take the values of a new record. TRUE when the record
// was converted; FALSE when it has the current layout, or is no record of
// an earlier one (left as it is).
BOOL ItemUpgradePropertyRecord(HITEM item);
// After the record bytes were copied from fromItem: the target gets its own
// copies of the variable blocks and a blob reference for each RESOURCE
// slot. Outline indexes 0 mean the current outline.
BOOL ItemCopyPropertyRecordBlocks(HITEM toItem, HITEM fromItem, WORD toOutline, WORD fromOutline);
BOOL ClsCopyClassRefData(HITEM toItem, HITEM fromItem);

// The same as ItemListFieldBlocks and ItemRemapFieldBlocks (which the heap
// compaction calls) over the record's variable slots.
WORD PropListFieldBlocks(HITEM item, BYTE* list, WORD min, WORD max);
void PropRemapFieldBlocks(HITEM item, const BYTE* pairs, WORD count);

WORD ItemFieldResourceOffset(const BYTE* record, WORD len, WORD index);

// Field access. len of ItemGetField: in, the buffer's size; out, the stored
// length (a fixed size, or the variable data's length; 0 for an empty
// slot). The copy never exceeds the buffer; TRUE when the field exists.
BYTE* ItemFieldData(HITEM item, WORD propType, BYTE kind, WORD* len);
BOOL ItemGetField(HITEM item, WORD propType, BYTE kind, LPVOID out, WORD* len);
// A variable value gets its new block before the old one is let go, so a
// failed write leaves the old value.
BOOL ItemSetField(HITEM item, WORD propType, BYTE kind, LPCVOID data, WORD len);
BOOL ItemCopyField(WORD propType, HITEM fromItem, HITEM toItem);

BOOL ItemSetInheritBit(HITEM item, WORD propType, BOOL set);
BOOL ItemTestInheritBit(HITEM item, WORD propType);
BOOL ItemSetCopyBit(HITEM item, WORD propType, BOOL set);
BOOL ItemTestCopyBit(HITEM item, WORD propType);

// What the blob store does for RESOURCE slots; installed by the store.
struct PropBlobServices {
  void (*addRef)(WORD outline, WORD handle);
  void (*release)(WORD outline, WORD handle);
};
void PropSetBlobServices(const PropBlobServices* services);
