// Reports: the engine library run over fed records onto the PDF printer
// and into files, and the driver's report table, errors, commands, table
// lists and report variables.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "builtins/report_builtins.h"
#include "builtins/report_table.h"
#include "builtins/tev.h"
#include "engine/debug_state.h"
#include "model/string_handles.h"
#include "platform/kernel/bytes.h"
#include "platform/kernel/file.h"
#include "platform/kernel/global_memory.h"
#include "platform/kernel/msgbox.h"
#include "platform/numlib/number.h"
#include "platform/oleobj/oleobj.h"
#include "windows/host_callbacks.h"
#include "platform/printer/printer.h"
#include "platform/report/report.h"
#include "platform/report/report_run.h"
#include "platform/report/template_file.h"
#include "platform/user/menus.h"
#include "platform/user/test_support.h"
#include "platform/user/user.h"
#include "tests/platform/kernel/scratch_dir.h"
#include "tests/windows/printed_pages.h"

namespace {

using tarn::report::Template;

using printtest::PdfPages;
using printtest::Slurp;

// Every test starts from a reset user layer with the PDF printer installed and the report engine
// loaded. Message boxes are answered with their default, so nothing waits for a user, and their
// texts collect in boxes for tests that check them.
class ReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tarn::user::reset_for_tests();
    tarn::printer::RegisterPrinters();
    ASSERT_TRUE(tarn::printer::InstallPdfPrinter());
    ASSERT_TRUE(RptLoadEngine(1));
    // The handler holds this fixture's address, so TearDown has to remove it before the fixture is
    // destroyed. A null text is kept as an empty one, so each box still counts.
    tarn::SetMessageBoxHandler([this](HWND, const char* text, const char*, UINT type) {
      boxes.push_back(text ? text : "");
      return tarn::DefaultMessageBoxAnswer(type);
    });
    owner = CreateWindow("STATIC", "Owner", WS_OVERLAPPED, 0, 0, 100, 100, 0, 0, 0, nullptr);
  }
  void TearDown() override {
    // Reports that a test leaves open, by design or after a failed ASSERT, are destroyed here,
    // while the engine library is still loaded.
    for (int i = 0; i < kRptSlots; ++i)
      if (RptInstance* inst = RptSlot(i)) DestroyWindow(inst->engineWindow);
    tarn::SetMessageBoxHandler(nullptr);
    RptLoadEngine(0);
    tarn::user::reset_for_tests();
  }
  std::string WriteFile(const std::string& name, const std::string& text) {
    dir.write(name, text);
    return dir / name;
  }

  tarn_test::ScratchDir dir;
  std::vector<std::string> boxes;
  HWND owner = 0;
};

// ---- the engine library, driven directly ---------------------------------

struct Feed {
  std::vector<std::pair<std::string, int>> rows;  // name, amount
  // Index of the current row; it reaches rows.size() once the records have run out.
  size_t at = 0;
  std::vector<UINT> notes;
  // The block last handed to the engine as a string value. It stays allocated until the next
  // string is asked for, and the test frees the last one.
  HGLOBAL text = 0;
};
// Global because the engine calls plain functions that receive no pointer to the test's data. A
// test that uses it must reset it first.
Feed feed;

// Code 1 goes back to the first row and other codes move one on. For three rows the answers are
// TRUE, TRUE, TRUE, FALSE; with no rows the first call already answers FALSE.
BOOL FeedRecord(HWND, WORD, WORD code) {
  if (code == 1) feed.at = 0;
  else ++feed.at;
  return feed.at < feed.rows.size();
}
// Fills in one input of the current row. Inputs are numbered from 1 in the template's order, so 1
// is the name and the other is the amount. It relies on FeedRecord having just answered TRUE,
// since the index is not checked.
BOOL FeedInput(HWND, WORD, WORD, BYTE* value, WORD input) {
  const auto& row = feed.rows[feed.at];
  if (input == 1) {
    // The previous string is released only now, because the engine still reads a block after this
    // function has returned its handle.
    if (feed.text) GlobalFree(feed.text);
    // The extra zeroed byte is the terminator, as the copy below moves only the characters.
    feed.text = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(row.first.size() + 1));
    std::memcpy(GlobalLock(feed.text), row.first.c_str(), row.first.size());
    GlobalUnlock(feed.text);
    // A string travels as a 16-bit memory handle at offset 2, while a number is written there
    // directly as its NUMBER bytes.
    tarn::put16(value + 2, feed.text);
  } else {
    NumFromLong(reinterpret_cast<NUMBER*>(value + 2), row.second);
  }
  return TRUE;
}
LRESULT FeedNote(HWND, UINT code) {
  feed.notes.push_back(code);
  return 0;
}

