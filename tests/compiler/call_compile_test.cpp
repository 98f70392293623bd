// Calls of small outlines: built-in, external and internal functions with
// their argument conversions, receive write-backs and binding, and the
// call errors.
#include "outline_compile_fixture.h"

#include "compiler/references.h"
#include "compiler/opcodes.h"

namespace {

using cmptest::kNumberVar;
using cmptest::OutlineCompileTest;

const char* kOutline =
    "0 4 172 nTotal\n"
    "0 4 206 sName\n"
    "0 4 234 hWndSaved\n"
    "9 2 172 nParam\n"
    "7 3 4 fldName\n";

class CallCompileTest : public OutlineCompileTest {
 protected:
  void SetUp() override {
    OutlineCompileTest::SetUp();
    // fnGlobal(Number nIn, Receive Number nOut) returns a Number.
    HITEM fn = Scope(5);
    HITEM params = modeltest::AppendChild(fn, itype::IntParameters);
    Param(params, kNumberVar, "nIn", 0);
    Param(params, 195, "nOut", 13);
    Text(modeltest::AppendChild(fn, itype::IntReturns), kNumberVar, "");
    // ExtSum(INT, Receive LPINT) of lib.so returns a LONG.
    HITEM lib = Text(modeltest::AppendChild(globals_, itype::ExtFunctions), itype::LibraryName, "lib.so");
    extSum_ = Text(lib, itype::ExtFunName, "ExtSum");
    HITEM ext = modeltest::AppendChild(extSum_, itype::ExtParameters);
    CType(Text(ext, itype::ExtNumber, ""), 25);
    CType(Text(ext, itype::ExtRetNumber, ""), 41);
    CType(Text(modeltest::AppendChild(extSum_, itype::ExtReturns), itype::ExtNumber, ""), 27);
    // frmA(Number nWp, Receive Number nWr) as window parameters.
    HITEM wp = modeltest::AppendChild(Scope(7), itype::WindowParameters);
    Param(wp, kNumberVar, "nWp", 0);
    Param(wp, 195, "nWr", 13);
    SymbolInfo s;
    s.item = extSum_;
    s.itemType = itype::ExtFunName;
    s.flags = kSymGlobal;
    extraNames_.push_back({"ExtSum", s});
    Declare(kOutline);
  }
  void Param(HITEM parent, WORD type, const char* name, WORD offset) {
    ItemStoreAttr(Text(parent, type, name), DK_VAROFFSET, &offset, 2);
  }
  static void CType(HITEM item, WORD cType) { ItemStoreAttr(item, DK_LIST, &cType, 2); }
  // The number word of the root call's function descriptor.
  static WORD DescriptorNumber(const std::vector<BYTE>& b) {
    auto operand0 = [&](WORD at) { return static_cast<WORD>(at + 5 + 2 * (b[at + 4] - 1)); };
    WORD at = tarn::get16(&b[1]);
    if (b[at + 2] != OP_EXTFUN) at = operand0(at);  // under the result conversion
    return tarn::get16(&b[tarn::get16(&b[operand0(at)]) + 8]);
  }
  HITEM extSum_ = 0;
};

TEST_F(CallCompileTest, ArgumentsConvertAndReceiveParametersWriteBack) {
  const struct {
    const char* text;
    std::vector<unsigned> scopes;
    const char* shape;
  } cases[] = {
      // A String by value is locked for the call and unlocked after it.
      {"TevStrLength(sName)", {},
       "CNVLONGNUM/0(EXTFUN/0(k,CNVSTRLPSTR/0(GETVSTR/85(k@sName.0)),CNVUNLOCKUNREF/0(NOOP/0)))"},
      // A receive String goes by address and comes back into the variable.
      {"TevStrLeft(sName, 2, sName)", {},
       "CNVLONGNUM/0(EXTFUN/0(k,CNVSTRLPSTR/0(GETVSTR/85(k@sName.0)),CNVUNLOCKUNREF/0(NOOP/0),"
       "CNVNUMLONG/0(k#2),-,CNVRSTRLPHSTRING/0(GETVSTR/85(k@sName.0)),"
       "PUTVSTR/85(k@sName.0,CNVLPHSTRINGRSTR/0(NOOP/0))))"},
      {"ExtSum(nTotal, nTotal)", {},
       "CNVLONGNUM/0(EXTFUN/0(k,CNVNUMINT/0(GETVNUM/85(k@nTotal.0)),-,CNVRNUMLPINT/0(GETVNUM/85(k@nTotal.0)),"
       "PUTVNUM/85(k@nTotal.0,CNVLPINTRNUM/0(NOOP/0))))"},
      // An internal receive parameter is read back from the callee's frame.
      {"fnGlobal(nTotal, nTotal)", {},
       "INTFUN/0(k,GETVNUM/85(k@nTotal.0),-,GETVNUM/85(k@nTotal.0),PUTVNUM/85(k@nTotal.0,GETVNUM/82(k13)))"},
      // The caller's own parameter is written through the caller's base.
      {"fnGlobal(nParam, nParam)", {7, 9},
       "INTFUN/0(k,GETVNUM/82(k@nParam.9),-,GETVNUM/82(k@nParam.9),PUTVNUM/83(k@nParam.9,GETVNUM/82(k13)))"},
      {"TevCreateWindow(frmB, hWndSaved)", {},
       "CNVHANDLEHAN/0(EXTFUN/0(k,CNVTEMPTEMP/0(GETHITEM/0(k)),-,CNVHANHAN/0(GETVHAN/85(k@hWndSaved.0)),-))"},
      // A window function of the current form needs no binding; from
      // another form it is called through that form's window.
      {"fnA(  )", {7}, "INTFUN/0(k)"},
      {"fnA()", {8}, "INTFUN/0(INTFUNSETIND/0(k,GETHITEMHND/0(k)))"},
  };
  for (const auto& c : cases) EXPECT_EQ(Expand(c.shape), ShapeOf(c.text, c.scopes)) << c.text;
}

TEST_F(CallCompileTest, WindowParametersAndHandleArguments) {
  // A receive window parameter takes the variable's address; a field where
  // a window handle is wanted gives its window.
  EXPECT_EQ(Expand("CNVHANDLEHAN/0(EXTFUN/0(k,CNVTEMPTEMP/0(GETHITEM/0(k)),-,CNVHANHAN/0(GETVHAN/85(k@hWndSaved.0)),-,"
                   "CNVNUMNUMBER/0(GETVNUM/85(k@nTotal.0)),-,CNVTEMPTEMP/0(GETVADDR/85(k@nTotal.0)),-))"),
            ShapeOf("TevCreateWindow(frmA, hWndSaved, nTotal, nTotal)"));
  EXPECT_EQ("!3110", ShapeOf("TevCreateWindow(frmA, hWndSaved, nTotal)"));
  EXPECT_EQ("!3017", ShapeOf("TevCreateWindow(frmA, hWndSaved, nTotal, 1)"));
  EXPECT_EQ("!3152", ShapeOf("TevCreateWindow(frmA, hWndSaved, 1, nParam)", {7, 9}));
  EXPECT_EQ("CNVHANDLEHAN/0(EXTFUN/0(k,CNVTEMPTEMP/0(GETHITEM/0(k)),-,CNVHANHAN/0(GETFHND/1(k101)),-))",
            ShapeOf("TevCreateWindow(frmB, fldName)", {7}));
  EXPECT_EQ("!3015", ShapeOf("TevCreateWindow(frmB, nTotal)"));
}

TEST_F(CallCompileTest, WindowCreationByNameBecomesItsStringForm) {
  std::vector<BYTE> block;
  ASSERT_EQ(0u, Compile("TevCreateWindow(frmB, hWndSaved)", {}, &block));
  EXPECT_EQ(28, DescriptorNumber(block));
  ASSERT_EQ(0u, Compile("TevCreateWindow(sName, hWndSaved)", {}, &block));
  EXPECT_EQ(546, DescriptorNumber(block));
  ASSERT_EQ(0u, Compile("TevModalDialog(sName, hWndSaved)", {}, &block));
  EXPECT_EQ(560, DescriptorNumber(block));
  EXPECT_EQ(3154u, Compile("TevCreateWindow(sName, hWndSaved, 1)", {}, &block));
}

// A cursor is set from a template or from a system cursor's id; text is neither.
TEST_F(CallCompileTest, ACursorComesFromATemplateOrAnId) {
  std::string byTemplate = ShapeOf("TevCursorSet(hWndSaved, frmB, 1)");
  EXPECT_NE(std::string::npos, byTemplate.find(Expand("CNVTEMPTEMP/0(GETHITEM/0(k))"))) << byTemplate;
  std::string byId = ShapeOf("TevCursorSet(hWndSaved, 32512, 1)");
  EXPECT_NE(std::string::npos, byId.find(Expand("CNVNUMLONG/0(k#32512)"))) << byId;
  std::string byVariable = ShapeOf("TevCursorSet(hWndSaved, nTotal, 1)");
  EXPECT_NE(std::string::npos, byVariable.find(Expand("CNVNUMLONG/0(GETVNUM/85(k@nTotal.0))"))) << byVariable;
  std::vector<BYTE> block;
  EXPECT_EQ(3113u, Compile("TevCursorSet(hWndSaved, sName, 1)", {}, &block));
  EXPECT_EQ(3110u, Compile("TevCursorSet(hWndSaved, 32512)", {}, &block));
}

TEST_F(CallCompileTest, CallErrorsAtTheirIds) {
  const struct {
    const char* text;
    UINT id;
  } cases[] = {
      {"TevStrLength()", 3110},          {"TevStrLength(sName, 1)", 3110},
      {"TevStrLength(1)", 3113},         {"TevStrLeft(sName, 2, 'x')", 3017},
      {"fnGlobal(1, 2)", 3017},          {"fnGlobal(sName, nTotal)", 3113},
      {"fnNone()", 3112},                {"nTotal()", 3112},
      {"..fnGlobal()", 3167},            {"ExtSum(nTotal, nTotal + 1)", 3017},
      {"TevStrLength", 3191},
  };
  for (const auto& c : cases) {
    std::vector<BYTE> block;
    EXPECT_EQ(c.id, Compile(c.text, {}, &block)) << c.text;
  }
}

TEST_F(CallCompileTest, CallStatementsMarkTheirReference) {
  std::vector<BYTE> block;
  ASSERT_EQ(0u, Compile("fnGlobal(nTotal, nTotal)", {}, &block, kCall));
  WORD at = tarn::get16(&block[1]);
  int n = block[at + 4];
  WORD leaf = static_cast<WORD>(at + 5 + 2 * (n - 1));
  const BYTE* ref = &block[tarn::get16(&block[leaf])];
  EXPECT_EQ(Scope(5), tarn::get32(ref));
  EXPECT_EQ(1, ref[4]);
}

}  // namespace
