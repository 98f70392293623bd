/*
 * Moves characters, lines and blocks of bytes between the language's file handles and strings.
 * Each call looks its FileStream up by handle and fails when there is none. Character and line
 * calls go through the stream's Get, Unget and Put, block calls through ReadRaw and WriteRaw, and
 * what is read for a string is gathered first and then copied into a new buffer by Store. Whether
 * a lead byte takes a second byte with it is asked of the text library when the call runs.
 */
#include "builtins/file_io.h"

#include <cstring>
#include <string>

#include "builtins/file_streams.h"
#include "builtins/receive.h"
#include "builtins/string_buffers.h"
#include "builtins/strings.h"
#include "platform/numlib/text.h"

namespace {

// Stores the bytes as the string's text (length: bytes plus the zero).
BOOL Store(HSTRING* out, const std::string& bytes) {
  // The extra byte holds the closing zero. The bytes are copied by count, so zeros within them
  // survive.
  if (!LibStrAllocBuffer(out, static_cast<DWORD>(bytes.size() + 1), FALSE)) return FALSE;
  HSTRING h = LibSlotGet(out);
  DWORD n = 0;
  LPSTR p = HstrLock(h, &n);
  if (p) {
    std::memcpy(p, bytes.data(), bytes.size());
    p[bytes.size()] = 0;
  }
  HstrUnlock(h);
  return p != nullptr;
}

// One line's bytes: up to a line feed (CR LF or LF, not kept) or the
// limit; a CR before anything else stays. False at the end of the file
// before any byte.
bool ReadLine(FileStream* s, LONG maximum, bool multiByte, std::string* line) {
  LONG chars = 0;
  bool any = false;
  // The maximum includes the closing zero: 10 allows 9 characters, and 1 reads nothing and gives
  // false. A two-byte character counts once, so a line may hold more bytes than that. The limit is
  // tested before the line end is sought: with 4, "abc" fills the read and its line feed is left
  // for the next one.
  while (chars < maximum - 1) {
    int c = s->Get();
    if (c < 0) break;
    // Set before the line-end test, so that an empty line is a success and only the end of the
    // file is not.
    any = true;
    if (c == '\n') break;
    if (c == '\r') {
      int d = s->Get();
      if (d == '\n') break;
      // The byte after a lone CR belongs to the line and goes back to be read in the next turn.
      if (d >= 0) s->Unget();
    }
    *line += static_cast<char>(c);
    if (multiByte && TxtIsLeadByte(static_cast<BYTE>(c))) {
      int t = s->Get();
      if (t < 0) line->back() = ' ';  // a lead byte at the end of the file
      else *line += static_cast<char>(t);
    }
    ++chars;
  }
  return any;
}

BOOL ReadLineInto(WORD handle, HSTRING* out, LONG maximum, bool multiByte) {
  FileStream* s = LibFileStream(handle);
  if (!s || !out || maximum <= 0) return FALSE;
  std::string line;
  if (!ReadLine(s, maximum, multiByte, &line)) return FALSE;
  return Store(out, line);
}

}  // namespace

LONG TevFileGetChar(WORD handle) {
  FileStream* s = LibFileStream(handle);
  // The end of the file and an unknown handle both give -1.
  return s ? s->Get() : -1;
}

BOOL TevFileGetC(WORD handle, LONG* code) {
  FileStream* s = LibFileStream(handle);
  if (!s) return FALSE;
  int c = s->Get();
  if (c < 0) return FALSE;
  if (TxtIsMultiByte() && TxtIsLeadByte(static_cast<BYTE>(c))) {
    int t = s->Get();
    if (t < 0) return FALSE;
    // The lead byte becomes the high byte: 0x81 followed by 0x40 gives 0x8140. If the second byte
    // is missing, the call fails and code is not set.
    c = c * 256 + t;
  }
  if (code) LibPutLong(code, c);
  return TRUE;
}

LONG TevFilePutChar(WORD handle, LONG byte) {
  if (!handle) return 0;
  FileStream* s = LibFileStream(handle);
  BYTE b = static_cast<BYTE>(byte);
  // The answer is the byte as written, 0 to 255: a value of 321 writes and returns 65. Handle 0
  // gives 0, while an unknown handle or a failed write gives -1.
  return s && s->Put(b) ? b : -1;
}

BOOL TevFilePutC(WORD handle, LONG code) {
  FileStream* s = LibFileStream(handle);
  if (!s) return FALSE;
  if (!TxtIsMultiByte() || code < 256) return s->Put(static_cast<BYTE>(code));
  bool ok = s->Put(static_cast<BYTE>(code >> 8));
  // A low byte of zero is not written, so 0x4100 puts out the single byte 0x41.
  if (ok && (code & 0xFF)) ok = s->Put(static_cast<BYTE>(code));
  return ok;
}

BOOL TevFilePutStr(WORD handle, LPCSTR text) {
  FileStream* s = LibFileStream(handle);
  if (!s) return FALSE;
  // Null text writes just the line end. The first error stops the loop, and the tests below then
  // write nothing more.
  for (const char* p = text ? text : ""; *p && !s->Error(); ++p) s->Put(static_cast<BYTE>(*p));
  // The line end is CR LF in both modes: text mode writes a line feed so.
  if (!s->Error() && !s->Text()) s->Put('\r');
  if (!s->Error()) s->Put('\n');
  return !s->Error();
}

BOOL TevFileGetStr(WORD handle, HSTRING* out, LONG maximum) {
  return TxtIsMultiByte() ? LibFileReadLineMb(handle, out, maximum) : LibFileReadLine(handle, out, maximum);
}

BOOL LibFileReadLine(WORD handle, HSTRING* out, LONG maximum) { return ReadLineInto(handle, out, maximum, false); }
BOOL LibFileReadLineMb(WORD handle, HSTRING* out, LONG maximum) { return ReadLineInto(handle, out, maximum, true); }

LONG TevFileRead(WORD handle, HSTRING* out, LONG count) {
  if (!handle || count < 0 || !out) return 0;
  FileStream* s = LibFileStream(handle);
  if (!s) return -1;
  std::string bytes;
  bool failed = false;
  // The count is capped at the largest string, so a larger request comes back shorter, and the
  // result tells how many bytes were read.
  DWORD got = s->ReadRaw(&bytes, count > static_cast<LONG>(kLibMaxStringBytes) ? kLibMaxStringBytes : count, &failed);
  // A read error leaves the caller's string as it was.
  if (failed) return -1;
  if (!Store(out, bytes)) return 0;
  return static_cast<LONG>(got);
}

LONG TevFileWrite(WORD handle, HSTRING string, LONG count) {
  LONG written = 0;
  FileStream* s = handle && count >= 0 ? LibFileStream(handle) : nullptr;
  if (s) {
    DWORD n = 0;
    LPSTR bytes = HstrLock(string, &n);
    // The smaller of count and the string's length is written, so a count of 100 for a length of 6
    // writes 6 bytes.
    if (bytes) written = static_cast<LONG>(s->WriteRaw(bytes, static_cast<DWORD>(count) < n ? count : n));
    HstrUnlock(string);
  }
  // The string is released on every path, a bad handle or count included, so the caller gives up
  // its reference by calling.
  HstrRelease(string);
  return written;
}

BOOL TevFileSeek(WORD handle, LONG offset, LONG origin) {
  FileStream* s = LibFileStream(handle);
  return s && s->Seek(offset, static_cast<int>(origin));
}

LONG TevFileTell(WORD handle) {
  FileStream* s = LibFileStream(handle);
  return s ? s->Tell() : -1;
}
