// Windowless texts, frames and lines of a form: the shared block layout,
// walks, labels, painting by pixels and rescaling.
#include "windows/drawn_objects.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/kernel/global_memory.h"
#include "tests/windows/library_fixture.h"
#include "windows/frame_painter.h"
#include "windows/prop_block.h"

namespace {

const COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255), kWhite = RGB(255, 255, 255);
// Every helper below adds visible objects unless a test passes 0 as the style to get a hidden one.
const DWORD kVisible = FRM_DRAWN_VISIBLE;

class DrawnObjects : public WindowLibraryTest {
 protected:
  // Adds a text record, type 12. The caller gives edges, but the library takes a corner with width
  // and height, so the rectangle is converted here. The form's own font specification is copied
  // into the descriptor before the call.
  BOOL AddText(HWND form, LPCSTR text, HWND label, RECT r, DWORD style = kVisible) {
    FrmDrawnTextDesc d{};
    d.label = label;
    d.text = text;
    d.textColor = RGB(0, 0, 0);
    d.background = kWhite;
    d.font.enh = FONT_EnhDefault;
    FrmGetWindowFontSpec(form, &d.formFont);
    return FrmAddDrawnObject(form, 12, r.left, r.top, r.right - r.left, r.bottom - r.top, style, &d);
  }
  // Adds a frame (type 16) or a line (type 17). The record itself is created visible; objectStyle
  // travels in the descriptor. A rectangle with equal top and bottom, such as {10, 10, 60, 10},
  // becomes height 0 and so a horizontal line.
  BOOL AddShape(HWND form, WORD type, RECT r, DWORD objectStyle, COLORREF colour = kRed,
                COLORREF background = kBlue, HWND layer = 0) {
    FrmDrawnShapeDesc d{colour, background, objectStyle, layer};
    return FrmAddDrawnObject(form, type, r.left, r.top, r.right - r.left, r.bottom - r.top, kVisible, &d);
  }
  // The callback has no captures, as it must convert to a plain function pointer, so the result
  // vector travels through the LPARAM. The same pattern serves the other walks.
  static std::vector<WORD> Types(HWND form, BOOL backward) {
    std::vector<WORD> out;
    FrmEnumDrawnObjects(
        form,
        [](HWND, FrmDrawnRecord* r, const RECT*, LPARAM p) {
          reinterpret_cast<std::vector<WORD>*>(p)->push_back(r->Type());
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&out), backward);
    return out;
  }
  // Records that are not texts yield "-", which keeps each position in the result equal to the
  // record's position in the walk.
  static std::vector<std::string> Texts(HWND form, BOOL backward) {
    std::vector<std::string> out;
    FrmEnumDrawnObjects(
        form,
        [](HWND, FrmDrawnRecord* r, const RECT*, LPARAM p) {
          reinterpret_cast<std::vector<std::string>*>(p)->push_back(r->Type() == 12 ? r->Text() : "-");
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&out), backward);
    return out;
  }
  // Paints the form at once and reads the screen.
  static void Paint(HWND form) {
    // UpdateWindow delivers the paint message directly, so the pixels can be read without running
    // a message loop.
    InvalidateRect(form, nullptr, TRUE);
    UpdateWindow(form);
  }
  static COLORREF Pixel(HWND form, int x, int y) {
    HDC dc = GetDC(form);
    COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(form, dc);
    return c;
  }
};

