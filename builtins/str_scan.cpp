/*
 * Searches strings, takes characters off their front and splits them into array elements. The two
 * front-taking built-ins work on a copy of the slot's bytes and put the remainder back as a new
 * string through DropFront. Lengths taken from handles count the terminating zero, so a length of
 * 1 is the empty string.
 */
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

// The string's bytes (terminator counted) with the first n taken off,
// as a new string in the slot in place of the old one.
BOOL DropFront(HSTRING* slot, HSTRING h, const char* bytes, DWORD length, DWORD n) {
  // The terminator moves along with the rest: "abc" has length 4, and dropping 1 leaves the 3
  // bytes of "bc" and its zero.
  HSTRING rest = HstrCreate(length - n);
  if (!rest) return FALSE;
  HstrAddRef(rest);
  if (!HstrAssign(rest, bytes + n, length - n)) {
    HstrRelease(rest);
    return FALSE;
  }
  HstrRelease(h);
  LibSlotPut(slot, rest);
  return TRUE;
}

// The slot's string copied out: its length (0 for none at all).
DWORD Bytes(HSTRING h, std::vector<char>* out) {
  DWORD n = 0;
  LPSTR p = HstrLock(h, &n);
  if (!p) n = 0;
  out->assign(p, p + n);
  HstrUnlock(h);
  return n;
}

}  // namespace

LONG TevStrScan(LPCSTR text, LPCSTR pattern) { return TxtScan(text ? text : "", pattern ? pattern : ""); }

LONG TevStrLop(HSTRING* slot) {
  if (!slot) return -1;
  HSTRING h = LibSlotGet(slot);
  std::vector<char> bytes;
  DWORD n = Bytes(h, &bytes);
  if (n == 0) return -1;
  LONG first = static_cast<BYTE>(bytes[0]);
  if (n > 1) DropFront(slot, h, bytes.data(), n, 1);
  return first;
}

BOOL TevStrFirstC(HSTRING* slot, LONG* code) {
  if (!slot) return FALSE;
  HSTRING h = LibSlotGet(slot);
  std::vector<char> bytes;
  DWORD n = Bytes(h, &bytes);
  if (n == 0) return FALSE;
  BYTE lead = static_cast<BYTE>(bytes[0]);
  DWORD take = n > 1 ? 1 : 0;
  LONG c = lead;
  // A pair needs length above 2, so that the terminator remains after both bytes go. Lead 0x81
  // with trail 0x40 gives 129 * 256 + 64 = 33088.
  if (TxtIsMultiByte() && TxtIsLeadByte(lead) && n > 2 && bytes[1]) {
    c = lead * 256 + static_cast<BYTE>(bytes[1]);
    take = 2;
  }
  if (code) LibPutLong(code, c);
  if (take) DropFront(slot, h, bytes.data(), n, take);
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