// Creates an engine window without the driver. The open template file and the notify function go
// in through the creation parameters; the fetch functions follow by message, 1 for records and 2
// for input values, and must be set before anything is printed.
HWND OpenEngine(const std::string& path) {
  BYTE params[RPT_CREATE_BYTES] = {};
  OFSTRUCT of{};
  HFILE file = OpenFile(path.c_str(), &of, OF_READ);
  tarn::put16(params + RPT_CREATE_FILE, static_cast<WORD>(file));
  RPTNOTIFYPROC notify = FeedNote;
  // Copied bytewise because the parameter block is a plain byte array that promises no alignment
  // for a pointer.
  std::memcpy(params + RPT_CREATE_NOTIFY, &notify, sizeof notify);
  HWND w = CreateWindow(tarn::report::kDisplayClass, "", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, 0, 0, 0, params);
  SendMessage(w, RPT_MSG_SETFETCH, 1, reinterpret_cast<LPARAM>(FeedRecord));
  SendMessage(w, RPT_MSG_SETFETCH, 2, reinterpret_cast<LPARAM>(FeedInput));
  return w;
}

TEST(ReportTemplate, ParsesAndWritesItsElements) {
  // The text mixes both kinds of line end and has a remark line, which must leave no trace in the
  // result.
  Template t;
  int bad = 0;
  ASSERT_TRUE(tarn::report::ParseTemplate(
      "INPUT STRING Name\r\nINPUT NUMBER Amount\nVARIABLE DATE When\n; remark\nTITLE Orders\n"
      "DETAIL {Name} {Amount}\nLINES 2\n",
      &t, &bad));
  ASSERT_EQ(t.inputs.size(), 2u);
  EXPECT_EQ(t.inputs[1].name, "Amount");
  EXPECT_EQ(t.inputs[1].type, RPT_TYPE_NUMBER);
  EXPECT_EQ(t.variables[0].type, RPT_TYPE_DATE);
  EXPECT_EQ(t.detail, "{Name} {Amount}");
  EXPECT_EQ(t.lines, 2);
  Template again;
  // Writing and parsing again has to give the same elements, which checks the writer without
  // fixing its exact layout.
  ASSERT_TRUE(tarn::report::ParseTemplate(tarn::report::WriteTemplate(t), &again, &bad));
  EXPECT_EQ(again.title, "Orders");
  EXPECT_EQ(again.inputs.size(), 2u);

  // In turn an unknown type, an input without a name, an unknown keyword and a page of zero lines.
  // The last text goes wrong in its second line, which is why bad must be 2 afterwards.
  for (const char* text : {"INPUT WORD x\n", "INPUT NUMBER\n", "BODY x\n", "TITLE a\nLINES 0\n"})
    EXPECT_FALSE(tarn::report::ParseTemplate(text, &t, &bad)) << text;
  EXPECT_EQ(bad, 2);
}

