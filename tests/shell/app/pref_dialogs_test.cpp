// The preference dialogs opened from the frame's Options commands and
// driven from inside their loops: what each shows of WIN.INI, what OK
// writes (and the frame then re-reads), what a refused value leaves, and
// that Cancel writes nothing. The Outline Text dialog as it looks:
// tests/shell/app/refs/outline_text_dialog.png (TARN_UPDATE_REFS=1 writes it).
#include <functional>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "shell/frame/view_set.h"
#include "tests/support/idle_steps.h"
#include "designer/designer.h"
#include "editors/options_box.h"
#include "platform/commdlg/dlg_ids.h"
#include "platform/kernel/bytes.h"
#include "platform/kernel/profile.h"
#include "platform/kernel/strings.h"
#include "platform/user/controls.h"
#include "platform/user/dialogs.h"
#include "shell/display/display_resources.h"
#include "shell/find/dialog_state.h"
#include "shell/app/file_dialogs.h"
#include "shell/prefs/dialogs/pref_dialogs.h"
#include "shell/prefs/prefs.h"
#include "tests/support/screen_compare.h"

namespace {

using apptest::AppTest;
using Step = std::function<void(HWND dialog)>;

// The WIN.INI section that the tests seed before Start and that Key reads back.
constexpr const char* kSection = "Tarnwick";

class PrefDialogsTest : public AppTest {
 protected:
  void TearDown() override {
    // The idle hook goes first, so that nothing left in it can run while the base class takes the
    // environment down.
    tarn::user::set_idle_hook(nullptr);
    AppTest::TearDown();
  }
  // Sends the command and plays the steps into the dialog it opens, one
  // each time its loop is idle; the last step closes it.
  void Run(UINT command, std::vector<Step> steps) {
    // SendMessage comes back only when the dialog's own loop has ended, so the code after Run sees
    // what the dialog left behind.
    RunWhile([command] { SendMessage(hwndOutlineFrame, WM_COMMAND, command, 0); }, std::move(steps));
  }
  // The steps that ran; all of them unless `mayEndEarly`.
  size_t RunWhile(const std::function<void()>& open, std::vector<Step> steps, bool mayEndEarly = false) {
    // Counted before the move below, after which the vector no longer tells how many steps there
    // were.
    size_t count = steps.size();
    size_t ran = testsupport::RunStepsWhile(hwndOutlineFrame, open, std::move(steps));
    // A dialog that closes too soon leaves steps unplayed. That is a failure unless the caller
    // allows it and judges the returned count itself.
    if (!mayEndEarly) {
      EXPECT_EQ(ran, count) << "every step ran";
    }
    return ran;
  }
  // Whether the focus is on the dialog's control (or inside it).
  static bool FocusOn(HWND dialog, int id) {
    // The edit part of a combo box is a child window that holds the focus itself, so a child
    // counts as the control. A null focus gives false before IsChild is asked.
    HWND item = GetDlgItem(dialog, id), focus = GetFocus();
    return focus && (focus == item || IsChild(item, focus));
  }
  static void Press(HWND dialog, int id) { SendMessage(dialog, WM_COMMAND, id, 0); }
  static std::string Text(HWND dialog, int id) {
    char text[320] = "";
    GetDlgItemText(dialog, id, text, sizeof text);
    return text;
  }
  static std::string Selected(HWND dialog, int id) {
    HWND list = GetDlgItem(dialog, id);
    // With nothing selected this is CB_ERR, which is negative. The text then stays empty and a
    // comparison with a name fails.
    LRESULT sel = SendMessage(list, CB_GETCURSEL, 0, 0);
    char text[64] = "";
    if (sel >= 0) SendMessage(list, CB_GETLBTEXT, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(text));
    return text;
  }
  // Selects an entry as a user's choice would. CB_SETCURSEL tells the parent nothing, so the
  // CBN_SELCHANGE is sent by hand; without it a dialog that fills one list from another would keep
  // the old contents. A missing entry fails the test, but the ASSERT returns from this helper
  // alone and the calling step goes on.
  static void Choose(HWND dialog, int id, const char* text) {
    HWND list = GetDlgItem(dialog, id);
    // Starting at -1 searches from the first entry, and the whole text has to match, not just its
    // beginning.
    LRESULT at = SendMessage(list, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
    ASSERT_GE(at, 0) << text;
    SendMessage(list, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
    // The 16-bit layout of WM_COMMAND: the id alone in wParam, the control's handle in the low
    // word of lParam and the notification code in the high word.
    SendMessage(dialog, WM_COMMAND, id, MAKELPARAM(list, CBN_SELCHANGE));
  }
  static std::string Key(const char* key) {
    char text[320] = "";
    // The default tells a missing key from one stored empty, which is how the tests show that a
    // key was never written.
    GetProfileString(kSection, key, "<none>", text, sizeof text);
    return text;
  }
  // The whole file as text, so that comparing two readings catches a write to keys that the test
  // does not name.
  std::string Ini() const { return apptest::ReadFile(Path("WIN.INI")); }
};

// ---- General -----------------------------------------------------------------

TEST_F(PrefDialogsTest, GeneralShowsThePreferencesAndOkWritesThemForTheFrameToReRead) {
  // Seeded before Start, so that the program already finds these values when it comes up.
  WriteProfileString(kSection, "SlowAnimateInterval", "1.05");
  WriteProfileString(kSection, "OldAccelerators", "0");
  WriteProfileString(kSection, "IncludeComments", "1");
  ASSERT_TRUE(Start("sample.apt"));
  Run(741, {[&](HWND d) {
              EXPECT_EQ(Text(d, kPrefNewAppEdit), "newapp.app");
              EXPECT_EQ(Text(d, kPrefAppExtEdit), "app");
              // The seeded 1.05 is shown with three decimals, down to the millisecond.
              EXPECT_EQ(Text(d, kPrefAnimateEdit), "1.050");
              EXPECT_FALSE(IsDlgButtonChecked(d, kPrefAutoSaveCheck));
              // The check box is the inverse of its key: OldAccelerators=0 shows it checked, and
              // clearing it below stores 1.
              EXPECT_TRUE(IsDlgButtonChecked(d, kPrefStdAccelCheck));
              EXPECT_FALSE(IsDlgButtonChecked(d, kPrefRefreshCheck));
              SetDlgItemText(d, kPrefNewAppEdit, "c:\\apps\\start.app");
              SetDlgItemText(d, kPrefAnimateEdit, "0.25");
              CheckDlgButton(d, kPrefAutoSaveCheck, TRUE);
              CheckDlgButton(d, kPrefStdAccelCheck, FALSE);
              CheckDlgButton(d, kPrefRefreshCheck, TRUE);
              SetDlgItemText(d, kPrefIncludePathEdit, "c:\\libs;c:\\more");
              Press(d, IDOK);
            }});
  // The streamed text is evaluated only when the expectation fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(boxes.empty()) << boxes.front().text;
  EXPECT_EQ(Key("NewApp"), "c:\\apps\\start.app");
  EXPECT_EQ(Key("AppExtension"), "app");
  // The text is stored as typed; the third decimal is added only for display, as the second run
  // shows with 0.250.
  EXPECT_EQ(Key("SlowAnimateInterval"), "0.25");
  EXPECT_EQ(Key("AutoSave"), "1");
  EXPECT_EQ(Key("OldAccelerators"), "1");
  // The refresh check box is kept under this key.
  EXPECT_EQ(Key("IncludeCheck"), "1");
  EXPECT_EQ(Key("IncludeComments"), "1") << "a setting the dialog does not show keeps its value";
  EXPECT_EQ(Key("IncludePath"), "c:\\libs;c:\\more");
  // The broadcast made the frame read them back.
  EXPECT_EQ(MaiPrefGetInt(kPrefAutoSave), 1);
  EXPECT_EQ(MaiPrefGetInt(kPrefOldAccelerators), 1);
  // The frame holds the interval in milliseconds: 0.25 s * 1000 = 250.
  EXPECT_EQ(oedAnimationInterval, 250);
  // And the dialog shows them so next time.
  Run(741, {[&](HWND d) {
              EXPECT_EQ(Text(d, kPrefAnimateEdit), "0.250");
              EXPECT_FALSE(IsDlgButtonChecked(d, kPrefStdAccelCheck));
              Press(d, IDCANCEL);
            }});
}

TEST_F(PrefDialogsTest, GeneralRefusesBadValuesWithTheirMessagesAndWritesNothing) {
  ASSERT_TRUE(Start("sample.apt"));
  // The two sides of the limit on path elements: c:\a with 19 semicolons behind it is accepted,
  // with 20 it is refused. The elements between the semicolons are empty and count all the same.
  const std::string nineteen(19, ';'), twenty(20, ';');
  // One value typed into one control, the others keeping what the dialog showed. For the interval
  // the rows enclose the limit of a signed 16-bit word: 32.767 s is 32767 ms and passes, while 40
  // s would be 40000 ms and is refused.
  struct Case {
    int id;
    std::string text;
    std::string message;  // empty: accepted
  } cases[] = {
      {kPrefAnimateEdit, "abc", "Invalid number of seconds: abc"},
      {kPrefAnimateEdit, "-1", "Invalid number of seconds: -1"},
      {kPrefAnimateEdit, "40", "Invalid number of seconds: 40"},  // more than a 16-bit word of milliseconds
      {kPrefAnimateEdit, "1.2.3", "Invalid number of seconds: 1.2.3"},
      {kPrefNewAppEdit, "a|b.app", "a|b.app is not a valid filename."},
      {kPrefNewAppEdit, "", " is not a valid filename."},
      {kPrefIncludePathEdit, "c:\\a" + twenty, "The include file path has too many elements!"},
      {kPrefIncludePathEdit, "c:\\my libs", "Spaces are not allowed in the include file path."},
      {kPrefNewAppEdit, "*.app", ""},
      {kPrefIncludePathEdit, "c:\\a" + nineteen, ""},
      {kPrefAnimateEdit, "32.767", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Read again for each row, because an accepted value may have changed the file.
    std::string before = Ini();
    // Messages pile up over the rows; emptying the list lets the check below ask for exactly one.
    boxes.clear();
    bool focused = false;
    // Both outcomes get the same two steps. A refused value keeps the dialog open, so the second
    // step cancels it and two have run; an accepted one closes it at OK, so one has run. Hence the
    // permission to end early.
    size_t ran = RunWhile([] { SendMessage(hwndOutlineFrame, WM_COMMAND, 741, 0); },
                          {[&](HWND d) {
                             SetDlgItemText(d, c.id, c.text.c_str());
                             Press(d, IDOK);
                             // Asked right after OK, while the dialog still exists; the result is
                             // checked once the loop is over.
                             focused = FocusOn(d, c.id);
                           },
                           [&](HWND d) { Press(d, IDCANCEL); }},
                          true);
    bool open = ran == 2;
    if (c.message.empty()) {
      EXPECT_TRUE(boxes.empty()) << boxes.front().text;
      EXPECT_FALSE(open);
      continue;
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, c.message);
    // The mask drops the button and modality bits and leaves the icon.
    EXPECT_EQ(boxes[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONEXCLAMATION));
    EXPECT_TRUE(open) << "the dialog stays for the correction";
    if (c.id != kPrefNewAppEdit) {
      EXPECT_TRUE(focused);
    }
    // The file is the same as a whole, so none of the dialog's other fields was written before the
    // bad one was found.
    EXPECT_EQ(Ini(), before);
  }
}

TEST_F(PrefDialogsTest, CancelWritesNothingInAnyOfTheDialogs) {
  ASSERT_TRUE(Start("sample.apt"));
  // These commands open the General, Grid and Outline Text dialogs, in this order.
  for (UINT command : {741u, 865u, 868u}) {
    SCOPED_TRACE(command);
    std::string before = Ini();
    Run(command, {[&](HWND d) {
                    // A change that Cancel drops.
                    if (command == 741) SetDlgItemText(d, kPrefAppExtEdit, "xyz");
                    if (command == 865) SetDlgItemText(d, kGridWidthEdit, "9");
                    if (command == 868) Choose(d, kOtsBreakList, "Bold");
                    Press(d, IDCANCEL);
                  }});
    EXPECT_EQ(Ini(), before);
  }
  // The 9 typed into the Grid dialog did not reach the designer's variable either.
  EXPECT_EQ(designGridWidth, 2);
}

// ---- Grid --------------------------------------------------------------------

TEST_F(PrefDialogsTest, GridRefusesSizesOutsideOneToAHundred) {
  ASSERT_TRUE(Start("sample.apt"));
  // 0 and 101 lie just outside the range, and the long number does not fit into 32 bits, so a
  // conversion that wrapped could make it look valid. The rest are no number, nothing at all and a
  // negative one.
  for (const char* bad : {"0", "101", "99999999999", "x", "", "-3"}) {
    SCOPED_TRACE(bad);
    // Both edits give the same message, so the focus is what tells which one was refused. The
    // other keeps its valid value meanwhile.
    for (int id : {kGridWidthEdit, kGridHeightEdit}) {
      boxes.clear();
      bool focused = false;
      // Run insists on both steps, so this also checks that the dialog stays open: had OK closed
      // it, the cancelling step would not run.
      Run(865, {[&](HWND d) {
                  SetDlgItemText(d, id, bad);
                  Press(d, IDOK);
                  focused = FocusOn(d, id);
                },
                [&](HWND d) { Press(d, IDCANCEL); }});
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].text, "Invalid grid size");
      EXPECT_TRUE(focused);
    }
  }
  EXPECT_EQ(Key("GridWidth"), "<none>");
}

TEST_F(PrefDialogsTest, GridWritesOnlyWhatChangedAndAppliesItAtOnce) {
  ASSERT_TRUE(Start("sample.apt"));
  std::string before = Ini();
  Run(865, {[&](HWND d) {
              EXPECT_EQ(Text(d, kGridWidthEdit), "2");
              EXPECT_EQ(Text(d, kGridHeightEdit), "2");
              EXPECT_TRUE(IsDlgButtonChecked(d, kGridVisibleCheck));
              EXPECT_TRUE(IsDlgButtonChecked(d, kGridActiveCheck));
              Press(d, IDOK);
            }});
  EXPECT_EQ(Ini(), before) << "OK without changes writes nothing";

  Run(865, {[&](HWND d) {
              // The upper end of the range, which is still accepted.
              SetDlgItemText(d, kGridWidthEdit, "100");
              CheckDlgButton(d, kGridActiveCheck, FALSE);
              Press(d, IDOK);
            }});
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(Key("GridWidth"), "100");
  // The height reads 2 although only the width was edited, while the visible box, left alone, has
  // no GridShow key.
  EXPECT_EQ(Key("GridHeight"), "2");
  EXPECT_EQ(Key("Grid"), "0");
  EXPECT_EQ(Key("GridShow"), "<none>");
  EXPECT_EQ(designGridWidth, 100);
  EXPECT_EQ(designGridHeight, 2);
  EXPECT_EQ(designGridActive, 0);
  EXPECT_EQ(designGridVisible, 1);
}

// ---- Outline Text --------------------------------------------------------------

TEST_F(PrefDialogsTest, OutlineTextShowsTheLineStylesAndOkStoresTheChoices) {
  // A line style takes two keys: the enhancement's name, and a colour index that counts when the
  // name is Color. The comment style is seeded with a shortened name on purpose of the check
  // below.
  WriteProfileString(kSection, "BreakEnhancement", "Color");
  WriteProfileString(kSection, "BreakColor", "0");
  WriteProfileString(kSection, "CommentsEnhancement", "Under");
  ASSERT_TRUE(Start("sample.apt"));
  Run(868, {[&](HWND d) {
              // The two keys show as one choice: Color with index 0 is the entry Red.
              EXPECT_EQ(Selected(d, kOtsBreakList), "Red");
              EXPECT_EQ(Selected(d, kOtsIncludeList), "Blue");
              EXPECT_EQ(Selected(d, kOtsCommentList), "Underline") << "found by its beginning";
              HWND breaks = GetDlgItem(d, kOtsBreakList);
              // One list holds the enhancements and then the colours: 4 names (0 to 3) and 9 (0 to
              // 8) make 13. Entry 3 is thus the last enhancement and carries the no-colour mark,
              // and entry 12 is the last colour, Dark Gray.
              ASSERT_EQ(SendMessage(breaks, CB_GETCOUNT, 0, 0), 13);
              EXPECT_EQ(static_cast<DWORD>(SendMessage(breaks, CB_GETITEMDATA, 3, 0)), kOedNoColor);
              EXPECT_EQ(static_cast<COLORREF>(SendMessage(breaks, CB_GETITEMDATA, 12, 0)), RGB(128, 128, 128));
              EXPECT_EQ(Selected(d, kOtsFaceList), "System");
              Choose(d, kOtsBreakList, "Italic");
              Choose(d, kOtsIncludeList, "Green");
              Choose(d, kOtsCommentList, "None");
              Press(d, IDOK);
            }});
  EXPECT_TRUE(boxes.empty()) << boxes.front().text;
  EXPECT_EQ(Key("BreakEnhancement"), "Italic");
  // Italic has no colour, so the index from before stays in the file beside the new enhancement.
  EXPECT_EQ(Key("BreakColor"), "0") << "left as it was";
  // A colour is split again on storing: the word Color here, and Green's index 2 in the next key.
  EXPECT_EQ(Key("IncludedEnhancement"), "Color");
  EXPECT_EQ(Key("IncludedColor"), "2");
  EXPECT_EQ(Key("CommentsEnhancement"), "None");
  // Searching backwards from position 0 can match only there, so this tests the beginning. The
  // size behind the comma is left open.
  EXPECT_EQ(Key("OutlineFont").rfind("System, ", 0), 0u) << Key("OutlineFont");
  // The frame made the line fonts and colours again.
  EXPECT_EQ(maiDisplay.includedColor, RGB(0, 255, 0));
  LOGFONT lf{};
  // Reads the description back from the font itself, so a font that was not made again would show
  // up here.
  GetObject(maiDisplay.hfontBreak, sizeof lf, &lf);
  EXPECT_TRUE(lf.lfItalic);
}

TEST_F(PrefDialogsTest, OutlineTextOffersTheSystemFontsInOneSizeAndStoresAFaceWithItsSize) {
  ASSERT_TRUE(Start("sample.apt"));
  // Kept outside the step, because the dialog is gone when they are compared and the second run
  // needs them too.
  std::string otherFace, otherSize;
  Run(868, {[&](HWND d) {
              HWND sizes = GetDlgItem(d, kOtsSizeList);
              Choose(d, kOtsFaceList, "System (Fixed)");
              ASSERT_EQ(SendMessage(sizes, CB_GETCOUNT, 0, 0), 1);
              EXPECT_EQ(SendMessage(sizes, CB_GETCURSEL, 0, 0), 0);
              // Another face lists its sizes with one chosen.
              HWND faces = GetDlgItem(d, kOtsFaceList);
              int n = static_cast<int>(SendMessage(faces, CB_GETCOUNT, 0, 0));
              // System and System (Fixed) are in the list already, so a third entry is needed for
              // a face of another kind.
              ASSERT_GT(n, 2);
              for (int i = 0; i < n && otherFace.empty(); ++i) {
                char face[64] = "";
                SendMessage(faces, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(face));
                // Passes over names that begin with System and ends the loop at the first other
                // one.
                if (std::string(face).rfind("System", 0) != 0) otherFace = face;
              }
              Choose(d, kOtsFaceList, otherFace.c_str());
              // Choosing a face has to refill the sizes and select one. Without a selection
              // otherSize would be empty and the key would end after the comma.
              EXPECT_GT(SendMessage(sizes, CB_GETCOUNT, 0, 0), 0);
              EXPECT_GE(SendMessage(sizes, CB_GETCURSEL, 0, 0), 0);
              otherSize = Selected(d, kOtsSizeList);
              Press(d, IDOK);
            }});
  EXPECT_TRUE(boxes.empty()) << boxes.front().text;
  EXPECT_EQ(Key("OutlineFont"), otherFace + ", " + otherSize);
  char face[40] = "";
  // The preference gives the face alone, although the key in WIN.INI holds the face and the size
  // together.
  MaiPrefGetString(kPrefOutlineFont, face, sizeof face);
  EXPECT_EQ(face, otherFace);
  // Opened again, the dialog shows the new font.
  Run(868, {[&](HWND d) {
              EXPECT_EQ(Selected(d, kOtsFaceList), otherFace);
              EXPECT_EQ(Selected(d, kOtsSizeList), otherSize);
              Press(d, IDCANCEL);
            }});
}

TEST_F(PrefDialogsTest, OutlineTextLooksAsDrawn) {
  ASSERT_TRUE(Start("sample.apt"));
  Run(868, {[&](HWND d) {
              // A fixed place on the screen for the comparison; SWP_NOSIZE makes the two zeros
              // count for nothing.
              SetWindowPos(d, 0, 20, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
              Choose(d, kOtsFaceList, "System (Fixed)");
              // The dialog's loop stands still while a step runs, so the painting still due has to
              // be done here before the screen is compared.
              tarn::user::pump_until_idle();
              RECT r;
              GetWindowRect(d, &r);
              testsupport::ExpectScreenLooksLike(r.left, r.top, r.right - r.left, r.bottom - r.top,
                                                 apptest::SourcePath("tests/shell/app/refs/outline_text_dialog.png"),
                                                 "outline_text_dialog.png");
              Press(d, IDCANCEL);
            }});
}

// ---- Outline Options -----------------------------------------------------------

TEST_F(PrefDialogsTest, OutlineOptionsOpensTheOptionsBoxSettings) {
  ASSERT_TRUE(Start("sample.apt"));
  // Copied out by the step, because the window no longer exists when the caption is compared.
  std::string caption;
  Run(866, {[&](HWND d) {
              char text[64] = "";
              GetWindowText(d, text, sizeof text);
              caption = text;
              EXPECT_TRUE(GetDlgItem(d, 6501));
              Press(d, IDCANCEL);
            }});
  EXPECT_EQ(caption, "Tarnwick - Outline Options");
}

// ---- the Open dialogs' hook ------------------------------------------------------

class OpenHookTest : public PrefDialogsTest {
 protected:
  void SetUp() override {
    PrefDialogsTest::SetUp();
    ASSERT_TRUE(Start("sample.apt"));
  }
  // The Open dialog with the hook and the record, as the file commands run
  // it: the hook finds its record through the dialog's OPENFILENAME.
  BOOL Open(OedFileDialogRecord* record, const char* start, std::vector<Step> steps) {
    // The buffer goes both ways: the dialog starts with this name and leaves its result here. As a
    // member it can still be read after Open has returned.
    lstrcpyn(file_, start, sizeof file_);
    // A reference, not a copy: the hook gets to the record by way of this very structure.
    OPENFILENAME& ofn = record->ofn;
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = hwndOutlineFrame;
    // Pairs of a label and a pattern, ended by an empty string. The literal's own terminator
    // supplies the second zero.
    ofn.lpstrFilter = "Normal (*.apt)\0*.apt\0";
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file_;
    ofn.nMaxFile = sizeof file_;
    // Without OFN_ENABLEHOOK the dialog would ignore lpfnHook.
    ofn.Flags = OFN_ENABLEHOOK | OFN_PATHMUSTEXIST;
    ofn.lpfnHook = DLGFILEOPENHOOKPROC;
    BOOL ok = FALSE;
    RunWhile([&] { ok = GetOpenFileName(&ofn); }, std::move(steps));
    return ok;
  }
  char file_[260] = "";
};

TEST_F(OpenHookTest, AGivenNameIsOpenedAtOnce) {
  OedFileDialogRecord record;
  record.openAtOnce = TRUE;
  // There are no steps, so nothing here presses a button; the hook has to end the dialog by
  // itself.
  EXPECT_TRUE(Open(&record, "sample.apt", {}));
  // The request is used up, so the same record would not open a file by itself a second time.
  EXPECT_FALSE(record.openAtOnce);
  EXPECT_NE(std::string(file_).find("sample.apt"), std::string::npos) << file_;
}

TEST_F(OpenHookTest, TheCancelTextAndTheCheckBoxComeFromTheRecordAndTheBoxGoesBack) {
  OedFileDialogRecord record;
  // The text for the Cancel button travels in the structure's custom data, the one for the check
  // box in the record.
  record.ofn.lCustData = reinterpret_cast<LPARAM>("&Skip");
  record.checkBoxText = "Keep &Old";
  record.checkBoxState = TRUE;
  EXPECT_FALSE(Open(&record, "", {[&](HWND d) {
                      EXPECT_EQ(Text(d, IDCANCEL), "&Skip");
                      EXPECT_EQ(Text(d, 1040), "Keep &Old");
                      EXPECT_TRUE(IsDlgButtonChecked(d, 1040));
                      CheckDlgButton(d, 1040, FALSE);
                      // CheckDlgButton changes the state without a notification, so the message
                      // that a click would bring is sent as well.
                      SendMessage(d, WM_COMMAND, 1040, MAKELPARAM(GetDlgItem(d, 1040), BN_CLICKED));
                      Press(d, IDCANCEL);
                    }}));
  // The new state comes back even though the dialog was cancelled.
  EXPECT_FALSE(record.checkBoxState);
}

TEST_F(OpenHookTest, AnEmptyNameEndsTheDialogOnlyWhenTheRecordAcceptsIt) {
  OedFileDialogRecord record;
  record.emptyNameAllowed = TRUE;
  EXPECT_TRUE(Open(&record, "", {[&](HWND d) {
                     SetDlgItemText(d, 1152, "");
                     Press(d, IDOK);
                   }}));
  EXPECT_TRUE(record.nameLeftEmpty);
  // A record left at its defaults does not accept an empty name: the same OK leaves the dialog
  // open, and the second step has to cancel it.
  OedFileDialogRecord strict;
  bool open = false;
  Open(&strict, "", {[&](HWND d) {
                       SetDlgItemText(d, 1152, "");
                       Press(d, IDOK);
                       open = IsWindow(d);
                     },
                     [&](HWND d) { Press(d, IDCANCEL); }});
  EXPECT_TRUE(open);
  EXPECT_FALSE(strict.nameLeftEmpty);
}

// ---- the colour and font dialogs ------------------------------------------------

TEST_F(PrefDialogsTest, TheColourDialogKeepsItsCustomColoursForTheProgramsRun) {
  ASSERT_TRUE(Start("sample.apt"));
  // A value that none of the inputs below produces, so a change by the dialog can be told from
  // none.
  COLORREF chosen = 1;
  BOOL ok = FALSE;
  RunWhile([&] { ok = OedChooseColor(hwndOutlineFrame, &chosen); },
           {[&](HWND d) {
              EXPECT_TRUE(IsWindowEnabled(GetDlgItem(d, COLOR_RED))) << "fully open";
              SetDlgItemText(d, COLOR_RED, "255");
              SetDlgItemText(d, COLOR_GREEN, "128");
              SetDlgItemText(d, COLOR_BLUE, "0");
              // Puts the mixed colour into the custom colours; OK then returns it as the choice.
              Press(d, COLOR_ADD);
              Press(d, IDOK);
            }});
  ASSERT_TRUE(ok);
  EXPECT_EQ(chosen, RGB(255, 128, 0));
  // The first custom colour took it; the others are the greys they were.
  EXPECT_EQ(tarn::get32(EdcDialogState + eds::CustomColors), RGB(255, 128, 0));
  // An entry takes four bytes, so this is the second custom colour.
  EXPECT_EQ(tarn::get32(EdcDialogState + eds::CustomColors + 4), RGB(239, 239, 239));
  chosen = 1;
  RunWhile([&] { ok = OedChooseColor(hwndOutlineFrame, &chosen); }, {[&](HWND d) { Press(d, IDCANCEL); }});
  EXPECT_FALSE(ok);
  EXPECT_EQ(chosen, 1u) << "Cancel leaves the colour";
}

TEST_F(PrefDialogsTest, TheFontDialogGivesTheChosenFontAndColour) {
  ASSERT_TRUE(Start("sample.apt"));
  // Starts out empty, so a face name afterwards must have come from the dialog.
  LOGFONT lf{};
  COLORREF colour = RGB(255, 0, 0);
  BOOL ok = FALSE;
  RunWhile([&] { ok = OedChooseFont(hwndOutlineFrame, &lf, &colour); }, {[&](HWND d) { Press(d, IDOK); }});
  ASSERT_TRUE(ok);
  EXPECT_NE(lf.lfFaceName[0], 0);
  EXPECT_EQ(colour, RGB(255, 0, 0)) << "the initial colour, unchanged";
}

// ---- names ---------------------------------------------------------------------

TEST_F(PrefDialogsTest, ColourAndEnhancementNamesStopAtTheirTables) {
  ASSERT_TRUE(Start("sample.apt"));
  char name[32];
  // Checks both tables at their ends: colour 8 and enhancement 3 are the last ones, and the next
  // index returns false.
  EXPECT_TRUE(OedColorName(0, name, sizeof name));
  EXPECT_STREQ(name, "Red");
  EXPECT_TRUE(OedColorName(8, name, sizeof name));
  EXPECT_STREQ(name, "Dark Gray");
  EXPECT_FALSE(OedColorName(9, name, sizeof name));
  EXPECT_TRUE(OedEnhancementName(3, name, sizeof name));
  EXPECT_STREQ(name, "Underline");
  EXPECT_FALSE(OedEnhancementName(4, name, sizeof name));
  EXPECT_EQ(OedColorOfIndex(5), RGB(255, 0, 255));
  // Past the table there is no failure to report, so the colour falls back to black.
  EXPECT_EQ(OedColorOfIndex(9), RGB(0, 0, 0));
}

}  // namespace
