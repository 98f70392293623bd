// Further outline views and the design windows of the top-level windows:
// the names of items in view titles and the lookup of those names, the
// numbering of further views of an item, the New View dialog with its
// prompt and the Show/Hide Window dialog driven from inside their loops,
// and how the New View dialog looks with its icons
// (tests/shell/app/refs/new_view.png; TARN_UPDATE_REFS=1 writes it).
#include "app_fixture.h"

#include <string>
#include <vector>

#include "model/data_records.h"
#include "platform/gdi/gdi.h"
#include "platform/user/owner_draw.h"
#include "shell/views/item_lists.h"
#include "model/item_find.h"
#include "model/selection.h"
#include "platform/user/controls.h"
#include "platform/user/dialogs.h"
#include "platform/user/mdi.h"
#include "shell/frame/view_dialogs.h"
#include "shell/frame/window_commands.h"
#include "shell/prefs/prefs.h"
#include "shell/views/outline_view.h"
#include "shell/views/view_state.h"
#include "tests/support/idle_steps.h"
#include "tests/support/list_entry_icons.h"
#include "tests/support/screen_compare.h"

namespace {

using apptest::AppTest;

// The number after .head is the nesting level. Functions stand in four places, because naming and
// lookup differ there: among the global ones (Greeting), in a class (Clear), in a top-level form
// (Show) and in a form inside an MDI window (Refresh). The tests rely on these names and on their
// order.
constexpr char kApp[] =
    ".head 0 +  Application Description: views\n"
    ".head 1 -  Outline Version - 4.0.22\n"
    ".head 1 +  Global Declarations\n"
    ".head 2 +  Variables\n"
    ".head 3 -  Number: nCount\n"
    ".head 2 +  Internal Functions\n"
    ".head 3 +  Function: Greeting\n"
    ".head 4 -  Description: Says hello\n"
    ".head 2 +  Class Definitions\n"
    ".head 3 +  Form Window Class: clsPad\n"
    ".head 4 +  Functions\n"
    ".head 5 +  Function: Clear\n"
    ".head 1 +  Form Window: frmMain\n"
    ".head 2 -  Description: The main form\n"
    ".head 2 +  Functions\n"
    ".head 3 +  Function: Show\n"
    ".head 1 +  MDI Window: mdiMain\n"
    ".head 2 +  Contents\n"
    ".head 3 +  Form Window: frmOrders\n"
    ".head 4 +  Functions\n"
    ".head 5 +  Function: Refresh\n";

// Starts on the outline above and looks up once the items the tests share. Dialogs are driven by
// steps queued before the command that opens them, and the helpers send the messages a user's
// typing and clicking would cause.
class ViewDialogsTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // The file has to be there before Start opens it.
    apptest::WriteFile(Path("views.apt"), kApp);
    autoTileHorizontal = autoTileVertical = autoTileOneView = FALSE;
    ASSERT_TRUE(Start("views.apt"));
    // The New View dialog takes its initial item from the selection, so each test begins with
    // nothing marked.
    OutlClearSelection();
    app = ItemFindByTypePath(0, 29);
    frmMain = ItemFindByTypePath(0, 29, 1);
    // The numbers are item types from the Application (29) downwards: form 1, its function section
    // 278, function 135. The section's type depends on its owner: 134 for the global functions and
    // 279 in a class.
    show = ItemFindByTypePath(0, 29, 1, 278, 135);
    mdi = ItemFindByTypePath(0, 29, 19);
    frmOrders = ItemFindByTypePath(0, 29, 19, 157, 1);
    refresh = ItemFindByTypePath(0, 29, 19, 157, 1, 278, 135);
    greeting = ItemFindByTypePath(0, 29, 124, 134, 135);
    cls = ItemFindByTypePath(0, 29, 124, 244, 247);
    clear = ItemFindByTypePath(0, 29, 124, 244, 247, 279, 135);
    // A lookup that failed would give 0, which the tests below also use for "not found", so every
    // handle must be there before any test compares with it.
    ASSERT_TRUE(app && frmMain && show && mdi && frmOrders && refresh && greeting && cls && clear);
    steps.Install();
  }
  void TearDown() override {
    // The hook goes first, so that messages handled while the application ends cannot run a step
    // left in the queue.
    tarn::user::set_idle_hook(nullptr);
    AppTest::TearDown();
  }
  static std::string Text(HWND window) {
    char t[200] = "";
    GetWindowText(window, t, sizeof t);
    return t;
  }
  // Reads the entries in list order. LB_GETTEXT takes no buffer size, so an entry has to stay
  // below 200 characters.
  static std::vector<std::string> Entries(HWND list) {
    std::vector<std::string> out;
    int n = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
      char t[200] = "";
      SendMessage(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(t));
      out.push_back(t);
    }
    return out;
  }
  // Sends the dialog what a clicked button would send, whether or not the button is enabled. It
  // returns only when the handler is done, including any modal dialog the handler runs.
  static void Press(HWND dialog, int id) {
    SendMessage(dialog, WM_COMMAND, id, MAKELPARAM(GetDlgItem(dialog, id), BN_CLICKED));
  }
  // Replaces the whole text and then sends EN_CHANGE, so the dialog has matched the new text to
  // its list before the next line of a step looks.
  static void Type(HWND dialog, int id, const char* text) {
    SetDlgItemText(dialog, id, text);
    SendMessage(dialog, WM_COMMAND, id, MAKELPARAM(GetDlgItem(dialog, id), EN_CHANGE));
  }
  // The entries carry their item as item data. LB_GETCURSEL answers -1 when nothing is selected,
  // which becomes item 0.
  static HITEM Selected(HWND dialog, int listId) {
    HWND list = GetDlgItem(dialog, listId);
    LRESULT at = SendMessage(list, LB_GETCURSEL, 0, 0);
    return at < 0 ? 0 : static_cast<HITEM>(SendMessage(list, LB_GETITEMDATA, at, 0));
  }
  std::vector<std::string> Titles() const {
    std::vector<std::string> out;
    for (HWND v = OedNextView(hwndMdiClient, GW_CHILD, kViewMaskAny); v; v = OedNextView(v, GW_HWNDNEXT, kViewMaskAny))
      out.push_back(Text(v));
    return out;
  }
  // Counts the views rooted at exactly this item; a view of something inside it is not included.
  int ViewsOf(HITEM item) const {
    int n = 0;
    for (HWND v = OedNextView(hwndMdiClient, GW_CHILD, kViewMaskAny); v; v = OedNextView(v, GW_HWNDNEXT, kViewMaskAny))
      n += OedViewRoot(v) == item;
    return n;
  }
  // Reads the file itself, so a setting shows up only once it has been written out.
  std::string Ini() const { return apptest::ReadFile(Path("WIN.INI")); }

  testsupport::IdleSteps steps;
  HITEM app = 0, frmMain = 0, show = 0, mdi = 0, frmOrders = 0, refresh = 0, greeting = 0, cls = 0, clear = 0;
};