TEST_F(ReportTest, TheEngineRunsItsTemplateOverFedRecordsOntoPagesAndFiles) {
  std::string path = WriteFile("orders.rpt",
                              "INPUT STRING Name\nINPUT NUMBER Amount\nHEADER Orders page {PAGE}\n"
                              "DETAIL {Name}: {Amount}\nFOOTER end\nLINES 2\n");
  feed = Feed{};
  // Three records at two detail lines a page make two pages: Ann and Bob on the first, Cy on the
  // second.
  feed.rows = {{"Ann", 5}, {"Bob", 12}, {"Cy", -3}};
  HWND w = OpenEngine(path);
  ASSERT_TRUE(w);
  BYTE info[32] = {};
  ASSERT_TRUE(SendMessage(w, RPT_MSG_INFO, 0, reinterpret_cast<LPARAM>(info)));
  EXPECT_EQ(tarn::get16(info + 16), 2);
  // Names are found without regard to case and answered by position from 1, so "amount" gives 2.
  // Position 3 is past the two inputs and gives 0.
  EXPECT_EQ(SendMessage(w, RPT_MSG_INPUTBYNAME, 0, reinterpret_cast<LPARAM>("amount")), 2);
  EXPECT_EQ(SendMessage(w, RPT_MSG_INPUTAT, 3, 0), 0);

  BYTE block[20] = {};
  tarn::put16(block + 2, 1);
  tarn::put16(block + 12, 1);
  // A value the engine must overwrite: finding 0 here after printing shows that it stored a result
  // and did not just leave the field alone.
  tarn::put16(block + 14, 77);
  SendMessage(w, RPT_MSG_PRINT, 0, reinterpret_cast<LPARAM>(block));
  EXPECT_EQ(tarn::get16(block + 14), 0);
  EXPECT_EQ(PdfPages(dir / "Printed"), 2);
  // Adding the comparisons counts them: one page header note for each page and one detail note for
  // each record.
  int headers = 0, details = 0;
  for (UINT n : feed.notes) {
    headers += n == RPT_NOTE_PAGEHEADER;
    details += n == RPT_NOTE_DETAIL;
  }
  EXPECT_EQ(headers, 2);
  EXPECT_EQ(details, 3);
  EXPECT_EQ(feed.notes.front(), static_cast<UINT>(RPT_NOTE_START));

  // Printing to a file uses another block than printing to a printer: the result is at offset 8,
  // and the path starts at 12 and has to fit in the remaining 148 bytes.
  BYTE file[160] = {};
  tarn::put16(file + 2, 1);
  std::string out = dir / "orders.txt";
  std::strcpy(reinterpret_cast<char*>(file + 12), out.c_str());
  SendMessage(w, RPT_MSG_PRINTFILE, 0, reinterpret_cast<LPARAM>(file));
  EXPECT_EQ(tarn::get16(file + 8), 0);
  // A form feed parts the pages and {PAGE} counts up from 1. The footer comes once, after the last
  // record, and not at the foot of page 1.
  EXPECT_EQ(Slurp(out), "Orders page 1\r\nAnn: 5\r\nBob: 12\r\n\fOrders page 2\r\nCy: -3\r\nend\r\n");

  // Cleared so that what remains below is only what destroying the window sends.
  feed.notes.clear();
  DestroyWindow(w);
  EXPECT_EQ(feed.notes, std::vector<UINT>{RPT_NOTE_END});
  if (feed.text) GlobalFree(feed.text);
}

TEST_F(ReportTest, TheTemplateWriterKeepsInputsAndTheTableLayout) {
  HWND writer = CreateWindow(tarn::report::kEngineClass, "KREPENG", 0, 0, 0, 0, 0, 0, 0, 0, nullptr);
  ASSERT_TRUE(writer);
  BYTE input[32] = {};
  // The block for a new input has its type at offset 2 and its name at 6. The answer is the
  // input's position, 1 for the first.
  tarn::put16(input + 2, RPT_TYPE_NUMBER);
  std::strcpy(reinterpret_cast<char*>(input + 6), "Amount");
  EXPECT_EQ(SendMessage(writer, RPT_MSG_NEWINPUT, 0, reinterpret_cast<LPARAM>(input)), 1);
  // A fixed part of 150 bytes, with the title at its start and the entry count at 148, then one
  // entry of 208 bytes whose heading starts at its offset 6.
  std::vector<BYTE> layout(150 + 208, 0);
  std::strcpy(reinterpret_cast<char*>(layout.data()), "Orders");
  tarn::put16(layout.data() + 148, 1);
  std::strcpy(reinterpret_cast<char*>(layout.data() + 150 + 6), "Amount due");
  SendMessage(writer, RPT_MSG_TABLELAYOUT, 0, reinterpret_cast<LPARAM>(layout.data()));
  std::string path = dir / "made.rpt";
  EXPECT_TRUE(SendMessage(writer, RPT_MSG_WRITE, 0, reinterpret_cast<LPARAM>(path.c_str())));
  Template t;
  int bad = 0;
  // The written file is read back with the parser: the entry's heading has become the header line,
  // and the input's name a placeholder in the detail line.
  ASSERT_TRUE(tarn::report::ParseTemplate(Slurp(path), &t, &bad));
  EXPECT_EQ(t.title, "Orders");
  EXPECT_EQ(t.header, "Amount due");
  EXPECT_EQ(t.detail, "{Amount}");
  EXPECT_FALSE(SendMessage(writer, RPT_MSG_WRITE, 0, reinterpret_cast<LPARAM>("/no/such/dir/x.rpt")));
  DestroyWindow(writer);
}

