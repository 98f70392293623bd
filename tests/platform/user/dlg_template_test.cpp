/*
 * Creates dialogs from templates built in memory and checks the result: sizes worked out from
 * dialog units and fonts, failure for templates that are cut short or name an unknown class, and
 * the functions that read and write item texts, numbers and check marks. Positions are compared
 * with values computed from GetDialogBaseUnits or the font's own metrics, so no pixel size is
 * written into the tests. The failure cases also look for leftovers, such as a half-made window or
 * an owner left disabled.
 */
#include "dlg_fixture.h"

#include "platform/kernel/global_memory.h"

using namespace tarn::user;

namespace {

// Accepts the initial focus and leaves every other message to the default handling.
BOOL plain_proc(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG; }

HFONT g_font_seen = 0;
BOOL font_proc(HWND, UINT msg, WPARAM wp, LPARAM) {
  // The handle is only noted; the procedure still answers FALSE, so the font message is processed
  // as usual.
  if (msg == WM_SETFONT) g_font_seen = static_cast<HFONT>(wp);
  return msg == WM_INITDIALOG;
}

TEST_F(DialogTest, TemplatesPlaceControlsInDialogUnitsOfTheirFont) {
  TemplateBuilder plain(WS_POPUP | WS_VISIBLE, 10, 20, 100, 50, "plain");
  plain.item(kButton, "OK", IDOK, BS_PUSHBUTTON, 8, 16, 40, 14);
  TemplateBuilder with_font(WS_POPUP | WS_VISIBLE, 10, 20, 100, 50, "font", "Helv", 8);
  with_font.item(kButton, "OK", IDOK, BS_PUSHBUTTON, 8, 16, 40, 14);

  DWORD units = GetDialogBaseUnits();
  int bx = LOWORD(units), by = HIWORD(units);
  ASSERT_GT(bx, 0);
  ASSERT_GT(by, 0);

  HWND d1 = CreateDialogIndirect(0, plain.data(), 0, plain_proc);
  ASSERT_NE(d1, 0);
  RECT client;
  GetClientRect(d1, &client);
  // A horizontal dialog unit is a quarter of the base width and a vertical one an eighth of the
  // base height. With a base of 8 by 16, say, 100 by 50 units give 200 by 100 pixels.
  EXPECT_EQ(client.right, 100 * bx / 4);
  EXPECT_EQ(client.bottom, 50 * by / 8);
  RECT wr;
  GetWindowRect(d1, &wr);
  POINT origin{0, 0};
  ClientToScreen(d1, &origin);
  EXPECT_EQ(origin.x, 10 * bx / 4) << "the template places the client area";
  EXPECT_EQ(origin.y, 20 * by / 8);
  HWND ok = GetDlgItem(d1, IDOK);
  RECT br;
  GetWindowRect(ok, &br);
  // The button's place as a rectangle in dialog units: 8 + 40 = 48 and 16 + 14 = 30.
  RECT mapped{8, 16, 48, 30};
  MapDialogRect(d1, &mapped);
  EXPECT_EQ(br.left - origin.x, mapped.left);
  EXPECT_EQ(br.top - origin.y, mapped.top);
  EXPECT_EQ(br.right - br.left, mapped.right - mapped.left);
  EXPECT_EQ(SendMessage(d1, WM_GETFONT, 0, 0), 0) << "no font: the system font";

  g_font_seen = 0;
  HWND d2 = CreateDialogIndirect(0, with_font.data(), 0, font_proc);
  ASSERT_NE(d2, 0);
  EXPECT_NE(g_font_seen, 0) << "the dialog procedure hears WM_SETFONT";
  EXPECT_EQ(SendMessage(GetDlgItem(d2, IDOK), WM_GETFONT, 0, 0), static_cast<LRESULT>(g_font_seen));
  // Four by eight units are exactly one character cell, so the mapped corner must equal the font's
  // average width and height with no rounding.
  RECT r2{0, 0, 4, 8};
  MapDialogRect(d2, &r2);
  HDC dc = GetDC(0);
  HGDIOBJ old = SelectObject(dc, g_font_seen);
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  // The old font goes back into the DC before the DC is released.
  SelectObject(dc, old);
  ReleaseDC(0, dc);
  EXPECT_EQ(r2.right, tm.tmAveCharWidth);
  EXPECT_EQ(r2.bottom, tm.tmHeight);
  DestroyWindow(d1);
  DestroyWindow(d2);
}

TEST_F(DialogTest, TemplatesThatCannotBeMadeFailWithoutLeftovers) {
  // A control class nobody registered fails the whole dialog.
  TemplateBuilder unknown(WS_POPUP | WS_VISIBLE, 0, 0, 100, 50, "unknown");
  unknown.item("NoSuchClass", "", 5, 0, 0, 0, 10, 10);
  EXPECT_EQ(CreateDialogIndirect(0, unknown.data(), parent_, plain_proc), 0);
  // The dialog window may exist before its controls are made, so this checks that the failure took
  // it down again.
  EXPECT_EQ(FindWindow(MAKEINTRESOURCE(DIALOG_CLASS_ATOM), "unknown"), 0);

  // Cut short anywhere, a template in global memory gives no dialog, and
  // the owner is left enabled.
  TemplateBuilder t(WS_POPUP, 0, 0, 100, 50, "cut", "Helv", 8);
  t.item(kButton, "OK", IDOK, BS_PUSHBUTTON, 8, 16, 40, 14);
  // Steps of 3 put the cut in many different fields. The loop stops short of the full size, so
  // every prefix tried is incomplete.
  for (size_t n = 0; n < t.bytes().size(); n += 3) {
    // At least one byte is asked for, so that the empty prefix still gets a block to lock.
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(n ? n : 1));
    BYTE* p = static_cast<BYTE*>(GlobalLock(h));
    std::copy(t.data(), t.data() + n, p);
    GlobalUnlock(h);
    DialogTemplate parsed;
    EXPECT_FALSE(parse_dialog_template(t.data(), n, parsed)) << n;
    // The allocator may round the size up, and then the block no longer ends where the cut is; the
    // modal call is made only when the sizes agree. The direct parse above covers each length
    // regardless.
    if (GlobalSize(h) == n) {
      EXPECT_EQ(DialogBoxIndirect(0, h, parent_, plain_proc), -1) << n;
    }
    GlobalFree(h);
  }
  EXPECT_TRUE(IsWindowEnabled(parent_));

