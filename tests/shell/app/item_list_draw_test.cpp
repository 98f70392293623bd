// The drawing steps that the owner-drawn lists share, drawn into a
// bitmap: where the icons put the text, the focus rectangle of a list that
// scrolls sideways, and picture entries with their check, button and text.
#include "app_fixture.h"

#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/user/controls.h"
#include "platform/user/owner_draw.h"
#include "shell/display/display_resources.h"
#include "shell/icons/item_icons.h"
#include "shell/views/item_lists.h"
#include "tests/support/list_entry_icons.h"

namespace {

constexpr int kWidth = 240, kHeight = 40;
constexpr COLORREF kWhite = 0xFFFFFF;

// A white bitmap to draw entries into, read back by columns.
struct Canvas : testsupport::EntryBitmap {
  Canvas() : EntryBitmap(kWidth, kHeight) {}
};

DRAWITEMSTRUCT Entry(HWND list, HDC dc, RECT r, UINT state = 0) {
  DRAWITEMSTRUCT d{};
  d.CtlType = ODT_LISTBOX;
  d.itemAction = ODA_DRAWENTIRE;
  d.itemState = state;
  d.hwndItem = list;
  d.hDC = dc;
  d.rcItem = r;
  return d;
}

class ItemListDrawTest : public apptest::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ASSERT_TRUE(Start("sample.apt"));
  }
  HWND List(LONG style) {
    HWND list = CreateWindow("listbox", "", WS_CHILD | WS_BORDER | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | style, 0, 0,
                             200, 100, hwndOutlineFrame, 0, 0, nullptr);
    lists.push_back(list);
    return list;
  }
  void TearDown() override {
    for (HWND l : lists) DestroyWindow(l);
    AppTest::TearDown();
  }
  std::vector<HWND> lists;
};

TEST_F(ItemListDrawTest, IconsMoveTheTextStartByWhatTheyDraw) {
  ASSERT_TRUE(OedItemIconContext()) << "the strip is loaded";
  POINT form{0, 0};
  ASSERT_TRUE(OedItemIconCell(1, &form));
  const struct {
    BOOL icon;
    BOOL row;
    WORD flags;
    int start;  // from the entry's left edge
    bool fixedCellInk;
  } kCases[] = {
      {TRUE, TRUE, 0, 22, false},
      {TRUE, TRUE, kItemListFixedCell, 22 + 18, true},
      {FALSE, TRUE, kItemListFixedCell, 22, true},
      {FALSE, TRUE, 0, 0, false},
      // A combo box's selection field never gets the fixed cell.
      {TRUE, FALSE, kItemListFixedCell, 22, false},
  };
  for (const auto& c : kCases) {
    Canvas canvas;
    RECT r{10, 0, 200, 20};
    int start = OedDrawItemIcons(canvas.dc(), &r, c.icon, form, c.row, c.flags);
    SCOPED_TRACE(::testing::Message() << c.icon << c.row << c.flags);
    EXPECT_EQ(r.left + c.start, start);
    // The fixed cell sits at the text start the icon left.
    int cellAt = r.left + (c.icon ? 22 : 0);
    EXPECT_EQ(c.fixedCellInk, canvas.Ink(cellAt, cellAt + 15));
    if (!c.fixedCellInk) {
      EXPECT_EQ(c.icon != FALSE, canvas.Ink(r.left, r.left + 20));
    }
    EXPECT_FALSE(canvas.Ink(start + 15, kWidth)) << "nothing right of the icons";
  }
}

TEST_F(ItemListDrawTest, TheFocusReachesPastTheEntryOnlyInAListThatScrollsSideways) {
  for (bool sideways : {false, true}) {
    Canvas canvas;
    HWND list = List(sideways ? WS_HSCROLL : 0);
    RECT r{0, 2, 100, 18};
    OedDrawListFocus(list, canvas.dc(), &r);
    EXPECT_TRUE(canvas.Ink(0, 100, 2, 3)) << sideways;
    EXPECT_EQ(sideways, canvas.Ink(101, kWidth)) << "beyond the entry's right edge";
  }
}

