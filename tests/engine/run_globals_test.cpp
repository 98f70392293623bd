// The globals block and variable storage: values by kind, places checked
// against the block, and the stored variable list read from a file.
#include "engine/run_globals.h"

#include <gtest/gtest.h>

#include "compiler/compile_support.h"
#include "engine/registers.h"
#include "platform/kernel/far_address.h"
#include "platform/kernel/global_memory.h"
#include "tests/engine/run_world.h"

namespace {

// Builds the variable items a run takes its globals from. The block is freed before the base class
// tears down the world it was made in.
class RunGlobalsTest : public enginetest::RunWorld {
 protected:
  void TearDown() override {
    RunFreeGlobals();
    RunWorld::TearDown();
  }
  // The same attribute serves two purposes: on a variable it is the place in the block, on the
  // Variables item it is the size of the whole block.
  static void VarOffset(HITEM item, WORD offset) { ItemStoreAttr(item, DK_VAROFFSET, &offset, 2); }
  HITEM Variables(WORD size) {
    HITEM globals = modeltest::AppendChild(app, itype::Globals);
    HITEM v = modeltest::AppendChild(globals, itype::Variables);
    VarOffset(v, size);
    return v;
  }
  HITEM Var(HITEM variables, WORD type, WORD offset) {
    HITEM v = modeltest::AppendChild(variables, type);
    VarOffset(v, offset);
    return v;
  }
  // Takes an offset as the variable items hold it, counted from the start of the globals block;
  // the block must exist, so call this only between create and free.
  static const BYTE* At(WORD offset, DWORD n) {
    return static_cast<const BYTE*>(FarResolve(FarAdd(RunRegs.globals, offset), n));
  }
};

// The offsets leave no gap between the first three: the Number takes 0 to 12, the string handle 13
// to 16, the date 17 to 29, and the window handle starts at 30.
TEST_F(RunGlobalsTest, GlobalsStartAtTheirKindsEmptyValue) {
  HITEM vars = Variables(40);
  Var(vars, itype::NumberVar, 0);
  Var(vars, itype::StringVar, 13);
  Var(vars, itype::DateTimeVar, 17);
  Var(vars, itype::WindowVar, 30);
  ASSERT_TRUE(RunCreateGlobals());
  ASSERT_NE(0u, RunRegs.globals);
  EXPECT_EQ(40, RunGlobalsSize);
  // Starts at -1 so that a conversion that wrote nothing could not pass for the expected 0.
  int32_t n = -1;
  EXPECT_EQ(NUM_OK, Tools().toLong(reinterpret_cast<const NUMBER*>(At(0, 13)), &n));
  EXPECT_EQ(0, n);
  EXPECT_EQ(0u, tarn::get32(At(13, 4)));
  EXPECT_EQ(0, At(17, 13)[0]);  // NULL
  EXPECT_EQ(0, tarn::get16(At(30, 2)));
  RunFreeGlobals();
  EXPECT_EQ(0u, RunRegs.globals);
}

TEST_F(RunGlobalsTest, AVariableOutsideTheBlockRefusesTheStart) {
  HITEM vars = Variables(20);
  Var(vars, itype::NumberVar, 0);
  Var(vars, itype::NumberVar, 10);  // 10 + 13 bytes run past 20
  EXPECT_FALSE(RunCreateGlobals());
  // The refusal is also shown to the user, in exactly one message box.
  EXPECT_EQ(1, modeltest::BoxCount());
}

// A program without global variables is no error: the start succeeds and the register stays 0.
TEST_F(RunGlobalsTest, NoVariablesItemMeansNoBlock) {
  EXPECT_TRUE(RunCreateGlobals());
  EXPECT_EQ(0u, RunRegs.globals);
}

// Kind 1 needs 13 bytes, so offset 7 ends exactly at 20 and one extra byte of offset is too much.
// Kind 2 needs 4 bytes, so 16 is its last place.
TEST_F(RunGlobalsTest, StorageChecksItsPlaceWithTheExtraOffset) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 20);
  FARADDR block = GlobalLockFar(h);
  VarInitRecord r;
  r.kind = 1;
  r.offset = 7;
  EXPECT_TRUE(RunInitVarStorage(block, r, 0));
  EXPECT_FALSE(RunInitVarStorage(block, r, 1));
  r.kind = 2;
  r.offset = 16;
  EXPECT_TRUE(RunInitVarStorage(block, r, 0));
  EXPECT_FALSE(RunInitVarStorage(block, r, 1));
  r.kind = 5;  // kinds without storage of their own are left alone
  // Far outside the 20 bytes, yet accepted, because nothing is written for this kind.
  r.offset = 100;
  EXPECT_TRUE(RunInitVarStorage(block, r, 0));
  GlobalUnlock(h);
  GlobalFree(h);
}