  // A program's own class that runs DefDlgProc is a dialog too; the
  // system's dialog class is there to copy from before any dialog is made.
  WNDCLASS sys{};
  ASSERT_TRUE(GetClassInfo(0, MAKEINTRESOURCE(DIALOG_CLASS_ATOM), &sys));
  EXPECT_EQ(sys.lpfnWndProc, DefDlgProc);
  EXPECT_EQ(sys.cbWndExtra, DLGWINDOWEXTRA);
  WNDCLASS wc{};
  wc.lpfnWndProc = DefDlgProc;
  // DefDlgProc keeps its dialog data in these extra window bytes, so a class that uses it must
  // reserve them.
  wc.cbWndExtra = DLGWINDOWEXTRA;
  wc.lpszClassName = "MyDialog";
  ASSERT_TRUE(RegisterClass(&wc));
  TemplateBuilder own(WS_POPUP | WS_VISIBLE, 0, 0, 100, 50, "own", nullptr, 8, "MyDialog");
  own.item(kButton, "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 8, 16, 40, 14);
  HWND d = CreateDialogIndirect(0, own.data(), 0, plain_proc);
  ASSERT_NE(d, 0);
  char cls[32];
  GetClassName(d, cls, sizeof cls);
  EXPECT_STREQ(cls, "MyDialog");
  EXPECT_EQ(SendMessage(d, DM_GETDEFID, 0, 0), MAKELONG(IDOK, DC_HASDEFID));
  DestroyWindow(d);
}

TEST_F(DialogTest, ItemTextsNumbersAndChecks) {
  TemplateBuilder t(WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, "items");
  t.item(kStatic, "", 10, SS_LEFT, 0, 0, 100, 10)
      .item(kButton, "a", 11, BS_AUTORADIOBUTTON | WS_GROUP, 0, 10, 50, 10)
      .item(kButton, "b", 12, BS_AUTORADIOBUTTON, 0, 20, 50, 10)
      .item(kButton, "c", 13, BS_AUTORADIOBUTTON, 0, 30, 50, 10)
      .item(kButton, "box", 14, BS_CHECKBOX, 0, 40, 50, 10);
  HWND d = CreateDialogIndirect(0, t.data(), 0, plain_proc);
  ASSERT_NE(d, 0);

  struct IntCase {
    const char* text;
    BOOL is_signed;
    UINT value;
    BOOL ok;
  };
  const IntCase cases[] = {
      {"123", FALSE, 123, TRUE},     {"  77  ", FALSE, 77, TRUE},   {"-5", TRUE, static_cast<UINT>(-5) & 0xFFFF, TRUE},
      {"-5", FALSE, 0, FALSE},       {"65535", FALSE, 65535, TRUE}, {"65536", FALSE, 0, FALSE},
      {"32768", TRUE, 0, FALSE},     {"-32768", TRUE, 0x8000, TRUE}, {"12a", FALSE, 0, FALSE},
      {"", FALSE, 0, FALSE},         {"99999999999", FALSE, 0, FALSE},
  };
  // Values have 16 bits: 65535 fits unsigned but 65536 does not, and signed numbers run from
  // -32768 to 32767. A negative result comes back as its low word, so -5 is 65531. Text that fails
  // gives 0, and only the flag tells it from a real zero.
  for (const IntCase& c : cases) {
    SetDlgItemText(d, 10, c.text);
    // 2 is neither TRUE nor FALSE, so a call that does not write the flag is noticed.
    BOOL ok = 2;
    EXPECT_EQ(GetDlgItemInt(d, 10, &ok, c.is_signed), c.value) << c.text;
    EXPECT_EQ(ok, c.ok) << c.text;
  }
  SetDlgItemInt(d, 10, static_cast<UINT>(-12), TRUE);
  char buf[16];
  EXPECT_EQ(GetDlgItemText(d, 10, buf, sizeof buf), 3);
  EXPECT_STREQ(buf, "-12");
  // Read as a signed 16-bit number 65000 would be -536, so this shows that FALSE selects the
  // unsigned form.
  SetDlgItemInt(d, 10, 65000, FALSE);
  GetDlgItemText(d, 10, buf, sizeof buf);
  EXPECT_STREQ(buf, "65000");
  // There is no item 99. The buffer still holds "65000" from before, so the check below shows that
  // it is emptied.
  EXPECT_EQ(GetDlgItemText(d, 99, buf, sizeof buf), 0);
  EXPECT_STREQ(buf, "");

  CheckRadioButton(d, 11, 13, 12);
  EXPECT_EQ(IsDlgButtonChecked(d, 11), 0u);
  EXPECT_EQ(IsDlgButtonChecked(d, 12), 1u);
  // The first two ids bound the group and the third is the one to check; moving the mark to 13
  // must clear 12.
  CheckRadioButton(d, 11, 13, 13);
  EXPECT_EQ(IsDlgButtonChecked(d, 12), 0u);
  EXPECT_EQ(IsDlgButtonChecked(d, 13), 1u);
  CheckDlgButton(d, 14, 1);
  EXPECT_EQ(IsDlgButtonChecked(d, 14), 1u);
  EXPECT_EQ(SendDlgItemMessage(d, 14, BM_GETCHECK, 0, 0), 1);
  EXPECT_EQ(SendDlgItemMessage(d, 99, BM_GETCHECK, 0, 0), 0);
  DestroyWindow(d);
}

}  // namespace
