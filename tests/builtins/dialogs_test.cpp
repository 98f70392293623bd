/*
 * Drives the dialog and window built-ins with a small set of made-up templates. Create and Info
 * stand in for the window layer through LibWindowServices, and the template number, kept in the
 * window's extra bytes, decides what DialogProc does once the dialog is complete. DialogProc posts
 * that action to itself, so it runs inside the modal loop under test. What the dialog observes is
 * left in the globals seen and other, which SetUp resets for each test.
 */
#include "builtins_fixture.h"

#include "model/catch_frame.h"

namespace {

// Numbering starts at 1 because 0 means no template. The first group of facts about a value is in
// Info, its behaviour in DialogProc.
enum Template : HITEM { kModal = 1, kModeless, kForm, kEndsItself, kSystemModal, kMdiChild, kWithParams, kStops,
                        kQuits, kDestroysItself };

// The flags start at -1, which is neither TRUE nor FALSE, so an expected FALSE cannot be met by a
// step that did not run.
struct Seen {
  BOOL earlyEnd = -1;
  BOOL secondEnd = -1;
  BOOL otherEnabled = -1;
  const void* params = nullptr;
} seen;
// The window whose enabled state is sampled while a dialog runs; 0 means nothing is sampled.
HWND other;

LRESULT DialogProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  // Still 0 for messages sent during CreateWindow, since Create stores the number only after that
  // call returns.
  auto tmpl = static_cast<HITEM>(GetWindowLong(h, 0));
  switch (m) {
    case WM_USER + 1:
      // Must be read before the dialog is ended, as the end may enable the other windows again.
      seen.otherEnabled = other ? IsWindowEnabled(other) : -1;
      TevEndDialog(h, 42);
      // A second end with a different result; the tests expect 42, so 43 must not replace it.
      seen.secondEnd = TevEndDialog(h, 43);
      return 0;
    case WM_USER + 3: LibSetStopFlag(); return 0;
    case WM_USER + 4: DestroyWindow(h); return 0;
    case 0x2038:  // TVM_CreateComplete
      // Posted and not done at once, so that the stop is raised from within the dialog's message
      // loop.
      if (tmpl == kStops) PostMessage(h, WM_USER + 3, 0, 0);
      else if (tmpl == kQuits) PostQuitMessage(3);
      else if (tmpl == kDestroysItself) PostMessage(h, WM_USER + 4, 0, 0);
      else PostMessage(h, WM_USER + 1, 0, 0);
      return 0;
  }
  return DefWindowProc(h, m, w, l);
}

HWND Create(HITEM tmpl, HWND parent, const void* params) {
  // Kept so a test can check which pointer the library passed on, not the one the caller gave.
  seen.params = params;
  HWND h = CreateWindow("TDlg", "", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, parent, 0, tarn::ProgramInstance(), nullptr);
  SetWindowLong(h, 0, static_cast<LONG>(tmpl));
  // Ends the dialog before its handle has even been returned, so no modal loop exists yet.
  if (tmpl == kEndsItself) seen.earlyEnd = TevEndDialog(h, 9);  // from its creation actions
  return h;
}

// FALSE means there is no such template, as for 0 or 99. In these templates dialogType 1 is
// modeless and 2 system modal; the modal ones leave it as they got it.
BOOL Info(HITEM tmpl, LibTemplateInfo* info) {
  switch (tmpl) {
    case kForm: info->kind = kTemplateTopLevel; break;
    case kMdiChild: info->kind = kTemplateMdiChild; break;
    case kModeless: info->kind = kTemplateDialog, info->dialogType = 1; break;
    case kSystemModal: info->kind = kTemplateDialog, info->dialogType = 2; break;
    case kWithParams: info->kind = kTemplateTopLevel, info->hasParameters = TRUE; break;
    case kModal: case kEndsItself: case kStops: case kQuits: case kDestroysItself:
      info->kind = kTemplateDialog; break;
    default: return FALSE;
  }
  return TRUE;
}

