// An application on the window layer with the holder class the program
// registers at start-up and the test VBX plug-in reachable as SPIN.VBX.
#pragma once

#include <filesystem>

#include "platform/rtsupport/rtsupport.h"
#include "tests/platform/kernel/scratch_dir.h"
#include "tests/windows/app_fixture.h"
#include "windows/lib_startup.h"
#include "windows/vbx_controls.h"

class VbxWorld : public wintest::AppWindowsTest {
 protected:
  void SetUp() override {
    AppWindowsTest::SetUp();
    // The program registers the holder's base class at start-up.
    WNDCLASS wc{};
    wc.lpfnWndProc = VbxHolderProc;
    wc.cbClsExtra = 2;
    wc.cbWndExtra = 2;
    wc.hInstance = wndInstance;
    wc.lpszClassName = "KVB";
    ASSERT_TRUE(TqRegisterClass(&wc));
    std::filesystem::create_symlink(TARN_TEST_VBX, dir / "spin.vbx");
  }
  // The holder of the form's control, made in the given mode.
  HWND Holder(BOOL run) {
    HWND form = Build(Find("Form Window:", "frmVbx"), run);
    return form ? GetWindow(form, GW_CHILD) : 0;
  }
  tarn_test::ScratchDir dir;
};
