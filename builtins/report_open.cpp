#include <cstring>

#include "builtins/report_table.h"
#include "engine/call_services.h"
#include "model/catch_frame.h"
#include "compiler/code_block.h"
#include "engine/debug_state.h"
#include "engine/engine.h"
#include "engine/evaluator.h"
#include "model/run_state.h"
#include "engine/strings.h"
#include "model/string_handles.h"
#include "platform/kernel/bytes.h"
#include "platform/kernel/file.h"
#include "platform/kernel/global_memory.h"
#include "platform/kernel/module.h"
#include "platform/kernel/msgbox.h"
#include "platform/kernel/resource.h"
#include "platform/numlib/number.h"
#include "platform/user/menus.h"
#include "builtins/tev.h"
#include "windows/tbl_messages.h"
#include "platform/oleobj/oleobj.h"
#include "windows/host_callbacks.h"
#include "windows/window_identity.h"

namespace {

constexpr UINT TVM_ReportFetchInit = 0x200D;
constexpr UINT TVM_ReportFetchNext = 0x200E;
constexpr UINT TVM_ReportStart = 0x200F;
constexpr UINT TVM_ReportFinish = 0x2010;
constexpr UINT TVM_ReportNotify = 0x2021;

constexpr UINT kFormRequired = 2916;
constexpr UINT kReportPrintCaption = 3700;

// Dispatches to the owner's actions: TRUE when an action handled it.
BOOL Dispatch(HWND owner, UINT message, HWND engineWindow, LRESULT* result) {
  *result = 0;
  // The answer tells only whether an action ran; what the action returned is in *result, and
  // callers need both.
  return RunDispatchMessage(owner, message, engineWindow, 0, result);
}

// Stands in for the parent form's window procedure while a report is shown inside it. It fits the
// engine window to the form's new client size and then hands every message on to the saved
// procedure, or to DefWindowProc when no slot belongs to the window.
LRESULT RptParentWndProc(HWND window, UINT msg, WPARAM wp, LPARAM lp) {
  int slot = RptFindReport(window);
  RptInstance* inst = RptSlot(slot);
  WNDPROC saved = inst ? inst->savedProc : nullptr;
  if (inst && msg == WM_SIZE && IsWindow(inst->engineWindow))
    MoveWindow(inst->engineWindow, 0, 0, LOWORD(lp), HIWORD(lp), TRUE);
  return saved ? CallWindowProc(saved, window, msg, wp, lp) : DefWindowProc(window, msg, wp, lp);
}

// The value of a variable's code in the report's run context; a throw
// restores the context and goes on to the next frame.
const BYTE* Evaluate(RptInstance* inst, const RptVariable& v) {
  const BYTE* value = nullptr;
  RunPushContext();
  RunLoadContext(&inst->context);
  int code = RunGuarded([&] {
    // Code that answers FALSE becomes a throw of -1, so it takes the same way out as a throw from
    // inside: the context is popped first, then the code is thrown on.
    if (!RunExecCode(v.code.data(), static_cast<DWORD>(v.code.size()), FALSE)) RunThrow(-1);
    value = RunRootValue(v.code.data());
  });
  RunPopContext();
  if (code) RunThrow(code);
  return value;
}

// The String result's bytes; a temporary is released after it was read.
std::string TakeText(const RptVariable& v, const BYTE* value) {
  HSTRING h = tarn::get32(value);
  std::string text;
  DWORD n = 0;
  // The length counts the terminating zero; object bytes may hold zeros.
  if (LPSTR p = h ? HstrLock(h, &n) : nullptr) text.assign(p, n ? n - 1 : 0);
  if (h) HstrUnlock(h);
  // A constant's string belongs to the code block and is needed for the next record, so only a
  // handle from a root that is no constant is released.
  const BYTE* root = v.code.data() + tarn::get16(v.code.data() + codeblk::Root);
  if (h && !NodeIsConstant(root)) HstrRelease(h);
  return text;
}

void CloseTemplate(BYTE* params) {
  // Read with its sign, so a stored 0xFFFF compares equal to HFILE_ERROR.
  HFILE file = static_cast<HFILE>(tarn::gets16(params + RPT_CREATE_FILE));
  if (file != HFILE_ERROR) _lclose(file);
}

}  // namespace

