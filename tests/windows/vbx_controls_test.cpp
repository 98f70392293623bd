// Custom controls of VBX files: which items they are, the holder that
// stands for the control of the test plug-in (or for none when the file
// is missing), property access by name, and the language messages of
// their events.
#include "tests/windows/vbx_fixture.h"

#include <cstring>
#include <string>
#include <vector>

#include <filesystem>

#include "model/item_find.h"
#include "model/grammar/data_kinds.h"
#include "model/item_attr.h"
#include "platform/kernel/atoms.h"
#include "platform/kernel/global_memory.h"
#include "platform/kernel/msgbox.h"
#include "platform/rtsupport/rtsupport.h"
#include "platform/vbx/vbx.h"
#include "tests/platform/kernel/scratch_dir.h"
#include "windows/ctl_libraries.h"
#include "windows/host_callbacks.h"
#include "windows/vbx_controls.h"
#include "windows/vbx_prop_block.h"
#include "windows/window_identity.h"

namespace wintest {
namespace {

// One message as the recorder saw it. The parameters are copied out here because VbxGetNumParam
// refuses once the delivery is over, so a test could not fetch them later from a kept lParam.
struct Delivered {
  HWND window;
  UINT message;
  WPARAM wParam;
  std::vector<LONG> numbers;  // the event's numeric parameters, read while it is delivered
  std::string text;           // its first string parameter
};
// RecordLanguageMessages only appends to this list, so each test that installs the recorder clears
// the list first; otherwise its counts and indexes would include another test's messages.
std::vector<Delivered> g_delivered;

// Installed through WndSetHostCallback as a filter. It only watches: it answers FALSE on both
// paths and leaves the result untouched.
BOOL RecordLanguageMessages(LRESULT*, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Keeps 0x1000 to 0x3FFF, which holds codes such as 0x2006 for Click, and lets 1027 through by
  // name because that constant, Scroll's, lies below 0x1000 (4096). ScrollBar's 1030 would be
  // dropped. Messages for windows that hold no control are dropped too.
  if ((message < 0x1000 && message != 1027) || message > 0x3FFF || !VbxIsVbxWindow(window)) return FALSE;
  Delivered d{window, message, wParam, {}, {}};
  LONG n = 0;
  // Asks for index 0, 1, 2 and so on until the getter refuses, so the length of numbers is the
  // count of numeric parameters: four for MouseDown, none for Click.
  for (LONG i = 0; VbxGetNumParam(window, lParam, &n, i); ++i) d.numbers.push_back(n);
  VbxGetStringParam(window, lParam, &d.text, 0);
  g_delivered.push_back(d);
  return FALSE;
}

using VbxControls = VbxWorld;

// One item is given each file name in turn. Case and directory do not matter, and only the last
// extension counts: spin.vbx.dll is a DLL, while VBX without a dot and spin. with nothing after it
// are no match.
TEST_F(VbxControls, AVbxItemIsNamedByItsLibrarysExtension) {
  Open("tests/windows/apps/vbx.apt");
  HITEM spin = Find("Custom Control:", "ccSpin");
  ASSERT_NE(spin, 0u);
  const struct {
    const char* dll;
    BOOL vbx;
  } cases[] = {{"SPIN.VBX", TRUE}, {"c:\\ctl\\spin.vbx", TRUE}, {"spin.dll", FALSE},
               {"spin.vbx.dll", FALSE}, {"VBX", FALSE}, {"spin.", FALSE}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dll);
    // The stored length includes the terminating zero: SPIN.VBX has 8 characters and is stored as
    // 9 bytes.
    ASSERT_TRUE(ItemSetAttr(spin, itype::DLLName, DK_TEXT, c.dll, static_cast<WORD>(std::strlen(c.dll) + 1)));
    EXPECT_EQ(c.vbx, VbxIsVbxItem(outline_, spin));
  }
  // An item that is not a custom control is refused as well.
  EXPECT_FALSE(VbxIsVbxItem(outline_, Find("Form Window:", "frmVbx")));
}

// A missing file: the holder stands without its control, after the box
// that names the class and the file.
TEST_F(VbxControls, AControlThatCannotBeMadeLeavesItsHolder) {
  Open("tests/windows/apps/vbx.apt");
  const char missing[] = "NOSPIN.VBX";
  // sizeof counts the terminating zero, so 11 bytes are stored for the 10 characters.
  ASSERT_TRUE(ItemSetAttr(Find("Custom Control:", "ccSpin"), itype::DLLName, DK_TEXT, missing, sizeof missing));
  std::vector<std::string> boxes;
  // Stands in for the real message box: it notes caption and text, then answers IDOK at once so
  // that creation can go on without a user.
  auto old = tarn::SetMessageBoxHandler([&](HWND, const char* text, const char* caption, UINT) {
    boxes.push_back(std::string(caption) + ": " + text);
    return IDOK;
  });
  for (BOOL run : {FALSE, TRUE}) {
    SCOPED_TRACE(run);
    // Emptied for each mode, so the size of 1 below means one box per attempt, in design mode and
    // in run mode alike.
    boxes.clear();
    HWND form = Build(Find("Form Window:", "frmVbx"), run);
    ASSERT_TRUE(form);
    HWND holder = GetWindow(form, GW_CHILD);
    ASSERT_TRUE(holder);
    // The holder reports the same item type, 22, as a holder whose control was made. What tells
    // them apart is VbxIsVbxWindow and the absent child window.
    EXPECT_EQ(22, WndGetItemType(holder));
    EXPECT_FALSE(VbxIsVbxWindow(holder));
    EXPECT_EQ(0, GetWindow(holder, GW_CHILD));
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ("VBX Error: Class (Spin) cannot be created from VBX (NOSPIN.VBX)", boxes[0]);
    DestroyWindow(form);
  }
  // The handler refers to the local boxes, so the earlier handler goes back before that vector is
  // destroyed.
  tarn::SetMessageBoxHandler(old);
}

// An event name is resolved in three ways: a fixed message for the common events, a constant
// declared in the application, and 0x2039 for all other names. Constants count only after
// VbxRebuildEventCache, which is why Scroll is asked for both before and after it.
TEST_F(VbxControls, EventsBecomeLanguageMessages) {
  Open("tests/windows/apps/vbx.apt");
  EXPECT_EQ(0x2039u, VbxEventMessage(outline_, "Scroll")) << "before the cache is built";
  ASSERT_TRUE(VbxRebuildEventCache(outline_));
  // DBLCLICK shows that case is ignored. Scro is only the start of a declared name and so falls
  // back to 0x2039.
  const struct {
    const char* event;
    UINT message;
  } cases[] = {{"Click", 0x2006}, {"DBLCLICK", 0x2009}, {"GotFocus", 0x1007}, {"LostFocus", 0x1008},
               {"Change", 0x2004}, {"KeyDown", 0x203A}, {"KeyPress", 0x203B}, {"KeyUp", 0x203C},
               {"MouseDown", 0x203D}, {"MouseMove", 0x203E}, {"MouseUp", 0x203F},
               // The declared constant by its whole name; none gives the custom command.
               {"Scroll", 1027}, {"ScrollBar", 1030}, {"Scro", 0x2039}, {"Spin", 0x2039}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.event);
    EXPECT_EQ(c.message, VbxEventMessage(outline_, c.event));
  }
  // The plain lookup answers 0 for a name it does not find, whereas VbxEventMessage gives an
  // unknown name such as Spin the code 0x2039.
  EXPECT_EQ(0u, VbxLookupEventMessage(outline_, "nOther"));
}

