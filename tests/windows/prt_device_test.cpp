// The default printer's context: WIN.INI's entry split, the driver's device
// mode, and a job without a printer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/memory.h"
#include "platform/kernel/bytes.h"
#include "platform/kernel/msgbox.h"
#include "platform/kernel/profile.h"
#include "platform/printer/printer.h"
#include "tests/windows/printer_fixture.h"
#include "windows/print_job.h"
#include "windows/prt_device.h"

namespace {

// Blanks before the device name go too, while the one inside it stays. An entry needs all three
// parts: one comma, or an empty entry, is refused.
TEST(PrintDevice, EntriesSplitAtCommasWithoutTheBlanksAfterThem) {
  std::string device, driver, port;
  ASSERT_TRUE(PrtSplitDeviceEntry("  Tarnwick PDF,  TARNPDF,   PDF:", &device, &driver, &port));
  EXPECT_EQ(device, "Tarnwick PDF");
  EXPECT_EQ(driver, "TARNPDF");
  EXPECT_EQ(port, "PDF:");
  EXPECT_FALSE(PrtSplitDeviceEntry("Tarnwick PDF,TARNPDF", &device, &driver, &port));
  EXPECT_FALSE(PrtSplitDeviceEntry("", &device, &driver, &port));
}

class PrintDeviceTest : public PrinterTest {
 protected:
  static BOOL CountCalls(HDC, int, const RECT*) {
    ++calls;
    return FALSE;
  }
  // Shared by all tests of the class and not reset by SetUp, so a test sets it to 0 before its
  // job.
  static inline int calls = 0;
};

TEST_F(PrintDeviceTest, TheDriverFillsTheDeviceModeOfTheContext) {
  LPBYTE mode = PrtGetDevMode("TARNPDF", "Tarnwick PDF", "PDF:");
  ASSERT_TRUE(mode);
  // The device mode is read as raw bytes: the 16-bit word at offset 36 holds its size, the one at
  // 66 the TrueType option.
  EXPECT_EQ(tarn::get16(mode + 36), DEVMODE_SIZE);
  EXPECT_EQ(tarn::get16(mode + 66), DMTT_BITMAP);  // the printer draws TrueType as bitmaps
  // The block belongs to the caller, who frees it with MemFarFree.
  MemFarFree(mode);
  EXPECT_FALSE(PrtGetDevMode("NOSUCH", "Tarnwick PDF", "PDF:"));
  HDC dc = PrtCreatePrinterDC();
  ASSERT_TRUE(dc);
  EXPECT_GT(GetDeviceCaps(dc, HORZRES), 0);
  DeleteDC(dc);
}

TEST_F(PrintDeviceTest, NoPrinterSaysCannotPrintAndCallsNoBand) {
  // An empty entry fails the split, so there is no device to make a context from.
  WriteProfileString("windows", "device", "");
  calls = 0;
  EXPECT_FALSE(PrtRunJob(0, CountCalls));
  EXPECT_EQ(calls, 0);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "Cannot print.");
  // An error the spooler has reported already shows nothing more.
  PrtJobError(0, SP_OUTOFDISK & ~SP_NOTREPORTED);
  // A job the user aborted is silent as well, so the count stays at 1.
  PrtJobError(0, SP_USERABORT);
  EXPECT_EQ(boxes.size(), 1u);
  PrtJobError(0, SP_OUTOFDISK);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1], "Not enough disk space to print.");
}

}  // namespace
