// PrintDlg over the printers of WIN.INI: the Print dialog's range, copies
// and quality, the Print Setup dialog's printer, orientation and paper, and
// the DEVMODE, DEVNAMES and device context that come back.
#include "tests/platform/commdlg/commdlg_fixture.h"

#include "platform/kernel/bytes.h"
#include "platform/kernel/profile.h"
#include "platform/printer/printer.h"

#include <cstring>

namespace {

// Queues user steps with click, fill, key, pick and check, then calls PrintDlg, because the call
// returns once the dialog has closed and nothing can be typed in afterwards. A fixture record pd
// is filled by request(), changed by the test and then read back through the block readers.
// Handles that come back in pd belong to the test and are released in TearDown. Message boxes
// raised on the way are gathered in boxes, and failures are told apart with CommDlgExtendedError.
struct Names {
  std::string driver, device, port;
  WORD flags = 0;
};

// The block starts with four words: the offsets of the driver, device and port strings from the
// start of the block, then the flags. The strings are copied into std::string before the unlock,
// so the result outlives the block.
Names names_of(HGLOBAL h) {
  Names n;
  const BYTE* p = static_cast<const BYTE*>(GlobalLock(h));
  n.driver = reinterpret_cast<const char*>(p + tarn::get16(p));
  n.device = reinterpret_cast<const char*>(p + tarn::get16(p + 2));
  n.port = reinterpret_cast<const char*>(p + tarn::get16(p + 4));
  n.flags = tarn::get16(p + 6);
  GlobalUnlock(h);
  return n;
}

// Reads one signed 16-bit field of a DEVMODE by its byte offset. The tests use 44 for the
// orientation, 46 for the paper, 54 for the copies and 58 for the print quality.
int mode_short(HGLOBAL h, size_t offset) {
  const BYTE* p = static_cast<const BYTE*>(GlobalLock(h));
  int v = static_cast<SHORT>(tarn::get16(p + offset));
  GlobalUnlock(h);
  return v;
}

class PrintDialogTest : public CommDlgTest {
 protected:
  void SetUp() override {
    CommDlgTest::SetUp();
    tarn::printer::RegisterPrinters();
    // A second printer whose driver is not installed.
    WriteProfileString("devices", "Office Laser", "NOSUCHDRV,LPT1:");
  }
  void TearDown() override {
    // Tests that fail or cancel leave some handles zero, so each is checked before it is released.
    if (pd.hDC) DeleteDC(pd.hDC);
    if (pd.hDevMode) GlobalFree(pd.hDevMode);
    if (pd.hDevNames) GlobalFree(pd.hDevNames);
    CommDlgTest::TearDown();
  }
  // Zeroes pd without freeing anything, so blocks still held there must be released before a
  // second call. The pages allowed are 1 to 9 and the range offered is 2 to 3; the tests build
  // their valid and invalid input around these numbers.
  void request(DWORD flags) {
    pd = PRINTDLG{};
    pd.lStructSize = sizeof pd;
    pd.hwndOwner = owner_;
    pd.Flags = flags;
    pd.nMinPage = 1;
    pd.nMaxPage = 9;
    pd.nFromPage = 2;
    pd.nToPage = 3;
    pd.nCopies = 1;
  }
  // The step runs later, so it keeps the text pointer and not a copy; callers pass literals.
  // CB_SELECTSTRING matches by prefix from the top of the list, which lets "A4" find a longer
  // entry. Selecting by message sends no CBN_SELCHANGE, so it is sent by hand, with the control in
  // the low word of lParam and the code in the high word.
  void pick(int id, const char* text) {
    then([id, text](HWND dlg) {
      SendDlgItemMessage(dlg, id, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
      SendMessage(dlg, WM_COMMAND, id, MAKELPARAM(GetDlgItem(dlg, id), CBN_SELCHANGE));
    });
  }
  PRINTDLG pd{};
};

TEST_F(PrintDialogTest, PrintDialogGivesRangeCopiesCollatingAndTheDevice) {
  request(PD_RETURNDC | PD_NOSELECTION);
  check([](HWND dlg) {
    EXPECT_EQ(text_of(dlg, stc1), "Default Printer (Tarnwick PDF on PDF:)");
    EXPECT_EQ(text_of(dlg, cmb1), "150 dpi");
    EXPECT_EQ(IsDlgButtonChecked(dlg, rad1), 1u);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dlg, rad2)));
    EXPECT_EQ(text_of(dlg, edt1), "2");
  });
  fill(edt1, "4");  // typing a page asks for pages
  fill(edt2, "6");
  fill(edt3, "3");
  click(chx2);
  key(VK_RETURN);
  ASSERT_TRUE(PrintDlg(&pd));
  EXPECT_TRUE(pd.Flags & PD_PAGENUMS);
  EXPECT_TRUE(pd.Flags & PD_COLLATE);
  EXPECT_FALSE(pd.Flags & PD_PRINTTOFILE);
  EXPECT_EQ(pd.nFromPage, 4u);
  EXPECT_EQ(pd.nToPage, 6u);
  EXPECT_EQ(pd.nCopies, 3u);
  Names n = names_of(pd.hDevNames);
  EXPECT_EQ(n.driver, "TARNPDF");
  EXPECT_EQ(n.device, "Tarnwick PDF");
  EXPECT_EQ(n.port, "PDF:");
  EXPECT_EQ(n.flags, DN_DEFAULTPRN);
  // A DEVMODE begins with the device name, so the locked block can be read as a string.
  const char* dev = static_cast<const char*>(GlobalLock(pd.hDevMode));
  EXPECT_STREQ(dev, "Tarnwick PDF");
  GlobalUnlock(pd.hDevMode);
  ASSERT_NE(pd.hDC, 0);
  EXPECT_EQ(GetDeviceCaps(pd.hDC, LOGPIXELSY), 150);
}

