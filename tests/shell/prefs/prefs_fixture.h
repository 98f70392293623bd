// A scratch Windows directory per test, so that WIN.INI starts empty, and
// a preferences block that each test loads afresh.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/kernel/kernel_test_support.h"
#include "shell/prefs/prefs.h"
#include "tests/platform/kernel/scratch_dir.h"

class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override { MaiPrefsFree(); }
  void TearDown() override {
    tarn::KernelStopFailingAllocations();
    MaiPrefsFree();
  }
  // WIN.INI with the program's section holding `lines` ("Key=value\n"...).
  void WriteIni(const std::string& lines) { dir_.write("WIN.INI", "[Tarnwick]\n" + lines); }
  std::string Ini() const { return dir_.read("WIN.INI"); }
  static std::string Text(UINT keyId) {
    char buf[400] = "?";
    MaiPrefGetString(keyId, buf, sizeof buf);
    return buf;
  }

  tarn_test::ScratchDir dir_;
};
