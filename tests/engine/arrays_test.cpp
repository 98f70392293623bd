// Arrays: fixed and dynamic arrays of each element type, their bounds, the
// slot layout within 64 KB, growth and its limit, the slots read and
// written in place, and the array opcodes.
#include "engine/arrays.h"
#include "engine/array_table.h"

#include "model/catch_frame.h"
#include "engine/fatal_error.h"
#include "evaluator_fixture.h"

namespace {

using namespace enginetest;

class ArraysTest : public EvaluatorTest {
 protected:
  void TearDown() override {
    ArrFreeAll();
    EXPECT_EQ(0, ArrCountInUse());
    EvaluatorTest::TearDown();
  }
  static std::string NumAt(WORD id, LONG index) {
    BYTE v[13] = {};
    WORD len = 13;
    if (!ArrGetElement(&len, v, index, id)) return "out";
    return NumText(v);
  }
  static BOOL PutNum(WORD id, LONG index, const char* text) {
    NUMBER n;
    NumFromText(&n, text);
    return ArrPutElement(13, n.b, index, id);
  }
};

TEST_F(ArraysTest, FixedBoundsAndTheInitialValueOfEachType) {
  WORD nums = ArrCreate(13, 1, 10, ARR_NUMBER, 0);
  ASSERT_NE(0, nums);
  EXPECT_EQ("0", NumAt(nums, 1));  // Numbers start as zero
  EXPECT_EQ("0", NumAt(nums, 10));
  EXPECT_EQ("out", NumAt(nums, 0));
  EXPECT_EQ("out", NumAt(nums, 11));
  EXPECT_FALSE(PutNum(nums, 11, "1"));
  EXPECT_TRUE(PutNum(nums, 10, "-2.5"));
  EXPECT_EQ("-2.5", NumAt(nums, 10));
  BYTE type = 0;
  WORD size = 0;
  LONG lo = 0, hi = 0;
  EXPECT_EQ(10, ArrGetInfo(nums, &type, &size, &lo, &hi));
  EXPECT_EQ(ARR_NUMBER, type);
  EXPECT_EQ(13, size);
  EXPECT_EQ(1, lo);
  EXPECT_EQ(10, hi);

  WORD dates = ArrCreate(13, 0, 2, ARR_DATE, 0);
  BYTE v[13];
  std::memset(v, 0xAA, sizeof v);
  WORD len = 13;
  ASSERT_TRUE(ArrGetElement(&len, v, 1, dates));
  EXPECT_EQ(1, len);  // a NULL date stores one byte
  EXPECT_EQ(0, v[0]);

  WORD handles = ArrCreate(2, 0, 3, ARR_HANDLE, 0);
  len = 13;
  ASSERT_TRUE(ArrGetElement(&len, v, 3, handles));
  EXPECT_EQ(2, len);
  EXPECT_EQ(0, tarn::get16(v));
  EXPECT_EQ(ARR_HANDLE, ArrGetType(handles));
  EXPECT_EQ(0, ArrGetType(999));

  EXPECT_TRUE(ArrFree(handles));
  EXPECT_TRUE(ArrFree(handles));  // no longer in use: still TRUE
  EXPECT_EQ(0, ArrGetInfo(handles, nullptr, nullptr, nullptr, nullptr));
}

TEST_F(ArraysTest, DynamicArraysGrowOnDemandAndCountWhatWasStored) {
  WORD id = ArrCreate(13, 0, kArrDynamic, ARR_NUMBER, 0);
  ASSERT_NE(0, id);
  EXPECT_EQ(0, ArrGetInfo(id, nullptr, nullptr, nullptr, nullptr));  // nothing stored yet
  EXPECT_TRUE(PutNum(id, 5, "7"));
  EXPECT_EQ(6, ArrGetInfo(id, nullptr, nullptr, nullptr, nullptr));
  EXPECT_EQ("7", NumAt(id, 5));
  EXPECT_EQ("0", NumAt(id, 3));  // grown slots take the initial value
  // A read far out grows it too: 100 plus room for 16 more.
  WORD other = ArrCreate(13, 0, kArrDynamic, ARR_NUMBER, 0);
  EXPECT_EQ("0", NumAt(other, 100));
  LONG hi = 0;
  EXPECT_EQ(101, ArrGetInfo(other, nullptr, nullptr, nullptr, &hi));
  EXPECT_EQ(100, hi);
  EXPECT_TRUE(PutNum(other, 116, "1"));  // inside the room grown
  EXPECT_EQ("out", NumAt(other, -1));     // below the lower bound
  // Emptied, it counts nothing again; made dynamic, a fixed array grows.
  EXPECT_TRUE(ArrSetBounds(id, 0, kArrEmpty));
  EXPECT_EQ(0, ArrGetInfo(id, nullptr, nullptr, nullptr, nullptr));
  WORD fixed = ArrCreate(13, 0, 1, ARR_NUMBER, 0);
  EXPECT_FALSE(ArrSetBounds(fixed, 0, kArrEmpty));
  EXPECT_FALSE(PutNum(fixed, 2, "1"));
  EXPECT_TRUE(ArrSetBounds(fixed, 0, kArrDynamic));
  EXPECT_TRUE(PutNum(fixed, 2, "1"));
}

TEST_F(ArraysTest, GrowthPastTheLimitIsARunTimeErrorNotAnAllocation) {
  WORD id = ArrCreate(13, 0, kArrDynamic, ARR_NUMBER, 0);
  EXPECT_TRUE(PutNum(id, kArrMaxElements - 17, "1"));  // up to the limit
  EXPECT_EQ(-1, RunGuarded([&] { PutNum(id, kArrMaxElements, "1"); }));
  ASSERT_EQ(1u, boxes.size());
  EXPECT_NE(std::string::npos, boxes[0].text.find("dynamic array"));
  for (LONG index : {LONG(0x7FFFFFF0), LONG(0x7FFFFFFF)}) {
    RunState = RunStateRecord{};
    EXPECT_EQ(-1, RunGuarded([&] { PutNum(id, index, "1"); })) << index;
  }
  EXPECT_EQ(kArrMaxElements - 16, DWORD(ArrGetInfo(id, nullptr, nullptr, nullptr, nullptr)));
  // The room grown past an index stops at the limit: the last element
  // itself is there, from near or far below.
  for (LONG index : {LONG(kArrMaxElements - 16), LONG(kArrMaxElements - 1)}) {
    boxes.clear();
    WORD small = ArrCreate(13, 0, kArrDynamic, ARR_NUMBER, 0);
    ASSERT_TRUE(PutNum(small, 3, "1"));
    EXPECT_TRUE(PutNum(small, index, "2")) << index;
    EXPECT_EQ("2", NumAt(small, index));
    EXPECT_EQ(LONG(index + 1), ArrGetInfo(small, nullptr, nullptr, nullptr, nullptr));
    EXPECT_TRUE(boxes.empty());
    ArrFree(small);
  }
  // Explicit bounds that no block can hold are refused, the array unchanged.
  EXPECT_FALSE(ArrSetBounds(id, 0, 0x7FFFFFFE));
  EXPECT_EQ("1", NumAt(id, kArrMaxElements - 17));
  EXPECT_EQ(0, ArrCreate(13, 0, 0x7FFFFFFE, ARR_NUMBER, 0));
  EXPECT_EQ(0, ArrCreate(13, 5, 4, ARR_NUMBER, 0));
}

// The slot a statement of whole Numbers reads and writes in place: only a
// Number element already there; the rest goes by the element calls, which
// grow, refuse and box.
TEST_F(ArraysTest, NumberSlotsAreOnlyThoseAlreadyThere) {
  WORD fixed = ArrCreate(13, 1, 3, ARR_NUMBER, 0);
  WORD dynamic = ArrCreate(13, 0, kArrDynamic, ARR_NUMBER, 0);
  WORD dates = ArrCreate(13, 0, 3, ARR_DATE, 0);
  WORD strings = ArrCreate(4, 0, 3, ARR_STRING, 0);
  WORD handles = ArrCreate(2, 0, 3, ARR_HANDLE, 0);
  BYTE* slot = ArrNumberSlot(fixed, 2);
  ASSERT_NE(nullptr, slot);
  EXPECT_EQ(13, tarn::get16(slot));
  EXPECT_EQ(slot + 2, FarResolve(ArrElementAddress(fixed, 2), 13));
  PutNum(fixed, 3, "8");
  EXPECT_EQ("8", NumText(ArrNumberSlot(fixed, 3) + 2));
  struct Case {
    const char* name;
    WORD id;
    LONG index;
  } kMisses[] = {
      {"below a fixed array", fixed, 0},       {"above it", fixed, 4},
      {"a dynamic array's growth", dynamic, 1}, {"the lowest index of all", fixed, LONG(0x80000000u)},
      {"a Date/Time array", dates, 0},          {"a String array", strings, 0},
      {"a handle array", handles, 0},           {"no array", 999, 0},
      {"id 0", 0, 0},
  };
  for (const Case& c : kMisses) EXPECT_EQ(nullptr, ArrNumberSlot(c.id, c.index)) << c.name;
  EXPECT_EQ(0, ArrGetInfo(dynamic, nullptr, nullptr, nullptr, nullptr));  // a miss counts nothing
  // A slot found counts its index as used, as a read does.
  PutNum(dynamic, 40, "1");
  ASSERT_TRUE(ArrSetBounds(dynamic, 0, kArrEmpty));
  ASSERT_NE(nullptr, ArrNumberSlot(dynamic, 0));
  EXPECT_EQ(1, ArrGetInfo(dynamic, nullptr, nullptr, nullptr, nullptr));
  PutNum(dynamic, 60, "1");
  LONG hi = 0;
  ASSERT_NE(nullptr, ArrNumberSlot(dynamic, 70));  // inside the room grown
  EXPECT_EQ(71, ArrGetInfo(dynamic, nullptr, nullptr, nullptr, &hi));
  EXPECT_EQ(70, hi);
  ASSERT_NE(nullptr, ArrNumberSlot(dynamic, 5));
  EXPECT_EQ(71, ArrGetInfo(dynamic, nullptr, nullptr, nullptr, nullptr));
  EXPECT_TRUE(boxes.empty());
}

TEST_F(ArraysTest, SlotsNeverCrossA64KBoundary) {
  // Number slots are 16 bytes: 4096 fill each 64 KB exactly. String slots
  // are 7 bytes: 9362 per 64 KB and the rest of each stays empty.
  struct Case {
    WORD size;
    BYTE type;
    LONG perSegment;
  } kCases[] = {{13, ARR_NUMBER, 4096}, {4, ARR_STRING, 9362}, {2, ARR_HANDLE, 13107}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.size);
    WORD id = ArrCreate(c.size, 0, 3 * c.perSegment, c.type, 0);
    ASSERT_NE(0, id);
    FARADDR first = ArrElementAddress(id, 0);
    EXPECT_EQ(2, FarBlockOffset(first));  // after the stored-length word
    EXPECT_EQ(LONG(c.size + 3), FarDiff(ArrElementAddress(id, 1), first));
    EXPECT_EQ(0x10000 + 2, FarBlockOffset(ArrElementAddress(id, c.perSegment)));
    EXPECT_EQ(2 * 0x10000 + 2, FarBlockOffset(ArrElementAddress(id, 2 * c.perSegment)));
    EXPECT_EQ(0u, ArrElementAddress(id, 3 * c.perSegment + 1));
    ArrFree(id);
  }
}

