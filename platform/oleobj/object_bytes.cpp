// An object's block: what an application stores for it. Every length and
// kind is checked before use, since blocks come from application files.
#include <cstring>

#include "platform/kernel/bytes.h"
#include "platform/kernel/file.h"
#include "platform/oleobj/objects_internal.h"

namespace tarn::oleobj {
namespace {

constexpr BYTE kMagic[4] = {'T', 'O', 'L', 'B'};
constexpr WORD kVersion = 1;
// 16u << 20 is 16,777,216 bytes. The same limit holds for data a server wants to save and for data
// read from a block.
constexpr DWORD kDataMax = 16u << 20;
constexpr DWORD kFileMax = 16u << 20;

// Writes a 16-bit length and then the characters without a terminator, so "abc" takes five bytes.
// Reader::Text is the counterpart.
void Text(std::vector<BYTE>& b, const std::string& s) {
  BYTE n[2];
  put16(n, static_cast<WORD>(s.size()));
  b.insert(b.end(), n, n + 2);
  b.insert(b.end(), s.begin(), s.end());
}

// Reads forward through a block. at must not exceed size: each check compares with size - at,
// which then cannot wrap, and no sum with an untrusted length is formed. A failed read may already
// have moved at, so the caller gives the block up.
struct Reader {
  const BYTE* p;
  DWORD size, at = 0;
  bool Word(WORD& v) {
    if (size - at < 2) return false;
    v = get16(p + at);
    at += 2;
    return true;
  }
  bool Long(DWORD& v) {
    if (size - at < 4) return false;
    v = get32(p + at);
    at += 4;
    return true;
  }
  bool Text(std::string& s, size_t max) {
    WORD n = 0;
    if (!Word(n) || n > max || size - at < n) return false;
    s.assign(reinterpret_cast<const char*>(p + at), n);
    at += n;
    // Texts are names: no zeros inside.
    return s.find('\0') == std::string::npos;
  }
};

// The data of the object's present state.
std::vector<BYTE> Data(const Object& o) {
  // Without a live server state, the stored bytes are the data.
  if (!o.server || !o.state || !o.server->save) return o.data;
  // The server is asked twice: with a null buffer for the size, then to fill exactly that many
  // bytes. A size over the limit or a different count the second time falls back to the stored
  // bytes.
  DWORD need = o.server->save(o.state, nullptr, 0);
  if (need > kDataMax) return o.data;
  std::vector<BYTE> d(need);
  if (need && o.server->save(o.state, d.data(), need) != need) return o.data;
  return d;
}

// Checks a whole bitmap file image, so that drawing and measuring can read its header fields
// without tests of their own. The size test comes first; an empty image is refused before p is
// read.
bool BitmapImageOk(const BYTE* p, DWORD size) {
  constexpr DWORD kFileHeader = 14, kInfo = 40;
  if (size < kFileHeader + kInfo || p[0] != 'B' || p[1] != 'M') return false;
  DWORD bits = get32(p + 10), infoSize = get32(p + 14);
  if (infoSize < kInfo || infoSize > size - kFileHeader) return false;
  LONG width = static_cast<LONG>(get32(p + 18)), height = static_cast<LONG>(get32(p + 22));
  WORD planes = get16(p + 26), count = get16(p + 28);
  DWORD compression = get32(p + 30), used = get32(p + 46);
  // A negative height means rows stored top down. The range also makes the negation below free of
  // overflow.
  if (width <= 0 || width > 32767 || height == 0 || height < -32767 || height > 32767 || planes != 1) return false;
  if (count != 1 && count != 4 && count != 8 && count != 24 && count != 32) return false;
  if (compression != 0) return false;
  // Up to 8 bits per pixel, a used count of 0 means the full palette: 4 bits give 16 colours.
  // Above that, 0 means no palette.
  DWORD colours = count <= 8 ? (used ? used : 1u << count) : used;
  if (colours > 256) return false;
  // The first byte after the palette, before which the pixels may not start. A 40-byte info header
  // with 16 colours gives 14 + 40 + 64 = 118.
  DWORD table = kFileHeader + infoSize + colours * 4;
  DWORD rows = static_cast<DWORD>(height < 0 ? -height : height);
  // Rows are padded to four bytes: 10 pixels at 24 bits are 240 bits, (240 + 31) / 32 = 8 units,
  // so 32 bytes.
  DWORD stride = ((static_cast<DWORD>(width) * count + 31) / 32) * 4;
  if (table > size || bits < table || bits > size) return false;
  return static_cast<unsigned long long>(stride) * rows <= size - bits;
}

}  // namespace

// The layout is magic, version, type, class name, description, path, data length, data. from_bytes
// reads the same order, so both change together. With empty data the length is the last four
// bytes, which KOOMCREATESTATICOBJECTHEADER relies on.
std::vector<BYTE> to_bytes(const Object& o) {
  std::vector<BYTE> b(kMagic, kMagic + 4);
  BYTE w[4];
  put16(w, kVersion), b.insert(b.end(), w, w + 2);
  put16(w, static_cast<WORD>(o.type)), b.insert(b.end(), w, w + 2);
  Text(b, o.className);
  std::string description = o.description;
  if (o.server && o.server->description && description.empty()) description = o.server->description;
  // Cut to the length from_bytes accepts; a longer description would make the block unreadable.
  Text(b, description.substr(0, kDescriptionMax));
  Text(b, o.path);
  std::vector<BYTE> data = o.type == OLE_TYPE_EMBEDDED || o.type == OLE_TYPE_LINKED ? Data(o) : o.data;
  put32(w, static_cast<DWORD>(data.size())), b.insert(b.end(), w, w + 4);
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

std::unique_ptr<Object> from_bytes(const BYTE* bytes, DWORD size) {
  if (!bytes || size < 4 || std::memcmp(bytes, kMagic, 4) != 0) return nullptr;
  Reader r{bytes, size, 4};
  WORD version = 0, type = 0;
  DWORD length = 0;
  auto o = std::make_unique<Object>();
  if (!r.Word(version) || version != kVersion || !r.Word(type) || type < OLE_TYPE_EMBEDDED || type > OLE_TYPE_PACKAGE)
    return nullptr;
  o->type = type;
  // The data must fill the rest of the block exactly, so a truncated block and one with trailing
  // bytes are both refused.
  if (!r.Text(o->className, kClassNameMax) || !r.Text(o->description, kDescriptionMax) || !r.Text(o->path, kPathMax) ||
      !r.Long(length) || length > kDataMax || length != size - r.at)
    return nullptr;
  o->data.assign(bytes + r.at, bytes + size);
  // What each type cannot do without: a class to find the server, a path to link to or name the
  // file, or a bitmap that can be drawn.
  switch (type) {
    case OLE_TYPE_EMBEDDED:
      if (o->className.empty()) return nullptr;
      break;
    case OLE_TYPE_LINKED:
      if (o->className.empty() || o->path.empty()) return nullptr;
      break;
    case OLE_TYPE_STATIC:
      if (!BitmapImageOk(o->data.data(), static_cast<DWORD>(o->data.size()))) return nullptr;
      break;
    case OLE_TYPE_PACKAGE:
      if (o->path.empty()) return nullptr;
      break;
    default: return nullptr;
  }
  return o;
}

std::unique_ptr<Object> static_picture(const BYTE* image, DWORD size) {
  if (!image || !BitmapImageOk(image, size)) return nullptr;
  auto o = std::make_unique<Object>();
  o->type = OLE_TYPE_STATIC;
  o->description = "Picture";
  o->data.assign(image, image + size);
  return o;
}

// A missing server is not a failure: the object keeps its data and is drawn as a label. False
// means the server is there but gave no state.
bool attach_server(Object& o) {
  if (o.type != OLE_TYPE_EMBEDDED && o.type != OLE_TYPE_LINKED) return true;
  o.server = find_server(o.className.c_str());
  if (!o.server) return true;
  // Empty data marks a new object, which the server creates; anything else is loaded. A server
  // without create gets even empty data through load.
  o.state = o.data.empty() && o.server->create ? o.server->create()
                                               : o.server->load ? o.server->load(o.data.data(), static_cast<DWORD>(o.data.size()))
                                                                : nullptr;
  if (!o.state) return false;
  // From here the server's state is the object's content, and Data asks the server for it when a
  // block is made.
  o.data.clear();
  return true;
}

// An empty result stands for a file that is missing, empty, over kFileMax or cut short; callers
// treat these alike.
std::vector<BYTE> read_file(const std::string& path) {
  std::vector<BYTE> bytes;
  HFILE f = _lopen(path.c_str(), OF_READ);
  if (f == HFILE_ERROR) return bytes;
  // Seeking to the end (2) returns the size, so the position must go back to the start before
  // reading.
  LONG size = _llseek(f, 0, 2);
  if (size > 0 && static_cast<DWORD>(size) <= kFileMax && _llseek(f, 0, 0) == 0) {
    bytes.resize(static_cast<size_t>(size));
    if (_lread(f, bytes.data(), static_cast<UINT>(size)) != static_cast<UINT>(size)) bytes.clear();
  }
  _lclose(f);
  return bytes;
}

}  // namespace tarn::oleobj

using namespace tarn::oleobj;

DWORD KOOMCREATEOBJECT(DWORD client, const void* bytes, DWORD size, WORD) {
  auto* p = static_cast<const BYTE*>(bytes);
  // The first two bytes tell a bitmap file from an object block, which starts with 'T'. from_bytes
  // also deals with a null pointer.
  std::unique_ptr<Object> o = p && size >= 2 && p[0] == 'B' && p[1] == 'M' ? static_picture(p, size) : from_bytes(p, size);
  return adopt(client, std::move(o));
}

// Builds the block of a picture without its data, then writes the coming image's size into the
// length field. The caller appends exactly size bytes of bitmap file to complete the block.
int KOOMCREATESTATICOBJECTHEADER(int, DWORD size, void* buffer, int bufferSize) {
  Object o;
  o.type = OLE_TYPE_STATIC;
  o.description = "Picture";
  std::vector<BYTE> b = to_bytes(o);
  // The header's data length announces the image that follows it.
  tarn::put32(b.data() + b.size() - 4, size);
  // A buffer that is missing or too small gives 0; the needed size is not reported.
  if (!buffer || bufferSize < static_cast<int>(b.size())) return 0;
  std::memcpy(buffer, b.data(), b.size());
  return static_cast<int>(b.size());
}
