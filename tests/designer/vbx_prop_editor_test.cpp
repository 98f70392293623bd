// The "VBX Properties" dialog over a control of the test plug-in: its
// property view, the editor of each type, values applied, the event list
// and what OK and Cancel leave in the item's saved block.
#include <deque>
#include <functional>

#include "designer/vbx_prop_editor.h"
#include "platform/kernel/global_memory.h"
#include "platform/kernel/module.h"
#include "platform/user/controls.h"
#include "platform/user/dialogs.h"
#include "tests/windows/vbx_fixture.h"
#include "windows/vbx_event_constants.h"
#include "windows/vbx_prop_block.h"
#include "windows/vbx_prop_editor.h"
#include "windows/vbx_std_events.h"
#include "tests/support/idle_steps.h"

namespace {

// Drives a modal dialog from inside its own message loop. A test queues its steps with then()
// before it calls VBXPROPERTYEDITOR; the idle hook runs them with the dialog's window while that
// call is still waiting. A step must therefore end the dialog, or the call would not return.
class VbxPropEditor : public VbxWorld {
 protected:
  void SetUp() override {
    VbxWorld::SetUp();
    // The dialog's template is the program's, as the layer's instance is
    // when the program runs.
    wndInstance = tarn::ProgramInstance();
    VbxPropEditorInstall();
    steps_.Install();
  }
  void TearDown() override {
    // The hook leads to steps_, which goes away with the fixture, so it is removed before anything
    // else is taken down.
    tarn::user::set_idle_hook(nullptr);
    VbxInstallEditorRoutines(nullptr);
    VbxWorld::TearDown();
    // The instance is a global that outlives the test, so the fixture's usual value is put back.
    wndInstance = kInstance;
  }
  void then(std::function<void(HWND)> step) { steps_.Then(std::move(step)); }
  static std::string Value(HWND dialog) {
    char text[128] = {};
    GetDlgItemText(dialog, VBXDLG_VALUE_TEXT, text, sizeof text);
    return text;
  }
  // LB_SETCURSEL sends no notification, so the selection change is sent by hand; without it the
  // dialog would keep the previous property's editor. The list handle goes in the low word of
  // lParam and the code in the high word.
  static void Select(HWND dialog, const char* name) {
    HWND list = GetDlgItem(dialog, VBXDLG_PROPERTIES);
    int at = static_cast<int>(SendMessage(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(name)));
    SendMessage(list, LB_SETCURSEL, at, 0);
    SendMessage(dialog, WM_COMMAND, VBXDLG_PROPERTIES, MAKELPARAM(list, LBN_SELCHANGE));
  }
  testsupport::IdleSteps steps_;
};

TEST_F(VbxPropEditor, EachTypeGetsItsEditor) {
  Open("tests/windows/apps/vbx.apt");
  HWND holder = Holder(FALSE);
  ASSERT_TRUE(VbxIsVbxWindow(holder));
  VbxSavedProps saved{0, 0};
  struct Seen {
    std::string name;
    int editor;
    std::string text;
  };
  std::vector<Seen> seen;
  int listed = 0;
  std::string title;
  // The step only collects, and the comparisons follow once the dialog has closed. Capturing by
  // reference works because the editor call runs the step before these locals go out of scope.
  then([&](HWND d) {
    listed = static_cast<int>(SendMessage(GetDlgItem(d, VBXDLG_PROPERTIES), LB_GETCOUNT, 0, 0));
    char t[128] = {};
    GetWindowText(d, t, sizeof t);
    title = t;
    for (const char* name : {"Caption", "Value", "Max", "Enabled", "BackColor", "Style", "Ratio", "Picture"}) {
      Select(d, name);
      seen.push_back({name, VbxEditorCurrent(d), Value(d)});
    }
    EndDialog(d, IDCANCEL);
  });
  EXPECT_EQ(4, VBXPROPERTYEDITOR(0, holder, "ccSpin", &saved));
  EXPECT_EQ("Properties for : ccSpin ", title);
  EXPECT_EQ(11, listed) << "ListCount is read-only";
  // In the same order as the names selected above. Entries with the list editor carry an empty
  // text that is not compared, since their value is not in the text field.
  const std::vector<std::pair<int, std::string>> want = {
      {VBX_EDITOR_TEXT, ""},          {VBX_EDITOR_TEXT, "0"},        {VBX_EDITOR_TEXT, "100"},
      {VBX_EDITOR_LIST, ""},          {VBX_EDITOR_TEXT_CHOOSE, "0xffffff"}, {VBX_EDITOR_LIST, ""},
      {VBX_EDITOR_TEXT, "1.000000"},  {VBX_EDITOR_TEXT_CHOOSE, "(None)"}};
  ASSERT_EQ(want.size(), seen.size());
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(seen[i].name);
    EXPECT_EQ(want[i].first, seen[i].editor);
    if (want[i].first != VBX_EDITOR_LIST) { EXPECT_EQ(want[i].second, seen[i].text); }
  }
  // The item's text went into the control's Tag.
  std::string tag;
  VbxGetProperty(holder, "Tag", 0, &tag);
  EXPECT_EQ("ccSpin", tag);
}

