// The colour query, the colours a parent gives, the frames, the command
// button's bitmap and the owner-drawn pieces.
#include "platform/kernel/resource.h"
#include "ctrls_fixture.h"

#include "platform/gdi/gdi.h"

#include <cstring>
#include <vector>

namespace {

// A parent answer to the colour query: red text on a green brush for the
// kinds it colours.
void colour_kinds(HWND parent, HBRUSH brush, std::vector<int> kinds) {
  // The handler outlives this call, so it holds its own copies of the brush handle and the kinds.
  // The brush stays the caller's and must exist while the handler is in place. Messages other than
  // the query are passed on by clearing handled.
  tarn::user::set_handler(parent, [brush, kinds](HWND, UINT msg, WPARAM wp, LPARAM lp, bool& handled) -> LRESULT {
    if (msg != KPM_QUERYCOLORS) {
      handled = false;
      return 0;
    }
    // The query carries the control's window in wParam, its id in the low word of lParam and its
    // kind in the high word.
    int kind = HIWORD(static_cast<DWORD>(lp));
    for (int k : kinds)
      if (k == kind) {
        KpSetTextColor(static_cast<HWND>(wp), -1, RGB(255, 0, 0));
        KpSetBrush(static_cast<HWND>(wp), brush);
      }
    return 0;
  });
}

// Reads what is on the surface now, in client coordinates. Callers pump first when a paint may
// still be pending, or they would see the old picture.
COLORREF pixel(HWND h, int x, int y) {
  HDC dc = GetDC(h);
  COLORREF c = GetPixel(dc, x, y);
  ReleaseDC(h, dc);
  return c;
}

}  // namespace

TEST_F(CtrlsTest, EachControlAsksItsParentWithItsKind) {
  struct Case {
    const char* cls;
    DWORD style;
    int kind;
  } cases[] = {
      {"KPStatic21", SS_LEFT, KPK_STATIC},         {"KPCheckBox21", BS_AUTOCHECKBOX, KPK_CHECKBOX},
      {"KPRadioButton21", BS_RADIOBUTTON, KPK_RADIOBUTTON}, {"KPGroupBox21", BS_GROUPBOX, KPK_GROUPBOX},
      {"KPCommandButton21", 0, KPK_COMMANDBUTTON}, {"KPMeter21", 0, KPK_METER},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cls);
    // The query is sent while the control is being made, so the record is emptied before make()
    // and not after it.
    tarn::user::clear_recorded();
    HWND h = make(c.cls, "x", c.style, 10, 10, 80, 30, 7);
    // Without this flag a control that never asks would pass, since the checks in the loop would
    // not run.
    bool seen = false;
    for (auto& r : tarn::user::recorded())
      if (r.hwnd == parent_ && r.msg == KPM_QUERYCOLORS) {
        EXPECT_EQ(r.wp, h);
        EXPECT_EQ(LOWORD(static_cast<DWORD>(r.lp)), 7);
        EXPECT_EQ(HIWORD(static_cast<DWORD>(r.lp)), c.kind);
        seen = true;
      }
    EXPECT_TRUE(seen);
    DestroyWindow(h);
  }
}

TEST_F(CtrlsTest, GivenBrushPaintsTheControlAndOthersKeepTheirs) {
  HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
  colour_kinds(parent_, green, {KPK_CHECKBOX, KPK_GROUPBOX});
  HWND check = make("KPCheckBox21", "", BS_AUTOCHECKBOX, 10, 10, 100, 30, 1);
  HWND plain = make("KPStatic21", "", SS_LEFT, 10, 50, 100, 30, 2);
  HWND sys = make("Button", "", BS_AUTOCHECKBOX, 10, 90, 100, 30, 3);
  // Each sample at (95, 25) lies near the bottom right corner of a 100 x 30 control with no text,
  // so it hits the background and not the check box's square. The plain and system controls are
  // the counter-examples: one has a kind the parent does not colour, the other belongs to the
  // system class.
  InvalidateRect(check, nullptr, TRUE);
  tarn::user::pump_until_idle();
  EXPECT_EQ(pixel(check, 95, 25), RGB(0, 255, 0));
  EXPECT_NE(pixel(plain, 95, 25), RGB(0, 255, 0));
  EXPECT_NE(pixel(sys, 95, 25), RGB(0, 255, 0));
  // The parent's own procedure is back once the control has painted.
  EXPECT_EQ(GetWindowProc(parent_), tarn::user::recording_proc);
  // Dropping the brush gives the system look again.
  tarn::user::set_handler(parent_, nullptr);
  // The handler has been removed first; with it in place, another query would be answered with the
  // green brush again.
  KpSetBrush(check, 0);
  tarn::user::pump_until_idle();
  EXPECT_EQ(pixel(check, 95, 25), pixel(sys, 95, 25));
  DestroyWindow(check);
  // The brush goes last, after the control that painted with it has been destroyed.
  DeleteObject(green);
}