class DialogsTest : public BuiltinsTest {
 protected:
  void SetUp() override {
    BuiltinsTest::SetUp();
    WNDCLASS wc{};
    wc.lpfnWndProc = DialogProc;
    wc.hInstance = tarn::ProgramInstance();
    wc.lpszClassName = "TDlg";
    // Room for the LONG at offset 0 that holds the template number.
    wc.cbWndExtra = 4;
    RegisterClass(&wc);
    LibWindowServices w;
    w.createWindow = Create;
    w.templateInfo = Info;
    w.lookupTemplate = [](LPCSTR name) -> HITEM { return std::string(name) == "dlgModal" ? HITEM(kModal) : HITEM(0); };
    LibSetWindowServices(w);
    // These globals outlive a test, so values from the one before would otherwise be taken for new
    // ones.
    seen = Seen{};
    other = 0;
  }
};

TEST_F(DialogsTest, AModalDialogRunsUntilItEndsAndAnswersItsResult) {
  other = top("main");
  EXPECT_EQ(TevModalDialog(kModal, 0, nullptr), 42);
  EXPECT_FALSE(seen.otherEnabled) << "the program's other windows are disabled meanwhile";
  EXPECT_TRUE(IsWindowEnabled(other));
  EXPECT_FALSE(seen.secondEnd) << "a second end changes nothing";
  EXPECT_EQ(TevModalDialogFromStr("dlgModal", 0, nullptr), 42);
  // An unknown name is looked up as template 0, which ends in the same -1 as a template of the
  // wrong kind.
  EXPECT_EQ(TevModalDialogFromStr("nothing", 0, nullptr), -1);
}

TEST_F(DialogsTest, AnEndFromTheCreationActionsAnswersWithoutALoop) {
  EXPECT_EQ(TevModalDialog(kEndsItself, 0, nullptr), 9);
  EXPECT_TRUE(seen.earlyEnd) << "the dialog did end, with that result";
}

TEST_F(DialogsTest, TemplatesOfTheWrongKindAreRefused) {
  EXPECT_EQ(TevCreateWindow(kModal, 0, nullptr), 0) << "modal dialogs run only modally";
  EXPECT_EQ(TevModalDialog(kModeless, 0, nullptr), -1);
  EXPECT_EQ(TevModalDialog(kForm, 0, nullptr), -1);
  EXPECT_EQ(TevModalDialog(0, 0, nullptr), -1);
  EXPECT_EQ(TevCreateWindow(0, 0, nullptr), 0);
  EXPECT_EQ(TevCreateWindow(99, 0, nullptr), 0);
  EXPECT_EQ(TevCreateWindow(kForm, 0x7777, nullptr), 0) << "a parent that is no window";
  EXPECT_EQ(TevCreateWindowFromStr("", 0), 0);
  EXPECT_EQ(TevCreateWindowFromStr(nullptr, 0), 0);
  // The same template that TevModalDialog refused above is accepted here, which shows the two
  // calls divide the dialog kinds between them.
  HWND h = TevCreateWindow(kModeless, 0, nullptr);
  EXPECT_NE(h, 0);
  EXPECT_TRUE(LibIsAppWindow(h));
  EXPECT_FALSE(TevEndDialog(h, 1)) << "no modal dialog";
}

TEST_F(DialogsTest, ParametersArePassedOnlyToTemplatesThatHaveThem) {
  int args = 0;
  TevCreateWindow(kForm, 0, &args);
  // The pointer given is replaced by null because Info does not report parameters for this
  // template.
  EXPECT_EQ(seen.params, nullptr);
  TevCreateWindow(kWithParams, 0, &args);
  EXPECT_EQ(seen.params, &args);
}

TEST_F(DialogsTest, AStopInsideTheLoopDestroysTheDialogAndUnwinds) {
  // The stop unwinds out of TevModalDialog, so there is no result to test; RunGuarded's -1 shows
  // it.
  int code = RunGuarded([] { TevModalDialog(kStops, 0, nullptr); });
  EXPECT_EQ(code, -1);
  EXPECT_FALSE(LibIsAppWindow(FindWindow("TDlg", nullptr)));
}

