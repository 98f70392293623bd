// Dialog colours: after SetDialogBkColor every dialog paints its background,
// static text and buttons in the chosen colours; edit controls keep the
// window colour, and a dialog procedure that picks its own brush wins.
#include "platform/afx/afx.h"
#include "platform/display/display.h"
#include "tests/platform/user/dlg_fixture.h"

namespace {

constexpr BYTE kEdit = 0x81;
constexpr int kStaticId = 10, kEditId = 11, kCheckId = 12;
HBRUSH ownBrush = 0;

BOOL PlainDialog(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG; }

BOOL OwnColourDialog(HWND, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_CTLCOLOR && HIWORD(static_cast<DWORD>(lp)) == CTLCOLOR_DLG) {
    SetBkColor(static_cast<HDC>(wp), RGB(255, 0, 0));
    return static_cast<BOOL>(ownBrush);
  }
  return msg == WM_INITDIALOG;
}

class AfxDialogColors : public DialogTest {
 protected:
  void TearDown() override {
    tarn::afx::ResetForTests();
    DialogTest::TearDown();
  }
  HWND open(DLGPROC proc) {
    TemplateBuilder t(WS_POPUP | WS_VISIBLE | WS_CAPTION, 10, 10, 160, 100, "Colours");
    t.item(kStatic, "Label", kStaticId, SS_LEFT, 10, 10, 60, 10);
    t.item(kEdit, "", kEditId, WS_BORDER, 10, 30, 60, 14);
    t.item(kButton, "Check", kCheckId, BS_CHECKBOX, 10, 50, 60, 12);
    HWND dlg = CreateDialogIndirect(0, t.data(), 0, proc);
    tarn::user::pump_until_idle();
    return dlg;
  }
  // The screen pixel at a point of a window's client area.
  static uint32_t pixel(HWND h, int x, int y) {
    POINT p{x, y};
    ClientToScreen(h, &p);
    return tarn::display::screen().framebuffer().at(p.x, p.y);
  }
  // The colours a control is given for painting.
  static COLORREF bk_for(HWND dlg, int id, int type, HBRUSH* brush = nullptr) {
    HDC dc = GetDC(dlg);
    HBRUSH b = static_cast<HBRUSH>(SendMessage(dlg, WM_CTLCOLOR, dc, MAKELPARAM(GetDlgItem(dlg, id), type)));
    COLORREF c = GetBkColor(dc);
    ReleaseDC(dlg, dc);
    if (brush) *brush = b;
    return c;
  }
};

TEST_F(AfxDialogColors, DialogsTurnGreyWithBlackTextOnlyOnceAsked) {
  HWND before = open(PlainDialog);
  EXPECT_EQ(pixel(before, 150, 2), 0xFFFFFFu);  // the window colour
  DestroyWindow(before);

  CWinApp app;
  app.SetDialogBkColor();
  HWND dlg = open(PlainDialog);
  EXPECT_EQ(pixel(dlg, 150, 2), 0xC0C0C0u);
  EXPECT_EQ(bk_for(dlg, kStaticId, CTLCOLOR_STATIC), RGB(192, 192, 192));
  EXPECT_EQ(bk_for(dlg, kCheckId, CTLCOLOR_BTN), RGB(192, 192, 192));
  EXPECT_EQ(bk_for(dlg, kEditId, CTLCOLOR_EDIT), GetSysColor(COLOR_WINDOW));
  HDC dc = GetDC(dlg);
  SendMessage(dlg, WM_CTLCOLOR, dc, MAKELPARAM(GetDlgItem(dlg, kStaticId), CTLCOLOR_STATIC));
  EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
  ReleaseDC(dlg, dc);
}

TEST_F(AfxDialogColors, ADialogProcedureThatChoosesItsBrushKeepsIt) {
  CWinApp app;
  app.SetDialogBkColor(RGB(0, 128, 0), RGB(255, 255, 255));
  ownBrush = CreateSolidBrush(RGB(255, 0, 0));
  HWND dlg = open(OwnColourDialog);
  EXPECT_EQ(pixel(dlg, 150, 2), 0xFF0000u);
  // Its controls, which it leaves alone, take the program's colours.
  EXPECT_EQ(bk_for(dlg, kStaticId, CTLCOLOR_STATIC), RGB(0, 128, 0));
  DestroyWindow(dlg);
  DeleteObject(ownBrush);
}

}  // namespace