TEST_F(CtrlsTest, SettersAnswerThePreviousValueAndRefuseNonWindows) {
  HWND h = make("KPStatic21", "t", SS_LEFT, 10, 10, 50, 20);
  // KP_CLR_NONE is the answer when no colour was set before, and also when the handle is no
  // window. The second call then answers the colour given by the first.
  EXPECT_EQ(KpSetTextColor(h, -1, RGB(1, 2, 3)), KP_CLR_NONE);
  EXPECT_EQ(KpSetTextColor(h, -1, RGB(4, 5, 6)), RGB(1, 2, 3));
  HBRUSH b = CreateSolidBrush(RGB(9, 9, 9));
  EXPECT_EQ(KpSetBrush(h, b), 0);
  // Setting 0 takes the brush away from the control and hands back its handle, so it can be
  // deleted below.
  EXPECT_EQ(KpSetBrush(h, 0), b);
  EXPECT_EQ(KpSetTextColor(0x7777, -1, 0), KP_CLR_NONE);
  EXPECT_EQ(KpSetBrush(0x7777, b), 0);
  DeleteObject(b);
}

TEST_F(CtrlsTest, FrameIsDrawnOutsideTheControlAndErasedOnRequest) {
  // The control covers x 50 to 149 in the parent, so 49 and 150 are the columns just outside it.
  // The frame is therefore read from the parent's surface: shadow on the left, highlight on the
  // right.
  HWND edit = make("KPEdit21", "", 0, 50, 50, 100, 20);
  COLORREF before = pixel(parent_, 49, 60);
  KpDrawFrame(edit);
  EXPECT_EQ(pixel(parent_, 49, 60), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(pixel(parent_, 150, 60), GetSysColor(COLOR_BTNHIGHLIGHT));
  KpEraseFrame(edit);
  tarn::user::pump_until_idle();
  EXPECT_EQ(pixel(parent_, 49, 60), before);
  // A combo box frames itself the same way.
  HWND combo = make("KPComboBox21", "", CBS_DROPDOWNLIST, 200, 50, 100, 100, 2);
  RECT r;
  GetWindowRect(combo, &r);
  // The point is worked out from the real window rectangle: one pixel left of the combo box and
  // five below its top. The height given to make() includes the drop-down list, so it does not
  // tell where the closed box ends.
  POINT p{r.left - 1, r.top + 5};
  ScreenToClient(parent_, &p);
  KpDrawComboFrame(combo, 0);
  EXPECT_EQ(pixel(parent_, p.x, p.y), GetSysColor(COLOR_BTNSHADOW));
  KpEraseComboFrame(combo, 0);
  tarn::user::pump_until_idle();
  EXPECT_NE(pixel(parent_, p.x, p.y), GetSysColor(COLOR_BTNSHADOW));
}

TEST_F(CtrlsTest, CommandButtonShowsItsBitmapAndStillClicks) {
  HWND b = make("KPCommandButton21", "", 0, 10, 10, 20, 20, 32758);
  HDC screen = GetDC(0);
  HBITMAP bmp = CreateCompatibleBitmap(screen, 8, 8);
  HDC mem = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(mem, bmp);
  RECT all{0, 0, 8, 8};
  HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
  FillRect(mem, &all, blue);
  // A bitmap can be selected into one device context at a time, so it is taken out of this one
  // before the button gets it.
  SelectObject(mem, old);
  DeleteDC(mem);
  ReleaseDC(0, screen);
  EXPECT_EQ(KpSetButtonBitmap(b, bmp), 0);
  tarn::user::pump_until_idle();
  // The 8 x 8 bitmap is centred on the 20 x 20 face: (20 - 8) / 2 = 6, so it covers 6 to 13. (10,
  // 10) is inside it and (3, 3) is outside.
  EXPECT_EQ(pixel(b, 10, 10), RGB(0, 0, 255));
  EXPECT_NE(pixel(b, 3, 3), RGB(0, 0, 255));
  tarn::user::clear_recorded();
  click(b, 10, 10);
  EXPECT_EQ(notes(32758), std::vector<int>{BN_CLICKED});
  // Pressing and releasing keeps the picture.
  EXPECT_EQ(pixel(b, 10, 10), RGB(0, 0, 255));
  DestroyWindow(b);
  DeleteObject(bmp);
  DeleteObject(blue);
}

TEST_F(CtrlsTest, OwnerDrawnPiecesDrawFromTheirRecords) {
  HWND b = make("Button", "Go", BS_OWNERDRAW, 10, 10, 60, 24, 5);
  HDC dc = GetDC(b);
  // The record is filled by hand, so the drawing is tested without a WM_DRAWITEM from the system.
  // Its rectangle is the whole 60 x 24 button.
  DRAWITEMSTRUCT di{ODT_BUTTON, 5, 0, ODA_DRAWENTIRE, 0, b, dc, {0, 0, 60, 24}, 0};
  EXPECT_TRUE(KpDrawItem(parent_, WM_DRAWITEM, 5, &di));
  // The outermost pixel is the black border and the next one in is the edge. The edge is highlight
  // while the button is up and turns to shadow once ODS_SELECTED is set.
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(dc, 1, 1), GetSysColor(COLOR_BTNHIGHLIGHT));
  di.itemState = ODS_SELECTED;
  KpDrawItem(parent_, WM_DRAWITEM, 5, &di);
  EXPECT_EQ(GetPixel(dc, 1, 1), GetSysColor(COLOR_BTNSHADOW));
  // A record of the list box type is not drawn by this function, and it says so by returning
  // FALSE.
  di.CtlType = ODT_LISTBOX;
  EXPECT_FALSE(KpDrawItem(parent_, WM_DRAWITEM, 5, &di));
  ReleaseDC(b, dc);

  HWND list = make("KPListBox21", "", LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, 100, 10, 120, 100, 6);
  SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("entry"));
  dc = GetDC(list);
  // The entry is selected and drawn with an indent of 10 in a row 120 wide. x = 110 lies past the
  // short text, on the selection's background; x = 5 lies inside the indent.
  DRAWITEMSTRUCT li{ODT_LISTBOX, 6, 0, ODA_DRAWENTIRE, ODS_SELECTED, list, dc, {0, 0, 120, 16}, 0};
  KpDrawItemText(&li, 10);
  EXPECT_EQ(GetPixel(dc, 110, 8), GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_NE(GetPixel(dc, 5, 8), GetSysColor(COLOR_HIGHLIGHT));  // the indent is left alone
  li.itemID = static_cast<UINT>(-1);
  KpDrawItemText(&li, 0);  // no entry: nothing drawn, no fault
  ReleaseDC(list, dc);
}

