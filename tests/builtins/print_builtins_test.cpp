// The printing built-ins: parameters in the language's units, the default
// printer in WIN.INI, what may be printed and what TVM_Print's lParam may
// be read as.
#include "builtins/print_builtins.h"
#include "platform/kernel/profile.h"
#include "platform/printer/printer.h"
#include "tests/builtins/field_fixture.h"
#include "tests/platform/kernel/scratch_dir.h"
#include "windows/prt_objects.h"
#include "windows/prt_params.h"

namespace {

class PrintBuiltinsTest : public FieldBuiltinsTest {
 protected:
  // A new fixture is made for each test, so this directory object exists from before SetUp until
  // after TearDown.
  tarn_test::ScratchDir dir;
};

TEST_F(PrintBuiltinsTest, ParametersTakeMarginsInInchesAndRefuseWhatTheyCannotHold) {
  PrtSetParmDefaults();
  NUMBER v = Num("1.5"), out;
  ASSERT_TRUE(TevPrtSetParmNum(PRT_nMarginLeft, v.b));
  int stored = 0;
  PrtGetParm(PRT_nMarginLeft, &stored);
  // The store holds thousandths of an inch: 1.5 goes in as 1500 and is divided back when read.
  EXPECT_EQ(stored, 1500);
  ASSERT_TRUE(TevPrtGetParmNum(PRT_nMarginLeft, out.b));
  EXPECT_EQ(NumText(out.b), "1.5");
  struct Case {
    LONG number;
    // An empty text gives the null number, which a margin refuses. The copy count is bounded on
    // both sides: 0 and 99999 fail. Numbers 2 and 10 cannot be set here at all.
    const char* value;
    BOOL accepted;
  } cases[] = {{PRT_nMarginTop, "32", FALSE}, {PRT_nMarginTop, "", FALSE},      {PRT_nCopyCount, "0", FALSE},
               {PRT_nDraftMode, "5", TRUE},   {2, "1", FALSE},                  {10, "1", FALSE},
               {PRT_nFromPage, "3", TRUE},    {PRT_nCopyCount, "99999", FALSE}};
  for (const Case& c : cases) {
    NUMBER n = Num(c.value);
    EXPECT_EQ(TevPrtSetParmNum(c.number, n.b), c.accepted) << c.number << " " << c.value;
  }
  ASSERT_TRUE(TevPrtGetParmNum(PRT_nDraftMode, out.b));
  // The draft mode was set to 5 above: a nonzero value is accepted but kept as 1.
  EXPECT_EQ(NumText(out.b), "1");
  EXPECT_FALSE(TevPrtGetParmNum(2, out.b));
  EXPECT_TRUE(LibPrtSetParmDefaults());
  ASSERT_TRUE(TevPrtGetParmNum(PRT_nMarginLeft, out.b));
  EXPECT_EQ(NumText(out.b), "0");
}

TEST_F(PrintBuiltinsTest, TheDefaultPrinterIsReadAndWrittenWhole) {
  WriteProfileString("windows", "device", "Office,OFFDRV,LPT1:");
  HSTRING device = 0, driver = 0, port = 0;
  ASSERT_TRUE(TevPrtGetDefault(&device, &driver, &port));
  EXPECT_EQ(Str(device), "Office");
  EXPECT_EQ(Str(driver), "OFFDRV");
  EXPECT_EQ(Str(port), "LPT1:");
  // An empty port refuses the whole call, and the entry is read back to show that no part of it
  // was written.
  EXPECT_FALSE(TevPrtSetDefault("Other", "DRV", ""));
  char entry[128] = "";
  GetProfileString("windows", "device", "", entry, sizeof entry);
  EXPECT_STREQ(entry, "Office,OFFDRV,LPT1:");
  EXPECT_TRUE(TevPrtSetDefault("Other", "DRV", "FILE:"));
  GetProfileString("windows", "device", "", entry, sizeof entry);
  EXPECT_STREQ(entry, "Other,DRV,FILE:");
  WriteProfileString("windows", "device", "");
  EXPECT_FALSE(TevPrtGetDefault(&device, &driver, &port));
  // device held "Office" from the first call, so a failed read must empty it.
  EXPECT_EQ(Str(device), "");
  for (HSTRING h : {device, driver, port})
    if (h) HstrRelease(h);
}

TEST_F(PrintBuiltinsTest, OnlyFormsTablesAndDialogsPrintAndOnlyTheRectangleInFlightIsRead) {
  HWND button = Add(6, 0, 101);
  EXPECT_FALSE(TevPrtPrintForm(button));
  EXPECT_FALSE(TevPrtPrintForm(0));
  LONG l = 7, t = 7, r = 7, b = 7;
  EXPECT_FALSE(TevPrtExtractRect(0x1234, &l, &t, &r, &b));
  // No printing is under way, so the number is refused and the results keep their 7.
  EXPECT_EQ(l, 7);

  tarn::printer::RegisterPrinters();
  ASSERT_TRUE(tarn::printer::InstallPdfPrinter());
  // Static because the callback captures nothing, which is what lets the plus sign turn it into a
  // plain function pointer.
  static LONG seen[5];
  WndSetHostCallback(16, +[](HWND, HDC, const RECT* rect) -> LONG {
    // The callback runs inside TevPrtPrintForm and passes the rectangle's address as a number, the
    // same kind of value refused above. The result goes to seen[4] and is checked after printing.
    seen[4] = TevPrtExtractRect(static_cast<LONG>(reinterpret_cast<intptr_t>(rect)), &seen[0], &seen[1], &seen[2],
                                &seen[3]);
    return 0;
  });
  ASSERT_TRUE(TevPrtPrintForm(form));
  EXPECT_TRUE(seen[4]);
  EXPECT_EQ(seen[0], 0);
  EXPECT_GT(seen[2], 0);
}

}  // namespace
