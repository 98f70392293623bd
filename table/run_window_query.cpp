// A table window's answers to the window layer's window query: its type
// bits, its name, and a child found by name.
#include <cstring>

#include "engine/run_window_services.h"
#include "platform/kernel/bytes.h"
#include "platform/kernel/far_address.h"
#include "platform/kernel/strings.h"
#include "table/run_builtins.h"
#include "table/run_fetch.h"
#include "windows/window_identity.h"

namespace {

enum : WPARAM { kQueryType = 1, kQueryName = 2, kQueryChild = 3 };
// Record offsets: a long or far pointer first, a size word, the answer word.
constexpr int kRecordSize = 4, kRecordAnswer = 6;
constexpr int kMaxName = 256;

// The language's type bit of a table-like window (as TevGetType answers).
LONG TypeBit(HWND table) {
  switch (LibTableItemType(table)) {
    case 2: return 0x2;
    case 3: return 0x80000;
    case 273: return 0x800000;
    case 274: return 0x400000;
    default: return 0;
  }
}

}  // namespace

BOOL TblWindowQuery(HWND table, WPARAM kind, LPARAM record) {
  BYTE* r = reinterpret_cast<BYTE*>(record);
  if (!r) return FALSE;
  switch (kind) {
    case kQueryType:
      tarn::put32(r, static_cast<DWORD>(TypeBit(table)));
      return TRUE;
    case kQueryName: {
      WORD size = tarn::get16(r + kRecordSize);
      char* buffer = size ? static_cast<char*>(FarResolve(tarn::get32(r), size)) : nullptr;
      if (!buffer) return FALSE;
      char name[kMaxName] = {};
      RunGetWindowName(table, name, sizeof name);
      lstrcpyn(buffer, name, size);
      WORD length = static_cast<WORD>(std::strlen(buffer));
      tarn::put16(r + kRecordAnswer, length);
      return length != 0;
    }
    case kQueryChild: {
      const char* wanted = static_cast<const char*>(FarResolve(tarn::get32(r), 1));
      // A table that is a frame's inner window names the frame's children.
      HWND in = WndIsClientChild(table) ? GetParent(table) : table;
      HWND found = 0;
      for (HWND c = wanted && in ? GetWindow(in, GW_CHILD) : 0; c && !found; c = GetWindow(c, GW_HWNDNEXT)) {
        char name[kMaxName] = {};
        if (RunGetWindowName(c, name, sizeof name) && !lstrcmp(name, wanted)) found = c;
      }
      tarn::put16(r + kRecordAnswer, static_cast<WORD>(found));
      return found != 0;
    }
    default: return FALSE;
  }
}