TEST_F(ArraysTest, StringElementsHoldOneReferenceEach) {
  WORD id = ArrCreate(4, 0, kArrDynamic, ARR_STRING, 0);
  HSTRING s = Str("elem");
  HstrAddRef(s);  // the test's own
  BYTE slot[4];
  tarn::put32(slot, s);
  auto put = [&](LONG index) {
    HstrAddRef(s);  // the element's, as the opcodes take it
    return ArrPutElement(4, slot, index, id);
  };
  ASSERT_TRUE(put(2));
  EXPECT_EQ(2, HSGetRef(s));
  ASSERT_TRUE(ArrSetBounds(id, 0, 1));  // shrinking releases element 2
  EXPECT_EQ(1, HSGetRef(s));
  EXPECT_EQ(2, ArrGetInfo(id, nullptr, nullptr, nullptr, nullptr));
  ASSERT_TRUE(put(0));
  ArrReleaseRange(id, 0, 0);
  EXPECT_EQ(1, HSGetRef(s));
  ASSERT_TRUE(put(1));
  ArrFree(id);
  EXPECT_EQ(1, HSGetRef(s));
  HstrRelease(s);
}

TEST_F(ArraysTest, ALowerBoundChangeKeepsElementsInTheirSlots) {
  WORD id = ArrCreate(13, 0, 2, ARR_NUMBER, 0);
  PutNum(id, 0, "10");
  PutNum(id, 2, "12");
  ASSERT_TRUE(ArrSetBounds(id, 5, 9));
  EXPECT_EQ("10", NumAt(id, 5));
  EXPECT_EQ("12", NumAt(id, 7));
  EXPECT_EQ("0", NumAt(id, 9));  // the new slots
  EXPECT_EQ("out", NumAt(id, 4));
}

