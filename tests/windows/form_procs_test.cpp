// Forms and controls through the designer's routines, the palette manager
// and the maker's 3-D controls: what reaches each, and what is painted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ctrls/kctrl.h"
#include "tests/windows/library_fixture.h"
#include "windows/colours.h"
#include "windows/containers.h"
#include "windows/ctl3d_frames.h"
#include "windows/design_hooks.h"
#include "windows/host_callbacks.h"
#include "windows/palette_manager.h"
#include "windows/pic_content.h"
#include "windows/prop_block.h"
#include "windows/window_identity.h"

namespace {

class FormProcs : public WindowLibraryTest {
 protected:
  void TearDown() override {
    WndInstallDesignerRoutines(nullptr);
    FrmSetPalettesInUse(wndSys.manyColours);  // as the display has it
    WindowLibraryTest::TearDown();
  }
};

std::vector<UINT> filtered;
std::vector<HWND> painted;
std::vector<UINT> childMessages;

BOOL RecordFilter(LRESULT* result, HWND, UINT message, WPARAM, LPARAM) {
  filtered.push_back(message);
  *result = 0;
  return message == WM_LBUTTONDOWN;
}
void RecordPaint(const RECT*, HDC, HWND window) { painted.push_back(window); }
LRESULT RecordChild(HWND window, UINT message, WPARAM wParam, LPARAM lParam, WNDPROC base, HWND) {
  childMessages.push_back(message);
  return CallWindowProc(base, window, message, wParam, lParam);
}

bool Has(const std::vector<UINT>& v, UINT m) {
  for (UINT x : v)
    if (x == m) return true;
  return false;
}

// Design windows offer their messages to the designer first; user-mode
// windows never do. Every form paints through the designer's painter.
TEST_F(FormProcs, DesignWindowsReachTheDesignersRoutines) {
  WndDesignerRoutines r{};
  r.designModeFilter = RecordFilter;
  r.paintDesignWindow = RecordPaint;
  r.childDesignProc = RecordChild;
  WndInstallDesignerRoutines(&r);
  for (WORD mode : {WORD{0}, WORD{WND_CREATE_USER}}) {
    SCOPED_TRACE(mode ? "user mode" : "design mode");
    filtered.clear(), painted.clear(), childMessages.clear();
    HWND form = Form(mode);
    ASSERT_TRUE(form);
    HWND list = Control(form, "Tarn:ListBox", 14);
    SendMessage(form, WM_LBUTTONDOWN, 0, MAKELPARAM(5, 5));
    SendMessage(list, WM_KEYDOWN, VK_DOWN, 0);
    InvalidateRect(form, nullptr, TRUE);
    UpdateWindow(form);
    EXPECT_EQ(!mode, Has(filtered, WM_NCCREATE));
    EXPECT_EQ(!mode, Has(filtered, WM_LBUTTONDOWN));
    EXPECT_FALSE(Has(filtered, WM_KEYDOWN));
    EXPECT_EQ(!mode, Has(childMessages, WM_KEYDOWN));
    ASSERT_FALSE(painted.empty());
    EXPECT_EQ(form, painted.back());
    DestroyWindow(form);
  }
}

// Design MDI windows and accessory frames offer the designer their
// messages too.
TEST_F(FormProcs, DesignFramesReachTheDesignersFilter) {
  WndDesignerRoutines r{};
  r.designModeFilter = RecordFilter;
  WndInstallDesignerRoutines(&r);
  struct Frame {
    const char* cls;
    WORD type;
  };
  for (const Frame& f : {Frame{"Tarn:MDIFrame", 19}, Frame{"Tarn:AccFrame", 403}}) {
    for (WORD mode : {WORD{0}, WORD{WND_CREATE_USER}}) {
      SCOPED_TRACE(std::string(f.cls) + (mode ? " in user mode" : " in design mode"));
      filtered.clear();
      HWND frame = Make(f.cls, f.type, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, mode, 0, 0, 300, 200);
      ASSERT_TRUE(frame);
      SendMessage(frame, WM_LBUTTONDOWN, 0, MAKELPARAM(5, 5));
      EXPECT_EQ(!mode, Has(filtered, WM_NCCREATE));
      EXPECT_EQ(!mode, Has(filtered, WM_LBUTTONDOWN));
      DestroyWindow(frame);
    }
  }
}

// Without the designer a design form shows its grid dots; a user-mode form
// never does.
TEST_F(FormProcs, TheLeastPainterDrawsTheGridOfDesignForms) {
  for (WORD mode : {WORD{0}, WORD{WND_CREATE_USER}}) {
    SCOPED_TRACE(mode ? "user mode" : "design mode");
    HWND form = Form(mode);
    WndSetFormFlags(form, WND_FF_GRID, TRUE);
    WndSetGridSize(form, 10, 10);
    InvalidateRect(form, nullptr, TRUE);
    UpdateWindow(form);
    HDC dc = GetDC(form);
    COLORREF ink = GetSysColor(COLOR_WINDOWTEXT);
    EXPECT_EQ(!mode, GetPixel(dc, 20, 30) == ink);
    EXPECT_NE(ink, GetPixel(dc, 25, 35));
    ReleaseDC(form, dc);
    DestroyWindow(form);
  }
}

TEST_F(FormProcs, ListBoxesOnEtchedFormsDrawTheir3dFrame) {
  for (bool etched : {true, false}) {
    SCOPED_TRACE(etched);
    HWND form = Form();
    if (etched) WndSetFormFlags(form, WND_FF_ETCHED, TRUE);
    HWND list = Make("Tarn:ListBox", 14, WS_CHILD | WS_VISIBLE, form, 100, WND_CREATE_USER, 20, 20, 80, 60);
    UpdateWindow(form);
    SendMessage(list, WM_NCPAINT, 1, 0);
    HDC dc = GetDC(form);
    EXPECT_EQ(etched, GetPixel(dc, 19, 19) == GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(etched, GetPixel(dc, 19, 50) == GetSysColor(COLOR_BTNSHADOW));
    ReleaseDC(form, dc);
    DestroyWindow(form);
  }
}

// The maker's 3-D controls ask their form for colours: the form answers
// with the control's resolved text colour and brush.
TEST_F(FormProcs, TheFormColoursTheMakersControls) {
  HWND form = Form();
  HWND radio = Make("Tarn:KPRadio", 7, WS_CHILD | WS_VISIBLE | BS_RADIOBUTTON, form, 100);
  ASSERT_TRUE(radio);
  FrmSetObjectColors(radio, RGB(200, 0, 0), RGB(0, 0, 200), FALSE);
  EXPECT_EQ(0, SendMessage(form, WND_KCTRL_QUERYCOLORS, radio, MAKELPARAM(100, KPK_RADIOBUTTON)));
  EXPECT_EQ(RGB(200, 0, 0), KpSetTextColor(radio, -1, KP_CLR_NONE));
  // An edit kind is not the form's to colour.
  KpSetTextColor(radio, -1, KP_CLR_NONE);
  SendMessage(form, WND_KCTRL_QUERYCOLORS, radio, MAKELPARAM(100, KPK_EDIT));
  EXPECT_EQ(KP_CLR_NONE, KpSetTextColor(radio, -1, KP_CLR_NONE));
  DestroyWindow(form);
}

// Focus events of a radio button: one set-focus event when it takes the
// focus, none for the round trip it makes while the field validates.
std::vector<std::pair<HWND, WORD>> events;
LONG RecordEvent(HWND window, WORD code, WORD, LONG) {
  events.push_back({window, code});
  return 0;
}
int validations = 0;
BOOL CountValid(HWND, HWND, LONG) { return ++validations, TRUE; }

TEST_F(FormProcs, ARadioButtonTakesTheFocusOnceAfterTheFieldValidates) {
  WndSetHostCallback(32, RecordEvent);
  WndSetHostCallback(4, CountValid);
  HWND form = Form();
  HWND field = Make("Tarn:Text", 4, WS_CHILD | WS_VISIBLE | WS_BORDER, form, 100, WND_CREATE_USER, 10, 10, 80, 20);
  HWND radio = Make("Tarn:Radio", 7, WS_CHILD | WS_VISIBLE | BS_RADIOBUTTON, form, 101, WND_CREATE_USER, 10, 40);
  ASSERT_TRUE(field && radio);
  SetFocus(field);
  events.clear();
  validations = 0;
  SetFocus(radio);
  EXPECT_EQ(radio, GetFocus());
  EXPECT_EQ(1, validations);
  int sets = 0, kills = 0;
  for (auto& e : events)
    if (e.first == radio) sets += e.second == 6, kills += e.second == 5;
  EXPECT_EQ(1, sets);
  EXPECT_EQ(0, kills);
  DestroyWindow(form);
}

// A picture that shows a palette: it answers the picture queries itself.
HPALETTE testPalette = 0;
int repaints = 0;
WNDPROC pictureBase = nullptr;
LRESULT PaletteShowing(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == PIC_GETKIND) return PIC_KIND_BITMAP;
  if (m == PIC_GETPALETTE) return static_cast<LRESULT>(testPalette);
  if (m == 1081) return ++repaints, 1;
  return CallWindowProc(pictureBase, w, m, wp, lp);
}

HPALETTE MakePalette(BYTE red) {
  LOGPALETTE lp{0x300, 1, {{red, 2, 3, 0}}};
  return CreatePalette(&lp);
}

void Pump() {
  MSG m;
  while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) DispatchMessage(&m);
}