TEST_F(VbxControls, TheControlFillsItsHolderInBothModes) {
  Open("tests/windows/apps/vbx.apt");
  for (BOOL run : {FALSE, TRUE}) {
    SCOPED_TRACE(run);
    HWND holder = Holder(run);
    ASSERT_TRUE(holder);
    EXPECT_EQ(22, WndGetItemType(holder));
    // A find result of 0 means that the class name starts with this prefix, not merely that it
    // contains it.
    EXPECT_EQ(0u, Class(holder).find("TarnCC:")) << Class(holder);
    EXPECT_TRUE(VbxIsVbxWindow(holder));
    HWND control = GetWindow(holder, GW_CHILD);
    ASSERT_TRUE(control);
    RECT inner, outer;
    GetClientRect(holder, &outer);
    GetClientRect(control, &inner);
    // Client rectangles start at 0,0, so equal rectangles mean equal sizes.
    EXPECT_EQ(outer, inner);
    // The holder's text is the control's caption.
    ASSERT_TRUE(VbxSetProperty(holder, "Caption", "Turn", 0));
    EXPECT_EQ("Turn", Text(holder));
    // Only the holder is resized; the control must follow by itself to a client width of 80.
    SetWindowPos(holder, 0, 0, 0, 80, 30, SWP_NOMOVE | SWP_NOZORDER);
    GetClientRect(control, &inner);
    EXPECT_EQ(80, inner.right);
    // Destroying the form takes the holder with it, and the stale handle must then no longer pass
    // for a holder.
    DestroyWindow(GetParent(holder));
    EXPECT_FALSE(VbxIsVbxWindow(holder));
  }
}

