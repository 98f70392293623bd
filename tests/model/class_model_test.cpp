/*
 * Tests the class model: finding classes by name, searching their bases, detecting derivation
 * cycles, reading message tables and walking instance variables and message actions. Each test
 * builds a small class tree with the fixture's helpers and then queries it through the Cls
 * functions. Searches and walks answer through callbacks, which get a pointer to a local Found or
 * Visited struct and collect there what the test compares afterwards. The name table is shared,
 * counted state that outlives a single call, so the fixture drops its references before the tree
 * goes.
 */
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
    // A release returns the number of references left, so the loop ends at 0. It also clears what
    // a test held when an assertion ended it early.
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
  // The first pass searches by walking the classes, the second through the table. Both must give
  // the same answers.
  for (int withTable = 0; withTable < 2; ++withTable) {
    if (withTable) {
      ASSERT_TRUE(ClsBuildNameTable());
    }
    // Of two classes named "Base" the one created first is found, in either pass.
    EXPECT_EQ(a, ClsFindClassByName("Base")) << withTable;
    EXPECT_EQ(b, ClsFindClassByName("base")) << withTable;
    // Names are compared with regard to case, which is why "Base" and "base" above are two
    // different classes.
    EXPECT_EQ(0u, ClsFindClassByName("BASE")) << withTable;
    EXPECT_EQ(0u, ClsFindClassByName("")) << withTable;
  }
  // References are counted: the table goes with the last release.
  ASSERT_TRUE(ClsBuildNameTable());
  // Two references are held here, one from the second pass of the loop and one from the build just
  // above, so the releases return 1 and then 0.
  EXPECT_EQ(1, ClsReleaseNameTable());
  EXPECT_TRUE(ClsNameTableExists());
  EXPECT_EQ(0, ClsReleaseNameTable());
  EXPECT_FALSE(ClsNameTableExists());
  // A class added while no table lives is found by the walk.
  HITEM later = Class(itype::ClassFormWindow, "Later");
  EXPECT_EQ(later, ClsFindClassByName("Later"));
}

// 50841 is 73 * 696 + 33, so the bucket is 33. The high word 0x340B takes no part.
TEST_F(ClassModelTest, BucketIsTheLowWordOfThePresetCrcModulo73) {
  // The register after "123456789" is 0x340BC6D9: 0xC6D9 % 73 = 50841 % 73.
  EXPECT_EQ(0xC6D9 % 73, ClsNameBucket("123456789"));
  EXPECT_EQ(0xFFFF % 73, ClsNameBucket(""));
}

TEST_F(ClassModelTest, FailedEntryLeavesNoTableAndLookupsStillWork) {
  HITEM a = Class(itype::ClassFormWindow, "One");
  Class(itype::ClassFormWindow, "Two");
  // Building needs memory and has to fail here. Allocation works again before the lookup, which
  // then finds the class by the walk.
  modeltest::FailAllocations(1000);
  EXPECT_FALSE(ClsBuildNameTable());
  modeltest::FailAllocations(0);
  EXPECT_FALSE(ClsNameTableExists());
  EXPECT_EQ(a, ClsFindClassByName("One"));
}

// Passed as the data pointer of both callbacks: IsTarget reads target, Report appends to reports.
struct Found {
  HITEM target;
  std::vector<std::vector<HITEM>> reports;
};
BOOL IsTarget(HITEM cls, LPVOID data) { return cls == static_cast<Found*>(data)->target; }
void Report(HITEM cls, HITEM first, HITEM second, LPVOID data) {
  // One report is the class where two paths part, followed by the two bases through which the
  // target is reached.
  static_cast<Found*>(data)->reports.push_back({cls, first, second});
}

TEST_F(ClassModelTest, SearchOfBasesReportsASecondPath) {
  HITEM c = Class(itype::ClassFormWindow, "C");
  HITEM a = Class(itype::ClassFormWindow, "A", {"C"});
  HITEM b = Class(itype::ClassFormWindow, "B", {"C"});
  HITEM d = Class(itype::ClassFormWindow, "D", {"A", "B"});
  HITEM form = Instance(itype::FormWindow, "D");
  Found f{c, {}};
  // D reaches C through A and through B. With no report callback the first hit is enough for TRUE.
  EXPECT_TRUE(ClsFindInBases(d, IsTarget, &f, nullptr, TRUE));
  // With a callback the search goes on after the first hit, and a target reached twice is reported
  // and counts as not found.
  EXPECT_FALSE(ClsFindInBases(d, IsTarget, &f, Report, TRUE));
  ASSERT_EQ(1u, f.reports.size());
  EXPECT_EQ((std::vector<HITEM>{d, a, b}), f.reports[0]);
  // An instance tests its class first; a class itself is not tested.
  Found self{d, {}};
  EXPECT_TRUE(ClsFindInBases(form, IsTarget, &self, Report, TRUE));
  EXPECT_FALSE(ClsFindInBases(d, IsTarget, &self, nullptr, TRUE));
  Found one{a, {}};
  // A is reached by one path only, so passing Report changes nothing.
  EXPECT_TRUE(ClsFindInBases(d, IsTarget, &one, Report, TRUE));
  EXPECT_TRUE(one.reports.empty());
}

