// ChooseColor driven by clicks on the grids and numbers typed into the
// mixing part; the custom colours change in place only on OK.
#include "tests/platform/commdlg/commdlg_fixture.h"

#include "platform/commdlg/color_space.h"

#include <array>

namespace {

using tarn::commdlg::Hsl;

// All three parts run to 240, and the hue circle is divided evenly: red 0, green 80, blue 160. A
// pure colour has luminance 120. RGB(128, 0, 128) has half that, as (128 + 0) / 2 of 255 is about
// a quarter of the scale, so 60. Greys have hue and saturation 0.
TEST(ColorSpace, KnownColoursOnTheDialogsScaleAndBack) {
  struct Case {
    COLORREF rgb;
    Hsl hsl;
  };
  const Case cases[] = {
      {RGB(255, 0, 0), {0, 240, 120}},     {RGB(0, 255, 0), {80, 240, 120}},   {RGB(0, 0, 255), {160, 240, 120}},
      {RGB(255, 255, 255), {0, 0, 240}},   {RGB(0, 0, 0), {0, 0, 0}},          {RGB(128, 128, 128), {0, 0, 120}},
      {RGB(255, 255, 0), {40, 240, 120}},  {RGB(128, 0, 128), {200, 240, 60}},
  };
  for (const auto& c : cases) {
    Hsl h = tarn::commdlg::rgb_to_hsl(c.rgb);
    EXPECT_EQ(h.h, c.hsl.h) << std::hex << c.rgb;
    EXPECT_EQ(h.s, c.hsl.s) << std::hex << c.rgb;
    EXPECT_EQ(h.l, c.hsl.l) << std::hex << c.rgb;
    // Starts from the expected numbers and not from h, so each direction is tested on its own.
    EXPECT_EQ(tarn::commdlg::hsl_to_rgb(c.hsl), c.rgb);
  }
}

// A valid request with sixteen white custom colours. cc points into the object's own array, so a
// copy would still refer to the colours of the original.
struct ColorRequest {
  CHOOSECOLOR cc{};
  std::array<COLORREF, 16> custom{};
  explicit ColorRequest(HWND owner, DWORD flags) {
    custom.fill(RGB(255, 255, 255));
    cc.lStructSize = sizeof cc;
    cc.hwndOwner = owner;
    cc.lpCustColors = custom.data();
    cc.Flags = flags;
  }
};

using ColorDialogTest = CommDlgTest;

COLORREF fields_rgb(HWND dlg) {
  auto v = [dlg](int id) { return static_cast<BYTE>(GetDlgItemInt(dlg, id, nullptr, FALSE)); };
  return RGB(v(COLOR_RED), v(COLOR_GREEN), v(COLOR_BLUE));
}

TEST_F(ColorDialogTest, TypedNumbersMixAColourThatGoesIntoTheCustomColours) {
  ColorRequest r(owner_, CC_FULLOPEN);
  // The steps are only queued here. They run in this order from the idle hook once ChooseColor has
  // opened the dialog.
  check([](HWND dlg) {
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dlg, COLOR_RED)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dlg, COLOR_MIX))) << "already open";
    EXPECT_EQ(fields_rgb(dlg), RGB(0, 0, 0)) << "black without CC_RGBINIT";
  });
  fill(COLOR_RED, "255");
  fill(COLOR_GREEN, "128");
  fill(COLOR_BLUE, "0");
  check([](HWND dlg) {
    // For RGB(255, 128, 0) green lies halfway between red at 0 and yellow at 40, hence hue 20. The
    // largest part is 255 and the smallest 0, hence full saturation and luminance 120.
    EXPECT_EQ(GetDlgItemInt(dlg, COLOR_HUE, nullptr, FALSE), 20u);
    EXPECT_EQ(GetDlgItemInt(dlg, COLOR_SAT, nullptr, FALSE), 240u);
    EXPECT_EQ(GetDlgItemInt(dlg, COLOR_LUM, nullptr, FALSE), 120u);
  });
  // Added before the luminance changes, so custom colour 0 keeps RGB(255, 128, 0) while the
  // dialog's result moves on.
  click(COLOR_ADD);
  // The luminance typed next changes the colour through HSL.
  fill(COLOR_LUM, "60");
  // Halving the luminance from 120 to 60 at full saturation halves the parts: 255 becomes 128 and
  // 128 becomes 64.
  check([](HWND dlg) { EXPECT_EQ(fields_rgb(dlg), RGB(128, 64, 0)); });
  key(VK_RETURN);
  ASSERT_TRUE(ChooseColor(&r.cc));
  EXPECT_EQ(r.cc.rgbResult, RGB(128, 64, 0));
  EXPECT_EQ(r.custom[0], RGB(255, 128, 0));
  EXPECT_EQ(r.custom[1], RGB(255, 255, 255));
}

