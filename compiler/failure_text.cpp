#include "compiler/failure_text.h"

#include <cstdarg>
#include <string>

#include "platform/kernel/module.h"
#include "platform/kernel/resource.h"
#include "platform/kernel/strings.h"

namespace {

// The bounds of the error box: the entry as it loads it, the text as it
// formats it.
constexpr int kEntryBytes = 220;
constexpr int kTextBytes = 600;

std::string noted;

// Line breaks of a box become single blanks.
std::string OneLine(LPCSTR text) {
  std::string out;
  for (LPCSTR p = text; *p; ++p) {
    bool brk = *p == '\r' || *p == '\n';
    if (!brk) out += *p;
    else if (!out.empty() && out.back() != ' ') out += ' ';
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

}  // namespace

void CmpClearFailureText() { noted.clear(); }

void CmpNoteFailureText(DWORD id, ...) {
  if (!noted.empty()) return;
  char entry[kEntryBytes];
  if (LoadString(tarn::ProgramInstance(), id, entry, sizeof entry) <= 0) return;
  char text[kTextBytes];
  va_list args;
  va_start(args, id);
  tarn::wvsprintfn(text, sizeof text, entry, args);
  va_end(args);
  noted = OneLine(text);
}

void CmpNoteFailureLine(LPCSTR text) {
  if (noted.empty() && text) noted = OneLine(text);
}

LPCSTR CmpFailureText() { return noted.c_str(); }
