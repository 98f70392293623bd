// The two ends of a run as the Application Actions see them.
#include "engine/run_start.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/dispatch.h"
#include "engine/engine.h"
#include "engine/run_globals.h"
#include "model/item_find.h"
#include "model/value_text.h"
#include "platform/kernel/atoms.h"
#include "tests/engine/run_world.h"

namespace {

using enginetest::Trace;

class RunStartTest : public enginetest::RunWorld {
 protected:
  void SetUp() override {
    RunWorld::SetUp();
    HITEM globals = modeltest::AppendChild(app, itype::Globals);
    Statements(modeltest::AppendChild(globals, itype::AppActions), "On 0x2001\n  Call 1\nOn 0x2002\n  Call 2");
  }
  void TearDown() override {
    RunState.running = FALSE;
    RunWorld::TearDown();
  }
};

TEST_F(RunStartTest, StartupAndExitReachTheApplicationActions) {
  ASSERT_TRUE(RunStartApplication());
  EXPECT_TRUE(RunState.running);
  EXPECT_EQ("1", Trace());
  RunStopApplication();
  EXPECT_FALSE(RunState.running);
  EXPECT_EQ("12", Trace());
  RunStopApplication();  // a second stop does nothing
  EXPECT_EQ("12", Trace());
}

// The file built-ins' closer: how often it ran and what had run before it.
int closes = 0;
std::string traceAtClose;
void CloseFiles() {
  ++closes;
  traceAtClose = Trace();
}

TEST_F(RunStartTest, TheStopClosesTheApplicationsFilesOnceAfterItsExitActions) {
  closes = 0;
  RunSetFileCloser(CloseFiles);
  RunStartApplication();
  EXPECT_EQ(0, closes);
  RunStopApplication();
  RunStopApplication();
  RunSetFileCloser(nullptr);
  EXPECT_EQ(1, closes);
  EXPECT_EQ("12", traceAtClose);
}

TEST_F(RunStartTest, AFatalErrorSuppressesTheExitMessage) {
  RunStartApplication();
  RunState.halted = TRUE;
  RunStopApplication();
  EXPECT_EQ("1", Trace());
}

TEST_F(RunStartTest, ACompileThatFailsLeavesDesignMode) {
  WORD work = 0;
  EXPECT_FALSE(RunApplication(&work));
  EXPECT_FALSE(RunState.running);
  EXPECT_EQ("", Trace());
}

TEST_F(RunStartTest, WindowsWithParametersAreNotCreatedAtStart) {
  HITEM form = modeltest::AppendChild(app, itype::FormWindow);
  EXPECT_TRUE(RunCanAutoCreate(form));
  HITEM params = modeltest::AppendChild(form, itype::WindowParameters);
  EXPECT_TRUE(RunCanAutoCreate(form));  // an empty section is no parameter
  modeltest::AppendChild(params, itype::NumberVar);
  EXPECT_FALSE(RunCanAutoCreate(form));
  EXPECT_EQ(1, modeltest::BoxCount());
  EXPECT_TRUE(RunState.stopRequested);
}

// A VBX control reports an event under its name's atom only when the atom
// exists before the control's file is loaded: the start adds one for each
// declared event constant, after the startup actions.
TEST_F(RunStartTest, TheStartAddsAnAtomForEachDeclaredVbxEvent) {
  HITEM globals = ItemFindByTypePath(0, itype::Application, itype::Globals);
  HITEM system = modeltest::AppendChild(modeltest::AppendChild(globals, itype::Constants), itype::SystemConstants);
  const char* texts[] = {"VBX_OrbitStart = 1030", "VBX_OrbitEnd=1031", "nOrbitOther = 5"};
  for (const char* t : texts) ASSERT_TRUE(ItemSetDataFromText(modeltest::AppendChild(system, itype::NumberVar), 0xF00, t, 1, FALSE));
  ASSERT_FALSE(FindAtom("OrbitStart"));
  ASSERT_TRUE(RunStartApplication());
  EXPECT_TRUE(FindAtom("OrbitStart"));
  EXPECT_TRUE(FindAtom("ORBITEND"));
  EXPECT_FALSE(FindAtom("nOrbitOther"));
  EXPECT_FALSE(FindAtom("OrbitEnd=1031"));
  RunStopApplication();
}

}  // namespace
