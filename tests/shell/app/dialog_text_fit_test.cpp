// The labels and buttons of the frame's Find and Change dialogs show their
// whole text in the dialog's font.
#include "app_fixture.h"

#include "platform/gdi/gdi.h"
#include "platform/kernel/strings.h"
#include "shell/find/find.h"

namespace {

using apptest::AppTest;

// The texts of `dialog`'s buttons and labels that are wider than their
// control (mnemonic marks left out).
std::vector<std::string> CutTexts(HWND dialog) {
  std::vector<std::string> cut;
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    char cls[32] = "", text[80] = "";
    GetClassName(c, cls, sizeof cls);
    if (lstrcmpi(cls, "Button") != 0 && lstrcmpi(cls, "Static") != 0) continue;
    GetWindowText(c, text, sizeof text);
    std::string shown;
    for (const char* p = text; *p; ++p)
      if (*p != '&') shown += *p;
    if (shown.empty()) continue;
    HDC dc = GetDC(c);
    HGDIOBJ old = SelectObject(dc, static_cast<HGDIOBJ>(SendMessage(c, WM_GETFONT, 0, 0)));
    int width = LOWORD(GetTextExtent(dc, shown.c_str(), static_cast<int>(shown.size())));
    SelectObject(dc, old);
    ReleaseDC(c, dc);
    RECT r;
    GetClientRect(c, &r);
    // A check box's text starts after its box; a push button's frame
    // takes two pixels on each side.
    LONG style = GetWindowLong(c, GWL_STYLE);
    if (lstrcmpi(cls, "Button") == 0) width += (style & 0x0F) == BS_AUTOCHECKBOX ? r.bottom : 4;
    if (width > r.right) cut.push_back(shown);
  }
  return cut;
}

TEST_F(AppTest, TheFindAndChangeDialogsShowTheirWholeTexts) {
  ASSERT_TRUE(Start("sample.apt"));
  SendMessage(hwndOutlineFrame, WM_COMMAND, 800, 0);
  SendMessage(hwndOutlineFrame, WM_COMMAND, 801, 0);
  ASSERT_NE(HWND(0), hwndFindDialog);
  ASSERT_NE(HWND(0), hwndChangeDialog);
  EXPECT_EQ(std::vector<std::string>{}, CutTexts(hwndFindDialog));
  EXPECT_EQ(std::vector<std::string>{}, CutTexts(hwndChangeDialog));
}

}  // namespace