TEST_F(ViewDialogsTest, ItemsAreNamedByTheirPathOnlyInsideMdiWindowsAndFunctionSections) {
  struct Case {
    HITEM item;
    int number;
    int flags;
    const char* name;
  };
  // Number -1 adds no number, while 2 adds "-2". Flag 2 leaves the path out, so Refresh with
  // number 3 is "Refresh-3" and not "mdiMain.frmOrders.Refresh-3". Sections have fixed titles: the
  // Class Definitions item is called "Classes".
  const Case cases[] = {
      {frmOrders, -1, 0, "mdiMain.frmOrders"},
      {refresh, -1, 0, "mdiMain.frmOrders.Refresh"},
      {show, -1, 0, "frmMain.Show"},
      {clear, -1, 0, "clsPad.Clear"},
      {greeting, -1, 0, "Greeting"},
      {frmMain, 2, 0, "frmMain-2"},
      {refresh, 3, 2, "Refresh-3"},
      {frmOrders, -1, 2, "frmOrders"},
      {ItemFindByTypePath(0, 29, 124, 223), -1, 0, "Variables"},
      {ItemFindByTypePath(0, 29, 124, 244), -1, 2, "Classes"},
      {app, -1, 2, "Application"},
  };
  for (const Case& c : cases) {
    char name[200];
    OedViewListEntryName(c.item, c.number, name, sizeof name, c.flags);
    EXPECT_STREQ(name, c.name);
  }
  // A small buffer cuts the name and keeps it ended.
  char small[8];
  // Eight bytes hold seven characters and the ending zero, so "mdiMain.frmOrders.Refresh" is cut
  // just before its first dot.
  OedItemQualifiedName(refresh, small, sizeof small);
  EXPECT_STREQ(small, "mdiMain");
}

