/*
 * Offers the pieces of a DDE conversation to the language: global atoms, shared memory blocks and
 * the messages that carry them. A block starts empty from TevDDEAlloc; the Set functions lay out
 * its bytes in a vector and let Fill resize and write it, while the Extract functions copy it out
 * with Read and decode the copy. Handles and atoms travel as LONG values of which the low 16 bits
 * count.
 */
#include "builtins/dde_builtins.h"
#include "builtins/dde_state.h"
#include "builtins/receive.h"
#include "builtins/str_result.h"
#include "model/memory.h"
#include "platform/kernel/atoms.h"
#include "platform/kernel/bytes.h"
#include "platform/kernel/far_address.h"
#include "platform/kernel/global_memory.h"
#include "platform/user/dde.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// GMEM_DDESHARE marks the memory as meant for passing to other applications.
constexpr UINT kShared = GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE;

HGLOBAL Block(LONG handle) { return static_cast<HGLOBAL>(static_cast<WORD>(handle)); }

// Resizes the block and writes the bytes; FALSE when either step fails.
BOOL Fill(LONG handle, const std::vector<BYTE>& bytes) {
  HGLOBAL h = Block(handle);
  // The block is resized to exactly the new contents, so a shorter text leaves nothing of a longer
  // one behind.
  if (!h || !MemGlobalReAlloc(h, static_cast<DWORD>(bytes.size()), GMEM_MOVEABLE | GMEM_ZEROINIT)) return FALSE;
  auto* p = static_cast<BYTE*>(GlobalLock(h));
  if (!p) return FALSE;
  if (!bytes.empty()) std::memcpy(p, bytes.data(), bytes.size());
  GlobalUnlock(h);
  return TRUE;
}

// The block's bytes, or false when it cannot be locked.
bool Read(LONG handle, std::string& bytes) {
  HGLOBAL h = Block(handle);
  auto* p = h ? static_cast<const char*>(GlobalLock(h)) : nullptr;
  if (!p) return false;
  // GlobalSize may exceed the size asked for, so the copy can have extra bytes at its end; texts
  // are therefore cut at their zero.
  bytes.assign(p, GlobalSize(h));
  GlobalUnlock(h);
  return true;
}

// The text of a block from `from`, up to its zero or the block's end.
std::string TextFrom(const std::string& bytes, size_t from) {
  if (from >= bytes.size()) return {};
  size_t end = bytes.find('\0', from);
  return bytes.substr(from, (end == std::string::npos ? bytes.size() : end) - from);
}

std::vector<BYTE> Words(WORD a, WORD b) {
  // Low byte first: 0x8000 and 1 become 00 80 01 00.
  return {static_cast<BYTE>(a), static_cast<BYTE>(a >> 8), static_cast<BYTE>(b), static_cast<BYTE>(b >> 8)};
}

// Each half keeps just its low 16 bits, so handles, atoms and flags fit, and larger values are
// cut.
LPARAM Pack(LONG low, LONG high) { return MAKELPARAM(static_cast<WORD>(low), static_cast<WORD>(high)); }

}  // namespace

LONG TevDDEAddAtom(LPCSTR text) { return GlobalAddAtom(text ? text : ""); }
BOOL TevDDEDeleteAtom(LONG atom) { return GlobalDeleteAtom(static_cast<ATOM>(atom)) ? TRUE : FALSE; }
LONG TevDDEFindAtom(LPCSTR text) { return GlobalFindAtom(text ? text : ""); }

LONG TevDDEGetAtomName(LONG atom, HSTRING* out, LONG maximum) {
  // A negative maximum would turn into a huge buffer size below.
  if (maximum < 0) return 0;
  std::vector<char> buffer(static_cast<size_t>(maximum) + 1, 0);
  UINT n = GlobalGetAtomName(static_cast<ATOM>(atom), buffer.data(), static_cast<int>(maximum));
  LibStrGive(out, std::string(buffer.data(), n), static_cast<LONG>(n));
  return static_cast<LONG>(n);
}

LONG TevDDEAlloc() { return static_cast<WORD>(MemGlobalAlloc(kShared, 0)); }
BOOL TevDDEFree(LONG handle) { return GlobalFree(Block(handle)) ? TRUE : FALSE; }

LONG TevDDESend(HWND window, LONG message, HWND wParam, LONG low, LONG high) {
  return static_cast<LONG>(SendMessage(window, static_cast<UINT>(message), wParam, Pack(low, high)));
}

LONG TevDDESendAll(LONG message, HWND wParam, LONG low, LONG high) {
  return TevDDESend(HWND_BROADCAST, message, wParam, low, high);
}