namespace {

// A 4 x 4 24-bit DIB: blue, with a white top-left pixel (rows run bottom up).
std::vector<unsigned char> arrow_dib() {
  // 40 bytes of header and 4 rows of 12 bytes make 88. A row of 4 pixels at 3 bytes each is
  // already a multiple of 4, so it needs no padding.
  std::vector<unsigned char> d(40 + 4 * 12, 0);
  BITMAPINFOHEADER h{40, 4, 4, 1, 24, 0, 48, 0, 0, 0, 0};
  std::memcpy(d.data(), &h, sizeof h);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      unsigned char* p = d.data() + 40 + y * 12 + x * 3;
      bool white = (y == 3 && x == 0);
      p[0] = 255;  // blue
      // The bytes of a pixel run blue, green, red. Blue is 255 throughout, so raising the other
      // two gives white.
      p[1] = p[2] = white ? 255 : 0;
    }
  return d;
}

}  // namespace

TEST_F(CtrlsTest, CommandButtonCaptionNamesItsBitmapAndTransparentColour) {
  // The resource table holds pointers into these bytes, so both are static and stay in place after
  // the test returns.
  static const std::vector<unsigned char> dib = arrow_dib();
  static const tarn::ResourceEntry entries[] = {
      {nullptr, 2, "RTARROW", 0, dib.data(), static_cast<DWORD>(dib.size())},
  };
  tarn::RegisterResources("", entries, 1);
  // The caption is a resource name, a bar and the colour to leave out, here white. The name is in
  // lower case and must still find the entry registered in capitals.
  HWND b = make("KPCommandButton21", "rtarrow|0x00ffffff", 0, 10, 10, 20, 20, 5003);
  tarn::user::pump_until_idle();
  // The 4 x 4 picture sits in the middle of the 20 x 20 face: (8, 8)-(11, 11).
  EXPECT_EQ(pixel(b, 9, 9), RGB(0, 0, 255));
  EXPECT_EQ(pixel(b, 8, 8), GetSysColor(COLOR_BTNFACE));  // the white pixel let the face through
  // A caption naming no bitmap shows the text; no fault.
  SetWindowText(b, "nosuch|0x00ffffff");
  tarn::user::pump_until_idle();
  EXPECT_NE(pixel(b, 9, 9), RGB(0, 0, 255));
  DestroyWindow(b);
}

