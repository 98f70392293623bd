// Layout and frame choice of picture push and option buttons.
#include "windows/pic_buttons.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/kernel/global_memory.h"
#include "platform/user/controls.h"
#include "tests/windows/app_fixture.h"
#include "windows/pic_button_procs.h"
#include "windows/pic_content.h"

namespace {

using PicButtons = WindowLibraryTest;

// Expected values are multiples of the system border sizes, so the test holds for any border
// width. Layouts are compared in pairs that differ in one argument, which ties each difference to
// the kind or to the pressed state.
TEST_F(PicButtons, FramesInsetsAndTheLabelFollowTheKind) {
  HWND form = Form();
  HWND button = Control(form, "Tarn:Push", 6);
  ASSERT_TRUE(button);
  int cx = GetSystemMetrics(SM_CXBORDER), cy = GetSystemMetrics(SM_CYBORDER);
  RECT client;
  GetClientRect(button, &client);
  ButtonLayout def{}, option{};
  PicButtonLayout(0, button, "OK", FALSE, 1, 0, &def);
  PicButtonLayout(0, button, "OK", FALSE, 2, 0, &option);
  EXPECT_EQ(2 * cx, def.frameX);
  EXPECT_EQ(cx, option.frameX);
  // Without a picture or text the picture is the inner rectangle, the focus
  // one border inside it.
  ButtonLayout bare{};
  EXPECT_EQ(0, PicButtonLayout(0, button, "", TRUE, 0x100 | 2, 0, &bare));
  // The inset is uneven, two borders at the left and top but three at the right and bottom. With
  // borders of one pixel, a 60 x 30 client gives a picture of (2, 2, 57, 27) and a focus of (3, 3,
  // 56, 26).
  RECT inner{client.left + 2 * cx, client.top + 2 * cy, client.right - 3 * cx, client.bottom - 3 * cy};
  EXPECT_EQ(inner, bare.picture);
  EXPECT_EQ((RECT{inner.left + cx, inner.top + cy, inner.right - cx, inner.bottom - cy}), bare.focus);
  // A pressed push button moves its content by one border.
  ButtonLayout up{}, down{};
  PicButtonLayout(0, button, "", TRUE, 0, 0, &up);
  PicButtonLayout(0, button, "", TRUE, 0, PIC_BTN_PRESSED, &down);
  EXPECT_EQ(up.picture.left + cx, down.picture.left);
  EXPECT_EQ(0, down.s);
}

TEST_F(PicButtons, MnemonicMarkersAreNotMeasured) {
  HWND form = Form();
  HWND button = Control(form, "Tarn:Push", 6);
  ButtonLayout plain{}, marked{}, doubled{};
  PicButtonLayout(0, button, "Save", FALSE, 0, 0, &plain);
  PicButtonLayout(0, button, "&Save", FALSE, 0, 0, &marked);
  // A doubled ampersand stands for one that is drawn, so this label is exactly one "&" wider than
  // "Save", while the single marker above adds nothing.
  PicButtonLayout(0, button, "Sa&&ve", FALSE, 0, 0, &doubled);
  int width = plain.label.right - plain.label.left;
  EXPECT_EQ(width, marked.label.right - marked.label.left);
  HDC dc = GetDC(button);
  // GetTextExtent knows nothing of mnemonics and measures "&" as an ordinary character; the width
  // is in the low word.
  int amp = LOWORD(GetTextExtent(dc, "&", 1));
  ReleaseDC(button, dc);
  EXPECT_EQ(width + amp, doubled.label.right - doubled.label.left);
}

// Push buttons use frames 0 to 2 and option buttons 0 to 3. Code 3 has a frame of its own only on
// option buttons; a push button shows frame 0 for it, as for code 2. That extra frame puts codes 4
// and 1 one higher on option buttons.
TEST(PicButtonFrames, StateCodesPickTheFrame) {
  struct Case {
    BOOL option;
    int code, frame;
  } cases[] = {{FALSE, 1, 2}, {FALSE, 2, 0}, {FALSE, 3, 0}, {FALSE, 4, 1},
               {TRUE, 1, 3},  {TRUE, 2, 0},  {TRUE, 3, 1},  {TRUE, 4, 2}};
  for (const Case& c : cases) EXPECT_EQ(c.frame, PicButtonFrameOf(c.option, c.code)) << c.option << " " << c.code;
}

// Option buttons under a parent that records what they tell it.
class OptionButtons : public WindowLibraryTest {
 protected:
  void SetUp() override {
    WindowLibraryTest::SetUp();
    tarn::user::register_recording_class("Rec");
    parent = CreateWindow("Rec", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, 0, 0, 0, nullptr);
  }
  // The kind goes into the window style at creation, while the face is sent afterwards with
  // PIC_BTN_SETSTYLE.
  HWND Option(DWORD kind, DWORD face, int id) {
    HWND b = Make("Tarn:OptButton", 20, WS_CHILD | WS_VISIBLE | kind, parent, id, WND_CREATE_USER, 10, 10, 60, 30);
    SendMessage(b, PIC_BTN_SETSTYLE, 0, face);
    return b;
  }
  // Counts from the last clear_recorded, so tests compare running totals. The message packs the
  // control's window in the low word of lParam and the notification code in the high word.
  int Clicks(HWND b) {
    int n = 0;
    for (const auto& r : tarn::user::recorded())
      if (r.hwnd == parent && r.msg == WM_COMMAND && LOWORD(r.lp) == b && HIWORD(r.lp) == BN_CLICKED) ++n;
    return n;
  }
  void Press(HWND b) {
    SendMessage(b, WM_LBUTTONDOWN, 0, MAKELPARAM(5, 5));
    SendMessage(b, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  }
  HWND parent = 0;
};

TEST_F(OptionButtons, PaletteButtonsActOnThePressWhileOff) {
  HWND b = Option(4, 0x2D0, 60);
  // Drops whatever creating the button sent to the parent.
  tarn::user::clear_recorded();
  SendMessage(b, WM_LBUTTONDOWN, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(1, Clicks(b));
  EXPECT_EQ(b, GetFocus());
  // The click was already reported on the button going down, so the release must not add a second
  // one.
  SendMessage(b, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(1, Clicks(b));
  // Nothing has checked the button yet, as its parent only records, so it is still off and the
  // space bar counts as another press.
  SendMessage(b, WM_KEYDOWN, VK_SPACE, 0);
  EXPECT_EQ(2, Clicks(b));
  // Once on, pressing it again says nothing; a check-like one always acts.
  SendMessage(b, BM_SETCHECK, 1, 0);
  SendMessage(b, WM_LBUTTONDOWN, 0, MAKELPARAM(5, 5));
  SendMessage(b, WM_KEYDOWN, VK_SPACE, 0);
  EXPECT_EQ(2, Clicks(b));
  HWND check = Option(2, 0x2D0, 61);
  SendMessage(check, BM_SETCHECK, 1, 0);
  SendMessage(check, WM_LBUTTONDOWN, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(1, Clicks(check));
}

TEST_F(OptionButtons, TheKeyboardFocusPressesAButtonAndAClickPressesItOnce) {
  HWND radio = Option(4, 0x100, 60);
  HWND check = Option(2, 0x120, 61);
  tarn::user::clear_recorded();
  // Taking the focus is enough to click a button of kind 4 with this face; the one of kind 2 below
  // stays silent.
  SetFocus(radio);
  EXPECT_EQ(1, Clicks(radio));
  SetFocus(check);
  EXPECT_EQ(0, Clicks(check));
  // The focus is moved away first so that the press also brings it back. Focus and click together
  // must add one to the total, from 1 to 2, and not two.
  SetFocus(parent);
  Press(radio);
  EXPECT_EQ(2, Clicks(radio));
  // A double click is taken as a second press.
  SendMessage(radio, WM_LBUTTONDBLCLK, 0, MAKELPARAM(5, 5));
  SendMessage(radio, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(3, Clicks(radio));
}

TEST_F(OptionButtons, APicturePushButtonTakesADoubleClickAsAPress) {
  HWND push = Make("Tarn:Push", 6, WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, parent, 62, WND_CREATE_USER, 80, 10, 60, 30);
  SendMessage(push, PIC_BTN_SETSTYLE, 0, 0x100);  // makes its record
  tarn::user::clear_recorded();
  Press(push);
  // Windows sends WM_LBUTTONDBLCLK in place of the second WM_LBUTTONDOWN, so a button that ignored
  // it would lose every other click of a fast series.
  SendMessage(push, WM_LBUTTONDBLCLK, 0, MAKELPARAM(5, 5));
  SendMessage(push, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(2, Clicks(push));
}

// A red 8 x 8 bitmap, stretched over the button's picture area.
bool GiveRedPicture(HWND button) {
  std::string dib(40, '\0');
  // Fills in a BITMAPINFOHEADER: its size, width, height, one plane and 24 bits per pixel. The
  // values are little-endian and small, so one byte each is enough and the rest stay zero.
  dib[0] = 40, dib[4] = 8, dib[8] = 8, dib[12] = 1, dib[14] = 24;
  // Pixels are stored blue, green, red. The explicit length of 3 keeps the zero bytes, and a row
  // of 8 x 3 = 24 bytes is already a multiple of four, so it needs no padding.
  for (int i = 0; i < 8 * 8; ++i) dib += std::string("\0\0\xFF", 3);
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(dib.size()));
  void* p = GlobalLock(h);
  std::memcpy(p, dib.data(), dib.size());
  PicNewContent n{static_cast<WORD>(PIC_KIND_BITMAP | 2), p, static_cast<DWORD>(dib.size())};
  bool ok = SendMessage(button, PIC_SETCONTENT, 0, reinterpret_cast<LPARAM>(&n)) != 0;
  SendMessage(button, PIC_SETFIT, PIC_FIT_STRETCH, MAKELPARAM(100, 100));
  // The block stays locked until the messages have returned, because the content record points
  // into it.
  GlobalUnlock(h);
  GlobalFree(h);
  return ok;
}

// The designer edits a caption over the label: centred on a plain button,
// at the foot of one with a picture; an empty caption still has a place.
TEST_F(PicButtons, TheLabelsRectangleIsWhereTheCaptionIsEdited) {
  HWND form = Form();
  struct Case {
    const char* text;
    bool picture;
  };
  for (Case c : {Case{"Go", false}, Case{"Go", true}, Case{"", false}}) {
    SCOPED_TRACE(std::string(c.text) + (c.picture ? " with a picture" : ""));
    HWND button = Control(form, "Tarn:Push", 6);
    MoveWindow(button, 10, 10, 80, 60, FALSE);
    SetWindowText(button, c.text);
    if (c.picture) {
      ASSERT_TRUE(GiveRedPicture(button));
    }
    RECT label, client;
    ASSERT_TRUE(PicButtonTextRect(button, &label));
    GetClientRect(button, &client);
    // The rectangle must have some area even for the empty caption, or there would be nowhere to
    // type one.
    EXPECT_GT(label.right, label.left);
    EXPECT_GT(label.bottom, label.top);
    int middle = (client.top + client.bottom) / 2;
    // With a picture the label lies wholly in the lower half; without one it straddles the middle
    // line.
    if (c.picture) {
      EXPECT_GT(label.top, middle);
      EXPECT_LE(label.bottom, client.bottom);
    } else {
      EXPECT_LT(label.top, middle);
      EXPECT_GT(label.bottom, middle);
    }
    DestroyWindow(button);
  }
  RECT none;
  // The form is not a button, so the query fails instead of giving a rectangle.
  EXPECT_FALSE(PicButtonTextRect(form, &none));
}

TEST_F(PicButtons, APrintedButtonShowsItsPictureAboveItsLabel) {
  HWND form = Form();
  HWND button = Control(form, "Tarn:Push", 6);
  SetWindowText(button, "Go");
  ASSERT_TRUE(GiveRedPicture(button));

  HDC screen = GetDC(0);
  HDC dc = CreateCompatibleDC(screen);
  // The bitmap is made compatible with the screen, not with the memory DC: a new memory DC holds a
  // monochrome bitmap, and one made from it would have no colours to check.
  HBITMAP bits = CreateCompatibleBitmap(screen, 100, 100);
  HGDIOBJ old = SelectObject(dc, bits);
  RECT all{0, 0, 100, 100};
  // On a white ground, the red and black pixels found below can only come from the printing.
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  RECT r{0, 0, 100, 60};
  PicButtonPrint(dc, button, "Go", 2, 0, &r);
  // The label takes a strip one and a half text lines high at the foot. With a text height of 16
  // it starts at 60 - 24 = 36, so row 35 must be picture and row 37 must not.
  int labelTop = 60 - tm.tmHeight * 3 / 2;
  EXPECT_EQ(RGB(255, 0, 0), GetPixel(dc, 50, labelTop - 1) & 0xFFFFFF);
  EXPECT_EQ(RGB(255, 0, 0), GetPixel(dc, 0, 0) & 0xFFFFFF);
  EXPECT_NE(RGB(255, 0, 0), GetPixel(dc, 50, labelTop + 1) & 0xFFFFFF);
  // Looks for a black pixel around the middle column, where a centred "Go" falls; the exact shapes
  // depend on the font.
  bool inked = false;
  for (int y = labelTop; y < 60; ++y)
    for (int x = 30; x < 70; ++x) inked |= (GetPixel(dc, x, y) & 0xFFFFFF) == 0;
  EXPECT_TRUE(inked);
  // Without a label the picture takes the whole rectangle.
  RECT r2{0, 60, 100, 100};
  PicButtonPrint(dc, button, "", 0, 0, &r2);
  EXPECT_EQ(RGB(255, 0, 0), GetPixel(dc, 50, 99) & 0xFFFFFF);
  // A bitmap can't be deleted while it is selected into a DC, so the old one goes back first.
  SelectObject(dc, old);
  DeleteObject(bits);
  DeleteDC(dc);
  ReleaseDC(0, screen);
}

}  // namespace
