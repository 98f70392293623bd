// An application compiled and made ready to run its action lists directly:
// its globals made and bound, the run marked as running in execute-only
// mode, and all of it undone afterwards.
#pragma once

#include <string>

#include "app_compile_fixture.h"
#include "engine/run_globals.h"
#include "model/run_state.h"
#include "model/string_handles.h"

namespace cmptest {

class AppRunTest : public AppCompileTest {
 protected:
  void Load(const std::string& text) {
    Open(text);
    ASSERT_EQ("", Compile());
    HstrFlush();
    ASSERT_TRUE(RunCreateGlobals());
    ASSERT_TRUE(RunBindSystemVars());
    RunState = RunStateRecord{};
    RunState.running = TRUE;
    RunState.executeOnly = TRUE;
  }
  void TearDown() override {
    RunState = RunStateRecord{};
    RunFreeGlobals();
    AppCompileTest::TearDown();
  }
};

}  // namespace cmptest
