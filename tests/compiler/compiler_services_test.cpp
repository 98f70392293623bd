/*
 * Exercises compiler services that work on the outline without compiling anything: mapping type
 * numbers, discarding compiled data, checking identifiers, naming items and walking classes. The
 * tests that need a tree first call OutlCreate, then build items under the root and read the
 * stored records back. Compiled state is put into the header by hand, so discarding can be tested
 * without a compile.
 */
#include "compiler/compiler.h"

#include <gtest/gtest.h>

#include <string>

#include "model/item_attr.h"
#include "model/outline_header.h"
#include "model/property_records.h"
#include "model/segments.h"
#include "model/type_info.h"
#include "tests/model/support/model_world.h"
#include "tests/model/support/tree_builder.h"

namespace {

using CompilerServicesTest = modeltest::ModelTest;

TEST_F(CompilerServicesTest, TypeMapsPairObjectsWithTheirClasses) {
  struct Case {
    WORD object, cls, defClass;
  } cases[] = {{1, 247, 304}, {9, 325, 329}, {12, 324, 328}, {22, 282, 372},
               {66, 246, 305}, {273, 289, 314}, {274, 290, 307}, {261, 245, 0}};
  // Object and class types must map both ways, 1 to 247 and 247 to 1. The third number is checked
  // from the object only, and may be 0 for an object that has a class type, as for 261.
  for (const Case& c : cases) {
    EXPECT_EQ(c.cls, CmpObjectTypeToClassType(c.object)) << c.object;
    EXPECT_EQ(c.object, CmpClassTypeToObjectType(c.cls)) << c.cls;
    EXPECT_EQ(c.defClass, CmpObjectTypeToDefClass(c.object)) << c.object;
  }
  // Numbers outside the maps give 0 in all three directions, so 0 serves as the answer for no
  // partner.
  for (WORD other : {0, 23, 201, 455}) {
    EXPECT_EQ(0, CmpObjectTypeToClassType(other));
    EXPECT_EQ(0, CmpClassTypeToObjectType(other));
    EXPECT_EQ(0, CmpObjectTypeToDefClass(other));
  }
}

TEST_F(CompilerServicesTest, CompilingIsRefusedUntilTheCompilerExists) {
  OutlCreate(0, TRUE, FALSE);
  WORD work = 0;
  EXPECT_FALSE(CmpCompileApplication(&work));
}

TEST_F(CompilerServicesTest, DiscardingFreesTheSymbolSegmentsOfACompiledOutline) {
  OutlCreate(0, TRUE, FALSE);
  WORD bucket = OutlAllocHeapSeg(100);
  ASSERT_NE(0, bucket);
  // The buckets are 16-bit segment numbers, so 2 * 5 is the byte offset of the bucket with index
  // 5.
  tarn::put16(OutlCurrentHeader() + ohdr::SymbolBuckets + 2 * 5, bucket);
  OutlCurrentHeader()[ohdr::Flags] = ohdr::fStringsAttached;
  CmpDiscardCompiled();  // not compiled: nothing happens
  EXPECT_NE(nullptr, OutlSegSelector(bucket));
  OutlCurrentHeader()[ohdr::Flags] |= ohdr::fCompiled;
  CmpDiscardCompiled();
  BYTE* hdr = OutlCurrentHeader();
  EXPECT_EQ(0, tarn::get16(hdr + ohdr::SymbolBuckets + 2 * 5));
  EXPECT_EQ(nullptr, OutlSegSelector(bucket));
  // Comparing the whole byte shows that discarding clears the compiled flag and leaves the strings
  // flag as it was.
  EXPECT_EQ(ohdr::fStringsAttached, hdr[ohdr::Flags]);
  EXPECT_EQ(-1, tarn::gets32(hdr + ohdr::CompileTotal));
}

TEST_F(CompilerServicesTest, ClearingCompiledRecordsKeepsTheOthers) {
  OutlCreate(0, TRUE, FALSE);
  HITEM fn = modeltest::AppendChild(modeltest::Root(), itype::IntFunName);
  // The length 5 counts the terminating zero of "Main", which the string comparison below relies
  // on.
  ASSERT_TRUE(ItemStoreAttr(fn, DK_TEXT, "Main", 5));
  ASSERT_TRUE(ItemStoreAttr(fn, DK_CODE, "\x01\x02\x03", 3));
  ASSERT_TRUE(ItemStoreAttr(fn, DK_VIRTFUN, "vv", 2));
  ASSERT_TRUE(ItemStoreAttr(fn, DK_INT, "\x07\x00", 2));
  CmpClearCompiledAttrs(fn);
  EXPECT_EQ(nullptr, ItemFindAttr(fn, DK_CODE, nullptr));
  EXPECT_EQ(nullptr, ItemFindAttr(fn, DK_VIRTFUN, nullptr));
  WORD len = 0;
  EXPECT_STREQ("Main", reinterpret_cast<char*>(ItemFindAttr(fn, DK_TEXT, &len)));
  EXPECT_EQ(7, tarn::get16(ItemFindAttr(fn, DK_INT, &len)));
}

TEST_F(CompilerServicesTest, IdentifiersAreTheFirstWordOfTheLabel) {
  struct Case {
    const char* text;
    const char* word;
    BOOL valid;
  } cases[] = {
      {"frmMain", "frmMain", TRUE},        {"cls_1 ! comment", "cls_1", TRUE}, {"df1[3]", "df1", TRUE},
      {"a\tb", "a", TRUE},                 {"9lives", "9lives", FALSE},        {"", "", FALSE},
      {"has-dash", "has-dash", FALSE},
      {"abcdefghijklmnopqrstuvwxyzabcdefg", "abcdefghijklmnopqrstuvwxyzabcdefg", FALSE},  // 33 characters
  };
  for (const Case& c : cases) {
    char buf[80];
    // The word is copied out even when it is refused: "9lives" returns FALSE and still fills buf.
    // A space, tab or bracket ends the word, but a dash stays in it and makes it invalid.
    EXPECT_EQ(c.valid, CmpIsValidIdentifier(c.text, buf, sizeof buf)) << c.text;
    EXPECT_STREQ(c.word, buf) << c.text;
  }
  std::string longWord(100, 'x');
  char buf[100];
  CmpIsValidIdentifier(longWord.c_str(), buf, sizeof buf);
  // The buffer has room for 99 characters and a zero, yet 64 arrive: the word has a limit of its
  // own besides the buffer's size.
  EXPECT_EQ(64u, std::string(buf).size());
}

TEST_F(CompilerServicesTest, ClassNamesGoToTheClassNameField) {
  OutlCreate(0, TRUE, FALSE);
  HITEM form = modeltest::AppendChild(modeltest::Root(), itype::FormWindow);
  ASSERT_TRUE(ItemCreatePropertyRecord(form));
  ASSERT_TRUE(CmpSetItemName(form, "clsForm"));
  WORD len = 0;
  BYTE* name = ItemFieldData(form, itype::ClassName, DK_TEXT, &len);
  ASSERT_NE(nullptr, name);
  EXPECT_STREQ("clsForm", reinterpret_cast<char*>(name));
  EXPECT_EQ(nullptr, ItemFindAttr(form, DK_TEXT, nullptr));  // the form's own text is untouched
  // A null name succeeds and leaves an empty text in the field; the record is not removed.
  EXPECT_TRUE(CmpSetItemName(form, nullptr));
  EXPECT_STREQ("", reinterpret_cast<char*>(ItemFieldData(form, itype::ClassName, DK_TEXT, &len)));
}

TEST_F(CompilerServicesTest, ClassesAreVisitedInOrderUntilRefused) {
  OutlCreate(0, TRUE, FALSE);
  // With no classes in the outline the refusing callback is not reached, so the walk counts as
  // complete and gives TRUE. The same callback gives FALSE at the end of the test, where classes
  // exist.
  EXPECT_TRUE(CmpForEachClass([](HITEM, LPARAM, LPVOID) -> BOOL { return FALSE; }, 0, nullptr));
  HITEM app = modeltest::AppendChild(modeltest::Root(), itype::Application);
  HITEM globals = modeltest::AppendChild(app, itype::Globals);
  HITEM defs = modeltest::AppendChild(globals, itype::ClassDefines);
  HITEM a = modeltest::AppendChild(defs, itype::ClassFormWindow);
  modeltest::AppendChild(defs, itype::Remark);
  HITEM b = modeltest::AppendChild(defs, itype::ClassField);
  std::vector<HITEM> seen;
  EXPECT_TRUE(CmpForEachClass(
      [](HITEM c, LPARAM, LPVOID data) -> BOOL {
        static_cast<std::vector<HITEM>*>(data)->push_back(c);
        return TRUE;
      },
      0, &seen));
  // The remark between the two classes is passed over, and the classes come in tree order.
  EXPECT_EQ((std::vector<HITEM>{a, b}), seen);
  EXPECT_FALSE(CmpForEachClass([](HITEM, LPARAM, LPVOID) -> BOOL { return FALSE; }, 0, nullptr));
}

}  // namespace
