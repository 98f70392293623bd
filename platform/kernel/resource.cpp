/*
 * Keeps the compiled-in resource tables searchable by module, type and name, and hands out 16-bit
 * handles to what is found. RegisterResources fills an index per module; FindResource turns a
 * match into an HRSRC, which loading, sizing and file access then take. Loading makes one counted,
 * writable copy per resource, while LoadString and AccessResource read the registered bytes
 * directly. All shared state sits in one registry behind one mutex that is not recursive.
 */
#include "platform/kernel/resource.h"

#include "platform/kernel/file.h"
#include "platform/kernel/handle_table.h"
#include "platform/kernel/strings.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// The writable copy behind an HGLOBAL. It keeps its entry so that the last FreeResource can find
// the matching loaded_of record.
struct Loaded {
  const tarn::ResourceEntry* entry;
  std::vector<unsigned char> bytes;
  int loads = 1;
};

// A module's entries by type and name (PartKey of each): the first entry
// of a type and name is the one found.
using ModuleIndex = std::unordered_map<std::string, const tarn::ResourceEntry*>;

// mu guards every member. found and loaded_of are the reverse maps of handles and loaded, so each
// pair must change together.
struct Registry {
  std::mutex mu;
  std::map<std::string, ModuleIndex> by_module;  // key: upper-case module name
  std::map<const tarn::ResourceEntry*, HRSRC> found;
  tarn::HandleTable<const tarn::ResourceEntry*> handles{0x8001, 2};
  tarn::HandleTable<Loaded> loaded{0x8002, 2};
  std::map<const tarn::ResourceEntry*, HGLOBAL> loaded_of;
};

// Built on first use, so tables that register from static constructors find it ready whatever
// order those run in.
Registry& R() {
  static Registry r;
  return r;
}

std::string Upper(const char* s) {
  std::string u = s ? s : "";
  AnsiUpperBuff(u.data(), static_cast<UINT>(u.size()));
  return u;
}

// A name argument as a number or an upper-case name.
struct Key {
  bool is_id;
  WORD id;
  std::string name;
};

// "#261" and MAKEINTRESOURCE(261) give the same key. A lone "#" is a name, but "#12a", "#0" and
// "#65536" are refused. Id 0 and the empty name are refused too.
bool ParseKey(LPCSTR p, Key& k) {
  if (IS_INTRESOURCE(p)) {
    k.is_id = true;
    k.id = LOWORD(static_cast<DWORD>(reinterpret_cast<uintptr_t>(p)));
    return k.id != 0;
  }
  if (p[0] == '#' && p[1]) {
    unsigned long v = 0;
    for (const char* q = p + 1; *q; ++q) {
      // Testing v before it grows keeps it from overflowing on long digit strings.
      if (*q < '0' || *q > '9' || v > 0xFFFF) return false;
      v = v * 10 + static_cast<unsigned long>(*q - '0');
    }
    if (v == 0 || v > 0xFFFF) return false;
    k.is_id = true;
    k.id = static_cast<WORD>(v);
    return true;
  }
  k.is_id = false;
  k.name = Upper(p);
  return !k.name.empty();
}

// One half of an index key: a number and a name never read alike.
void AppendPart(std::string& key, const char* name, WORD id) {
  // Id 261 (0x0105) becomes the bytes 1, 1, 5, 0. An id part has a fixed length, so a zero byte
  // inside it does not end it early.
  if (name) {
    key += '\2';
    key += name;
  } else {
    key += '\1';
    key += static_cast<char>(id >> 8);
    key += static_cast<char>(id & 0xFF);
  }
  key += '\0';
}

std::string EntryKey(const tarn::ResourceEntry& e) {
  std::string key;
  AppendPart(key, e.type_name, e.type_id);
  AppendPart(key, e.name, e.name_id);
  return key;
}

// Must add the parts in EntryKey's order, type before name, or nothing matches.
std::string LookupKey(const Key& type, const Key& name) {
  std::string key;
  AppendPart(key, type.is_id ? nullptr : type.name.c_str(), type.id);
  AppendPart(key, name.is_id ? nullptr : name.name.c_str(), name.id);
  return key;
}

// The caller holds mu. The entry itself may be used after unlocking, since registered tables are
// never freed.
const tarn::ResourceEntry* EntryLocked(HRSRC res) {
  const tarn::ResourceEntry* const* e = R().handles.get(res);
  return e ? *e : nullptr;
}

}  // namespace

namespace tarn {

void RegisterResources(const char* module, const ResourceEntry* entries, size_t count) {
  std::lock_guard<std::mutex> lock(R().mu);
  std::string mod = Upper(module);
  ModuleIndex& index = R().by_module[mod];
  index.reserve(index.size() + count);
  for (size_t i = 0; i < count; ++i) {
    const ResourceEntry& e = entries[i];
    // An entry without data can never be found.
    if (!e.data) continue;
    // Two tables of one module naming the same resource: the later one
    // could never be found (string tables of two scripts compiled apart
    // collide this way). Say so; the first stays.
    if (!index.emplace(EntryKey(e), &e).second) {
      auto id = [](const char* n, WORD v) { return n ? std::string(n) : "#" + std::to_string(v); };
      std::fprintf(stderr, "resources: module \"%s\" has resource %s of type %s twice; compile its scripts together\n",
                   mod.c_str(), id(e.name, e.name_id).c_str(), id(e.type_name, e.type_id).c_str());
    }
  }
}

}  // namespace tarn

