#include "engine/external_call.h"

#include <cstring>
#include <string>

#include "call_fixture.h"
#include "engine/argument_strings.h"
#include "engine/ext_libs.h"
#include "platform/kernel/module.h"

namespace {

using namespace enginetest;

// Variables the tests address with AM_GLOBALS. kVarC is never assigned, which makes it the string
// without a length.
constexpr WORD kVarA = 0, kVarB = 100, kVarC = 200;

// Builds the 12 descriptor bytes, low byte first: library item, function item, function number,
// return type, flags. Number 300 becomes 2C 01. The function item matters to the structure calls,
// whose layout is stored on it; the other calls pass 0.
N Desc(HITEM library, HITEM function, WORD number, BYTE returnType, BYTE flags = 0) {
  return Bytes({BYTE(library), BYTE(library >> 8), BYTE(library >> 16), BYTE(library >> 24), BYTE(function),
                BYTE(function >> 8), BYTE(function >> 16), BYTE(function >> 24), BYTE(number), BYTE(number >> 8),
                returnType, flags});
}
// Argument conversions to a C value are given one byte more than the value takes: 3 for an INT, 5
// for a LONG, 9 for a DOUBLE, 14 for a 13-byte Number. Conversions of a result back to a Number
// are given 13.
N Cnv(BYTE op, N value, int width) { return Op(op, {std::move(value)}, width); }
// EXTFUN with its arguments and write-backs (Empty() for none), then the
// conversion of its C result.
N Ext(N desc, std::vector<N> slots, int cWidth) {
  // The descriptor must be the first operand, ahead of the slot pairs. cWidth is the size of the C
  // result, such as 2 for INT or 8 for DOUBLE; the CT_VOID calls also pass 2.
  slots.insert(slots.begin(), std::move(desc));
  return Op(OP_EXTFUN, std::move(slots), cWidth);
}

class ExternalCallTest : public CallTest {
 protected:
  void SetUp() override {
    CallTest::SetUp();
    module = LoadLibrary(TARN_TEST_EXTLIB);
    // LoadLibrary reports failure as a value below 32, so a plain test against 0 would miss it.
    ASSERT_GE(module, 32);
    library = ItemAppendChild2(root, itype::LibraryName);
    // The item's window value carries the module handle, the same place where RunLoadLibraries
    // leaves it.
    ItemSetWindow(library, static_cast<HWND>(module));
  }
  void TearDown() override {
    FreeLibrary(module);
    CallTest::TearDown();
  }
  HINSTANCE module = 0;
  HITEM library = 0;
};

TEST_F(ExternalCallTest, ScalarArgumentsAndResultsByTheirCTypes) {
  struct Case {
    const char* name;
    N call;
    const char* want;
  };
  // Numbers 1, 2, 3 and 10 are AddInts, MulLong, Scale and EchoNumber. The sum 32767 + 1 is 32768,
  // which as a 16-bit INT is -32768. The product -3 * 70000 needs the full 32 bits, so a LONG or
  // DWORD cut to 16 bits would give another result.
  const Case kCases[] = {
      {"INT + INT", Cnv(OP_CNVINTNUM, Ext(Desc(library, 0, 1, CT_INT),
                                         {Cnv(OP_CNVNUMINT, Num("2"), 3), Empty(), Cnv(OP_CNVNUMINT, Num("-5"), 3), Empty()}, 2), 13),
       "-3"},
      {"INT wraps at 16 bits", Cnv(OP_CNVINTNUM, Ext(Desc(library, 0, 1, CT_INT),
                                                    {Cnv(OP_CNVNUMINT, Num("32767"), 3), Empty(), Cnv(OP_CNVNUMINT, Num("1"), 3), Empty()}, 2), 13),
       "-32768"},
      {"LONG * DWORD", Cnv(OP_CNVLONGNUM, Ext(Desc(library, 0, 2, CT_LONG),
                                              {Cnv(OP_CNVNUMLONG, Num("-3"), 5), Empty(), Cnv(OP_CNVNUMDWORD, Num("70000"), 5), Empty()}, 4), 13),
       "-210000"},
      {"DOUBLE * FLOAT", Cnv(OP_CNVDOUBLENUM, Ext(Desc(library, 0, 3, CT_DOUBLE),
                                                  {Cnv(OP_CNVNUMDOUBLE, Num("1.25"), 9), Empty(), Cnv(OP_CNVNUMFLOAT, Num("4"), 5), Empty()}, 8), 13),
       "5"},
      {"a Number by value and back", Cnv(OP_CNVNUMBERNUM, Ext(Desc(library, 0, 10, CT_NUMBER),
                                                              {Cnv(OP_CNVNUMNUMBER, Num("123456789012.5"), 14), Empty()}, 13), 13),
       "123456789012.5"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.want, Eval(c.call));
  }
  EXPECT_TRUE(boxes.empty());
}

TEST_F(ExternalCallTest, StringsByValueAndReceiveStringsWrittenBack) {
  SetStrVar(kVarA, "hello");
  // Length(LPSTR): the text, then its copy and reference released.
  N len = Cnv(OP_CNVINTNUM, Ext(Desc(library, 0, 4, CT_INT),
                                {Cnv(OP_CNVSTRLPSTR, Shared(GetStr(AM_GLOBALS, kVarA), 900), 5),
                                 Cnv(OP_CNVUNLOCKUNREF, Noop(900, 4), 0)}, 2), 13);
  EXPECT_EQ("5", Eval(len));
  // The one reference left is the variable's own; a missing release in the second slot would leave
  // the count higher.
  EXPECT_EQ(1, HSGetRef(tarn::get32(Var(kVarA))));
  // Fill(receive LPSTR) writes more than the variable held: the text lands
  // in the guarded copy and comes back whole.
  SetStrVar(kVarB, "ab");
  // The value shared under 900 in the argument slot is taken up again by Noop(900, 4) in the
  // write-back slot, which turns the filled buffer back into a string for kVarB.
  N fill = Ext(Desc(library, 0, 5, CT_VOID),
               {Cnv(OP_CNVRSTRLPSTR, Shared(GetStr(AM_GLOBALS, kVarB), 900), 5),
                Put(OP_PUTVSTR, AM_GLOBALS, kVarB, Cnv(OP_CNVLPSTRRSTR, Noop(900, 4), 4))}, 2);
  ASSERT_EQ(0, Run(fill));
  EXPECT_EQ("hello, world", StrVar(kVarB));
  // The length counts the terminator: 12 characters and one zero byte.
  EXPECT_EQ(13u, HstrGetLength(tarn::get32(Var(kVarB))));
  EXPECT_EQ(1, HSGetRef(tarn::get32(Var(kVarB))));
  // A mark of 0 shows that no string buffer is still held after the call.
  EXPECT_EQ(0u, RunStringBufferMark());
  EXPECT_TRUE(boxes.empty());
}

TEST_F(ExternalCallTest, ReceiveStringsAreGuardedAndMustHaveALength) {
  // A callee that runs to the end of the copy's spare room stops the run;
  // the string itself is untouched.
  SetStrVar(kVarB, "ab");
  // "ab" takes 3 bytes with its terminator, so writing 3 + kStringGuardBytes bytes fills the copy
  // and all of its spare room, leaving no guard byte as it was.
  N fillN = Ext(Desc(library, 0, 6, CT_VOID),
                {Cnv(OP_CNVRSTRLPSTR, Shared(GetStr(AM_GLOBALS, kVarB), 900), 5),
                 Put(OP_PUTVSTR, AM_GLOBALS, kVarB, Cnv(OP_CNVLPSTRRSTR, Noop(900, 4), 4)),
                 Cnv(OP_CNVNUMLONG, Num(std::to_string(3 + kStringGuardBytes).c_str()), 5), Empty()}, 2);
  EXPECT_EQ(-1, Run(fillN));
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ("Unrecoverable Error: The referenced string is not valid or is corrupted.", boxes[0].text);
  EXPECT_EQ("ab", StrVar(kVarB));
  // The buffers are given back even though the run was stopped in the middle of the call.
  EXPECT_EQ(0u, RunStringBufferMark());
  // A string that never had a length cannot be a buffer.
  RunState.halted = FALSE;
  boxes.clear();
  // No write-back is needed here, because the conversion of the argument already stops the run.
  N none = Ext(Desc(library, 0, 5, CT_VOID), {Cnv(OP_CNVRSTRLPSTR, GetStr(AM_GLOBALS, kVarC), 5), Empty()}, 2);
  EXPECT_EQ(-1, Run(none));
  ASSERT_EQ(1u, boxes.size());
  EXPECT_NE(std::string::npos, boxes[0].text.find("has no length set"));
}

TEST_F(ExternalCallTest, ByReferenceNumbersComeBackThroughTheirWriteBacks) {
  SetNum(kVarA, "41");
  SetNum(kVarB, "-21");
  // Increment adds 1 to the LONG and doubles the INT: 41 becomes 42 and -21 becomes -42. The
  // different share numbers, 900 and 920, keep each write-back tied to its own argument.
  N inc = Ext(Desc(library, 0, 7, CT_VOID),
              {Cnv(OP_CNVRNUMLPLONG, Shared(GetNum(AM_GLOBALS, kVarA), 900), 5),
               Put(OP_PUTVNUM, AM_GLOBALS, kVarA, Cnv(OP_CNVLPLONGRNUM, Noop(900, 13), 13)),
               Cnv(OP_CNVRNUMLPINT, Shared(GetNum(AM_GLOBALS, kVarB), 920), 5),
               Put(OP_PUTVNUM, AM_GLOBALS, kVarB, Cnv(OP_CNVLPINTRNUM, Noop(920, 13), 13))}, 2);
  ASSERT_EQ(0, Run(inc));
  EXPECT_EQ("42", NumText(Var(kVarA)));
  EXPECT_EQ("-42", NumText(Var(kVarB)));
}

TEST_F(ExternalCallTest, StructuresArePackedAsDeclared) {
  // SumPacked(struct {BYTE; INT; LONG}) by value: 7 bytes, passed as 8.
  HITEM byValue = ItemAppendChild2(library, itype::ExtFunName);
  // Two bytes for each member: its place in the structure, then a size, which is 0 for the scalars
  // and 8 for the char[8] of kPointerLayout.
  const BYTE kValueLayout[] = {kStructFirst, 0, 0, 0, kStructLast, 0};
  ItemStoreAttr(byValue, 7, kValueLayout, sizeof kValueLayout);
  // The BYTE lies at offset 0, the INT at 1 and the LONG at 3, with the pad at 7. SumPacked adds
  // the pad byte too, so 1 + 300 + 70000 = 70301 holds only if the members are unaligned and the
  // pad is zero.
  N sum = Cnv(OP_CNVLONGNUM, Ext(Desc(library, byValue, 8, CT_LONG, kDescHasStructures),
                                 {Cnv(OP_CNVNUMBYTE, Num("1"), 2), Empty(), Cnv(OP_CNVNUMINT, Num("300"), 3), Empty(),
                                  Cnv(OP_CNVNUMLONG, Num("70000"), 5), Empty()}, 4), 13);
  EXPECT_EQ("70301", Eval(sum));
  // Bump(struct {BYTE; receive INT; receive char[8]} far *): each member
  // comes back into its variable.
  HITEM byPointer = ItemAppendChild2(library, itype::ExtFunName);
  const BYTE kPointerLayout[] = {kStructFirstByPointer, 0, 0, 0, kStructLast, 8};
  ItemStoreAttr(byPointer, 7, kPointerLayout, sizeof kPointerLayout);
  SetNum(kVarA, "12");
  SetStrVar(kVarB, "abc");
  // Bump turns 12 into 120 and "abc" into "ABC". It also changes the BYTE, but that member has an
  // empty write-back, so its new value goes nowhere.
  N bump = Ext(Desc(library, byPointer, 9, CT_VOID, kDescHasStructures),
               {Cnv(OP_CNVNUMBYTE, Num("4"), 2), Empty(),
                Cnv(OP_CNVRNUMLPINT, Shared(GetNum(AM_GLOBALS, kVarA), 900), 5),
                Put(OP_PUTVNUM, AM_GLOBALS, kVarA, Cnv(OP_CNVLPINTRNUM, Noop(900, 13), 13)),
                Cnv(OP_CNVRSTRLPSTR, Shared(GetStr(AM_GLOBALS, kVarB), 920), 5),
                Put(OP_PUTVSTR, AM_GLOBALS, kVarB, Cnv(OP_CNVLPSTRRSTR, Noop(920, 4), 4))}, 2);
  ASSERT_EQ(0, Run(bump));
  EXPECT_EQ("120", NumText(Var(kVarA)));
  EXPECT_EQ("ABC", StrVar(kVarB));
  EXPECT_TRUE(boxes.empty());
}

TEST_F(ExternalCallTest, DamagedCallsAreRefusedAndNeverWriteTheirCode) {
  struct Case {
    const char* name;
    N call;
  };
  const Case kCases[] = {
      // A receive argument over a literal would write into the code.
      {"by-reference literal", Ext(Desc(library, 0, 7, CT_VOID), {Cnv(OP_CNVRNUMLPLONG, Num("1"), 5), Empty()}, 2)},
      {"receive string literal", Ext(Desc(library, 0, 5, CT_VOID), {Cnv(OP_CNVRSTRLPSTR, Dword(Str("ab")), 5), Empty()}, 2)},
      // A Number conversion of a 2-byte constant would read past it.
      {"short constant", Ext(Desc(library, 0, 1, CT_INT), {Cnv(OP_CNVNUMINT, Word(1), 3), Empty()}, 2)},
      {"descriptor cut short", Op(OP_EXTFUN, {Bytes({0, 0, 0, 0})}, 2)},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // A halted run shows no further box, so without this reset each case after the first would
    // find none.
    RunState.halted = FALSE;
    boxes.clear();
    // A fresh image of the same code, to compare with the block that was run: equal bytes prove
    // that the refused call wrote nothing into it.
    const std::vector<BYTE> stored = Block(c.call);
    EXPECT_EQ(-1, Run(c.call));
    EXPECT_EQ(stored, block);
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ("Unrecoverable Error: The code of this statement is damaged and cannot be run.", boxes[0].text);
  }
}

TEST_F(ExternalCallTest, AMissingFunctionStopsTheRun) {
  // The library exports numbers 1 to 10, so the library is found and just the lookup of 99 fails.
  EXPECT_EQ(-1, Run(Ext(Desc(library, 0, 99, CT_VOID), {}, 2)));
  ASSERT_EQ(1u, boxes.size());
  EXPECT_NE(std::string::npos, boxes[0].text.find("This External Function can't be found"));
}

// Built-ins, called with the contract's forms.
LONG FakeSum(LONG a, const BYTE* number, LPCSTR text) {
  // A Number reaches a built-in as a pointer to its 13 bytes, which are copied into a NUMBER
  // before any arithmetic.
  NUMBER n;
  std::memcpy(n.b, number, 13);
  int32_t v = 0;
  NumToLong(&n, &v);
  return a + v + static_cast<LONG>(std::strlen(text));
}
// A Number result is returned through a buffer that the caller passes as the last parameter; the
// function fills 13 bytes and returns that pointer.
BYTE* FakeHalf(const BYTE* number, BYTE* result) {
  NUMBER n, two, r;
  std::memcpy(n.b, number, 13);
  NumFromText(&two, "2");
  NumDivide(&r, &n, &two);
  std::memcpy(result, r.b, 13);
  return result;
}
// Kept outside the test because FakeModal is a plain function and has no other way to hand over
// what it received.
std::vector<BYTE> windowParams;
LONG FakeModal(HITEM tmpl, HWND owner, const BYTE* params) {
  // A WORD, a LONG and a Number padded to 14 bytes make 20. They are copied here so that the test
  // can compare them after the call.
  windowParams.assign(params, params + 2 + 4 + 14);
  return static_cast<LONG>(tmpl) + owner;
}

TEST_F(CallTest, BuiltInsReceiveTheContractsFormsThroughTheDispatchTable) {
  ASSERT_TRUE(RunSetBuiltin(300, tarn::AsFarProc(FakeSum)));
  ASSERT_TRUE(RunSetBuiltin(301, tarn::AsFarProc(FakeHalf)));
  ASSERT_TRUE(RunSetBuiltin(46, tarn::AsFarProc(FakeModal)));
  EXPECT_FALSE(RunSetBuiltin(230, tarn::AsFarProc(FakeSum)));  // the unused numbers stay empty
  EXPECT_FALSE(RunSetBuiltin(618, tarn::AsFarProc(FakeSum)));
  SetStrVar(kVarA, "four");
  // FakeSum gets 10, -3 and "four", so the result is 10 - 3 + 4 = 11.
  N sum = Cnv(OP_CNVLONGNUM, Ext(Desc(0, 0, 300, CT_LONG),
                                 {Cnv(OP_CNVNUMLONG, Num("10"), 5), Empty(), Cnv(OP_CNVNUMNUMBER, Num("-3"), 14), Empty(),
                                  Cnv(OP_CNVSTRLPSTR, Shared(GetStr(AM_GLOBALS, kVarA), 900), 5),
                                  Cnv(OP_CNVUNLOCKUNREF, Noop(900, 4), 0)}, 4), 13);
  EXPECT_EQ("11", Eval(sum));
  EXPECT_EQ("3.5", Eval(Cnv(OP_CNVNUMBERNUM, Ext(Desc(0, 0, 301, CT_NUMBER), {Cnv(OP_CNVNUMNUMBER, Num("7"), 14), Empty()}, 13), 13)));
  // The window parameters of a modal dialog arrive as one block, the first
  // at the lowest address.
  N modal = Cnv(OP_CNVLONGNUM, Ext(Desc(0, 0, 46, CT_LONG),
                                   {Cnv(OP_CNVTEMPTEMP, Dword(1000), 5), Empty(), Cnv(OP_CNVHANHAN, Word(7), 3), Empty(),
                                    Cnv(OP_CNVHANHAN, Word(0x1234), 3), Empty(), Cnv(OP_CNVNUMLONG, Num("-2"), 5), Empty(),
                                    Cnv(OP_CNVNUMNUMBER, Num("1"), 14), Empty()}, 4), 13);
  EXPECT_EQ("1007", Eval(modal));
  NUMBER one;
  NumFromText(&one, "1");
  // 0x1234 and -2 with their low bytes first, then the 13 bytes of the Number and its zero pad
  // byte.
  std::vector<BYTE> want = {0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF};
  want.insert(want.end(), one.b, one.b + 13);
  want.push_back(0);
  EXPECT_EQ(want, windowParams);
  EXPECT_TRUE(boxes.empty());
  // 1001, the test function, answers TRUE after its box.
  EXPECT_EQ("1", Eval(Cnv(OP_CNVINTNUM, Ext(Desc(0, 0, kUserFunctionTest, CT_BOOL), {}, 2), 13)));
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ("User Function test invoked.", boxes[0].text);
  // A number with no implementation stops the run.
  EXPECT_EQ(-1, Run(Ext(Desc(0, 0, 302, CT_VOID), {}, 2)));
  // The box of the test function is still in the list, so the last one is checked.
  EXPECT_NE(std::string::npos, boxes.back().text.find("This External Function can't be found"));
}

// What a built-in saw of its by-value text: whether it was lent, the
// string's handle and its text.
struct Seen {
  BOOL lent = FALSE;
  HSTRING h = 0;
  std::string text;
};
Seen seen;
void FakeEcho(LPCSTR source, LPSTR out) {
  DWORD bytes = 0, known = 0;
  seen.lent = RunLentText(source, &seen.h, &bytes, &known);
  seen.text = source;
  std::strcpy(out, (std::string(source) + ", and more behind it").c_str());
}

TEST_F(CallTest, BuiltInsReadByValueStringsWhereTheyLieAndWriteTheSameStringBack) {
  ASSERT_TRUE(RunSetBuiltin(300, tarn::AsFarProc(FakeEcho)));
  SetStrVar(kVarA, "hello");
  SetStrVar(kVarB, "another");
  N echo = Ext(Desc(0, 0, 300, CT_VOID),
               {Cnv(OP_CNVSTRLPSTR, Shared(GetStr(AM_GLOBALS, kVarA), 900), 5),
                Cnv(OP_CNVUNLOCKUNREF, Noop(900, 4), 0),
                Cnv(OP_CNVRSTRLPSTR, Shared(GetStr(AM_GLOBALS, kVarA), 920), 5),
                Put(OP_PUTVSTR, AM_GLOBALS, kVarA, Cnv(OP_CNVLPSTRRSTR, Noop(920, 4), 4))}, 2);
  HSTRING before = tarn::get32(Var(kVarA));
  ASSERT_EQ(0, Run(echo));
  EXPECT_TRUE(seen.lent) << "a short string is lent, not copied";
  EXPECT_EQ(before, seen.h);
  EXPECT_EQ("hello", seen.text);
  // The receive copy comes back into the string that was lent, and the
  // lending leaves no reference behind.
  EXPECT_EQ("hello, and more behind it", StrVar(kVarA));
  EXPECT_EQ(1, HSGetRef(tarn::get32(Var(kVarA))));
  EXPECT_EQ("another", StrVar(kVarB));
  EXPECT_EQ(0u, RunStringBufferMark());
  // The empty string (handle 0) has no far address: it arrives as a copy.
  ASSERT_EQ(0u, tarn::get32(Var(kVarC)));
  N empty = Ext(Desc(0, 0, 300, CT_VOID),
                {Cnv(OP_CNVSTRLPSTR, Shared(GetStr(AM_GLOBALS, kVarC), 900), 5),
                 Cnv(OP_CNVUNLOCKUNREF, Noop(900, 4), 0),
                 Cnv(OP_CNVRSTRLPSTR, Shared(GetStr(AM_GLOBALS, kVarB), 920), 5),
                 Put(OP_PUTVSTR, AM_GLOBALS, kVarB, Cnv(OP_CNVLPSTRRSTR, Noop(920, 4), 4))}, 2);
  ASSERT_EQ(0, Run(empty));
  EXPECT_FALSE(seen.lent);
  EXPECT_EQ("", seen.text);
  EXPECT_EQ(", and more behind it", StrVar(kVarB));
  EXPECT_EQ(0u, RunStringBufferMark());
  EXPECT_TRUE(boxes.empty());
}

TEST_F(CallTest, LibrariesLoadForARunAndTheKernelIsNeverLoaded) {
  // The library items must sit in this section, under the globals of the application, for
  // RunLoadLibraries to find them.
  HITEM ext = Section(Section(Section(root, itype::Application), itype::Globals), itype::ExtFunctions);
  ASSERT_NE(0u, ext);
  HITEM kernel = ItemAppendChild2(ext, itype::LibraryName);
  ItemSetAttr(kernel, kOwnTypeProperty, DK_TEXT, "KERNEL.EXE", 11);
  HITEM test = ItemAppendChild2(ext, itype::LibraryName);
  ItemSetAttr(test, kOwnTypeProperty, DK_TEXT, TARN_TEST_EXTLIB, WORD(std::strlen(TARN_TEST_EXTLIB) + 1));
  ASSERT_TRUE(RunLoadLibraries(TRUE, 0));
  // The kernel's item gets the handle of the module that is already present.
  EXPECT_EQ(GetModuleHandle("KERNEL"), static_cast<HMODULE>(ItemWindow(kernel)));
  HINSTANCE loaded = static_cast<HINSTANCE>(ItemWindow(test));
  EXPECT_GE(loaded, 32);
  EXPECT_NE(nullptr, RunGetFunctionAddress(test, 1));
  EXPECT_TRUE(RunLoadLibraries(FALSE, 0));
  EXPECT_EQ(0, ItemWindow(test));
  // A usage count of 0 shows that the load was matched by a free; a count left over would keep the
  // module in memory after the run.
  EXPECT_EQ(0, GetModuleUsage(loaded));
  EXPECT_NE(0, GetModuleHandle("KERNEL"));
  // A missing library frees those before it and names itself.
  HITEM missing = ItemAppendChild2(ext, itype::LibraryName);
  ItemSetAttr(missing, kOwnTypeProperty, DK_TEXT, "nosuch.dll", 11);
  EXPECT_FALSE(RunLoadLibraries(TRUE, 0));
  // The missing library was appended last, so the test library had been loaded by then and its
  // handle has to be cleared again.
  EXPECT_EQ(0, ItemWindow(test));
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ("Cannot find library or not available: nosuch.dll", boxes[0].text);
}

}  // namespace
