/*
 * Writes single values into the globals block and reads one back by its name. An offset becomes a
 * pointer by way of the base in RunRegs.globals, and a store whose address does not resolve is
 * dropped silently. The read gets offset and kind from the installed handler services and lets the
 * kind decide what is copied out.
 */
#include "engine/globals_store.h"

#include <cstring>

#include "engine/handler_services.h"
#include "engine/registers.h"
#include "engine/tools_library.h"
#include "model/string_handles.h"
#include "platform/kernel/bytes.h"
#include "platform/kernel/far_address.h"

namespace {

constexpr BYTE kKindNumber = 1, kKindString = 2, kKindHandle = 3, kKindDate = 4;

BYTE* Global(WORD offset, DWORD width) {
  return static_cast<BYTE*>(FarResolve(FarAdd(RunRegs.globals, offset), width));
}

}  // namespace

void RunSetGlobalHandle(WORD offset, WORD handle) {
  if (BYTE* p = Global(offset, 2)) tarn::put16(p, handle);
}

void RunSetGlobalNumber(WORD offset, const NUMBER* value) {
  if (BYTE* p = Global(offset, NUMBER_SIZE)) std::memcpy(p, value->b, NUMBER_SIZE);
}

FARADDR RunGetGlobalsBase() { return RunRegs.globals; }

BOOL RunGetVarValueByName(LPCSTR name, LPSTR text, int size, WORD* value) {
  WORD offset = 0;
  BYTE kind = 0;
  if (!name || !RunHandlers().globalByName(name, &offset, &kind)) return FALSE;
  switch (kind) {
    case kKindString: {
      const BYTE* p = Global(offset, 4);
      // Without a usable buffer the answer only tells whether the variable can be reached.
      if (!p || !text || size <= 0) return p != nullptr;
      HSTRING h = tarn::get32(p);
      DWORD length = 0;
      LPCSTR s = HstrLock(h, &length);
      size_t n = s ? std::strlen(s) : 0;
      // Leaves room for the terminator: 5 characters with size 4 are cut to 3, and the zero goes
      // to text[3].
      if (n >= static_cast<size_t>(size)) n = static_cast<size_t>(size) - 1;
      if (s) std::memcpy(text, s, n);
      text[n] = 0;
      HstrUnlock(h);
      return TRUE;
    }
    case kKindNumber: {
      const BYTE* p = Global(offset, NUMBER_SIZE);
      if (!p) return FALSE;
      uint16_t v = 0;
      // A Number that does not convert reads as 0 and still answers TRUE.
      if (Tools().toUShort(reinterpret_cast<const NUMBER*>(p), &v) != NUM_OK) v = 0;
      if (value) *value = v;
      return TRUE;
    }
    case kKindHandle:
    case kKindDate: return TRUE;
    default: return FALSE;
  }
}
