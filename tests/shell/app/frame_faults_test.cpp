// The frame as a user meets it: a failed open keeps the application, the
// title names its file once, and the frame's client shows scroll bars
// only when a view reaches outside it.
#include "app_fixture.h"

#include "shell/frame/frame_services.h"

#include <cstring>

#include "model/item_nav.h"
#include "platform/display/display.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/module.h"
#include "model/outline_header.h"
#include "platform/kernel/bytes.h"
#include "shell/app/file_open.h"
#include "shell/views/view_icon.h"
#include "shell/views/view_state.h"

namespace {

using apptest::AppTest;

std::string Title() {
  char title[260] = "";
  GetWindowText(hwndOutlineFrame, title, sizeof title);
  return title;
}

TEST_F(AppTest, AFailedOpenLeavesTheApplicationAsItWas) {
  ASSERT_TRUE(Start("sample.apt"));
  WORD before = OutlApplicationIndex();
  HITEM app = tarn::get32(OutlHeaderOf(before) + ohdr::ApplicationItem);
  std::string title = Title();
  std::ofstream(Path("notes.txt")) << "not an application\r\n";
  std::ofstream(Path("empty.app"));
  for (const char* name : {"notes.txt", "empty.app"}) {
    SCOPED_TRACE(name);
    boxes.clear();
    EXPECT_EQ(0, OedFileOpen(Path(name).c_str(), FALSE, FALSE));
    EXPECT_FALSE(boxes.empty()) << "the failure is reported";
    EXPECT_EQ(before, OutlApplicationIndex());
    EXPECT_EQ(app, tarn::get32(OutlHeaderOf(before) + ohdr::ApplicationItem));
    EXPECT_EQ(title, Title());
    EXPECT_TRUE(hwndMainView && IsWindow(hwndMainView)) << "its views are back";
  }
}

TEST_F(AppTest, TheTitleNamesTheFileInOneStyle) {
  std::filesystem::create_directory(Path("Long Folder Name"));
  std::filesystem::copy_file(Path("sample.apt"), Path("Long Folder Name/sample.apt"));
  const std::string native = dir + "/Long Folder Name/sample.apt";
  std::string dos = "c:" + native;  // the file dialogs' form: C: is the root
  for (char& c : dos)
    if (c == '/') c = '\\';
  const std::string mixed = "C:" + dir + "\\Long Folder Name/sample.apt";
  ASSERT_TRUE(Start("\"" + native + "\""));
  for (const std::string& name : {native, dos, mixed, std::string("Long Folder Name/sample.apt")}) {
    SCOPED_TRACE(name);
    ASSERT_EQ(1, OedFileOpen(name.c_str(), FALSE, FALSE));
    EXPECT_EQ("Tarnwick - " + native, Title());
  }
}

TEST_F(AppTest, TheClientShowsScrollBarsOnlyWhileAViewReachesOutside) {
  ASSERT_TRUE(Start("sample.apt"));
  ASSERT_TRUE(hwndMdiClient);
  auto bars = [] { return GetWindowLong(hwndMdiClient, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL); };
  ShowWindow(hwndMainView, SW_RESTORE);
  RECT cr;
  GetClientRect(hwndMdiClient, &cr);
  MoveWindow(hwndMainView, 10, 10, cr.right / 2, cr.bottom / 2, TRUE);
  EXPECT_EQ(0, bars()) << "every view is inside";

  MoveWindow(hwndMainView, cr.right - 40, 10, cr.right / 2, cr.bottom / 2, TRUE);
  ASSERT_TRUE(bars() & WS_HSCROLL);
  EXPECT_FALSE(bars() & WS_VSCROLL);
  // Scrolling to the right end brings the view in, and the bar goes.
  SendMessage(hwndMdiClient, WM_HSCROLL, SB_BOTTOM, 0);
  RECT vr;
  GetWindowRect(hwndMainView, &vr);
  POINT p{vr.right, vr.bottom};
  ScreenToClient(hwndMdiClient, &p);
  GetClientRect(hwndMdiClient, &cr);
  EXPECT_LE(p.x, cr.right);
  EXPECT_EQ(0, bars());
}

}  // namespace

namespace {

// TRUE when the screen at r shows `icon` drawn over the desktop colour.
bool ScreenShowsIcon(const RECT& r, HICON icon) {
  const int cx = GetSystemMetrics(SM_CXICON), cy = GetSystemMetrics(SM_CYICON);
  const tarn::display::Framebuffer& fb = tarn::display::screen().framebuffer();
  auto screen = [&](int x, int y) { return tarn::display::colorref_from_pixel(fb.at(r.left + x, r.top + y)); };
  HDC mem = CreateCompatibleDC(0);
  HBITMAP bmp = CreateBitmap(cx, cy, 1, 32, nullptr);
  HGDIOBJ old = SelectObject(mem, bmp);
  RECT all{0, 0, cx, cy};
  HBRUSH back = CreateSolidBrush(GetSysColor(COLOR_BACKGROUND));
  FillRect(mem, &all, back);
  DrawIcon(mem, 0, 0, icon);
  int differ = 0;
  for (int y = 0; y < cy; ++y)
    for (int x = 0; x < cx; ++x) differ += GetPixel(mem, x, y) != screen(x, y);
  SelectObject(mem, old);
  DeleteObject(bmp);
  DeleteObject(back);
  DeleteDC(mem);
  return differ == 0;
}

TEST_F(AppTest, IconsShowTheirPictureAndOpenToTheStateTheyLeft) {
  ASSERT_TRUE(Start("sample.apt"));
  ASSERT_TRUE(hwndMainView);
  // The icons are looked at on the screen: the sample's form would cover them.
  OedDestroyDesignWindows();
  ShowWindow(hwndMainView, SW_RESTORE);
  ShowWindow(hwndOutlineFrame, SW_RESTORE);
  tarn::user::pump_until_idle();

  // A minimised view shows the icon of what it holds: the application.
  SendMessage(hwndMainView, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  tarn::user::pump_until_idle();
  ASSERT_TRUE(IsIconic(hwndMainView));
  RECT r;
  GetWindowRect(hwndMainView, &r);
  // The main view holds the whole outline: the default icon.
  EXPECT_EQ(26, OedViewIconNumber(hwndMainView));
  ASSERT_TRUE(maiViewIcons[26]);
  EXPECT_TRUE(ScreenShowsIcon(r, maiViewIcons[26]));
  EXPECT_EQ(maiViewIcons[26], static_cast<HICON>(SendMessage(hwndMainView, WM_QUERYDRAGICON, 0, 0)));

  // The minimised frame shows the program's icon and none of its views.
  SendMessage(hwndOutlineFrame, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  tarn::user::pump_until_idle();
  ASSERT_TRUE(IsIconic(hwndOutlineFrame));
  GetWindowRect(hwndOutlineFrame, &r);
  EXPECT_TRUE(ScreenShowsIcon(r, static_cast<HICON>(GetClassWord(hwndOutlineFrame, GCW_HICON))));
  EXPECT_EQ(hwndOutlineFrame, WindowFromPoint(POINT{r.left + 4, r.top + 4}));

  // A double click opens each to the state it left, not maximised.
  for (HWND w : {hwndOutlineFrame, hwndMainView}) {
    SendMessage(w, WM_NCLBUTTONDBLCLK, HTCAPTION, 0);
    tarn::user::pump_until_idle();
    EXPECT_FALSE(IsIconic(w));
    EXPECT_FALSE(IsZoomed(w));
  }
}

}  // namespace