// One stored list and what parsing it must give; records is compared only when ok is TRUE.
struct ListCase {
  const char* name;
  std::vector<BYTE> bytes;
  BOOL ok;
  size_t records;
};

TEST_F(RunGlobalsTest, StoredListsAreReadOnlyWhereTheirBytesReach) {
  // A record is the offset word, the kind byte, the element size word, the array flag byte and a
  // four-byte class item. This one reads as offset 4, kind 1, no array, and a class item that must
  // be dropped.
  std::vector<BYTE> number = {4, 0, 1, 0, 0, 0, 0xEF, 0xBE, 0xAD, 0xDE};
  // With the array flag at 1, two four-byte bounds follow the class item: offset 8, kind 2,
  // element size 4, bounds 1 to 5, 18 bytes in all.
  std::vector<BYTE> array = {8, 0, 2, 4, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 5, 0, 0, 0};
  // The count is passed apart from the parts, so a case can claim more records than it supplies.
  auto list = [](WORD count, std::initializer_list<std::vector<BYTE>> parts) {
    std::vector<BYTE> b = {BYTE(count), BYTE(count >> 8)};
    for (auto& p : parts) b.insert(b.end(), p.begin(), p.end());
    return b;
  };
  std::vector<BYTE> badFlag = number;
  // Byte 5 is the array flag, after two bytes of offset, one of kind and two of element size.
  badFlag[5] = 2;
  std::vector<BYTE> cut = array;
  // 14 of 18 bytes keep the lower bound and lose the upper one.
  cut.resize(14);
  const ListCase cases[] = {
      {"empty list", list(0, {}), TRUE, 0},
      {"a number and an array", list(2, {number, array}), TRUE, 2},
      {"count beyond the bytes", list(3, {number, array}), FALSE, 0},
      {"array flag other than 0 or 1", list(1, {badFlag}), FALSE, 0},
      {"bounds cut short", list(1, {cut}), FALSE, 0},
      {"no count word", {7}, FALSE, 0},
  };
  for (const ListCase& c : cases) {
    std::vector<VarInitRecord> out;
    BOOL ok = RunParseStoredVariables(c.bytes.data(), static_cast<DWORD>(c.bytes.size()), &out);
    EXPECT_EQ(c.ok, ok) << c.name;
    if (ok) {
      EXPECT_EQ(c.records, out.size()) << c.name;
    }
  }
  std::vector<VarInitRecord> out;
  std::vector<BYTE> two = list(2, {number, array});
  ASSERT_TRUE(RunParseStoredVariables(two.data(), static_cast<DWORD>(two.size()), &out));
  EXPECT_EQ(4, out[0].offset);
  EXPECT_EQ(0u, out[0].classItem);  // the stored pointer is never taken
  EXPECT_EQ(1, out[1].array);
  EXPECT_EQ(1, out[1].lower);
  EXPECT_EQ(5, out[1].upper);
  EXPECT_EQ(4, out[1].elementSize);
}

// Writer and reader must agree on the record layout. The second argument is added to the
// variable's own offset: 100 + 3 gives 103 and 100 + 9 gives 109.
TEST_F(RunGlobalsTest, TheListBuiltByACompileReadsBack) {
  // Records are collected in the shared constant area, so anything left there would be read as the
  // first record.
  CmpClearConstantArea();
  HITEM vars = Variables(0);
  HITEM a = Var(vars, itype::NumberVar, 3);
  HITEM b = Var(vars, itype::StringVar, 9);
  ASSERT_TRUE(RunAddStoredVariable(a, 100));
  ASSERT_TRUE(RunAddStoredVariable(b, 100));
  // The constant area holds the records alone; the count word that the parser expects is put in
  // front here.
  std::vector<BYTE> list = {2, 0};
  list.insert(list.end(), CmpConstantArea().begin(), CmpConstantArea().end());
  std::vector<VarInitRecord> out;
  ASSERT_TRUE(RunParseStoredVariables(list.data(), static_cast<DWORD>(list.size()), &out));
  ASSERT_EQ(2u, out.size());
  EXPECT_EQ(103, out[0].offset);
  EXPECT_EQ(1, out[0].kind);
  EXPECT_EQ(109, out[1].offset);
  EXPECT_EQ(2, out[1].kind);
  CmpClearConstantArea();
}

}  // namespace
