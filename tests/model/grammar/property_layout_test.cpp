// Property-record layouts drawn from the grammar: field offsets in layout
// order, slots, flag sets, and layouts refused whole past a limit.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "model/grammar/data_kinds.h"
#include "model/grammar/item_type_grammar.h"
#include "model/grammar/property_layout.h"

namespace {

TEST(PropertyLayout, FormWindowFieldsInLayoutOrder) {
  PropLayoutPlan plan;
  ASSERT_EQ(PropLayoutBuild(itype::FormWindow, plan), kPropLayoutOk);
  using namespace itype;
  // Fields start at byte 2, and each parent comes before its children. An offset that repeats
  // belongs to a field without data kinds: FormWindowOptions takes no bytes, so FormDispStyle also
  // starts at 26. Such a field still counts as one of the 31.
  const std::vector<std::pair<WORD, WORD>> expected = {
      {ClassName, 2},        {ClassDLLName, 10},          {WindowTitle, 12},   {IconFile, 16},
      {AccesoriesEnabledNo, 22}, {StatusBarVisible, 24},  {FormWindowOptions, 26}, {FormDispStyle, 26},
      {DesignVisible, 28},   {AutoCreate, 30},            {InitState, 32},     {Maximizable, 34},
      {Minimizable, 36},     {SystemMenu, 38},            {Resizable, 40},     {WindowPosition, 42},
      {WindowLeft, 42},      {WindowTop, 50},             {WindowWidth, 58},   {WindowWidthEditable, 66},
      {WindowHeight, 68},    {WindowHeightEditable, 76},  {FormSize, 78},      {FormWidth, 80},
      {FormHeight, 88},      {FormPages, 96},             {FontName, 100},     {FontSize, 104},
      {FontEnh, 108},        {TextColor, 110},            {BkgdColor, 112}};
  std::vector<std::pair<WORD, WORD>> got;
  for (auto f : plan.fields) got.push_back({f.type, f.offset});
  EXPECT_EQ(got, expected);
  EXPECT_EQ(plan.fieldsEnd, 114);
  EXPECT_EQ(plan.firstFlagSet, 114);
  // One bit per field, rounded as fields / 8 + 1: 31 / 8 + 1 = 4 bytes, so the record ends at 114
  // + 4 = 118.
  EXPECT_EQ(plan.flagSetBytes, 4);
  // 0 means that there is no second flag set; it can't be a real offset, as the fields begin at 2.
  EXPECT_EQ(plan.secondFlagSet, 0);
  EXPECT_EQ(plan.size, 118);
  // The TEXT references of ClassName, ClassDLLName, WindowTitle, IconFile, FontName.
  EXPECT_EQ(plan.variableSlots, (std::vector<WORD>{2, 10, 14, 18, 102}));
  ASSERT_EQ(plan.resourceSlots.size(), 1u);
  EXPECT_EQ(plan.resourceSlots[0].type, IconFile);
  EXPECT_EQ(plan.resourceSlots[0].offset, 20);
}

TEST(PropertyLayout, SlotsFollowEachFieldsDataKinds) {
  PropLayoutPlan plan;
  ASSERT_EQ(PropLayoutBuild(itype::FormWindow, plan), kPropLayoutOk);
  for (const PropLayoutField& f : plan.fields) {
    WORD at = f.offset;
    // Finding the first slot by type is enough because a type occurs only once per record. A field
    // without kinds has no slot, and the loop below then does not run.
    auto it = std::find_if(plan.slots.begin(), plan.slots.end(), [&](auto& s) { return s.type == f.type; });
    for (const BYTE* k = ItemTypeDataKinds(f.type); *k; ++k, ++it) {
      ASSERT_NE(it, plan.slots.end());
      EXPECT_EQ(it->type, f.type);
      EXPECT_EQ(it->kind, *k);
      EXPECT_EQ(it->offset, at);
      // Slots are packed without gaps: IconFile starts at 16, with its TEXT at 18 and its resource
      // at 20.
      at = static_cast<WORD>(at + PropLayoutSlotSize(*k));
    }
  }
}

TEST(PropertyLayout, SecondFlagSetAndTypesWithoutRecord) {
  PropLayoutPlan plan;
  ASSERT_EQ(PropLayoutBuild(itype::PushButton, plan), kPropLayoutOk);
  EXPECT_NE(plan.secondFlagSet, 0);
  // The second set follows the first directly and has the same length, so a field has the same bit
  // position in both.
  EXPECT_EQ(plan.secondFlagSet, plan.firstFlagSet + plan.flagSetBytes);
  EXPECT_EQ(plan.size, plan.secondFlagSet + plan.flagSetBytes);
  ASSERT_EQ(PropLayoutBuild(itype::ClassFormWindow, plan), kPropLayoutOk);
  EXPECT_NE(plan.secondFlagSet, 0);
  // SetStmt is a real type that keeps no property record, while 0 and 999 are no types at all; all
  // three give the same status.
  EXPECT_EQ(PropLayoutBuild(itype::SetStmt, plan), kPropLayoutNoRecord);
  EXPECT_EQ(PropLayoutBuild(0, plan), kPropLayoutNoRecord);
  EXPECT_EQ(PropLayoutBuild(999, plan), kPropLayoutNoRecord);
}

// FormWindow needs 31 fields, 5 variable slots, 1 resource slot and 118 bytes. Each failing row
// sets one limit below that, and the last row sets all four to exactly these numbers, so the
// limits are inclusive. With 117 bytes the fields still fit, ending at 114, and only the flag set
// goes over; with 100 the fields themselves are too long.
TEST(PropertyLayout, RefusedWholePastALimit) {
  struct Case {
    PropLayoutLimits limits;
    PropLayoutStatus status;
  } cases[] = {
      {{30, 8, 4, 512}, kPropLayoutTooManyFields},
      {{256, 3, 4, 512}, kPropLayoutTooManyVariable},
      {{256, 8, 0, 512}, kPropLayoutTooManyResources},
      {{256, 8, 4, 117}, kPropLayoutTooLarge},
      {{256, 8, 4, 100}, kPropLayoutTooLarge},
      {{31, 5, 1, 118}, kPropLayoutOk},
  };
  for (const Case& c : cases) {
    PropLayoutPlan plan;
    EXPECT_EQ(PropLayoutBuild(itype::FormWindow, plan, c.limits), c.status)
        << c.limits.fields << "/" << c.limits.variableSlots << "/" << c.limits.resourceSlots << "/"
        << c.limits.recordBytes;
  }
}

}  // namespace
