/*
 * Prints the outline by writing the built-in report template to a temporary file and having the
 * report engine run it. The main function creates the engine's window on that file, registers the
 * callbacks, binds the template's names to ids, collects the column objects, applies margins and
 * fonts, and then starts the print. The settings record is the shared state: the ids, object lists
 * and counters stored here are what the callbacks read while the engine prints. The order matters,
 * since the callbacks refuse an engine whose handle is not yet in the record.
 */
#include "shell/print/print_outline.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "builtins/tev.h"
#include "platform/kernel/bytes.h"
#include "platform/kernel/far_address.h"
#include "platform/kernel/file.h"
#include "platform/kernel/global_memory.h"
#include "platform/kernel/module.h"
#include "platform/kernel/resource.h"
#include "platform/numlib/number.h"
#include "platform/report/report.h"
#include "shell/print/outline_walk.h"
#include "shell/print/print_record.h"
#include "shell/print/print_state.h"

namespace {

constexpr WORD kTemplateResource = 262;
constexpr UINT kCaptionString = 2766;

// The template resource written unchanged to a new temporary file; the
// file's name, or empty when any step failed (nothing is left behind).
std::string WriteTemplate() {
  HINSTANCE instance = tarn::ProgramInstance();
  HRSRC res = FindResource(instance, MAKEINTRESOURCE(kTemplateResource), MAKEINTRESOURCE(kTemplateResource));
  HGLOBAL block = res ? LoadResource(instance, res) : 0;
  const void* bytes = block ? LockResource(block) : nullptr;
  DWORD size = res ? SizeofResource(instance, res) : 0;
  char name[144] = "";
  bool written = false;
  // With a zero number GetTempFileName creates the file itself, so a failed write must remove it
  // even when _lcreat could not open it.
  if (bytes && GetTempFileName(0, "TQT", 0, name)) {
    HFILE file = _lcreat(name, 0);
    written = file != HFILE_ERROR && _lwrite(file, bytes, size) == size;
    if (file != HFILE_ERROR) _lclose(file);
    if (!written) std::remove(name);
  }
  if (block) FreeResource(block);
  if (!written) return "";
  // The record keeps the name as far as it fits.
  PsSetText(kPsTemplateFile, kPsTemplateFileBytes, name);
  return name;
}

// Turns a margin's text into a whole number by shifting it three decimal places: ".5" gives 500
// and "1.0" gives 1000. Text that fails any step gives 0, and so does a negative margin.
WORD MarginThousandths(PrintMargin m) {
  NUMBER n;
  int16_t value = 0;
  if (NumFromText(&n, PsMargin(m)) == 0 && NumShift(&n, 3) == 0 && NumToShort(&n, &value) == 0)
    return static_cast<WORD>(std::max<int16_t>(value, 0));
  return 0;
}

// Asks the engine for the id of each template name and keeps it in the record. kNames must stay in
// the order of PrintField, because the index is also the slot: column0 is 7, so its id lies at
// kPsFieldIds + 14.
void BindNames(HWND engine) {
  static constexpr const char* kNames[kFieldCount] = {"PageHeaderL", "PageFooterL", "PageHeaderC",
                                                      "PageFooterC", "PageHeaderR", "PageFooterR",
                                                      "indent",      "column0",     "column1"};
  for (int f = 0; f < kFieldCount; ++f) {
    // The two columns are input fields; the names before them are report variables.
    UINT message = f >= kFieldColumn0 ? RPT_MSG_INPUTBYNAME : RPT_MSG_VARBYNAME;
    auto id = SendMessage(engine, message, 0, reinterpret_cast<LPARAM>(kNames[f]));
    PsSetWord(static_cast<WORD>(kPsFieldIds + 2 * f), static_cast<WORD>(id));
  }
}

// The engine calls OedReportObjectProc for the field objects, and that appends to the record's
// lists. The counts are therefore zeroed first, or a second print would add to the first one's.
void CollectObjects(HWND engine) {
  PsSetWord(kPsColumn0Count, 0);
  PsSetWord(kPsColumn1Count, 0);
  BYTE enumeration[12] = {};
  tarn::put16(enumeration, RPT_KIND_FIELD);
  RPTENUMFIELDSPROC proc = OedReportObjectProc;
  std::memcpy(enumeration + 2, &proc, sizeof proc);
  tarn::put16(enumeration + 10, engine);
  SendMessage(engine, RPT_MSG_ENUMFIELDS, 0, reinterpret_cast<LPARAM>(enumeration));
}

void SetFonts(HWND engine) {
  // The record holds the size as text in points and the engine's object takes hundredths: "10"
  // becomes 1000.
  WORD size = static_cast<WORD>(std::atoi(PsText(kPsFontSize)) * 100);
  for (WORD i = 0; i < PsWord(kPsColumn0Count); ++i)
    for (WORD list : {kPsColumn0Objects, kPsColumn1Objects}) {
      WORD object = PsWord(static_cast<WORD>(list + 2 * i));
      BYTE record[RPT_OBJECT_BYTES];
      if (!object || !OedPrintReadObject(engine, object, nullptr, record)) continue;
      tarn::put16(record + RPT_OBJECT_FONTSIZE, size);
      // Clearing the whole face first and copying one byte less than its size keeps it
      // zero-terminated and free of the old name's tail.
      std::memset(record + RPT_OBJECT_FACE, 0, RPT_OBJECT_FACE_BYTES);
      std::strncpy(reinterpret_cast<char*>(record + RPT_OBJECT_FACE), PsText(kPsFontName), RPT_OBJECT_FACE_BYTES - 1);
      SendMessage(engine, RPT_MSG_WRITEOBJECT, object, reinterpret_cast<LPARAM>(record));
    }
}

}  // namespace

