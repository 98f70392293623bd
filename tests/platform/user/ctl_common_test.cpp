/*
 * Checks what the standard control classes have in common: a table of classes and styles goes
 * through the same colour and font steps, and the registered classes are queried and superclassed.
 * Each control is destroyed before the next row.
 */
#include "ctl_fixture.h"

#include <cstring>

using namespace tarn::user;

namespace {

using ControlsTest = ControlTest;

TEST_F(ControlsTest, EveryClassAsksItsParentForColoursAndKeepsItsFont) {
  struct Case {
    const char* cls;
    DWORD style;
    int ctlcolor;
  };
  const Case cases[] = {
      {"Button", BS_PUSHBUTTON, CTLCOLOR_BTN},      {"Button", BS_CHECKBOX, CTLCOLOR_BTN},
      {"Static", SS_LEFT, CTLCOLOR_STATIC},         {"Edit", ES_AUTOHSCROLL, CTLCOLOR_EDIT},
      {"Edit", ES_MULTILINE, CTLCOLOR_EDIT},        {"ListBox", 0, CTLCOLOR_LISTBOX},
      {"ComboBox", CBS_SIMPLE, CTLCOLOR_LISTBOX},   {"ComboBox", CBS_DROPDOWNLIST, CTLCOLOR_EDIT},
      {"ScrollBar", SBS_HORZ, CTLCOLOR_SCROLLBAR},
  };
  HFONT font = static_cast<HFONT>(GetStockObject(ANSI_VAR_FONT));
  for (const Case& c : cases) {
    // Cleared on each pass, so a colour request from the previous control cannot count for this
    // one.
    clear_recorded();
    HWND h = make(c.cls, "text", c.style, 10, 10, 150, 60);
    ASSERT_NE(h, 0) << c.cls;
    bool asked = false;
    // WM_CTLCOLOR carries the kind of control in the high word of lp. A simple combo box is
    // expected to ask as a list box, a drop-down list as an edit.
    for (auto& r : recorded())
      if (r.hwnd == parent_ && r.msg == WM_CTLCOLOR && HIWORD(static_cast<DWORD>(r.lp)) == c.ctlcolor) asked = true;
    EXPECT_TRUE(asked) << c.cls << " style " << c.style;
    EXPECT_EQ(SendMessage(h, WM_GETFONT, 0, 0), 0) << c.cls;
    SendMessage(h, WM_SETFONT, font, TRUE);
    // A scroll bar shows no text and keeps no font.
    bool keeps = strcmp(c.cls, "ScrollBar") != 0;
    EXPECT_EQ(SendMessage(h, WM_GETFONT, 0, 0), keeps ? font : 0) << c.cls;
    pump_until_idle();
    DestroyWindow(h);
  }
}

TEST_F(ControlsTest, ClassesExistOnceAndMayBeSuperclassed) {
  RegisterStandardControls();  // again: nothing changes
  for (const char* cls : {"Button", "Static", "Edit", "ListBox", "ComboBox", "ComboLBox", "ScrollBar"}) {
    WNDCLASS wc{};
    EXPECT_TRUE(GetClassInfo(0, cls, &wc)) << cls;
    EXPECT_NE(wc.lpfnWndProc, nullptr) << cls;
  }
  WNDCLASS wc{};
  ASSERT_TRUE(GetClassInfo(0, "Edit", &wc));
  wc.lpszClassName = "MyField";
  wc.style &= ~CS_GLOBALCLASS;
  // Room for one long. The text read at the end shows that writing it leaves the edit's own state
  // intact.
  wc.cbWndExtra += 4;
  ASSERT_TRUE(RegisterClass(&wc));
  HWND f = make("MyField", "abc", ES_AUTOHSCROLL, 10, 10, 100, 24);
  SetWindowLong(f, 0, 0x01020304);
  EXPECT_EQ(GetWindowLong(f, 0), 0x01020304) << "the superclass's own bytes";
  char buf[8];
  GetWindowText(f, buf, sizeof buf);
  EXPECT_STREQ(buf, "abc");
}

}  // namespace
