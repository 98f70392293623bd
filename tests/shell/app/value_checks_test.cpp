// Values refused by their type before they are stored: a base class must
// be a class of the program that a class of this kind may derive from.
#include "app_fixture.h"

#include "model/class_names.h"
#include "model/item_find.h"
#include "model/item_nav.h"
#include "model/item_record.h"
#include "shell/frame/line_editor.h"
#include "shell/frame/value_checks.h"

namespace {

using apptest::AppTest;

constexpr char kApp[] =
    ".head 0 +  Application Description: classes\n.head 1 -  Outline Version - 4.0.22\n"
    ".head 1 +  Global Declarations\n.head 2 +  Class Definitions\n"
    ".head 3 +  Functional Class: clsBase\n.head 4 -  Description:\n.head 4 -  Derived From\n"
    ".head 3 +  Form Window Class: frmBase\n.head 4 -  Description:\n.head 4 -  Derived From\n"
    ".head 3 +  Functional Class: clsChild\n.head 4 -  Description:\n.head 4 +  Derived From\n"
    ".head 5 -  Class: clsBase\n";

class ValueChecksTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    apptest::WriteFile(Path("classes.apt"), kApp);
    ASSERT_TRUE(Start("classes.apt"));
  }
};

TEST_F(ValueChecksTest, ABaseClassMustExistAndSuitTheDerivingClass) {
  HITEM child = ClsFindClassByName("clsChild");
  ASSERT_TRUE(child);
  struct Case {
    const char* name;
    HITEM at;
    bool valid;
  };
  HITEM form = ClsFindClassByName("frmBase");
  const Case cases[] = {{"clsBase", child, true},  {"frmBase", child, false}, {"nosuch", child, false},
                        {"", child, false},        {"clsBase", form, true},   {"frmBase", form, true}};
  for (const Case& c : cases)
    EXPECT_EQ(c.valid, !!OedCheckBaseClassName(c.name, c.at)) << c.name;

  // Typed over the Class line, a refused name is not stored.
  HITEM line = ItemFirstChild(ItemFindChildOfType(child, 243, FALSE));
  ASSERT_EQ(262, ItemGetType(line));
  EXPECT_FALSE(OedStoreLineText(line, "Class: frmBase"));
  EXPECT_TRUE(OedStoreLineText(line, "Class: clsBase"));
}

}  // namespace
