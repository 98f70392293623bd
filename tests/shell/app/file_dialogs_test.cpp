// File Open and Save As offer the application file types as pairs of a
// label and a pattern, and list the folder's files of the type chosen.
#include "app_fixture.h"
#include "model/outline.h"
#include "model/outline_header.h"
#include "model/item_find.h"
#include "model/data_records.h"

#include <functional>

#include "model/files/text_writer.h"
#include "platform/commdlg/dlg_ids.h"
#include "platform/user/dialogs.h"
#include "shell/app/file_open.h"

namespace {

using apptest::AppTest;

// Reads the entries out of the control itself, so the result is what the dialog shows at that
// moment. Combo boxes and list boxes use different messages for the same request, hence `combo`.
// Neither text message carries a buffer size, so an entry must fit in 127 characters.
std::vector<std::string> Items(HWND dlg, int id, bool combo) {
  HWND c = GetDlgItem(dlg, id);
  std::vector<std::string> out;
  int n = static_cast<int>(SendMessage(c, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0));
  for (int i = 0; i < n; ++i) {
    char buf[128] = "";
    SendMessage(c, combo ? CB_GETLBTEXT : LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf));
    out.push_back(buf);
  }
  return out;
}

// Picks a file type by its zero-based place in the type list. CB_SETCURSEL changes the selection
// without notifying the parent, so the CBN_SELCHANGE is sent by hand; without it the file list
// would stay on the previous type.
void ChooseType(HWND dlg, int index) {
  SendDlgItemMessage(dlg, cmb1, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  SendMessage(dlg, WM_COMMAND, cmb1, MAKELPARAM(GetDlgItem(dlg, cmb1), CBN_SELCHANGE));
}

class FileDialogsTest : public AppTest {
 protected:
  // The hook holds a pointer to this fixture, so it goes before the base class tears down.
  // SaveTextIndented is a global that would otherwise carry over into the next test.
  void TearDown() override {
    tarn::user::set_idle_hook(nullptr);
    SaveTextIndented = FALSE;
    AppTest::TearDown();
  }
  // Runs `step` on the dialog once it is up; it ends the dialog itself.
  void OnDialog(std::function<void(HWND)> step) {
    // The dialog runs its own message loop inside the call that opens it, so the test can only
    // reach it from the idle hook. `step` is captured by value because OnDialog returns before any
    // dialog is up.
    tarn::user::set_idle_hook([this, step] {
      HWND dlg = GetActiveWindow();
      if (seen_ || !dlg || dlg == hwndOutlineFrame) return false;
      // Set before the step runs, so that an idle moment during the step does not start it a
      // second time.
      seen_ = true;
      step(dlg);
      return true;
    });
  }
  // Tests check this afterwards: without a dialog the expectations inside the step would not run
  // at all, and their silence would look like success.
  bool seen_ = false;
};

TEST_F(FileDialogsTest, OpenListsTheApplicationTypesAndTheirFiles) {
  ASSERT_TRUE(Start("sample.apt"));
  // With these two files beside the .apt files, the binary, text and library patterns each have
  // something to match. Each stream is a temporary that closes at the end of its statement, so the
  // files exist before the dialog lists them.
  std::ofstream(Path("other.app")) << "x";
  std::ofstream(Path("lib.apl")) << "x";
  OnDialog([](HWND dlg) {
    EXPECT_EQ(Items(dlg, cmb1, true),
              (std::vector<std::string>{"Applications (*.app;*.apt)", "Normal (*.app)", "Compiled (*.app)",
                                        "Text (*.apt)", "Indented Text (*.apt)", "Libraries (*.apl)"}));
    // At first the binary and the text applications alike.
    EXPECT_EQ(Items(dlg, lst1, false), (std::vector<std::string>{"broken.apt", "other.app", "sample.apt"}));
    ChooseType(dlg, 1);
    EXPECT_EQ(Items(dlg, lst1, false), std::vector<std::string>{"other.app"});
    ChooseType(dlg, 3);
    EXPECT_EQ(Items(dlg, lst1, false), (std::vector<std::string>{"broken.apt", "sample.apt"}));
    ChooseType(dlg, 5);
    EXPECT_EQ(Items(dlg, lst1, false), std::vector<std::string>{"lib.apl"});
    // Posted rather than sent, so the step has returned before the dialog handles the button and
    // ends.
    PostMessage(dlg, WM_COMMAND, IDCANCEL, 0);
  });
  // A cancelled dialog gives 2, where a file that was loaded gives 1.
  EXPECT_EQ(2, OedFileOpen(nullptr, FALSE, FALSE));
  EXPECT_TRUE(seen_);
}

TEST_F(FileDialogsTest, SaveAsStartsOnTheFormOfTheFileAndKeepsTheFormChosen) {
  ASSERT_TRUE(Start("sample.apt"));
  const std::string original = apptest::ReadFile(Path("sample.apt"));
  OnDialog([](HWND dlg) {
    EXPECT_EQ(Items(dlg, cmb1, true),
              (std::vector<std::string>{"Normal (*.app)", "Compiled (*.app)", "Text (*.apt)", "Indented Text (*.apt)"}));
    char type[64] = "";
    GetDlgItemText(dlg, cmb1, type, sizeof type);
    EXPECT_STREQ(type, "Text (*.apt)");
    EXPECT_EQ(Items(dlg, lst1, false), (std::vector<std::string>{"broken.apt", "sample.apt"}));
    // Index 3 is Indented Text here; in the Open dialog, whose list begins with the extra
    // Applications entry, index 3 is plain Text.
    ChooseType(dlg, 3);
    SetDlgItemText(dlg, edt1, "indented.apt");
    PostMessage(dlg, WM_COMMAND, IDOK, 0);
  });
  ASSERT_TRUE(OedSaveApplication(TRUE));
  EXPECT_TRUE(seen_);
  const std::string indented = apptest::ReadFile(Path("indented.apt"));
  EXPECT_NE(indented, original);
  EXPECT_EQ(std::string::npos, indented.find(".head")) << "the indented form has no head lines";
  // A plain Save keeps the form chosen.
  std::filesystem::remove(Path("indented.apt"));
  // The file was removed first, so what is compared next can only have been written by this save.
  ASSERT_TRUE(OedSaveApplication(FALSE));
  EXPECT_EQ(indented, apptest::ReadFile(Path("indented.apt")));
  // And the indented file reads back as the same application.
  SaveTextIndented = FALSE;
  // The flag was put back to FALSE first, so the following save is indented only if loading the
  // file sets the form again.
  ASSERT_EQ(1, OedFileOpen(Path("indented.apt").c_str(), FALSE, FALSE));
  ASSERT_TRUE(OedSaveApplication(FALSE));
  EXPECT_EQ(indented, apptest::ReadFile(Path("indented.apt")));
}

TEST_F(FileDialogsTest, TheCompiledFormKeepsTheCodeOfAFreshCompile) {
  ASSERT_TRUE(Start("sample.apt"));
  OnDialog([](HWND dlg) {
    ChooseType(dlg, 1);
    SetDlgItemText(dlg, edt1, "compiled.app");
    PostMessage(dlg, WM_COMMAND, IDOK, 0);
  });
  ASSERT_TRUE(OedSaveApplication(TRUE));
  EXPECT_TRUE(seen_);
  EXPECT_TRUE(saveCompiled) << "later saves keep the form chosen";
  ASSERT_TRUE(ItemWindow(ItemFindByTypePath(0, 29, 1))) << "the design windows are made again";
  ASSERT_EQ(1, OedFileOpen(Path("compiled.app").c_str(), FALSE, FALSE));
  // Checked on the application loaded again from disk, so the flag has gone through the saved
  // file.
  EXPECT_TRUE(OutlHeaderOf(OutlApplicationIndex())[ohdr::Flags] & ohdr::fCompiled);
  EXPECT_FALSE(saveCompiled) << "a load starts again from the normal form";

  // A broken application is not saved: the compile fails first.
  ASSERT_EQ(1, OedFileOpen(Path("broken.apt").c_str(), FALSE, FALSE));
  // Loading broken.apt has put the form back to normal, so the compiled form is asked for
  // directly.
  saveCompiled = TRUE;
  OnDialog([](HWND dlg) {
    SetDlgItemText(dlg, edt1, "broken.app");
    PostMessage(dlg, WM_COMMAND, IDOK, 0);
  });
  EXPECT_FALSE(OedSaveApplication(TRUE));
  EXPECT_FALSE(std::filesystem::exists(Path("broken.app")));
}

}  // namespace
