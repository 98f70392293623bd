// What the screen shows after the environment changes its layout is what
// a full repaint of every window shows: no scroll bar, frame or label is
// left behind.
#include "app_fixture.h"

#include <functional>

#include "platform/display/display.h"
#include "model/data_records.h"
#include "model/item_find.h"
#include "shell/app/tool_windows.h"
#include "shell/views/view_redraw.h"
#include "shell/views/view_state.h"

namespace {

using apptest::AppTest;

// The pixels are copied out row by row because the framebuffer is a live reference that the next
// repaint changes.
std::vector<uint32_t> Screen() {
  const auto& fb = tarn::display::screen().framebuffer();
  std::vector<uint32_t> px;
  for (int y = 0; y < fb.height(); ++y)
    for (int x = 0; x < fb.width(); ++x) px.push_back(fb.at(x, y));
  return px;
}

// Every top-level window and its children painted afresh, frames too.
void RepaintEverything() {
  // The handles are gathered before anything is marked for painting. The desktop call leaves out
  // RDW_ALLCHILDREN, so each visible top-level window is then marked with its own children.
  std::vector<HWND> tops;
  for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) tops.push_back(w);
  RedrawWindow(GetDesktopWindow(), nullptr, 0, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
  for (HWND w : tops)
    if (IsWindowVisible(w)) RedrawWindow(w, nullptr, 0, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
  // The calls above only mark areas as invalid; the painting happens while the queue is pumped.
  tarn::user::pump_until_idle();
}

TEST_F(AppTest, ChangingTheLayoutLeavesNothingDrawnBehind) {
  ASSERT_TRUE(Start("sample.apt"));
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  // The cases run in this order in one session, so each starts from the layout the one before
  // left: the tool bar switched on by the third stays on for the rest.
  const Case cases[] = {
      {"the status bar off and on", [] {
         SendMessage(hwndOutlineFrame, WM_COMMAND, 817, 0);
         // Pumping between the two commands lets the layout without the bar be painted, so that
         // the way back has something to leave behind.
         tarn::user::pump_until_idle();
         SendMessage(hwndOutlineFrame, WM_COMMAND, 817, 0);
       }},
      {"the tool bar on and off", [] {
         SendMessage(hwndOutlineFrame, WM_COMMAND, 839, 0);
         tarn::user::pump_until_idle();
         SendMessage(hwndOutlineFrame, WM_COMMAND, 839, 0);
       }},
      {"the tool bar on", [] { SendMessage(hwndOutlineFrame, WM_COMMAND, 839, 0); }},
      {"a window dragged over the Options Box and away", [] {
         HWND form = ItemWindow(ItemFindByTypePath(0, 29, 1));
         RECT f, o;
         GetWindowRect(form, &f);
         GetWindowRect(hwndOptionsBox, &o);
         // The press lands in the caption, below the frame's border. The last move returns to this
         // same point, so the window ends where it started.
         POINT grab{f.left + 30, f.top + GetSystemMetrics(SM_CYFRAME) + 6};
         tarn::user::inject_button_down(grab.x, grab.y);
         for (POINT to : {POINT{o.left + 20, o.top + 10}, POINT{o.left - 60, o.top + 80}, grab})
           tarn::user::inject_mouse_move(to.x, to.y);
         tarn::user::inject_button_up(grab.x, grab.y);
       }},
      {"a refused line's box over the outline", [this] {
         HITEM vars = ItemFindByTypePath(0, 29, 1, 118);
         OedSelectItem(vars, 1, 0);
         SendMessage(hwndOutlineFrame, WM_COMMAND, 509, 0);
         tarn::user::pump_until_idle();
         for (char ch : std::string("Pushbutton: pbNo")) {
           tarn::user::inject_key_down(0xE2);
           tarn::user::inject_char(ch);
           tarn::user::inject_key_up(0xE2);
         }
         tarn::user::pump_until_idle();
         // The reply must be set before Enter brings up the box, and is put back to 0 afterwards
         // so that it does not answer a later one.
         answer = IDCANCEL;
         tarn::user::inject_key(VK_RETURN);
         tarn::user::pump_until_idle();
         answer = 0;
         EXPECT_TRUE(HasBox("Unknown item name or not allowed here, save anyway?"));
         tarn::user::inject_key(VK_ESCAPE);
       }},
      {"the status bar on", [] {
         SendMessage(hwndOutlineFrame, WM_COMMAND, 817, 0);
         tarn::user::pump_until_idle();
         // The command is a toggle, so the bar may just have been switched off. If it is hidden
         // now, a second toggle shows it.
         if (!IsWindowVisible(GetDlgItem(hwndOutlineFrame, 2))) SendMessage(hwndOutlineFrame, WM_COMMAND, 817, 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starting from a full repaint means that a difference found below comes from this case and
    // not from an earlier one.
    RepaintEverything();
    LONG bars = GetWindowLong(hwndMdiClient, GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL);
    c.change();
    tarn::user::pump_until_idle();
    std::vector<uint32_t> after = Screen();
    RepaintEverything();
    std::vector<uint32_t> fresh = Screen();
    // Comparing inside EXPECT_TRUE keeps the pixel lists out of the failure message.
    EXPECT_TRUE(after == fresh);
    // The views' area shrinks and grows with the bar: it shows no scroll
    // bar of its own beside the view's.
    EXPECT_EQ(bars, GetWindowLong(hwndMdiClient, GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL));
  }
}

}  // namespace

namespace {

// A new window colour reaches the outline: its views paint in it once the
// system tells the frame.
TEST_F(AppTest, TheOutlinePaintsInTheSystemColoursAfterTheyChange) {
  ASSERT_TRUE(Start("sample.apt"));
  int index = COLOR_WINDOW;
  COLORREF before = GetSysColor(COLOR_WINDOW), wanted = RGB(255, 255, 192);
  SetSysColors(1, &index, &wanted);
  // The test sends the frame the colour change message itself, then pumps so that the views
  // repaint before the pixel is read.
  SendMessage(hwndOutlineFrame, WM_SYSCOLORCHANGE, 0, 0);
  tarn::user::pump_until_idle();
  // A point left of the lines, on the view's background.
  RECT v;
  GetClientRect(hwndMainView, &v);
  POINT p{1, v.bottom - 3};
  ClientToScreen(hwndMainView, &p);
  HWND top = WindowFromPoint(p);
  const auto& fb = tarn::display::screen().framebuffer();
  COLORREF shown = tarn::display::colorref_from_pixel(fb.at(p.x, p.y));
  // The old colour goes back before the ASSERT below, which would return from the test and leave
  // the changed colour to later ones.
  SetSysColors(1, &index, &before);
  ASSERT_EQ(hwndMainView, top) << "the point is on the view";
  EXPECT_EQ(wanted, shown);
}

}  // namespace
