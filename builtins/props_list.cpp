// The CLASSPROPS record as a list of name and value nodes.
#include <cstring>
#include <new>

#include "builtins/props_builtins.h"

namespace {

// Only the letters a to z are folded; other bytes, accented letters included, must match exactly.
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameName(const std::string& a, LPCSTR b) {
  size_t n = std::strlen(b);
  // Equal lengths are settled first, so the loop can index both names without a bounds check.
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i)
    if (Upper(a[i]) != Upper(b[i])) return false;
  return true;
}

}  // namespace

// Each entry is pushed onto the front, so a record holding "a:1" and then "b:2" gives the list b,
// a. The caller frees the list.
WndPropNode* WndPropListParse(const BYTE* block, WORD size, bool* failed) {
  *failed = false;
  WndPropNode* list = nullptr;
  const char* p = reinterpret_cast<const char*>(block);
  size_t at = 0;
  while (block && at < size) {
    // An entry runs to its zero or to the end of the record.
    size_t length = strnlen(p + at, size - at);
    // Empty entries make no node, so runs of zero bytes in the record are skipped.
    if (length) {
      std::string entry(p + at, length);
      size_t colon = entry.find(':');
      WndPropNode* node = new (std::nothrow) WndPropNode;
      if (!node) {
        WndPropListFree(list);
        *failed = true;
        return nullptr;
      }
      // The first colon divides the entry: "a:b:c" gives name "a" and value "b:c". With no colon
      // the whole entry becomes the name and the value stays empty.
      node->name = entry.substr(0, colon);
      if (colon != std::string::npos) node->value = entry.substr(colon + 1);
      node->next = list;
      list = node;
    }
    // Steps over the terminating zero. A last entry without one moves past size and ends the loop.
    at += length + 1;
  }
  return list;
}

DWORD WndPropListSize(const WndPropNode* list) {
  DWORD size = 0;
  // The two extra bytes are the colon and the terminating zero: name "ab" with value "xyz" takes 7
  // bytes.
  for (const WndPropNode* n = list; n; n = n->next) size += static_cast<DWORD>(n->name.size() + 1 + n->value.size() + 1);
  return size;
}

// The block must hold at least WndPropListSize(list) bytes; no limit is checked here. Entries are
// written in list order, so parsing a record and writing it back reverses them.
void WndPropListWrite(const WndPropNode* list, BYTE* block) {
  for (const WndPropNode* n = list; n; n = n->next) {
    std::memcpy(block, n->name.data(), n->name.size());
    block += n->name.size();
    *block++ = ':';
    std::memcpy(block, n->value.data(), n->value.size());
    block += n->value.size();
    *block++ = 0;
  }
}

void WndPropListFree(WndPropNode* list) {
  while (list) {
    // The link is read before its node is deleted.
    WndPropNode* next = list->next;
    delete list;
    list = next;
  }
}

// The first match in list order wins, so of two equal names in a parsed record the later one is
// found.
WndPropNode* WndPropListFind(WndPropNode* list, LPCSTR name) {
  for (WndPropNode* n = list; n; n = n->next)
    if (SameName(n->name, name)) return n;
  return nullptr;
}
