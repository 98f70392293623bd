/*
 * Reads table columns as lists of rows into dynamic arrays, and asks a form's windows which tables
 * can serve them as data sources. The tests build a table with Make, pass its column windows to
 * the built-ins by number, and look at the filled arrays through the two helpers below.
 */
#include "builtins/contract.h"
#include "builtins/dyn_arrays.h"
#include "builtins/field_builtins.h"
#include "engine/arrays.h"
#include "platform/kernel/bytes.h"
#include "table_fixture.h"

namespace {

using DataSourcesTest = TableBuiltinsTest;

// A string element is a four-byte handle. It is locked only while the text is copied and is not
// released, so the array can be read again; a zero handle reads as "".
std::string StringAt(LONG array, LONG i) {
  BYTE slot[4] = {};
  WORD n = 4;
  ArrGetElement(&n, slot, i, static_cast<WORD>(array));
  HSTRING h = tarn::get32(slot);
  DWORD len = 0;
  LPSTR p = h ? HstrLock(h, &len) : nullptr;
  std::string s = p ? p : "";
  if (h) HstrUnlock(h);
  return s;
}

// The 13 bytes of the element are copied whole into a NUMBER for printing. A null Number prints as
// "", which the test below relies on.
std::string NumberAt(LONG array, LONG i) {
  BYTE value[13] = {};
  WORD n = 13;
  ArrGetElement(&n, value, i, static_cast<WORD>(array));
  NUMBER v;
  std::memcpy(v.b, value, 13);
  char text[64] = {};
  NumToText(&v, text, sizeof text);
  return text;
}

TEST_F(DataSourcesTest, AColumnsRowsAreCountedAndReadSkippingDeletedAndHiddenRows) {
  Make(2, {{"1", "a"}, {"2", "b"}, {"x", "c"}, {"4", "d"}});
  ASSERT_TRUE(TevTblSetRowFlags(table, 1, ROW_MarkDeleted, TRUE));
  // Rows count from 0, so with 1 deleted and 3 hidden, rows 0 and 2 remain: "1" and "x" in the
  // first column, "a" and "c" in the second.
  ASSERT_TRUE(TevTblSetRowFlags(table, 3, ROW_Hidden, TRUE));
  TevTblFetchRow(table, 3);
  LONG context = TevTblQueryContext(table);
  EXPECT_EQ((LibCallBuiltin<LONG, HWND, LPCSTR>(41, Column(0), "")), 2);  // TevDataQueryFieldExtent
  EXPECT_EQ(TevTblQueryContext(table), context) << "the context row comes back";

  LONG numbers = LibDynArrayCreate(kDtNumber), strings = LibDynArrayCreate(kDtString);
  ASSERT_EQ((LibCallBuiltin<LONG, HWND, LONG>(38, Column(0), numbers)), 2);  // TevDataGetFieldData
  EXPECT_EQ(NumberAt(numbers, 0), "1");
  // The unusable "x" still takes up element 1, so the elements stay in step with the rows.
  EXPECT_EQ(NumberAt(numbers, 1), "") << "a text that is no number is NULL";
  ASSERT_EQ((LibCallBuiltin<LONG, HWND, LONG>(38, Column(1), strings)), 2);
  EXPECT_EQ(StringAt(strings, 0), "a");
  EXPECT_EQ(StringAt(strings, 1), "c");
  LONG lower = 0, upper = 0;
  ArrGetInfo(static_cast<WORD>(strings), nullptr, nullptr, &lower, &upper);
  EXPECT_EQ(upper, 1);
  EXPECT_EQ(TevTblQueryContext(table), context);

  // Only a column of a table has rows.
  EXPECT_EQ((LibCallBuiltin<LONG, HWND, LPCSTR>(41, table, "")), 0);
  EXPECT_EQ((LibCallBuiltin<LONG, HWND, LONG>(38, table, strings)), 0);
  LibDynArrayFree(numbers);
  LibDynArrayFree(strings);
}

TEST_F(DataSourcesTest, AFormsChildTablesAreItsSources) {
  Make(1, {});
  WndCreateParams p{4, WND_CREATE_USER};
  // The field is a child of the same form as the table, which is how the query below finds one
  // source from it.
  HWND field = CreateWindow("Tarn:Text", "", WS_CHILD, 0, 0, 50, 20, form, static_cast<HMENU>(9), 0, &p);
  LONG names = LibDynArrayCreate(kDtString);
  EXPECT_EQ((LibCallBuiltin<LONG, HWND, LONG, LONG>(44, field, 1, names)), 1);  // TevDataQuerySources
  EXPECT_EQ((LibCallBuiltin<LONG, HWND, LONG, LONG>(44, table, 1, names)), 0) << "a table is no source of its own";
  EXPECT_EQ((LibCallBuiltin<HWND, HWND, LPCSTR>(40, field, "nosuch")), static_cast<HWND>(0));  // TevDataGetSourceWindow
  LibDynArrayFree(names);
}

}  // namespace
