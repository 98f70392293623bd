// Which language messages the Options Box offers under an On item of each
// item type: a message not in the table applies everywhere.
#include <initializer_list>

#include "engine/run_window_services.h"

namespace {

// Both ends belong to the range, so a single value is written twice: {66, 66} matches 66 alone.
struct Range {
  WORD first, last;
};

// One row of the table. An empty type list matches nothing, so the row for 0x201E to 0x2020, which
// has no types in either list, refuses those messages for every item type.
struct Rule {
  std::initializer_list<Range> messages;
  std::initializer_list<Range> types;
  std::initializer_list<Range> vbxTypes;  // with the VBX flag; empty: the same types
  // Refuses the row's messages for a VBX before either type list is read.
  bool noneForVbx = false;
};

// Class types 246-260 and 282, 288-290 stand for the plain types.
const Rule kRules[] = {
    {{{0x10, 0x10}, {0x200D, 0x2010}, {0x201C, 0x201C}, {0x2021, 0x2021}},
     {{1, 3}, {19, 19}, {66, 66}, {246, 249}, {273, 274}, {288, 290}}, {}},
    {{{0x113, 0x113}}, {{1, 22}, {66, 66}, {246, 260}, {270, 270}, {273, 274}, {282, 282}, {288, 290}}, {}, true},
    {{{0x233, 0x233}, {0x3E9, 0x3EB}, {0x202E, 0x2035}},
     {{1, 5}, {13, 15}, {18, 18}, {21, 21}, {66, 66}, {246, 251}, {257, 260}, {273, 274}, {289, 290}}, {}},
    {{{0x1001, 0x1002}, {0x4000, 0x4000}},
     {{1, 22}, {66, 66}, {246, 260}, {270, 270}, {273, 274}, {282, 282}, {288, 290}}, {}},
    {{{0x1007, 0x1008}},
     {{2, 8}, {10, 11}, {13, 15}, {20, 21}, {248, 259}, {273, 274}},
     {{2, 8}, {10, 11}, {13, 15}, {20, 22}, {248, 259}, {273, 274}}},
    {{{0x2001, 0x2003}}, {{28, 28}}, {}},
    {{{0x2004, 0x2004}},
     {{4, 5}, {13, 13}, {15, 15}, {21, 21}, {66, 66}, {246, 246}, {250, 251}, {257, 257}, {259, 259}},
     {{4, 5}, {13, 13}, {15, 15}, {21, 22}, {66, 66}, {246, 246}, {250, 251}, {257, 257}, {259, 259}}},
    {{{0x2005, 0x2005}},
     {{4, 5}, {13, 13}, {15, 15}, {21, 21}, {66, 66}, {246, 246}, {250, 251}, {257, 257}, {259, 259}}, {}},
    {{{0x2006, 0x2006}},
     {{6, 8}, {13, 15}, {18, 18}, {20, 20}, {252, 254}, {257, 260}},
     {{6, 8}, {13, 15}, {18, 18}, {20, 20}, {22, 22}, {252, 254}, {257, 260}}},
    {{{0x2009, 0x2009}},
     {{2, 3}, {13, 15}, {18, 18}, {248, 249}, {257, 260}, {273, 274}, {289, 290}},
     {{2, 3}, {13, 15}, {18, 18}, {22, 22}, {248, 249}, {257, 260}, {273, 274}, {289, 290}}},
    {{{0x2007, 0x2007}, {0x200B, 0x200B}, {0x2011, 0x2011}, {0x2014, 0x2018}, {0x201A, 0x201A}, {0x201D, 0x201D},
      {0x202D, 0x202D}},
     {{2, 3}, {248, 249}, {273, 274}, {289, 290}}, {}},
    {{{0x200A, 0x200A}}, {{10, 11}, {255, 256}}, {}},
    {{{0x200C, 0x200C}}, {{4, 5}, {13, 13}, {15, 15}, {21, 21}, {250, 251}, {257, 257}, {259, 259}}, {}},
    {{{0x2012, 0x2012}, {0x201B, 0x201B}}, {{2, 3}, {13, 13}, {248, 249}, {257, 257}, {273, 274}, {289, 290}}, {}},
    {{{0x2013, 0x2013}, {0x2038, 0x2038}, {0x2041, 0x2041}},
     {{1, 2}, {19, 19}, {66, 66}, {246, 248}, {274, 274}, {288, 288}, {290, 290}}, {}},
    {{{0x2019, 0x2019}}, {{15, 15}, {259, 259}}, {}},
    {{{0x201E, 0x2020}}, {}, {}},
    {{{0x2037, 0x2037}}, {{273, 274}}, {}},
    {{{0x2039, 0x2039}}, {{22, 22}, {282, 282}}, {}},
};

// Tests the ranges in turn, both ends included. An empty list gives false.
bool In(std::initializer_list<Range> ranges, WORD v) {
  for (const Range& r : ranges)
    if (v >= r.first && v <= r.last) return true;
  return false;
}

}  // namespace

// The first row that holds the message decides and later rows are not read. No message stands in
// two rows now, so the order of the rows is free; a message added to a second row would be ignored
// there. Example: 0x2004 with item type 22 gives FALSE without the VBX flag, since types has only
// 21 there, and TRUE with it, since vbxTypes has 21 to 22.
BOOL RunMessageAppliesTo(WORD itemType, UINT message, BOOL vbx) {
  for (const Rule& rule : kRules) {
    // Only the low 16 bits of the message are compared.
    if (!In(rule.messages, static_cast<WORD>(message))) continue;
    if (vbx && rule.noneForVbx) return FALSE;
    // An empty vbxTypes falls back to types here; without this test the empty list would refuse
    // every type to a VBX.
    bool own = vbx && rule.vbxTypes.size();
    return In(own ? rule.vbxTypes : rule.types, itemType) ? TRUE : FALSE;
  }
  return TRUE;
}
