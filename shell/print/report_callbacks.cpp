/*
 * Answers the report engine's calls during a print. The record callback starts the outline walk
 * and reports whether a position is left, the field callback delivers that position's line number
 * and text, and the notification callback refreshes the titles around each page. The walk moves on
 * only after the second column has been delivered, so both columns of a record describe the same
 * position.
 */
#include <cstdio>
#include <cstring>
#include <string>

#include "model/type_groups.h"
#include "platform/kernel/bytes.h"
#include "platform/kernel/global_memory.h"
#include "platform/numlib/number.h"
#include "platform/report/report.h"
#include "shell/print/outline_walk.h"
#include "shell/print/print_outline.h"
#include "shell/print/print_record.h"
#include "shell/print/print_state.h"

namespace {

// At most one block is held: each delivery frees the one before, and OedPrintOutline releases the
// last.
HGLOBAL delivered = 0;

PrintWalkOptions Options() {
  PrintWalkOptions o;
  o.selectionOnly = PsWord(kPsSelectionOnly) != 0;
  o.codeOnly = PsWord(kPsCodeOnly) != 0;
  o.displayAttributes = PsWord(kPsDisplayAttributes) != 0;
  return o;
}

// The stored engine is 0 between prints, so the test for a zero handle keeps that from counting as
// a match.
bool OurEngine(HWND engine) { return OedPrintSettings && engine && engine == PsWord(kPsReportEngine); }

// The field's text in a moveable global block; the block given for the
// field before is freed, once the engine has read it.
BOOL Deliver(BYTE* value, const std::string& text, size_t bytes) {
  OedPrintReleaseField();
  // bytes is a minimum size; the text and its zero always fit.
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(std::max(bytes, text.size() + 1)));
  char* p = h ? static_cast<char*>(GlobalLock(h)) : nullptr;
  if (!p) {
    if (h) GlobalFree(h);
    return FALSE;
  }
  std::memcpy(p, text.c_str(), text.size() + 1);
  GlobalUnlock(h);
  delivered = h;
  tarn::put16(value + 2, h);
  return TRUE;
}

void SetTitles(HWND engine) {
  static constexpr PrintTitle kOrder[] = {kHeaderLeft, kHeaderCenter, kHeaderRight,
                                          kFooterLeft, kFooterCenter, kFooterRight};
  static constexpr PrintField kFields[] = {kFieldHeaderL, kFieldHeaderC, kFieldHeaderR,
                                           kFieldFooterL, kFieldFooterC, kFieldFooterR};
  for (int i = 0; i < kPsTitleCount; ++i) {
    char text[kTitleExpandBytes];
    OedExpandTitle(PsTitle(kOrder[i]), text);
    SendMessage(engine, RPT_MSG_VARSET, PsFieldId(kFields[i]), reinterpret_cast<LPARAM>(text));
  }
}

}  // namespace

void OedPrintReleaseField() {
  if (delivered) GlobalFree(delivered);
  delivered = 0;
}

LRESULT OedReportNotifyProc(HWND engine, UINT code) {
  if (!OurEngine(engine)) return 0;
  switch (code) {
    case RPT_NOTE_PAGEHEADER:
      // Counted before the titles are set, so the first page header raises 0 to 1 and already sees
      // page 1.
      PsSetWord(kPsPageCounter, static_cast<WORD>(PsWord(kPsPageCounter) + 1));
      SetTitles(engine);
      break;
    case RPT_NOTE_PAGEFOOTER:
    case RPT_NOTE_REPORTHEADER:
    case RPT_NOTE_REPORTFOOTER: SetTitles(engine); break;
    default: break;
  }
  return 0;
}

BOOL OedReportRecordProc(HWND engine, WORD, WORD what) {
  if (!OurEngine(engine)) return FALSE;
  // Code 1 begins the data and rewinds the walk; any other code only asks whether there is a
  // current item.
  if (what == 1) {
    OedPrintWalkStart(Options());
    PsSetWord(kPsBlankLinePending, 0);
    SetTitles(engine);
    return TRUE;
  }
  return OedPrintWalkItem() != 0;
}

BOOL OedReportFieldProc(HWND engine, WORD, WORD field, BYTE* value, WORD) {
  if (!OurEngine(engine) || !value) return FALSE;
  WORD column0 = PsFieldId(kFieldColumn0), column1 = PsFieldId(kFieldColumn1);
  // Every top-level window is preceded by one empty record.
  HITEM item = OedPrintWalkItem();
  if (item && OedPrintWalkAtOwnLine() && ItemTypeIsTopWindow(ItemGetType(item))) {
    // The first record for such a window delivers nothing and does not move the walk. Column 0
    // leaves the flag at 0 and column 1 sets it to 1; in the next record column 0 gets its number
    // and column 1 clears the flag, prints the text and advances. The flag changes only at the
    // later column so that both see one value, and the blank record uses up no line number.
    if (!PsWord(kPsBlankLinePending)) {
      if (field != column0) PsSetWord(kPsBlankLinePending, 1);
      return TRUE;
    }
    if (field != column0) PsSetWord(kPsBlankLinePending, 0);
  }
  if (field == column0) {
    if (!PsWord(kPsLineNumbers)) return TRUE;
    PsSetWord(kPsLineCounter, static_cast<WORD>(PsWord(kPsLineCounter) + 1));
    return Deliver(value, std::to_string(PsWord(kPsLineCounter)), 20);
  }
  if (field == column1) {
    int level = 0;
    std::string text = OedPrintWalkLine(&level);
    if (!Deliver(value, text, 0)) return FALSE;
    NUMBER indent;
    NumFromLong(&indent, level);
    SendMessage(engine, RPT_MSG_VARSET, PsFieldId(kFieldIndent), reinterpret_cast<LPARAM>(indent.b));
    // This must come last: the text and level above belong to the position being left.
    OedPrintWalkAdvance(Options());
  }
  return TRUE;
}

BOOL OedReportObjectProc(WORD, WORD object, WORD, HWND engine) {
  if (!OurEngine(engine)) return FALSE;
  char name[kPrintObjectNameBytes] = "";
  // TRUE keeps the enumeration going past an object that cannot be read.
  if (!OedPrintReadObject(engine, object, name, nullptr)) return TRUE;
  for (WORD count : {kPsColumn0Count, kPsColumn1Count}) {
    if (std::strcmp(name, count == kPsColumn0Count ? "column0" : "column1")) continue;
    WORD n = PsWord(count);
    // Objects beyond the list's capacity are ignored and so keep the template's font.
    if (n >= kPsMaxObjects) break;
    WORD list = count == kPsColumn0Count ? kPsColumn0Objects : kPsColumn1Objects;
    PsSetWord(static_cast<WORD>(list + 2 * n), object);
    PsSetWord(count, static_cast<WORD>(n + 1));
    break;
  }
  return TRUE;
}