TEST_F(FormProcs, AFormTakesThePaletteOfItsPicture) {
  testPalette = MakePalette(77);
  for (BOOL inUse : {FALSE, TRUE}) {
    SCOPED_TRACE(inUse);
    FrmSetPalettesInUse(inUse);
    HWND form = Form();
    HWND picture = Make("Tarn:Pict", 18, WS_CHILD | WS_VISIBLE, form, 100);
    ASSERT_TRUE(picture);
    pictureBase = SetWindowProc(picture, PaletteShowing);
    // An inactive form keeps a copy of the picture's palette.
    HWND other = Form();
    SetActiveWindow(other);
    repaints = 0;
    FrmNotifyPalette(picture, WND_PAL_GAINED);
    Pump();
    HPALETTE got = WndGetPalette(form);
    EXPECT_EQ(inUse, got != 0);
    if (got) {
      EXPECT_NE(testPalette, got) << "the form keeps a copy";
      PALETTEENTRY e{};
      EXPECT_EQ(1u, GetPaletteEntries(got, 0, 1, &e));
      EXPECT_EQ(77, e.peRed);
      EXPECT_EQ(picture, FrmGetPaletteSource(form));
      EXPECT_GT(repaints, 0);
      // Activated, it realises a snapshot of what the screen shows.
      SendMessage(form, WM_QUERYNEWPALETTE, 0, 0);
      EXPECT_TRUE(FrmGetRealizedPalette(form));
      got = WndGetPalette(form);
    }
    DestroyWindow(other);
    DestroyWindow(form);
    if (got) {
      LOGPALETTE lp{};
      EXPECT_EQ(0, GetObject(got, sizeof lp, &lp)) << "freed with its window";
    }
  }
  DeleteObject(testPalette);
}

// A form without pictures takes the default palette and is its own source.
TEST_F(FormProcs, AFormWithoutPicturesTakesTheDefaultPalette) {
  FrmSetPalettesInUse(TRUE);
  HWND form = Form();
  HWND source = 0;
  HPALETTE p = FrmFindPalette(form, &source);
  EXPECT_TRUE(p);
  EXPECT_EQ(form, source);
  DeleteObject(p);
  DestroyWindow(form);
}

}  // namespace