// ---- the driver ------------------------------------------------------------

TEST(ReportNames, SplitAndMadeIdentifiers) {
  // Blanks, tabs, commas and line ends part the names, and a leading colon is dropped. With TRUE,
  // closing brackets and quotes fall away as well, so ":x),:y'" gives x and y.
  EXPECT_EQ(RptSplitNames(" :a, :b\tc\r\n", FALSE), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(RptSplitNames(":x),:y'", TRUE), (std::vector<std::string>{"x", "y"}));
  EXPECT_TRUE(RptSplitNames("", FALSE).empty());
  // A name of 150 characters is cut to 100, not refused.
  EXPECT_EQ(RptSplitNames(std::string(150, 'n').c_str(), FALSE)[0].size(), 100u);
  // The title is read up to the first character that does not fit, leading blanks and line breaks
  // aside, and the number is appended: "Order Id" with 1 gives Order1. A title with no usable
  // first letter is replaced by A and the number, so the number then shows twice: "2nd" with 2
  // gives A22.
  struct Case {
    const char* title;
    int number;
    const char* name;
  } cases[] = {{"Order Id", 1, "Order1"}, {"2nd", 2, "A22"},   {"", 3, "A33"},
               {"  x_y-z ", 4, "x_y4"},  {"a\r\nb", 5, "ab5"}, {"Ünit", 6, "A66"}};
  for (const Case& c : cases) EXPECT_EQ(RptMakeIdentifier(c.title, c.number), c.name) << c.title;
}

TEST_F(ReportTest, OpenErrorsAreReportedAndStoredAndLeaveNoSlot) {
  std::string tpl = WriteFile("empty.rpt", "HEADER none\n");
  struct Case {
    std::string name;
    LONG code;
  } cases[] = {{std::string(144, 'a'), RPT_ErrFilenameLength}, {dir / "missing.rpt", RPT_ErrFileOpen}};
  // Each failure must answer with no window, store its own code and show exactly one box.
  for (const Case& c : cases) {
    boxes.clear();
    LONG error = 0;
    EXPECT_EQ(TevReportView(owner, 0, c.name.c_str(), "", "", &error), 0);
    EXPECT_EQ(error, c.code);
    EXPECT_EQ(boxes.size(), 1u);
  }
  // A failed open has to give its slot back, or a few bad names would use up the table.
  for (int i = 0; i < kRptSlots; ++i) EXPECT_EQ(RptSlot(i), nullptr);

  std::vector<HWND> open;
  // Fills every slot, so the next open has to fail for want of room.
  for (int i = 0; i < kRptSlots; ++i) {
    LONG error = 0;
    open.push_back(TevReportView(owner, 0, tpl.c_str(), "", "", &error));
    ASSERT_TRUE(open.back()) << i;
  }
  LONG error = 0;
  boxes.clear();
  EXPECT_EQ(TevReportView(owner, 0, tpl.c_str(), "", "", &error), 0);
  EXPECT_EQ(error, RPT_ErrMaxRpts);
  EXPECT_EQ(boxes, std::vector<std::string>{"Error...\r\nMaximum number of reports exceeded"});
  ASSERT_TRUE(TevReportClose(open[3]));
  EXPECT_FALSE(IsWindow(open[3]));
  // The window has gone with the first close, so a second close finds no report and fails. The
  // freed slot can then be used again.
  EXPECT_FALSE(TevReportClose(open[3]));
  EXPECT_TRUE(TevReportView(owner, 0, tpl.c_str(), "", "", &error));
}

// Global, like engineProc below, because a window procedure is a plain function with no place for
// the test's data.
std::vector<WPARAM> commands;
WNDPROC engineProc = nullptr;
// Notes the command codes and passes every message on to the engine's own procedure, so the report
// goes on working while it is watched.
LRESULT RecordCommands(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == RPT_MSG_COMMAND) commands.push_back(wp);
  return CallWindowProc(engineProc, w, msg, wp, lp);
}

