#include "builtins/log.h"

#include "model/run_state.h"
#include "engine/tools_library.h"
#include "model/item_nav.h"
#include "model/outline_order.h"

#include <cstdio>
#include <cstring>
#include <string>

BOOL TevLog(LPCSTR file, LPCSTR text) {
  // A longer name is refused rather than cut: a cut name is another file.
  if (!file || !*file || std::strlen(file) > kLogFileNameMax) return FALSE;
  FILE* f = std::fopen(file, "ab");
  if (!f) return FALSE;
  // Text mode of the log: each line feed goes out as CR LF.
  std::string out;
  for (const char* p = text ? text : ""; *p; ++p) {
    if (*p == '\n') out += '\r';
    out += *p;
  }
  bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
  ok = std::fclose(f) == 0 && ok;
  return ok ? TRUE : FALSE;
}

BOOL TevLogLine(LPCSTR file, LPCSTR text) {
  const char* body = text ? text : "";
  char line[400];
  LONG n = TevCurrentLineNumber();
  if (std::strlen(body) > kLogLineMax)
    std::snprintf(line, sizeof line, "%d: %s\n", static_cast<int>(n), "OVF");
  else
    std::snprintf(line, sizeof line, "%d: %s\n", static_cast<int>(n), body);
  return TevLog(file, line);
}

// The Number arrives as its 13 bytes; its whole part is logged.
BOOL LibLogNumber(LPCSTR file, const BYTE* number) {
  int32_t n = 0;
  if (number && Tools().toLong(reinterpret_cast<const NUMBER*>(number), &n) != NUM_OK) n = 0;
  char text[16];
  std::snprintf(text, sizeof text, "%d", static_cast<int>(n));
  return TevLog(file, text);
}

// The outline line of the running statement, counted from the root.
LONG TevCurrentLineNumber() {
  HITEM target = RunState.currentStatement;
  if (!target) return 0;
  HITEM root = target;
  while (HITEM up = ItemParent(root)) root = up;
  LONG line = 0;
  for (HITEM item = root; item; item = ItemNextLine(item)) {
    if (item == target) return line;
    ++line;
  }
  return 0;
}