// A picture of one colour, as large as a small button.
struct Picture {
  Picture() {
    HDC screen = GetDC(0);
    frame = CreateCompatibleBitmap(screen, 25, 22);
    face = CreateCompatibleBitmap(screen, 20, 17);
    HDC mem = CreateCompatibleDC(screen);
    ReleaseDC(0, screen);
    auto paint = [&](HBITMAP b, int w, int h, COLORREF c) {
      HGDIOBJ old = SelectObject(mem, b);
      HBRUSH brush = CreateSolidBrush(c);
      RECT all{0, 0, w, h};
      FillRect(mem, &all, brush);
      DeleteObject(brush);
      SelectObject(mem, old);
    };
    paint(frame, 25, 22, RGB(0, 0, 255));
    paint(face, 20, 17, RGB(0, 255, 0));
    DeleteDC(mem);
    p.frame = frame;
    p.frameAt = POINT{0, 0};
    p.size = SIZE{25, 22};
    p.face = face;
    p.faceAt = POINT{0, 0};
    p.faceRect = RECT{2, 2, 22, 19};
  }
  ~Picture() {
    DeleteObject(frame);
    DeleteObject(face);
  }
  HBITMAP frame, face;
  OedListPicture p{};
};

TEST_F(ItemListDrawTest, PictureEntriesShowTheirCheckTheirButtonAndTheirText) {
  HWND list = List(0);
  Picture pic;
  // The indent is the check bitmap's width and 4.
  constexpr int kIndent = 12 + 4;
  const struct {
    BOOL check;
    BOOL picture;
    WORD flags;
    int textFrom;  // -1: no text
  } kCases[] = {
      {TRUE, TRUE, 0, kIndent + 25 + 4},
      {FALSE, TRUE, 0, kIndent + 25 + 4},
      {TRUE, FALSE, 0, kIndent + 2},
      // The bold form draws no text.
      {FALSE, TRUE, kItemListBold, -1},
  };
  for (const auto& c : kCases) {
    Canvas canvas;
    DRAWITEMSTRUCT d = Entry(list, canvas.dc(), RECT{0, 0, 200, 26});
    OedPictureListOwnerDraw(list, WM_DRAWITEM, reinterpret_cast<LPARAM>(&d), "Paste", c.picture, &pic.p, 0, nullptr,
                            c.flags, c.check);
    SCOPED_TRACE(::testing::Message() << c.check << c.picture << c.flags);
    EXPECT_EQ(c.check != FALSE, canvas.Ink(0, 12, 0, 26));
    // The button is centred on the entry's height, after the indent.
    if (c.picture) {
      EXPECT_EQ(RGB(0, 0, 255), canvas.At(kIndent, 2));
      EXPECT_EQ(RGB(0, 255, 0), canvas.At(kIndent + 2, 4));
    }
    EXPECT_EQ(kWhite, canvas.At(kIndent, 1));
    if (c.textFrom < 0) {
      EXPECT_FALSE(canvas.Ink(kIndent + 25, kWidth));
    } else {
      EXPECT_FALSE(canvas.Ink(c.picture ? kIndent + 25 : 12, c.textFrom));
      EXPECT_TRUE(canvas.Ink(c.textFrom, c.textFrom + 30));
    }
  }
}

TEST_F(ItemListDrawTest, PictureEntriesAreAsHighAsTheirPictureAndNeverBelowALine) {
  HWND list = List(0);
  Picture pic;
  for (BOOL withPicture : {FALSE, TRUE}) {
    MEASUREITEMSTRUCT m{};
    OedPictureListOwnerDraw(list, WM_MEASUREITEM, reinterpret_cast<LPARAM>(&m), nullptr, withPicture, &pic.p, 0,
                            nullptr, 0, FALSE);
    int expected = withPicture ? 22 + 2 : 2;
    if (expected < maiDisplay.listLineHeight) expected = maiDisplay.listLineHeight;
    EXPECT_EQ(static_cast<UINT>(expected), m.itemHeight) << withPicture;
  }
}

}  // namespace
