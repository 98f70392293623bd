// The least world of the engine's tests: a fresh run state and the message
// boxes answered by the test, each recorded.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "model/run_state.h"
#include "platform/kernel/msgbox.h"

namespace enginetest {

struct ShownBox {
  std::string text;
  UINT type;
};

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RunState = RunStateRecord{};
    previous_ = tarn::SetMessageBoxHandler([this](HWND, const char* text, const char* caption, UINT type) {
      boxes.push_back({text ? text : "", type});
      (void)caption;
      if (answers.empty()) return tarn::DefaultMessageBoxAnswer(type);
      int a = answers.front();
      answers.pop_front();
      return a;
    });
  }
  void TearDown() override {
    tarn::SetMessageBoxHandler(previous_);
    RunState = RunStateRecord{};
  }

  std::vector<ShownBox> boxes;
  std::deque<int> answers;

 private:
  tarn::MessageBoxHandler previous_;
};

}  // namespace enginetest
