// The run-time support library's services.
#include "platform/rtsupport/rtsupport.h"
#include "platform/user/test_support.h"
#include "platform/user/user.h"

#include <gtest/gtest.h>

namespace {

LRESULT CALLBACK PlainProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); }
// Behaves like PlainProc but is a separate function, so a class record can differ in its window
// procedure alone.
LRESULT CALLBACK OtherProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); }

// The library and the window system keep state between calls, so each test starts from a reset and
// ends by undoing what it registered.
class RtSupport : public testing::Test {
 protected:
  void SetUp() override { tarn::user::reset_for_tests(); }
  void TearDown() override {
    TqShutdown();
    // The tests install lambdas that capture their own locals by reference. Left in place, such a
    // hook would point at dead variables in the next test.
    tarn::rtsupport::set_vbx_class_lister(nullptr);
    tarn::rtsupport::set_vbx_loader(nullptr);
    tarn::user::reset_for_tests();
  }
};

}  // namespace

TEST_F(RtSupport, RegistersClassesFromTheRecord) {
  auto reg = TqRegisterClass;
  WNDCLASS wc{};
  wc.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
  wc.lpfnWndProc = PlainProc;
  wc.cbClsExtra = 2;
  wc.cbWndExtra = 4;
  wc.hInstance = 0x1230;
  // A system colour used as a class brush is stored plus one, so that colour 0 is not mistaken for
  // no brush.
  wc.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = "Tarn:VantorPanel";
  ASSERT_TRUE(reg(&wc));
  WNDCLASS got{};
  // The lower-case lookup shows that class names ignore case.
  ASSERT_TRUE(GetClassInfo(wc.hInstance, "tarn:vantorpanel", &got));
  EXPECT_EQ(got.style, wc.style);
  EXPECT_EQ(got.cbWndExtra, 4);
  EXPECT_EQ(got.cbClsExtra, 2);
  HWND w = CreateWindow("Tarn:VantorPanel", "", WS_OVERLAPPED, 0, 0, 50, 50, 0, 0, wc.hInstance, nullptr);
  EXPECT_NE(w, 0);
  DestroyWindow(w);

  EXPECT_TRUE(reg(&wc));  // the class exists: what the callers rely on
  WNDCLASS other = wc;
  // Name and instance stay the same and only the procedure differs, which is enough to turn
  // success into failure.
  other.lpfnWndProc = OtherProc;
  EXPECT_FALSE(reg(&other));  // another class under the name
  WNDCLASS unnamed = wc;
  unnamed.lpszClassName = nullptr;
  EXPECT_FALSE(reg(&unnamed));
  EXPECT_FALSE(reg(nullptr));
}

TEST_F(RtSupport, RunsProgramsAndGivesTheirExitCode) {
  auto run = TqRunProgramAndWait;
  // 99 is a marker that none of the programs returns, so a changed value must come from the call.
  WORD code = 99;
  ASSERT_TRUE(run("sh -c \"exit 7\"", 1, &code));
  EXPECT_EQ(code, 7);
  // Words are arguments, never shell syntax.
  ASSERT_TRUE(run("sh -c \"exit 0\" ; exit 5", 1, &code));
  // The words ";", "exit" and "5" reach sh as extra arguments after its command. A shell reading
  // the whole line would have ended with 5.
  EXPECT_EQ(code, 0);
  code = 99;
  EXPECT_FALSE(run("no-such-program-here", 1, &code));
  // A program that cannot be started leaves the caller's code untouched; the return value alone
  // tells of the failure.
  EXPECT_EQ(code, 99);
  EXPECT_FALSE(run("", 1, &code));
  EXPECT_FALSE(run(nullptr, 1, &code));
}

// Both messages are queued before the program starts, so the wait itself has to deal with them:
// the posted one is dispatched, the quit is kept.
TEST_F(RtSupport, WaitingKeepsTheQueueMoving) {
  tarn::user::register_recording_class("Rec");
  HWND w = CreateWindow("Rec", "", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0, 0, nullptr);
  tarn::user::pump_until_idle();
  // Drops the messages from creating the window, so the exact comparison below sees only what the
  // wait delivered.
  tarn::user::clear_recorded();
  ASSERT_TRUE(PostMessage(w, WM_USER + 5, 1, 2));
  PostQuitMessage(3);
  WORD code = 0;
  ASSERT_TRUE(TqRunProgramAndWait("sh -c \"exit 0\"", 1, &code));
  EXPECT_EQ(tarn::user::recorded_messages(w), std::vector<UINT>{WM_USER + 5});
  MSG msg;
  // Had the wait swallowed the quit, the caller's own message loop would never end. The exit code
  // 3 must survive as well.
  ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));  // the quit waits for the caller
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(msg.wParam, 3);
  DestroyWindow(w);
}

