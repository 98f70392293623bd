// A fresh window manager per test, with a recording class ready.
#pragma once

#include "platform/user/test_support.h"
#include "platform/user/user.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Resetting both before and after each test keeps windows, classes and handlers from leaking into
// the next one.
class UserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tarn::user::reset_for_tests();
    tarn::user::register_recording_class("Rec");
    tarn::user::register_recording_class("RecDbl", CS_DBLCLKS);
  }
  void TearDown() override { tarn::user::reset_for_tests(); }

  HWND top(int x = 10, int y = 10, int cx = 200, int cy = 150, DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE) {
    HWND h = CreateWindow("Rec", "top", style, x, y, cx, cy, 0, 0, 0, nullptr);
    // Messages sent during creation stay in the record, so a test that checks a sequence calls
    // clear_recorded() after making its windows.
    tarn::user::pump_until_idle();  // first painting done
    return h;
  }
  HWND child(HWND parent, int id, int x, int y, int cx, int cy, DWORD style = WS_CHILD | WS_VISIBLE) {
    HWND h = CreateWindow("Rec", "child", style, x, y, cx, cy, parent, id, 0, nullptr);
    tarn::user::pump_until_idle();
    return h;
  }
  // Compares names instead of numbers, so that a failed check prints a readable message sequence.
  static std::vector<std::string> names(const std::vector<UINT>& msgs) {
    std::vector<std::string> v;
    for (UINT m : msgs) v.push_back(tarn::user::message_name(m));
    return v;
  }
  static std::vector<std::string> seq(HWND h = 0) { return names(tarn::user::recorded_sequence(h)); }
};
