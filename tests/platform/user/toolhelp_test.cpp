// The tool-help class walk: every registered class once, in registration
// order, with the module that registered it; a record of another size is
// refused.
#include "user_fixture.h"

#include "platform/user/toolhelp.h"

namespace {

TEST_F(UserTest, TheClassWalkReportsEachClassWithItsModule) {
  constexpr HINSTANCE kLibrary = 0x4A10;
  for (const char* name : {"Knob", "Slider"}) {
    WNDCLASS wc{};
    wc.lpfnWndProc = tarn::user::recording_proc;
    wc.hInstance = kLibrary;
    wc.lpszClassName = name;
    ASSERT_NE(RegisterClass(&wc), 0);
  }
  UnregisterClass("Knob", kLibrary);
  WNDCLASS wc{};
  wc.lpfnWndProc = tarn::user::recording_proc;
  wc.hInstance = kLibrary;
  wc.lpszClassName = "Dial";
  ASSERT_NE(RegisterClass(&wc), 0);

  CLASSENTRY e{};
  e.dwSize = sizeof e;
  std::vector<std::string> library;
  int all = 0;
  bool rec = false;
  for (BOOL more = ClassFirst(&e); more; more = ClassNext(&e)) {
    ++all;
    if (e.hInst == kLibrary) library.emplace_back(e.szClassName);
    rec |= std::string(e.szClassName) == "Rec";
  }
  EXPECT_EQ((std::vector<std::string>{"Slider", "Dial"}), library);
  EXPECT_TRUE(rec) << "the other classes are walked too";
  EXPECT_GT(all, 3);
  EXPECT_FALSE(ClassNext(&e)) << "the end stays the end";

  e.dwSize = 100;
  EXPECT_FALSE(ClassFirst(&e));
  EXPECT_FALSE(ClassFirst(nullptr));
}

}  // namespace