// Reads the raw bytes of the form's block. A 16-byte header comes first, then the records in the
// order they were added, each starting with its size and the offset of the record before it.
TEST_F(DrawnObjects, TheBlockKeepsTheSharedLayout) {
  HWND form = Form();
  ASSERT_TRUE(AddText(form, "Name", 0, RECT{5, 6, 50, 20}));
  ASSERT_TRUE(AddShape(form, 16, RECT{1, 2, 30, 40}, 0x0203));
  ASSERT_TRUE(AddShape(form, 17, RECT{10, 10, 60, 10}, 0x0201));
  HGLOBAL h = static_cast<HGLOBAL>(WndGetPropLong(form, WND_FIX_DRAWN_OBJECTS));
  ASSERT_TRUE(h);
  EXPECT_EQ(static_cast<DWORD>(FRM_DRAWN_FIRST_SIZE), GlobalSize(h));
  auto* b = static_cast<BYTE*>(GlobalLock(h));
  // Records are packed without alignment: the back link of the first one sits at 18, and the line
  // record starts at 79. Copying the bytes avoids misaligned reads.
  auto word = [&](int at) { WORD v; std::memcpy(&v, b + at, 2); return v; };
  auto dword = [&](int at) { DWORD v; std::memcpy(&v, b + at, 4); return v; };
  EXPECT_EQ(3, word(0));
  EXPECT_EQ(1, word(2));
  EXPECT_EQ(1, word(4));
  EXPECT_EQ(1, word(6));
  // The header counts the bytes taken by records, here 34 + 29 + 29 = 92, without the header
  // itself.
  EXPECT_EQ(34u + 29 + 29, dword(12));
  const int text = 16, frame = text + 34, line = frame + 29;
  // Offset of the last record, 16 + 34 + 29 = 79, from which a backward walk can start.
  EXPECT_EQ(static_cast<DWORD>(line), dword(8));
  EXPECT_EQ(34, word(text));
  // A back link of 0 marks the first record; no record can start there because the header does.
  EXPECT_EQ(0u, dword(text + 2));
  EXPECT_EQ(12, word(text + 6));
  EXPECT_EQ(50, word(text + 12));  // right = left + width
  EXPECT_STREQ("Name", reinterpret_cast<char*>(b + text + 28));
  EXPECT_EQ(29, word(frame));
  EXPECT_EQ(static_cast<DWORD>(text), dword(frame + 2));
  EXPECT_EQ(0x0203u, dword(frame + 22));
  EXPECT_EQ(static_cast<DWORD>(frame), dword(line + 2));
  GlobalUnlock(h);

  EXPECT_EQ((std::vector<WORD>{12, 16, 17}), Types(form, FALSE));
  EXPECT_EQ((std::vector<WORD>{17, 16, 12}), Types(form, TRUE));
  DestroyWindow(form);
  // GlobalSize gives 0 for a handle that is no longer valid, so this shows that the block is freed
  // with its form.
  EXPECT_FALSE(GlobalSize(h));
}

// Records move when the block or a text inside it grows, so sizes and back links must stay in
// step. Both walks and a later addition check this.
TEST_F(DrawnObjects, GrowingKeepsEveryRecordReachable) {
  HWND form = Form();
  HWND field = Control(form, "Tarn:Text", 4);
  HWND other = Control(form, "Tarn:Text", 4, WS_CHILD | WS_VISIBLE, 101);
  // Enough records to make the block grow, then a label that grows inside it.
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(AddShape(form, 16, RECT{i, i, i + 5, i + 5}, 0x201));
  ASSERT_TRUE(AddText(form, "first", field, RECT{0, 0, 40, 12}));
  ASSERT_TRUE(AddText(form, "second", field, RECT{0, 20, 40, 32}));
  ASSERT_TRUE(AddText(form, "else", other, RECT{0, 40, 40, 52}));
  ASSERT_TRUE(AddText(form, "late", field, RECT{0, 60, 40, 72}));
  ASSERT_TRUE(AddShape(form, 17, RECT{0, 80, 90, 80}, 0x201));

  char buffer[64];
  // Three texts name this field as their label. The one returned is the last of the first unbroken
  // run: "else" belongs to another control and separates "late" from it.
  EXPECT_EQ(6, FrmGetLabelText(field, buffer, sizeof buffer));
  EXPECT_STREQ("second", buffer);
  // The size includes the terminating null: 3 bytes hold "se" and the null, and the result counts
  // the two characters only.
  EXPECT_EQ(2, FrmGetLabelText(field, buffer, 3));
  EXPECT_STREQ("se", buffer);

  std::string longer(600, 'x');
  ASSERT_TRUE(FrmSetLabelText(field, longer.c_str()));
  ASSERT_TRUE(FrmGetLabelText(field, buffer, sizeof buffer));
  EXPECT_EQ(std::string(63, 'x'), buffer);
  std::vector<std::string> forward = Texts(form, FALSE), backward = Texts(form, TRUE);
  ASSERT_EQ(25u, forward.size());
  // Twenty frames take positions 0 to 19 and "first" takes 20, so the replaced label is still at
  // 21. The records behind it had to shift to make room for 600 characters.
  EXPECT_EQ(longer, forward[21]);
  EXPECT_EQ("else", forward[22]);
  EXPECT_EQ("late", forward[23]);
  std::vector<std::string> reversed(forward.rbegin(), forward.rend());
  // Reversing one walk must give the other; a back link left at its old offset would break the
  // match.
  EXPECT_EQ(reversed, backward);
  // A record added after the growth links to the moved last record.
  ASSERT_TRUE(AddText(form, "after", 0, RECT{0, 90, 40, 100}));
  EXPECT_EQ("after", Texts(form, TRUE)[0]);
  EXPECT_EQ("-", Texts(form, TRUE)[1]);
  EXPECT_EQ(26u, Texts(form, TRUE).size());
}

