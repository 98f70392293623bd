// A window library test with the PDF printer installed as the default
// printer, recording the texts of the message boxes shown.
#pragma once

#include <string>
#include <vector>

#include "platform/kernel/msgbox.h"
#include "platform/printer/printer.h"
#include "tests/platform/kernel/scratch_dir.h"
#include "tests/windows/library_fixture.h"

class PrinterTest : public WindowLibraryTest {
 protected:
  // WIN.INI of the test's own: tests run side by side set the default
  // printer apart.
  tarn_test::ScratchDir dir;
  void SetUp() override {
    WindowLibraryTest::SetUp();
    tarn::printer::RegisterPrinters();
    ASSERT_TRUE(tarn::printer::InstallPdfPrinter());
    tarn::SetMessageBoxHandler([this](HWND, const char* text, const char*, UINT type) {
      boxes.push_back(text ? text : "");
      return tarn::DefaultMessageBoxAnswer(type);
    });
  }
  void TearDown() override {
    tarn::SetMessageBoxHandler(nullptr);
    WindowLibraryTest::TearDown();
  }

  std::vector<std::string> boxes;
};