TEST_F(ArraysTest, IdsAreReusedAndTheTableGrowsByTens) {
  std::vector<WORD> ids;
  for (int i = 0; i < 25; ++i) ids.push_back(ArrCreate(2, 0, 0, ARR_HANDLE, 0));
  for (int i = 0; i < 25; ++i) EXPECT_EQ(i + 1, ids[i]);
  ArrFree(ids[3]);
  EXPECT_EQ(26, ArrCreate(2, 0, 0, ARR_HANDLE, 0));  // the search goes on from the last id
  for (int i = 26; i < 29; ++i) ArrCreate(2, 0, 0, ARR_HANDLE, 0);
  EXPECT_EQ(4, ArrCreate(2, 0, 0, ARR_HANDLE, 0));  // then wraps to the free one
  EXPECT_EQ(29, ArrCountInUse());
}

// The opcodes: id operand 0, index operand 1, a stored value operand 2.
TEST_F(ArraysTest, ElementOpcodesByTypeAndOutOfBoundsBoxes) {
  RunRegs.globals = varsFar;
  WORD nums = ArrCreate(13, 1, 3, ARR_NUMBER, 0);
  WORD strs = ArrCreate(4, 0, kArrDynamic, ARR_STRING, 0);
  WORD hans = ArrCreate(2, 0, 1, ARR_HANDLE, 0);
  WORD dats = ArrCreate(13, 0, 1, ARR_DATE, 0);
  HSTRING s = Str("txt");
  Eval(Op(OP_PUTARRAYNUM, {Word(nums), Num("2"), Num("4.5")}));
  EXPECT_EQ("4.5", Eval(Op(OP_GETARRAYNUM, {Word(nums), Num("2")})));
  EXPECT_EQ("0", Eval(Op(OP_GETARRAYNUM, {Word(nums), Num("3.7")})));  // the index is cut to 3
  Eval(Op(OP_PUTARRAYHAN, {Word(hans), Num("1"), Word(0x1234)}, 2));
  block = Block(Op(OP_GETARRAYHAN, {Word(hans), Num("1")}, 2));
  ASSERT_TRUE(RunExecCode(block.data(), DWORD(block.size()), FALSE));
  EXPECT_EQ(0x1234, tarn::get16(RunRootValue(block.data())));
  EXPECT_EQ("NULL", Eval(Op(OP_GETARRAYDAT, {Word(dats), Num("0")})));
  block = Block(Op(OP_PUTARRAYSTR, {Word(strs), Num("4"), Dword(s)}, 4));
  ASSERT_TRUE(RunExecCode(block.data(), DWORD(block.size()), FALSE));
  EXPECT_EQ(1, HSGetRef(s));
  block = Block(Op(OP_GETARRAYSTR, {Word(strs), Num("4")}, 4));
  ASSERT_TRUE(RunExecCode(block.data(), DWORD(block.size()), FALSE));
  EXPECT_EQ(s, tarn::get32(RunRootValue(block.data())));
  EXPECT_EQ(2, HSGetRef(s));  // the temporary's own
  HstrRelease(s);
  EXPECT_TRUE(boxes.empty());

  // Out of bounds: OK goes on, Cancel stops a read with 99 and a write with 98.
  struct Case {
    N node;
    int cancelCode;
  };
  const Case kCases[] = {
      {Op(OP_GETARRAYNUM, {Word(nums), Num("0")}), 99},
      {Op(OP_GETARRAYNUM, {Word(nums), Num(nullptr)}), 99},
      {Op(OP_PUTARRAYNUM, {Word(nums), Num("4"), Num("1")}), 98},
      {Op(OP_PUTARRAYSTR, {Word(strs), Num("-1"), Dword(0)}, 4), 98},
      {Op(OP_GETARRAYSTR, {Word(strs), Num("-1")}, 4), 99},
  };
  for (const Case& c : kCases) {
    boxes.clear();
    answers = {IDOK, IDCANCEL};
    block = Block(c.node);
    EXPECT_EQ(0, RunGuarded([&] { RunExecCode(block.data(), DWORD(block.size()), FALSE); }));
    EXPECT_EQ(c.cancelCode, RunGuarded([&] { RunExecCode(block.data(), DWORD(block.size()), FALSE); }));
    ASSERT_EQ(2u, boxes.size());
    EXPECT_EQ("Array reference out of bounds.", boxes[0].text);
    EXPECT_EQ(UINT(MB_OKCANCEL | MB_ICONEXCLAMATION), boxes[0].type & 0xFF);
  }
  // A string opcode on a Number array is refused, never read as a handle.
  boxes.clear();
  block = Block(Op(OP_GETARRAYSTR, {Word(nums), Num("1")}, 4));
  EXPECT_EQ(-1, RunGuarded([&] { RunExecCode(block.data(), DWORD(block.size()), FALSE); }));
  EXPECT_EQ(1u, boxes.size());
}

