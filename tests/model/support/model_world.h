// The least world a model test needs: no outline open at the start, every
// outline freed at the end, and the kernel's failing-allocation and
// message-box hooks behind two small functions.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/app_record.h"
#include "engine/run_state.h"
#include "model/error_box.h"
#include "model/kernel_api.h"
#include "model/low_memory.h"
#include "model/outline.h"
#include "model/type_info.h"

namespace modeltest {

inline void FailAllocations(int count) { tarn::StandinFailAllocations(count); }
inline void AnswerBoxes(int answer) { tarn::StandinSetBoxAnswer(answer); }
inline int BoxCount() { return tarn::StandinBoxCount(); }
inline std::string LastBoxText() { return tarn::StandinLastBox().text; }
inline UINT LastBoxStyle() { return tarn::StandinLastBox().style; }
inline HWND LastBoxOwner() { return tarn::StandinLastBox().owner; }
inline void SetString(UINT id, const char* text) { tarn::StandinSetString(id, text); }

class ModelTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override {
    OutlFreeAll();
    Reset();
  }
  static void Reset() {
    OutlMakeCurrent(0);
    FailAllocations(0);
    AnswerBoxes(0);
    MemSetLowMemoryDialogRunner(nullptr);
    MemSetTopLevelAbandon(nullptr);
    MemSetDeferredRepaint(nullptr);
    RunState = RunStateRecord{};
    ModelUseTypeGrammar(nullptr);
    errShownFlag = 0;
  }
};

}  // namespace modeltest
