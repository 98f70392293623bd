#include "builtins/str_scan.h"

#include <cstring>
#include <string>
#include <vector>

#include "builtins/dyn_arrays.h"
#include "builtins/receive.h"
#include "builtins/string_buffers.h"
#include "engine/arrays.h"
#include "platform/numlib/text.h"

namespace {

// The slot's string without its first n bytes, in place of the old one. A
// text that ends in its terminator becomes its part from byte n (a long
// one shares its bytes); one that does not keeps its bytes as they are.
BOOL DropFront(HSTRING* slot, HSTRING h, DWORD length, DWORD n) {
  DWORD lengthNow = 0, known = 0;
  LPCSTR p = HstrLockRead(h, &lengthNow, &known);
  bool ended = p && lengthNow == length && p[length - 1] == 0;
  HSTRING rest = 0;
  if (ended) {
    HstrUnlockRead(h);
    rest = HstrCreatePart(h, n, length - 1 - n);
  } else {
    std::string bytes = p && lengthNow == length ? std::string(p + n, length - n) : std::string();
    if (p) HstrUnlockRead(h);
    if (bytes.size() != length - n) return FALSE;
    rest = HstrCreate(length - n);
    if (rest && !HstrAssign(rest, bytes.data(), length - n)) {
      HstrAddRef(rest);
      HstrRelease(rest);
      rest = 0;
    }
  }
  if (!rest) return FALSE;
  HstrAddRef(rest);
  HstrRelease(h);
  LibSlotPut(slot, rest);
  return TRUE;
}

// The first two bytes of the slot's string (zeros past its end) and its
// length (0 for none at all); nothing more is read.
DWORD Front(HSTRING h, BYTE first[2]) {
  DWORD n = 0, known = 0;
  LPCSTR p = HstrLockRead(h, &n, &known);
  if (!p) n = 0;
  first[0] = n > 0 ? static_cast<BYTE>(p[0]) : 0;
  first[1] = n > 1 ? static_cast<BYTE>(p[1]) : 0;
  if (p) HstrUnlockRead(h);
  return n;
}

}  // namespace

LONG TevStrScan(LPCSTR text, LPCSTR pattern) { return TxtScan(text ? text : "", pattern ? pattern : ""); }

LONG TevStrLop(HSTRING* slot) {
  if (!slot) return -1;
  HSTRING h = LibSlotGet(slot);
  BYTE first[2];
  DWORD n = Front(h, first);
  if (n == 0) return -1;
  if (n > 1) DropFront(slot, h, n, 1);
  return first[0];
}

BOOL TevStrFirstC(HSTRING* slot, LONG* code) {
  if (!slot) return FALSE;
  HSTRING h = LibSlotGet(slot);
  BYTE first[2];
  DWORD n = Front(h, first);
  if (n == 0) return FALSE;
  BYTE lead = first[0];
  DWORD take = n > 1 ? 1 : 0;
  LONG c = lead;
  if (TxtIsMultiByte() && TxtIsLeadByte(lead) && n > 2 && first[1]) {
    c = lead * 256 + first[1];
    take = 2;
  }
  if (code) LibPutLong(code, c);
  if (take) DropFront(slot, h, n, take);
  return TRUE;
}

LONG TevStrTokenize(LPCSTR source, LPCSTR skip, LPCSTR delimiters, LONG array) {
  if (!source || !*source) return 0;
  WORD id = static_cast<WORD>(array);
  // The range test keeps a number above 0xFFFF from being cut down to the id of some other array.
  if (array <= 0 || array > 0xFFFF || ArrGetType(id) != ARR_STRING) return 0;
  // Dynamic from 0 and emptied, so that the array holds the tokens alone.
  ArrSetBounds(id, 0, kArrDynamic);
  ArrSetBounds(id, 0, kArrEmpty);
  size_t length = std::strlen(source);
  std::vector<char> token(length + 1);
  LONG count = 0;
  for (const char* p = source; *p;) {
    int used = TxtToken(p, skip ? skip : "", delimiters ? delimiters : "", token.data(),
                        static_cast<int>(token.size()));
    if (!LibArrayPutText(array, count, token.data(), static_cast<DWORD>(std::strlen(token.data())))) break;
    ++count;
    p += used > 0 ? used : 0;
    // Steps over the delimiter that ended the token, and moves on even when nothing was used.
    // After "a," this reaches the end, so no empty last token is stored.
    if (*p) p = TxtNext(p);
  }
  return count;
}