// The rows run in order against one control, so a row can depend on an earlier one: Style 9 is
// refused and must leave the 2 set just before it. A null read marks a property that does not
// exist, for which both the set and the get fail.
TEST_F(VbxControls, PropertiesAreSetAndReadByName) {
  Open("tests/windows/apps/vbx.apt");
  HWND holder = Holder(TRUE);
  ASSERT_TRUE(VbxIsVbxWindow(holder));
  const struct {
    const char* name;
    const char* set;
    BOOL ok;
    const char* read;
  } cases[] = {
      {"Value", "7", TRUE, "7"},
      {"Max", "70000", TRUE, "70000"},
      {"Enabled", "0", TRUE, "0"},
      {"BackColor", "255", TRUE, "255"},
      {"Style", "2", TRUE, "2"},
      {"Style", "9", FALSE, "2"},             // beyond its names
      {"Ratio", "2.75", TRUE, "2.000000"},    // a real is set from the text's integer
      {"Tag", "", TRUE, ""},
      {"Picture", "none.txt", TRUE, "PICTURE"},  // other extensions are ignored
      {"Nothing", "1", FALSE, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + "=" + c.set);
    EXPECT_EQ(c.ok, VbxSetProperty(holder, c.name, c.set, 0));
    std::string value;
    EXPECT_EQ(c.read != nullptr, VbxGetProperty(holder, c.name, 0, &value) != 0);
    if (c.read) {
      EXPECT_EQ(c.read, value);
    }
  }
  LONG error = 0;
  // The bad Style is set once more so that its error is read straight after it, with no later
  // row's call in between.
  VbxSetProperty(holder, "Style", "9", 0);
  ASSERT_TRUE(VbxGetError(holder, &error));
  EXPECT_EQ(380, error);
  // A picture file that is no bitmap leaves the property unchanged.
  dir.write("bad.bmp", "XXnot a bitmap");
  EXPECT_FALSE(VbxSetProperty(holder, "Picture", (dir / "bad.bmp").c_str(), 0));
  EXPECT_TRUE(VbxAddItem(holder, "one", -1));
  // One entry has been added by now, and removing index 4 is refused.
  EXPECT_FALSE(VbxRemoveItem(holder, 4));
  EXPECT_TRUE(VbxRefresh(holder));
  // The form is a window without a control of its own, so access by property name must fail there
  // even for a name the control has.
  HWND plain = GetParent(holder);
  std::string value;
  EXPECT_FALSE(VbxSetProperty(plain, "Value", "1", 0));
  EXPECT_FALSE(VbxGetProperty(plain, "Value", 0, &value));
}

TEST_F(VbxControls, UserModeEventsReachTheHolderWithTheirParameters) {
  g_delivered.clear();
  Open("tests/windows/apps/vbx.apt");
  ASSERT_TRUE(VbxRebuildEventCache(outline_));
  // Installed before the holder is made, so the count of five below also shows that creating the
  // control adds no recorded message.
  WndSetHostCallback(0, RecordLanguageMessages);
  HWND holder = Holder(TRUE);
  HWND control = GetWindow(holder, GW_CHILD);
  ASSERT_TRUE(control);
  // Four actions give five messages, because releasing the button fires both Scroll and Click, in
  // that order. The character gives KeyPress and the added entry gives Notify.
  SendMessage(control, WM_LBUTTONDOWN, 0, MAKELPARAM(5, 6));
  SendMessage(control, WM_LBUTTONUP, 0, MAKELPARAM(5, 6));
  SendMessage(control, WM_CHAR, 'x', 0);
  VbxAddItem(holder, "two", -1);
  ASSERT_EQ(5u, g_delivered.size());
  EXPECT_EQ(0x203Du, g_delivered[0].message);  // MouseDown, four numbers
  // The last two numbers are the 5 and 6 packed by MAKELPARAM above.
  EXPECT_EQ((std::vector<LONG>{1, 0, 5, 6}), g_delivered[0].numbers);
  EXPECT_EQ(1027u, g_delivered[1].message);    // Scroll, by its System constant
  EXPECT_EQ(0x2006u, g_delivered[2].message);  // Click: no parameters
  EXPECT_TRUE(g_delivered[2].numbers.empty());
  EXPECT_EQ(0x203Bu, g_delivered[3].message);  // KeyPress: the key, one index only
  EXPECT_EQ(std::vector<LONG>{'x'}, g_delivered[3].numbers);
  EXPECT_EQ(0x2039u, g_delivered[4].message);  // Notify: no constant
  EXPECT_EQ("added two", g_delivered[4].text);
  for (const Delivered& d : g_delivered) EXPECT_EQ(holder, d.window);
  // Outside its delivery an event's parameters are gone.
  LONG n = 0;
  EXPECT_FALSE(VbxGetNumParam(holder, 1, &n, 0));
  // Taken out again so that windows of later tests do not report to this recorder.
  WndSetHostCallback(0, static_cast<HostFilterProc>(nullptr));
}