HRSRC FindResource(HINSTANCE module, LPCSTR name, LPCSTR type) {
  Key n, t;
  if (!name || !type || !ParseKey(name, n) || !ParseKey(type, t)) return 0;
  std::string mod;
  if (!tarn::ModuleKey(module, mod)) return 0;
  std::lock_guard<std::mutex> lock(R().mu);
  auto it = R().by_module.find(mod);
  if (it == R().by_module.end()) return 0;
  auto hit = it->second.find(LookupKey(t, n));
  if (hit == it->second.end()) return 0;
  const tarn::ResourceEntry* e = hit->second;
  // Finding a resource again answers the handle it already has, so repeated calls use up no more
  // handles.
  auto f = R().found.find(e);
  if (f != R().found.end()) return f->second;
  HRSRC h = R().handles.add(std::make_unique<const tarn::ResourceEntry*>(e));
  if (h) R().found[e] = h;
  return h;
}

HGLOBAL LoadResource(HINSTANCE, HRSRC res) {
  std::lock_guard<std::mutex> lock(R().mu);
  const tarn::ResourceEntry* e = EntryLocked(res);
  if (!e) return 0;
  // A later load gets the same handle, so it sees changes made through the earlier one.
  if (auto it = R().loaded_of.find(e); it != R().loaded_of.end()) {
    ++R().loaded.get(it->second)->loads;
    return it->second;
  }
  auto l = std::make_unique<Loaded>();
  l->entry = e;
  l->bytes.assign(e->data, e->data + e->size);
  HGLOBAL h = R().loaded.add(std::move(l));
  if (h) R().loaded_of[e] = h;
  return h;
}

// The pointer stays good until the last FreeResource, because the bytes are never resized after
// loading.
void* LockResource(HGLOBAL loaded) {
  std::lock_guard<std::mutex> lock(R().mu);
  Loaded* l = R().loaded.get(loaded);
  if (!l) return nullptr;
  // A zero-size resource still has an address.
  return l->bytes.empty() ? static_cast<void*>(&l->loads) : l->bytes.data();
}

BOOL UnlockResource(HGLOBAL) { return FALSE; }

BOOL FreeResource(HGLOBAL loaded) {
  std::lock_guard<std::mutex> lock(R().mu);
  Loaded* l = R().loaded.get(loaded);
  if (!l) return FALSE;
  if (--l->loads > 0) return TRUE;
  // This comes first because it reads l, which must not be used once its handle is removed.
  R().loaded_of.erase(l->entry);
  R().loaded.remove(loaded);
  return FALSE;
}

DWORD SizeofResource(HINSTANCE, HRSRC res) {
  std::lock_guard<std::mutex> lock(R().mu);
  const tarn::ResourceEntry* e = EntryLocked(res);
  return e ? e->size : 0;
}

// Changes made to a loaded copy do not show in this file.
HFILE AccessResource(HINSTANCE, HRSRC res) {
  const tarn::ResourceEntry* e;
  {
    std::lock_guard<std::mutex> lock(R().mu);
    e = EntryLocked(res);
  }
  if (!e) return HFILE_ERROR;
  return tarn::OpenMemoryFile(e->data, e->size);
}

// Strings are stored in blocks of 16, numbered from 1: id 37 is entry 5 of block 3.
int LoadString(HINSTANCE module, UINT id, LPSTR buf, int size) {
  if (!buf || size <= 0) return 0;
  buf[0] = 0;
  HRSRC res = FindResource(module, MAKEINTRESOURCE((id >> 4) + 1), RT_STRING);
  if (!res) return 0;
  const tarn::ResourceEntry* e;
  {
    // Taken only after FindResource has returned, as that locks the same mutex.
    std::lock_guard<std::mutex> lock(R().mu);
    e = EntryLocked(res);
  }
  // Walk the block's length-prefixed strings to entry id & 15.
  size_t pos = 0;
  for (UINT i = 0; i < (id & 15u); ++i) {
    if (pos >= e->size) return 0;
    // An empty string still takes its length byte.
    pos += 1u + e->data[pos];
  }
  if (pos >= e->size) return 0;
  size_t len = e->data[pos];
  // A string running past the block's end counts as missing.
  if (pos + 1 + len > e->size) return 0;
  // With size 5, an 8-character string is cut to 4 and the answer is 4.
  size_t n = len < static_cast<size_t>(size - 1) ? len : static_cast<size_t>(size - 1);
  std::memcpy(buf, e->data + pos + 1, n);
  buf[n] = 0;
  return static_cast<int>(n);
}