BOOL TEVREPORTFETCHRECORD(HWND engine, WORD, WORD code) {
  RptInstance* inst = RptSlot(RptFindByEngine(engine));
  if (!inst) return FALSE;
  DbgTraceText(DbgTrace::Report, "Report Fetch", engine, code);
  // A table report asks no actions; it keeps its position in currentRow, which TEVREPORTFETCHINPUT
  // uses to fetch the row.
  if (inst->mode & kRptTable) {
    if (code == 1) {
      inst->lastRow = static_cast<short>(SendMessage(inst->owner, TBL_CountRows, 0, 0));
      inst->currentRow = 0;
      return TRUE;
    }
    if (inst->currentRow >= inst->lastRow) return FALSE;
    ++inst->currentRow;
    return TRUE;
  }
  HWND owner = inst->owner, window = inst->engineWindow;
  LRESULT result = 0;
  // The first fetch runs the init action and goes straight on to the first record. An init action
  // that returns 0 stops the report, while a missing one does not; a missing fetch-next action
  // means no record.
  if (code == 1 && Dispatch(owner, TVM_ReportFetchInit, window, &result) && !result) return FALSE;
  return Dispatch(owner, TVM_ReportFetchNext, window, &result) && result != 0;
}

BOOL TEVREPORTFETCHINPUT(HWND engine, WORD, WORD, BYTE* record, WORD input) {
  RptInstance* inst = RptSlot(RptFindByEngine(engine));
  if (!inst || !record) return FALSE;
  DbgTraceText(DbgTrace::Report, "Report Input", engine, input);
  WORD type = tarn::get16(record);
  // The map holds variable index + 1, so 3 selects variables[2] and 0 marks an input without a
  // variable.
  WORD index = input < inst->inputMap.size() ? inst->inputMap[input] : 0;
  if (input > inst->variables.size() || !index) {
    // An input without a variable is answered with an empty value of the requested type and TRUE;
    // only an unknown type fails.
    switch (type) {
      case RPT_TYPE_DATE: record[2] = 0; return TRUE;
      case RPT_TYPE_NUMBER: NumSetNull(reinterpret_cast<NUMBER*>(record + 2)); return TRUE;
      case RPT_TYPE_STRING: tarn::put16(record + 2, 0); return TRUE;
      case RPT_TYPE_OBJECT: tarn::put32(record + 2, 0); return TRUE;
      default: return FALSE;
    }
  }
  // The row is fetched before the evaluation, so that the variable's code runs against the current
  // record's row.
  if ((inst->mode & kRptTable) && !SendMessage(inst->owner, TBL_FetchRow, 0, inst->currentRow)) return FALSE;
  const RptVariable& v = inst->variables[index - 1];
  const BYTE* value = Evaluate(inst, v);
  if (!value) return FALSE;
  switch (type) {
    case RPT_TYPE_DATE: {
      // The low bits of the first byte give the number of bytes that follow; only those are
      // copied, and a count of 0 gives an empty date.
      int count = value[0] & NUM_COUNT_MASK;
      record[2] = static_cast<BYTE>(count);
      std::memcpy(record + 3, value + 1, static_cast<size_t>(count));
      return TRUE;
    }
    case RPT_TYPE_NUMBER: std::memcpy(record + 2, value, NUMBER_SIZE); return TRUE;
    case RPT_TYPE_STRING: {
      std::string text = v.type == RPT_VarString ? TakeText(v, value) : std::string();
      // Cuts the text at its first zero byte, since the engine gets it as a zero-terminated
      // string. A variable that is no String gives an empty text.
      text.resize(std::strlen(text.c_str()));
      HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(text.size() + 1));
      if (!h) return FALSE;
      std::memcpy(GlobalLock(h), text.c_str(), text.size() + 1);
      GlobalUnlock(h);
      // The engine reads the block before it asks again.
      if (inst->stringValue) GlobalFree(inst->stringValue);
      // The instance owns the block until the next string input replaces it or RptRelease frees
      // it.
      inst->stringValue = h;
      tarn::put16(record + 2, h);
      return TRUE;
    }
    case RPT_TYPE_OBJECT: {
      std::string bytes = v.type == RPT_VarString ? TakeText(v, value) : std::string();
      // Object bytes keep their zeros, unlike the string case. No bytes give object 0 without a
      // call to create one.
      DWORD object = bytes.empty() ? 0
                                   : KOOMCREATEOBJECT(static_cast<DWORD>(WndHostOleClient(inst->owner)), bytes.data(),
                                                      static_cast<DWORD>(bytes.size()), 1);
      tarn::put32(record + 2, object);
      return TRUE;
    }
    default: return FALSE;
  }
}