TEST_F(ClassModelTest, DerivationCyclesEndTheSearchAndAreReported) {
  // Bases are given by name, so X can name Y before Y exists. That makes the loop X, Y, Z, X
  // possible.
  HITEM x = Class(itype::ClassFormWindow, "X", {"Y"});
  HITEM y = Class(itype::ClassFormWindow, "Y", {"Z"});
  Class(itype::ClassFormWindow, "Z", {"X"});
  HITEM self = Class(itype::ClassFormWindow, "Self", {"Self"});
  HITEM fine = Class(itype::ClassFormWindow, "Fine", {"Y"});
  HITEM none = Class(itype::ClassFormWindow, "Plain");
  HITEM nowhere = Class(itype::ClassPushButton, "Nowhere");
  EXPECT_EQ(x, ClsFindDerivationCycle(x));
  EXPECT_EQ(self, ClsFindDerivationCycle(self));
  // The path runs Fine, Y, Z, X and then Y again. The result is the first class met twice, not the
  // class the search began with.
  EXPECT_EQ(y, ClsFindDerivationCycle(fine));  // reaches the loop through a base
  EXPECT_EQ(0u, ClsFindDerivationCycle(none));
  Found f{nowhere, {}};
  // Nothing in the loop derives from Nowhere, so the search has to try every base and can only end
  // by noticing the cycle.
  EXPECT_FALSE(ClsFindInBases(x, IsTarget, &f, Report, TRUE));
  EXPECT_FALSE(ClsFindInBases(self, IsTarget, &f, nullptr, TRUE));
}

TEST_F(ClassModelTest, PathStopsAtItsCapacity) {
  ClsDerivationPath path;
  // The path only compares handles, so plain numbers serve in place of real items.
  for (int i = 1; i <= kClsPathMax; ++i) ASSERT_TRUE(ClsPathEnter(&path, static_cast<HITEM>(i)));
  EXPECT_FALSE(ClsPathEnter(&path, 1000));
  EXPECT_TRUE(path.full);
  // 5 is already on the path, so this is refused as a cycle and recorded as such, even though the
  // path is full as well.
  EXPECT_FALSE(ClsPathEnter(&path, 5));
  EXPECT_EQ(5u, path.cycle);
  // Leaving the item entered last frees one place, which 1000 then takes.
  ClsPathLeave(&path, kClsPathMax);
  EXPECT_TRUE(ClsPathEnter(&path, 1000));
}

// Builds a message table: a count word, then entries with the message at 0, the offset at 2, the
// action at 4 and the flags byte at 8. Each inner list gives them in that order.
std::vector<BYTE> Table(std::initializer_list<std::vector<DWORD>> entries) {
  std::vector<BYTE> t(2 + entries.size() * kClsMsgEntryBytes);
  tarn::put16(t.data(), static_cast<WORD>(entries.size()));
  size_t i = 0;
  for (auto& e : entries) {
    // Entry n starts at 2 + n * kClsMsgEntryBytes; i moves on in the same expression.
    BYTE* p = t.data() + 2 + kClsMsgEntryBytes * i++;
    tarn::put16(p, static_cast<WORD>(e[0]));
    tarn::put16(p + 2, static_cast<WORD>(e[1]));
    tarn::put32(p + 4, e[2]);
    p[8] = static_cast<BYTE>(e[3]);
  }
  return t;
}

TEST_F(ClassModelTest, MessageTables) {
  // 0x111 occurs twice with different actions, and the first entry has to win.
  auto t = Table({{0x111, 0, 0xAAAA0001, 0}, {0x200, 12, 0xBBBB0002, 1}, {0x111, 4, 0xCCCC0003, 0}});
  DWORD action = 0;
  // Starting at 99 shows that the 0 expected below was really written.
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
  // This window has neither a table of its own nor a class to ask.
  EXPECT_FALSE(ClsLookupMessageAction(plain, 0x200, &action, nullptr, nullptr));
}

struct Visited {
  std::vector<std::pair<std::string, WORD>> seen;
  std::string stopAt;
};
// Returning FALSE ends the walk, after the variable named stopAt has been recorded.
BOOL Note(LPARAM value, WORD offset, HITEM variable) {
  auto* v = reinterpret_cast<Visited*>(value);
  std::string name = ClsOwnText(variable);
  v->seen.emplace_back(name, offset);
  return name != v->stopAt;
}

