// On a real desktop (a private X server) the environment starts on the
// SDL2 screen, opens the sample application and shows its frame; the
// screen is written as a PNG into the test's output folder.
#include "app_fixture.h"

#include <cstring>

#include "platform/display/display.h"
#include "model/item_find.h"
#include "platform/user/controls.h"
#include "platform/user/user.h"
#include "shell/frame/attribute_box.h"
#include "shell/views/view_redraw.h"
#include "shell/views/view_state.h"
#include "tests/platform/user/xvfb_child.h"

namespace {

using apptest::AppTest;

// Each check function opens an SDL screen, starts the sample, pumps messages until idle, presents
// the screen, writes a PNG and then examines the windows. The tests run them through
// xvfb_child::run and compare the returned report with an empty string: empty means success, other
// text names the first step that failed. The start is handed in as a function because these are
// free functions and Start belongs to the fixture. Pumping comes before presenting, or the picture
// could lack paints still waiting.
std::string Check(const std::function<BOOL(const std::string&)>& start) {
  std::string error;
  tarn::display::Config cfg;
  cfg.backend = "sdl";
  cfg.width = 640;
  cfg.height = 480;
  tarn::display::Screen& screen = tarn::display::open_screen(cfg, &error);
  // The backend's name is compared because asking for one does not prove that it was opened; the
  // error text then goes into the report.
  if (std::string(screen.backend().name()) != "sdl") return "no SDL screen: " + error;
  // The window manager came before this screen: it paints it all anew.
  InvalidateRect(GetDesktopWindow(), nullptr, TRUE);
  if (!start("sample.apt")) return "the start failed";
  tarn::user::pump_until_idle();
  screen.present();
  std::filesystem::create_directories(TARN_TEST_OUTPUT);
  std::string shot = std::string(TARN_TEST_OUTPUT) + "/startup_sdl.png";
  // The picture is written before the checks below, so a run that fails one of them still leaves
  // it to look at.
  if (!tarn::display::write_png(shot, screen.framebuffer())) return "cannot write " + shot;

  if (!IsWindowVisible(hwndOutlineFrame)) return "the frame is not shown";
  char title[200] = "";
  GetWindowText(hwndOutlineFrame, title, sizeof title);
  if (!std::strstr(title, "sample.apt")) return std::string("the frame's title is ") + title;
  // The caption bar is drawn: the frame's top rows differ from the desktop.
  RECT r;
  GetWindowRect(hwndOutlineFrame, &r);
  const tarn::display::Framebuffer& fb = screen.framebuffer();
  // A point inside the caption: halfway across, and just below the top border. With a top of 0 and
  // a border of 4, the rows sampled are 6 and 10.
  int y = r.top + GetSystemMetrics(SM_CYFRAME) + 2, x = (r.left + r.right) / 2;
  if (x < 0 || x >= fb.width() || y < 0 || y >= fb.height()) return "the frame is off the screen";
  // The bottom left pixel is taken as the desktop's colour, so the frame must not cover that
  // corner.
  uint32_t desktop = fb.at(0, fb.height() - 1);
  // Both rows must match the desktop to count as undrawn; one that differs is enough to pass.
  if (fb.at(x, y) == desktop && fb.at(x, y + 4) == desktop) return "the frame's caption is not drawn";
  return "";
}

TEST_F(AppTest, TheEnvironmentShowsTheSampleOnTheSdlScreen) {
  if (!xvfb_child::available()) GTEST_SKIP() << "Xvfb is not installed";
  std::string report = xvfb_child::run([this] { return Check([this](const std::string& l) { return Start(l); }); });
  EXPECT_EQ("", report);
  EXPECT_TRUE(Exists(std::string(TARN_TEST_OUTPUT) + "/startup_sdl.png"));
}

// A line being typed over, as a user sees it on the SDL2 screen.
std::string CheckLineEditor(const std::function<BOOL(const std::string&)>& start) {
  std::string error;
  tarn::display::Config cfg;
  cfg.backend = "sdl";
  cfg.width = 800;
  cfg.height = 600;
  tarn::display::Screen& screen = tarn::display::open_screen(cfg, &error);
  if (std::string(screen.backend().name()) != "sdl") return "no SDL screen: " + error;
  InvalidateRect(GetDesktopWindow(), nullptr, TRUE);
  if (!start("sample.apt")) return "the start failed";
  tarn::user::pump_until_idle();
  HITEM function = ItemFindByTypePath(0, 29, 124, 134, 135);
  if (!function || !OedSelectItem(function, 1, 0)) return "no function to edit";
  SetFocus(hwndActiveView);
  // Sent straight to the view's window procedure, so inPlaceEdit can be tested as soon as the call
  // returns.
  SendMessage(hwndActiveView, WM_KEYDOWN, VK_TAB, 0);
  if (!inPlaceEdit) return "Tab opened no line editor";
  // The low word is the start and the high word the end. "Function: " takes 10 characters, so the
  // selection begins at the name and runs past its end; replacing it keeps the prefix and gives
  // "Function: Welcome".
  SendMessage(inPlaceEdit, EM_SETSEL, 0, MAKELPARAM(10, 0x7FFF));
  SendMessage(inPlaceEdit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("Welcome"));
  tarn::user::pump_until_idle();
  screen.present();
  std::filesystem::create_directories(TARN_TEST_OUTPUT);
  std::string shot = std::string(TARN_TEST_OUTPUT) + "/line_editor_sdl.png";
  if (!tarn::display::write_png(shot, screen.framebuffer())) return "cannot write " + shot;
  if (!IsWindowVisible(inPlaceEdit)) return "the line editor is not shown";
  char text[64] = "";
  GetWindowText(inPlaceEdit, text, sizeof text);
  if (std::string(text) != "Function: Welcome") return std::string("the editor holds ") + text;
  return "";
}

TEST_F(AppTest, TheLineEditorShowsOnTheSdlScreen) {
  if (!xvfb_child::available()) GTEST_SKIP() << "Xvfb is not installed";
  std::string report =
      xvfb_child::run([this] { return CheckLineEditor([this](const std::string& l) { return Start(l); }); });
  EXPECT_EQ("", report);
}

// The attribute box open on a form's title, as a user sees it.
std::string CheckAttributeBox(const std::function<BOOL(const std::string&)>& start) {
  std::string error;
  tarn::display::Config cfg;
  cfg.backend = "sdl";
  cfg.width = 800;
  cfg.height = 600;
  tarn::display::Screen& screen = tarn::display::open_screen(cfg, &error);
  if (std::string(screen.backend().name()) != "sdl") return "no SDL screen: " + error;
  InvalidateRect(GetDesktopWindow(), nullptr, TRUE);
  if (!start("sample.apt")) return "the start failed";
  tarn::user::pump_until_idle();
  HITEM form = ItemFindByTypePath(0, 29, 1);
  if (!form || !OedSelectItem(form, 1, 0)) return "no form to edit";
  tarn::user::pump_until_idle();
  if (!OedOpenAttributeBox(hwndActiveView, form, 232, 0, 0x7FFF, TRUE, TRUE)) return "the box did not open";
  tarn::user::pump_until_idle();
  screen.present();
  std::filesystem::create_directories(TARN_TEST_OUTPUT);
  std::string shot = std::string(TARN_TEST_OUTPUT) + "/attribute_box_sdl.png";
  if (!tarn::display::write_png(shot, screen.framebuffer())) return "cannot write " + shot;
  // The box is reached through the same global as the line editor; it is tested for zero before
  // the window is asked.
  if (!inPlaceEdit || !IsWindowVisible(inPlaceEdit)) return "the attribute box is not shown";
  char text[64] = "";
  GetWindowText(inPlaceEdit, text, sizeof text);
  // The box must start with the title the form has in the sample, so a change to that title there
  // breaks this check.
  if (std::string(text) != "Customer") return std::string("the box holds ") + text;
  return "";
}

TEST_F(AppTest, TheAttributeBoxShowsOnTheSdlScreen) {
  if (!xvfb_child::available()) GTEST_SKIP() << "Xvfb is not installed";
  std::string report =
      xvfb_child::run([this] { return CheckAttributeBox([this](const std::string& l) { return Start(l); }); });
  EXPECT_EQ("", report);
}

}  // namespace