TEST_F(VbxPropEditor, OkSavesTheEditedValuesAndCancelPutsTheSavedOnesBack) {
  Open("tests/windows/apps/vbx.apt");
  HWND holder = Holder(FALSE);
  VbxSavedProps saved{0, 0};
  // Setting a combo box's selection by message notifies nobody, so CBN_SELCHANGE is sent by hand
  // to have Style applied.
  then([&](HWND d) {
    Select(d, "Value");
    SetDlgItemText(d, VBXDLG_VALUE_TEXT, "12");
    Select(d, "Style");
    HWND list = GetDlgItem(d, VBXDLG_VALUE_LIST);
    SendMessage(list, CB_SETCURSEL, 1, 0);
    SendMessage(d, WM_COMMAND, VBXDLG_VALUE_LIST, MAKELPARAM(list, CBN_SELCHANGE));
    Select(d, "Value");
    SendMessage(d, WM_COMMAND, IDOK, 0);
  });
  // Value was applied when the selection moved on; Style set DrawMode too.
  ASSERT_EQ(6, VBXPROPERTYEDITOR(0, holder, "ccSpin", &saved));
  // OK returns 6 and fills in a global memory block that belongs to the caller, which is why the
  // test frees it at the end.
  ASSERT_TRUE(saved.data);
  EXPECT_EQ(GlobalSize(saved.data), saved.size);
  std::string value;
  for (const auto& [name, want] : {std::pair{"Style", "1"}, {"DrawMode", "2"}}) {
    VbxGetProperty(holder, name, 0, &value);
    EXPECT_EQ(want, value) << name;
  }
  // Max is applied as soon as its text field loses the focus, so the control holds 50 before the
  // dialog is cancelled. The first run saved Max as 100, and cancelling loads that block again.
  then([&](HWND d) {
    Select(d, "Max");
    SetDlgItemText(d, VBXDLG_VALUE_TEXT, "50");
    SendMessage(d, WM_COMMAND, VBXDLG_VALUE_TEXT, MAKELPARAM(GetDlgItem(d, VBXDLG_VALUE_TEXT), EN_KILLFOCUS));
    EndDialog(d, IDCANCEL);
  });
  EXPECT_EQ(4, VBXPROPERTYEDITOR(0, holder, "ccSpin", &saved));
  VbxGetProperty(holder, "Max", 0, &value);
  EXPECT_EQ("100", value) << "the saved block is loaded back";
  GlobalFree(saved.data);
}

TEST_F(VbxPropEditor, CheckedEventsGetTheirConstants) {
  Open("tests/windows/apps/vbx.apt");
  HWND holder = Holder(FALSE);
  VbxSavedProps saved{0, 0};
  int listed = 0;
  then([&](HWND d) {
    SendMessage(d, WM_COMMAND, VBXDLG_EVENTS, 0);
    HWND events = GetDlgItem(d, VBXDLG_EVENTS_LIST);
    ASSERT_TRUE(events);
    EXPECT_TRUE(IsWindowVisible(events));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(d, VBXDLG_PROPERTIES)));
    // The control's own events in their order, checked when declared:
    // Scroll (declared) and Notify.
    listed = static_cast<int>(SendMessage(events, LB_GETCOUNT, 0, 0));
    EXPECT_GT(SendMessage(events, LB_GETSEL, 0, 0), 0);
    EXPECT_EQ(0, SendMessage(events, LB_GETSEL, 1, 0));
    // For LB_SETSEL the flag is wParam and the index lParam: this unchecks Scroll at 0 and the
    // next line checks Notify at 1. Neither sends a notification, so the dialog is told
    // afterwards.
    SendMessage(events, LB_SETSEL, FALSE, 0);
    SendMessage(events, LB_SETSEL, TRUE, 1);
    SendMessage(d, WM_COMMAND, VBXDLG_EVENTS_LIST, MAKELPARAM(events, LBN_SELCHANGE));
    SendMessage(d, WM_COMMAND, IDOK, 0);
  });
  ASSERT_EQ(6, VBXPROPERTYEDITOR(0, holder, "ccSpin", &saved));
  EXPECT_EQ(2, listed);
  EXPECT_EQ(0u, VbxFindEventConstant(outline_, "VBX_Scroll"));
  EXPECT_NE(0u, VbxFindEventConstant(outline_, "VBX_ScrollBar")) << "only the whole name went";
  EXPECT_EQ(1028u, VbxEventMessage(outline_, "Notify"));
  // Scroll still has its message number although its constant has been removed.
  EXPECT_EQ(0x2039u, VbxEventMessage(outline_, "Scroll"));
  GlobalFree(saved.data);
}

// Index 0 is a real event, Change, so a failed lookup has to be recognised by -1 and not by zero.
// Case matters, a null name is simply not found, and 13 lies just past DragOver at 12, outside the
// table.
TEST(VbxStdEvents, NamesCompareExactly) {
  EXPECT_EQ(10, VbxStdEventIndex("MouseUp"));
  EXPECT_EQ(4, VbxStdEventParamCount(10));
  EXPECT_EQ(0, VbxStdEventIndex("Change"));
  EXPECT_EQ(12, VbxStdEventIndex("DragOver"));
  EXPECT_FALSE(VbxIsStdEvent("click"));
  EXPECT_EQ(-1, VbxStdEventIndex(nullptr));
  EXPECT_EQ(-1, VbxStdEventParamCount(13));
}

}  // namespace
