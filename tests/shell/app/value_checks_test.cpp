// Values refused by their type before they are stored: a base class must
// be a class of the program that a class of this kind may derive from.
#include "app_fixture.h"

#include "model/class_names.h"
#include "model/item_find.h"
#include "model/item_nav.h"
#include "model/item_record.h"
#include "shell/frame/line_editor.h"
#include "shell/frame/value_checks.h"
#include "editors/editors.h"

#include <filesystem>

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

TEST_F(ValueChecksTest, IncludeFilesMustOpenAndIncludeDatabasesAnswer) {
  HWND frame = hwndOutlineFrame;
  // A file include (131) or a select include (413): in the folder or
  // along the include path.
  EXPECT_FALSE(OedCheckTypedValue(0, 131, "lib.apl", frame, TRUE, FALSE));
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.back().text,
            "Cannot open include file, file is not normal and editable, or file has not been converted: lib.apl");
  std::filesystem::create_directory(Path("libs"));
  apptest::WriteFile(Path("libs/lib.apl"), kApp);
  EXPECT_FALSE(OedCheckTypedValue(0, 413, "lib.apl", frame, FALSE, FALSE));
  IncSetSearchPath(("nosuch;" + Path("libs")).c_str());
  EXPECT_TRUE(OedCheckTypedValue(0, 131, "lib.apl", frame, FALSE, FALSE));
  EXPECT_TRUE(OedCheckTypedValue(0, 413, "lib.apl", frame, FALSE, FALSE));
  IncSetSearchPath("");

  // The database values ask the include services; refused, they say why.
  IncLineStoreHooks refusing{nullptr, [](HITEM, LPCSTR) { return FALSE; }, [](HITEM, LPCSTR) { return FALSE; }};
  refusing.openIncludeFile = IncGetLineStoreHooks().openIncludeFile;
  // The own check tries the connection: with no database named, none.
  EXPECT_FALSE(OedCheckTypedValue(0, 60, "sales", frame, FALSE, FALSE));
  IncSetLineStoreHooks(&refusing);
  for (WORD type : {59, 60, 61}) {
    boxes.clear();
    EXPECT_FALSE(OedCheckTypedValue(0, type, "sales", frame, TRUE, TRUE)) << type;
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Cannot connect to include database: sales");
  }
  boxes.clear();
  EXPECT_FALSE(OedCheckTypedValue(0, 62, "LIB1", frame, TRUE, FALSE));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text.find("Cannot fetch database include object"), 0u);
  IncSetLineStoreHooks(nullptr);
}

}  // namespace