// An event that names no control (only its atom) still reaches the
// application; its parameters cannot be typed, so none can be read.
TEST_F(VbxControls, AnEventWithoutItsControlReachesTheApplicationWithoutParameters) {
  g_delivered.clear();
  Open("tests/windows/apps/vbx.apt");
  ASSERT_TRUE(VbxRebuildEventCache(outline_));
  WndSetHostCallback(0, RecordLanguageMessages);
  HWND holder = Holder(TRUE);
  ASSERT_TRUE(holder);
  SHORT value = 9;
  tarn::vbx::VBXEVENT e{AddAtom("Click"), 0, 1, {&value}, nullptr};
  SendMessage(holder, VBX_EVENT_MESSAGE, static_cast<WPARAM>(GetDlgCtrlID(holder)), reinterpret_cast<LPARAM>(&e));
  ASSERT_EQ(1u, g_delivered.size());
  EXPECT_EQ(0x2006u, g_delivered[0].message);
  EXPECT_TRUE(g_delivered[0].numbers.empty());
  DeleteAtom(e.atom);
  WndSetHostCallback(0, static_cast<HostFilterProc>(nullptr));
}

// Registered before the file loads, a declared event's atom comes with
// each of its messages; an event with neither constant nor atom has none.
TEST_F(VbxControls, ADeclaredEventArrivesWithItsAtom) {
  g_delivered.clear();
  Open("tests/windows/apps/vbx.apt");
  ASSERT_TRUE(VbxRebuildEventCache(outline_));
  // The order is the point here: the atoms exist before Holder creates the control.
  VbxRegisterEventAtoms();
  ATOM scroll = FindAtom("SCROLL");
  ASSERT_TRUE(scroll);
  WndSetHostCallback(0, RecordLanguageMessages);
  HWND holder = Holder(TRUE);
  HWND control = GetWindow(holder, GW_CHILD);
  ASSERT_TRUE(control);
  SendMessage(control, WM_LBUTTONUP, 0, 0);
  VbxAddItem(holder, "two", -1);
  // The recorder is removed before the size check, so a failing ASSERT there does not leave it
  // installed.
  WndSetHostCallback(0, static_cast<HostFilterProc>(nullptr));
  ASSERT_EQ(3u, g_delivered.size());
  EXPECT_EQ(1027u, g_delivered[0].message);
  EXPECT_EQ(scroll, g_delivered[0].wParam);
  EXPECT_EQ(FindAtom("CLICK"), g_delivered[1].wParam);
  EXPECT_EQ(0x2039u, g_delivered[2].message);
  // Compared with whatever FindAtom answers: if no such atom is registered that is 0, and wParam
  // must then be 0 too.
  EXPECT_EQ(FindAtom("NOTIFY"), g_delivered[2].wParam);
}

// A control whose file was loaded before the run's atoms came (a design
// window's, say: the file stays loaded) reports under them once they are
// registered.
TEST_F(VbxControls, AnEventOfAFileLoadedBeforeItsAtomArrivesWithTheAtom) {
  g_delivered.clear();
  Open("tests/windows/apps/vbx.apt");
  ASSERT_TRUE(VbxRebuildEventCache(outline_));
  // An earlier test in the same process may have registered this atom. It is released so that the
  // control can be created before the atom exists.
  if (ATOM stale = FindAtom("SCROLL")) DeleteAtom(stale);
  HWND holder = Holder(TRUE);
  HWND control = GetWindow(holder, GW_CHILD);
  ASSERT_TRUE(control);
  // Registered only after the control exists, the reverse of the test above.
  VbxRegisterEventAtoms();
  ATOM scroll = FindAtom("SCROLL");
  ASSERT_TRUE(scroll);
  WndSetHostCallback(0, RecordLanguageMessages);
  SendMessage(control, WM_LBUTTONUP, 0, 0);
  WndSetHostCallback(0, static_cast<HostFilterProc>(nullptr));
  ASSERT_FALSE(g_delivered.empty());
  // Scroll comes before Click on a button release, so the first message is the one to compare.
  EXPECT_EQ(scroll, g_delivered[0].wParam);
}

