#include "model/class_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/class_names.h"
#include "model/derivation_guard.h"
#include "model/memory.h"
#include "platform/kernel/bytes.h"
#include "support/class_tree.h"

namespace {

class ClassModelTest : public modeltest::ClassTree {
 protected:
  void TearDown() override {
    while (ClsReleaseNameTable()) {
    }
    ClassTree::TearDown();
  }
};

TEST_F(ClassModelTest, FindsClassesByNameWithAndWithoutTable) {
  HITEM a = Class(itype::ClassFormWindow, "Base");
  HITEM b = Class(itype::ClassPushButton, "base");
  Class(itype::ClassPushButton, "Base");  // a second of that name
  HITEM unnamed = Class(itype::ClassField, "");
  (void)unnamed;
  for (int withTable = 0; withTable < 2; ++withTable) {
    if (withTable) {
      ASSERT_TRUE(ClsBuildNameTable());
    }
    EXPECT_EQ(a, ClsFindClassByName("Base")) << withTable;
    EXPECT_EQ(b, ClsFindClassByName("base")) << withTable;
    EXPECT_EQ(0u, ClsFindClassByName("BASE")) << withTable;
    EXPECT_EQ(0u, ClsFindClassByName("")) << withTable;
  }
  // References are counted: the table goes with the last release.
  ASSERT_TRUE(ClsBuildNameTable());
  EXPECT_EQ(1, ClsReleaseNameTable());
  EXPECT_TRUE(ClsNameTableExists());
  EXPECT_EQ(0, ClsReleaseNameTable());
  EXPECT_FALSE(ClsNameTableExists());
  // A class added while no table lives is found by the walk.
  HITEM later = Class(itype::ClassFormWindow, "Later");
  EXPECT_EQ(later, ClsFindClassByName("Later"));
}

TEST_F(ClassModelTest, BucketIsTheLowWordOfThePresetCrcModulo73) {
  // The register after "123456789" is 0x340BC6D9: 0xC6D9 % 73 = 50841 % 73.
  EXPECT_EQ(0xC6D9 % 73, ClsNameBucket("123456789"));
  EXPECT_EQ(0xFFFF % 73, ClsNameBucket(""));
}

TEST_F(ClassModelTest, FailedEntryLeavesNoTableAndLookupsStillWork) {
  HITEM a = Class(itype::ClassFormWindow, "One");
  Class(itype::ClassFormWindow, "Two");
  modeltest::FailAllocations(1000);
  EXPECT_FALSE(ClsBuildNameTable());
  modeltest::FailAllocations(0);
  EXPECT_FALSE(ClsNameTableExists());
  EXPECT_EQ(a, ClsFindClassByName("One"));
}

struct Found {
  HITEM target;
  std::vector<std::vector<HITEM>> reports;
};
BOOL IsTarget(HITEM cls, LPVOID data) { return cls == static_cast<Found*>(data)->target; }
void Report(HITEM cls, HITEM first, HITEM second, LPVOID data) {
  static_cast<Found*>(data)->reports.push_back({cls, first, second});
}

TEST_F(ClassModelTest, SearchOfBasesReportsASecondPath) {
  HITEM c = Class(itype::ClassFormWindow, "C");
  HITEM a = Class(itype::ClassFormWindow, "A", {"C"});
  HITEM b = Class(itype::ClassFormWindow, "B", {"C"});
  HITEM d = Class(itype::ClassFormWindow, "D", {"A", "B"});
  HITEM form = Instance(itype::FormWindow, "D");
  Found f{c, {}};
  EXPECT_TRUE(ClsFindInBases(d, IsTarget, &f, nullptr, TRUE));
  EXPECT_FALSE(ClsFindInBases(d, IsTarget, &f, Report, TRUE));
  ASSERT_EQ(1u, f.reports.size());
  EXPECT_EQ((std::vector<HITEM>{d, a, b}), f.reports[0]);
  // An instance tests its class first; a class itself is not tested.
  Found self{d, {}};
  EXPECT_TRUE(ClsFindInBases(form, IsTarget, &self, Report, TRUE));
  EXPECT_FALSE(ClsFindInBases(d, IsTarget, &self, nullptr, TRUE));
  Found one{a, {}};
  EXPECT_TRUE(ClsFindInBases(d, IsTarget, &one, Report, TRUE));
  EXPECT_TRUE(one.reports.empty());
}

TEST_F(ClassModelTest, DerivationCyclesEndTheSearchAndAreReported) {
  HITEM x = Class(itype::ClassFormWindow, "X", {"Y"});
  HITEM y = Class(itype::ClassFormWindow, "Y", {"Z"});
  Class(itype::ClassFormWindow, "Z", {"X"});
  HITEM self = Class(itype::ClassFormWindow, "Self", {"Self"});
  HITEM fine = Class(itype::ClassFormWindow, "Fine", {"Y"});
  HITEM none = Class(itype::ClassFormWindow, "Plain");
  HITEM nowhere = Class(itype::ClassPushButton, "Nowhere");
  EXPECT_EQ(x, ClsFindDerivationCycle(x));
  EXPECT_EQ(self, ClsFindDerivationCycle(self));
  EXPECT_EQ(y, ClsFindDerivationCycle(fine));  // reaches the loop through a base
  EXPECT_EQ(0u, ClsFindDerivationCycle(none));
  Found f{nowhere, {}};
  EXPECT_FALSE(ClsFindInBases(x, IsTarget, &f, Report, TRUE));
  EXPECT_FALSE(ClsFindInBases(self, IsTarget, &f, nullptr, TRUE));
}

TEST_F(ClassModelTest, PathStopsAtItsCapacity) {
  ClsDerivationPath path;
  for (int i = 1; i <= kClsPathMax; ++i) ASSERT_TRUE(ClsPathEnter(&path, static_cast<HITEM>(i)));
  EXPECT_FALSE(ClsPathEnter(&path, 1000));
  EXPECT_TRUE(path.full);
  EXPECT_FALSE(ClsPathEnter(&path, 5));
  EXPECT_EQ(5u, path.cycle);
  ClsPathLeave(&path, kClsPathMax);
  EXPECT_TRUE(ClsPathEnter(&path, 1000));
}

std::vector<BYTE> Table(std::initializer_list<std::vector<DWORD>> entries) {
  std::vector<BYTE> t(2 + entries.size() * kClsMsgEntryBytes);
  tarn::put16(t.data(), static_cast<WORD>(entries.size()));
  size_t i = 0;
  for (auto& e : entries) {
    BYTE* p = t.data() + 2 + kClsMsgEntryBytes * i++;
    tarn::put16(p, static_cast<WORD>(e[0]));
    tarn::put16(p + 2, static_cast<WORD>(e[1]));
    tarn::put32(p + 4, e[2]);
    p[8] = static_cast<BYTE>(e[3]);
  }
  return t;
}

TEST_F(ClassModelTest, MessageTables) {
  auto t = Table({{0x111, 0, 0xAAAA0001, 0}, {0x200, 12, 0xBBBB0002, 1}, {0x111, 4, 0xCCCC0003, 0}});
  DWORD action = 0;
  WORD offset = 99, flags = 99;
  ASSERT_TRUE(ClsMsgTableFind(t.data(), static_cast<WORD>(t.size()), 0x111, &action, &offset, &flags));
  EXPECT_EQ(0xAAAA0001u, action);
  EXPECT_EQ(0, offset);
  ASSERT_TRUE(ClsMsgTableFind(t.data(), static_cast<WORD>(t.size()), 0x200, &action, &offset, &flags));
  EXPECT_EQ(12, offset);
  EXPECT_EQ(1, flags);
  EXPECT_FALSE(ClsMsgTableFind(t.data(), static_cast<WORD>(t.size()), 0x300, &action, nullptr, nullptr));
  // A count larger than the record holds reads only the whole entries.
  EXPECT_FALSE(ClsMsgTableFind(t.data(), 2 + kClsMsgEntryBytes, 0x200, &action, nullptr, nullptr));
  EXPECT_FALSE(ClsMsgTableFind(nullptr, 0, 0x111, &action, nullptr, nullptr));

  // An instance answers through its class's table; other items through
  // their own.
  HITEM cls = Class(itype::ClassFormWindow, "Msgs");
  ASSERT_TRUE(ItemStoreAttr(cls, DK_CLASS_MSGS, t.data(), static_cast<WORD>(t.size())));
  HITEM form = Instance(itype::FormWindow, "Msgs");
  HITEM plain = Insert(app, itype::FormWindow);
  EXPECT_TRUE(ClsLookupMessageAction(form, 0x200, &action, &offset, &flags));
  EXPECT_EQ(0xBBBB0002u, action);
  EXPECT_TRUE(ClsLookupMessageAction(cls, 0x200, &action, nullptr, nullptr));
  EXPECT_FALSE(ClsLookupMessageAction(plain, 0x200, &action, nullptr, nullptr));
}

}  // namespace