BOOL TEVREPORTENUMREPORTOBJECTS(WORD, WORD id, WORD kind, WORD* found) {
  // Other kinds answer TRUE to go on; the first object of kind 32 or 64 leaves its id in *found
  // and ends the enumeration. With no match *found keeps the caller's value.
  if (kind != 32 && kind != 64) return TRUE;
  if (found) *found = id;
  return FALSE;
}

LRESULT RptNotifyProc(HWND engineWindow, UINT code) {
  int slot = RptFindByWindow(engineWindow);
  RptInstance* inst = RptSlot(slot);
  if (!inst) return -1;
  // Copied out because the end branch still needs it after RptRelease has destroyed the instance.
  HWND owner = inst->owner;
  if (code == RPT_NOTE_START) {
    LRESULT result;
    return Dispatch(owner, TVM_ReportStart, engineWindow, &result);
  }
  if (code == RPT_NOTE_END) {
    if (IsWindow(owner)) BringWindowToTop(owner);
    ShowWindow(engineWindow, SW_HIDE);
    // Read from the instance before the release. The finish message is posted, so the owner's
    // action runs later, when the slot is already free for another report.
    BOOL printing = (inst->mode & kRptPrinting) != 0;
    DbgTraceText(DbgTrace::Report, "Report End", engineWindow, printing);
    RptRelease(slot);
    PostMessage(owner, TVM_ReportFinish, engineWindow, printing);
    return 0;
  }
  // Pairs of engine code and the number the owner gets. The codes have gaps: 2313 gives 8 and 2320
  // gives 9, while 2314 matches nothing and is answered with 0.
  static const UINT kSections[][2] = {
      {2306, 1},  {2307, 2},  {2308, 3},  {2309, 4},  {2310, 5},  {2311, 6},  {2312, 7},
      {2313, 8},  {2320, 9},  {2321, 10}, {2322, 11}, {2323, 12}, {2324, 13}, {2325, 14},
      {2326, 15}, {2327, 16}, {2328, 17}, {2329, 18}, {2336, 19}, {2337, 20}, {2338, 21},
  };
  for (const auto& s : kSections)
    if (s[0] == code) return SendMessage(owner, TVM_ReportNotify, engineWindow, static_cast<LPARAM>(s[1]));
  return 0;
}

