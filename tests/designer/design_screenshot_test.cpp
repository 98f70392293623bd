// A design form on the headless screen with its grid, objects, the
// selected one's handles and the tab-order tool's numbers, compared with
// the reference picture in tests/designer/refs. TARN_UPDATE_REFS=1 writes it.
#include "model/value_text.h"
#include "platform/user/test_support.h"
#include "shell/app/outline_frame.h"
#include "shell/app/tool_windows.h"
#include "tests/designer/design_fixture.h"
#include "tests/support/screen_compare.h"

namespace {

using DesignScreenshot = designtest::DesignTest;

TEST_F(DesignScreenshot, AFormWithGridObjectsHandlesAndTabNumbers) {
  // The place and size are fixed because the picture is compared with a stored one; changing them,
  // or any object below, calls for a new reference.
  SetWindowPos(form, 0, 20, 20, 440, 200, SWP_NOZORDER | SWP_NOACTIVATE);
  WndSetFormFlags(form, WND_FF_GRID, TRUE);
  WndSetGlobalFlags(1, TRUE);
  HWND label = Place(12, POINT{16, 20}, POINT{80, 36});
  HWND field = Place(4, POINT{90, 18}, POINT{220, 40});
  HWND ok = Place(6, POINT{16, 70}, POINT{110, 100});
  HWND cancel = Place(6, POINT{130, 70}, POINT{224, 100});
  HWND check = Place(8, POINT{16, 120}, POINT{160, 140});
  WndSetGlobalFlags(1, FALSE);
  ASSERT_TRUE(label && field && ok && cancel && check);
  // The label's text is set twice, once in its outline item and once in its window. The other
  // objects get theirs in the window only, which is enough for painting.
  ItemSetDataFromText(ItemOfWindow(label), kOwnTypeProperty, "&Name", 0, TRUE);
  SetWindowText(label, "&Name");
  SetWindowText(ok, "OK");
  SetWindowText(cancel, "Cancel");
  SetWindowText(check, "Remember");
  FedSetCurrentTool(FED_TOOL_GRABBER, 0, FALSE);
  // A press and release without movement or delay is a click, which selects Cancel and so gives it
  // the handles seen in the picture.
  DragObject(cancel, POINT{3, 3}, POINT{0, 0}, 0, true);
  ASSERT_EQ(cancel, FedGetHandleOwner(form));
  SetActiveWindow(form);
  // 918 is the tab order command. It opens the box whose tool paints the numbers on the form.
  SendMessage(hwndOutlineFrame, WM_COMMAND, 918, 0);
  ASSERT_TRUE(hwndTabOrderBox);
  // The form is repainted as a whole and the queue emptied, so that grid, handles and numbers are
  // all on the screen before the comparison.
  InvalidateRect(form, nullptr, TRUE);
  tarn::user::pump_until_idle();
  RECT r;
  GetWindowRect(form, &r);
  testsupport::ExpectScreenLooksLike(r.left, r.top, r.right - r.left, r.bottom - r.top,
                                     testsupport::SourcePath("tests/designer/refs/design_form.png"),
                                     "design_form.png");
  // Closed only after the comparison, since the numbers belong to this tool.
  SendMessage(hwndTabOrderBox, WM_CLOSE, 0, 0);
}

}  // namespace
