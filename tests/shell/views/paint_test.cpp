// What a view paints: each line's marker, label and text at its level's
// indentation, multi-row texts, the selection, masked passwords.
#include "views_fixture.h"

#include "model/item_labels.h"
#include "model/value_text.h"
#include "shell/views/line_text.h"
#include "windows/windows.h"

namespace viewstest {
namespace {

// Builds the text expected on a line's first row: label and value, each followed by one space, as
// in "User: SYSADM ". An empty part adds no space either. Both texts are taken by their returned
// lengths, not up to a terminator.
std::string LineText(HITEM item) {
  int n = 0;
  LPCSTR label = ItemGetLabelText(item, &n, nullptr, nullptr);
  std::string s(label, static_cast<size_t>(n));
  if (!s.empty()) s += " ";
  int vn = 0;
  LPCSTR v = OedLineValueText(item, &vn);
  if (vn) s += std::string(v, static_cast<size_t>(vn)) + " ";
  return s;
}

class PaintTest : public ViewsTest {};

TEST_F(PaintTest, EveryRowShowsItsItemAtItsLevelsIndentation) {
  OpenSample();
  HWND view = View(App(), 0, 0, 700, 500);
  RECT client;
  GetClientRect(view, &client);
  int rows = client.bottom / lh;
  ASSERT_GT(rows, 10);
  int checked = 0;
  for (int row = 0; row < rows; ++row) {
    HITEM item = AtRow(view, row);
    ASSERT_NE(item, 0) << row;
    // Items with an icon are laid out differently, and an item of several rows would not match one
    // row of text, so both are passed over.
    if (OedItemHasIcon(OutlCurrentIndex(), item) || ItemOwnLines(item) != 1) continue;
    int level = ItemLevel(item);
    // Each level indents by two columns and the marker area takes three more: at level 3 the
    // marker starts at column 6 and the label at column 9.
    ExpectRow(view, row, item, LineText(item), (2 * level + 3) * cw, false, 2 * level * cw, client.right);
    ++checked;
  }
  // Guards against a loop that skipped nearly every row and so proved nothing.
  EXPECT_GT(checked, 10);
}

TEST_F(PaintTest, ARootedViewShowsItsSubtreeAndBackgroundBelowIt) {
  OpenSample();
  HITEM form = Find("Form Window:", "frmCustomer");
  HITEM toolBar = 0;
  for (HITEM c = ItemFirstLineChild(form); c; c = ItemNextLineSibling(c))
    if (ItemGetType(c) == itype::FormToolBar) toolBar = c;
  ASSERT_NE(toolBar, 0);
  HWND view = View(toolBar, 0, 0, 600, 400);
  EXPECT_EQ(AtRow(view, 0), toolBar) << "the root on the top row";
  // The horizontal minimum keeps the root's level at the left edge.
  EXPECT_EQ(GetScrollPos(view, SB_HORZ), 2 * ItemLevel(toolBar));
  // The view is scrolled right by twice the root's level, which cancels out of the child's
  // position: whatever the root's level, the child's marker starts at column 2 and its label at
  // column 5.
  int level = ItemLevel(toolBar) + 1;
  HITEM child = ItemFirstLineChild(toolBar);
  RECT client;
  GetClientRect(view, &client);
  ExpectRow(view, 1, child, LineText(child), (2 * level - 2 * ItemLevel(toolBar) + 3) * cw, false,
            (2 * level - 2 * ItemLevel(toolBar)) * cw, client.right);
  LONG total = ItemTotalLines(toolBar);
  // The total includes the root's own line, so the subtree fills rows 0 to total - 1 and the first
  // empty row starts at total * lh.
  RECT below{0, static_cast<int>(total) * lh, client.right, static_cast<int>(total + 2) * lh};
  for (COLORREF c : Screen(view, below)) ASSERT_EQ(c, maiDisplay.windowColor) << "rows below the subtree";
}

// The rows of a text begin after each CR, and after the LF of a CR LF
// pair; nothing of the text is lost.
TEST_F(PaintTest, TextRowsBreakAtCarriageReturns) {
  struct Case {
    const char* text;
    std::vector<std::string> rows;
  } cases[] = {
      {"ab\r\ncd", {"ab", "cd"}},
      {"ab\rcd", {"ab", "cd"}},
      {"ab\r\n\r\ncd", {"ab", "", "cd"}},
      {"ab\r", {"ab", ""}},
      {"", {""}},
      {"a\nb", {"a\nb"}},
  };
  for (const Case& c : cases) {
    int len = static_cast<int>(std::strlen(c.text));
    std::vector<std::string> rows;
    int from = 0, end = 0, next = 0;
    for (;;) {
      // For "ab\r\ncd" the first call gives end 2 and next 4 and reports more; the second gives
      // "cd" and reports none. The row is added before the test for more, so a text ending in CR
      // still yields its last, empty row.
      BOOL more = OedNextRow(c.text, len, from, &end, &next);
      rows.emplace_back(c.text + from, c.text + end);
      if (!more) break;
      from = next;
    }
    EXPECT_EQ(rows, c.rows) << c.text;
    // The row count is computed by a separate function and must agree with the walk, or line
    // heights and painted rows would drift apart.
    EXPECT_EQ(OedTextRows(c.text, len), static_cast<int>(c.rows.size())) << c.text;
  }
}

TEST_F(PaintTest, AContinuationRowAlignsUnderTheTextOrUnderATypedKeyword) {
  OpenSample();
  HITEM description = Find("Description:");  // a fixed section: its keyword is not typed
  HITEM statement = Find("Set", "nVisits");    // a statement: the developer types "Set"
  ASSERT_NE(description, 0);
  ASSERT_NE(statement, 0);
  ASSERT_FALSE(OedLineKeywordTyped(description));
  ASSERT_TRUE(OedLineKeywordTyped(statement));
  for (const char* text : {"ab\r\ncd", "ab\rcd"}) {
    SCOPED_TRACE(text);
    ASSERT_TRUE(ItemSetDataFromText(description, 0xF00, text, 2, TRUE));
    ASSERT_TRUE(ItemSetDataFromText(statement, 0xF00, text, 2, TRUE));
    HWND view = View(App(), 0, 0, 700, 600);
    RECT client;
    GetClientRect(view, &client);
    for (HITEM item : {description, statement}) {
      // Asking for a top line three below the item's number puts the item on row 2, which leaves
      // room for its continuation row.
      OedScrollViewTo(view, ItemLineNumberLong(item) - 3);
      int row = static_cast<int>(ItemLineNumberLong(item)) - GetScrollPos(view, SB_VERT) - 1;
      ASSERT_GE(row, 0);
      ASSERT_LT(row + 1, client.bottom / lh);
      int level = ItemLevel(item);
      int xLabel = (2 * level + 3) * cw;
      int n = 0;
      LPCSTR l = ItemGetLabelText(item, &n, nullptr, nullptr);
      std::string label(l, static_cast<size_t>(n));
      ExpectRow(view, row, item, label + " ab ", xLabel, false, 2 * level * cw, client.right);
      HDC dc = GetDC(view);
      // The label is measured in the item's own font, since fonts differ between kinds of line and
      // the continuation column depends on this width.
      SelectObject(dc, OedItemFont(item));
      int labelWidth = LOWORD(GetTextExtent(dc, (label + " ").data(), n + 1));
      ReleaseDC(view, dc);
      // A typed keyword is part of the text, so the second row starts where the keyword does. A
      // fixed label is not, so the second row starts after the label and its space.
      int contX = OedLineKeywordTyped(item) ? xLabel : xLabel + labelWidth;
      ExpectRow(view, row + 1, item, "cd ", contX, false, -1, client.right);
    }
    // The next text gets a new view, so neither the old window nor its remembered state may
    // remain.
    DestroyWindow(view);
    OedResetViewState();
  }
}

TEST_F(PaintTest, AMarkedLineIsInvertedOnlyInTheActiveView) {
  OpenSample();
  HWND a = View(App(), 0, 0, 500, 680, "a");
  HWND b = View(App(), 505, 0, 500, 680, "b");
  OedActivateView(b);
  tarn::user::pump_until_idle();
  ASSERT_EQ(OedActiveView(), b);
  HITEM target = Find("Libraries");
  ASSERT_TRUE(OedSelectItem(target, 1, b));
  tarn::user::pump_until_idle();
  ASSERT_EQ(Selected(), target);
  int level = ItemLevel(target);
  for (HWND v : {a, b}) {
    InvalidateRect(v, nullptr, TRUE);  // whether inverted in place or painted, the result is the same
    RECT client;
    GetClientRect(v, &client);
    int row = static_cast<int>(ItemLineNumberLong(target)) - GetScrollPos(v, SB_VERT) - 1;
    // Nothing has been pumped since the invalidation, so the screen still holds the result of
    // selecting. Checking both states would reveal a line inverted twice, which looks unmarked.
    if (v == b) {
      // First as inverted in place, then after a full repaint.
      ExpectRow(v, row, target, LineText(target), (2 * level + 3) * cw, true, 2 * level * cw, client.right);
      tarn::user::pump_until_idle();
    }
    tarn::user::pump_until_idle();
    ExpectRow(v, row, target, LineText(target), (2 * level + 3) * cw, v == b, 2 * level * cw, client.right);
  }
}

TEST_F(PaintTest, APasswordIsShownMasked) {
  OpenSample();
  HITEM password = Find("Password:");
  ASSERT_NE(password, 0);
  int n = 0;
  EXPECT_STREQ(OedLineValueText(password, &n), kMaskedValue);
  EXPECT_EQ(LineText(password), "Password: ******** ");
  HITEM user = Find("User:", "SYSADM");
  EXPECT_EQ(LineText(user), "User: SYSADM ") << "other values are shown as they are";
  ASSERT_TRUE(ItemSetDataFromText(password, 0xF00, "", 1, TRUE));
  EXPECT_EQ(LineText(password), "Password: ") << "an empty password shows nothing";
  // Five characters are stored and eight asterisks are expected, so the row does not give away the
  // password's length.
  ASSERT_TRUE(ItemSetDataFromText(password, 0xF00, "tiger", 1, TRUE));

  HWND view = View(App(), 0, 0, 600, 700);
  RECT client;
  GetClientRect(view, &client);
  // The new view is not scrolled, so the row is simply the line number less one.
  int row = static_cast<int>(ItemLineNumberLong(password)) - 1;
  int level = ItemLevel(password);
  ExpectRow(view, row, password, "Password: ******** ", (2 * level + 3) * cw, false, 2 * level * cw, client.right);
}

TEST_F(PaintTest, CommentsAndBreakpointsTakeTheirFontAndColour) {
  OpenSample();
  HITEM statement = Find("Set", "nVisits");
  EXPECT_EQ(OedItemFont(statement), maiDisplay.hfontOutline);
  EXPECT_EQ(OedItemTextColor(statement), GetSysColor(COLOR_WINDOWTEXT));
  ItemSetBreakpoint(statement, TRUE);
  EXPECT_EQ(OedItemFont(statement), maiDisplay.hfontBreak);
  EXPECT_EQ(OedItemTextColor(statement), RGB(255, 0, 0));
  // With both attributes set the line gets a font of its own, while the colour stays that of the
  // breakpoint.
  ItemSetIncluded(statement, TRUE);
  EXPECT_EQ(OedItemFont(statement), maiDisplay.hfontIncludedBreak);
  EXPECT_EQ(OedItemTextColor(statement), RGB(255, 0, 0)) << "the breakpoint colour wins unless it is the text colour";
  ItemSetBreakpoint(statement, FALSE);
  // Clearing the breakpoint uncovers the colour of an included line.
  EXPECT_EQ(OedItemTextColor(statement), RGB(0, 0, 255));
  // A remark that is also a breakpoint is a comment line.
  WORD line = 0;
  // The new item sits beside the statement but is of another type, and for a remark the type
  // outranks the breakpoint in both font and colour.
  HITEM remark = ItemInsertAfter(statement, itype::Remark, &line);
  ASSERT_NE(remark, 0);
  ItemSetBreakpoint(remark, TRUE);
  EXPECT_EQ(OedItemFont(remark), maiDisplay.hfontComment);
  EXPECT_EQ(OedItemTextColor(remark), maiDisplay.commentColor);
}

}  // namespace
}  // namespace viewstest