TEST_F(RtSupport, FindsRunningApplicationsByTitleAndPath) {
  tarn::user::register_recording_class("Rec");
  HWND frame = CreateWindow("Rec", "Tarnwick - Orders", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, 0, 0, 0,
                            nullptr);
  HWND form = CreateWindow("Rec", "Customers", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, 0, 0, 0, nullptr);
  auto find = TqFindApp;
  // "orders" finds the frame titled "Tarnwick - Orders" regardless of case, yet "Ord" finds
  // nothing, so this is not a plain substring search.
  EXPECT_EQ(find("orders", 0), frame);
  EXPECT_EQ(find("Customers", 0), form);
  EXPECT_EQ(find("Ord", 0), 0);
  EXPECT_EQ(find("", 0), 0);
  EXPECT_EQ(find("INVOICE", 0), 0);

  // The running application is found under its file's name too.
  TqSetAppPath("C:\\APPS\\INVOICE.APP");
  TqAppStarted(TRUE);
  EXPECT_TRUE(tarn::rtsupport::app_running());
  // The full path was set, but the search uses the file name alone, again ignoring case. It
  // matches only between TqAppStarted(TRUE) and TqAppStarted(FALSE).
  HWND found = find("invoice.app", 1);
  EXPECT_NE(found, 0);
  EXPECT_EQ(GetActiveWindow(), found);  // the flag brings it to the front
  TqAppStarted(FALSE);
  TqSetAppPath(nullptr);
  EXPECT_EQ(find("invoice.app", 0), 0);
  EXPECT_EQ(tarn::rtsupport::app_path(), "");
}

TEST_F(RtSupport, KeepsTheLoadedVbxFiles) {
  auto is_loaded = TqVbxIsLoaded;
  auto record = TqVbxRecord;
  auto module = TqVbxModule;
  auto list = TqVbxListClasses;
  auto loading = TqVbxLoading;
  const HINSTANCE lib = 0x0500;  // a module handle of the VBX support

  loading(TRUE);
  EXPECT_TRUE(tarn::rtsupport::vbx_loading());
  loading(FALSE);
  EXPECT_FALSE(is_loaded("C:\\VBX\\GAUGE.VBX"));
  EXPECT_EQ(module("C:\\VBX\\GAUGE.VBX"), 0);
  // Values below 32 are LoadLibrary error codes, so recording one would make a failed load look
  // loaded.
  EXPECT_FALSE(record(5, "C:\\VBX\\GAUGE.VBX"));  // not a module handle
  ASSERT_TRUE(record(lib, "C:\\VBX\\GAUGE.VBX"));
  EXPECT_TRUE(is_loaded("c:/vbx/gauge.vbx"));  // any spelling of the file
  EXPECT_EQ(module("C:\\vbx\\Gauge.vbx"), lib);

  // Listing classes waits for the VBX support: failure, nothing added.
  tarn::user::register_recording_class("Rec");
  HWND box = CreateWindow("Rec", "", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0, 0, nullptr);
  tarn::user::clear_recorded();
  EXPECT_FALSE(list("C:\\VBX\\GAUGE.VBX", box));
  EXPECT_TRUE(tarn::user::recorded_messages(box).empty());
  // The lister is handed the module recorded for the file, so a file has to be recorded before its
  // classes can be listed.
  tarn::rtsupport::set_vbx_class_lister([&](HINSTANCE m, const std::string&, std::vector<std::string>& names) {
    EXPECT_EQ(m, lib);
    names = {"Gauge", "Needle"};
    return true;
  });
  EXPECT_TRUE(list("C:\\VBX\\GAUGE.VBX", box));
  // One message is sent to the box for each class name, so two names give two.
  EXPECT_EQ(tarn::user::recorded_messages(box), (std::vector<UINT>{0x0401, 0x0401}));
  // The lister would answer for any file, so this failure comes from the file not being recorded.
  EXPECT_FALSE(list("C:\\VBX\\OTHER.VBX", box));
  DestroyWindow(box);

  TqShutdown();
  EXPECT_FALSE(is_loaded("C:\\VBX\\GAUGE.VBX"));
}

TEST_F(RtSupport, LoadsVbxFilesThroughTheVbxSupport) {
  // No loader yet: every new file fails cleanly.
  EXPECT_LT(TqVbxLoadFile("C:\\VBX\\GAUGE.VBX"), 32);
  EXPECT_FALSE(TqVbxIsLoaded("C:\\VBX\\GAUGE.VBX"));
  int loads = 0;
  bool notified = false;
  // The loading flag is sampled inside the callback, because it is up only while the load runs and
  // is down again when TqVbxLoadFile returns.
  tarn::rtsupport::set_vbx_loader([&](const std::string& file) -> HINSTANCE {
    ++loads;
    notified = tarn::rtsupport::vbx_loading();
    // 11 is below 32 and so counts as an error; 0x0600 passes as a module handle.
    return file.find("BAD") != std::string::npos ? 11 : 0x0600;
  });
  EXPECT_EQ(TqVbxLoadFile("C:\\VBX\\GAUGE.VBX"), 0x0600);
  EXPECT_TRUE(notified);
  EXPECT_FALSE(tarn::rtsupport::vbx_loading());
  EXPECT_EQ(TqVbxLoadFile("c:\\vbx\\gauge.vbx"), 0x0600);  // recorded: not loaded again
  EXPECT_EQ(loads, 1);
  // The loader's error code reaches the caller unchanged, and the file is not recorded. The flag
  // must drop on this path too, or the library would seem to be loading for ever.
  EXPECT_EQ(TqVbxLoadFile("C:\\VBX\\BAD.VBX"), 11);
  EXPECT_FALSE(TqVbxIsLoaded("C:\\VBX\\BAD.VBX"));
  EXPECT_FALSE(tarn::rtsupport::vbx_loading());
}