// The last argument sets or clears the given bit. Setting 0x0800 disables the label, while
// clearing 0x1000 hides it, so the two calls that silence the mnemonic pass opposite values.
TEST_F(DrawnObjects, LabelsShowHideAndFallBackToTheWindowBefore) {
  HWND form = Form();
  HWND field = Control(form, "Tarn:Text", 4);
  ASSERT_TRUE(AddText(form, "&Name", field, RECT{0, 0, 40, 12}));
  EXPECT_TRUE(FrmHasDrawnMnemonic(form, 'n'));
  EXPECT_FALSE(FrmHasDrawnMnemonic(form, 'a'));
  ASSERT_TRUE(FrmEnableOrShowLabel(field, 0x0800, 0, TRUE));
  EXPECT_FALSE(FrmHasDrawnMnemonic(form, 'N'));  // disabled
  // Enabled again first, so that the next failed lookup can only come from hiding.
  ASSERT_TRUE(FrmEnableOrShowLabel(field, 0x0800, 0, FALSE));
  ASSERT_TRUE(FrmEnableOrShowLabel(field, 0x1000, 0, FALSE));
  EXPECT_FALSE(FrmHasDrawnMnemonic(form, 'N'));  // hidden

  // Without a drawn label, a background-text window just before it serves.
  HWND label = Control(form, "Tarn:BkText", 12, WS_CHILD | WS_VISIBLE, 102);
  HWND second = Control(form, "Tarn:Text", 4, WS_CHILD | WS_VISIBLE, 103);
  ASSERT_TRUE(FrmSetLabelText(second, "Window"));
  char buffer[32];
  EXPECT_EQ(6, FrmGetLabelText(second, buffer, sizeof buffer));
  ASSERT_TRUE(FrmEnableOrShowLabel(second, 0x1000, 0, FALSE));
  EXPECT_FALSE(IsWindowVisible(label));
  // The window before this one is an ordinary text control, not a background text, so there is no
  // label to act on and both calls fail.
  HWND lonely = Control(form, "Tarn:Text", 4, WS_CHILD | WS_VISIBLE, 104);
  EXPECT_FALSE(FrmEnableOrShowLabel(lonely, 0x1000, 0, TRUE));
  EXPECT_FALSE(FrmSetLabelText(lonely, "x"));
}

TEST_F(DrawnObjects, FormsPaintFramesLinesAndTexts) {
  HWND form = Form();
  int unit = GetSystemMetrics(SM_CXBORDER);
  ASSERT_TRUE(AddShape(form, 16, RECT{10, 10, 60, 50}, 0x0203));  // solid, 3 units
  ASSERT_TRUE(AddShape(form, 17, RECT{100, 20, 180, 20}, 0x0202, RGB(0, 128, 0)));
  ASSERT_TRUE(AddText(form, "WWWW", 0, RECT{200, 10, 300, 40}));
  ASSERT_TRUE(AddText(form, "WWWW", 0, RECT{200, 60, 300, 90}, 0));  // hidden
  Paint(form);
  EXPECT_EQ(kRed, Pixel(form, 10, 10));
  // The border runs inward from the rectangle's edge. With a unit of 1 pixel it covers x = 10 to
  // 12, and the background starts at 13.
  EXPECT_EQ(kRed, Pixel(form, 10 + 3 * unit - 1, 30));
  EXPECT_EQ(kBlue, Pixel(form, 10 + 3 * unit, 30));
  EXPECT_EQ(kBlue, Pixel(form, 35, 30));
  EXPECT_EQ(RGB(0, 128, 0), Pixel(form, 140, 20));
  EXPECT_NE(RGB(0, 128, 0), Pixel(form, 140, 25));
  // Counts the pure black pixels in a box 100 wide and 30 high. Counting avoids depending on the
  // exact shape of the letters.
  auto dark = [&](int top) {
    int n = 0;
    for (int y = top; y < top + 30; ++y)
      for (int x = 200; x < 300; ++x) n += Pixel(form, x, y) == RGB(0, 0, 0);
    return n;
  };
  EXPECT_GT(dark(10), 0);
  EXPECT_EQ(0, dark(60));
}