TEST_F(ColorDialogTest, ClosedDialogPicksFromTheGridsAndOpensOnRequest) {
  ColorRequest r(owner_, CC_RGBINIT);
  r.cc.rgbResult = RGB(10, 20, 30);
  r.custom[5] = RGB(1, 2, 3);
  RECT basic{}, custom{};
  int closed_width = 0;
  // Also stores the grid rectangles and the closed width in the outer variables. The later steps
  // read them, so this check has to stay first.
  check([&](HWND dlg) {
    EXPECT_EQ(fields_rgb(dlg), RGB(10, 20, 30));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dlg, COLOR_RED)));
    RECT c;
    GetClientRect(dlg, &c);
    closed_width = c.right;
    GetWindowRect(GetDlgItem(dlg, COLOR_BOX1), &basic);
    GetWindowRect(GetDlgItem(dlg, COLOR_CUSTOM1), &custom);
    EXPECT_LT(basic.right - c.right, 400) << "the grids stay inside";
  });
  // Custom colour 5 (row 0, column 5), then basic colour 11 (row 1, column 3).
  then([&](HWND) {
    // The custom grid has 8 columns and 2 rows. Adding half a cell aims at the middle, away from
    // the borders.
    int w = (custom.right - custom.left) / 8, h = (custom.bottom - custom.top) / 2;
    tarn::user::inject_click(custom.left + 5 * w + w / 2, custom.top + h / 2);
  });
  check([](HWND dlg) { EXPECT_EQ(fields_rgb(dlg), RGB(1, 2, 3)); });
  COLORREF picked = 0;
  then([&](HWND) {
    // Here 8 columns by 6 rows: colour 11 is 1 * 8 + 3, so one full row down and three columns
    // across.
    int w = (basic.right - basic.left) / 8, h = (basic.bottom - basic.top) / 6;
    tarn::user::inject_click(basic.left + 3 * w + w / 2, basic.top + h + h / 2);
  });
  check([&](HWND dlg) {
    // The test does not fix which colour the cell holds; it remembers it and expects ChooseColor
    // to return the same one.
    picked = fields_rgb(dlg);
    EXPECT_NE(picked, RGB(1, 2, 3));
  });
  click(COLOR_MIX);
  check([&](HWND dlg) {
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dlg, COLOR_RED)));
    RECT c;
    GetClientRect(dlg, &c);
    EXPECT_GT(c.right, closed_width);
  });
  click(IDOK);
  ASSERT_TRUE(ChooseColor(&r.cc));
  EXPECT_EQ(r.cc.rgbResult, picked);
}

TEST_F(ColorDialogTest, CancelKeepsTheCustomColours) {
  ColorRequest r(owner_, CC_FULLOPEN | CC_PREVENTFULLOPEN);
  check([](HWND dlg) {
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dlg, COLOR_MIX)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dlg, COLOR_ADD))) << "CC_PREVENTFULLOPEN wins";
  });
  // The disabled button takes no click, so the command goes straight to the dialog. Whatever it
  // does there, the caller's array must still be white after Escape.
  then([](HWND dlg) { SendMessage(dlg, WM_COMMAND, COLOR_ADD, 0); });
  key(VK_ESCAPE);
  EXPECT_FALSE(ChooseColor(&r.cc));
  // Zero tells a cancelled dialog from one that failed, as ChooseColor answers FALSE in both
  // cases.
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  EXPECT_EQ(r.custom[0], RGB(255, 255, 255));
}

struct ColorHookLog {
  int ok_calls = 0;
  COLORREF seen_at_ok = 0;
  LPARAM init = 0;
};
// The hook is a plain function without a context of its own, so it finds the log here. The pointer
// must be set before ChooseColor runs and refers to a local of the test.
ColorHookLog* g_color = nullptr;

UINT CALLBACK color_hook(HWND dlg, UINT msg, WPARAM, LPARAM lp) {
  // Both numbers are assigned at run time: registering the same string gives the same message
  // number everywhere, which is how hook and dialog agree on them.
  static UINT ok = RegisterWindowMessage(COLOROKSTRING);
  static UINT setrgb = RegisterWindowMessage(SETRGBSTRING);
  if (msg == WM_INITDIALOG) {
    g_color->init = lp;
    SendMessage(dlg, setrgb, 0, RGB(9, 8, 7));
    return TRUE;
  }
  if (msg == ok) {
    g_color->seen_at_ok = reinterpret_cast<CHOOSECOLOR*>(lp)->rgbResult;
    // Nonzero refuses the OK and keeps the dialog open. Only the first call does so, which is why
    // the test presses Enter twice and expects two calls.
    return ++g_color->ok_calls == 1;
  }
  return 0;
}