// With a null record the object is read into a local one, for callers that want only the name. The
// name is copied out before its buffer is freed.
BOOL OedPrintReadObject(HWND engine, WORD object, char* name, BYTE* record) {
  BYTE own[RPT_OBJECT_BYTES];
  BYTE* rec = record ? record : own;
  std::memset(rec, 0, RPT_OBJECT_BYTES);
  // The engine writes the name through a far address.
  HGLOBAL buffer = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, kPrintObjectNameBytes);
  FARADDR at = buffer ? GlobalLockFar(buffer) : 0;
  if (!at) {
    if (buffer) GlobalFree(buffer);
    return FALSE;
  }
  tarn::put32(rec + RPT_OBJECT_NAME, at);
  tarn::put16(rec + RPT_OBJECT_NAMESIZE, kPrintObjectNameBytes);
  BOOL read = SendMessage(engine, RPT_MSG_READOBJECT, object, reinterpret_cast<LPARAM>(rec)) != 0;
  if (read && name)
    if (const auto* text = static_cast<const char*>(FarResolve(at, kPrintObjectNameBytes))) {
      std::memcpy(name, text, kPrintObjectNameBytes);
      name[kPrintObjectNameBytes - 1] = 0;
    }
  // The record goes back to the engine without the address of a freed buffer.
  std::memset(rec + RPT_OBJECT_NAME, 0, 6);
  GlobalUnlock(buffer);
  GlobalFree(buffer);
  return read;
}

BOOL OedPrintOutline(HWND owner) {
  if (!OedPrintSettings) return FALSE;
  std::string path = WriteTemplate();
  if (path.empty()) return FALSE;
  if (!RptLoadEngine(1)) {
    std::remove(path.c_str());
    return FALSE;
  }
  HCURSOR old = SetCursor(LoadCursor(0, IDC_WAIT));

  BYTE create[RPT_CREATE_BYTES] = {};
  std::strncpy(reinterpret_cast<char*>(create + RPT_CREATE_NAME), path.c_str(), 143);
  auto* of = reinterpret_cast<OFSTRUCT*>(create + RPT_CREATE_OFSTRUCT);
  HFILE file = OpenFile(path.c_str(), of, OF_READ);
  // The template is opened before the window exists because its handle travels in the creation
  // block.
  tarn::put16(create + RPT_CREATE_FILE, static_cast<WORD>(file));
  RPTNOTIFYPROC notify = OedReportNotifyProc;
  std::memcpy(create + RPT_CREATE_NOTIFY, &notify, sizeof notify);
  HWND window = CreateWindow(tarn::report::kDisplayClass, "", WS_OVERLAPPED, CW_USEDEFAULT, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, owner, 0, tarn::ProgramInstance(), create);
  if (window) {
    auto engine = static_cast<HWND>(LOWORD(SendMessage(window, RPT_MSG_ENGINE, 0, 0)));
    // This must come before any message that leads to a callback, as they compare their engine
    // with this word.
    PsSetWord(kPsReportEngine, engine);
    SendMessage(engine, RPT_MSG_SETFETCH, 1, reinterpret_cast<LPARAM>(OedReportRecordProc));
    SendMessage(engine, RPT_MSG_SETFETCH, 2, reinterpret_cast<LPARAM>(OedReportFieldProc));
    char caption[64] = "Print Outline";
    LoadString(tarn::ProgramInstance(), kCaptionString, caption, sizeof caption);
    SendMessage(engine, RPT_MSG_CAPTION, 0, reinterpret_cast<LPARAM>(caption));
    BindNames(engine);
    CollectObjects(engine);
    BYTE margins[8];
    // The engine's order is left, top, right, bottom, while the record's is left, right, top,
    // bottom.
    tarn::put16(margins, MarginThousandths(kMarginLeft));
    tarn::put16(margins + 2, MarginThousandths(kMarginTop));
    tarn::put16(margins + 4, MarginThousandths(kMarginRight));
    tarn::put16(margins + 6, MarginThousandths(kMarginBottom));
    SendMessage(engine, RPT_MSG_MARGINS, 0, reinterpret_cast<LPARAM>(margins));
    SetFonts(engine);
    BYTE ready[44] = {};
    SendMessage(engine, RPT_MSG_OPENPRINT, 0, reinterpret_cast<LPARAM>(ready));
    PsSetWord(kPsLineCounter, 0);
    PsSetWord(kPsPageCounter, 0);
    BYTE print[20] = {};
    tarn::put16(print, owner);
    tarn::put16(print + 2, 1);
    // Read as signed, a count above 32767 turns negative and prints once: 40000 becomes -25536,
    // hence 1. Zero is passed on as it is.
    auto copies = static_cast<SHORT>(PsWord(kPsCopies));
    tarn::put16(print + 12, static_cast<WORD>(copies < 0 ? 1 : copies));
    print[18] = 0x0E;
    SendMessage(engine, RPT_MSG_PRINT, 0, reinterpret_cast<LPARAM>(print));
    DestroyWindow(window);
  } else if (file != HFILE_ERROR) {
    // The handle is closed here only when no window was made to take it.
    _lclose(file);
  }
  // Clearing the engine makes the callbacks refuse further calls; the walk and the last delivered
  // block are then dropped, and the template is deleted.
  PsSetWord(kPsReportEngine, 0);
  OedPrintWalkReset();
  OedPrintReleaseField();
  std::remove(path.c_str());
  SetCursor(old);
  // TRUE means that the engine's window was created, not that pages were printed.
  return window != 0;
}