TEST_F(ReportTest, CommandsReachTheEngineByTheirCodes) {
  std::string tpl = WriteFile("empty.rpt", "HEADER none\n");
  LONG error = 0;
  HWND w = TevReportView(owner, 0, tpl.c_str(), "", "", &error);
  ASSERT_TRUE(w);
  // Hooked only once the report is open, so commands sent while opening it are not counted.
  engineProc = SetWindowProc(w, RecordCommands);
  commands.clear();
  EXPECT_TRUE(TevReportCmd(w, 3));
  EXPECT_TRUE(TevReportCmd(w, 1));
  EXPECT_FALSE(TevReportCmd(w, 10));
  EXPECT_TRUE(TevReportReset(w));
  // The driver's numbers are translated: 3 becomes 26 and 1 becomes 23. The refused 10 sends
  // nothing, and the reset sends 23 again.
  EXPECT_EQ(commands, (std::vector<WPARAM>{26, 23, 23}));
  EXPECT_FALSE(TevReportCmd(owner, 3));
  // A window that holds no report gives -1, which keeps it apart from 0, the answer for the first
  // slot and for a null window.
  EXPECT_EQ(TevReportSetPrintParameter(owner, 1, 1), -1);
  EXPECT_EQ(TevReportSetPrintParameter(0, 1, 1), 0);
  EXPECT_EQ(TevReportSetPrintParameter(w, 1, 1), 0);  // the first slot
  EXPECT_TRUE(TevReportDlgOptions(w, "Caption", "", "", "Text"));
  char caption[32] = "";
  GetWindowText(w, caption, sizeof caption);
  EXPECT_STREQ(caption, "Caption");
}

// A report viewed in a window of its own has the engine's page and print
// commands in its menu; one shown in a form has no menu.
TEST_F(ReportTest, AViewedReportsMenuSendsTheEnginesCommands) {
  std::string tpl = WriteFile("empty.rpt", "HEADER none\n");
  LONG error = 0;
  HWND w = TevReportView(owner, 0, tpl.c_str(), "", "", &error);
  ASSERT_TRUE(w);
  HMENU menu = GetMenu(w);
  ASSERT_TRUE(menu);
  std::vector<UINT> ids;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    HMENU popup = GetSubMenu(menu, i);
    // A menu entry without a popup has no submenu handle, so it is passed over.
    for (int j = 0; popup && j < GetMenuItemCount(popup); ++j) ids.push_back(GetMenuItemID(popup, j));
  }
  EXPECT_EQ(ids, (std::vector<UINT>{29, 23, 98, 26, 24}));
  engineProc = SetWindowProc(w, RecordCommands);
  commands.clear();
  // Menu ids are already the engine's codes and go through unchanged, unlike the numbers given to
  // TevReportCmd.
  SendMessage(w, WM_COMMAND, 26, 0);
  SendMessage(w, WM_COMMAND, 98, 0);
  EXPECT_EQ(commands, (std::vector<WPARAM>{26, 98}));
  TevReportClose(w);
}

TEST_F(ReportTest, PrintingEndsTheReportAndTellsTheOwner) {
  std::string tpl = WriteFile("title.rpt", "TITLE Nothing to report\nLINES 5\n");
  LONG error = 0;
  EXPECT_TRUE(TevReportPrint(owner, tpl.c_str(), "", "", 1, 0, 0, 0, &error));
  EXPECT_EQ(error, 0);
  EXPECT_EQ(PdfPages(dir / "Printed"), 1);
  // Printing opens a report of its own, and its slot must be free again when the call returns.
  for (int i = 0; i < kRptSlots; ++i) EXPECT_EQ(RptSlot(i), nullptr);
  MSG msg{};
  // The message that the report has ended is posted, so it still waits in the owner's queue after
  // the call.
  ASSERT_TRUE(PeekMessage(&msg, owner, 0x2010, 0x2010, PM_REMOVE));
  EXPECT_EQ(msg.lParam, 0);

  std::string out = dir / "title.txt";
  EXPECT_TRUE(TevReportPrintToFile(owner, tpl.c_str(), out.c_str(), "", "", 1, 0, 0, 0, TRUE, &error));
  EXPECT_EQ(Slurp(out), "Nothing to report\r\n");
  boxes.clear();
  EXPECT_FALSE(TevReportPrintToFile(owner, tpl.c_str(), "/no/such/dir/x.txt", "", "", 1, 0, 0, 0, TRUE, &error));
  EXPECT_EQ(error, RPT_ErrPrtOpen);
  // The name alone has 154 characters, so the path is too long wherever the directory lies.
  std::string longName = dir / (std::string(150, 'n') + ".txt");
  EXPECT_FALSE(TevReportPrintToFile(owner, tpl.c_str(), longName.c_str(), "", "", 1, 0, 0, 0, TRUE, &error));
  EXPECT_EQ(error, RPT_ErrFilenameLength);
  // The path must be refused, not cut: no file may appear under its first 143 characters.
  EXPECT_FALSE(std::filesystem::exists(longName.substr(0, 143)));
}

