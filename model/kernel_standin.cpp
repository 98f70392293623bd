// Stand-in for the kernel's global memory until the kernel library serves
// it; compiled to nothing once the kernel's header is present.
#include "model/kernel_api.h"

#if !TARN_MODEL_KERNEL_MEMORY

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/kernel/handle_table.h"

namespace {

struct Block {
  std::unique_ptr<BYTE[]> data;
  DWORD size = 0;
  UINT flags = 0;
};

tarn::HandleTable<Block>& blocks() {
  static tarn::HandleTable<Block> table(4, 2);
  return table;
}

int failCount = 0;

bool failNext() {
  if (failCount > 0) {
    --failCount;
    return true;
  }
  return false;
}

}  // namespace

namespace tarn {
void StandinFailAllocations(int count) { failCount = count; }
}

HGLOBAL GlobalAlloc(UINT flags, DWORD bytes) {
  if (failNext()) return 0;
  auto b = std::make_unique<Block>();
  b->data.reset(new BYTE[bytes ? bytes : 1]());
  b->size = bytes;
  b->flags = flags;
  return blocks().add(std::move(b));
}

HGLOBAL GlobalReAlloc(HGLOBAL h, DWORD bytes, UINT flags) {
  Block* b = blocks().get(h);
  if (!b) return 0;
  if (flags & GMEM_MODIFY) {
    b->flags = flags & ~GMEM_MODIFY;
    return h;
  }
  if (failNext()) return 0;
  // A fresh copy every time, so that stale pointers show up in tests.
  std::unique_ptr<BYTE[]> data(new BYTE[bytes ? bytes : 1]());
  std::memcpy(data.get(), b->data.get(), std::min(bytes, b->size));
  b->data = std::move(data);
  b->size = bytes;
  return h;
}

HGLOBAL GlobalFree(HGLOBAL h) { return blocks().remove(h) ? 0 : h; }

LPVOID GlobalLock(HGLOBAL h) {
  Block* b = blocks().get(h);
  return b ? b->data.get() : nullptr;
}

BOOL GlobalUnlock(HGLOBAL h) { return blocks().get(h) != nullptr ? FALSE : FALSE; }

DWORD GlobalSize(HGLOBAL h) {
  Block* b = blocks().get(h);
  return b ? b->size : 0;
}

DWORD GlobalCompact(DWORD) { return 0x100000; }

#endif

#if !TARN_MODEL_KERNEL_TEXT

#include <cstdio>
#include <map>
#include <string>

namespace {
int boxAnswer = 0;
int boxCount = 0;
tarn::StandinBox lastBox;
std::map<UINT, std::string>& strings() {
  static std::map<UINT, std::string> table;
  return table;
}
}  // namespace

namespace tarn {
void StandinSetBoxAnswer(int answer) { boxAnswer = answer; }
const StandinBox& StandinLastBox() { return lastBox; }
int StandinBoxCount() { return boxCount; }
void StandinSetString(UINT id, LPCSTR text) { strings()[id] = text; }
}  // namespace tarn

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style) {
  ++boxCount;
  lastBox.owner = owner;
  std::snprintf(lastBox.text, sizeof lastBox.text, "%s", text ? text : "");
  std::snprintf(lastBox.caption, sizeof lastBox.caption, "%s", caption ? caption : "");
  lastBox.style = style;
  return boxAnswer ? boxAnswer : IDOK;
}

int LoadString(HINSTANCE, UINT id, LPSTR buffer, int size) {
  auto it = strings().find(id);
  if (it == strings().end() || size <= 0) return 0;
  int n = std::snprintf(buffer, size, "%s", it->second.c_str());
  return n < size ? n : size - 1;
}

// The wsprintf size prefixes (F, N, l) mean nothing to the C library here:
// 32-bit arguments arrive as int.
int wvsprintf(LPSTR out, LPCSTR format, va_list args) {
  std::string f;
  for (const char* p = format; *p; ++p) {
    f += *p;
    if (*p != '%') continue;
    ++p;
    while (*p && std::string("-+ #0123456789.").find(*p) != std::string::npos) f += *p++;
    while (*p == 'F' || *p == 'N' || *p == 'l') ++p;
    if (!*p) break;
    f += *p;
  }
  return std::vsnprintf(out, 1024, f.c_str(), args);
}

int wsprintf(LPSTR out, LPCSTR format, ...) {
  va_list a;
  va_start(a, format);
  int n = wvsprintf(out, format, a);
  va_end(a);
  return n;
}

#endif

#if !TARN_MODEL_KERNEL_FILE

#include <fcntl.h>
#include <unistd.h>

HFILE _lopen(LPCSTR path, int mode) {
  int flags = mode == WRITE ? O_WRONLY : mode == READ_WRITE ? O_RDWR : O_RDONLY;
  int fd = ::open(path, flags);
  return fd < 0 || fd > 0x7FFF ? HFILE_ERROR : static_cast<HFILE>(fd);
}

HFILE _lcreat(LPCSTR path, int) {
  int fd = ::open(path, O_RDWR | O_CREAT | O_TRUNC, 0644);
  return fd < 0 || fd > 0x7FFF ? HFILE_ERROR : static_cast<HFILE>(fd);
}

UINT _lread(HFILE f, LPVOID buffer, UINT count) {
  ssize_t n = ::read(f, buffer, count);
  return n < 0 ? 0xFFFF : static_cast<UINT>(n);
}

UINT _lwrite(HFILE f, LPCVOID buffer, UINT count) {
  ssize_t n = ::write(f, buffer, count);
  return n < 0 ? 0xFFFF : static_cast<UINT>(n);
}

LONG _llseek(HFILE f, LONG offset, int origin) {
  off_t r = ::lseek(f, offset, origin);
  return r < 0 ? -1 : static_cast<LONG>(r);
}

HFILE _lclose(HFILE f) { return ::close(f) == 0 ? 0 : HFILE_ERROR; }

#endif
