// The frame's title, the line edit, the directory kept around a run, the
// pending update range and the About box.
#include "model/app_record.h"
#include "model/grammar/choice_lists.h"
#include "model/grammar/item_type_grammar.h"
#include "model/outline_header.h"
#include "platform/ctrls/kctrl.h"
#include "platform/kernel/bytes.h"
#include "shell/edc/line_edit_words.h"
#include "platform/kernel/module.h"
#include "platform/user/controls.h"
#include "platform/user/dialogs.h"
#include "platform/user/test_support.h"
#include "platform/user/user.h"
#include "shell/command_line.h"
#include "shell/edc/edc.h"
#include "shell/edc/edc_links.h"
#include "shell/views/line_edit.h"
#include "shell/views/update_range.h"
#include "shell/views/view_redraw.h"
#include "shell/views/view_state.h"
#include "tests/shell/edc/edit_fixture.h"

#include <filesystem>
#include <string>

namespace {

// These live at namespace scope because the link callbacks are lambdas without captures, which can
// reach only variables of static duration.
HWND g_frame = 0, g_editor = 0;
std::string g_file, g_renamed;

class FrameServicesTest : public edctest::EditTest {
 protected:
  // The user layer is reset before the class and the frame are made, so the handle the
  // outlineFrame link returns belongs to this test. The file name is set again each time because
  // the title test overwrites it.
  void SetUp() override {
    EditTest::SetUp();
    tarn::user::reset_for_tests();
    tarn::user::register_recording_class("Rec");
    g_frame = CreateWindow("Rec", "", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, 0, 0, 0, nullptr);
    g_editor = 0;
    g_file = "C:\\APPS\\ORDERS.APP";
    edcLinks.outlineFrame = [] { return g_frame; };
    edcLinks.currentFileName = []() -> LPCSTR { return g_file.c_str(); };
    edcLinks.renameClient = [](LPCSTR name) { g_renamed = name; };
    MaiSwitches = MaiSwitchState{};
  }
  void TearDown() override {
    edcLinks = EdcLinks{};
    OedResetViewState();
    MaiSwitches = MaiSwitchState{};
    tarn::user::reset_for_tests();
    EditTest::TearDown();
  }
  static std::string Text(HWND w) {
    char buf[400];
    GetWindowText(w, buf, sizeof(buf));
    return buf;
  }
};

// When both switches are set the library editor wins and the "DB Include: " prefix is dropped, as
// the last case shows. Each title change must also hand the file name, without any prefix, to the
// renameClient link.
TEST_F(FrameServicesTest, FrameTitleFollowsTheSwitches) {
  struct Case {
    WORD libraryEditor, dbLibrary;
    const char* title;
  } cases[] = {
      {0, 0, "Tarnwick - C:\\APPS\\ORDERS.APP"},
      {1, 0, "Tarnwick [Library Editor] - C:\\APPS\\ORDERS.APP"},
      {0, 1, "DB Include: Tarnwick - C:\\APPS\\ORDERS.APP"},
      {1, 1, "Tarnwick [Library Editor] - C:\\APPS\\ORDERS.APP"},
  };
  for (const Case& c : cases) {
    MaiSwitches.libraryEditor = c.libraryEditor;
    MaiSwitches.dbLibrary = c.dbLibrary;
    EdcSetFrameTitle();
    EXPECT_EQ(Text(g_frame), c.title);
    EXPECT_EQ(g_renamed, g_file);
  }
  // The switches still hold the last case, so the full title would be the 28 characters of
  // "Tarnwick [Library Editor] - " plus 200, or 228. The title set is cut to 149.
  g_file = std::string(200, 'x');
  EdcSetFrameTitle();
  EXPECT_EQ(Text(g_frame).size(), 149u);
}

// A line editor that answers its private messages: 0x3002 refuses while
// refusing is set.
bool g_refuse = false;
// Starts at a value that is neither 0 nor 1, so a check for either one proves that the message
// arrived.
WPARAM g_reselect = 7;
// The wParam of 0x3002 is kept so that a test can see which flag was passed. The 5 for 0x3006
// differs from the 1 that a commit returns with no editor open, so the two paths can't be
// confused.
LRESULT editor_proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == 0x3002) {
    g_reselect = wp;
    return g_refuse ? FALSE : TRUE;
  }
  if (m == 0x3006) return 5;
  return DefWindowProc(w, m, wp, lp);
}

