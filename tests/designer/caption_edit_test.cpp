// Captions typed on the form: the edit laid over an object, what ends it
// and what reaches the outline item.
#include <string>

#include "designer/caption_edit.h"
#include "model/data_records.h"
#include "model/value_text.h"
#include "platform/user/controls.h"
#include "platform/user/test_support.h"
#include "shell/app/outline_frame.h"
#include "tests/designer/design_fixture.h"
#include "windows/host_callbacks.h"

namespace {

using designtest::DesignTest;

// What the commit callback was given: calls adds up, while text and lines hold the latest offer
// only.
struct Offered {
  int calls = 0;
  std::string text;
  WORD lines = 0;
};
Offered offered;
// The callback found in slot 12 at set-up. Recording passes each offer on to it, and TearDown puts
// it back.
HostEditCommittedProc realStore = nullptr;
// Passing the offer on keeps the real storing at work, so the tests can look at the item
// afterwards. Without a real callback the answer is TRUE, which accepts the text.
BOOL Recording(HWND window, LPCSTR text, WORD lines) {
  ++offered.calls;
  offered.text = text;
  offered.lines = lines;
  return realStore ? realStore(window, text, lines) : TRUE;
}
// FALSE turns the new caption down, and nothing is passed on to realStore.
BOOL Refusing(HWND, LPCSTR, WORD) { return FALSE; }

class CaptionEditTest : public DesignTest {
 protected:
  void SetUp() override {
    DesignTest::SetUp();
    offered = Offered{};
    // The old callback has to be read before Recording takes the slot, or Recording would end up
    // calling itself.
    realStore = reinterpret_cast<HostEditCommittedProc>(WndGetHostCallback(12));
    WndSetHostCallback(12, Recording);
  }
  void TearDown() override {
    // A test that stops early can leave an edit open. It is ended first, while the form still
    // exists and the callback is still in place.
    FedEndCaptionEdit();
    WndSetHostCallback(12, realStore);
    DesignTest::TearDown();
  }
  // Sends the characters straight to the edit, without going through the keyboard. The cast to
  // BYTE keeps characters above 127 from being sign-extended in the WPARAM.
  static void Type(HWND edit, const char* text) {
    for (const char* p = text; *p; ++p) SendMessage(edit, WM_CHAR, static_cast<BYTE>(*p), 0);
  }
  static std::string TextOf(HWND w) {
    char text[256] = "";
    GetWindowText(w, text, sizeof text);
    return text;
  }
  // Reads the title from the outline item and not from the window, so it shows whether a commit
  // got as far as the outline. An item without a title gives an empty string.
  static std::string StoredTitle(HWND object) {
    HITEM item = ItemOfWindow(object);
    HITEM title = ItemFindChildOfType(item, itype::WindowTitle, TRUE);
    char text[256] = "";
    int len = 0;
    if (title) ItemTextCopy(title, itype::WindowTitle, text, sizeof text, FALSE, &len);
    return text;
  }
};

TEST_F(CaptionEditTest, EscapeCommitsWhatWasTypedIntoTheItem) {
  HWND button = Click(6, POINT{20, 20});
  ASSERT_TRUE(button);
  // Placing a push button opens its caption at once. That edit is ended here so that the press
  // below opens a new one.
  FedEndCaptionEdit();
  SendMessage(button, WM_MBUTTONDOWN, MK_MBUTTON, At(5, 5));
  HWND edit = WndGetInPlaceEdit();
  ASSERT_TRUE(edit);
  EXPECT_EQ(GetParent(button), GetParent(edit));
  EXPECT_EQ(edit, GetFocus());
  // EM_GETSEL packs the start of the selection into the low word and its end into the high word,
  // so 0 and the text length mean that everything is selected.
  DWORD sel = static_cast<DWORD>(SendMessage(edit, EM_GETSEL, 0, 0));
  EXPECT_EQ(0, LOWORD(sel));
  EXPECT_EQ(TextOf(button).size(), HIWORD(sel)) << "the middle button selects the whole caption";

  // The whole caption is selected, so the first character typed replaces it and the text becomes
  // just "OK".
  Type(edit, "OK");
  // Escape does not cancel here: it ends the edit and stores the text just as Enter does.
  SendMessage(edit, WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_EQ(0, WndGetInPlaceEdit());
  EXPECT_FALSE(IsWindow(edit));
  EXPECT_EQ(1, offered.calls);
  EXPECT_EQ("OK", offered.text);
  EXPECT_EQ("OK", TextOf(button));
  EXPECT_EQ("OK", StoredTitle(button));
  EXPECT_TRUE(Marked(button)) << "the edited object ends up selected";
}

TEST_F(CaptionEditTest, ShiftRightClickPutsTheCaretAtTheStartAndEnterCommits) {
  HWND check = Click(8, POINT{20, 20});
  ASSERT_TRUE(check);
  FedEndCaptionEdit();
  SendMessage(check, WM_RBUTTONDOWN, MK_RBUTTON | MK_SHIFT, At(5, 5));
  HWND edit = WndGetInPlaceEdit();
  ASSERT_TRUE(edit);
  // Both words are zero, meaning an empty selection at the very start, so the X typed next lands
  // in front of the old caption.
  EXPECT_EQ(0u, static_cast<DWORD>(SendMessage(edit, EM_GETSEL, 0, 0)));
  std::string before = TextOf(check);
  Type(edit, "X");
  SendMessage(edit, WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_EQ(0, WndGetInPlaceEdit());
  EXPECT_EQ("X" + before, TextOf(check));
}

TEST_F(CaptionEditTest, AnUnchangedCaptionIsNotOfferedButAnEmptyOneIs) {
  HWND button = Click(6, POINT{20, 20});
  FedEndCaptionEdit();
  SetWindowText(button, "Go");
  SendMessage(button, WM_MBUTTONDOWN, MK_MBUTTON, At(5, 5));
  ASSERT_TRUE(WndGetInPlaceEdit());
  // Ending the edit succeeds even though the host is not asked about an unchanged text.
  EXPECT_TRUE(FedEndCaptionEdit());
  EXPECT_EQ(0, offered.calls) << "nothing was typed";

  // The caption is empty before and after, so this is no change either, yet it is offered. The
  // edit above added nothing to the count, so exactly one call is expected.
  SetWindowText(button, "");
  SendMessage(button, WM_MBUTTONDOWN, MK_MBUTTON, At(5, 5));
  ASSERT_TRUE(WndGetInPlaceEdit());
  FedEndCaptionEdit();
  EXPECT_EQ(1, offered.calls) << "an empty caption is offered";
  EXPECT_EQ("", offered.text);
}

TEST_F(CaptionEditTest, CtrlEnterStartsASecondLineOfBackgroundText) {
  HWND label = Place(12, POINT{20, 20}, POINT{200, 80});
  ASSERT_TRUE(label);
  FedEndCaptionEdit();
  SetWindowText(label, "");
  SendMessage(label, WM_MBUTTONDOWN, MK_MBUTTON, At(5, 5));
  HWND edit = WndGetInPlaceEdit();
  ASSERT_TRUE(edit);
  // The newline goes out as WM_CHAR 10, the character that Ctrl+Enter produces.
  Type(edit, "One\nTwo");
  FedEndCaptionEdit();
  EXPECT_EQ(1, offered.calls);
  // One break makes two lines. The text handed over has a carriage return at the break, not a bare
  // newline.
  EXPECT_EQ(2, offered.lines);
  EXPECT_NE(std::string::npos, offered.text.find("One\r")) << offered.text;
}

TEST_F(CaptionEditTest, FramesAndLinesOpenNoEdit) {
  HWND frame = Place(16, POINT{20, 20}, POINT{120, 80});
  HWND line = Place(17, POINT{20, 120}, POINT{200, 120});
  for (HWND object : {frame, line}) {
    ASSERT_TRUE(object);
    SendMessage(object, WM_MBUTTONDOWN, MK_MBUTTON, At(1, 1));
    EXPECT_EQ(0, WndGetInPlaceEdit());
  }
}

TEST_F(CaptionEditTest, MovingTheFocusAwayKeepsTheTyping) {
  HWND button = Click(6, POINT{20, 20});
  FedEndCaptionEdit();
  SendMessage(button, WM_MBUTTONDOWN, MK_MBUTTON, At(5, 5));
  HWND edit = WndGetInPlaceEdit();
  ASSERT_TRUE(edit);
  Type(edit, "Save");
  SetFocus(hwndOutlineFrame);
  // The queue is emptied before anything is checked, so that work posted by the change of focus is
  // done as well.
  tarn::user::pump_until_idle();
  EXPECT_EQ(0, WndGetInPlaceEdit());
  EXPECT_EQ("Save", StoredTitle(button));
  HWND focus = GetFocus();
  // The outline frame may hand the focus on to a window inside it, so a child counts too. What
  // must not happen is that ending the edit pulls the focus back to the form.
  EXPECT_TRUE(focus == hwndOutlineFrame || IsChild(hwndOutlineFrame, focus)) << "the focus stays where it went";
}

TEST_F(CaptionEditTest, AHostThatRefusesKeepsTheOldCaption) {
  HWND button = Click(6, POINT{20, 20});
  FedEndCaptionEdit();
  std::string before = TextOf(button);
  // Takes the place of Recording for this test; TearDown restores the real callback whichever of
  // the two is installed.
  WndSetHostCallback(12, Refusing);
  SendMessage(button, WM_MBUTTONDOWN, MK_MBUTTON, At(5, 5));
  Type(WndGetInPlaceEdit(), "Other");
  FedEndCaptionEdit();
  EXPECT_EQ(before, TextOf(button));
}

TEST_F(CaptionEditTest, APlacedObjectOpensItsCaptionAllSelectedAndStaysSelected) {
  HWND button = Click(6, POINT{20, 20});
  ASSERT_TRUE(button);
  HWND edit = WndGetInPlaceEdit();
  ASSERT_TRUE(edit) << "a new push button takes its caption at once";
  EXPECT_EQ(edit, GetFocus());
  // Start 0 in the low word and the caption length in the high word: all of it is selected, as
  // with the middle button.
  EXPECT_EQ(static_cast<DWORD>(MAKELONG(0, TextOf(button).size())),
            static_cast<DWORD>(SendMessage(edit, EM_GETSEL, 0, 0)));
  EXPECT_TRUE(Marked(button)) << "the new object stays the selection while its caption is typed";
  Type(edit, "Save");
  SendMessage(edit, WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_EQ(0, WndGetInPlaceEdit());
  EXPECT_EQ("Save", StoredTitle(button));
  EXPECT_TRUE(Marked(button));

  // Left alone, the new caption is not offered; an object without a
  // caption opens nothing.
  offered = Offered{};
  HWND check = Click(8, POINT{20, 80});
  ASSERT_TRUE(check && WndGetInPlaceEdit());
  // Placing the field ends the check box's edit, which is still open. Nothing was typed into it,
  // so the count stays 0, and since the field has no caption no new edit appears.
  HWND field = Click(4, POINT{20, 140});
  ASSERT_TRUE(field);
  EXPECT_EQ(0, offered.calls);
  EXPECT_EQ(0, WndGetInPlaceEdit());
  EXPECT_TRUE(Marked(field));
}

}  // namespace