namespace viewstest {
namespace {

TEST_F(PaintTest, LineRectanglesMeasureTheLabelAndTheText) {
  OpenSample();
  HWND view = View(App(), 0, 0, 700, 600);
  HITEM description = Find("Description:");
  HITEM statement = Find("Set", "nVisits");
  // The statement lies two levels below the function, so collapsing the function hides it and the
  // measuring call has to bring it back into view.
  HITEM function = ItemParent(ItemParent(statement));
  ItemRecountLines(function, kLinesCollapse);
  OedInvalidateViews(ItemLineNumber(function));
  ASSERT_FALSE(ItemIsShown(statement));

  HDC dc = GetDC(view);
  auto width = [&](HITEM item, const std::string& s) {
    SelectObject(dc, OedItemFont(item));
    return static_cast<int>(LOWORD(GetTextExtent(dc, s.data(), static_cast<int>(s.size()))));
  };
  RECT label, text;
  WORD line = OedItemLineRects(view, statement, &label, &text, FALSE);
  EXPECT_TRUE(ItemIsShown(statement)) << "its line was made visible";
  EXPECT_EQ(line, ItemLineNumber(statement));
  // The rectangles are in client coordinates, so the scroll position is read after the call, which
  // may have changed the lines shown.
  int top = (line - GetScrollPos(view, SB_VERT) - 1) * lh;
  int xLabel = (2 * ItemLevel(statement) + 3) * cw;
  // A typed keyword belongs to the text.
  EXPECT_EQ(label.left, 2 * ItemLevel(statement) * cw);
  // The keyword counts as text here, so the label rectangle covers only the marker area and ends
  // where the keyword begins.
  EXPECT_EQ(label.right, xLabel);
  EXPECT_EQ(text.left, xLabel);
  EXPECT_EQ(text.top, top);
  EXPECT_EQ(text.bottom, top + lh);
  // The keyword and the value are measured separately and added, each with its trailing space.
  EXPECT_EQ(text.right, xLabel + width(statement, "Set ") + width(statement, "nVisits = nVisits + 1 "));

  line = OedItemLineRects(view, description, &label, &text, TRUE);
  xLabel = (2 * ItemLevel(description) + 3) * cw;
  // This keyword is fixed, so the label rectangle runs on past it and the text begins only behind
  // its space.
  int labelEnd = xLabel + width(description, "Description: ");
  EXPECT_EQ(label.right, labelEnd);
  EXPECT_EQ(text.left, labelEnd);
  EXPECT_EQ(text.right, 256 * cw) << "wide: to the last column";
  ASSERT_TRUE(ItemSetDataFromText(description, 0xF00, "ab\r\ncd", 2, TRUE));
  OedItemLineRects(view, description, &label, &text, FALSE);
  // The CR LF makes two rows, and the rectangle covers both.
  EXPECT_EQ(text.bottom - text.top, 2 * lh);
  EXPECT_EQ(text.right, 256 * cw) << "several rows: to the last column";
  ReleaseDC(view, dc);
}

}  // namespace
}  // namespace viewstest

