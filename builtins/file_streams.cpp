/*
 * Keeps up to twenty buffered file streams in a fixed slot table and names them to the application
 * by 16-bit handles. An open puts a FileStream into a free slot, later calls reach it from the
 * handle through SlotOf, and a close empties the slot. Within a stream one buffer serves both
 * directions, and writing_ tells whether it holds pending output or read-ahead. A change of
 * direction, a seek, a raw transfer and a close all go through Flush first, which brings the
 * file's own position to the stream's and empties the buffer.
 */
#include "builtins/file_streams.h"

#include <cstring>
#include <memory>

#include "builtins/string_buffers.h"
#include "builtins/receive.h"
#include "platform/kernel/bytes.h"
#include "platform/numlib/text.h"

namespace {

constexpr size_t kBufferBytes = 4096;
constexpr DWORD kPieceBytes = 32768;  // one _lread or _lwrite

struct Slot {
  std::unique_ptr<FileStream> stream;
  WORD serial = 0;
};
Slot slots[kFileStreams];

// The slot plus one fills the low five bits, so no handle is 0, and the serial fills the eleven
// above: slot 2 with serial 3 gives 3 * 32 + 3 = 99.
WORD HandleOf(int slot) { return static_cast<WORD>((slots[slot].serial << 5) | (slot + 1)); }

int SlotOf(WORD handle) {
  int i = (handle & 31) - 1;
  if (i < 0 || i >= kFileStreams || !slots[i].stream || slots[i].serial != (handle >> 5)) return -1;
  return i;
}

int FreeSlot() {
  for (int i = 0; i < kFileStreams; ++i)
    if (!slots[i].stream) return i;
  return -1;
}

// The language's 3 and 4 are not OpenFile access values, so they become plain writing and
// read-write. They add no OF_CREATE, which would empty an existing file.
UINT AccessFlags(LONG access, LONG mode) {
  switch (access) {
    case kOfWrite: return OF_CREATE | OF_WRITE;
    case kOfReadWrite: return (mode & OF_CREATE) ? OF_CREATE | OF_READWRITE : OF_READWRITE;
    case kOfAppend: return OF_WRITE;
    case kOfReadAppend: return OF_READWRITE;
    default: return OF_READ;
  }
}

}  // namespace

bool FileStream::Fill() {
  buf_.resize(kBufferBytes);
  pos_ = 0;
  UINT n = _lread(file_, buf_.data(), static_cast<UINT>(kBufferBytes));
  if (n == static_cast<UINT>(HFILE_ERROR)) {
    error_ = true;
    n = 0;
  }
  buf_.resize(n);
  return n > 0;
}

int FileStream::RawGet() {
  // Pending output must leave the shared buffer first, or it would be read back as file data.
  if (writing_ && !Flush()) return -1;
  if (pos_ == buf_.size() && !Fill()) return -1;
  return static_cast<BYTE>(buf_[pos_++]);
}

int FileStream::Get() {
  if (pushed_ >= 0) {
    last_ = pushed_;
    lastWidth_ = pushedWidth_;
    pushed_ = -1;
    pushedWidth_ = 0;
    return last_;
  }
  int c = RawGet();
  lastWidth_ = c < 0 ? 0 : 1;
  if (c == '\r' && text_) {
    int d = RawGet();
    if (d == '\n') {
      c = '\n';
      lastWidth_ = 2;
    } else if (d >= 0) {
      // The byte after a lone CR belongs to the next Get. RawGet has just advanced pos_, so the
      // step back stays inside the buffer even after a refill.
      --pos_;
    }
  }
  last_ = c;
  return c;
}

void FileStream::Unget() {
  if (last_ < 0 || pushed_ >= 0) return;
  pushed_ = last_;
  pushedWidth_ = lastWidth_;
  // With last_ cleared, a second Unget without a Get between them does nothing.
  last_ = -1;
}

bool FileStream::Put(BYTE c) {
  if (!writing_) {
    if (!Flush()) return false;
    writing_ = true;
  }
  if (c == '\n' && text_) buf_ += '\r';
  buf_ += static_cast<char>(c);
  return buf_.size() < kBufferBytes || Flush();
}

bool FileStream::Flush() {
  bool ok = true;
  if (writing_) {
    if (!buf_.empty()) {
      if (append_) _llseek(file_, 0, FILE_END);
      UINT n = _lwrite(file_, buf_.data(), static_cast<UINT>(buf_.size()));
      ok = n == buf_.size();
    }
    writing_ = false;
  } else {
    // The file stands past the read-ahead, so it moves back over the unread bytes and a byte given
    // back. With 4096 bytes read, pos_ at 10 and a CR LF given back, that is 4086 + 2 = 4088,
    // which leaves the file at 8.
    LONG back = static_cast<LONG>(buf_.size() - pos_) + pushedWidth_;
    if (back) ok = _llseek(file_, -back, FILE_CURRENT) != -1;
  }
  buf_.clear();
  pos_ = 0;
  pushed_ = last_ = -1;
  pushedWidth_ = lastWidth_ = 0;
  if (!ok) error_ = true;
  return ok;
}

LONG FileStream::Tell() {
  LONG at = _llseek(file_, 0, FILE_CURRENT);
  if (at < 0) return -1;
  if (writing_) return at + static_cast<LONG>(buf_.size());
  return at - static_cast<LONG>(buf_.size() - pos_) - pushedWidth_;
}

bool FileStream::Seek(LONG offset, int origin) {
  // Without the flush an offset from the current position would count from the end of the
  // read-ahead.
  if (origin < FILE_BEGIN || origin > FILE_END || !Flush()) return false;
  return _llseek(file_, offset, origin) != -1;
}

