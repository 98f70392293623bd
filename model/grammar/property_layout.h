// The layout of an object's property record as the grammar defines it:
// each property type of the owner's attribute list, and recursively the
// attribute lists and fixed children of those types, becomes a field of
// the concatenated data kinds of its data-kind list.
#pragma once

#include <vector>

#include "platform/kernel/wintypes.h"

struct PropLayoutLimits {
  int fields = 256;
  int variableSlots = 8;
  int resourceSlots = 4;
  int recordBytes = 512;
};
inline constexpr PropLayoutLimits kPropLayoutLimits{};

// What a layout that cannot be built exceeds.
enum PropLayoutStatus : int {
  kPropLayoutOk = 0,
  kPropLayoutNoRecord,      // the type keeps no property record
  kPropLayoutTooManyFields,
  kPropLayoutTooManyVariable,
  kPropLayoutTooManyResources,
  kPropLayoutTooLarge,
};

struct PropLayoutField {
  WORD type;
  WORD offset;
};
// A slot of one data kind inside a field.
struct PropLayoutSlot {
  WORD type;    // the field's property type
  BYTE kind;
  WORD offset;
};

struct PropLayoutPlan {
  WORD owner = 0;
  std::vector<PropLayoutField> fields;  // layout order
  std::vector<PropLayoutSlot> slots;    // every data kind of every field, in order
  std::vector<WORD> variableSlots;      // offsets of the 2-byte block references
  std::vector<PropLayoutField> resourceSlots;  // {type, offset of its RESOURCE slot}
  WORD fieldsEnd = 2;
  WORD flagSetBytes = 0;
  WORD firstFlagSet = 0;
  WORD secondFlagSet = 0;  // 0: none
  WORD size = 0;
};

// Bytes a data kind takes in a field: its fixed size, 2 for a reference
// to a block of a variable kind.
WORD PropLayoutSlotSize(BYTE kind);
// Whether records of the type carry the second flag set (copied from the
// class): class definitions, objects that a form's or table's contents
// hold, and the tool bar.
BOOL PropLayoutHasSecondFlagSet(WORD owner);
// Lays out the record of an owner type. A layout over a limit is refused
// whole, never cut short.
PropLayoutStatus PropLayoutBuild(WORD owner, PropLayoutPlan& plan, const PropLayoutLimits& limits = kPropLayoutLimits);
