// Commenting and uncommenting the lines of a form whose design window is
// open: the window follows the outline.
#include "app_fixture.h"

#include <string>
#include <vector>

#include "builtins/outline_builtins.h"
#include "model/data_records.h"
#include "model/item_find.h"
#include "model/item_nav.h"
#include "model/marks.h"
#include "model/type_info.h"
#include "model/outline.h"
#include "model/value_text.h"
#include "model/window_maps.h"
#include "platform/user/menus.h"
#include "platform/user/test_support.h"
#include "shell/loop/main_loop.h"
#include "shell/views/view_redraw.h"
#include "shell/views/view_state.h"
#include "windows/windows.h"

namespace {

using apptest::AppTest;

// The File popup and the table each hold two entries, so commenting &Save or colA must leave
// &Close or colB showing. Object names occur once each, which the lookup by name below relies on.
const char kForm[] =
    ".head 0 +  Application Description: comments\r\n"
    ".head 1 -  Outline Version - 4.0.22\r\n"
    ".head 1 +  Form Window: frmMain\r\n"
    ".head 2 -  Title: Main\r\n"
    ".head 2 -  Accesories Enabled? Yes\r\n"
    ".head 2 -  Visible? Yes\r\n"
    ".head 2 +  Menu\r\n"
    ".head 3 +  Popup Menu: &File\r\n"
    ".head 4 -  Menu Item: &Save\r\n"
    ".head 4 -  Menu Item: &Close\r\n"
    ".head 2 +  Contents\r\n"
    ".head 3 -  Pushbutton: pbGo\r\n"
    ".head 3 +  Child Table: tblKids\r\n"
    ".head 4 +  Contents\r\n"
    ".head 5 -  Column: colA\r\n"
    ".head 5 -  Column: colB\r\n";

class CommentChangeTest : public AppTest {
 public:
  void SetUp() override {
    AppTest::SetUp();
    apptest::WriteFile(Path("comments.apt"), kForm);
    ASSERT_TRUE(Start("comments.apt"));
    form = ItemFindByTypePath(0, 29, 1);
    ASSERT_TRUE(form);
    // The design window is created only if starting the application has not already opened it;
    // every test here needs it open.
    if (!ItemWindow(form)) WndCreateItemWindow(OutlCurrentIndex(), form, 0, 0, 0);
    ASSERT_TRUE(ItemWindow(form));
    tarn::user::pump_until_idle();
  }
  // The Outline menu's Comment Items or Uncomment Items on the line.
  static void Command(HITEM line, UINT command) {
    // The menu command works on the selected line of the active view, so the selection and the
    // focus come first. A failed selection returns from this helper only, not from the test that
    // called it.
    ASSERT_TRUE(OedSelectItem(line, 1, 0));
    SetFocus(hwndActiveView);
    SendMessage(hwndOutlineFrame, WM_COMMAND, command, 0);
    Pump();
  }
  // Finds the first item of the form whose own text contains the name, or 0. Matching a part of
  // the text lets the same name find a line in both states: "pbGo" as an object and "Pushbutton:
  // pbGo" as a comment.
  HITEM Named(const std::string& name) const {
    for (HITEM h = ItemFirstChild(form); h; h = ItemNextInTree(h)) {
      // The tree walk would run on past the form, so the first item that is not below it ends the
      // search.
      if (!ItemIsAncestorOf(form, h)) break;
      int n = 0;
      LPCSTR v = ItemGetValueText(h, kOwnTypeProperty, FALSE, &n, nullptr);
      // The text is taken by its returned length n, not up to a terminator.
      if (v && std::string(v, static_cast<size_t>(n)).find(name) != std::string::npos) return h;
    }
    return 0;
  }
  // The entries of the design window's File menu.
  std::vector<std::string> FileMenu() const {
    HWND w = ItemWindow(form);
    HMENU bar = 0;
    // Climbs from the form's window to the nearest parent with a menu, and stops before the
    // outline frame so that the frame's own menu is not mistaken for the design's. Without a menu
    // bar or a first popup the list stays empty.
    for (HWND h = w; h && h != hwndOutlineFrame && !bar; h = GetParent(h)) bar = GetMenu(h);
    HMENU file = bar ? GetSubMenu(bar, 0) : 0;
    std::vector<std::string> names;
    for (int i = 0; file && i < GetMenuItemCount(file); ++i) {
      char text[64] = "";
      GetMenuString(file, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
      names.push_back(text);
    }
    return names;
  }
  HITEM form = 0;
};

// The column windows of a table, left to right, by their items' names.
std::string Columns(HWND table) {
  std::string names;
  // Children come in sibling order, which stands for left to right here; children whose item is
  // not a column are skipped.
  for (HWND c = GetWindow(table, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    HITEM item = ItemOfWindow(c);
    if (!item || ItemGetType(item) != itype::TableColumn) continue;
    int n = 0;
    LPCSTR v = ItemGetValueText(item, kOwnTypeProperty, FALSE, &n, nullptr);
    names += (names.empty() ? "" : ",") + std::string(v ? v : "", v ? static_cast<size_t>(n) : 0);
  }
  return names;
}

TEST_F(CommentChangeTest, ACommentedObjectLeavesTheDesignWindowAndComesBackUncommented) {
  HWND table = ItemWindow(Named("tblKids"));
  ASSERT_TRUE(table);
  struct Case {
    const char* line;
    // A plain function pointer, so the lambdas below cannot capture; they get the fixture and the
    // table window as arguments.
    std::string (*shown)(CommentChangeTest*, HWND table);  // what the window shows of the objects
    std::string before, commented;
  };
  auto fileMenu = [](CommentChangeTest* t, HWND) {
    std::string names;
    for (const std::string& n : t->FileMenu()) names += (names.empty() ? "" : ",") + n;
    return names;
  };
  // The menu bar's popups with their entries.
  auto menuBar = [](CommentChangeTest* t, HWND) {
    // The same climb as in FileMenu, but over all popups: entries are joined by commas and popups
    // by semicolons, as in "&File:&Save,&Close". No bar, or an empty one, gives "".
    HMENU bar = 0;
    for (HWND h = ItemWindow(t->form); h && h != hwndOutlineFrame && !bar; h = GetParent(h)) bar = GetMenu(h);
    std::string names;
    for (int i = 0; bar && i < GetMenuItemCount(bar); ++i) {
      char text[64] = "";
      GetMenuString(bar, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
      names += std::string(names.empty() ? "" : ";") + text + ":";
      HMENU sub = GetSubMenu(bar, i);
      for (int k = 0; sub && k < GetMenuItemCount(sub); ++k) {
        GetMenuString(sub, static_cast<UINT>(k), text, sizeof text, MF_BYPOSITION);
        names += std::string(k ? "," : "") + text;
      }
    }
    return names;
  };
  auto button = [](CommentChangeTest* t, HWND) {
    // The lookup still finds the line once it is commented, so it is the missing window, not a
    // missing item, that makes the result empty.
    HITEM go = t->Named("pbGo");
    HWND w = go ? ItemWindow(go) : 0;
    return std::string(w && IsWindow(w) ? "pbGo" : "");
  };
  auto columns = [](CommentChangeTest*, HWND table) { return Columns(table); };
  // Each case is uncommented again before the next, so every case starts from the complete form.
  const Case cases[] = {
      {"Popup Menu: &File", menuBar, "&File:&Save,&Close", ""},
      {"Menu Item: &Save", fileMenu, "&Save,&Close", "&Close"},
      {"Pushbutton: pbGo", button, "pbGo", ""},
      {"Column: colA", columns, "colA,colB", "colB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Skips the colon and the blank after it: in "Menu Item: &Save" the colon is at 9, so the name
    // starts at 11 and is "&Save".
    std::string name = std::string(c.line).substr(std::string(c.line).find(':') + 2);
    HITEM line = Named(name);
    ASSERT_TRUE(line);
    WORD type = ItemGetType(line);
    // Kept from before the command, because afterwards the item no longer leads to it. It may be
    // null for a line without a window, hence the test further down.
    HWND old = ItemWindow(line);
    EXPECT_EQ(c.shown(this, table), c.before);
    Command(line, 808);
    // Found again by name, so the checks do not depend on the command keeping the item's handle.
    line = Named(name);
    ASSERT_TRUE(line);
    EXPECT_EQ(ItemGetType(line), itype::Remark);
    int n = 0;
    LPCSTR v = ItemGetValueText(line, kOwnTypeProperty, FALSE, &n, nullptr);
    EXPECT_EQ(std::string(v ? v : "", static_cast<size_t>(n)), c.line) << "the comment is the line";
    EXPECT_EQ(c.shown(this, table), c.commented);
    if (old) {
      EXPECT_FALSE(IsWindow(old)) << "the old window went";
    }
    EXPECT_FALSE(ItemWindow(line));
    Command(line, 809);
    line = Named(name);
    ASSERT_TRUE(line);
    // Uncommenting must read the text back as the same type of object, not merely bring back a
    // line with that name.
    EXPECT_EQ(ItemGetType(line), type);
    EXPECT_EQ(c.shown(this, table), c.before);
    EXPECT_TRUE(boxes.empty()) << boxes.front().text;
  }
  // The handle dates from before the first case: the table's window must outlive changes to its
  // columns and to the objects around it.
  EXPECT_TRUE(IsWindow(table));
}

// A tool of the environment may put an object's section below a comment;
// a comment in there cannot be uncommented: the object would be read back
// as text.
TEST_F(CommentChangeTest, AnObjectInsideACommentedObjectStaysAComment) {
  HITEM table = Named("tblKids");
  ASSERT_TRUE(table);
  Command(table, 808);
  table = Named("tblKids");
  ASSERT_EQ(ItemGetType(table), itype::Remark);
  WORD outline = OutlApplicationIndex();
  // Builds the section and the comment directly through the outline calls, giving a commented
  // table that holds a real Contents item with a comment inside.
  LONG contents = TevOutlineInsertItem(outline, static_cast<LONG>(table), 0, itype::FormContents);
  ASSERT_NE(contents, 0);
  LONG note = TevOutlineInsertItem(outline, contents, 0, itype::Remark);
  ASSERT_NE(note, 0);
  ASSERT_TRUE(TevOutlineSetData(outline, note, "Pushbutton: pbHidden", 0));
  OedRepaintAllViews();

  // Whichever button closes the message, the command must be refused and the line left alone.
  for (int answer : {IDCANCEL, IDOK}) {
    SCOPED_TRACE(answer == IDOK ? "OK" : "Cancel");
    boxes.clear();
    // The loop variable hides the fixture's member of the same name, so this-> is needed to set
    // the reply for the message box.
    this->answer = answer;
    Command(static_cast<HITEM>(note), 809);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Can't uncomment an object embedded within a commented object.");
    EXPECT_EQ(ItemGetType(static_cast<HITEM>(note)), itype::Remark);
    int n = 0;
    LPCSTR v = ItemGetValueText(static_cast<HITEM>(note), kOwnTypeProperty, FALSE, &n, nullptr);
    EXPECT_EQ(std::string(v ? v : "", static_cast<size_t>(n)), "Pushbutton: pbHidden");
  }
  // A comment under the commented lines themselves becomes their text.
  HITEM text = ItemFirstChild(table);
  while (text && ItemGetType(text) != itype::TextItem) text = ItemNextSibling(text);
  // The search passes over the Contents item inserted above, which is also a child of the table
  // but not text.
  ASSERT_TRUE(text) << "the table's own lines are text now";
  LONG inner = TevOutlineInsertItem(outline, static_cast<LONG>(text), 0, itype::Remark);
  ASSERT_TRUE(TevOutlineSetData(outline, inner, "Column: colC", 0));
  boxes.clear();
  Command(static_cast<HITEM>(inner), 809);
  EXPECT_TRUE(boxes.empty());
  // Read back from the parent instead of through the old handle. The line has become text, not a
  // column, although it reads "Column: colC", and no message box was shown.
  HITEM now = ItemFirstChild(text);
  ASSERT_TRUE(now);
  EXPECT_EQ(ItemGetType(now), itype::TextItem);
}

}  // namespace