TEST_F(DialogsTest, WmQuitEndsTheDialogAndReachesTheMainLoop) {
  EXPECT_EQ(TevModalDialog(kQuits, 0, nullptr), 0);
  MSG m;
  // The dialog's loop meets WM_QUIT first, so it must leave it for the outer loop with its exit
  // code 3 intact. Removing it here also keeps it from later tests.
  ASSERT_TRUE(PeekMessage(&m, 0, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(m.wParam, 3);
}

TEST_F(DialogsTest, TheLoopEndsWhenItsDialogIsGone) {
  // The window goes without TevEndDialog, so the loop has to notice that itself, and the result is
  // 0.
  EXPECT_EQ(TevModalDialog(kDestroysItself, 0, nullptr), 0);
}

TEST_F(DialogsTest, ASystemModalDialogDisablesNothingAndRestoresThePrevious) {
  other = top("main");
  HWND previous = top("sysmodal");
  SetSysModalWindow(previous);
  EXPECT_EQ(TevModalDialog(kSystemModal, 0, nullptr), 42);
  EXPECT_TRUE(seen.otherEnabled);
  // The dialog took over the system modal state while it ran; the window that held it before must
  // have it back.
  EXPECT_EQ(GetSysModalWindow(), previous);
}

TEST_F(DialogsTest, TheEndOfARunDestroysEveryApplicationWindow) {
  HWND a = TevCreateWindow(kForm, 0, nullptr);
  // Owned by the first window, so the destruction must cope with a window that may already have
  // gone with its owner.
  HWND b = TevCreateWindow(kModeless, a, nullptr);
  // Made directly and not through TevCreateWindow, so it is not an application window and must
  // survive.
  HWND notOurs = top("environment");
  ASSERT_TRUE(a && b);
  EXPECT_TRUE(LibDestroyUserWindows());
  EXPECT_FALSE(IsWindow(a));
  EXPECT_FALSE(IsWindow(b));
  EXPECT_TRUE(IsWindow(notOurs));
}

TEST_F(DialogsTest, ParentsAsTheLanguageSeesThem) {
  HWND owner = top("owner");
  HWND owned = CreateWindow("Rec", "", WS_POPUP, 0, 0, 5, 5, owner, 0, tarn::ProgramInstance(), nullptr);
  HWND client = CreateWindow("Rec", "", WS_CHILD, 0, 0, 5, 5, owned, 0x7FF0, tarn::ProgramInstance(), nullptr);
  HWND field = CreateWindow("Rec", "", WS_CHILD, 0, 0, 5, 5, client, 3, tarn::ProgramInstance(), nullptr);
  EXPECT_EQ(TevParentWindow(owned), owner);
  // The window is a popup, so what it has is an owner and not a parent, and this variant answers
  // 0.
  EXPECT_EQ(LibParentWindowNoOwner(owned), 0);
  // The direct parent is the popup frame, but the child's id 0x7FF0 makes the answer step past it
  // to the frame's owner.
  EXPECT_EQ(TevParentWindow(client), owner) << "a client child's frame has no parent: its owner";
  EXPECT_EQ(TevParentWindow(field), client);
  HWND bar = CreateWindow("Rec", "", WS_CHILD, 0, 0, 5, 5, owner, 0x7FF2, tarn::ProgramInstance(), nullptr);
  HWND tool = CreateWindow("Rec", "", WS_CHILD, 0, 0, 5, 5, bar, 0x4001, tarn::ProgramInstance(), nullptr);
  // The bar, with id 0x7FF2, is passed over in the same way. Its parent is a real one, so the
  // variant without owners gives the same answer.
  EXPECT_EQ(TevParentWindow(tool), owner) << "a tool bar's child belongs to the form";
  EXPECT_EQ(LibParentWindowNoOwner(tool), owner);
}

}  // namespace
