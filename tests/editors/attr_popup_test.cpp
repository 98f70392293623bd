// Attribute popups of the sample application's items: what they offer,
// entries chosen by keys on the headless screen, and values typed in place.
#include "tests/editors/attr_popup_fixture.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <sstream>

#include "editors/value_choices.h"
#include "editors/value_store.h"
#include "model/run_state.h"
#include "model/attr_cache.h"
#include "model/files/subtree_ops.h"
#include "model/class_props.h"
#include "model/grammar/item_type_grammar.h"
#include "model/item_find.h"
#include "model/selection.h"
#include "model/value_text.h"
#include "platform/kernel/module.h"
#include "platform/kernel/profile.h"
#include "platform/kernel/resource.h"
#include "platform/numlib/text.h"
#include "platform/gdi/gdi.h"
#include "platform/user/controls.h"
#include "platform/user/owner_draw.h"
#include "shell/app/outline_frame.h"
#include "shell/display/display_resources.h"
#include "shell/views/line_paint.h"
#include "shell/views/line_text.h"
#include "shell/views/view_state.h"
#include "windows/field_formats.h"

namespace {

using popuptest::Entry;
using popuptest::Find;
using popuptest::PopupTest;
using tarn::user::inject_key;

// The string is built from the length that ItemGetValueText passes back through n, so the
// comparison covers exactly the stored characters and does not rely on a terminator.
std::string ValueOf(HITEM item, WORD type) {
  int n = 0;
  LPCSTR t = ItemGetValueText(item, type, FALSE, &n, nullptr);
  return std::string(t, static_cast<size_t>(n));
}

// Walks AttrMenuTable in step with the text table and compares them field by field. It needs no
// open application, only the table and the string resources, so it is a plain TEST without the
// fixture.
TEST(AttrMenuTable, RowsMatchTheSourceAndEveryLabelIsAString) {
  std::ifstream in(apptest::SourcePath("resources/editors/attr_menu_table.txt"));
  ASSERT_TRUE(in);
  std::string line;
  int row = 0;
  while (std::getline(in, line)) {
    // Cuts off a trailing remark. On a line without '#', find gives npos and substr keeps the
    // whole line.
    line = line.substr(0, line.find('#'));
    std::istringstream fields(line);
    int n, code, label, kind;
    std::string name, flags;
    // A line without all six fields, such as a blank one or a pure remark, is skipped and does not
    // advance row. A data line damaged enough to be skipped shows up at the next line, whose
    // number is then one ahead of row. The name field is read only to get past it and is not
    // compared.
    if (!(fields >> n >> name >> code >> label >> kind >> flags)) continue;
    ASSERT_EQ(row, n);
    const AttrMenuRow& r = AttrMenuTable[row];
    EXPECT_EQ(code, r.type) << row;
    EXPECT_EQ(label, r.label) << row;
    EXPECT_EQ(kind, AttrRowKind(r)) << row;
    // The flags are written in hexadecimal in the text and compared as numbers, so leading zeros
    // do not matter.
    EXPECT_EQ(std::stoi(flags, nullptr, 16), r.flags) << row;
    EXPECT_FALSE(AttrRowIsEnd(r)) << row;
    char text[128] = {};
    // A label of 0 means the row has no string. LoadString returns the number of characters
    // copied, so a result above 0 proves that the resource exists and is not empty.
    if (label) { EXPECT_GT(LoadString(tarn::ProgramInstance(), label, text, sizeof text), 0) << row; }
    ++row;
  }
  // The loop only sees rows the text has, so this count catches extra rows in the table. The end
  // row must follow directly, because walks such as the one in KeysToRow stop only at
  // AttrRowIsEnd.
  EXPECT_EQ(kAttrMenuRows, row);
  EXPECT_TRUE(AttrRowIsEnd(AttrMenuTable[kAttrMenuRows]));
}

// Builds the popup of each item and looks for entries on its top level only; entries inside a
// cascade do not count. Find compares the whole text, so "Icon File..." on the stopped form and
// "Icon File" on the running one are different entries, and each case excludes the other spelling.
TEST_F(PopupTest, EachItemOffersTheRowsItsTypeAndStateAllow) {
  struct Case {
    const char* name;
    HITEM item;
    bool running;
    std::vector<std::string> has, lacks;
  } cases[] = {
      {"form", form, false,
       {"Object Name", "Object Title", "Accessories", "Maximizable", "Icon File...", "Location and Size", "Font Name",
        "Edit Window Menu"},
       {"Icon File", "Initialize Object Size", "Column Width", "Select Window Menu"}},
      {"running form", form, true, {"Icon File", "Select Window Menu"}, {"Icon File...", "Edit Window Menu"}},
      {"tool bar", toolBar, false, {}, {"Tool Bar Visible", "Tool Bar Size", "Tool Bar Position", "Object Name"}},
      {"background text", label, false, {"Object Title", "Justify"}, {"Object Name", "Data Type"}},
      {"data field", field, false, {"Object Name", "Data Type", "Format", "Input Mask"}, {"Object Title"}},
      {"push button", button, false, {"Object Name", "Object Title", "Keyboard Accelerator"}, {"Data Type"}},
  };
  for (const Case& c : cases) {
    // Set before Build, because the rows are picked while the menu is built. The two form cases
    // use the same item and differ in nothing but this flag.
    RunState.running = c.running;
    std::vector<Entry> top = Build(c.item);
    // Build returns an empty vector when no menu was made, and top[0] and top.back() below need at
    // least one entry.
    ASSERT_FALSE(top.empty()) << c.name;
    // Every popup starts with the object header, whose entry is Done.
    EXPECT_EQ("Done", top[0].text) << c.name;
    for (const std::string& t : c.has) EXPECT_TRUE(Find(top, t)) << c.name << ": " << t;
    for (const std::string& t : c.lacks) EXPECT_FALSE(Find(top, t)) << c.name << ": " << t;
    // No separator leads, ends or doubles a level.
    for (size_t i = 1; i < top.size(); ++i)
      EXPECT_FALSE((top[i].flags & MF_SEPARATOR) && (top[i - 1].flags & MF_SEPARATOR)) << c.name << " at " << i;
    // The loop above compares neighbours only and so cannot see a single separator at the end. One
    // at the start is ruled out by the check that the first entry is Done.
    EXPECT_FALSE(top.back().flags & MF_SEPARATOR) << c.name;
    // Build leaves its menu in the shared AttrPopup state, so it is dropped before the next case
    // builds another.
    AttrMenuForget();
  }
  RunState.running = FALSE;
}

// Builds the popup of the form, not of the tool bar, and expects the tool bar's rows one level
// down. A greyed group is still built with its entries, so group->sub can be searched.
TEST_F(PopupTest, ToolBarRowsComeFromTheToolBarChildInsideTheGreyedAccessoriesGroup) {
  std::vector<Entry> top = Build(form);
  const Entry* group = Find(top, "Accessories");
  ASSERT_TRUE(group);
  EXPECT_TRUE(group->flags & MF_GRAYED);  // Accesories Enabled? No
  for (const char* t : {"Tool Bar Visible", "Tool Bar Size", "Tool Bar Position", "Status Bar Visible"})
    EXPECT_TRUE(Find(group->sub, t)) << t;
  const Entry* visible = Find(top, "Maximizable");
  ASSERT_TRUE(visible);
  // Yes is checked; ids lie row id + value + 1 with the row id a multiple of 512.
  std::vector<std::string> texts;
  // Collects the entries in menu order, so the comparison after the loop also fixes that No comes
  // before Yes and that nothing else is offered. The tests that choose by keys count their Down
  // presses from this order.
  for (const Entry& e : visible->sub) {
    texts.push_back(e.text);
    EXPECT_EQ(0u, (e.id & ~0x1FFu) % 512u);
    if (e.text == "Yes") { EXPECT_TRUE(e.flags & MF_CHECKED); }
  }
  EXPECT_EQ((std::vector<std::string>{"No", "Yes"}), texts);
}

// The keys are queued first and the popup reads them once Run starts. KeysToRow goes first because
// it queues the Down presses that lead to the row. Space writes the value but leaves the popup
// open, so each run needs an Escape to end.
TEST_F(PopupTest, AValueChosenWithSpaceIsWrittenAndAnIncludedItemOnlyBeeps) {
  // The value has to start at 1, or the 0 expected after choosing No would prove nothing.
  ASSERT_EQ(1, ItemPropList(form, 156));
  KeysToRow(form, 156, kAttrKindValuePopup);  // Maximizable
  inject_key(VK_RIGHT);                        // opens No / Yes on No
  inject_key(VK_SPACE);
  inject_key(VK_ESCAPE);
  ASSERT_TRUE(Run(form));
  // Handles whatever the run left in the queue before the stored values are read.
  tarn::user::pump_until_idle();
  EXPECT_EQ(0, ItemPropList(form, 156));
  EXPECT_EQ("No", ValueOf(form, 156));

  // Enabling the accessories ungreys their group while the popup is open.
  KeysToRow(form, 404, kAttrKindValuePopup);
  inject_key(VK_RIGHT);
  inject_key(VK_DOWN);  // Yes
  inject_key(VK_SPACE);
  // Starts as true so that the expectation below fails if the hook never gets to look at the menu.
  bool greyedAfter = true;
  // The hook runs when the queued keys are used up, which is while the popup is still open with
  // the new value written. That is why no Escape was queued for this run: it would have closed the
  // menu before it could be read. The hook queues the Escape itself and then removes itself.
  tarn::user::set_idle_hook([&] {
    std::vector<Entry> top = popuptest::Entries(AttrPopup().popup);
    const Entry* group = Find(top, "Accessories");
    greyedAfter = group && (group->flags & MF_GRAYED);
    inject_key(VK_ESCAPE);
    tarn::user::set_idle_hook(nullptr);
    return true;
  });
  ASSERT_TRUE(Run(form));
  // The hook refers to locals of this test, so it is cleared here too in case it did not get to
  // remove itself.
  tarn::user::set_idle_hook(nullptr);
  tarn::user::pump_until_idle();
  EXPECT_EQ(1, ItemPropList(form, 404));
  EXPECT_FALSE(greyedAfter);

  RunState.running = TRUE;  // not editable: only Done does anything
  KeysToRow(form, 156, kAttrKindValuePopup);
  inject_key(VK_RIGHT);
  inject_key(VK_DOWN);
  inject_key(VK_SPACE);
  inject_key(VK_ESCAPE);
  ASSERT_TRUE(Run(form));
  tarn::user::pump_until_idle();
  // The keys went to Yes, which would have stored 1. The 0 is still the one written by the first
  // run.
  EXPECT_EQ(0, ItemPropList(form, 156));
}

TEST_F(PopupTest, StylesToggleIntoOneCodeAndNoneClearsThem) {
  // Runs the popup once and presses Space on one style. Right lands on Default, so the number of
  // Down presses is the position in the list: 1 is None, 2 is Italic, 4 is Bold.
  auto choose = [&](int downs) {
    KeysToRow(form, 104, kAttrKindFontEnh);
    inject_key(VK_RIGHT);  // on Default
    for (int i = 0; i < downs; ++i) inject_key(VK_DOWN);
    inject_key(VK_SPACE);
    inject_key(VK_ESCAPE);
    ASSERT_TRUE(Run(form));
    tarn::user::pump_until_idle();
  };
  // Default, None, Italic, Underline, Bold, Strikeout.
  choose(4);
  EXPECT_EQ(8, ItemColorToIndex(ItemPropList(form, 104)));
  choose(2);
  // Each style is one bit of the code and a choice is added to those already set: Bold gave 8,
  // Italic adds 2, and 8 + 2 = 10.
  EXPECT_EQ(10, ItemColorToIndex(ItemPropList(form, 104)));
  EXPECT_EQ("Bold-Italic", ValueOf(form, 104));
  std::vector<Entry> top = Build(form);
  const Entry* styles = Find(top, "Font Enhancement");
  ASSERT_TRUE(styles);
  for (const Entry& e : styles->sub)
    if (!e.text.empty()) {
      // Both directions are checked: Italic and Bold carry a check mark, and the other entries,
      // Default and None included, do not. Entries without text are left out.
      EXPECT_EQ(e.text == "Italic" || e.text == "Bold", (e.flags & MF_CHECKED) != 0) << e.text;
    }
  AttrMenuForget();
  choose(1);
  // One press on None takes away both styles at once, from 10 to 0.
  EXPECT_EQ(0, ItemColorToIndex(ItemPropList(form, 104)));
}

TEST_F(PopupTest, TextTypedInPlaceIsStoredOnEnterAndOnEscape) {
  struct Case {
    UINT endKey;
    const char* typed;
  } cases[] = {{VK_RETURN, "hi"}, {VK_ESCAPE, "yo"}};
  for (const Case& c : cases) {
    KeysToRow(form, 232, kAttrKindValueEntry);  // Object Title
    inject_key(VK_RIGHT);                         // the cascade starts the editor
    for (const char* p = c.typed; *p; ++p) inject_key(static_cast<UINT>(std::toupper(*p)));
    inject_key(c.endKey);
    // The end key only finishes the editor; this further Escape closes the popup. In the second
    // case two Escapes follow each other, one for the editor and one for the menu.
    inject_key(VK_ESCAPE);
    ASSERT_TRUE(Run(form));
    tarn::user::pump_until_idle();
    // The whole value equals what was typed, so typing replaced the old title and did not add to
    // it: the second case gives "yo", not "hiyo".
    EXPECT_EQ(c.typed, ValueOf(form, 232));
    EXPECT_FALSE(AttrEditor().editor);
  }
  // While the application runs the item is not editable: typing changes nothing.
  RunState.running = TRUE;
  KeysToRow(form, 232, kAttrKindValueEntry);
  inject_key(VK_RIGHT);
  inject_key('Z');
  inject_key(VK_DELETE);
  inject_key(VK_RETURN);
  inject_key(VK_ESCAPE);
  ASSERT_TRUE(Run(form));
  tarn::user::pump_until_idle();
  // The "yo" from the second case is still there, so the letter, Delete and Enter all had no
  // effect.
  EXPECT_EQ("yo", ValueOf(form, 232));
}

TEST_F(PopupTest, FormatsFollowTheDataTypeAndANewPictureBecomesAFormatItem) {
  // A combo box of the test's own, outside any popup, which AttrFillCombo fills with the formats
  // offered for the field.
  HWND combo = CreateWindow("COMBOBOX", "", WS_CHILD | CBS_SIMPLE, 0, 0, 100, 100, hwndOutlineFrame, 0,
                            tarn::ProgramInstance(), nullptr);
  ASSERT_TRUE(combo);
  auto listed = [&] {
    // Every call empties the box first, so each result shows the choices for the field's data type
    // at that moment and none from an earlier call.
    SendMessage(combo, CB_RESETCONTENT, 0, 0);
    AttrFillCombo(outline, field, 113, combo, 0);
    std::vector<std::string> texts;
    for (int i = 0, n = static_cast<int>(SendMessage(combo, CB_GETCOUNT, 0, 0)); i < n; ++i) {
      char t[64] = {};
      SendMessage(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(t));
      texts.push_back(t);
    }
    return texts;
  };
  // A String field offers the string formats only.
  EXPECT_EQ((std::vector<std::string>{"Unformatted", "Invisible", "Lowercase", "Uppercase"}), listed());

  // Number by the popup: the format becomes the new list's first entry.
  KeysToRow(field, 57, kAttrKindValuePopup);
  inject_key(VK_RIGHT);  // Date/Time, Number, String, Long String
  inject_key(VK_DOWN);
  inject_key(VK_SPACE);
  inject_key(VK_ESCAPE);
  ASSERT_TRUE(Run(field));
  tarn::user::pump_until_idle();
  EXPECT_EQ(2, ItemPropList(field, 57));
  EXPECT_EQ("Unformatted", ValueOf(field, 113));
  std::vector<std::string> numbers = listed();
  // Two names are enough to tell the lists apart: Currency is not among the string formats
  // compared above, and Uppercase is.
  EXPECT_NE(numbers.end(), std::find(numbers.begin(), numbers.end(), "Currency"));
  EXPECT_EQ(numbers.end(), std::find(numbers.begin(), numbers.end(), "Uppercase"));

  // A picture no format holds yet joins the application's formats; one
  // that is no picture leaves the format as it was.
  HITEM formats = ItemFindByTypePath(0, 29, 124, 238);
  ASSERT_TRUE(formats);
  EXPECT_TRUE(AttrSetFromString(outline, field, 113, "#,##0.00"));
  EXPECT_EQ("#,##0.00", ValueOf(field, 113));
  HITEM added = ItemFirstChild(formats);
  ASSERT_TRUE(added);
  EXPECT_EQ(239, ItemGetType(added));
  EXPECT_EQ("#,##0.00", ValueOf(added, kOwnTypeProperty));
  EXPECT_FALSE(AttrSetFromString(outline, field, 113, "not a [picture"));
  EXPECT_EQ("#,##0.00", ValueOf(field, 113));
  // The added picture is still the only child, so the refused text did not leave a format item
  // behind.
  EXPECT_EQ(0, ItemNextSibling(added));
  DestroyWindow(combo);
}

// An empty Format is Unformatted with the Number list attached, and what
// the list stores keeps its meaning once no list is attached.
TEST_F(PopupTest, AnEmptyFormatIsUnformattedAndCurrencyIsStoredByItsName) {
  ASSERT_TRUE(AttrSetFromString(outline, field, 57, "Number"));
  // Reads the Format through the attribute cache and turns the choice and its text into a format
  // number. In the cases below 0 is Unformatted, 1 is Currency and -1 is a picture that is none of
  // the named formats.
  auto meaning = [&] {
    char text[256];
    WORD choice = ItemAttrCacheGetText(outline, field, 113, text, sizeof text);
    return WndStoredFormatChoice(choice, text, FALSE);
  };
  AttrBuildChoices(field, 113);
  ASSERT_EQ(0, meaning());
  EXPECT_EQ("", ValueOf(field, 113));
  const struct {
    const char* text;
    int format;
  } cases[] = {{"Currency", 1}, {"Unformatted", 0}, {"#,##0.00", -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Attached again on every pass, because the pass ends by releasing the built lists.
    AttrBuildChoices(field, 113);
    ASSERT_TRUE(AttrSetFromString(outline, field, 113, c.text));
    EXPECT_EQ(c.format, meaning());
    AttrReleaseBuiltChoices();
    // The same reading is repeated without a list. A value stored as a bare position in the list
    // would lose its meaning here; the name or the picture keeps it.
    EXPECT_EQ(c.format, meaning());
    if (c.format) {
      EXPECT_EQ(c.text, ValueOf(field, 113));
    }
  }
}

// Fills command slots 0 and 2 and leaves slot 1 unset. The count is the highest used slot plus
// one, so it is 3, a negative slot is refused, and the text of 150 characters is cut to 99.
TEST_F(PopupTest, CustomCommandsShowWhileRunningAndAreNumberedFromTheirRow) {
  ASSERT_TRUE(AttrMenuSetCustomCmd(0, "First"));
  ASSERT_TRUE(AttrMenuSetCustomCmd(2, std::string(150, 'x').c_str()));
  EXPECT_FALSE(AttrMenuSetCustomCmd(-1, "bad"));
  EXPECT_EQ(3, AttrMenuCustomCmdCount());
  EXPECT_EQ(99u, std::strlen(AttrMenuCustomCmd(2)));
  // The form is not running yet, so the command is not offered. Find points into the temporary
  // vector, which is fine only because the result is tested within this same expression.
  EXPECT_FALSE(Find(Build(form), "First"));
  AttrMenuForget();
  RunState.running = TRUE;
  std::vector<Entry> top = Build(form);
  const Entry* first = Find(top, "First");
  ASSERT_TRUE(first);
  // Find returns a pointer into top, so the difference is the entry's position. It stays valid as
  // long as top is not changed.
  size_t at = static_cast<size_t>(first - top.data());
  ASSERT_LT(at + 2, top.size());
  EXPECT_EQ("", top[at + 1].text);
  // The unset slot keeps its place as an entry without text, so an id is always the first id plus
  // the slot: slot 2 has first->id + 2. AttrMenuRowOfId leads each of these ids back to the one
  // row they share.
  EXPECT_EQ(first->id + 2, top[at + 2].id);
  EXPECT_EQ(AttrMenuRowOfId(first->id + 2), AttrMenuRowOfId(first->id));
  AttrMenuClearCustomCmds();
  EXPECT_EQ(0, AttrMenuCustomCmdCount());
}

TEST_F(PopupTest, HiddenRowsStayOutOfTheNextPopupOnly) {
  ASSERT_TRUE(AttrMenuHideRow(0));    // the first Object Name
  ASSERT_TRUE(AttrMenuHideRow(232));  // Object Title of windows
  EXPECT_FALSE(AttrMenuHideRow(999));
  std::vector<Entry> top;
  // A build keeps the flags; the next popup run clears them first.
  AttrPopupState& s = AttrPopup();
  // The state is filled by hand and AttrMenuBuild called directly, because Build goes through
  // AttrMenuPrepare, after which the rows are no longer hidden.
  s.outline = outline;
  s.item = form;
  s.editable = TRUE;
  s.popup = AttrMenuBuild(form);
  top = popuptest::Entries(s.popup);
  EXPECT_FALSE(Find(top, "Object Name"));
  EXPECT_FALSE(Find(top, "Object Title"));
  AttrMenuForget();
  top = Build(form);
  // Build ran AttrMenuPrepare, so the row hidden above is offered again without any call to show
  // it.
  EXPECT_TRUE(Find(top, "Object Name"));
}

}  // namespace

namespace {

// A hook drives the mouse, one click each time the queue runs empty. Step 0 clicks the label, step
// 1 finds the popup still open and clicks Done, and Run returns with step at 2. Were the popup
// still open after that, another click would make step 3 and the last check would fail.
TEST_F(PopupTest, AClickOnTheHeaderLabelDoesNothingAndOneOnDoneCloses) {
  int step = 0;
  bool openAfterLabelClick = false;
  tarn::user::set_idle_hook([&] {
    HWND popup = FindWindow(MAKEINTRESOURCE(MENU_POPUP_CLASS_ATOM), nullptr);
    // The way out when the popup is gone or has outlived its clicks: Escape lets Run end, so a
    // failure does not hang the test.
    if (!popup || step > 2) {
      tarn::user::inject_key(VK_ESCAPE);
      return true;
    }
    // Entry 0 holds both the header label and Done in one rectangle. Two pixels below its top is
    // the label, three above its bottom is Done.
    RECT done = tarn::user::get_menu(AttrPopup().popup)->items[0].rect;
    POINT label{done.left + 20, done.top + 2}, entry{done.left + 20, done.bottom - 3};
    // The entry's rectangle is relative to the popup window, while the injected mouse works in
    // screen coordinates.
    ClientToScreen(popup, &label);
    ClientToScreen(popup, &entry);
    if (step == 1) openAfterLabelClick = true;
    POINT at = step == 0 ? label : entry;
    tarn::user::inject_mouse_move(at.x, at.y);
    tarn::user::inject_click(at.x, at.y);
    ++step;
    return true;
  });
  ASSERT_TRUE(Run(form));
  tarn::user::set_idle_hook(nullptr);
  EXPECT_TRUE(openAfterLabelClick);
  EXPECT_EQ(2, step);
}

}  // namespace

namespace {

// Draws swatch entries straight into a bitmap, without opening a popup, and reads pixels back. A
// swatch in the menu's own colour would not stand out from the menu, so it gets a frame in the
// window-frame colour; red needs none.
TEST_F(PopupTest, ASwatchOfTheMenuColourIsFramedAndOthersAreNot) {
  HDC screen = GetDC(0);
  HDC dc = CreateCompatibleDC(screen);
  // Made from the screen, not from dc: a new memory DC holds a monochrome bitmap, and one
  // compatible with it could not keep the colours.
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 80, 20);
  ReleaseDC(0, screen);
  HGDIOBJ old = SelectObject(dc, bitmap);
  AttrPopup().outline = outline;
  COLORREF menu = GetSysColor(COLOR_MENU);
  struct Case {
    COLORREF color;
    bool framed;
  } cases[] = {{menu, true}, {RGB(255, 0, 0), false}};
  for (const Case& c : cases) {
    AttrPopup().records.clear();
    int rec = AttrAddRecord(kEntrySwatch, c.color, 33);
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_MENU;
    dis.itemAction = ODA_DRAWENTIRE;
    dis.hDC = dc;
    dis.rcItem = RECT{0, 0, 80, 20};
    // AttrMenuOwnerDraw finds what to draw through the record number in itemData, so each case
    // empties the records and adds its own.
    dis.itemData = static_cast<DWORD>(rec);
    AttrMenuOwnerDraw(WM_DRAWITEM, reinterpret_cast<LPARAM>(&dis));
    // The swatch spans from the check-mark width in, 2 pixels from the top.
    EXPECT_EQ(c.framed ? GetSysColor(COLOR_WINDOWFRAME) : c.color, GetPixel(dc, 40, 2)) << c.framed;
    // This point lies inside the swatch, away from the edge. It has the plain colour in both
    // cases, so the frame is an outline only.
    EXPECT_EQ(c.color, GetPixel(dc, 40, 10)) << c.framed;
  }
  // The old bitmap is put back first, since GDI does not delete a bitmap that is still selected
  // into a DC.
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

}  // namespace

namespace {

// The Enter key goes to the window with the focus, so the view is activated, the form selected and
// the focus set before the key is injected. The popup then opens from the view itself and not
// through Run.
TEST_F(PopupTest, EnterOnALineWithAnIconOpensThePopupBelowTheIcon) {
  HWND view = hwndMainView;
  ASSERT_TRUE(view);
  SendMessage(hwndMdiClient, WM_MDIACTIVATE, view, 0);
  OutlSelectItem(form, TRUE, TRUE, TRUE, 1);
  SetFocus(view);
  tarn::user::pump_until_idle();
  RECT label, text;
  OedItemLineRects(view, form, &label, &text, TRUE);
  // Below the icon's right edge, two pixels on.
  POINT icon{label.left + 3 * maiDisplay.outlineCharWidth + maiDisplay.outlineLineHeight, label.bottom};
  ClientToScreen(view, &icon);
  icon.x += 2;
  HITEM shown = 0;
  RECT popup{};
  // Runs once while the popup waits for input, notes its item and rectangle, and closes it. If no
  // popup opened, shown stays 0 and the check against form fails.
  tarn::user::set_idle_hook([&] {
    if (HWND p = FindWindow(MAKEINTRESOURCE(MENU_POPUP_CLASS_ATOM), nullptr)) {
      shown = AttrPopup().item;
      GetWindowRect(p, &popup);
    }
    tarn::user::inject_key(VK_ESCAPE);
    tarn::user::set_idle_hook(nullptr);
    return true;
  });
  tarn::user::inject_key(VK_RETURN);
  tarn::user::pump_until_idle();
  tarn::user::set_idle_hook(nullptr);
  EXPECT_EQ(form, shown);
  // The screen may push the popup up; it stays beside the icon.
  EXPECT_EQ(icon.x, popup.left);
}

}  // namespace

namespace {

// In a multi-byte system a typed value opens a value box from a plain entry.
TEST_F(PopupTest, AMultiByteSystemTypesValuesInAValueBox) {
  TxtSetMultiByte(TRUE);
  std::vector<Entry> top = Build(form);
  const Entry* title = Find(top, "Object Title...");
  ASSERT_TRUE(title);
  EXPECT_TRUE(title->sub.empty());
  AttrMenuForget();
  KeysToRow(form, 232, kAttrKindValueEntry);
  inject_key(VK_SPACE);  // the box opens, after the menu, with its text selected
  int step = 0;
  std::string caption;
  // One step for each time the queue runs empty. The first notes the caption and types, the second
  // confirms the box, the later ones press Escape to close what is still open, and the fifth
  // removes the hook. Since step++ has already counted, step == 2 means the second call.
  tarn::user::set_idle_hook([&] {
    char text[64] = {};
    GetWindowText(GetActiveWindow(), text, sizeof text);
    if (step++ == 0) {
      caption = text;
      for (UINT key : {UINT{'O'}, UINT{'K'}}) inject_key(key);
    } else if (step == 2) {
      // Posted and not sent, so the box handles the command from its own message loop after the
      // hook has returned.
      PostMessage(GetActiveWindow(), WM_COMMAND, IDOK, 0);
    } else {
      inject_key(VK_ESCAPE);
    }
    if (step > 4) tarn::user::set_idle_hook(nullptr);
    return true;
  });
  ASSERT_TRUE(Run(form));
  tarn::user::set_idle_hook(nullptr);
  tarn::user::pump_until_idle();
  // The setting outlasts the popup, so it is turned off again before the results are checked.
  TxtSetMultiByte(FALSE);
  EXPECT_EQ("Object Title", caption);
  EXPECT_EQ("ok", ValueOf(form, 232));
}

}  // namespace

namespace {

// A picture's character as a US keyboard types it.
void TypeKey(char c) {
  // The '#' needs Shift held down around the 3 key. A digit has the same code as key and as
  // character, so it falls through to the default.
  switch (c) {
    case '#':
      tarn::user::inject_key_down(VK_SHIFT);
      inject_key('3');
      tarn::user::inject_key_up(VK_SHIFT);
      break;
    case '.': inject_key(0xBE); break;
    case ',': inject_key(0xBC); break;
    case ' ': inject_key(VK_SPACE); break;
    default: inject_key(static_cast<UINT>(c)); break;
  }
}

// Under a country whose decimal separator is ',' a Number field's pictures
// are shown and typed with that country's separators, and the outline and
// the saved file keep them with '.' and ','.
TEST_F(PopupTest, NumberPicturesFollowTheCountrySettingsInTheFormatEditor) {
  struct Setting {
    const char* key;
    const char* value;
  };
  struct Case {
    const char* name;
    std::vector<Setting> intl;
    const char* shownStored;  // how "#,##0.00" is shown
    const char* typed;        // typed for "#,##0.000"
  } cases[] = {
      {"Germany", {{"iCountry", "49"}}, "#.##0,00", "#.##0,000"},
      {"France", {{"iCountry", "33"}}, "# ##0,00", "# ##0,000"},
      {"own separators", {{"iCountry", "1"}, {"sDecimal", ","}, {"sThousand", "."}}, "#.##0,00", "#.##0,000"},
      {"unknown country", {{"iCountry", "999"}}, "#,##0.00", "#,##0.000"},
      {"default", {}, "#,##0.00", "#,##0.000"},
  };
  // Writing a null key removes the whole section, so no setting of the previous case stays in
  // force. With an empty list the defaults apply.
  auto setCountry = [](const std::vector<Setting>& intl) {
    WriteProfileString("intl", nullptr, nullptr);
    for (const Setting& s : intl) WriteProfileString("intl", s.key, s.value);
    // As the system tells every window after its settings changed.
    SendMessage(hwndOutlineFrame, WM_WININICHANGE, 0, reinterpret_cast<LPARAM>("intl"));
  };
  HITEM formats = ItemFindByTypePath(0, 29, 124, 238);
  ASSERT_TRUE(formats);
  ASSERT_TRUE(AttrSetFromString(outline, field, 57, "Number"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The starting picture is stored under the default settings and the country is set afterwards.
    // Under Germany the same text would be read with ',' as the decimal separator.
    setCountry({});
    ASSERT_TRUE(AttrSetFromString(outline, field, 113, "#,##0.00"));
    setCountry(c.intl);
    std::string shown;
    std::vector<std::string> listed;
    KeysToRow(field, 113, kAttrKindValueList);
    inject_key(VK_RIGHT);  // the cascade starts the combo box
    tarn::user::set_idle_hook([&] {
      HWND combo = AttrEditor().editor;
      // The combo box is not there until the cascade has opened, and until then the hook does
      // nothing. Once shown is filled the work is done, so the text is typed only once.
      if (!combo || !shown.empty()) return false;
      char text[80] = {};
      GetWindowText(combo, text, sizeof text);
      shown = text;
      for (int i = 0, n = static_cast<int>(SendMessage(combo, CB_GETCOUNT, 0, 0)); i < n; ++i) {
        SendMessage(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
        listed.push_back(text);
      }
      for (const char* p = c.typed; *p; ++p) TypeKey(*p);
      inject_key(VK_RETURN);
      inject_key(VK_ESCAPE);
      return true;
    });
    ASSERT_TRUE(Run(field));
    tarn::user::set_idle_hook(nullptr);
    tarn::user::pump_until_idle();
    EXPECT_EQ(c.shownStored, shown);
    EXPECT_NE(listed.end(), std::find(listed.begin(), listed.end(), c.shownStored));
    bool storedListed = std::find(listed.begin(), listed.end(), "#,##0.00") != listed.end();
    // The stored spelling is listed only where it is also the country's: under Germany the list
    // has "#.##0,00" and not "#,##0.00".
    EXPECT_EQ(std::string(c.shownStored) == "#,##0.00", storedListed);
    // The outline holds the picture as stored, and its line shows it as typed.
    EXPECT_EQ("#,##0.000", ValueOf(field, 113));
    HITEM added = 0;
    for (HITEM h = ItemFirstChild(formats); h; h = ItemNextSibling(h))
      if (ValueOf(h, kOwnTypeProperty) == "#,##0.000") added = h;
    ASSERT_TRUE(added) << "the typed picture joined the formats in stored form";
    EXPECT_EQ(239, ItemGetType(added));
    int n = 0;
    LPCSTR line = OedLineValueText(added, &n);
    EXPECT_EQ(c.typed, std::string(line, static_cast<size_t>(n)));
    // Removed so that the next case has to add the picture itself and cannot find the one left by
    // this case.
    ItemDelete(added);
  }
  // The saved file keeps the stored form whatever the country.
  setCountry({{"iCountry", "49"}});
  // Entered the German way, "#.##0,0" is stored as "#,##0.0". The saved file must hold that form
  // both in the format item and in the field's Format line, and the German spelling nowhere.
  ASSERT_TRUE(AttrSetFromString(outline, field, 113, "#.##0,0"));
  SendMessage(hwndOutlineFrame, WM_COMMAND, 519, 0);  // File > Save
  tarn::user::pump_until_idle();
  std::string saved = apptest::ReadFile(Path("sample.apt"));
  EXPECT_NE(std::string::npos, saved.find("Number: #,##0.0\r\n"));
  EXPECT_NE(std::string::npos, saved.find("Format: #,##0.0\r\n"));
  EXPECT_EQ(std::string::npos, saved.find("#.##0,0"));
  setCountry({});
}

}  // namespace