BOOL TevDDEPost(HWND window, LONG message, HWND wParam, LONG low, LONG high) {
  return PostMessage(window, static_cast<UINT>(message), wParam, Pack(low, high)) ? TRUE : FALSE;
}

BOOL TevDDEExtract(LONG wParam, LONG lParam, HWND* window, LONG* low, LONG* high) {
  LibPutHandle(window, static_cast<HWND>(static_cast<WORD>(wParam)));
  // Undoes Pack: 0x00050002 gives low 2 and high 5. Both halves come out unsigned, from 0 to
  // 65535.
  LibPutLong(low, LOWORD(static_cast<DWORD>(lParam)));
  LibPutLong(high, HIWORD(static_cast<DWORD>(lParam)));
  return TRUE;
}

BOOL TevDDESetOptions(LONG handle, LONG flags, LONG format) {
  // The block is four bytes, the flags word followed by the format word.
  return Fill(handle, Words(static_cast<WORD>(flags), static_cast<WORD>(format)));
}

// The language receives the format in a String: it gets the number's text.
BOOL TevDDEExtractOptions(LONG handle, LONG* flags, HSTRING* format) {
  std::string bytes;
  if (!Read(handle, bytes)) return FALSE;
  // A block shorter than four bytes is padded with zeros, so missing words read as 0 instead of
  // past the end.
  bytes.resize(std::max<size_t>(bytes.size(), 4), '\0');
  LibPutLong(flags, tarn::get16(reinterpret_cast<const BYTE*>(bytes.data())));
  std::string text = std::to_string(tarn::get16(reinterpret_cast<const BYTE*>(bytes.data()) + 2));
  LibStrGive(format, text, 1);
  return TRUE;
}

BOOL TevDDESetDataText(LONG handle, LONG flags, LPCSTR text) {
  std::vector<BYTE> bytes = Words(static_cast<WORD>(flags), kDdeText);
  size_t n = text ? std::strlen(text) : 0;
  // For a null text n is 0 and the range is empty, so the block still gets its header and closing
  // zero. "ab" gives 4 + 2 + 1 = 7 bytes.
  bytes.insert(bytes.end(), text, text + n);
  bytes.push_back(0);
  return Fill(handle, bytes);
}

BOOL TevDDEExtractDataText(LONG handle, LONG* flags, HSTRING* out, LONG maximum) {
  std::string bytes;
  if (!Read(handle, bytes) || bytes.size() < 4) return FALSE;
  auto* b = reinterpret_cast<const BYTE*>(bytes.data());
  // The flags are handed out before the format and length are checked, so they are set even when
  // the call then answers FALSE.
  LibPutLong(flags, tarn::get16(b));
  std::string text = TextFrom(bytes, 4);
  // The maximum includes the closing zero: a text of 5 characters needs 6. A longer text is
  // refused, not shortened.
  if (tarn::get16(b + 2) != kDdeText || static_cast<LONG>(text.size()) + 1 > maximum) return FALSE;
  LibStrGive(out, text, 1);
  return TRUE;
}

BOOL TevDDESetCmd(LONG handle, LPCSTR text) {
  size_t n = text ? std::strlen(text) : 0;
  // A command block has no flags or format; its text starts at the first byte, and a null text
  // gives a single zero.
  std::vector<BYTE> bytes(text, text + n);
  bytes.push_back(0);
  return Fill(handle, bytes);
}

BOOL TevDDEExtractCmd(LONG handle, HSTRING* out, LONG maximum) {
  std::string bytes;
  if (!Read(handle, bytes)) return FALSE;
  std::string text = TextFrom(bytes, 0);
  // The same limit as for data: the closing zero counts toward the maximum.
  if (static_cast<LONG>(text.size()) + 1 > maximum) return FALSE;
  LibStrGive(out, text, 1);
  return TRUE;
}

// The value is the far address of the command text; the text is read no
// further than its block reaches.
HSTRING TevDDEGetExecuteString(LONG value) {
  // The high word is used as the block's handle and the low word as the offset: 0x01230010 reads
  // block 0x0123 from byte 16.
  HGLOBAL block = static_cast<HGLOBAL>(HIWORD(static_cast<DWORD>(value)));
  WORD offset = LOWORD(static_cast<DWORD>(value));
  std::string bytes;
  if (!block || !Read(static_cast<LONG>(block), bytes)) return 0;
  // An offset at or past the block's end gives an empty text, while a block that cannot be locked
  // gives a 0 handle.
  std::string text = TextFrom(bytes, offset);
  return LibStrGiveX(text);
}