TEST_F(ReportTest, ReportVariablesKeepTheirTypes) {
  std::string tpl = WriteFile("vars.rpt", "VARIABLE NUMBER Total\nVARIABLE STRING Who\nFOOTER {Who} {Total}\n");
  LONG error = 0;
  HWND w = TevReportView(owner, 0, tpl.c_str(), "", "", &error);
  ASSERT_TRUE(w);
  NUMBER n, back;
  NumFromLong(&n, 42);
  // Set as "total" and read as "Total": variable names are matched without case.
  EXPECT_TRUE(TevReportSetNumberVar(w, "total", n.b));
  ASSERT_TRUE(TevReportGetNumberVar(w, "Total", back.b));
  EXPECT_EQ(NumCompare(&n, &back), 0);
  // A String value is refused by a Number variable, and an unknown name fails as well.
  EXPECT_FALSE(TevReportSetStringVar(w, "Total", "x"));
  EXPECT_FALSE(TevReportGetNumberVar(w, "Missing", back.b));
  EXPECT_TRUE(TevReportSetStringVar(w, "Who", "Ann"));
  HSTRING s = 0;
  ASSERT_TRUE(TevReportGetStringVar(w, "Who", &s));
  DWORD len = 0;
  EXPECT_STREQ(HstrLock(s, &len), "Ann");
  HstrUnlock(s);
  // The getter hands over a reference, which the caller has to release.
  HstrRelease(s);
}

// Global because the host callback below is a plain function and cannot capture it.
DWORD reportClient = 0;