TEST_F(CtrlsTest, CaptionBitmapCutShortIsRefused) {
  static const std::vector<unsigned char> full = arrow_dib();
  // 60 bytes hold the whole 40-byte header but just 20 of the 48 bytes of pixels. The header still
  // promises 4 rows, so the size has to be checked against the resource and not against the header
  // alone.
  static const std::vector<unsigned char> cut(full.begin(), full.begin() + 60);
  static const tarn::ResourceEntry entries[] = {
      {nullptr, 2, "CUTARROW", 0, cut.data(), static_cast<DWORD>(cut.size())},
  };
  tarn::RegisterResources("", entries, 1);
  HWND b = make("KPCommandButton21", "cutarrow", 0, 10, 10, 20, 20, 1);
  tarn::user::pump_until_idle();
  EXPECT_NE(pixel(b, 9, 9), RGB(0, 0, 255));
  DestroyWindow(b);
}

TEST_F(CtrlsTest, OwnerDrawnCommandButtonIsDrawnThroughItsParentWithTheLibrary) {
  // The parent gives the navigation button its bitmap when asked (kind 9)
  // and hands WM_DRAWITEM back to the library, as the table does.
  HDC screen = GetDC(0);
  HBITMAP bmp = CreateCompatibleBitmap(screen, 6, 6);
  HDC mem = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(mem, bmp);
  RECT all{0, 0, 6, 6};
  HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
  FillRect(mem, &all, green);
  SelectObject(mem, old);
  DeleteDC(mem);
  ReleaseDC(0, screen);
  int drawn = 0;
  // The handler refers to the local counter, so it must be removed before the test ends, as is
  // done below.
  tarn::user::set_handler(parent_, [bmp, &drawn](HWND h, UINT msg, WPARAM wp, LPARAM lp, bool& handled) -> LRESULT {
    if (msg == KPM_QUERYCOLORS && HIWORD(static_cast<DWORD>(lp)) == KPK_COMMANDBUTTON) {
      KpSetButtonBitmap(static_cast<HWND>(wp), bmp);
      return 0;
    }
    if (msg == WM_DRAWITEM) {
      ++drawn;
      return KpDrawItem(h, msg, wp, reinterpret_cast<const DRAWITEMSTRUCT*>(lp));
    }
    handled = false;
    return 0;
  });
  HWND b = make("KPCommandButton21", "", BS_OWNERDRAW, 10, 10, 20, 20, 32760);
  InvalidateRect(b, nullptr, TRUE);
  tarn::user::pump_until_idle();
  // The number of paints is not fixed, since both the creation and the invalidation can cause one;
  // at least one has to come through the parent.
  EXPECT_GT(drawn, 0);
  // The 6 x 6 bitmap is centred from 7 to 12, so (10, 10) lies inside it.
  EXPECT_EQ(pixel(b, 10, 10), RGB(0, 255, 0));
  tarn::user::set_handler(parent_, nullptr);
  DestroyWindow(b);
  DeleteObject(bmp);
  DeleteObject(green);
}

TEST_F(CtrlsTest, ComboBoxPassesItsColoursToItsEditChild) {
  HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
  // The parent colours just the combo box kind. Green in the edit child can therefore not come
  // from an answer to a query of the edit kind.
  colour_kinds(parent_, green, {KPK_COMBOBOX});
  HWND combo = make("KPComboBox21", "", CBS_DROPDOWN, 10, 10, 150, 100, 1);
  HWND sys = make("ComboBox", "", CBS_DROPDOWN, 200, 10, 150, 100, 2);
  HWND edit = GetWindow(combo, GW_CHILD), sys_edit = GetWindow(sys, GW_CHILD);
  ASSERT_TRUE(edit);
  InvalidateRect(edit, nullptr, TRUE);
  InvalidateRect(sys_edit, nullptr, TRUE);
  tarn::user::pump_until_idle();
  RECT r;
  GetClientRect(edit, &r);
  // The sample is taken near the right edge at half height; the edit is empty, so this is
  // background.
  EXPECT_EQ(pixel(edit, r.right - 2, r.bottom / 2), RGB(0, 255, 0));
  EXPECT_NE(pixel(sys_edit, r.right - 2, r.bottom / 2), RGB(0, 255, 0));
  tarn::user::set_handler(parent_, nullptr);
  DestroyWindow(combo);
  DeleteObject(green);
}