TEST_F(ArraysTest, ObjectElementsByAddressAndMember) {
  // An object of 19 bytes: a Number at 0, a String at 13, a handle at 17.
  WORD objs = ArrCreate(19, 0, 2, ARR_OBJECT, 0);
  HSTRING s = Str("member");
  auto member = [&](BYTE kind, WORD offset, const char* index, std::vector<N> value, int width) {
    std::vector<N> ops = {Word(objs), Num(index), Word(offset)};
    for (auto& v : value) ops.push_back(v);
    return Op(OP_ARRAYOBJECTVAR, ops, width, static_cast<BYTE>(kind | (value.empty() ? kHasOffset : 0)));
  };
  Eval(member(1, 0, "1", {Num("8")}, 13));
  EXPECT_EQ("8", Eval(member(1, 0, "1", {}, 13)));
  block = Block(member(2, 13, "2", {Dword(s)}, 4));
  ASSERT_TRUE(RunExecCode(block.data(), DWORD(block.size()), FALSE));
  EXPECT_EQ(1, HSGetRef(s));
  block = Block(member(2, 13, "2", {}, 4));
  ASSERT_TRUE(RunExecCode(block.data(), DWORD(block.size()), FALSE));
  EXPECT_EQ("member", Text(tarn::get32(RunRootValue(block.data()))));
  HstrRelease(s);
  Eval(member(3, 17, "0", {Word(9)}, 2));
  block = Block(Op(OP_ARRAYUDVADDR, {Word(objs), Num("0")}, 4));
  ASSERT_TRUE(RunExecCode(block.data(), DWORD(block.size()), FALSE));
  FARADDR at = tarn::get32(RunRootValue(block.data()));
  EXPECT_EQ(at, ArrElementAddress(objs, 0));
  EXPECT_EQ(9, tarn::get16(static_cast<BYTE*>(FarResolve(FarAdd(at, 17), 2))));
  // Out of bounds, a member past the element or an array of no objects is
  // fatal here.
  WORD nums = ArrCreate(13, 0, 2, ARR_NUMBER, 0);
  for (N bad : {Op(OP_ARRAYUDVADDR, {Word(objs), Num("3")}, 4), member(1, 10, "0", {}, 13),
                Op(OP_ARRAYUDVADDR, {Word(nums), Num("0")}, 4)}) {
    boxes.clear();
    RunState = RunStateRecord{};
    block = Block(bad);
    EXPECT_EQ(-1, RunGuarded([&] { RunExecCode(block.data(), DWORD(block.size()), FALSE); }));
    EXPECT_EQ(1u, boxes.size());
  }
}

