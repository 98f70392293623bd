/*
 * Checks that a dialog's controls are painted again while a second modal dialog, opened from the
 * first one's command handler, keeps it disabled. Two modal loops are then stacked, so the test
 * acts from an idle hook: each call performs one numbered step, and the next call sees the screen
 * after the resulting messages were handled. The dialog procedures publish their windows in
 * g_owner and g_nested for the hook to use. One point on the button's face is sampled after
 * blanking, after uncovering and after raising, and the colours are compared once both dialogs
 * have ended.
 */
#include "dlg_fixture.h"

#include "platform/display/display.h"
#include "platform/kernel/global_memory.h"

#include <algorithm>

using namespace tarn::user;

namespace {

// Reads the framebuffer itself at screen coordinates, so the result is what is really shown there,
// whichever window painted it.
COLORREF pixel(POINT p) {
  return tarn::display::colorref_from_pixel(tarn::display::screen().framebuffer().at(p.x, p.y));
}

// DialogBoxIndirect takes its template in global memory.
int run_modal(const TemplateBuilder& t, HWND owner, DLGPROC proc) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(t.bytes().size()));
  BYTE* p = static_cast<BYTE*>(GlobalLock(h));
  std::copy(t.bytes().begin(), t.bytes().end(), p);
  GlobalUnlock(h);
  // The block is unlocked before the call and freed only after the dialog has ended.
  int r = DialogBoxIndirect(0, h, owner, proc);
  GlobalFree(h);
  return r;
}

constexpr WORD kOpenNested = 300;
HWND g_owner = 0, g_nested = 0;

// The nested dialog: a small box away from the owner's controls.
BOOL nested_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM) {
  if (msg == WM_INITDIALOG) {
    g_nested = dlg;
    // These are screen pixels, not dialog units, and the position keeps the box clear of the
    // button until the test moves it there.
    SetWindowPos(dlg, 0, 420, 250, 120, 80, SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
  }
  if (msg == WM_COMMAND && (wp == IDOK || wp == IDCANCEL)) {
    EndDialog(dlg, static_cast<int>(wp));
    return TRUE;
  }
  return FALSE;
}

TemplateBuilder nested_template() {
  TemplateBuilder t(WS_POPUP | WS_CAPTION | DS_MODALFRAME, 0, 0, 60, 40, "Nested");
  t.item(kButton, "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 4, 4, 40, 14);
  return t;
}

BOOL owner_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM) {
  if (msg == WM_INITDIALOG) {
    g_owner = dlg;
    return TRUE;
  }
  if (msg == WM_COMMAND && wp == kOpenNested) {
    // This does not return until the nested dialog has ended, so the owner's command handler stays
    // on the stack all that time.
    run_modal(nested_template(), dlg, nested_proc);
    return TRUE;
  }
  if (msg == WM_COMMAND && (wp == IDOK || wp == IDCANCEL)) {
    EndDialog(dlg, static_cast<int>(wp));
    return TRUE;
  }
  return FALSE;
}

TEST_F(DialogTest, ControlsOfTheDisabledOwnerAreRedrawnUnderANestedDialog) {
  TemplateBuilder t(WS_POPUP | WS_CAPTION | DS_MODALFRAME, 10, 10, 150, 80, "Owner");
  t.item(kButton, "Push", kOpenNested, BS_PUSHBUTTON | WS_TABSTOP, 8, 8, 60, 20)
      .item(kButton, "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 80, 8, 40, 14);
  g_owner = g_nested = 0;
  HWND button = 0;
  POINT face{};
  COLORREF while_nested = 0, after_uncover = 0, after_raise = 0;
  HWND cover = 0;
  int step = 0;
  // The counter advances on every call, so each case runs once and in order; after the last one,
  // false reports that no more input will come.
  set_idle_hook([&]() -> bool {
    switch (step++) {
      case 0:
        button = GetDlgItem(g_owner, kOpenNested);
        face = POINT{0, 0};
        ClientToScreen(button, &face);
        face.x += 30, face.y += 4;  // on the face, clear of the label
        // Posted, because sending it would run the nested dialog's loop inside this hook call.
        PostMessage(g_owner, WM_COMMAND, kOpenNested, 0);
        return true;
      case 1: {
        // The nested dialog is up and the owner disabled. Blank the
        // screen under the owner and have the owner painted again.
        EXPECT_NE(g_nested, 0);
        EXPECT_FALSE(IsWindowEnabled(g_owner));
        // Painting black directly on the screen removes the old button image; a later match with
        // the face colour then needs a real repaint.
        HDC dc = GetDC(0);
        RECT all{0, 0, 1024, 768};
        HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
        FillRect(dc, &all, black);
        DeleteObject(black);
        ReleaseDC(0, dc);
        InvalidateRect(g_owner, nullptr, TRUE);
        return true;
      }
      case 2:
        while_nested = pixel(face);
        // The nested dialog moves over the button and away again.
        SetWindowPos(g_nested, 0, face.x - 20, face.y - 20, 120, 80, SWP_NOZORDER | SWP_NOACTIVATE);
        return true;
      case 3:
        // Moving away is a step of its own, so that the covered state is processed before the
        // button is uncovered.
        SetWindowPos(g_nested, 0, 420, 250, 120, 80, SWP_NOZORDER | SWP_NOACTIVATE);
        return true;
      case 4:
        after_uncover = pixel(face);
        // Another window comes over the button ...
        cover = CreateWindow("Rec", "cover", WS_POPUP | WS_VISIBLE, face.x - 10, face.y - 10, 40, 40, 0, 0, 0, nullptr);
        return true;
      case 5:
        // ... and the owners are raised above it again.
        EXPECT_NE(pixel(face), GetSysColor(COLOR_BTNFACE));
        // Only parent_ is raised by name. The dialogs it owns must come up with it, which the next
        // step checks by finding g_nested on top.
        SetWindowPos(parent_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        return true;
      case 6:
        EXPECT_EQ(GetWindow(GetDesktopWindow(), GW_CHILD), g_nested);
        after_raise = pixel(face);
        // The inner dialog is closed first; the owner gets its OK one step later, when its own
        // loop is running again.
        PostMessage(g_nested, WM_COMMAND, IDOK, 0);
        return true;
      case 7:
        PostMessage(g_owner, WM_COMMAND, IDOK, 0);
        return true;
      default: return false;
    }
  });
  int r = run_modal(t, parent_, owner_proc);
  set_idle_hook(nullptr);
  EXPECT_EQ(r, IDOK);
  // Steps 0 to 7 make eight calls, so a smaller count means a dialog ended early and some samples
  // were not taken.
  EXPECT_GE(step, 8);
  EXPECT_EQ(while_nested, GetSysColor(COLOR_BTNFACE)) << "the owner's button painted while it is disabled";
  EXPECT_EQ(after_uncover, GetSysColor(COLOR_BTNFACE)) << "what the nested dialog uncovered painted again";
  EXPECT_EQ(after_raise, GetSysColor(COLOR_BTNFACE)) << "what the other window covered painted again";
  // The cover was created without an owner, so it does not go away with the dialogs.
  DestroyWindow(cover);
}

}  // namespace
