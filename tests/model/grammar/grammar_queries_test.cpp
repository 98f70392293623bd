/*
 * Pins the stored grammar block and the lookups over it to known values. The first test reads raw
 * bytes from kGrammarResource, while the later ones go through the ItemType functions, so a moved
 * record and a wrong lookup fail in different places. List turns a zero-ended child list into a
 * vector for whole-list comparison, which checks order as well as content. Nothing here changes
 * the grammar, so the tests can run in any order.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "model/grammar/item_type_grammar.h"
#include "model/grammar/item_type_names.h"
#include "model/grammar/data_kinds.h"
#include "platform/kernel/bytes.h"

namespace {

std::vector<WORD> List(const BYTE* list) {
  std::vector<WORD> out;
  // Entry 0 marks the end of a list, so type 0 can never appear as a child.
  for (int i = 0; ItemTypeListEntry(list, i); ++i) out.push_back(ItemTypeListEntry(list, i));
  return out;
}

TEST(GrammarBlock, RecordsAndListsAsStored) {
  const BYTE* b = kGrammarResource;
  // Record 0 is all zero; no offset of the real records is 0.
  for (int i = 0; i < kGrammarRecordSize; ++i) EXPECT_EQ(b[i], 0);
  for (WORD t = 1; t < kGrammarTypeCount; ++t) {
    // Records have a fixed size and are indexed by type code, so a type's code is also its
    // position in the block.
    const BYTE* r = b + kGrammarRecordSize * t;
    for (int f : {kTypeRecKeyword, kTypeRecFixed, kTypeRecAddable, kTypeRecAttrs, kTypeRecKinds}) {
      WORD off = tarn::get16(r + f);
      // Offsets count from the start of the block and must land behind the record table, whose end
      // is kGrammarTypeCount records in.
      EXPECT_GE(off, kGrammarTypeCount * kGrammarRecordSize) << t;
      EXPECT_LT(off, kGrammarBlockSize) << t;
    }
    // The stored length leaves out the closing zero byte: "Form Window:" counts 12.
    EXPECT_EQ(r[kTypeRecKeywordLen], std::strlen(reinterpret_cast<const char*>(b + tarn::get16(r + kTypeRecKeyword))));
  }
  // FormWindow: "Form Window:", TEXT, placeholder 3, flags 0xAB / 0x11 / 0x0001.
  const BYTE* fw = b + kGrammarRecordSize * itype::FormWindow;
  EXPECT_EQ(fw[kTypeRecKeywordLen], 12);
  EXPECT_STREQ(reinterpret_cast<const char*>(b + tarn::get16(fw + kTypeRecKeyword)), "Form Window:");
  EXPECT_EQ(fw[kTypeRecDefault], 3);
  EXPECT_EQ(fw[kTypeRecFlagsA], 0xAB);
  EXPECT_EQ(fw[kTypeRecFlagsB], 0x11);
  EXPECT_EQ(tarn::get16(fw + kTypeRecFlagsC), 0x0001);
  // Child list entries are {type word, condition byte 0}, ended by a zero word.
  const BYTE* fixed = b + tarn::get16(fw + kTypeRecFixed);
  EXPECT_EQ(tarn::get16(fixed), itype::Description);
  EXPECT_EQ(fixed[2], 0);
  EXPECT_EQ(tarn::get16(fixed + 3), itype::NamedPopupMenuList);
  // Each entry takes 3 bytes, so entry 9 would start at byte 27; the zero word there ends the list
  // after nine children.
  EXPECT_EQ(tarn::get16(fixed + 3 * 9), 0);
}

TEST(GrammarBlock, TellingRecords) {
  using namespace itype;
  EXPECT_EQ(List(ItemTypeFixedList(Application)), (std::vector<WORD>{Version, DesignOptions, Libraries, Globals}));
  EXPECT_EQ(List(ItemTypeAddableList(Application)),
            (std::vector<WORD>{DialogBox, FormWindow, MDIWindow, VantorTableWindow, TableWindow}));
  EXPECT_EQ(List(ItemTypeFixedList(Globals)),
            (std::vector<WORD>{WindowDefs, Formats, ExtFunctions, Constants, Resources, Variables,
                               NamedPopupMenuList, IntFunctions, ClassDefines, DefaultClasses, AppActions}));
  EXPECT_EQ(List(ItemTypeAttrList(ExtUDVMap)), (std::vector<WORD>{UDVMapName}));
  EXPECT_EQ(List(ItemTypeAddableList(TextItem)), (std::vector<WORD>{TextItem}));
  // The data kinds are a zero-ended byte string, which lets std::string compare them in order. The
  // order matters, since a property record lays out one slot per kind in this sequence.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(ItemTypeDataKinds(BeginX))),
            std::string({char(DK_LIST), char(DK_COORD), char(DK_INT)}));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(ItemTypeDataKinds(ClassName))),
            std::string({char(DK_TEXT), char(DK_HITEM), char(DK_VAROFFSET)}));
  EXPECT_EQ(ItemTypeChoiceList(FontName), 35);
  EXPECT_EQ(ItemTypeChoiceList(BkgdColor), 34);
  EXPECT_EQ(ItemTypeSyntaxClass(SetStmt), kSyntaxStatement);
  EXPECT_EQ(ItemTypeSyntaxClass(StringVar), kSyntaxDeclaration);
  EXPECT_EQ(ItemTypeSyntaxClass(ExtUDVMap), kSyntaxExtParam);
  EXPECT_EQ(ItemTypeDefaultValue(MenuItem), 1);
  EXPECT_EQ(ItemTypeDefaultValue(BkgdText), 6);
  EXPECT_EQ(ItemTypeValueKind(ExportOrdinal), DK_INT);
  // 0 means that the type has no value kind.
  EXPECT_EQ(ItemTypeValueKind(Version), 0);
  EXPECT_EQ(ItemTypeValueKind(Justify), DK_LIST);
}

TEST(GrammarBlock, LabelsAndNames) {
  EXPECT_STREQ(ItemTypeLabel(itype::SetStmt), "Set");
  EXPECT_STREQ(ItemTypeLabel(itype::Remark), "!");
  EXPECT_STREQ(ItemTypeLabel(itype::BeginX), "Begin X: ");
  // A type without a label yields an empty string, not null, and a length of 0.
  for (WORD t : {itype::Grabber, itype::Duplicator, itype::Selector, itype::Insert, itype::TextItem}) {
    EXPECT_EQ(ItemTypeLabelLengthOfType(t), 0) << t;
    EXPECT_STREQ(ItemTypeLabel(t), "") << t;
  }
  // Resource 265 keeps code 302's record behind those of 303..439.
  EXPECT_STREQ(ItemTypeName(0), "Clone");
  // Codes up to 301 use the record of their own number, 302 uses the last one, and 303 to 439 sit
  // one lower: 303 reads record 302, and 439 reads record 438.
  EXPECT_STREQ(ItemTypeName(301), "StatusText");
  EXPECT_STREQ(ItemTypeName(302), "ClassEditorPosition");
  EXPECT_STREQ(ItemTypeName(303), "DefaultClasses");
  EXPECT_STREQ(ItemTypeName(439), "Use40ScopeRules");
  EXPECT_EQ(ItemTypeNameRecord(302), 439);
  EXPECT_EQ(ItemTypeNameRecord(303), 302);
  // Past the last name the lookup returns null, so a caller that prints names needs a fallback.
  EXPECT_EQ(ItemTypeName(440), nullptr);
  // Name records are 26 bytes wide, so record 439 starts at byte 11414.
  EXPECT_STREQ(reinterpret_cast<const char*>(kItemTypeNamesResource + 26 * 439), "ClassEditorPosition");
}

}  // namespace

namespace {

// The default byte of a type picks the text shown for an empty value: FormWindow holds 3, which
// gives "(no name)", and MenuItem holds 1, which gives "(untitled)". For list types the same byte
// is the default choice instead.
TEST(GrammarBlock, EmptyValuePlaceholders) {
  struct Case {
    WORD type;
    const char* text;
  };
  const Case cases[] = {
      {itype::FormWindow, "(no name)"}, {itype::ClassFormWindow, "(no name)"}, {itype::MenuItem, "(untitled)"},
      {itype::PopupMenu, "(untitled)"}, {itype::PictFile, "(none)"},         {itype::DBConnectUser, "(prompt)"},
      {itype::DBConnectPassword, "(prompt)"}, {itype::FieldDefCls, "Standard"},
  };
  for (const Case& c : cases) EXPECT_STREQ(ItemTypePlaceholderText(ItemTypeDefaultValue(c.type)), c.text) << c.type;
  EXPECT_EQ(ItemTypePlaceholderText(ItemTypeDefaultValue(itype::BkgdText)), nullptr);  // 6 shows nothing
  EXPECT_EQ(ItemTypePlaceholderText(ItemTypeDefaultValue(itype::SetStmt)), nullptr);
  // The password is an ordinary TEXT item.
  EXPECT_EQ(ItemTypeValueKind(itype::DBConnectPassword), DK_TEXT);
  EXPECT_EQ(ItemTypeFlagsB(itype::DBConnectPassword), 0);
}

}  // namespace
