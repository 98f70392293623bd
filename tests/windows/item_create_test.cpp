// Windows built from the items of an application in text form, in design
// mode and in user mode, checked against the items.
#include "model/data_records.h"
#include "tests/windows/app_fixture.h"

#include <cstring>
#include <string>

#include "windows/colours.h"
#include "windows/drawn_objects.h"
#include "windows/fonts.h"
#include "windows/item_geometry.h"
#include "windows/lib_startup.h"
#include "windows/prop_block.h"
#include "windows/window_identity.h"

namespace wintest {
namespace {

using ItemCreate = AppWindowsTest;

struct ChildCase {
  const char* cls;
  const char* text;
  RECT rect;     // pixels in the form, system font 7 x 16
  DWORD style;   // the bits that the item decides
  bool visible;
};
// frmMain of create.apt: positions in inches become 10 average widths and
// 6 heights per inch.
const ChildCase kChildren[] = {
    {"Tarn:BkText", "Name:", {7, 10, 63, 29}, SS_RIGHT, true},
    {"Tarn:Text", "", {70, 10, 210, 34}, ES_CENTER | ES_MULTILINE | ES_AUTOHSCROLL | WS_TABSTOP, true},
    {"Tarn:ComboBox", "", {70, 48, 210, 70}, CBS_DROPDOWNLIST | WS_BORDER, true},
    {"Tarn:Radio", "First", {7, 96, 91, 120}, BS_RADIOBUTTON | WS_GROUP | WS_TABSTOP, true},
    {"Tarn:Radio", "Second", {7, 125, 91, 149}, BS_RADIOBUTTON, true},
    {"Tarn:Push", "OK", {245, 192, 315, 221}, WS_TABSTOP, true},
    {"Tarn:ListBox", "", {105, 96, 210, 192}, LBS_NOTIFY | WS_BORDER, true},
    {"Tarn:Check", "Paid", {224, 96, 308, 120}, BS_CHECKBOX, false},
    {"Tarn:Text", "", {224, 144, 294, 168}, ES_AUTOHSCROLL | WS_TABSTOP, true},
};

void ExpectDrawnText(HWND form, const ChildCase& k) {
  struct Found {
    std::string text;
    RECT rect;
    DWORD style;
  } found{"", {}, 0};
  FrmEnumDrawnObjects(
      form,
      [](HWND, FrmDrawnRecord* r, const RECT*, LPARAM p) {
        auto* f = reinterpret_cast<Found*>(p);
        if (r->Type() != 12) return TRUE;
        *f = Found{r->Text(), r->Rect(), r->Style()};
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&found), FALSE);
  EXPECT_EQ(k.text, found.text);
  EXPECT_EQ(k.rect, found.rect);
  EXPECT_EQ(k.style, found.style & k.style);
  EXPECT_EQ(k.visible, (found.style & FRM_DRAWN_VISIBLE) != 0);
}

// The next item window: a design combo box's drop-down list lives beside
// it in the form.
HWND skipLists(HWND w) {
  while (w && AppWindowsTest::Class(w) == "ComboLBox") w = GetWindow(w, GW_HWNDNEXT);
  return w;
}
HWND NextItem(HWND w) { return skipLists(GetWindow(w, GW_HWNDNEXT)); }

void ExpectFormTree(HWND form, bool run) {
  ASSERT_EQ(16, wndSys.charSize.y);
  ASSERT_EQ(7, wndSys.charSize.x);
  EXPECT_EQ("Tarn:Form", AppWindowsTest::Class(form));
  EXPECT_EQ("Orders", AppWindowsTest::Text(form));
  RECT r;
  GetWindowRect(form, &r);
  EXPECT_EQ((RECT{70, 48, 420, 336}), r);
  LONG style = GetWindowLong(form, GWL_STYLE);
  // A running form whose contents fit shows no scroll bars.
  EXPECT_EQ(WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE | (run ? 0 : WS_HSCROLL | WS_VSCROLL),
            style & ~(WS_CLIPSIBLINGS | WS_CLIPCHILDREN));
  EXPECT_EQ(run, static_cast<bool>(WndIsRunMode(form)));
  HWND c = skipLists(GetWindow(form, GW_CHILD));
  WORD id = 0;
  for (const ChildCase& k : kChildren) {
    // A user-mode form draws its background texts itself.
    if (run && !std::strcmp(k.cls, "Tarn:BkText")) {
      ExpectDrawnText(form, k);
      continue;
    }
    ASSERT_TRUE(c) << k.cls;
    EXPECT_EQ(k.cls, AppWindowsTest::Class(c));
    EXPECT_EQ(k.text, AppWindowsTest::Text(c)) << k.cls;
    EXPECT_EQ(k.rect, AppWindowsTest::ChildRect(c)) << k.cls << " " << k.text;
    LONG s = GetWindowLong(c, GWL_STYLE);
    EXPECT_EQ(k.style, s & k.style) << k.cls << " " << k.text;
    EXPECT_EQ(k.visible, (s & WS_VISIBLE) != 0) << k.cls << " " << k.text;
    EXPECT_EQ(run, static_cast<bool>(WndIsRunMode(c)));
    // Design windows number their controls; user mode takes the compiled ids.
    if (!run) {
      EXPECT_GT(GetDlgCtrlID(c), id) << k.cls;
      id = static_cast<WORD>(GetDlgCtrlID(c));
    }
    c = skipLists(GetWindow(c, GW_HWNDNEXT));
  }
  EXPECT_FALSE(c);
}

TEST_F(ItemCreate, AFormAndItsControlsInBothModes) {
  Open("tests/windows/apps/create.apt");
  HITEM item = Find("Form Window:", "frmMain");
  ASSERT_NE(item, 0u);
  for (BOOL run : {FALSE, TRUE}) {
    SCOPED_TRACE(run ? "user mode" : "design mode");
    HWND form = Build(item, run);
    ASSERT_TRUE(form);
    ExpectFormTree(form, run);
    EXPECT_EQ(item, WndGetPropLongAt(form, WND_EXT_ITEM));
    EXPECT_EQ(outline_, WndGetPropWordAt(form, WND_EXT_OUTLINE));
    HWND field = run ? skipLists(GetWindow(form, GW_CHILD)) : NextItem(skipLists(GetWindow(form, GW_CHILD)));
        // Colours: the form's own background, the field's red text.
    DWORD text = 0, back = 0;
    WndGetItemColors(form, &text, &back);
    EXPECT_EQ(0xE2E2E2u, back);
    WndGetItemColors(field, &text, &back);
    EXPECT_EQ(RGB(255, 0, 0), text);
    // The form's font is the system font: every control shares it.
    EXPECT_EQ(0, SendMessage(field, WM_GETFONT, 0, 0));
    // List contents from the list initialization.
    HWND combo = NextItem(field);
    ASSERT_EQ(3, SendMessage(combo, CB_GETCOUNT, 0, 0));
    char entry[16];
    SendMessage(combo, CB_GETLBTEXT, 2, reinterpret_cast<LPARAM>(entry));
    EXPECT_STREQ("Rome", entry);
    HWND list = NextItem(NextItem(NextItem(NextItem(combo))));
    EXPECT_EQ(2, SendMessage(list, LB_GETCOUNT, 0, 0));
    // The first radio button of a run is checked in user mode only.
    HWND radio = NextItem(combo);
    EXPECT_EQ(run ? 1 : 0, SendMessage(radio, BM_GETCHECK, 0, 0));
    DestroyWindow(form);
  }
}

TEST_F(ItemCreate, UserModeSendsCreateToEveryChildBeforeCreateComplete) {
  Open("tests/windows/apps/create.apt");
  HWND form = Build(Find("Form Window:", "frmMain"), TRUE);
  ASSERT_TRUE(form);
  // Eight controls (the background text is drawn), then the form.
  ASSERT_EQ(size_t{10}, Calls().size());
  HWND c = GetWindow(form, GW_CHILD);
  for (size_t i = 0; i < 8; ++i, c = GetWindow(c, GW_HWNDNEXT)) {
    EXPECT_EQ(c, Calls()[i].window) << i;
    EXPECT_EQ(TVM_Create, Calls()[i].message) << i;
  }
  EXPECT_EQ(form, Calls()[8].window);
  EXPECT_EQ(TVM_Create, Calls()[8].message);
  EXPECT_EQ(form, Calls()[9].window);
  EXPECT_EQ(TVM_CreateComplete, Calls()[9].message);
  // The first tab stop took the focus.
  EXPECT_EQ(GetWindow(form, GW_CHILD), GetFocus());

  // Design windows send nothing to actions.
  Calls().clear();
  ASSERT_TRUE(Build(Find("Form Window:", "frmMain"), FALSE));
  EXPECT_TRUE(Calls().empty());
}

TEST_F(ItemCreate, ADialogWithDefaultPlaceAndTheTopLevelEntryPoint) {
  Open("tests/windows/apps/create.apt");
  HWND dialog = Build(Find("Dialog Box:", "dlgAbout"), FALSE);
  ASSERT_TRUE(dialog);
  EXPECT_EQ("Tarn:Dialog", Class(dialog));
  RECT r;
  GetWindowRect(dialog, &r);
  EXPECT_EQ((RECT{50, 60, 450, 260}), r);
  EXPECT_EQ(0x80C80080u, static_cast<DWORD>(GetWindowLong(dialog, GWL_STYLE)) & 0xFFFF00FFu & ~WS_VISIBLE & ~WS_CLIPSIBLINGS);
  HWND button = GetWindow(dialog, GW_CHILD);
  ASSERT_TRUE(button);
  EXPECT_EQ("Close", Text(button));
  // A control with Default position and size stands at (0, 0) in its
  // type's default size.
  RECT b = ChildRect(button);
  EXPECT_EQ(0, b.left);
  EXPECT_EQ(0, b.top);
  EXPECT_EQ(12 * 7, b.right);
  EXPECT_EQ(28, b.bottom);
  DestroyWindow(dialog);

  // Design mode opens every top-level window visible at design time; user
  // mode only those created automatically (dialogs are opened by actions).
  EXPECT_EQ(2, WndCreateTopLevelWindows(outline_, FALSE));
  EXPECT_EQ(1, WndCreateTopLevelWindows(outline_, TRUE));
}

// Pictures stack in outline order, the later one above, beneath the other
// controls; a group box placed on a design form afterwards lies just above
// the form's first graphic instead of beneath them all.
TEST_F(ItemCreate, GraphicsStackInOutlineOrder) {
  Open("tests/windows/apps/graphics.apt");
  auto child = [](HWND form, HITEM item) {
    for (HWND w = GetWindow(form, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
      if (WndGetPropLongAt(w, 0) == item) return w;
    return static_cast<HWND>(0);
  };
  HITEM groupItem = Find("Group Box:", "Around");
  for (BOOL run : {TRUE, FALSE}) {
    SCOPED_TRACE(run ? "user mode" : "design mode");
    HWND form = Build(Find("Form Window:", "frmGraphics"), run);
    ASSERT_TRUE(form);
    HWND back = child(form, Find("Picture:", "picBack"));
    HWND front = child(form, Find("Picture:", "picFront"));
    HWND field = child(form, Find("Data Field:", "dfFirst"));
    HWND group = child(form, groupItem);
    ASSERT_TRUE(back && front && field && group);
    std::vector<HWND> down;
    for (HWND w = GetWindow(form, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) down.push_back(w);
    EXPECT_EQ((std::vector<HWND>{field, group, front, back}), down);
    if (!run) {
      HWND placed = WndCreateItemWindow(outline_, groupItem, form, FALSE, nullptr);
      ASSERT_TRUE(placed);
      EXPECT_EQ(back, GetWindow(placed, GW_HWNDNEXT));
      EXPECT_EQ(front, GetWindow(placed, GW_HWNDPREV));
    }
    DestroyWindow(form);
  }
}

// A design window nobody asked to see waits behind the outline frame; one
// the developer asked for comes in front of it.
TEST_F(ItemCreate, UnaskedDesignWindowsWaitBehindTheMainWindow) {
  Open("tests/windows/apps/create.apt");
  static HWND main = 0;
  main = CreateWindow("STATIC", "outline", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 300, 200, 0, 0, 0, nullptr);
  WndRunHooks hooks = WndGetRunHooks();
  hooks.mainWindow = [] { return main; };
  WndSetRunHooks(&hooks);
  for (WORD asked : {0, 1}) {
    SCOPED_TRACE(asked ? "asked for" : "not asked for");
    SetWindowPos(main, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    designShowFlag = asked;
    HWND form = Build(Find("Form Window:", "frmMain"), FALSE);
    designShowFlag = 0;
    ASSERT_TRUE(form);
    EXPECT_TRUE(IsWindowVisible(form));
    if (asked) EXPECT_EQ(form, GetWindow(main, GW_HWNDPREV));
    else EXPECT_EQ(form, GetWindow(main, GW_HWNDNEXT));
    DestroyWindow(form);
  }
  DestroyWindow(main);
}

}  // namespace
}  // namespace wintest
