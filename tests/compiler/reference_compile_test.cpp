// References of small outlines: where each name lives decides its access
// node; qualified, window-handle and column references; arrays; Set
// assignments.
#include "outline_compile_fixture.h"

#include "compiler/reference_context.h"
#include "compiler/references.h"
#include "engine/run_query_columns.h"
#include "model/property_records.h"
#include "model/value_text.h"

namespace {

using cmptest::OutlineCompileTest;

// Forms 7 and 8 each have nCount and the fields fldName (String) and
// fldAmount (a Number on form 7, a String on form 8); form 7 also a check
// box and a push button; function 9 of form 7 a parameter and a local.
const char* kOutline =
    "0 4 172 nTotal\n"
    "0 4 206 sName\n"
    "0 4 234 hWndSaved\n"
    "0 4 172 nArr[5]\n"
    "0 4 2 tblCust\n"
    "0 4 274 qtOrders\n"
    "0 4 const nMax = 10\n"
    "7 3 172 nCount\n"
    "7 3 4 fldName\n"
    "7 3 4 fldAmount\n"
    "7 3 8 cbDone\n"
    "7 3 6 pbOk\n"
    "8 3 172 nCount\n"
    "8 3 4 fldName\n"
    "8 3 4 fldAmount\n"
    "9 2 172 nParam\n"
    "9 1 172 nLocal\n";

class ReferenceCompileTest : public OutlineCompileTest {
 protected:
  void SetUp() override {
    OutlineCompileTest::SetUp();
    Declare(kOutline);
    ASSERT_TRUE(ItemCreatePropertyRecord(Item("fldAmount", 7)));
    ASSERT_TRUE(ItemSetDataFromText(Item("fldAmount", 7), itype::DataType, "Number", 1, FALSE));
  }
};

TEST_F(ReferenceCompileTest, EachNameReadsWhereItLives) {
  const struct {
    const char* text;
    std::vector<unsigned> scopes;
    const char* shape;
  } cases[] = {
      {"nLocal", {7, 9}, "GETVNUM/81(k@nLocal.9)"},
      {"nParam", {7, 9}, "GETVNUM/82(k@nParam.9)"},
      {"nTotal", {}, "GETVNUM/85(k@nTotal.0)"},
      {"nCount", {7}, "GETVNUM/84(k@nCount.7)"},
      {"nCount", {7, 9}, "GETVNUM/84(k@nCount.7)"},
      // Another form's variable, through that form's window.
      {"frmB.nCount", {7}, "GETVNUM/88(GETHITEMHND/0(k),k@nCount.8)"},
      {"frmB.nCount", {}, "GETVNUM/88(GETHITEMHND/0(k),k@nCount.8)"},
      {"fldName", {7}, "GETFSTR/1(k102)"},
      {"fldAmount", {7}, "GETFNUM/1(k103)"},
      {"cbDone", {7}, "GETCHECK/1(k104)"},
      {"frmB.fldName", {7}, "GETFSTR/2(GETHITEMHND/0(k),k106)"},
      {"frmA", {7}, "GETHITEM/0(k)"},
      // hWnd.name: every form's fldName is a String field, but each form
      // has its own control id for it (and its own offset for nCount):
      // the id is found by the name in the handle's window at run time.
      {"hWndSaved.fldName", {7},
       "GETFSTR/2(GETVHAN/85(k@hWndSaved.0),GETITEMVIASYMANDHWND/0(k,GETVHAN/85(k@hWndSaved.0)))"},
      {"hWndSaved.nCount", {7},
       "GETVNUM/88(GETVHAN/85(k@hWndSaved.0),GETITEMVIASYMANDHWND/0(k,GETVHAN/85(k@hWndSaved.0)))"},
      {"nMax + 1", {}, "PLUS/0(k#10,k#1)"},
      {"tblCust#2", {}, "GETFSTR/2(GETHITEMHND/0(k),k32769)"},
  };
  for (const auto& c : cases) EXPECT_EQ(Expand(c.shape), ShapeOf(c.text, c.scopes)) << c.text;
}

// A query table's columns are typed by the data layer's description of
// its query: here a Number, a Date/Time and a String column, and nothing
// past them.
TEST_F(ReferenceCompileTest, QueryColumnsTakeTheKindsOfTheirQuery) {
  RunQueryServices query{};
  query.columnKind = [](WORD, HITEM, int index, WORD* kind) -> BOOL {
    static const WORD kKinds[] = {kValueNumber, kValueDateTime, kValueString};
    if (index < 0 || index >= 3) return FALSE;
    *kind = kKinds[index];
    return TRUE;
  };
  RunSetQueryServices(&query);
  const struct {
    const char* text;
    const char* shape;
  } cases[] = {
      {"qtOrders#1", "GETFNUM/2(GETHITEMHND/0(k),k32768)"},
      {"qtOrders#2", "GETFDAT/2(GETHITEMHND/0(k),k32769)"},
      {"qtOrders#3", "GETFSTR/2(GETHITEMHND/0(k),k32770)"},
      {"qtOrders#4", "GETFSTR/2(GETHITEMHND/0(k),k32771)"},
  };
  for (const auto& c : cases) EXPECT_EQ(Expand(c.shape), ShapeOf(c.text, {})) << c.text;
  // A Number column is set as a Number.
  EXPECT_EQ(Expand("PUTFNUM/2(GETHITEMHND/0(k),k32768,k#5)"), ShapeOf("qtOrders#1 = 5", {}, kSet));
  RunQueryServices none{};
  RunSetQueryServices(&none);
  EXPECT_EQ(Expand("GETFSTR/2(GETHITEMHND/0(k),k32768)"), ShapeOf("qtOrders#1", {}));
}

TEST_F(ReferenceCompileTest, ReferenceErrorsAtTheirIds) {
  const struct {
    const char* text;
    std::vector<unsigned> scopes;
    UINT id;
  } cases[] = {
      {"hWndSaved.fldAmount", {7}, 3134},  // a Number on one form, a String on the other
      {"hWndSaved.nTotal", {}, 3135},      // not a child of any window
      {"nTotal.nCount", {}, 3111},
      {"frmA.nLocal", {}, 3111},           // a function's local is not the form's
      {"tblCust#0", {}, 3149},
      {"tblCust#40000", {}, 3149},
      {"frmA.fldName#1", {}, 3150},
      {"MyValue", {}, 3138},
      {"nArr.x", {}, 3194},
      {"nArr['a']", {}, 3106},
      {"nTotal[1]", {}, 3105},
      {"hWndSaved.(hWndSaved.nCount)", {}, 3144},
  };
  for (const auto& c : cases) {
    std::vector<BYTE> block;
    EXPECT_EQ(c.id, Compile(c.text, c.scopes, &block)) << c.text;
  }
}

TEST_F(ReferenceCompileTest, ArraysReadTheirElements) {
  EXPECT_EQ(Expand("GETARRAYNUM/0(GETVHAN/85(k@nArr.0),k#1)"), ShapeOf("nArr[1]"));
  EXPECT_EQ(Expand("PUTARRAYNUM/0(GETVHAN/85(k@nArr.0),k#2,k#7)"), ShapeOf("nArr[2] = 7", {}, kSet));
  EXPECT_EQ("!3427", ShapeOf("nArr = 1", {}, kSet));
}

TEST_F(ReferenceCompileTest, ArrayDeclarationsGiveTheirBounds) {
  WORD size = 0;
  BOOL array = FALSE;
  LONG lower = -1, upper = -1;
  ASSERT_TRUE(CmpArrayBounds(Item("nArr", 0), &size, &array, &lower, &upper));
  EXPECT_TRUE(array);
  EXPECT_EQ(13, size);
  EXPECT_EQ(0, lower);
  EXPECT_EQ(4, upper);
  ASSERT_TRUE(CmpArrayBounds(Item("sName", 0), &size, &array, &lower, &upper));
  EXPECT_FALSE(array);
  EXPECT_EQ(4, size);
  ASSERT_TRUE(CmpArrayBounds(Text(globals_, cmptest::kWindowVar, "hW ! not [an] array"), &size, &array, &lower, &upper));
  EXPECT_FALSE(array);
  EXPECT_FALSE(CmpArrayBounds(Text(globals_, cmptest::kNumberVar, "nBad[3] x"), &size, &array, &lower, &upper));
}

TEST_F(ReferenceCompileTest, AssignmentsWriteTheirTargets) {
  const struct {
    const char* text;
    std::vector<unsigned> scopes;
    const char* shape;
  } cases[] = {
      {"nTotal = 5", {}, "PUTVNUM/85(k@nTotal.0,k#5)"},
      {"nParam = nLocal", {7, 9}, "PUTVNUM/82(k@nParam.9,GETVNUM/81(k@nLocal.9))"},
      {"fldName = fldName", {7}, "PUTFSTR/1(k102,GETFSTR/1(k102))"},
      {"cbDone = 1", {7}, "PUTCHECK/1(k104,k#1)"},
      {"sName = 1", {}, "!3109"},
      {"pbOk = 1", {7}, "!3109"},
      {"frmA = 1", {7}, "!3109"},
      {"nMax = 1", {}, "!3109"},
      {"fldAmount = 'x'", {7}, "!3109"},
      {"TevStrLength(sName) = 1", {}, "!3013"},
  };
  for (const auto& c : cases) EXPECT_EQ(Expand(c.shape), ShapeOf(c.text, c.scopes, kSet)) << c.text;
}

TEST_F(ReferenceCompileTest, ContextsSayWhereTheNameAndTheStatementLive) {
  auto context = [&](const char* text, std::vector<unsigned> scopes) {
    RefContext c;
    EXPECT_EQ(0, RunGuarded([&] {
      EnterContext(scopes);
      CmpParseAs288(text);
      LPBYTE base = CmpTreeBase();
      CmpSetAllocOffset(tarn::get16(base + 3));
      WORD root = tarn::get16(base + 1);
      CmpResolveName(root, 0);
      CmpRefContext(root, &c);
    })) << text;
    return c;
  };
  HITEM formA = Scope(7), formB = Scope(8);
  // Locals and parameters have no object; the owner is the current window.
  RefContext c = context("nLocal", {7, 9});
  EXPECT_EQ(0u, c.object);
  EXPECT_EQ(formA, c.ownerWindow);
  EXPECT_EQ(0u, context("nTotal", {}).ownerWindow);
  c = context("nCount", {7});
  EXPECT_EQ(formA, c.object);
  EXPECT_EQ(formA, c.topWindow);
  // Another form's name: the owner window becomes that form.
  c = context("frmB.nCount", {7});
  EXPECT_EQ(formB, c.topWindow);
  EXPECT_EQ(formB, c.ownerWindow);
  EXPECT_TRUE(c.ownerReplaced);
  EXPECT_EQ(formB, c.firstQualifierItem);
  EXPECT_FALSE(CmpWindowsUnrelated(Item("fldName", 7), Item("nCount", 7)));
  EXPECT_TRUE(CmpWindowsUnrelated(Item("fldName", 7), Item("fldName", 8)));
  // Through a handle: the handle expression is recorded.
  c = context("hWndSaved.fldName", {7});
  EXPECT_NE(0, c.handleQualifier);
}

}  // namespace