HWND RptOpen(const RptOpenArgs& a, LONG* errorVar) {
  // The error variable carries options in, so it is read before a failure can store an error code
  // over them.
  LONG options = errorVar ? static_cast<LONG>(tarn::get32(errorVar)) : 0;
  int slot = RptStartReport(errorVar);
  if (slot < 0) return 0;
  RptInstance* inst = RptSlot(slot);
  inst->owner = a.owner;
  inst->mode = a.table ? kRptTable : 0;
  DbgTraceText(DbgTrace::Report, "Report Open", a.owner, slot, a.templateName);
  // The window handle is taken before RptRelease destroys the instance. Releasing first also gives
  // a subclassed parent its own procedure back, and notifications from the closing window no
  // longer find a slot.
  auto fail = [&](int code, int number = 0, LPCSTR text = nullptr) -> HWND {
    HWND window = inst->engineWindow;
    RptRelease(slot);
    if (IsWindow(window)) DestroyWindow(window);
    RptError(errorVar, code, number, text);
    return 0;
  };
  int failed = 0;
  std::string name;
  // Binding comes before the template is opened, so a failure here leaves no file to close.
  if (!RptBindVariables(inst, a.variables, a.scope, &failed, &name)) return fail(RPT_ErrBind, failed, name.c_str());
  LPCSTR tpl = a.templateName ? a.templateName : "";
  // At most 143 characters pass, which leaves room for the terminating zero in a field of 144.
  if (std::strlen(tpl) >= kRptTemplateNameMax) return fail(RPT_ErrFilenameLength);
  BYTE params[RPT_CREATE_BYTES] = {};
  OFSTRUCT of{};
  HFILE file = OpenFile(tpl, &of, OF_READ);
  if (file == HFILE_ERROR) return fail(RPT_ErrFileOpen);
  std::memcpy(params + RPT_CREATE_NAME, tpl, std::strlen(tpl));
  std::memcpy(params + 146, &of, sizeof of);
  tarn::put16(params + RPT_CREATE_FILE, static_cast<WORD>(file));
  // Option 2 gives flag 2 and option 4 gives flag 8; any other value gives 0.
  params[RPT_CREATE_FLAGS] = static_cast<BYTE>((options == RPT_NoPrint ? 2 : 0) | (options == RPT_NoToolbar ? 8 : 0));
  inst->notify = RptNotifyProc;
  std::memcpy(params + RPT_CREATE_NOTIFY, &inst->notify, sizeof inst->notify);
  // Each of the 128 words holds its own index, 5 at entry 5, except entry 20, which holds 0.
  for (int i = 0; i < 128; ++i) tarn::put16(params + 332 + 2 * i, static_cast<WORD>(i == 20 ? 0 : i));

  HWND parent = a.parent;
  // An own window of another item type brings up the message, but the report still opens, as a
  // top-level window, because parent becomes 0.
  if (parent && IsWindow(parent) && WndIsOwnWindow(parent) && WndGetItemType(parent) != 1) {
    char text[128] = "Form Windows are required for custom report displays.";
    LoadString(tarn::ProgramInstance(), kFormRequired, text, sizeof text);
    MessageBox(a.owner, text, "Tarnwick", MB_OK | MB_ICONEXCLAMATION);
    parent = 0;
  }
  if (parent && !IsWindow(parent)) parent = 0;
  HWND window = parent ? CreateWindow(tarn::report::kDisplayClass, "", WS_CHILD, CW_USEDEFAULT, 0, CW_USEDEFAULT, 0,
                                      parent, 0, 0, params)
                       : CreateWindow(tarn::report::kDisplayClass, "", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, 0,
                                      CW_USEDEFAULT, 0, a.owner, LoadMenu(tarn::ProgramInstance(), "rptview"), 0,
                                      params);
  if (!window) {
    // Without a window the template opened above is still held here, so it is closed before the
    // error.
    CloseTemplate(params);
    return fail(RPT_ErrRptWindow);
  }
  inst->engineWindow = window;
  if (parent) {
    inst->parent = parent;
    inst->savedProc = SetWindowProc(parent, RptParentWndProc);
    RECT client;
    GetClientRect(parent, &client);
    MoveWindow(window, 0, 0, client.right, client.bottom, TRUE);
  }
  UpdateWindow(window);
  // The callbacks are called with this handle, not the window's, and RptFindByEngine looks for it.
  inst->engineHandle = static_cast<HWND>(LOWORD(SendMessage(window, RPT_MSG_ENGINE, 0, 0)));

  // Without an inputs text, or for a table, the variables text serves for the inputs too and they
  // are matched by position.
  BOOL byPosition = !a.inputs || !*a.inputs || a.table;
  int number = 0;
  if (int code = RptBindInputs(inst, byPosition ? a.variables : a.inputs, byPosition, &number, &name))
    return fail(code, number, name.c_str());

  inst->fetchRecord = TEVREPORTFETCHRECORD;
  inst->fetchInput = TEVREPORTFETCHINPUT;
  SendMessage(inst->engineHandle, RPT_MSG_SETFETCH, 1, reinterpret_cast<LPARAM>(inst->fetchRecord));
  SendMessage(inst->engineHandle, RPT_MSG_SETFETCH, 2, reinterpret_cast<LPARAM>(inst->fetchInput));

  if (a.view) {
    // Posted, so the report starts from the message loop and not inside this call.
    PostMessage(window, RPT_MSG_COMMAND, RPT_CODE_START, 0);
    ShowWindow(window, SW_SHOWNORMAL);
    return window;
  }
  char caption[64] = "Report Print";
  LoadString(tarn::ProgramInstance(), kReportPrintCaption, caption, sizeof caption);
  SendMessage(inst->engineHandle, RPT_MSG_CAPTION, 0, reinterpret_cast<LPARAM>(caption));
  BYTE open[44] = {};
  if (!SendMessage(inst->engineHandle, RPT_MSG_OPENPRINT, 0, reinterpret_cast<LPARAM>(open)))
    return fail(RPT_ErrRptOpen, 0, tpl);
  BOOL range = (a.flags & RPT_PrintRange) != 0;
  if (a.toFile) {
    BYTE block[160] = {};
    tarn::put16(block, a.owner);
    tarn::put16(block + 2, range ? 0 : 1);
    tarn::put16(block + 4, static_cast<WORD>(range ? a.firstPage : 0));
    tarn::put16(block + 6, static_cast<WORD>(range ? a.lastPage : 0));
    tarn::put16(block + 10, a.format ? 1 : 2);
    LPCSTR out = a.outputFile ? a.outputFile : "";
    // A name cut to fit would print into another file.
    if (std::strlen(out) >= kRptTemplateNameMax) return fail(RPT_ErrFilenameLength);
    // The name field runs from byte 12 to 155: 143 characters and their zero end just before the
    // byte set at 156.
    std::memcpy(block + 12, out, std::strlen(out));
    block[156] = 1;
    SendMessage(inst->engineHandle, RPT_MSG_PRINTFILE, 0, reinterpret_cast<LPARAM>(block));
    // The engine writes its result into the block; the word was zeroed before, so anything but 0
    // is a failure.
    if (tarn::get16(block + 8) != 0) return fail(RPT_ErrPrtOpen);
    return window;
  }
  BYTE block[20] = {};
  tarn::put16(block, a.owner);
  tarn::put16(block + 2, range ? 0 : 1);
  // A first page of 0 becomes 1 in a range, and a copy count below 1 becomes 1 further down.
  tarn::put16(block + 4, static_cast<WORD>(range ? (a.firstPage < 1 ? 1 : a.firstPage) : 0));
  tarn::put16(block + 6, static_cast<WORD>(range ? a.lastPage : 0));
  tarn::put16(block + 8, (a.flags & RPT_PrintDraft) ? 2 : 0);
  tarn::put16(block + 12, static_cast<WORD>(a.copies < 1 ? 1 : a.copies));
  // Translates the print flags into the engine's bits: RPT_PrintNoAbort with RPT_PrintNoErrors, 4
  // + 16, gives 1 + 8 = 9.
  block[18] = static_cast<BYTE>(((a.flags & RPT_PrintNoAbort) ? 1 : 0) | ((a.flags & RPT_PrintNoWarn) ? 6 : 0) |
                                ((a.flags & RPT_PrintNoErrors) ? 8 : 0));
  SendMessage(inst->engineHandle, RPT_MSG_PRINT, 0, reinterpret_cast<LPARAM>(block));
  WORD result = tarn::get16(block + 14);
  if (result == 0) {
    inst->mode &= static_cast<BYTE>(~kRptPrinting);
    return window;
  }
  // Answer 9 sets the printing bit, which RptNotifyProc passes on with the finish message. Answers
  // other than 0 and 9 are errors.
  if (result == 9) {
    inst->mode |= kRptPrinting;
    return window;
  }
  return fail(RPT_ErrPrtOpen);
}