TEST_F(PrintDialogTest, PageRangeAndCopiesAreChecked) {
  request(PD_USEDEVMODECOPIES);
  // Each pair breaks the range 1 to 9 in its own way: 0 is below it, 5 to 2 runs backwards, 10 is
  // above it and x is no number. Every Enter here is refused with a message box and leaves the
  // dialog open for the next pair.
  for (auto [from, to] : {std::pair{"0", "3"}, std::pair{"5", "2"}, std::pair{"2", "10"}, std::pair{"x", "3"}}) {
    fill(edt1, from);
    fill(edt2, to);
    key(VK_RETURN);
  }
  // 2 to 9 is valid and touches the upper limit, so this Enter gets as far as the copies. 120 is
  // refused there and gives the fifth box; the next Enter, with 5 copies, closes the dialog.
  fill(edt1, "2");
  fill(edt2, "9");
  fill(edt3, "120");
  key(VK_RETURN);
  fill(edt3, "5");
  pick(cmb1, "300 dpi");
  key(VK_RETURN);
  ASSERT_TRUE(PrintDlg(&pd));
  ASSERT_EQ(boxes.size(), 5u);
  for (size_t i = 0; i < 4; ++i) EXPECT_NE(boxes[i].find("page range is not valid"), std::string::npos) << boxes[i];
  EXPECT_NE(boxes[4].find("between 1 and 99"), std::string::npos) << boxes[4];
  EXPECT_EQ(pd.nFromPage, 2u);
  EXPECT_EQ(pd.nToPage, 9u);
  EXPECT_EQ(pd.nCopies, 1u) << "the copies went into the device mode";
  EXPECT_EQ(mode_short(pd.hDevMode, 54), 5);
  EXPECT_EQ(mode_short(pd.hDevMode, 58), 300);
}

