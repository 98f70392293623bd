// The report engine driver: the table of at most 10 open reports, the
// binding of the application's variables to a template's inputs, and the
// callbacks through which the engine fetches records and tells events.
#pragma once

#include <string>
#include <vector>

#include "engine/run_context.h"
#include "platform/report/report.h"
#include "platform/user/user.h"

// Report errors (string 3516 + code).
enum : int {
  RPT_ErrLoadDLL = 1,
  RPT_ErrMaxRpts,
  RPT_ErrBind,
  RPT_ErrFilenameLength,
  RPT_ErrFileOpen,
  RPT_ErrRptWindow,
  RPT_ErrRptOpen,
  RPT_ErrPrtOpen,
  RPT_ErrCount,
  RPT_ErrInput,
  RPT_ErrType,
};
// Options carried in on the error variable.
constexpr LONG RPT_NoPrint = 2;
constexpr LONG RPT_NoToolbar = 4;
// Print flags.
constexpr LONG RPT_PrintRange = 1;
constexpr LONG RPT_PrintDraft = 2;
constexpr LONG RPT_PrintNoAbort = 4;
constexpr LONG RPT_PrintNoWarn = 8;
constexpr LONG RPT_PrintNoErrors = 16;

constexpr int kRptSlots = 10;
constexpr int kRptMaxVariables = 500;
constexpr WORD kRptTemplateNameMax = 144;

// Variable types: the compiler's value kinds.
enum : BYTE { RPT_VarNumber = 1, RPT_VarString = 2, RPT_VarHandle = 3, RPT_VarDateTime = 4, RPT_VarTemplate = 5 };

// Mode bits.
constexpr BYTE kRptContextSaved = 1;
constexpr BYTE kRptPrinting = 2;
constexpr BYTE kRptTable = 4;

struct RptVariable {
  std::vector<BYTE> code;  // compiled reference; its root's value is the variable's
  BYTE type = 0;
};

struct RptInstance {
  HWND engineWindow = 0, engineHandle = 0, owner = 0, parent = 0;
  RPTFETCHRECORDPROC fetchRecord = nullptr;
  RPTFETCHINPUTPROC fetchInput = nullptr;
  WNDPROC savedProc = nullptr;
  RPTNOTIFYPROC notify = nullptr;
  std::vector<RptVariable> variables;
  std::vector<WORD> inputMap;  // by input number (from 1): variable index + 1
  RunContext context{};
  HGLOBAL stringValue = 0;
  short currentRow = 0, lastRow = 0;
  BYTE mode = 0;
};

// A free slot with a new instance, -1 when all 10 are taken.
int RptTakeSlot();
// Loads the engine and takes a slot, reporting either failure through the
// error variable; -1 on failure.
int RptStartReport(LONG* errorVar);
RptInstance* RptSlot(int slot);
// Frees what the instance holds, restores a subclassed parent's window
// procedure and empties the slot.
void RptRelease(int slot);
// By engine handle, engine window, or engine window or parent form; -1.
int RptFindByEngine(HWND engine);
int RptFindByWindow(HWND engineWindow);
int RptFindReport(HWND window);

// Shows the error's box at the running statement and stores the code.
void RptError(LONG* errorVar, int code, int number = 0, LPCSTR text = nullptr);

// Splits a names text: variables (names end at blanks, commas, tabs and
// line ends) or inputs (also at ")" and "'"); at most 500 names.
std::vector<std::string> RptSplitNames(LPCSTR text, BOOL inputs);
// Compiles each name in the scope (0: the running statement); on failure
// *failed is the name's number (0 when nothing could be had).
BOOL RptBindVariables(RptInstance* inst, LPCSTR text, HITEM scope, int* failed, std::string* name);
// Matches the template's inputs; answers 0 or the report error code with
// the input's number and name.
int RptBindInputs(RptInstance* inst, LPCSTR text, BOOL byPosition, int* number, std::string* name);

// The exported callbacks.
BOOL TEVREPORTFETCHRECORD(HWND engine, WORD unused, WORD code);
BOOL TEVREPORTFETCHINPUT(HWND engine, WORD unused1, WORD unused2, BYTE* value, WORD input);
BOOL TEVREPORTENUMREPORTOBJECTS(WORD unused, WORD id, WORD kind, WORD* found);
LRESULT RptNotifyProc(HWND engineWindow, UINT code);

struct RptOpenArgs {
  HWND owner = 0, parent = 0;
  LPCSTR templateName = nullptr, outputFile = nullptr, variables = nullptr, inputs = nullptr;
  int copies = 1;
  LONG flags = 0;
  int firstPage = 0, lastPage = 0;
  BOOL view = FALSE, table = FALSE, toFile = FALSE, format = FALSE;
  HITEM scope = 0;  // a table report's compile scope
};
// Opens a report for viewing or printing: the engine window, 0 after the
// error was reported.
HWND RptOpen(const RptOpenArgs& args, LONG* errorVar);
// Writes a template for the inputs; its answer, 0 after an error.
LONG RptCreate(LPCSTR templateName, LPCSTR variables, LPCSTR inputs, BOOL defaultLayout, LONG* errorVar,
               HWND table, HITEM scope);
