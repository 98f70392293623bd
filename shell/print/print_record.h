// Print Outline's view of the print settings record: its words, texts and
// the six titles by name.
#pragma once

#include <cstring>

#include "platform/kernel/bytes.h"
#include "shell/print/print_settings.h"

// The titles in the record's order.
enum PrintTitle { kHeaderLeft, kFooterLeft, kHeaderCenter, kFooterCenter, kHeaderRight, kFooterRight };
// The margins in the record's order.
enum PrintMargin { kMarginLeft, kMarginRight, kMarginTop, kMarginBottom };
// The template's names in the order of the record's field ids.
enum PrintField { kFieldHeaderL, kFieldFooterL, kFieldHeaderC, kFieldFooterC, kFieldHeaderR, kFieldFooterR,
                  kFieldIndent, kFieldColumn0, kFieldColumn1, kFieldCount };

inline WORD PsWord(WORD at) { return tarn::get16(OedPrintSettings + at); }
inline void PsSetWord(WORD at, WORD value) { tarn::put16(OedPrintSettings + at, value); }
inline char* PsText(WORD at) { return reinterpret_cast<char*>(OedPrintSettings + at); }
// Copies text into a field of `bytes` bytes, cut to fit with its zero.
inline void PsSetText(WORD at, WORD bytes, const char* text) {
  size_t n = text ? strnlen(text, bytes - 1u) : 0;
  std::memcpy(PsText(at), text ? text : "", n);
  PsText(at)[n] = 0;
}
inline char* PsTitle(PrintTitle t) { return PsText(static_cast<WORD>(kPsTitles + t * kPsTitleBytes)); }
inline char* PsMargin(PrintMargin m) { return PsText(static_cast<WORD>(kPsLeftMargin + m * kPsMarginBytes)); }
inline WORD PsFieldId(PrintField f) { return PsWord(static_cast<WORD>(kPsFieldIds + 2 * f)); }
