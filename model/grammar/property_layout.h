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

// The history of the layouts: attribute types that joined an owner's
// attribute list after files had been written with the list before them
// (Status Bar Visible? of MDI windows and their classes; Format and Input
// Mask of combo boxes and their classes). Zero-ended; null for an owner whose list never changed.
const WORD* PropLayoutAddedAttrs(WORD owner);
// The layout that the owner's records had before those attributes joined
// its list: kPropLayoutNoRecord for an owner without an earlier layout.
PropLayoutStatus PropLayoutBuildEarlier(WORD owner, PropLayoutPlan& plan,
                                        const PropLayoutLimits& limits = kPropLayoutLimits);