DWORD FileStream::ReadRaw(std::string* into, DWORD count, bool* failed) {
  *failed = !Flush();
  DWORD total = 0;
  char piece[kPieceBytes];
  while (!*failed && total < count) {
    // A count of 70000 goes as 32768, 32768 and 4464 bytes. Bytes read before an error stay in the
    // string.
    DWORD want = count - total < kPieceBytes ? count - total : kPieceBytes;
    UINT n = _lread(file_, piece, static_cast<UINT>(want));
    if (n == static_cast<UINT>(HFILE_ERROR)) {
      *failed = true;
      error_ = true;
      break;
    }
    if (n == 0) break;
    into->append(piece, n);
    total += n;
  }
  return total;
}

DWORD FileStream::WriteRaw(const char* bytes, DWORD count) {
  if (!Flush()) return 0;
  if (append_) _llseek(file_, 0, FILE_END);
  DWORD total = 0;
  while (total < count) {
    DWORD want = count - total < kPieceBytes ? count - total : kPieceBytes;
    UINT n = _lwrite(file_, bytes + total, static_cast<UINT>(want));
    if (n == static_cast<UINT>(HFILE_ERROR)) break;
    total += n;
    if (n < want) break;
  }
  if (total < count) error_ = true;
  return total;
}

bool FileStream::Close() {
  bool ok = Flush();
  // The file is closed even when the flush failed; the result reports either failure.
  return _lclose(file_) != HFILE_ERROR && ok;
}

FileStream* LibFileStream(WORD handle) {
  int i = SlotOf(handle);
  return i < 0 ? nullptr : slots[i].stream.get();
}

BOOL LibFileOpen(WORD* handle, LPCSTR name, LONG mode, OFSTRUCT* of) {
  std::string file = name ? name : "";
  TxtTrimInPlace(file.data());
  file.resize(std::char_traits<char>::length(file.c_str()));
  UINT low = static_cast<UINT>(mode & 0xFFFF);
  if (mode & (OF_PARSE | OF_DELETE | OF_EXIST)) {
    if ((mode & OF_PARSE) && handle) tarn::put16(reinterpret_cast<BYTE*>(handle), 0);
    return OpenFile(file.c_str(), of, low) != HFILE_ERROR;
  }
  if (handle) tarn::put16(reinterpret_cast<BYTE*>(handle), 0);
  int slot = FreeSlot();
  // Checked before OpenFile, so that a full table neither creates a file nor leaves one open
  // without a stream.
  if (slot < 0) return FALSE;
  LONG access = mode & kOfAccessMask;
  HFILE f = OpenFile(file.c_str(), of, AccessFlags(access, mode) | (low & 0xFFF0));
  if (f == HFILE_ERROR) return FALSE;
  bool append = access == kOfAppend || access == kOfReadAppend;
  slots[slot].stream = std::make_unique<FileStream>(f, !(mode & kOfBinary), append);
  // Serials run from 1 to 2047 and then start again at 1, which keeps them within the handle's
  // eleven bits.
  slots[slot].serial = static_cast<WORD>(slots[slot].serial % 2047 + 1);
  if (append) slots[slot].stream->Seek(0, FILE_END);
  if (handle) tarn::put16(reinterpret_cast<BYTE*>(handle), HandleOf(slot));
  return TRUE;
}

BOOL LibFileCloseStream(WORD handle) {
  int i = SlotOf(handle);
  if (i < 0) return FALSE;
  // The slot is free from here, whether or not the close succeeds.
  std::unique_ptr<FileStream> s = std::move(slots[i].stream);
  return s->Close();
}

void LibFileCloseAll() {
  for (int i = 0; i < kFileStreams; ++i)
    if (slots[i].stream) LibFileCloseStream(HandleOf(i));
}

int LibFileOpenCount() {
  int n = 0;
  for (const Slot& s : slots) n += s.stream ? 1 : 0;
  return n;
}

BOOL TevFileOpen(WORD* handle, LPCSTR name, LONG mode) {
  // Reopening needs an OFSTRUCT filled by an earlier open, and the one here starts empty.
  if (mode & OF_REOPEN) return FALSE;
  OFSTRUCT of{};
  return LibFileOpen(handle, name, mode, &of);
}

BOOL TevFileOpenExt(WORD* handle, LPCSTR name, LONG mode, HSTRING* ofString) {
  if (!ofString) return FALSE;
  OFSTRUCT of{};
  if (mode & OF_REOPEN) {
    HSTRING h = LibSlotGet(ofString);
    DWORD n = 0;
    LPSTR bytes = HstrLock(h, &n);
    bool whole = bytes && n >= sizeof of;
    if (whole) std::memcpy(&of, bytes, sizeof of);
    HstrUnlock(h);
    if (!whole) return FALSE;
    of.szPathName[OFS_MAXPATHNAME - 1] = 0;  // the record is the application's bytes
  }
  BOOL ok = LibFileOpen(handle, name, mode, &of);
  // A new buffer, never the bytes of a string that others may share.
  if (LibStrAllocBuffer(ofString, sizeof of, FALSE)) {
    HSTRING h = LibSlotGet(ofString);
    DWORD n = 0;
    if (LPSTR bytes = HstrLock(h, &n)) std::memcpy(bytes, &of, sizeof of);
    HstrUnlock(h);
  }
  return ok;
}

BOOL TevFileClose(WORD* handle) {
  if (!handle) return FALSE;
  WORD h = tarn::get16(reinterpret_cast<BYTE*>(handle));
  if (!h || !LibFileStream(h)) return FALSE;
  tarn::put16(reinterpret_cast<BYTE*>(handle), 0);
  return LibFileCloseStream(h);
}
