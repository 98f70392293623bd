// The controls of a user-mode form: validation before the focus moves, the
// saved pairs of running validations, Tab in fields and combo box texts.
#include "tests/windows/app_fixture.h"

#include <algorithm>
#include <vector>

#include "model/data_records.h"
#include "platform/user/controls.h"
#include "platform/user/mdi.h"
#include "windows/accessory_frames.h"
#include "windows/containers.h"
#include "windows/host_callbacks.h"
#include "windows/window_identity.h"
#include "windows/control_procs.h"
#include "windows/geometry.h"
#include "windows/prop_block.h"
#include "windows/scroll_ranges.h"
#include "windows/user_mode_services.h"

namespace wintest {
namespace {

using ControlProcs = AppWindowsTest;

// The host refuses a field whose text is "bad".
BOOL RefuseBad(HWND field, HWND, LONG) {
  char text[16] = {};
  GetWindowText(field, text, sizeof text);
  return std::string(text) != "bad";
}

struct FocusCase {
  const char* fieldText;
  int target;  // child index on frmMain: 2 combo, 3 radio, 5 push button, 6 list box
  bool moves;
};
const FocusCase kFocusCases[] = {
    {"good", 2, true}, {"good", 3, true}, {"good", 5, true}, {"good", 6, true},
    {"bad", 2, false}, {"bad", 3, false}, {"bad", 5, false}, {"bad", 6, false},
};

// The control at an outline position of frmMain; position 0, its
// background text, is drawn by the user-mode form and has no window.
HWND Child(HWND form, int index) {
  HWND c = GetWindow(form, GW_CHILD);
  for (int i = 1; c && i < index; ++i) c = GetWindow(c, GW_HWNDNEXT);
  return c;
}

TEST_F(ControlProcs, AFieldThatFailsValidationKeepsTheFocus) {
  WndSetHostCallback(4, RefuseBad);
  Open("tests/windows/apps/create.apt");
  HWND form = Build(Find("Form Window:", "frmMain"), TRUE);
  ASSERT_TRUE(form);
  HWND field = Child(form, 1);
  for (const FocusCase& c : kFocusCases) {
    SCOPED_TRACE(std::string(c.fieldText) + " to child " + std::to_string(c.target));
    SetFocus(field);
    ASSERT_EQ(field, GetFocus());
    LONG value = 0;
    EXPECT_EQ(field, WndGetPendingField(&value));
    SetWindowText(field, c.fieldText);
    HWND target = Child(form, c.target);
    SetFocus(target);
    EXPECT_EQ(c.moves ? target : field, GetFocus());
    EXPECT_EQ(c.moves, (WndGetPropWord(field, WND_FIX_OBJECT_FLAGS) & WND_OF_VALIDATED) != 0);
    EXPECT_EQ(0, FrmPendingPairDepth());
  }
  SetWindowText(field, "good");
}

TEST_F(ControlProcs, PairsPastTenAreNotKeptAndTheirPopsTakeNothing) {
  BOOL pushed[11];
  for (int i = 0; i < 11; ++i) pushed[i] = FrmPushPendingPair(static_cast<HWND>(100 + i), i);
  EXPECT_FALSE(pushed[10]);
  EXPECT_EQ(10, FrmPendingPairDepth());
  // The refused push's pop leaves the ten kept pairs.
  FrmPopPendingPair(pushed[10]);
  EXPECT_EQ(10, FrmPendingPairDepth());
  EXPECT_TRUE(FrmPendingPairStacked(static_cast<HWND>(109)));
  for (int i = 9; i >= 0; --i) FrmPopPendingPair(pushed[i]);
  EXPECT_EQ(0, FrmPendingPairDepth());
  FrmPopPendingPair(TRUE);
  EXPECT_EQ(0, FrmPendingPairDepth());
}

TEST_F(ControlProcs, APopMakesItsFieldPendingAgain) {
  HWND form = Form();
  HWND a = Control(form, "Tarn:Text", 4, WS_CHILD | WS_VISIBLE, 1), b = Control(form, "Tarn:Text", 4, WS_CHILD, 2);
  WndSetPendingField(a, 7);
  BOOL pushed = FrmPushPendingPair(a, 7);
  ASSERT_TRUE(pushed);
  WndSetPendingField(b, 0);  // what the validation's own actions made pending
  FrmPopPendingPair(pushed);
  LONG value = 0;
  EXPECT_EQ(a, WndGetPendingField(&value));
  EXPECT_EQ(7, value);
  WndClearPendingField();
}

TEST_F(ControlProcs, TabInAFieldMovesOnAndComboTextsFollowTheList) {
  Open("tests/windows/apps/create.apt");
  HWND form = Build(Find("Form Window:", "frmMain"), TRUE);
  ASSERT_TRUE(form);
  HWND field = Child(form, 8), combo = Child(form, 2);
  SetFocus(field);
  SendMessage(field, WM_KEYDOWN, VK_TAB, 0);
  SendMessage(field, WM_CHAR, '\t', 0);
  EXPECT_NE(field, GetFocus());
  EXPECT_EQ(0, SendMessage(field, WM_GETTEXTLENGTH, 0, 0)) << "no tab character went in";

  // A drop-down list combo box that is not editable selects the text set.
  SetWindowText(combo, "Paris");
  EXPECT_EQ(1, SendMessage(combo, CB_GETCURSEL, 0, 0));
  char buf[8] = {'x', 'x', 'x', 'x', 'x', 'x', 'x', 0};
  EXPECT_EQ(5, SendMessage(combo, WM_GETTEXT, sizeof buf, reinterpret_cast<LPARAM>(buf)));
  EXPECT_STREQ("Paris", buf);
  // A short buffer gets a cut text; a buffer of no bytes is left alone.
  EXPECT_EQ(2, SendMessage(combo, WM_GETTEXT, 3, reinterpret_cast<LPARAM>(buf)));
  EXPECT_STREQ("Pa", buf);
  buf[0] = 'z';
  EXPECT_EQ(0, SendMessage(combo, WM_GETTEXT, 0, reinterpret_cast<LPARAM>(buf)));
  EXPECT_EQ('z', buf[0]);
  SetWindowText(combo, "Madrid");
  EXPECT_EQ(-1, SendMessage(combo, CB_GETCURSEL, 0, 0));
  EXPECT_EQ(0, SendMessage(combo, WM_GETTEXTLENGTH, 0, 0));
}

struct HostEvent {
  HWND window;
  WORD code;
  WORD a, b, c;
};
std::vector<HostEvent> events;
LONG RecordHostEvent(HWND window, WORD code, WORD a, WORD b, WORD c, WORD) {
  events.push_back({window, code, a, b, c});
  return 0;
}
LONG RecordItemEvent(HWND window, WORD code, WORD, LONG) {
  events.push_back({window, code, 0, 0, 0});
  return 0;
}
bool editable = true;
LONG EditableQuery(HWND, WORD code) { return code == 2 ? editable : 0; }

// The keys of running fields and check boxes: a multiline field that is not
// editable takes no typing, Insert or Delete; the keypad's plus and minus
// click a check box; an input method learns that fields take text.
TEST_F(ControlProcs, KeysOfFieldsAndCheckBoxes) {
  Open("tests/windows/apps/styles.apt");
  HWND plain = Build(Find("Form Window:", "frmPlain"), TRUE);
  ASSERT_TRUE(plain);
  HWND notes = ItemWindow(Find("Multiline Field:", "mlNotes"));
  ASSERT_TRUE(notes);
  WndSetHostCallback(21, EditableQuery);
  for (bool e : {false, true}) {
    SCOPED_TRACE(e ? "editable" : "not editable");
    editable = e;
    SetWindowText(notes, "ab");
    SetFocus(notes);
    SendMessage(notes, EM_SETSEL, 0, 0);
    SendMessage(notes, WM_CHAR, 'x', 0);
    SendMessage(notes, WM_KEYDOWN, VK_DELETE, 0);
    EXPECT_EQ(e ? "xb" : "ab", Text(notes));
  }
  EXPECT_EQ(1, SendMessage(notes, 0x0280, 0x0160, 0));
  WndSetHostCallback(21, static_cast<HostItemQueryProc>(nullptr));

  Open("tests/windows/apps/create.apt");
  HWND form = Build(Find("Form Window:", "frmMain"), TRUE);
  HWND box = ItemWindow(Find("Check Box:", "cbPaid"));
  ASSERT_TRUE(form && box);
  WndSetHostCallback(32, RecordItemEvent);
  for (UINT key : {static_cast<UINT>(VK_ADD), static_cast<UINT>(VK_SUBTRACT), static_cast<UINT>('A')}) {
    SCOPED_TRACE(key);
    events.clear();
    SetFocus(box);
    events.clear();
    SendMessage(box, WM_KEYDOWN, key, 0);
    bool clicked = false;
    for (const HostEvent& h : events) clicked |= h.window == box && h.code == 1;
    EXPECT_EQ(key != 'A', clicked);
  }
  WndSetHostCallback(32, static_cast<HostItemEventProc>(nullptr));
}

// The host hears of every field's end with its instance and type, so that
// it can free a field's own text heap.
TEST_F(ControlProcs, AFieldsEndIsReportedToTheHost) {
  Open("tests/windows/apps/create.apt");
  HWND form = Build(Find("Form Window:", "frmMain"), TRUE);
  ASSERT_TRUE(form);
  std::vector<HWND> fields;
  for (HWND c = GetWindow(form, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if (WndGetItemType(c) == 4) fields.push_back(c);
  ASSERT_FALSE(fields.empty());
  events.clear();
  WndSetHostCallback(14, RecordHostEvent);
  DestroyWindow(form);
  WndSetHostCallback(14, static_cast<HostEventProc>(nullptr));
  std::vector<HWND> ended;
  for (const HostEvent& h : events)
    if (h.code == 7) {
      EXPECT_EQ(4, h.c);
      ended.push_back(h.window);
    }
  std::sort(ended.begin(), ended.end());
  std::sort(fields.begin(), fields.end());
  EXPECT_EQ(fields, ended);
}

// A button of a running form tool bar never keeps the focus and never
// becomes the default button.
TEST_F(ControlProcs, AToolBarButtonGivesTheFocusBack) {
  WndRegisterStatusBarClass(kInstance, "Tarn:StatusBar");
  WndSetHostCallback(38, WndHostFormCreate);
  Open("tests/windows/apps/menus.apt");
  HWND inner = Build(Find("Form Window:", "frmMain"), TRUE);
  ASSERT_TRUE(inner);
  HWND bar = GetDlgItem(GetParent(inner), WND_TOOLBAR_ID);
  HWND tool = bar ? GetWindow(bar, GW_CHILD) : 0;
  ASSERT_TRUE(tool);
  HWND other = CreateWindow("EDIT", "", WS_CHILD | WS_VISIBLE, 0, 100, 50, 20, inner, 0, 0, nullptr);
  SetFocus(other);
  SendMessage(tool, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
  EXPECT_EQ(other, GetFocus());
  SendMessage(tool, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
  EXPECT_EQ(other, GetFocus());
  LONG style = GetWindowLong(tool, GWL_STYLE);
  EXPECT_EQ(0, SendMessage(tool, BM_SETSTYLE, 1, TRUE));
  EXPECT_EQ(style, GetWindowLong(tool, GWL_STYLE));
  WndSetHostCallback(38, static_cast<WndHostProc>(nullptr));
}

// A double click on the menu box of an MDI window's maximised child asks
// the child to close.
HWND closeAsked = 0;
BOOL RecordClose(LRESULT*, HWND window, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_CLOSE) closeAsked = window;
  return FALSE;
}

TEST_F(ControlProcs, TheMenuBoxOfAMaximisedChildClosesItOnADoubleClick) {
  Open("tests/windows/apps/styles.apt");
  HWND frame = Build(Find("MDI Window:", "mdiMain"), TRUE);
  ASSERT_TRUE(frame);
  HWND client = GetDlgItem(frame, 0x7FF0);
  HWND child = static_cast<HWND>(LOWORD(SendMessage(client, WM_MDIGETACTIVE, 0, 0)));
  ASSERT_TRUE(child);
  WndSetHostCallback(0, RecordClose);
  struct Case {
    const char* name;
    bool maximised;
    WPARAM hit;
    int right;  // menu boxes to the right of the box
    bool closes;
  };
  const Case cases[] = {
      {"not maximised", false, HTMENU, 0, false},
      {"on the caption", true, HTCAPTION, 0, false},
      {"beside the box", true, HTMENU, 3, false},
      {"on the box", true, HTMENU, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.maximised) SendMessage(client, WM_MDIMAXIMIZE, static_cast<WPARAM>(child), 0);
    RECT r;
    GetWindowRect(frame, &r);
    POINT at{r.left + GetSystemMetrics(SM_CXFRAME) + 2 + c.right * GetSystemMetrics(SM_CXSIZE),
             r.top + GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME) + 2};
    closeAsked = 0;
    SendMessage(frame, WM_NCLBUTTONDBLCLK, c.hit, MAKELPARAM(at.x, at.y));
    EXPECT_EQ(c.closes ? child : static_cast<HWND>(0), closeAsked);
  }
  WndSetHostCallback(0, static_cast<HostFilterProc>(nullptr));
}

std::vector<HWND> pressed;
BOOL NotePress(LRESULT*, HWND, HWND window, UINT message, WPARAM, LPARAM) {
  if (message == WM_LBUTTONDOWN) pressed.push_back(window);
  return FALSE;
}

// A press on a running form, field, multiline field or picture is offered
// to the run-time drag detection; a push button's is not.
TEST_F(ControlProcs, PressesAreOfferedToTheDragDetection) {
  WndUserModeRoutines r{};
  r.dragDetect = NotePress;
  WndInstallUserModeServices(&r);
  Open("tests/windows/apps/graphics.apt");
  HWND form = Build(Find("Form Window:", "frmGraphics"), TRUE);
  ASSERT_TRUE(form);
  HWND field = GetWindow(form, GW_CHILD), picture = 0;
  for (HWND c = field; c; c = GetWindow(c, GW_HWNDNEXT))
    if (WndGetItemType(c) == 18) picture = c;
  ASSERT_TRUE(field && picture);
  Open("tests/windows/apps/styles.apt");
  HWND plain = Build(Find("Form Window:", "frmPlain"), TRUE);
  HWND notes = plain ? GetWindow(plain, GW_CHILD) : 0;
  ASSERT_TRUE(notes && WndGetItemType(notes) == 5);
  HWND button = CreateWindow("BUTTON", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, form, 0, 0, nullptr);
  for (HWND w : {form, field, picture, notes, button}) {
    pressed.clear();
    SendMessage(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 1));
    SendMessage(w, WM_LBUTTONUP, 0, MAKELPARAM(1, 1));
    EXPECT_EQ(w == button ? std::vector<HWND>{} : std::vector<HWND>{w}, pressed) << WndGetItemType(w);
  }
  WndInstallUserModeServices(nullptr);
}

// The background pattern of a check box, radio button, group box or
// background text continues the scrolled form's pattern behind it; a field
// keeps its own.
TEST_F(ControlProcs, TransparentControlsKeepToTheFormsPattern) {
  Open("tests/windows/apps/create.apt");
  HWND form = Build(Find("Form Window:", "frmMain"), TRUE);
  ASSERT_TRUE(form);
  WndSetHostCallback(28, +[](HWND, WORD*, WORD* height) { *height = 2000; });
  FrmSetScrollRanges(form, TRUE);
  WndSetHostCallback(28, static_cast<WndHostProc>(nullptr));
  SendMessage(form, WM_KEYDOWN, VK_NEXT, 0);
  POINT scroll{0, 0};
  WndGetScrollOffset(form, 1, &scroll);
  ASSERT_GT(scroll.y, 0);
  POINT origin{-scroll.x, -scroll.y};
  ClientToScreen(form, &origin);
  int transparent = 0;
  for (HWND c = GetWindow(form, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    WORD type = WndGetItemType(c);
    if (type != 4 && type != 7 && type != 8) continue;
    SCOPED_TRACE(type);
    HDC dc = GetDC(c);
    SetBrushOrg(dc, 3, 3);
    if (FrmSetControlColors(c, dc)) {
      DWORD org = GetBrushOrg(dc);
      POINT at{static_cast<short>(LOWORD(org)), static_cast<short>(HIWORD(org))};
      POINT want = type == 4 ? POINT{3, 3} : origin;
      transparent += type != 4;
      EXPECT_EQ(want.x, at.x);
      EXPECT_EQ(want.y, at.y);
    }
    ReleaseDC(c, dc);
  }
  EXPECT_GT(transparent, 0);
}

// A running MDI child form that loses the activation, to another child or
// with its MDI window to another window, gives the focus back to the
// field that had it when it is activated again.
TEST_F(ControlProcs, AnMdiChildFormKeepsItsFocusFieldAcrossActivation) {
  Open("tests/windows/apps/mdi_focus.apt");
  for (bool toAnotherChild : {true, false}) {
    SCOPED_TRACE(toAnotherChild ? "another MDI child" : "another window");
    HWND frame = Build(Find("MDI Window:", "mdiWork"), TRUE);
    HWND other = Build(Find("Form Window:", "frmOther"), TRUE);
    ASSERT_TRUE(frame && other);
    HWND client = GetDlgItem(frame, 0x7FF0);
    HWND first = 0, second = 0;
    for (HWND c = GetWindow(client, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
      (Text(c) == "First" ? first : second) = c;
    ASSERT_TRUE(first && second);
    HWND lower = GetWindow(GetWindow(first, GW_CHILD), GW_HWNDNEXT);  // dfFirstB
    ASSERT_TRUE(lower);
    SetActiveWindow(frame);
    SendMessage(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(first), 0);
    SetFocus(lower);
    ASSERT_EQ(lower, GetFocus());
    if (toAnotherChild) {
      SendMessage(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(second), 0);
      ASSERT_NE(lower, GetFocus());
      SendMessage(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(first), 0);
    } else {
      SetActiveWindow(other);
      ASSERT_EQ(other, GetFocus());
      SetActiveWindow(frame);
    }
    EXPECT_EQ(lower, GetFocus());
    DestroyWindow(other);
    DestroyWindow(frame);
  }
}

}  // namespace
}  // namespace wintest