TEST_F(ViewDialogsTest, NamesFindTheirItemsAgainOnlyWithTheMatchingFlags) {
  struct Case {
    const char* name;
    WORD type, flags;
    HITEM found;
  };
  // The flags say which kind of path the name carries: 1 an MDI window's, 2 a form's, 4 a class's.
  // Refresh lies in a form inside an MDI window and needs 1 + 2 = 3. Without flags "Clear" is
  // looked for among the global functions and not found. For types 223 and 29 the name plays no
  // part.
  const Case cases[] = {
      {"mdiMain.frmOrders", 1, 1, frmOrders},
      {"mdiMain.frmOrders", 1, 0, 0},  // a top-level form of that whole name only
      {"frmMain", 1, 0, frmMain},
      {"frmMain", 19, 0, 0},
      {"mdiMain", 19, 0, mdi},
      {"Greeting", 135, 0, greeting},
      {"frmMain.Show", 135, 2, show},
      {"mdiMain.frmOrders.Refresh", 135, 3, refresh},
      {"clsPad.Clear", 135, 4, clear},
      {"clsPad", 247, 0, cls},
      {"Clear", 135, 0, 0},
      {"anything", 223, 0, ItemFindByTypePath(0, 29, 124, 223)},
      {"anything", 29, 0, app},
      {"frmMain", 4, 0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(OedFindItemByName(c.name, c.type, c.flags), c.found) << c.name;
}

TEST_F(ViewDialogsTest, FurtherViewsOfAnItemAreNumberedAndTheMainViewNeverCounts) {
  HWND first = OedNewView(frmMain, 1);
  HWND second = OedNewView(frmMain, 1);
  HWND third = OedNewView(frmMain, 1);
  ASSERT_TRUE(first && second && third);
  EXPECT_EQ(Text(first), "frmMain");
  EXPECT_EQ(Text(second), "frmMain-2");
  EXPECT_EQ(Text(third), "frmMain-3");
  // The first view has no number, and -1 is the value that makes OedViewListEntryName add none.
  EXPECT_EQ(OedViewNumber(first), -1);
  // With the first view closed the next takes the number after the largest.
  SendMessage(hwndMdiClient, WM_MDIDESTROY, first, 0);
  // Views 2 and 3 are still open, so the next is 3 + 1 = 4; the place of the closed first view is
  // not filled again.
  HWND fourth = OedNewView(frmMain, 1);
  EXPECT_EQ(Text(fourth), "frmMain-4");
  // A form inside an MDI window is titled by its path; a section view by
  // its section title and without a number.
  EXPECT_EQ(Text(OedNewView(frmOrders, 1)), "mdiMain.frmOrders");
  HWND vars = OedNewView(frmMain, 4);
  ASSERT_TRUE(vars);
  EXPECT_EQ(OedViewNumber(vars), -1);
  // Closing the views inside the MDI window leaves the others.
  OedDestroyViewsInside(mdi);
  EXPECT_EQ(ViewsOf(frmOrders), 0);
  // The second, third and fourth views and the section view, which also has frmMain as its root,
  // make 4.
  EXPECT_EQ(ViewsOf(frmMain), 4);
}

TEST_F(ViewDialogsTest, NewViewListsTheViewableItemsInOutlineOrderAndOpensTheTypedOne) {
  std::vector<std::string> entries;
  // Both start as the opposite of what is expected, so a step that never ran makes the test fail.
  BOOL openEnabledForForm = FALSE, openEnabledForFunction = TRUE;
  std::string description;
  // Queued before the command is sent: SendMessage comes back only when the dialog has closed, so
  // everything about the open dialog is gathered in here and compared later.
  steps.Then([&](HWND d) {
    entries = Entries(GetDlgItem(d, nvd::Items));
    // Nothing marked and no line edited: the Application item.
    EXPECT_EQ(Selected(d, nvd::Items), app);
    // The beginning of a name is enough and case does not matter: "frmm" selects frmMain and
    // passes over frmOrders.
    Type(d, nvd::Name, "frmm");
    EXPECT_EQ(Selected(d, nvd::Items), frmMain);
    char text[100] = "";
    GetDlgItemText(d, nvd::Description, text, sizeof text);
    description = text;
    openEnabledForForm = IsWindowEnabled(GetDlgItem(d, nvd::OpenDesign));
    // A function has no design window to open, so the check box must go gray once the typed text
    // selects Greeting.
    Type(d, nvd::Name, "Greet");
    openEnabledForFunction = IsWindowEnabled(GetDlgItem(d, nvd::OpenDesign));
    Type(d, nvd::Name, "frmMain");
    Press(d, IDOK);
  });
  SendMessage(hwndOutlineFrame, WM_COMMAND, 816, 0);
  tarn::user::pump_until_idle();
  // Outline order, with each item under its own name since the rows show the level. Plain lines
  // such as Description or nCount are missing, and so are the Functions and Contents sections.
  const std::vector<std::string> expected = {"Application", "Variables", "Internal Functions", "Greeting", "Classes",
                                             "clsPad",      "Clear",     "frmMain",            "Show",     "mdiMain",
                                             "frmOrders",   "Refresh"};
  EXPECT_EQ(entries, expected);
  EXPECT_EQ(description, "The main form");
  EXPECT_TRUE(openEnabledForForm);
  EXPECT_FALSE(openEnabledForFunction);
  EXPECT_EQ(ViewsOf(frmMain), 1);
  // The check box's state is stored on OK, even though this test never touched it.
  EXPECT_NE(Ini().find("ShowWindowWhenOpenView="), std::string::npos);
}

TEST_F(ViewDialogsTest, TheMarkedItemsViewRootIsTheInitialName) {
  OutlSelectItem(refresh, TRUE, FALSE, TRUE, 0);
  std::string name;
  steps.Then([&](HWND d) {
    char text[100] = "";
    GetDlgItemText(d, nvd::Name, text, sizeof text);
    name = text;
    EXPECT_EQ(Selected(d, nvd::Items), refresh);
    Press(d, IDCANCEL);
  });
  SendMessage(hwndOutlineFrame, WM_COMMAND, 816, 0);
  tarn::user::pump_until_idle();
  // The field gets the item's own name, without the path a view title would have.
  EXPECT_EQ(name, "Refresh");
}

TEST_F(ViewDialogsTest, ThePromptForAnExistingViewCancelsBackToNewViewOrActivatesTheView) {
  HWND existing = OedNewView(greeting, 1);
  ASSERT_TRUE(existing);
  // Makes another view active first; otherwise the existing one would be active already and the
  // last check would prove nothing.
  SendMessage(hwndMdiClient, WM_MDIACTIVATE, hwndMainView, 0);
  std::string prompt;
  std::vector<std::string> views;
  bool stillOpen = false;
  steps.Then([&](HWND d) {
    Type(d, nvd::Name, "Greeting");
    // This Press does not return before the prompt is closed, so the second step runs while the
    // first is still on the stack.
    Press(d, IDOK);  // runs the prompt; the next steps run inside it
  });
  steps.Then([&](HWND p) {
    char text[200] = "";
    GetDlgItemText(p, nvp::Text, text, sizeof text);
    prompt = text;
    views = Entries(GetDlgItem(p, nvp::Views));
    Press(p, IDCANCEL);
  });
  steps.Then([&](HWND d) {
    // After the prompt's Cancel the step is handed New View again, known by its item list. The
    // typed name is still there, so OK alone brings the prompt up a second time.
    stillOpen = GetDlgItem(d, nvd::Items) != 0;
    Press(d, IDOK);
  });
  // Activate ends both dialogs: the prompt, and New View behind it.
  steps.Then([&](HWND p) { Press(p, nvp::Activate); });
  SendMessage(hwndOutlineFrame, WM_COMMAND, 816, 0);
  tarn::user::pump_until_idle();
  EXPECT_EQ(prompt, "A view of this item already exists.  Choose to create a new view or activate the existing view.");
  EXPECT_EQ(views, std::vector<std::string>{"Greeting"});
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(ViewsOf(greeting), 1) << "activated, not made again";
  EXPECT_EQ(hwndActiveView, existing);
}

TEST_F(ViewDialogsTest, ShowWindowListsEveryWindowAndHideWindowOnlyThoseShown) {
  // Show: every top-level and MDI window, the MDI window's forms after it.
  std::vector<std::string> shown, hidden;
  std::string caption;
  // Set to TRUE so that the check below fails if the step never ran.
  BOOL closeBoxVisible = TRUE;
  HWND before = ItemWindow(frmMain);
  // Starting may have opened the form's window. It has to be closed, or showing it through the
  // dialog would prove nothing.
  if (before && IsWindow(before)) OedShowDesignWindow(frmMain, FALSE, FALSE);
  OedShowDesignWindow(mdi, FALSE, FALSE);
  // A handle alone is not enough: IsWindow tells whether it still belongs to a live window.
  ASSERT_FALSE(ItemWindow(frmMain) && IsWindow(ItemWindow(frmMain)));
  steps.Then([&](HWND d) {
    char t[100] = "";
    GetWindowText(d, t, sizeof t);
    caption = t;
    shown = Entries(GetDlgItem(d, hsd::Windows));
    closeBoxVisible = IsWindowVisible(GetDlgItem(d, hsd::CloseViews));
    // CheckDlgButton sends the dialog no click, so the dialog has to read the box when OK is
    // pressed.
    CheckDlgButton(d, hsd::OpenViews, 1);
    Type(d, hsd::Name, "frmMain");
    Press(d, IDOK);
  });
  SendMessage(hwndOutlineFrame, WM_COMMAND, 608, 0);
  tarn::user::pump_until_idle();
  EXPECT_EQ(caption, "Tarnwick - Show Window");
  EXPECT_EQ(shown, (std::vector<std::string>{"frmMain", "mdiMain", "frmOrders"}));
  EXPECT_FALSE(closeBoxVisible);
  HWND window = ItemWindow(frmMain);
  ASSERT_TRUE(window && IsWindow(window));
  EXPECT_EQ(ViewsOf(frmMain), 1) << "the check box opened its view";
  EXPECT_NE(Ini().find("OpenViewWhenShowWindow=1"), std::string::npos);

  steps.Then([&](HWND d) {
    char t[100] = "";
    GetWindowText(d, t, sizeof t);
    caption = t;
    // The MDI window was closed at the start of the test and not shown again, so only frmMain is
    // left to hide.
    hidden = Entries(GetDlgItem(d, hsd::Windows));
    EXPECT_EQ(Selected(d, hsd::Windows), frmMain);
    CheckDlgButton(d, hsd::CloseViews, 1);
    Press(d, IDOK);
  });
  SendMessage(hwndOutlineFrame, WM_COMMAND, 609, 0);
  tarn::user::pump_until_idle();
  EXPECT_EQ(caption, "Tarnwick - Hide Window");
  EXPECT_EQ(hidden, std::vector<std::string>{"frmMain"});
  EXPECT_FALSE(ItemWindow(frmMain) && IsWindow(ItemWindow(frmMain)));
  EXPECT_EQ(ViewsOf(frmMain), 0);
  // Nothing left to hide: the command only beeps.
  SendMessage(hwndOutlineFrame, WM_COMMAND, 609, 0);
  tarn::user::pump_until_idle();
  // The frame is still the active window, so no dialog came up.
  EXPECT_EQ(GetActiveWindow(), hwndOutlineFrame);
}

// The leftmost column of a drawn entry that is not white, and whether any
// pixel in [from, to) is not; -1 for a blank entry.
struct Drawn {
  int left = -1;
  // One entry for each pixel column of the bitmap, indexed by x.
  std::vector<bool> inked;
};

// Fills in the draw request by hand and calls the drawing routine directly, so a test can choose
// rectangle, level and flags without a visible list. The list must already hold an entry, because
// the request names entry 0.
Drawn DrawEntry(HWND list, HITEM item, RECT rect, int level, WORD flags) {
  // The bitmap is as large as the rectangles the tests pass; columns beyond 200 are not recorded.
  constexpr int w = 200, h = 20;
  testsupport::EntryBitmap drawn(w, h);
  HDC dc = drawn.dc();
  DRAWITEMSTRUCT d{};
  d.CtlType = ODT_LISTBOX;
  d.itemID = 0;
  d.itemAction = ODA_DRAWENTIRE;
  d.hwndItem = list;
  d.hDC = dc;
  d.rcItem = rect;
  d.itemData = item;
  // The list's own text of the entry is empty: only the icons show.
  OedItemListOwnerDraw(list, WM_DRAWITEM, reinterpret_cast<LPARAM>(&d), item, level, flags | kItemListOwnText);
  Drawn out;
  out.inked.assign(w, false);
  // Asks for one column at a time; the range is half open, so x to x + 1 is column x alone.
  for (int x = 0; x < w; ++x) out.inked[x] = drawn.Ink(x, x + 1);
  for (int x = 0; x < w && out.left < 0; ++x)
    if (out.inked[x]) out.left = x;
  return out;
}

// The range is half open and must lie within 0 to 200, because the index is not checked.
bool AnyInk(const Drawn& d, int from, int to) {
  for (int x = from; x < to; ++x)
    if (d.inked[x]) return true;
  return false;
}

TEST_F(ViewDialogsTest, LevelsIndentListRowsButNotTheSelectionFieldOfACombo) {
  // Owner drawn but with strings, so an entry has a text of its own, which is left empty here to
  // keep letters out of the pixel checks.
  HWND list = CreateWindow("listbox", "", WS_CHILD | WS_BORDER | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, 0, 0, 200, 100,
                           hwndOutlineFrame, 0, 0, nullptr);
  ASSERT_TRUE(list);
  SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(""));
  Drawn flat = DrawEntry(list, frmMain, RECT{0, 0, 200, 20}, 0, 0);
  Drawn deep = DrawEntry(list, frmMain, RECT{0, 0, 200, 20}, 2, 0);
  // Stops here if nothing was drawn: with -1 as the left edge the differences below would mean
  // nothing.
  ASSERT_GE(flat.left, 0) << "the form's icon is drawn";
  // Two levels move the icon 30 pixels, 15 for each level.
  EXPECT_EQ(deep.left - flat.left, 30);
  // A field starts right of the edge: never indented, no second icon.
  Drawn field = DrawEntry(list, frmMain, RECT{3, 0, 200, 20}, 2, kItemListFixedCell);
  // The rectangle's own offset of 3 is all that moves the icon; with level 2 applied it would
  // stand 33 pixels further right.
  EXPECT_EQ(field.left, flat.left + 3);
  Drawn row = DrawEntry(list, frmMain, RECT{0, 0, 200, 20}, 0, kItemListFixedCell);
  // The fixed cell follows the icon at the text start (3/2 of a cell).
  EXPECT_TRUE(AnyInk(row, 22 + 3, 22 + 15));
  // Without the flag nothing is drawn from the text start at 22 onwards, so the ink found in
  // columns 25 to 36 of the other row belongs to the fixed cell.
  EXPECT_FALSE(AnyInk(flat, 22, 200));
  // The same stretch moved by the field's offset of 3, columns 28 to 39, has to stay blank.
  EXPECT_FALSE(AnyInk(field, 3 + 22 + 3, 3 + 22 + 15));
  DestroyWindow(list);
}

TEST_F(ViewDialogsTest, TheNewViewDialogShowsEachItemWithItsIconAndLevel) {
  // The marked item is the one the dialog opens on, which fixes the selected row in the picture.
  OutlSelectItem(frmOrders, TRUE, FALSE, TRUE, 0);
  steps.Then([&](HWND d) {
    // Paints whatever is still pending, so the comparison does not catch a half-drawn dialog.
    UpdateWindow(d);
    RECT r;
    GetWindowRect(d, &r);
    testsupport::ExpectScreenLooksLike(r.left, r.top, r.right - r.left, r.bottom - r.top,
                                       apptest::SourcePath("tests/shell/app/refs/new_view.png"), "new_view.png");
    // Cancel comes after the comparison and cannot be left out: the command sent below returns
    // only when the dialog closes.
    Press(d, IDCANCEL);
  });
  SendMessage(hwndOutlineFrame, WM_COMMAND, 816, 0);
  tarn::user::pump_until_idle();
}

}  // namespace
