/*
 * Checks the atom functions: lookups that ignore case and count references, integer atoms that
 * answer to their own number, and a global table kept apart from the local one. The tests run in
 * sequence on live atoms, so each expectation depends on the adds and deletes before it.
 */
#include "platform/kernel/atoms.h"

#include <gtest/gtest.h>

#include <string>

namespace {
std::string Name(ATOM a, bool global = false) {
  char buf[300];
  // Both calls give 0 for an unknown atom, so building from the returned length yields an empty
  // string and never reads unfilled bytes of buf.
  UINT n = global ? GlobalGetAtomName(a, buf, sizeof buf) : GetAtomName(a, buf, sizeof buf);
  return std::string(buf, n);
}
}  // namespace

TEST(Atoms, CaseInsensitiveAndCounted) {
  ATOM a = AddAtom("CLICK");
  ASSERT_GE(a, MAXINTATOM);
  EXPECT_EQ(AddAtom("click"), a);  // same atom, second reference
  EXPECT_EQ(FindAtom("Click"), a);
  EXPECT_EQ(Name(a), "CLICK");     // the first spelling stays
  EXPECT_EQ(DeleteAtom(a), 0);
  EXPECT_EQ(FindAtom("CLICK"), a);  // one reference left
  EXPECT_EQ(DeleteAtom(a), 0);
  EXPECT_EQ(FindAtom("CLICK"), 0);
  EXPECT_EQ(DeleteAtom(a), a);     // unknown atom comes back
  EXPECT_EQ(Name(a), "");
  EXPECT_NE(AddAtom("DBLCLICK"), AddAtom("GOTFOCUS"));
}

TEST(Atoms, IntegerAtomsStandForThemselves) {
  EXPECT_EQ(AddAtom(MAKEINTATOM(123)), 123);
  EXPECT_EQ(AddAtom("#123"), 123);
  EXPECT_EQ(FindAtom("#00123"), 123);
  EXPECT_EQ(Name(123), "#123");
  EXPECT_EQ(DeleteAtom(123), 0);
  EXPECT_EQ(Name(123), "#123");
  struct {
    LPCSTR name;
  } refused[] = {{MAKEINTATOM(0)}, {"#0"}, {"#49152"}, {"#99999999"}, {""}, {nullptr}};
  for (const auto& r : refused) EXPECT_EQ(AddAtom(r.name), 0);
  ATOM s = AddAtom("#12x");  // not a number: a string atom
  EXPECT_GE(s, MAXINTATOM);
  // An atom name may have at most 255 characters; 256 is one too many and gives 0.
  EXPECT_EQ(AddAtom(std::string(256, 'a').c_str()), 0);
}

TEST(Atoms, GlobalTableIsSeparateAndNamesAreCut) {
  ATOM g = GlobalAddAtom("Tarnwick");
  ASSERT_NE(g, 0);
  EXPECT_EQ(FindAtom("Tarnwick"), 0);
  EXPECT_EQ(GlobalFindAtom("TARNWICK"), g);
  char buf[5];
  // Five bytes hold four characters and the terminator; the answer counts only the four.
  EXPECT_EQ(GlobalGetAtomName(g, buf, sizeof buf), 4u);
  EXPECT_STREQ(buf, "Tarn");
  EXPECT_EQ(GlobalDeleteAtom(g), 0);
  EXPECT_EQ(GlobalFindAtom("Tarnwick"), 0);
}
