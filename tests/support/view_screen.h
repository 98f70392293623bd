// Outline views on the headless screen: the window layer reset, the display
// resources of the default preferences, an MDI frame with its client, and a
// long application for scrolling through.
#pragma once

#include <cstdlib>
#include <string>

#include "model/display_lines.h"
#include "model/outline.h"
#include "model/outline_header.h"
#include "model/type_info.h"
#include "platform/kernel/bytes.h"
#include "platform/user/mdi.h"
#include "platform/user/test_support.h"
#include "platform/user/user.h"
#include "shell/display/display_resources.h"
#include "shell/prefs/prefs.h"
#include "shell/views/outline_view.h"
#include "shell/views/view_state.h"
#include "tests/model/support/tree_builder.h"

namespace testsupport {

// The MDI client of the frame that OpenViewFrame made.
inline HWND& ViewClient() {
  static HWND client = 0;
  return client;
}

inline LRESULT ViewFrameProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_CREATE) {
    CLIENTCREATESTRUCT ccs{0, 100};
    ViewClient() = CreateWindow(MDICLIENT_CLASS, nullptr, WS_CHILD | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0, 0, 0, hwnd,
                                1, 0, &ccs);
    return ViewClient() ? 0 : -1;
  }
  return DefFrameProc(hwnd, ViewClient(), msg, wp, lp);
}

// Starts the window layer afresh with the profile in windir, and makes the
// display resources of the default preferences.
inline void ResetViewScreen(const std::string& windir) {
  ::setenv("TARN_WINDIR", windir.c_str(), 1);
  tarn::user::reset_for_tests();
  OedResetViewState();
  MaiPrefsLoad(nullptr);
  MaiCreateOutlineFonts(FALSE);
  MaiCreateCustomFonts();
  MaiCreateEnhancementFonts(FALSE);
  MaiCreateBrushes();
  MaiDrawBitmaps(FALSE);
}

// Undoes ResetViewScreen.
inline void FreeViewScreen() {
  tarn::user::reset_for_tests();
  OedResetViewState();
  MaiFreeDisplayResources();
  maiDisplay = MaiDisplayResources{};
  MaiPrefsFree();
  ViewClient() = 0;
  ::unsetenv("TARN_WINDIR");
}

// A 1024 x 768 frame with an MDI client, and the view class; answers the
// frame (0 when it cannot be made).
inline HWND OpenViewFrame() {
  WNDCLASS wc{};
  wc.lpfnWndProc = ViewFrameProc;
  wc.lpszClassName = "TestViewFrame";
  RegisterClass(&wc);
  OedRegisterViewClass(0);
  HWND frame = CreateWindow("TestViewFrame", "Tarnwick", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0,
                            1024, 768, 0, 0, 0, nullptr);
  tarn::user::pump_until_idle();
  return ViewClient() ? frame : 0;
}

// A view of root on the frame's client, shown.
inline HWND OpenView(HITEM root, int x, int y, int cx, int cy, const char* title) {
  OedViewCreateParams p{0, static_cast<WORD>(root ? ItemGetType(root) : 0), -1, root, 0, 0};
  HWND v = OedCreateViewWindow(ViewClient(), title, p, x, y, cx, cy, WS_VISIBLE);
  tarn::user::pump_until_idle();
  return v;
}

// A new outline made the edited application: an Application item with
// `windows` form windows of `perWindow` statements each, all shown.
// Answers the Application item.
inline HITEM BuildLongApplication(int windows, int perWindow) {
  OutlCreate(0, TRUE, FALSE);
  OutlSetApplicationOutline(OutlCurrentIndex());
  HITEM app = modeltest::AppendChild(modeltest::Root(), itype::Application);
  // The header keeps the Application item's count of lines in 32 bits.
  tarn::put32(OutlCurrentHeader() + ohdr::ApplicationItem, app);
  for (int w = 0; w < windows; ++w) {
    HITEM window = modeltest::AppendInOwnSegment(app, itype::FormWindow);
    HITEM prev = 0;
    for (int i = 0; i < perWindow; ++i) prev = modeltest::AppendAfter(window, prev, itype::SetStmt);
  }
  ItemRecountLines(modeltest::Root(), kLinesExpandAll);
  return app;
}

}  // namespace testsupport
