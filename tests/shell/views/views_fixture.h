// A headless screen with an MDI frame and client, the display resources of
// the default preferences, and an application read from its text form.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "model/display_lines.h"
#include "model/item_labels.h"
#include "model/item_nav.h"
#include "model/item_flags.h"
#include "model/item_create.h"
#include "model/type_info.h"
#include <cstring>
#include "model/marks.h"
#include "model/outline.h"
#include "model/outline_order.h"
#include "model/selection.h"
#include "model/files/text_reader.h"
#include "platform/display/display.h"
#include "platform/kernel/profile.h"
#include "platform/user/mdi.h"
#include "platform/user/test_support.h"
#include "platform/user/user.h"
#include "shell/display/display_resources.h"
#include "shell/prefs/prefs.h"
#include "shell/views/line_paint.h"
#include "shell/views/outline_view.h"
#include "shell/views/view_redraw.h"
#include "shell/views/view_state.h"
#include "shell/views/view_top_line.h"
#include "tests/model/support/model_world.h"
#include "tests/support/view_screen.h"
#include "windows/windows.h"
#include "tests/support/source_tree.h"

namespace viewstest {

inline std::string SourcePath(const std::string& rel) {
  return testsupport::SourcePath(rel);
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline HWND& Client() { return testsupport::ViewClient(); }

// A line's first row as the painter writes it: label, blank, value and a
// blank after a value.
inline std::string LineText(HITEM item) {
  int n = 0;
  LPCSTR l = ItemGetLabelText(item, &n, nullptr, nullptr);
  std::string s(l, static_cast<size_t>(n));
  int vn = 0;
  LPCSTR v = ItemDisplayText(item, 0xF00, FALSE, &vn, nullptr);
  return s + " " + (vn ? std::string(v, static_cast<size_t>(vn)) + " " : std::string());
}

class ViewsTest : public modeltest::ModelTest {
 protected:
  void SetUp() override {
    modeltest::ModelTest::SetUp();
    RunAllocAppRecord();
    std::string tmpl = (std::filesystem::temp_directory_path() / "tarn-views-XXXXXX").string();
    dir_ = ::mkdtemp(tmpl.data()) ? tmpl : "";
    testsupport::ResetViewScreen(dir_);
    static const OutlSelectionServices services{nullptr, nullptr, OedToggleItemMark, nullptr};
    OutlSetSelectionServices(&services);
    frame_ = testsupport::OpenViewFrame();
    ASSERT_NE(frame_, 0);
    cw = maiDisplay.outlineCharWidth;
    lh = maiDisplay.outlineLineHeight;
  }
  void TearDown() override {
    OutlSetSelectionServices(nullptr);
    MaiSetOutlineFrame(0);
    testsupport::FreeViewScreen();
    modeltest::ModelTest::TearDown();
    RunFreeAppRecord();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // Reads an application and makes it the edited one, shown as a fresh
  // application is (everything expanded but what the reset collapses).
  WORD Open(const std::string& text) {
    TextReadResult r = TextFormRead(text.data(), static_cast<DWORD>(text.size()), TextReadOptions{});
    EXPECT_NE(r.outline, 0);
    OutlSetApplicationOutline(r.outline);
    OutlResetDisplay(2);
    OutlUnmarkAll();
    return r.outline;
  }
  WORD OpenSample() { return Open(ReadFile(SourcePath("tests/apps/views_sample.apt"))); }

  HITEM App() { return ItemFirstChild(OedOutlineRoot()); }

  HWND View(HITEM root, int x, int y, int cx, int cy, const char* title = "view") {
    return testsupport::OpenView(root, x, y, cx, cy, title);
  }
  // A view made and activated.
  HWND ActiveView(HITEM root, int x, int y, int cx, int cy, const char* title = "view") {
    HWND v = View(root, x, y, cx, cy, title);
    OedActivateView(v);
    tarn::user::pump_until_idle();
    return v;
  }

  // The item on a display line and the one on a view's row.
  static HITEM AtLine(LONG line) {
    int offset = 0;
    return ItemAtLine(line, &offset);
  }
  static HITEM AtRow(HWND view, int row) { return AtLine(OedViewTopLine(view) + row + 1); }
  static HITEM Selected() { return ItemNextMarked(OedOutlineRoot()); }

  // The first item in outline order whose label and value begin so.
  static HITEM Find(const std::string& label, const std::string& value = "") {
    for (HITEM h = ItemFirstChild(OedOutlineRoot()); h; h = ItemNextLine(h)) {
      int n = 0;
      LPCSTR l = ItemGetLabelText(h, &n, nullptr, nullptr);
      int vn = 0;
      LPCSTR v = ItemDisplayText(h, 0xF00, FALSE, &vn, nullptr);
      if (std::string(l, static_cast<size_t>(n)) == label && std::string(v ? v : "", static_cast<size_t>(vn)).rfind(value, 0) == 0)
        return h;
    }
    return 0;
  }

  // Screen pixels of a part of a view's client area.
  static std::vector<COLORREF> Screen(HWND view, const RECT& r) {
    POINT o{0, 0};
    ClientToScreen(view, &o);
    std::vector<COLORREF> px;
    const auto& fb = tarn::display::screen().framebuffer();
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) px.push_back(tarn::display::colorref_from_pixel(fb.at(o.x + x, o.y + y)));
    return px;
  }

  // A row as the painter must draw it: the text in the item's font and
  // colour at x, on the window colour, with marks at xMarker when given.
  std::vector<COLORREF> Expected(HITEM item, const std::string& text, int x, int width, bool inverted,
                                 int xMarker = -1) {
    HDC screen = GetDC(0);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP bm = CreateCompatibleBitmap(screen, width, lh);
    HGDIOBJ oldBm = SelectObject(mem, bm);
    RECT all{0, 0, width, lh};
    FillRect(mem, &all, maiDisplay.hbrWindow);
    HGDIOBJ oldFont = SelectObject(mem, OedItemFont(item));
    SetTextColor(mem, OedItemTextColor(item));
    SetBkColor(mem, maiDisplay.windowColor);
    SetBkMode(mem, OPAQUE);
    int tab = 8 * cw;
    int right = x + (text.empty() ? 0 : LOWORD(GetTabbedTextExtent(mem, text.data(), static_cast<int>(text.size()), 1, &tab)));
    if (!text.empty()) TabbedTextOut(mem, x, 0, text.data(), static_cast<int>(text.size()), 1, &tab, x);
    RECT gap{x, lh - maiDisplay.outlineExtLeading, right, lh};
    FillRect(mem, &gap, maiDisplay.hbrWindow);
    if (inverted) {
      RECT inv{xMarker >= 0 ? xMarker : x, 0, right, lh};
      InvertRect(mem, &inv);
    }
    if (xMarker >= 0) {
      HDC src = CreateCompatibleDC(screen);
      int index = (inverted ? 1 : 0) + (ItemFirstLineChild(item) ? 16 : 0);
      HGDIOBJ o = SelectObject(src, maiDisplay.markerBitmaps[index]);
      BitBlt(mem, xMarker, 0, 3 * cw, lh, src, 0, 0, SRCCOPY);
      SelectObject(src, o);
      DeleteDC(src);
    }
    std::vector<COLORREF> px;
    for (int yy = 0; yy < lh; ++yy)
      for (int xx = 0; xx < width; ++xx) px.push_back(GetPixel(mem, xx, yy));
    SelectObject(mem, oldFont);
    SelectObject(mem, oldBm);
    DeleteObject(bm);
    DeleteDC(mem);
    ReleaseDC(0, screen);
    return px;
  }

  // Compares a row of a view, over the given width from x 0.
  void ExpectRow(HWND view, int row, HITEM item, const std::string& text, int x, bool inverted, int xMarker, int width) {
    RECT r{0, row * lh, width, (row + 1) * lh};
    EXPECT_TRUE(Screen(view, r) == Expected(item, text, x, width, inverted, xMarker))
        << "row " << row << " '" << text << "' at " << x;
  }

  static void Key(HWND view, UINT vk) { SendMessage(view, WM_KEYDOWN, vk, 0); }

  HWND frame_ = 0;
  int cw = 0, lh = 0;

 private:
  std::string dir_;
};

}  // namespace viewstest