TEST_F(FrameServicesTest, EndingTheLineEditPassesOnTheEditorsAnswer) {
  EXPECT_TRUE(EdcEndLineEdit(TRUE));  // no editor open
  EXPECT_EQ(EdcCommitLineEdit(), 1);
  WNDCLASS wc{};
  wc.lpfnWndProc = editor_proc;
  wc.lpszClassName = "TestLineEditor";
  RegisterClass(&wc);
  // From here inPlaceEdit names a window, so both calls go to editor_proc instead of returning
  // their answers for no editor.
  inPlaceEdit = g_editor = CreateWindow("TestLineEditor", "", WS_CHILD, 0, 0, 10, 10, g_frame, 1, 0, nullptr);
  g_refuse = true;
  EXPECT_FALSE(EdcEndLineEdit(TRUE));
  EXPECT_EQ(g_reselect, 1u);
  g_refuse = false;
  EXPECT_TRUE(EdcEndLineEdit(FALSE));
  EXPECT_EQ(g_reselect, 0u);
  EXPECT_EQ(EdcCommitLineEdit(), 5);
}

// A type whose choice list has at least three fixed entries, no free value
// and is not built at run time.
WORD PlainChoiceType(int* list) {
  // An entry at index 2 proves that there are three or more, so the entry after the first and the
  // last one are different. Returns 0 and leaves *list alone when no type qualifies.
  for (WORD t = 1; t <= 455; ++t) {
    int l = ItemTypeChoiceList(t);
    if (l && !ItemChoiceListIsBuilt(l) && !ItemChoiceListFreeKind(l) && ItemChoiceListNth(l, 2)) {
      *list = l;
      return t;
    }
  }
  return 0;
}

TEST_F(FrameServicesTest, CyclingAChoiceWrapsAtBothEnds) {
  int list = 0;
  WORD type = PlainChoiceType(&list);
  ASSERT_NE(type, 0);
  int count = 0;
  while (ItemChoiceListNth(list, count)) ++count;
  auto entry = [&](int i) { return std::string(ItemChoiceListNth(list, i)->text); };
  inPlaceEdit = g_editor = CreateWindow("Edit", "", WS_CHILD | WS_BORDER, 0, 0, 100, 20, g_frame, 1, 0, nullptr);
  BYTE* hdr = OutlCurrentHeader();
  // The current outline's header tells EdcCycleValue which list to step through, so it must be
  // filled in before the first call.
  tarn::put16(hdr + ohdr::EditChoiceList, static_cast<WORD>(list));

  SetWindowText(g_editor, entry(0).c_str());
  EXPECT_EQ(EdcCycleValue(+1), 1);
  EXPECT_EQ(Text(g_editor), entry(1));
  EXPECT_EQ(tarn::get16(OutlCurrentHeader() + ohdr::EditChoiceIndex), 1);
  // In Windows, setting an edit control's text clears its modify flag, so the cycling has to set
  // the flag itself for the new value to count as an edit.
  EXPECT_TRUE(SendMessage(g_editor, EM_GETMODIFY, 0, 0));

  // The step starts from the text in the control, not from the index kept in the header. That
  // index is still 1 here, and stepping back from it would give 0, but the text is entry 0, so the
  // result wraps to count - 1.
  SetWindowText(g_editor, entry(0).c_str());
  EXPECT_EQ(EdcCycleValue(-1), count - 1);
  EXPECT_EQ(Text(g_editor), entry(count - 1));
  EXPECT_EQ(EdcCycleValue(+1), 0);
  EXPECT_EQ(Text(g_editor), entry(0));

  // Text that matches no entry leads to the last entry in either direction.
  for (int step : {-1, +1}) {
    SetWindowText(g_editor, "no such choice at all");
    EXPECT_EQ(EdcCycleValue(step), count - 1) << step;
    EXPECT_EQ(Text(g_editor), entry(count - 1));
  }
}