TEST_F(ColorDialogTest, HookSetsTheColourAndVetoesOkInTheCallersTemplate) {
  ColorHookLog log;
  g_color = &log;
  ColorRequest r(owner_, CC_ENABLEHOOK | CC_ENABLETEMPLATE);
  r.cc.lpfnHook = color_hook;
  r.cc.hInstance = tarn::ProgramInstance();
  r.cc.lpTemplateName = "MYCOLOR";
  check([](HWND dlg) { EXPECT_NE(GetDlgItem(dlg, 3300), 0); });
  key(VK_RETURN);
  check([](HWND dlg) { EXPECT_TRUE(IsWindow(dlg)) << "the hook said no"; });
  key(VK_RETURN);
  ASSERT_TRUE(ChooseColor(&r.cc));
  // WM_INITDIALOG hands the hook the address of the caller's own record.
  EXPECT_EQ(log.init, reinterpret_cast<LPARAM>(&r.cc));
  EXPECT_EQ(log.ok_calls, 2);
  EXPECT_EQ(log.seen_at_ok, RGB(9, 8, 7));
  EXPECT_EQ(r.cc.rgbResult, RGB(9, 8, 7));
}

TEST_F(ColorDialogTest, BadRecordsAnswerTheirErrorCodes) {
  struct Case {
    const char* what;
    // Each case breaks one thing in a request that is otherwise valid. No steps are queued,
    // because the dialog is not expected to open.
    std::function<void(ColorRequest&)> spoil;
    DWORD error;
  };
  const Case cases[] = {
      {"wrong size", [](ColorRequest& r) { r.cc.lStructSize = 8; }, CDERR_STRUCTSIZE},
      {"no custom colours", [](ColorRequest& r) { r.cc.lpCustColors = nullptr; }, CDERR_INITIALIZATION},
      {"hook flag without a hook", [](ColorRequest& r) { r.cc.Flags |= CC_ENABLEHOOK; }, CDERR_NOHOOK},
      {"template not found",
       [](ColorRequest& r) {
         r.cc.Flags |= CC_ENABLETEMPLATE;
         r.cc.hInstance = tarn::ProgramInstance();
         r.cc.lpTemplateName = "NOSUCHDLG";
       },
       CDERR_FINDRESFAILURE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ColorRequest r(owner_, 0);
    c.spoil(r);
    EXPECT_FALSE(ChooseColor(&r.cc));
    EXPECT_EQ(CommDlgExtendedError(), c.error);
  }
}

}  // namespace

namespace {

TEST_F(ColorDialogTest, RainbowAndLuminanceBarSetTheColour) {
  ColorRequest r(owner_, CC_FULLOPEN | CC_RGBINIT);
  r.cc.rgbResult = RGB(0, 0, 255);
  // fx and fy are fractions of the control's size. The 1 is subtracted because right and bottom
  // lie just outside the rectangle, so 1.0 still hits the last pixel. The values are captured by
  // copy, since the step runs long after click_in has returned.
  auto click_in = [this](int id, double fx, double fy) {
    then([id, fx, fy](HWND dlg) {
      RECT w;
      GetWindowRect(GetDlgItem(dlg, id), &w);
      tarn::user::inject_click(w.left + static_cast<int>((w.right - w.left - 1) * fx),
                               w.top + static_cast<int>((w.bottom - w.top - 1) * fy));
    });
  };
  click_in(COLOR_LUMSCROLL, 0.5, 0.0);  // the top of the bar: full luminance
  check([](HWND dlg) {
    EXPECT_EQ(fields_rgb(dlg), RGB(255, 255, 255));
    // White worked back from RGB would give hue 0. The 160 of the starting blue shows that the
    // dialog keeps the typed or picked hue apart from the colour fields.
    EXPECT_EQ(GetDlgItemInt(dlg, COLOR_HUE, nullptr, FALSE), 160u) << "the hue stays";
  });
  click_in(COLOR_RAINBOW, 0.0, 0.0);  // hue 0 at full saturation, back to mid luminance
  check([](HWND dlg) {
    EXPECT_EQ(GetDlgItemInt(dlg, COLOR_HUE, nullptr, FALSE), 0u);
    EXPECT_EQ(GetDlgItemInt(dlg, COLOR_SAT, nullptr, FALSE), 240u);
    // Pure red needs luminance 120; with the 240 left by the previous click the colour would still
    // be white.
    EXPECT_EQ(fields_rgb(dlg), RGB(255, 0, 0));
  });
  click_in(COLOR_LUMSCROLL, 0.5, 1.0);  // the bottom: black
  key(VK_RETURN);
  ASSERT_TRUE(ChooseColor(&r.cc));
  EXPECT_EQ(r.cc.rgbResult, RGB(0, 0, 0));
}

}  // namespace