TEST_F(DrawnObjects, ShadowsAndEtchingFollowTheStyle) {
  HWND form = Form();
  HDC dc = GetDC(form);
  RECT r{20, 20, 80, 70};
  HBRUSH white = CreateSolidBrush(kWhite);
  // Inset drop shadow on white: frame colour upper left, light grey lower right.
  SetTextColor(dc, kRed);
  // The frame colour comes from the text colour of the device context. The low byte of the style,
  // 2, is the width in units.
  FrmPaintFrame(0, 0, 0, white, 0x0402, &r, form, dc);
  EXPECT_EQ(kRed, GetPixel(dc, 20, 40));
  EXPECT_EQ(kRed, GetPixel(dc, 40, 20));
  // Right and bottom edges are exclusive, so the last column of a rectangle ending at 80 is 79.
  EXPECT_EQ(RGB(0xC0, 0xC0, 0xC0), GetPixel(dc, 79, 50));
  EXPECT_EQ(RGB(0xC0, 0xC0, 0xC0), GetPixel(dc, 50, 69));
  EXPECT_EQ(kWhite, GetPixel(dc, 50, 45));
  // Raised: the other way round.
  FrmPaintFrame(0, 0, 0, white, MAKELONG(2, FRM_OS_RAISED), &r, form, dc);
  EXPECT_EQ(RGB(0xC0, 0xC0, 0xC0), GetPixel(dc, 20, 40));
  EXPECT_EQ(kRed, GetPixel(dc, 79, 50));
  // Etched with a low-word border bit: one plain ring in the frame colour.
  FrmPaintFrame(0, 0, 0, white, MAKELONG(0x0202, FRM_OS_ETCHED), &r, form, dc);
  EXPECT_EQ(kRed, GetPixel(dc, 21, 40));
  EXPECT_EQ(kRed, GetPixel(dc, 78, 50));
  ReleaseDC(form, dc);
  DeleteObject(white);
}

TEST_F(DrawnObjects, ExtentLineBoxesAndRescaling) {
  HWND form = Form();
  RECT box;
  RECT ends{50, 40, 10, 20};
  // The ends are given in reverse and come back ordered, with half the line width added on every
  // side. For a 1-pixel unit, (3 + 1) / 2 = 2 gives the box {8, 18, 52, 42}.
  FrmGetLineBox(&ends, 0x0203, &box);
  int half = (3 * GetSystemMetrics(SM_CXBORDER) + 1) / 2;
  EXPECT_EQ(10 - half, box.left);
  EXPECT_EQ(20 - half, box.top);
  EXPECT_EQ(50 + half, box.right);
  EXPECT_EQ(40 + half, box.bottom);

  // Starting at -1 shows that a form without objects really writes 0.
  int right = -1, bottom = -1;
  FrmGetDrawnExtent(form, &right, &bottom);
  EXPECT_EQ(0, right);
  EXPECT_EQ(0, bottom);
  ASSERT_TRUE(AddShape(form, 16, RECT{10, 10, 60, 50}, 0x0201));
  ASSERT_TRUE(AddShape(form, 17, RECT{20, 100, 90, 100}, 0x0201));
  ASSERT_TRUE(AddText(form, "hidden", 0, RECT{0, 0, 500, 500}, 0));
  FrmGetDrawnExtent(form, &right, &bottom);
  int lineHalf = (GetSystemMetrics(SM_CXBORDER) + 1) / 2;
  // The line reaches furthest both ways. The frame ends at 60 and 50, and the hidden text at 500
  // does not count.
  EXPECT_EQ(90 + lineHalf, right);
  EXPECT_EQ(100 + lineHalf, bottom);

  // Going from 8 by 16 to 16 by 32 doubles both directions: {10, 10, 60, 50} becomes {20, 20, 120,
  // 100}, and the line stays flat at 200.
  POINT from{8, 16}, to{16, 32};
  FrmRescaleDrawnObjects(form, &from, &to);
  std::vector<RECT> rects;
  FrmEnumDrawnObjects(
      form,
      [](HWND, FrmDrawnRecord* r, const RECT*, LPARAM p) {
        reinterpret_cast<std::vector<RECT>*>(p)->push_back(r->Rect());
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&rects), FALSE);
  ASSERT_EQ(3u, rects.size());
  EXPECT_EQ(20, rects[0].left);
  EXPECT_EQ(120, rects[0].right);
  EXPECT_EQ(100, rects[0].bottom);
  EXPECT_EQ(180, rects[1].right);
  EXPECT_EQ(200, rects[1].top);
  EXPECT_EQ(200, rects[1].bottom);
}

}  // namespace
