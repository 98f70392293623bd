/*
 * Checks how a view's scope and title follow from the item it is rooted at. The scope tests build
 * bare records and ask for a level and flags, which depend on the item's type, its ancestors and
 * the requested kind. The title tests use the edited application: a section title joins the
 * section's label with the name of the owner found by climbing the parents, and a root title takes
 * the first line of the item's value. Both title functions cut the text to the buffer and return
 * the length without the terminator.
 */
#include "model/item_labels.h"
#include "platform/kernel/module.h"
#include "platform/kernel/resource.h"
#include "shell/edc/edc.h"
#include "tests/shell/edc/edit_fixture.h"

#include <string>

namespace {

using modeltest::AppendChild;

// Raw records: the scope rules read only types and parents.
class ViewScopeTest : public modeltest::ModelTest {
 protected:
  // The records are appended to the root of the current outline, so one has to be created first.
  // Application and globals are shared by the rows of the table below.
  void SetUp() override {
    ModelTest::SetUp();
    ASSERT_NE(0, OutlCreate(0, TRUE, FALSE));
    app = AppendChild(modeltest::Root(), itype::Application);
    globals = AppendChild(app, itype::Globals);
  }
  static bool Scope(HITEM h, int kind, OedScope* s) { return OedViewScopeKind(h, kind, s) != FALSE; }
  HITEM app = 0, globals = 0;
};

TEST_F(ViewScopeTest, RulesGiveLevelsAndSectionRoots) {
  HITEM vars = AppendChild(globals, itype::Variables);
  HITEM defs = AppendChild(globals, itype::WindowDefs);
  HITEM classes = AppendChild(globals, itype::ClassDefines);
  HITEM cls = AppendChild(classes, itype::ClassFormWindow);
  HITEM clsFunctions = AppendChild(cls, itype::ClassFunctions);
  HITEM clsFunction = AppendChild(clsFunctions, itype::IntFunName);
  HITEM mdi = AppendChild(app, itype::MDIWindow);
  HITEM mdiFunctions = AppendChild(mdi, itype::WindowFunctions);
  HITEM mdiFunction = AppendChild(mdiFunctions, itype::IntFunName);
  HITEM mdiForm = AppendChild(AppendChild(mdi, itype::MDIContents), itype::FormWindow);
  HITEM mdiFormFunction = AppendChild(AppendChild(mdiForm, itype::WindowFunctions), itype::IntFunName);
  HITEM mdiButton = AppendChild(AppendChild(mdiForm, itype::FormContents), itype::PushButton);
  HITEM form = AppendChild(app, itype::FormWindow);
  HITEM formFunction = AppendChild(AppendChild(form, itype::WindowFunctions), itype::IntFunName);
  HITEM formContents = AppendChild(form, itype::FormContents);
  HITEM button = AppendChild(formContents, itype::PushButton);
  HITEM child = AppendChild(formContents, itype::ChildTable);
  HITEM childFunction = AppendChild(AppendChild(child, itype::WindowFunctions), itype::IntFunName);

  // An MDI window around a form adds one level: the form goes from 0 to 1, its function from 1 to
  // 2 and its button from 1 to 2. The same button is accepted with kind 3 and refused with kind 2.
  struct Case {
    const char* what;
    HITEM item;
    int kind;
    bool answer;
    SHORT level, flags;
  } cases[] = {
      {"application", app, 2, true, 0, kScopeSectionRoot},
      {"global variables", vars, 2, true, 0, kScopeSectionRoot},
      {"other global child", defs, 2, false, 0, 0},
      {"class definition", cls, 2, true, 1, 0},
      {"class function", clsFunction, 2, true, 2, 0},
      {"MDI window function", mdiFunction, 2, true, 1, 0},
      {"function of a form in an MDI window", mdiFormFunction, 2, true, 2, 0},
      {"function of a top form", formFunction, 2, true, 1, 0},
      {"function of a child table", childFunction, 2, false, 0, 0},
      {"form in an MDI window", mdiForm, 2, true, 1, 0},
      {"top form", form, 2, true, 0, 0},
      {"MDI window", mdi, 2, true, 0, 0},
      {"contents section", formContents, 3, false, 0, 0},
      {"button of a form in an MDI window", mdiButton, 3, true, 2, 0},
      {"button of a top form", button, 3, true, 1, 0},
      {"button with kind 2", button, 2, false, 0, 0},
      {"button in MDI with kind 2", mdiButton, 2, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Neither field may keep -9 on success. On a refusal the flags must still be set to 0, while
    // the level is not looked at.
    OedScope s{-9, -9};
    ASSERT_EQ(Scope(c.item, c.kind, &s), c.answer);
    EXPECT_EQ(s.flags, c.flags);
    if (c.answer) {
      EXPECT_EQ(s.level, c.level);
    }
  }
}

// Kinds 1 to 3 become single bits, 1 shifted left by kind + 1, so kind 2 gives 8. Values outside
// that range give 0.
TEST(KindCategory, MapsSectionKinds) {
  const int expect[][2] = {{0, 0}, {1, 4}, {2, 8}, {3, 16}, {4, 0}, {-1, 0}};
  for (const auto& e : expect) EXPECT_EQ(OedKindCategory(e[0]), e[1]) << e[0];
}

class ViewTitleTest : public edctest::EditTest {};

TEST_F(ViewTitleTest, SectionTitlesNameTheirOwner) {
  HITEM vars = edctest::Section(form, itype::FormVariables);
  ASSERT_NE(vars, 0u);
  std::string label = ItemGetLabelText(vars, nullptr, nullptr, nullptr);
  char title[300];
  // Category 4 stands here for the variables section and 8 further down for the functions section.
  int n = OedViewTitle(vars, 4, title, sizeof(title));
  EXPECT_EQ(std::string(title), label + " of frmMain");
  EXPECT_EQ(n, static_cast<int>(std::strlen(title)));

  // Functions: the form owns a functions section too.
  HITEM functions = edctest::Section(form, itype::WindowFunctions);
  ASSERT_NE(functions, 0u);
  EXPECT_EQ(OedSectionOwner(functions, 8), form);
  // Without a section of the category the walk reaches the application.
  EXPECT_EQ(OedSectionOwner(edctest::Section(form, itype::FormContents), 0), app);
  EXPECT_EQ(OedSectionOwner(0, 4), 0u);

  // Eight bytes leave room for seven characters and the terminator; the return value is the length
  // after the cut.
  char cut[8];
  EXPECT_EQ(OedViewTitle(vars, 4, cut, sizeof(cut)), 7);
  EXPECT_EQ(std::string(cut), (label + " of frmMain").substr(0, 7));

  // An owner without a name: the untitled name.
  ItemSetAttr(form, itype::FormWindow, DK_TEXT, "", 1);
  // The expected name is read from the same string resource, so the test keeps holding when that
  // text changes.
  char untitled[40] = "";
  LoadString(tarn::ProgramInstance(), 2002, untitled, sizeof(untitled));
  OedViewTitle(vars, 4, title, sizeof(title));
  EXPECT_EQ(std::string(title), label + " of " + untitled);
}

TEST_F(ViewTitleTest, RootTitleTextIsTheFirstLineOfTheValue) {
  char buf[100];
  EXPECT_EQ(OedRootTitleText(app, buf, sizeof(buf)), 11);
  EXPECT_STREQ(buf, "Application");
  EXPECT_EQ(OedRootTitleText(form, buf, sizeof(buf)), 7);
  EXPECT_STREQ(buf, "frmMain");
  EXPECT_EQ(OedRootTitleText(form, buf, 4), 3);
  EXPECT_STREQ(buf, "frm");
  // A marker: with item 0 the function returns 0 without touching the buffer, not even to
  // terminate it, so callers must not read the buffer after a 0.
  buf[0] = 'x';
  EXPECT_EQ(OedRootTitleText(0, buf, sizeof(buf)), 0);
  EXPECT_EQ(buf[0], 'x');
}

}  // namespace