TEST_F(PrintDialogTest, SetupFromThePrintDialogChangesOrientationAndPaper) {
  request(0);
  // Opens the Print Setup dialog on top of the Print dialog. The steps that follow act on the
  // Setup dialog until its Enter, and a second Enter then closes the Print dialog.
  click(psh1);
  check([](HWND dlg) {
    char caption[32];
    GetWindowText(dlg, caption, sizeof caption);
    EXPECT_STREQ(caption, "Print Setup");
    EXPECT_EQ(IsDlgButtonChecked(dlg, rad3), 1u) << "the default printer";
    EXPECT_EQ(list_items(dlg, cmb1, true),
              (std::vector<std::string>{"Tarnwick PDF on PDF:", "Office Laser on LPT1:"}));
    // rfind with position 0 tests for a prefix, so whatever follows the paper's name in the entry
    // does not matter.
    EXPECT_EQ(text_of(dlg, cmb2).rfind("Letter", 0), 0u);
  });
  click(rad2);
  pick(cmb2, "A4");
  key(VK_RETURN);
  check([](HWND dlg) {
    char caption[32];
    GetWindowText(dlg, caption, sizeof caption);
    EXPECT_STREQ(caption, "Print") << "back in the Print dialog";
  });
  key(VK_RETURN);
  ASSERT_TRUE(PrintDlg(&pd));
  EXPECT_EQ(mode_short(pd.hDevMode, 44), DMORIENT_LANDSCAPE);
  EXPECT_EQ(mode_short(pd.hDevMode, 46), DMPAPER_A4);

  // The blocks handed back start the next dialog where this one ended.
  pd.Flags = PD_PRINTSETUP;
  check([](HWND dlg) {
    EXPECT_EQ(IsDlgButtonChecked(dlg, rad2), 1u);
    EXPECT_EQ(text_of(dlg, cmb2).rfind("A4", 0), 0u);
  });
  // Just the orientation is changed here. The paper must still be A4 afterwards, which shows that
  // the old device mode was carried over and not built anew.
  click(rad1);
  key(VK_RETURN);
  ASSERT_TRUE(PrintDlg(&pd));
  EXPECT_EQ(mode_short(pd.hDevMode, 44), DMORIENT_PORTRAIT);
  EXPECT_EQ(mode_short(pd.hDevMode, 46), DMPAPER_A4);
}

TEST_F(PrintDialogTest, PrinterWithoutADriverCannotBeChosenAndCancelChangesNothing) {
  request(PD_PRINTSETUP);
  // Choosing the printer whose driver is missing raises one message box, and the paper list keeps
  // the entries of the printer chosen before.
  pick(cmb1, "Office Laser on LPT1:");
  check([](HWND dlg) { EXPECT_EQ(text_of(dlg, cmb2).rfind("Letter", 0), 0u) << "the papers are still the PDF printer's"; });
  key(VK_ESCAPE);
  EXPECT_FALSE(PrintDlg(&pd));
  // A cancelled dialog also returns FALSE; an extended error of 0 is what tells it from a failure.
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  EXPECT_EQ(pd.hDevMode, 0);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("cannot be loaded"), std::string::npos);
}

TEST_F(PrintDialogTest, ReturnDefaultNeedsNoDialog) {
  request(PD_RETURNDEFAULT | PD_RETURNIC);
  // This step must never run: it would fail the test if a dialog came up.
  check([](HWND) { ADD_FAILURE() << "no dialog"; });
  ASSERT_TRUE(PrintDlg(&pd));
  EXPECT_EQ(names_of(pd.hDevNames).device, "Tarnwick PDF");
  EXPECT_NE(pd.hDC, 0);
  // Blocks given with it, or no default printer, are errors.
  PRINTDLG again = pd;
  // The copy carries the block handles of pd, which makes them the blocks given with the request.
  // They still belong to pd, and TearDown frees them through it once.
  again.Flags = PD_RETURNDEFAULT;
  EXPECT_FALSE(PrintDlg(&again));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(PDERR_RETDEFFAILURE));
  // A null value deletes the key, so WIN.INI names no default printer. The new record has no
  // blocks, which keeps this error apart from the one above.
  WriteProfileString("windows", "device", nullptr);
  PRINTDLG none{};
  none.lStructSize = sizeof none;
  none.Flags = PD_RETURNDEFAULT;
  EXPECT_FALSE(PrintDlg(&none));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(PDERR_NODEFAULTPRN));
  tarn::user::set_idle_hook(nullptr);
}