TEST_F(VbxControls, DesignModeMouseGoesToTheHolder) {
  Open("tests/windows/apps/vbx.apt");
  HWND holder = Holder(FALSE);
  HWND control = GetWindow(holder, GW_CHILD);
  ASSERT_TRUE(control);
  SendMessage(control, WM_LBUTTONDOWN, 0, 0);
  SendMessage(control, WM_LBUTTONUP, 0, 0);
  std::string value;
  // Value is the witness: it still reads 0 after a press and release sent straight to the
  // control's own window.
  ASSERT_TRUE(VbxGetProperty(holder, "Value", 0, &value));
  EXPECT_EQ("0", value) << "the control never saw the click";
}

// A full round trip: properties set in design mode are saved to a block, stored with the item, and
// read back from a new control made in run mode.
TEST_F(VbxControls, ASavedPropertyBlockIsAppliedAtCreation) {
  Open("tests/windows/apps/vbx.apt");
  HWND holder = Holder(FALSE);
  VbxControl* c = VbxControlOf(holder);
  ASSERT_TRUE(c);
  ASSERT_TRUE(VbxSetProperty(holder, "Value", "-3", 0));
  ASSERT_TRUE(VbxSetProperty(holder, "Tag", "keep", 0));
  ASSERT_TRUE(VbxSetProperty(holder, "Ratio", "-4", 0));
  ASSERT_TRUE(VbxSetProperty(holder, "Caption", "", 0));
  HGLOBAL block = VbxPropSave(c);
  ASSERT_TRUE(block);
  EXPECT_EQ(GlobalSize(block), c->savedSize);
  // Built with an explicit length, since the block contains zero bytes that would end a plain C
  // string early.
  std::string bytes(static_cast<const char*>(GlobalLock(block)), GlobalSize(block));
  GlobalUnlock(block);
  // The header is two terminated strings, 8 bytes for VER_104 and 5 for Spin, hence 13.
  EXPECT_EQ(0u, bytes.find(std::string("VER_104\0Spin\0", 13)));
  // Searches for a zero byte followed by the digit 0 and a tab. The literal is split because \00
  // written together would be read as a single octal escape.
  EXPECT_EQ(std::string::npos, bytes.find(std::string("\0" "0\t", 3))) << "an empty caption is not saved";
  // The block goes with the item and comes back with its window.
  ASSERT_TRUE(CtlStoreCustomData(static_cast<DWORD>(bytes.size()), bytes.data(), Find("Custom Control:", "ccSpin"), outline_));
  GlobalFree(block);
  DestroyWindow(GetParent(holder));
  holder = Holder(TRUE);
  std::string value;
  // Value was set to -3 and reads back as an unsigned 32-bit number: 4294967296 - 3 = 4294967293.
  for (const auto& [name, want] : {std::pair{"Value", "4294967293"}, {"Tag", "keep"}, {"Ratio", "-4.000000"}, {"Caption", ""}}) {
    ASSERT_TRUE(VbxGetProperty(holder, name, 0, &value)) << name;
    EXPECT_EQ(want, value) << name;
  }
}

TEST_F(VbxControls, ABlockOfAnotherClassOrVersionIsIgnored) {
  Open("tests/windows/apps/vbx.apt");
  HWND holder = Holder(FALSE);
  VbxControl* c = VbxControlOf(holder);
  ASSERT_TRUE(c);
  // Each block is wrong in one part of its header: the first names Wheel instead of Spin, the
  // second says VER_103 instead of VER_104.
  for (const std::string& text : {std::string("VER_104\0Wheel\0" "1\0" "2\t9\0", 18), std::string("VER_103\0Spin\0" "1\0" "2\t9\0", 17)}) {
    HGLOBAL b = GlobalAlloc(GHND, static_cast<DWORD>(text.size()));
    std::memcpy(GlobalLock(b), text.data(), text.size());
    GlobalUnlock(b);
    VbxPropLoad(b, c);
    // The test still owns the block after VbxPropLoad and frees it itself.
    GlobalFree(b);
    std::string value;
    VbxGetProperty(holder, "Value", 0, &value);
    EXPECT_EQ("0", value);
  }
}

}  // namespace
}  // namespace wintest
