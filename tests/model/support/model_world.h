// The least world a model test needs: no outline open at the start, every
// outline freed at the end, and the kernel's failing-allocation and
// message-box hooks behind two small functions.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/app_record.h"
#include "model/run_state.h"
#include "model/error_box.h"
#include "model/kernel_api.h"
#include "platform/kernel/kernel_test_support.h"
#include "model/low_memory.h"
#include "model/outline.h"
#include "model/type_info.h"

namespace modeltest {

// The next `count` allocations of the kernel fail (0: none).
inline void FailAllocations(int count) {
  if (count) tarn::KernelFailAllocations(0, count);
  else tarn::KernelStopFailingAllocations();
}

// Every message box is recorded and answered with `answer` (0: its default
// button).
struct Box {
  HWND owner;
  std::string text, caption;
  UINT style;
};
inline std::vector<Box>& Boxes() {
  static std::vector<Box> boxes;
  return boxes;
}
inline void AnswerBoxes(int answer) {
  Boxes().clear();
  tarn::SetMessageBoxHandler([answer](HWND owner, const char* text, const char* caption, UINT type) {
    Boxes().push_back({owner, text ? text : "", caption ? caption : "", type});
    return answer ? answer : tarn::DefaultMessageBoxAnswer(type);
  });
}
inline int BoxCount() { return static_cast<int>(Boxes().size()); }
inline const Box& LastBox() { return Boxes().back(); }

class ModelTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override {
    OutlFreeAll();
    Reset();
  }
  static void Reset() {
    // Every reallocation moves its block, so that a native pointer kept
    // across one shows up.
    tarn::KernelMoveOnReAlloc(true);
    OutlMakeCurrent(0);
    FailAllocations(0);
    AnswerBoxes(0);
    MemSetLowMemoryDialogRunner(nullptr);
    MemSetTopLevelCatch(nullptr);
    MemSetDeferredRepaint(nullptr);
    RunState = RunStateRecord{};
    errShownFlag = 0;
  }
};

}  // namespace modeltest