TEST_F(ClassModelTest, InstanceVariablesOfBasesThenOwnThenNestedObjects) {
  HITEM base = Class(itype::ClassFormWindow, "VBase");
  SetText(Insert(Section(base, itype::InstanceVars), itype::NumberVar), "b1");
  HITEM win = Class(itype::ClassFormWindow, "VWin", {"VBase"});
  WORD at = 10;
  // The offset belongs to the reference to the base, not to the base itself, and is added for
  // every variable reached through it.
  ASSERT_TRUE(ItemStoreAttr(ClsFirstBaseRef(win), DK_VAROFFSET, &at, 2));
  for (const char* n : {"w1", "w2"}) SetText(Insert(Section(win, itype::InstanceVars), itype::NumberVar), n);
  HITEM btnClass = Class(itype::ClassPushButton, "VBtn");
  SetText(Insert(Section(btnClass, itype::InstanceVars), itype::StringVar), "p1");
  HITEM button = Object(win, itype::PushButton);
  ItemSetClassRef(button, TRUE);
  SetClassName(button, "VBtn");
  // A class that names itself as a base walks its variables once.
  HITEM loop = Class(itype::ClassFormWindow, "VLoop", {"VLoop"});
  SetText(Insert(Section(loop, itype::InstanceVars), itype::NumberVar), "l1");

  Visited v;
  EXPECT_TRUE(ClsForEachInstVarOfClassWith(win, Note, reinterpret_cast<LPARAM>(&v), 0));
  using Seen = std::vector<std::pair<std::string, WORD>>;
  // Bases come first, shifted by their reference's offset, then the class's own variables, then
  // those of the class of a nested object.
  EXPECT_EQ((Seen{{"b1", 10}, {"w1", 0}, {"w2", 0}, {"p1", 0}}), v.seen);
  Visited from4;
  EXPECT_TRUE(ClsForEachInstVarOfClassWith(win, Note, reinterpret_cast<LPARAM>(&from4), 4));
  // The starting offset is added throughout: b1 is at 4 + 10 = 14, the others at 4.
  EXPECT_EQ((Seen{{"b1", 14}, {"w1", 4}, {"w2", 4}, {"p1", 4}}), from4.seen);
  // An instance walks its class.
  HITEM form = Instance(itype::FormWindow, "VWin");
  Visited inst;
  inst.stopAt = "w1";
  // The stop at w1 is passed on as FALSE, and w2 and p1 are never visited.
  EXPECT_FALSE(ClsForEachInstVarWith(form, Note, reinterpret_cast<LPARAM>(&inst)));
  EXPECT_EQ((Seen{{"b1", 10}, {"w1", 0}}), inst.seen);
  Visited looped;
  EXPECT_TRUE(ClsForEachInstVarOfClassWith(loop, Note, reinterpret_cast<LPARAM>(&looped), 0));
  EXPECT_EQ((Seen{{"l1", 0}}), looped.seen);
}

TEST_F(ClassModelTest, MessageActionsOfClassChildrenFollowTheirChain) {
  HITEM cls = Class(itype::ClassFormWindow, "Acts");
  HITEM source = Object(cls, itype::PushButton);
  HITEM on = Insert(Section(source, itype::OnActions), itype::OnMessage);
  WORD msg = 0x111;
  ASSERT_TRUE(ItemStoreAttr(on, DK_INT, &msg, 2));
  HITEM form = Instance(itype::FormWindow, "Acts");
  // The button on the form has no actions itself. It refers to the button inside the class, and
  // the message is looked up there.
  HITEM mirror = Object(form, itype::PushButton);
  ItemSetClassChildRef(mirror, TRUE);
  BYTE ref[4];
  tarn::put32(ref, source);
  ASSERT_TRUE(ItemSetField(mirror, itype::ClassChildRefKey, DK_HITEM, ref, 4));
  // Both start at 9 so that the values written by the calls can be told apart.
  WORD found = 9, offset = 9;
  EXPECT_EQ(on, ClsFindMessageAction(mirror, 0x111, &found, &offset));
  EXPECT_EQ(1, found);
  // A miss also clears found, which still held 1 from the hit before.
  EXPECT_EQ(0u, ClsFindMessageAction(mirror, 0x112, &found, &offset));
  EXPECT_EQ(0, found);
  EXPECT_EQ(0u, ClsFindMessageAction(form, 0x111, &found, nullptr));  // no class child
  // A chain that loops ends.
  tarn::put32(ref, mirror);
  // The button now refers to itself, so following the reference would never reach an item without
  // one.
  ASSERT_TRUE(ItemSetField(mirror, itype::ClassChildRefKey, DK_HITEM, ref, 4));
  EXPECT_EQ(0u, ClsFindMessageAction(mirror, 0x111, &found, &offset));
}

}  // namespace
