// Layout and frame choice of picture push and option buttons.
#include "windows/pic_buttons.h"

#include <gtest/gtest.h>

#include "tests/windows/app_fixture.h"

namespace {

using PicButtons = WindowLibraryTest;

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
  PicButtonLayout(0, button, "Sa&&ve", FALSE, 0, 0, &doubled);
  int width = plain.label.right - plain.label.left;
  EXPECT_EQ(width, marked.label.right - marked.label.left);
  HDC dc = GetDC(button);
  int amp = LOWORD(GetTextExtent(dc, "&", 1));
  ReleaseDC(button, dc);
  EXPECT_EQ(width + amp, doubled.label.right - doubled.label.left);
}

TEST(PicButtonFrames, StateCodesPickTheFrame) {
  struct Case {
    BOOL option;
    int code, frame;
  } cases[] = {{FALSE, 1, 2}, {FALSE, 2, 0}, {FALSE, 3, 0}, {FALSE, 4, 1},
               {TRUE, 1, 3},  {TRUE, 2, 0},  {TRUE, 3, 1},  {TRUE, 4, 2}};
  for (const Case& c : cases) EXPECT_EQ(c.frame, PicButtonFrameOf(c.option, c.code)) << c.option << " " << c.code;
}

}  // namespace