struct PrintHookLog {
  LPARAM print_init = 0, setup_init = 0;
};
// The hooks are plain callbacks with no argument for a test's own data, so they reach the log
// through this pointer. It must be set before PrintDlg and is good just as long as the test's
// local log.
PrintHookLog* g_print = nullptr;
// WM_INITDIALOG brings the address of the caller's PRINTDLG in lParam. Returning 0 for the other
// messages leaves them to the dialog's own handling.
UINT CALLBACK print_hook(HWND, UINT msg, WPARAM, LPARAM lp) {
  if (msg == WM_INITDIALOG) g_print->print_init = lp;
  return msg == WM_INITDIALOG;
}
UINT CALLBACK setup_hook(HWND, UINT msg, WPARAM, LPARAM lp) {
  if (msg == WM_INITDIALOG) g_print->setup_init = lp;
  return msg == WM_INITDIALOG;
}

TEST_F(PrintDialogTest, EachDialogHasItsOwnHook) {
  PrintHookLog log;
  g_print = &log;
  request(PD_ENABLEPRINTHOOK | PD_ENABLESETUPHOOK);
  pd.lpfnPrintHook = print_hook;
  pd.lpfnSetupHook = setup_hook;
  click(psh1);
  // The first Escape closes the Setup dialog, the second the Print dialog.
  key(VK_ESCAPE);
  key(VK_ESCAPE);
  EXPECT_FALSE(PrintDlg(&pd));
  EXPECT_EQ(log.print_init, reinterpret_cast<LPARAM>(&pd));
  EXPECT_EQ(log.setup_init, reinterpret_cast<LPARAM>(&pd));
}

TEST_F(PrintDialogTest, BadRecordsAnswerTheirErrorCodes) {
  struct Case {
    const char* what;
    std::function<void(PRINTDLG&)> spoil;
    DWORD error;
  };
  // Builds a 64-byte names block: the driver at 8 fills bytes 8 to 15 with its terminator, and the
  // device string goes to 16. The port offset reuses the driver's string. device_offset changes
  // just the stored offset, so 200 points past the block while the string itself stays at 16.
  auto names_block = [](const char* device, WORD device_offset) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 64);
    BYTE* p = static_cast<BYTE*>(GlobalLock(h));
    tarn::put16(p, 8);
    strcpy(reinterpret_cast<char*>(p + 8), "TARNPDF");
    tarn::put16(p + 2, device_offset);
    strcpy(reinterpret_cast<char*>(p + 16), device);
    tarn::put16(p + 4, 8);
    GlobalUnlock(h);
    return h;
  };
  // The case without printers has to stay last: it deletes the whole devices section, and
  // request() does not put it back for a case after it.
  const Case cases[] = {
      {"wrong size", [](PRINTDLG& p) { p.lStructSize = 20; }, CDERR_STRUCTSIZE},
      {"hook flag without a hook", [](PRINTDLG& p) { p.Flags |= PD_ENABLESETUPHOOK; }, CDERR_NOHOOK},
      {"print template not found",
       [](PRINTDLG& p) {
         p.Flags |= PD_ENABLEPRINTTEMPLATE;
         p.hInstance = tarn::ProgramInstance();
         p.lpPrintTemplateName = "NOSUCHDLG";
       },
       CDERR_FINDRESFAILURE},
      {"pages the wrong way round", [](PRINTDLG& p) { p.nMinPage = 5, p.nMaxPage = 2; }, PDERR_INITFAILURE},
      {"names an unknown printer", [&](PRINTDLG& p) { p.hDevNames = names_block("Gone Printer", 16); },
       PDERR_PRINTERNOTFOUND},
      {"names outside the block", [&](PRINTDLG& p) { p.hDevNames = names_block("Tarnwick PDF", 200); },
       PDERR_INITFAILURE},
      {"no printers at all", [](PRINTDLG&) { WriteProfileString("devices", nullptr, nullptr); }, PDERR_NODEVICES},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    request(0);
    c.spoil(pd);
    EXPECT_FALSE(PrintDlg(&pd));
    EXPECT_EQ(CommDlgExtendedError(), c.error);
    // The names block was made by the case and has to be freed before the next request() zeroes
    // the handle.
    if (pd.hDevNames) GlobalFree(pd.hDevNames), pd.hDevNames = 0;
  }
}

}  // namespace