namespace viewstest {
namespace {

TEST_F(PaintTest, TheClipboardViewerPaintsAHeldOutlineWithoutSelection) {
  OpenSample();
  WORD app = OutlCurrentIndex();
  // The held outline: another read of the sample, everything marked.
  WORD held = Open(ReadFile(SourcePath("samples/sample.apt")));
  // The first outline is named as the application's again, and the held one is made current only
  // long enough to mark it.
  OutlSetApplicationOutline(app);
  OutlMakeCurrent(held);
  HITEM heldApp = ItemFirstChild(OedOutlineRoot());
  // Marking everything gives the test its force: if painting took any notice of marks, the row
  // checked at the end would be inverted.
  ItemToggleMarkTree(heldApp);
  ASSERT_TRUE(ItemIsMarked(ItemFirstLineChild(heldApp)));
  OutlMakeCurrent(app);

  tarn::user::register_recording_class("Viewer");
  HWND viewer = CreateWindow("Viewer", "Clipboard", WS_POPUP | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, 10, 10, 600,
                             400, 0, 0, 0, nullptr);
  tarn::user::set_handler(viewer, [&](HWND h, UINT m, WPARAM, LPARAM, bool& handled) -> LRESULT {
    if (m != WM_PAINT) {
      handled = false;
      return 0;
    }
    PAINTSTRUCT ps;
    BeginPaint(h, &ps);
    // Items are looked up in the current outline, so the painting runs inside OutlCall with the
    // held one. Outside it the application's outline stays current.
    OutlCall(held, [&] { OedPaintView(h, &ps, 0, TRUE); });
    EndPaint(h, &ps);
    return 0;
  });
  OutlCall(held, [&] { OedClipboardScrollRanges(viewer); });
  int lo = 0, hi = 0;
  GetScrollRange(viewer, SB_VERT, &lo, &hi);
  // The bar has one position for each line of the held outline, counted from its root.
  EXPECT_EQ(hi, OutlCall(held, [] { return static_cast<int>(ItemSubtreeLines(OedOutlineRoot())); }));
  InvalidateRect(viewer, nullptr, TRUE);
  tarn::user::pump_until_idle();
  RECT client;
  GetClientRect(viewer, &client);
  // The check needs the held outline as well, because the item and its level mean nothing in
  // another one. Row 0 is the application's own line, so its first child is on row 1.
  OutlCall(held, [&] {
    HITEM first = ItemFirstLineChild(ItemFirstChild(OedOutlineRoot()));
    int level = ItemLevel(first);
    ExpectRow(viewer, 1, first, LineText(first), (2 * level + 3) * cw, false, 2 * level * cw, client.right);
  });
}

}  // namespace
}  // namespace viewstest