// Object variables carry an object's bytes, zeros and all, both ways; the
// report owns the object it is given.
TEST_F(ReportTest, ObjectVariablesTakeAndGiveTheObjectsBytes) {
  BYTE record[oleclient::kRecordBytes] = {};
  std::strcpy(reinterpret_cast<char*>(record + oleclient::ModuleName), "TARN41");
  reportClient = KOOMREGISTERCLIENT(record, [](DWORD, int, DWORD) { return 1; });
  ASSERT_NE(0u, reportClient);
  // The report code asks this callback for the client under which it creates its objects. The plus
  // sign turns the lambda into a plain function pointer.
  WndSetHostCallback(36, +[](HWND) -> LONG { return static_cast<LONG>(reportClient); });
  // A static picture object of a 1 x 1 bitmap.
  std::string bmp("BM\x3A\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0\x01\0\0\0\x01\0\0\0\x01\0\x18\0", 30);
  // The 30 bytes above and 24 zeros make up the 54 header bytes. One row of a 24-bit pixel, padded
  // to 4 bytes, follows, which gives the 58 (0x3A) stated as the file size.
  bmp += std::string(24, '\0') + std::string("\xFF\0\0\0", 4);
  DWORD picture = KOOMCREATEOBJECT(reportClient, bmp.data(), static_cast<DWORD>(bmp.size()), 1);
  ASSERT_NE(0u, picture);
  std::string bytes(KOOMGETOBJECTSIZE(picture), '\0');
  ASSERT_EQ(bytes.size(), KOOMGETOBJECTBYTES(picture, bytes.data(), static_cast<DWORD>(bytes.size())));
  // The test's own object goes now, so that the count at the end sees only objects made by the
  // report.
  KOOMDELETEOBJECT(picture);
  // Without zeros inside, code that copies only up to the first zero would pass unnoticed.
  ASSERT_NE(std::string::npos, bytes.find('\0')) << "the bytes hold zeros";

  std::string tpl = WriteFile("obj.rpt", "VARIABLE OBJECT Logo\nVARIABLE STRING Who\nFOOTER {Who}\n");
  LONG error = 0;
  HWND w = TevReportView(owner, 0, tpl.c_str(), "", "", &error);
  ASSERT_TRUE(w);
  // Builds a string whose length counts the terminator and takes a reference that goes to the
  // setter with the handle; the test does not release it.
  auto give = [](const std::string& b) {
    HSTRING h = HstrCreate(static_cast<DWORD>(b.size() + 1));
    HstrAssign(h, (b + '\0').data(), static_cast<DWORD>(b.size() + 1));
    HstrAddRef(h);
    return h;
  };
  // Takes the length from the string and not from the first zero, so the object's inner zeros
  // survive the copy.
  auto got = [w](std::string* out) {
    HSTRING s = 0;
    BOOL ok = TevReportGetObjectVar(w, "Logo", &s);
    DWORD n = 0;
    LPCSTR p = HstrLock(s, &n);
    *out = p && n ? std::string(p, n - 1) : std::string();
    HstrUnlock(s);
    HstrRelease(s);
    return ok;
  };
  std::string back = "x";
  // A variable without an object is no error: the call succeeds with an empty string.
  EXPECT_TRUE(got(&back));
  EXPECT_EQ("", back) << "no object yet";
  ASSERT_TRUE(TevReportSetObjectVar(w, "Logo", give(bytes)));
  ASSERT_TRUE(got(&back));
  EXPECT_EQ(bytes, back);
  EXPECT_TRUE(TevReportSetObjectVar(w, "Logo", give(bytes))) << "a second object replaces the first";
  EXPECT_FALSE(TevReportSetObjectVar(w, "Logo", give("no object"))) << "bytes that are no object";
  ASSERT_TRUE(got(&back));
  EXPECT_EQ(bytes, back) << "a refused value leaves the variable";
  EXPECT_FALSE(TevReportSetObjectVar(w, "Who", give(bytes))) << "a String variable takes no object";
  EXPECT_FALSE(TevReportSetObjectVar(owner, "Logo", give(bytes))) << "no report";
  EXPECT_TRUE(TevReportSetObjectVar(w, "Logo", 0)) << "the empty string clears";
  ASSERT_TRUE(got(&back));
  EXPECT_EQ("", back);
  EXPECT_TRUE(TevReportSetObjectVar(w, "Logo", give(bytes)));
  DestroyWindow(w);
  EXPECT_EQ(0u, KOOMENUMOBJECTS(reportClient, 0)) << "every object the report was given is gone with it";
  // Taken out before the client is unregistered, so the callback can no longer hand out a dead
  // client.
  WndSetHostCallback(36, static_cast<HostWindowProc>(nullptr));
  KOOMUNREGISTERCLIENT(reportClient);
}

std::vector<std::string> reportTrace;

// The debugger's report trace: the report's open, its errors, fetches and
// end are lines of the Watch Msgs list while the switch is on.
TEST_F(ReportTest, TheReportTraceFollowsTheDebuggersSwitch) {
  DbgHostServices host;
  host.traceLine = [](LPCSTR line) { reportTrace.push_back(line); };
  DbgSetHostServices(host);
  std::string tpl = WriteFile("title.rpt", "TITLE Nothing to report\nLINES 5\n");
  LONG error = 0;
  EXPECT_TRUE(TevReportPrint(owner, tpl.c_str(), "", "", 1, 0, 0, 0, &error));
  // The first print runs with the switch off and must add no line, so the list below holds the
  // second and third print only.
  EXPECT_TRUE(reportTrace.empty()) << "the trace is off";
  Dbg.reportTrace = TRUE;
  EXPECT_TRUE(TevReportPrint(owner, tpl.c_str(), "", "", 1, 0, 0, 0, &error));
  EXPECT_FALSE(TevReportPrint(owner, (dir / "missing.rpt").c_str(), "", "", 1, 0, 0, 0, &error));
  // The switch and the host services are global and would carry over into later tests.
  Dbg.reportTrace = FALSE;
  DbgSetHostServices(DbgHostServices{});
  std::vector<std::string> what;
  // A line's kind stands before its first tab; a line without a tab is taken whole.
  for (const std::string& line : reportTrace) what.push_back(line.substr(0, line.find('\t')));
  // The printed report fetches once although its template has no inputs. The missing template
  // gives an open and an error, with no fetch or end.
  EXPECT_EQ((std::vector<std::string>{"Report Open", "Report Fetch", "Report End", "Report Open", "Report Error"}), what);
  ASSERT_FALSE(reportTrace.empty());
  EXPECT_NE(std::string::npos, reportTrace[0].find("title.rpt")) << "with the template";
}

}  // namespace
