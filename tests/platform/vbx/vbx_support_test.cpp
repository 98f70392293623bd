/*
 * Tests the VBX support with the Spin plug-in and a real parent window. Messages sent to a control
 * go to the plug-in, whose events come back to ParentProc as VBX_EVENT_MESSAGE and are stored in
 * g_fired for the test to compare. The fixture resets the window system around each test and
 * empties g_fired once the parent exists. Each test that needs a control loads the plug-in by
 * creating one through Make, so atoms that an event should report must be added before that.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/kernel/atoms.h"
#include "platform/kernel/module.h"
#include "platform/rtsupport/rtsupport.h"
#include "platform/user/controls.h"
#include "platform/user/test_support.h"
#include "platform/vbx/vbx.h"
#include "tests/platform/kernel/scratch_dir.h"

using tarn::vbx::Control;
using tarn::vbx::VBXEVENT;

namespace {

// A copy of one event. The parameters are kept as text because the event's own pointers lead to
// data of the code that fires it, such as locals in the plug-in, which are gone when a test looks.
struct Fired {
  std::string name;
  ATOM atom;
  std::vector<std::string> params;
};
std::vector<Fired> g_fired;

LRESULT ParentProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == VBX_EVENT_MESSAGE) {
    auto* e = reinterpret_cast<VBXEVENT*>(lp);
    Fired f{e->control->eventName(e->index), e->atom, {}};
    // A parameter of kind 's' is a C string. Any other kind is read as a SHORT, which fits the
    // events that Spin declares.
    for (int i = 0; i < e->count; ++i)
      f.params.push_back(e->control->eventParamKind(e->index, i) == 's'
                             ? std::string(static_cast<const char*>(e->params[i]))
                             : std::to_string(*static_cast<const SHORT*>(e->params[i])));
    g_fired.push_back(f);
    return 1;
  }
  return DefWindowProc(w, msg, wp, lp);
}

class VbxSupport : public ::testing::Test {
 protected:
  void SetUp() override {
    tarn::user::reset_for_tests();
    // The program adds the standard event names before it loads any VBX.
    AddAtom("CLICK");
    // The link has a lower-case name while most tests ask for the file in upper case, so loading
    // has to match names without regard to case.
    std::filesystem::create_symlink(TARN_TEST_VBX, dir / "testspin.vbx");
    WNDCLASS wc{};
    wc.lpfnWndProc = ParentProc;
    wc.hInstance = tarn::ProgramInstance();
    wc.lpszClassName = "VbxTestParent";
    RegisterClass(&wc);
    parent = CreateWindow("VbxTestParent", "", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 300, 200, 0, 0,
                          tarn::ProgramInstance(), nullptr);
    g_fired.clear();
  }
  void TearDown() override { tarn::user::reset_for_tests(); }

  // The name has three parts divided by semicolons: file, class and caption. The control gets ID 7
  // under the fixture's parent.
  bool Make(Control& c, const char* name = "TESTSPIN.VBX;Spin;Hello") {
    RECT r{10, 10, 110, 40};
    return c.Create(name, WS_VISIBLE, r, parent, 7);
  }

  tarn_test::ScratchDir dir;
  HWND parent = 0;
};

TEST_F(VbxSupport, LoadsAFileOnceUnderAnySpellingAndListsItsClasses) {
  HINSTANCE m = tarn::vbx::LoadFile("TESTSPIN.VBX");
  // Results below 32 are error codes, as with LoadLibrary, so a module handle is at least 32.
  ASSERT_GE(m, 32);
  EXPECT_EQ(m, tarn::vbx::LoadFile("testspin.vbx"));
  std::vector<std::string> names;
  ASSERT_TRUE(tarn::vbx::ClassNames(m, names));
  EXPECT_EQ(std::vector<std::string>{"Spin"}, names);
}

TEST_F(VbxSupport, RefusesMissingFilesAndLibrariesThatAreNoVbx) {
  EXPECT_LT(tarn::vbx::LoadFile("NOWHERE.VBX"), 32);
  EXPECT_LT(tarn::vbx::LoadFile(""), 32);
  // A shared object without the registration function is let go.
  EXPECT_EQ(LL_INVALID_DLL, tarn::vbx::LoadFile("/lib/x86_64-linux-gnu/libm.so.6"));
}

TEST_F(VbxSupport, RunTimeRecordsLoadThroughTheSupport) {
  // The support must be installed before the run-time calls below can reach it.
  tarn::vbx::Install();
  HINSTANCE m = TqVbxLoadFile("TESTSPIN.VBX");
  ASSERT_GE(m, 32);
  EXPECT_TRUE(TqVbxIsLoaded("TESTSPIN.VBX"));
  HWND list = CreateWindow("ListBox", "", WS_CHILD, 0, 0, 50, 50, parent, 0, 0, nullptr);
  EXPECT_TRUE(TqVbxListClasses("TESTSPIN.VBX", list));
  // The plug-in registers one class, so the list box gets one entry.
  EXPECT_EQ(1, SendMessage(list, LB_GETCOUNT, 0, 0));
}

TEST_F(VbxSupport, CreatesAControlWithItsCaptionAndDefaults) {
  Control c;
  ASSERT_TRUE(Make(c));
  ASSERT_TRUE(IsWindow(c.window()));
  EXPECT_EQ(parent, GetParent(c.window()));
  EXPECT_EQ(7, GetDlgCtrlID(c.window()));
  EXPECT_STREQ("Spin", c.className());
  EXPECT_EQ(&c, tarn::vbx::ControlOfWindow(c.window()));
  std::string caption;
  ASSERT_TRUE(c.getText(c.propIndex("caption"), &caption));
  EXPECT_EQ("Hello", caption);
  LONG max = 0;
  ASSERT_TRUE(c.getNumber(c.propIndex("Max"), &max));
  // The value comes from the default in the plug-in's property table, as the test has set nothing.
  EXPECT_EQ(100, max);
  Control other;
  // The file has no class of this name; the next name lacks the class part altogether. Both must
  // fail without creating a control.
  EXPECT_FALSE(Make(other, "TESTSPIN.VBX;Wheel;x"));
  EXPECT_FALSE(Make(other, "TESTSPIN.VBX"));
}

TEST_F(VbxSupport, PropertiesKeepTheirTypesAndReportErrors) {
  Control c;
  ASSERT_TRUE(Make(c));
  // One row sets a property and reads it back. All rows share one control and run in order, so
  // after a refusal the read column holds the value left by an earlier row: 101 for Value is
  // refused and 5 remains.
  struct Case {
    const char* name;
    WORD type;
    LONG set;
    LONG read;
    bool ok;
  };
  const Case cases[] = {
      {"Value", VBX_DT_SHORT, 5, 5, true},         {"Value", VBX_DT_SHORT, 101, 5, false},  // above Max: refused
      {"Max", VBX_DT_LONG, 70000, 70000, true},     {"Enabled", VBX_DT_BOOL, 9, 1, true},
      {"BackColor", VBX_DT_COLOR, 0x123456, 0x123456, true}, {"Style", VBX_DT_ENUM, 2, 2, true},
      {"Style", VBX_DT_ENUM, 3, 2, false},
  };
  for (const Case& k : cases) {
    int p = c.propIndex(k.name);
    ASSERT_GE(p, 0) << k.name;
    EXPECT_EQ(k.type, c.propType(p));
    // Enabled turns 9 into 1, 70000 shows that Max keeps more than 16 bits, and Style refuses 3
    // because its names end at 2.
    EXPECT_EQ(k.ok, c.setNumber(p, k.set) != 0) << k.name << " " << k.set;
    EXPECT_EQ(k.ok ? 0 : VBX_ERR_PROPVAL, c.error());
    LONG v = -1;
    ASSERT_TRUE(c.getNumber(p, &v));
    EXPECT_EQ(k.read, v) << k.name;
  }
  EXPECT_EQ(-1, c.propIndex("Nothing"));
  EXPECT_EQ(VBX_ERR_PROPNONE, c.error());
  // Value is a number, so setting it as text fails with the same error as a bad value.
  EXPECT_FALSE(c.setText(c.propIndex("Value"), "x"));
  EXPECT_EQ(VBX_ERR_PROPVAL, c.error());
  int style = c.propIndex("Style");
  // The result is the highest valid index, not the number of names; a property that is no enum
  // gives -1.
  EXPECT_EQ(2, c.enumMax(style));
  EXPECT_STREQ("1 - Down", c.enumName(style, 1));
  EXPECT_EQ(-1, c.enumMax(c.propIndex("Value")));
  EXPECT_TRUE(c.propFlags(c.propIndex("ListCount")) & VBX_PF_READONLY);
  float r = 0;
  ASSERT_TRUE(c.setReal(c.propIndex("Ratio"), 2.5f));
  ASSERT_TRUE(c.getReal(c.propIndex("Ratio"), &r));
  EXPECT_FLOAT_EQ(2.5f, r);
}

TEST_F(VbxSupport, MethodsChangeTheListAndFireEvents) {
  Control c;
  ASSERT_TRUE(Make(c));
  ASSERT_TRUE(c.addItem("one", -1));
  // The first item was appended with -1. This one goes in at 0 and moves "one" to index 1, where
  // it is read below.
  ASSERT_TRUE(c.addItem("zero", 0));
  LONG count = 0;
  c.getNumber(c.propIndex("ListCount"), &count);
  EXPECT_EQ(2, count);
  std::string text;
  c.getText(c.propIndex("List"), &text, 1);
  EXPECT_EQ("one", text);
  ASSERT_EQ(2u, g_fired.size());
  EXPECT_EQ("Notify", g_fired[1].name);
  EXPECT_EQ(std::vector<std::string>{"added zero"}, g_fired[1].params);
  // No atom of the name existed when the class was loaded.
  EXPECT_EQ(0, g_fired[1].atom);
  // Two items exist, so index 5 is out of range and the list stays as it was.
  EXPECT_FALSE(c.removeItem(5));
  EXPECT_EQ(VBX_ERR_PROPVAL, c.error());
  EXPECT_TRUE(c.removeItem(0));
  c.getText(c.propIndex("List"), &text, 0);
  // Removing "zero" moved "one" back to index 0.
  EXPECT_EQ("one", text);
}

TEST_F(VbxSupport, MouseAndKeysFireEventsWithTheirParameters) {
  Control c;
  ASSERT_TRUE(Make(c));
  SendMessage(c.window(), WM_LBUTTONDOWN, 0, MAKELPARAM(3, 4));
  SendMessage(c.window(), WM_LBUTTONUP, 0, MAKELPARAM(3, 4));
  SendMessage(c.window(), WM_CHAR, 'A', 0);
  // The press fires one event, the release two and the key one.
  ASSERT_EQ(4u, g_fired.size());
  EXPECT_EQ("MouseDown", g_fired[0].name);
  // The parameters are the button, the shift state, x and y; the last two come from the low and
  // high words of lParam.
  EXPECT_EQ((std::vector<std::string>{"1", "0", "3", "4"}), g_fired[0].params);
  EXPECT_EQ("Scroll", g_fired[1].name);
  EXPECT_EQ("Click", g_fired[2].name);
  EXPECT_EQ("KeyPress", g_fired[3].name);
  // The key arrives as its character code, 65 for 'A'.
  EXPECT_EQ(std::vector<std::string>{"65"}, g_fired[3].params);
  LONG v = 0;
  c.getNumber(c.propIndex("Value"), &v);
  EXPECT_EQ(1, v);
}

TEST_F(VbxSupport, PicturesAreCountedAndGivenBackWithTheControl) {
  int before = tarn::vbx::PictureCount();
  {
    // The inner block ends the control's life before the count is read again. The test never frees
    // the picture itself, so the count returns to its start only if the control gives it back.
    Control c;
    ASSERT_TRUE(Make(c));
    HDC dc = GetDC(0);
    WORD pic = tarn::vbx::PictureCreate(VBX_PIC_BITMAP, CreateCompatibleBitmap(dc, 4, 4));
    ReleaseDC(0, dc);
    ASSERT_NE(0, pic);
    int p = c.propIndex("Picture");
    ASSERT_TRUE(c.setPicture(p, pic));
    WORD read = 0;
    ASSERT_TRUE(c.getPicture(p, &read));
    EXPECT_EQ(pic, read);
    EXPECT_EQ(VBX_PIC_BITMAP, tarn::vbx::PictureType(pic));
    EXPECT_EQ(before + 1, tarn::vbx::PictureCount());
  }
  EXPECT_EQ(before, tarn::vbx::PictureCount());
  // Without a handle no picture is made, and 0 is the failure value.
  EXPECT_EQ(0, tarn::vbx::PictureCreate(VBX_PIC_ICON, 0));
}

TEST_F(VbxSupport, ChannelsOpenExistingFilesOnly) {
  Control c;
  ASSERT_TRUE(Make(c));
  dir.write("data.txt", "abc");
  EXPECT_FALSE(c.openChannel((dir / "none.txt").c_str(), 1));
  EXPECT_EQ(VBX_ERR_DISK, c.error());
  ASSERT_TRUE(c.openChannel((dir / "data.txt").c_str(), 1));
  // Channel 1 is already in use, so a second open on it fails even though the file exists.
  EXPECT_FALSE(c.openChannel((dir / "data.txt").c_str(), 1));
  EXPECT_NE(HFILE_ERROR, c.channelFile(1));
  EXPECT_TRUE(c.closeChannel(1));
  // The first close freed the channel, so there is nothing left to close.
  EXPECT_FALSE(c.closeChannel(1));
}

TEST_F(VbxSupport, EventAtomsThatExistBeforeTheLoadAreReported) {
  Control c;
  ASSERT_TRUE(Make(c));
  SendMessage(c.window(), WM_LBUTTONUP, 0, 0);
  ASSERT_EQ(2u, g_fired.size());
  // SetUp added this atom before the plug-in was loaded. The plug-in spells the event "Click", so
  // the match ignores case. Index 1 is used because Scroll fires first.
  ATOM click = FindAtom("CLICK");
  EXPECT_EQ(click, g_fired[1].atom);
}

}  // namespace
