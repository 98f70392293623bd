// ChooseFont driven by typed face, style and size texts and the effects;
// screen and printer faces come from the GDI's enumeration.
#include "tests/platform/commdlg/commdlg_fixture.h"

#include "platform/printer/printer.h"

#include <algorithm>

namespace {

// Keeps the record together with the LOGFONT and style buffer it points to, so a request must stay
// where it was built. Both start zeroed, which lets a test see whether the dialog wrote to them.
struct FontRequest {
  CHOOSEFONT cf{};
  LOGFONT lf{};
  char style[LF_FACESIZE] = "";
  FontRequest(HWND owner, DWORD flags) {
    cf.lStructSize = sizeof cf;
    cf.hwndOwner = owner;
    cf.lpLogFont = &lf;
    cf.Flags = flags;
    cf.lpszStyle = style;
  }
};

class FontDialogTest : public CommDlgTest {
 protected:
  // Types into the edit of one of the dialog's simple combo boxes.
  void fill_combo(int id, const std::string& text) {
    then([id](HWND dlg) {
      SetFocus(GetDlgItem(dlg, id));
      // Focus given to a simple combo box passes to its edit, so GetFocus finds that child. The
      // 16-bit EM_SETSEL takes both ends in lParam, and 0 to 0x7FFF covers any text typed here.
      SendMessage(GetFocus(), EM_SETSEL, 0, MAKELPARAM(0, 0x7FFF));
    });
    key(VK_DELETE);
    type(text);
  }
  static void choose_color(HWND dlg, const char* name) {
    // Selecting by message sends no notification, so the change is reported by hand on the next
    // line, as a user's choice would be.
    SendDlgItemMessage(dlg, cmb4, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(name));
    SendMessage(dlg, WM_COMMAND, cmb4, MAKELPARAM(GetDlgItem(dlg, cmb4), CBN_SELCHANGE));
  }
  static int screen_dpi() {
    HDC dc = GetDC(0);
    int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(0, dc);
    return dpi;
  }
};

TEST_F(FontDialogTest, TypedFaceStyleSizeAndEffectsMakeTheLogFont) {
  FontRequest r(owner_, CF_SCREENFONTS | CF_EFFECTS | CF_FORCEFONTEXIST | CF_USESTYLE);
  // Pure blue is in the dialog's colour list, so it appears there as the starting choice.
  r.cf.rgbColors = RGB(0, 0, 255);
  check([](HWND dlg) {
    auto faces = list_items(dlg, cmb1, true);
    EXPECT_NE(std::find(faces.begin(), faces.end(), "Arial"), faces.end());
    EXPECT_NE(std::find(faces.begin(), faces.end(), "System"), faces.end());
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(dlg, chx2)));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dlg, psh3))) << "Apply only with CF_APPLY";
    EXPECT_EQ(text_of(dlg, cmb4), "Blue") << "the starting colour";
  });
  fill_combo(cmb1, "arial");
  fill_combo(cmb2, "bold italic");
  fill_combo(cmb3, "14");
  click(chx2);
  check([](HWND dlg) { choose_color(dlg, "Red"); });
  key(VK_RETURN);
  ASSERT_TRUE(ChooseFont(&r.cf));
  EXPECT_STREQ(r.lf.lfFaceName, "Arial");
  EXPECT_EQ(r.lf.lfWeight, FW_BOLD);
  EXPECT_EQ(r.lf.lfItalic, 1);
  EXPECT_EQ(r.lf.lfUnderline, 1);
  EXPECT_EQ(r.lf.lfStrikeOut, 0);
  // Points become pixels at 72 to the inch, and adding 36 rounds to the nearest. At 96 dpi, 14
  // points give (1344 + 36) / 72 = 19. The minus sign asks for character height rather than cell
  // height.
  EXPECT_EQ(r.lf.lfHeight, -((14 * screen_dpi() + 36) / 72));
  // Counted in tenths of a point, so 14 points are 140.
  EXPECT_EQ(r.cf.iPointSize, 140);
  EXPECT_EQ(r.cf.rgbColors, RGB(255, 0, 0));
  EXPECT_EQ(r.cf.nFontType, static_cast<UINT>(TRUETYPE_FONTTYPE | SCREEN_FONTTYPE | BOLD_FONTTYPE | ITALIC_FONTTYPE));
  EXPECT_STREQ(r.style, "Bold Italic");
}

