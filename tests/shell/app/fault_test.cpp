// After a fault the developer's file is never written: a recovery copy
// goes beside it under a new name, and the program ends.
#include "app_fixture.h"

#include "shell/app/fault_guard.h"

namespace {

using apptest::AppTest;

TEST_F(AppTest, RecoveryCopiesTakeNewNamesAndLeaveTheFileAlone) {
  ASSERT_TRUE(Start("sample.apt"));
  std::string before = apptest::ReadFile(Path("sample.apt"));
  EXPECT_EQ(Path("sample.recovered.apt"), MaiSaveRecoveryCopy());
  EXPECT_EQ(Path("sample.recovered-2.apt"), MaiSaveRecoveryCopy());
  EXPECT_EQ(before, apptest::ReadFile(Path("sample.apt")));
  std::string copy = apptest::ReadFile(Path("sample.recovered.apt"));
  EXPECT_NE(std::string::npos, copy.find("Form Window: frmCustomer"));
  EXPECT_TRUE(MaiFaultGuardIsOn());
}

TEST_F(AppTest, AFaultSavesTheRecoveryCopyAndEndsTheProgram) {
  ASSERT_TRUE(Start("sample.apt"));
  // What the guard's callback runs for a fault of the program's task (the
  // kernel's own tests take real faults to their callbacks).
  EXPECT_EXIT(MaiOnFault(), ::testing::ExitedWithCode(1),
              "sample.recovered.apt(.|\n)*Exiting due to error condition");
  EXPECT_TRUE(Exists(Path("sample.recovered.apt")));
}

TEST_F(AppTest, OnlyTheProgramsOwnFaultsOfTheThreeKindsAreTakenUp) {
  // A fault in another thread takes the system's course untouched: the
  // callback returns.
  FAULTINFO other{FAULT_PROTECTION, 11, 0, FALSE};
  OSGPFCALLBACK(&other);
  FAULTINFO unknown{5, 11, 0, TRUE};
  OSGPFCALLBACK(&unknown);
  EXPECT_FALSE(Exists(Path("untitled.recovered.apt")));
}

}  // namespace