TEST_F(FrameServicesTest, SavedDirectoryComesBackAfterTheRun) {
  // The saved directory hangs off the application record, so the record must exist before
  // EdcSaveCurrentDir runs.
  ASSERT_TRUE(RunAllocAppRecord());
  namespace fs = std::filesystem;
  fs::path start = fs::current_path();
  fs::path a = fs::temp_directory_path() / "edc_dir_test_\xC3\xA9";  // a name beyond ASCII
  fs::create_directories(a);
  fs::current_path(a);
  EdcSaveCurrentDir();
  EXPECT_NE(tarn::get32(RunAppRecord + arSavedDirBlock), 0u);
  fs::current_path(fs::temp_directory_path());
  EdcRestoreCurrentDir();
  // The temporary directory may be reached through a symbolic link, and the current path can come
  // back resolved, so the expected path is resolved too. The restore also clears the block's
  // field, which makes a second restore do nothing.
  EXPECT_EQ(fs::current_path(), fs::canonical(a));
  EXPECT_EQ(tarn::get32(RunAppRecord + arSavedDirBlock), 0u);

  // Nothing saved: the restore changes nothing.
  fs::current_path(fs::temp_directory_path());
  EdcRestoreCurrentDir();
  EXPECT_EQ(fs::current_path(), fs::temp_directory_path());

  // A directory of 144 characters or more is not restored.
  char block[kSavedDirBytes] = {};
  std::string longer(150, 'd');
  std::memcpy(block, longer.data(), longer.size());
  EdcSetCurrentDir(3, block);
  EXPECT_EQ(fs::current_path(), fs::temp_directory_path());
  // The current directory belongs to the whole process, so it is put back for the tests that
  // follow.
  fs::current_path(start);
  fs::remove_all(a);
  RunFreeAppRecord();
}

TEST(UpdateRange, MergeWidensAndSkipsEmptyRanges) {
  struct Case {
    LONG range[4], other[4], expect[4];
  } cases[] = {
      {{0, 0, 0, 0}, {1, 2, 3, 4}, {1, 2, 3, 4}},          // an empty range takes the other
      {{1, 2, 3, 4}, {5, 5, 5, 9}, {1, 2, 3, 4}},          // an empty other changes nothing
      {{10, 10, 20, 20}, {-5, 15, 12, 40}, {-5, 10, 20, 40}},
      {{10, 10, 20, 20}, {12, 12, 18, 18}, {10, 10, 20, 20}},
  };
  // The merge writes into its first argument, hence the non-const reference. A range is left, top,
  // right, bottom, and {5, 5, 5, 9} is empty because left equals right. In the third case the
  // smaller left and top (-5, 10) and the larger right and bottom (20, 40) are kept.
  for (Case& c : cases) {
    EdcMergeUpdateRange(c.range, c.other);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(c.range[i], c.expect[i]) << i;
  }
  keepVisibleRect[2] = keepVisibleRect[3] = 5;
  keepVisibleView = 9;
  EXPECT_EQ(EdcResetUpdateRange(), 0);
  EXPECT_TRUE(EdcRangeIsEmpty(keepVisibleRect));
  EXPECT_EQ(keepVisibleView, 0);
}

TEST_F(FrameServicesTest, AboutBoxShowsTheVersion) {
  RegisterControlsLibrary();
  HWND box = CreateDialog(tarn::ProgramInstance(), MAKEINTRESOURCE(kAboutDialog), g_frame, EDCDLGFNABOUT);
  ASSERT_NE(box, 0);
  EXPECT_EQ(Text(GetDlgItem(box, kAboutVersionControl)), "Version 4.1.0");
  EXPECT_EQ(Text(box), "Tarnwick - About");
  // The procedures are called directly to check their return values: TRUE for a message they
  // handle, FALSE for one left to the dialog manager.
  EXPECT_TRUE(EDCDLGFNABOUT(box, WM_COMMAND, IDOK, 0));
  EXPECT_FALSE(EDCDLGFNABOUT(box, WM_PAINT, 0, 0));
  EXPECT_FALSE(EDCDLGFNITEMSCOPE(box, WM_INITDIALOG, 0, 0));
  DestroyWindow(box);
}

TEST_F(FrameServicesTest, GoToNamedItemFindsTheFirstMatchInOrder) {
  // Static so that the lambda can write to it without a capture. It is zeroed before the failing
  // lookups, so the last check shows that they never reach the link.
  static HITEM pending = 0;
  pending = 0;
  edcLinks.pendingGoTo = [](HWND, HITEM item, int, int) { pending = item; };
  HITEM other = Insert(app, itype::FormWindow, "frmOther");
  EXPECT_TRUE(EdcGoToNamedItem(itype::FormWindow, "frmOther"));
  EXPECT_EQ(pending, other);
  pending = 0;
  EXPECT_FALSE(EdcGoToNamedItem(itype::FormWindow, "frmNone"));
  EXPECT_FALSE(EdcGoToNamedItem(itype::TableWindow, "frmMain"));  // the type must match
  EXPECT_EQ(pending, 0u);
}

}  // namespace