TEST_F(FontDialogTest, TextsThatMayNotBeTakenKeepTheDialogOpen) {
  struct Case {
    const char* what;
    DWORD flags;
    const char* face;
    const char* size;
    const char* box_part;  // "" when taken
  };
  const Case cases[] = {
      {"unknown face, must exist", CF_FORCEFONTEXIST, "Nosuchface", "10", "no font with that name"},
      {"unknown face may be asked for", 0, "Nosuchface", "10", ""},
      {"size no number", 0, "Arial", "big", "must be a number"},
      {"size out of the limits", CF_LIMITSIZE, "Arial", "14", "between 8 and 12"},
      {"size within the limits", CF_LIMITSIZE, "Arial", "12", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    boxes.clear();
    FontRequest r(owner_, CF_SCREENFONTS | c.flags);
    // The limits are filled in for every case but count only with CF_LIMITSIZE. That is why 14 is
    // refused there, while 12, the upper limit itself, is taken.
    r.cf.nSizeMin = 8;
    r.cf.nSizeMax = 12;
    fill_combo(cmb1, c.face);
    fill_combo(cmb3, c.size);
    key(VK_RETURN);
    bool taken = *c.box_part == 0;
    EXPECT_EQ(ChooseFont(&r.cf), taken);
    if (taken) {
      EXPECT_TRUE(boxes.empty());
      EXPECT_STREQ(r.lf.lfFaceName, c.face);
    } else {
      ASSERT_FALSE(boxes.empty());
      EXPECT_NE(boxes[0].find(c.box_part), std::string::npos) << boxes[0];
      // A refused text leaves the dialog open, so the FALSE comes from a cancel and not from an
      // error.
      EXPECT_EQ(CommDlgExtendedError(), 0u);
    }
  }
}

TEST_F(FontDialogTest, SizesFollowTheFaceAndTheLimits) {
  FontRequest r(owner_, CF_SCREENFONTS | CF_LIMITSIZE);
  r.cf.nSizeMin = 9;
  r.cf.nSizeMax = 14;
  fill_combo(cmb1, "Courier");
  check([this](HWND dlg) {
    // A raster face offers the sizes it has on the screen.
    int dpi = screen_dpi();
    std::vector<std::string> want;
    for (int cell : {13, 16, 20}) {
      // Turns a cell height in pixels into points, rounded. At 96 dpi the cells 13, 16 and 20 give
      // 10, 12 and 15, and 15 falls outside the limits of 9 to 14, so 10 and 12 remain.
      int pts = (cell * 72 + dpi / 2) / dpi;
      if (pts >= 9 && pts <= 14) want.push_back(std::to_string(pts));
    }
    EXPECT_EQ(list_items(dlg, cmb3, true), want);
  });
  fill_combo(cmb1, "Arial");
  check([](HWND dlg) {
    // A scalable face has no sizes of its own, so it offers the usual list cut to the limits,
    // which has no 13.
    EXPECT_EQ(list_items(dlg, cmb3, true), (std::vector<std::string>{"9", "10", "11", "12", "14"}));
  });
  key(VK_ESCAPE);
  EXPECT_FALSE(ChooseFont(&r.cf));
  EXPECT_EQ(CommDlgExtendedError(), 0u);
}

TEST_F(FontDialogTest, StartsFromTheCallersLogFont) {
  FontRequest r(owner_, CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_EFFECTS);
  strcpy(r.lf.lfFaceName, "Times New Roman");
  // The reverse of the dialog's conversion: at 96 dpi, 12 points are 16 pixels, and the dialog
  // must show 12 again.
  r.lf.lfHeight = -(12 * screen_dpi() / 72);
  r.lf.lfItalic = 1;
  r.lf.lfStrikeOut = 1;
  check([](HWND dlg) {
    EXPECT_EQ(text_of(dlg, cmb1), "Times New Roman");
    EXPECT_EQ(text_of(dlg, cmb2), "Italic");
    EXPECT_EQ(text_of(dlg, cmb3), "12");
    EXPECT_EQ(IsDlgButtonChecked(dlg, chx1), 1u);
  });
  key(VK_RETURN);
  ASSERT_TRUE(ChooseFont(&r.cf));
  EXPECT_STREQ(r.lf.lfFaceName, "Times New Roman");
  EXPECT_EQ(r.cf.iPointSize, 120);
  EXPECT_EQ(r.lf.lfItalic, 1);
  EXPECT_EQ(r.lf.lfStrikeOut, 1);
  // The weight went in as 0, meaning unspecified, and comes back as a definite normal weight.
  EXPECT_EQ(r.lf.lfWeight, FW_NORMAL);
}

TEST_F(FontDialogTest, PrinterFacesAreMeasuredOnThePrinter) {
  tarn::printer::RegisterPrinters();
  // An information context is enough, since the dialog only lists and measures fonts. It must
  // outlive both dialogs below, so it is deleted at the end.
  HDC printer = CreateIC("TARNPDF", tarn::printer::kPdfDevice, tarn::printer::kPdfPort, nullptr);
  ASSERT_NE(printer, 0);
  int dpi = GetDeviceCaps(printer, LOGPIXELSY);
  FontRequest r(owner_, CF_PRINTERFONTS);
  r.cf.hDC = printer;
  check([](HWND dlg) {
    auto faces = list_items(dlg, cmb1, true);
    EXPECT_EQ(std::find(faces.begin(), faces.end(), "System"), faces.end()) << "printers have no raster faces";
    EXPECT_NE(std::find(faces.begin(), faces.end(), "Courier New"), faces.end());
  });
  fill_combo(cmb1, "Courier New");
  fill_combo(cmb3, "10");
  key(VK_RETURN);
  ASSERT_TRUE(ChooseFont(&r.cf));
  // Uses the printer's resolution, not the screen's: at 300 dpi, for example, 10 points give (3000
  // + 36) / 72 = 42.
  EXPECT_EQ(r.lf.lfHeight, -((10 * dpi + 36) / 72));
  EXPECT_EQ(r.cf.nFontType & (SCREEN_FONTTYPE | PRINTER_FONTTYPE), static_cast<UINT>(PRINTER_FONTTYPE));

  FontRequest both(owner_, CF_BOTH);
  both.cf.hDC = printer;
  fill_combo(cmb1, "Arial");
  key(VK_RETURN);
  ASSERT_TRUE(ChooseFont(&both.cf));
  // With CF_BOTH, a face found on both devices must carry both type bits.
  EXPECT_EQ(both.cf.nFontType & (SCREEN_FONTTYPE | PRINTER_FONTTYPE), static_cast<UINT>(SCREEN_FONTTYPE | PRINTER_FONTTYPE));
  DeleteDC(printer);
}

std::string g_applied;
UINT CALLBACK apply_hook(HWND dlg, UINT msg, WPARAM wp, LPARAM) {
  if (msg == WM_COMMAND && wp == psh3) {
    LOGFONT lf{};
    // Asks the dialog for its current choice and keeps the face only if the dialog reports
    // success, so texts that cannot be taken leave g_applied as it was.
    if (SendMessage(dlg, WM_CHOOSEFONT_GETLOGFONT, 0, reinterpret_cast<LPARAM>(&lf))) g_applied = lf.lfFaceName;
    return TRUE;
  }
  return 0;
}

TEST_F(FontDialogTest, HookAppliesTheCurrentChoiceWithoutClosing) {
  // g_applied is global, so an earlier value could otherwise satisfy the check.
  g_applied.clear();
  FontRequest r(owner_, CF_SCREENFONTS | CF_APPLY | CF_ENABLEHOOK);
  r.cf.lpfnHook = apply_hook;
  fill_combo(cmb1, "Courier New");
  click(psh3);
  check([](HWND dlg) {
    EXPECT_TRUE(IsWindow(dlg));
    EXPECT_EQ(g_applied, "Courier New");
  });
  // Apply leaves the dialog open, so Escape ends it. The face reached the hook's own LOGFONT, and
  // the caller's must still be empty.
  key(VK_ESCAPE);
  EXPECT_FALSE(ChooseFont(&r.cf));
  EXPECT_EQ(r.lf.lfFaceName[0], 0) << "a cancel leaves the caller's LOGFONT";
}

TEST_F(FontDialogTest, BadRecordsAnswerTheirErrorCodes) {
  struct Case {
    const char* what;
    std::function<void(FontRequest&)> spoil;
    DWORD error;
  };
  const Case cases[] = {
      {"wrong size", [](FontRequest& r) { r.cf.lStructSize = 4; }, CDERR_STRUCTSIZE},
      {"no LOGFONT", [](FontRequest& r) { r.cf.lpLogFont = nullptr; }, CDERR_INITIALIZATION},
      {"no kind of font asked for", [](FontRequest& r) { r.cf.Flags = 0; }, CFERR_NOFONTS},
      {"printer fonts without a printer", [](FontRequest& r) { r.cf.Flags = CF_PRINTERFONTS; }, CFERR_NOFONTS},
      {"limits the wrong way round",
       [](FontRequest& r) {
         r.cf.Flags |= CF_LIMITSIZE;
         r.cf.nSizeMin = 20;
         r.cf.nSizeMax = 10;
       },
       CFERR_MAXLESSTHANMIN},
      {"template not found",
       [](FontRequest& r) {
         r.cf.Flags |= CF_ENABLETEMPLATE;
         r.cf.hInstance = tarn::ProgramInstance();
         r.cf.lpTemplateName = "NOSUCHDLG";
       },
       CDERR_FINDRESFAILURE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FontRequest r(owner_, CF_SCREENFONTS);
    // No input is queued for these cases: each record must be rejected before a dialog opens.
    c.spoil(r);
    EXPECT_FALSE(ChooseFont(&r.cf));
    EXPECT_EQ(CommDlgExtendedError(), c.error);
  }
}

}  // namespace