// A table of rows is an array of objects whose member is an array id.
TEST_F(ArraysTest, ArraysOfArraysHoldTheirRowsById) {
  WORD rows = ArrCreate(2, 0, 2, ARR_HANDLE, 0);
  for (LONG r = 0; r < 3; ++r) {
    WORD row = ArrCreate(13, 0, kArrDynamic, ARR_NUMBER, 0);
    BYTE id[2];
    tarn::put16(id, row);
    ASSERT_TRUE(ArrPutElement(2, id, r, rows));
  }
  // rows[r][c] = r * 10 + c, read back through the opcodes.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) {
      N row = Op(OP_GETARRAYHAN, {Word(rows), Num(std::to_string(r).c_str())}, 2);
      Eval(Op(OP_PUTARRAYNUM, {row, Num(std::to_string(c).c_str()), Num(std::to_string(r * 10 + c).c_str())}));
    }
  N row2 = Op(OP_GETARRAYHAN, {Word(rows), Num("2")}, 2);
  EXPECT_EQ("23", Eval(Op(OP_GETARRAYNUM, {row2, Num("3")})));
  EXPECT_EQ(4, ArrGetInfo(2, nullptr, nullptr, nullptr, nullptr));
}

TEST_F(ArraysTest, RunStartStoresArgumentStrings) {
  RunRegs.globals = varsFar;
  HSTRING a = Str("-x"), b = Str("file.app");
  RunSetGlobalStringElement(TRUE, a, 0, 40);
  RunSetGlobalStringElement(TRUE, b, 1, 40);
  WORD id = tarn::get16(Var(40));
  ASSERT_NE(0, id);
  EXPECT_EQ(2, ArrGetInfo(id, nullptr, nullptr, nullptr, nullptr));
  BYTE v[4];
  WORD len = 4;
  ASSERT_TRUE(ArrGetElement(&len, v, 1, id));
  EXPECT_EQ(b, tarn::get32(v));
  EXPECT_EQ(1, HSGetRef(b));
  RunSetGlobalStringElement(TRUE, a, 1, 40);  // replaces and releases
  EXPECT_EQ(0, HSGetRef(b));
  EXPECT_EQ(2, HSGetRef(a));
}

}  // namespace
