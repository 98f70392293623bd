#include "compiler/symbol_table.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>

#include "compiler/compiler.h"
#include "compiler/parse_tree.h"
#include "compiler/tokenizer.h"
#include "model/heap_layout.h"
#include "platform/kernel/bytes.h"

namespace {

// The signature counts only when hasSignature is set; EntryBytes and the packing skip it
// otherwise.
struct Record {
  std::string name;
  SymbolInfo info;
  bool hasSignature = false;
  FunctionSignature signature{};
};

// A bucket's records in the order they were added; packing sorts them by
// name, a later record of a name before the earlier ones.
std::vector<Record> buckets[kSymbolBuckets];
std::vector<BYTE> packed[kSymbolBuckets];
// Where each packed block's entries begin. A block lists its offsets in
// words; one larger than 64 KB keeps their low words, and as its entries
// follow one another from the end of the list each offset comes back whole.
std::vector<DWORD> offsets[kSymbolBuckets];

// The key of a name and an owner, for the indexes below.
std::string OwnedKey(const char* name, HITEM owner) {
  std::string k(name);
  k.push_back(0);
  k.append(reinterpret_cast<const char*>(&owner), sizeof owner);
  return k;
}
// Compile-time records by name and owner: the latest one's index in its bucket.
std::unordered_map<std::string, size_t> recordIndex;
// Packed entries by name and owner: their indexes in the bucket, ascending;
// made at the first lookup by owner after the table changed.
std::unordered_map<std::string, std::vector<int>> packedIndex;
bool packedIndexed = false;

// Item 4, type 2, owner 4, value kind 1, value 4 and flags 2 bytes make 17; Fixed and
// CmpSymbolsPack use the same offsets.
constexpr int kFixedBytes = 17;  // an entry's fields before its name

struct TypeKind {
  WORD type;
  BYTE kind;
};
constexpr TypeKind kTypeKinds[] = {
    {6, 1},   {7, 1},   {8, 1},   {10, 1},  {11, 1},  {20, 1},  {37, 1},  {78, 1},  {85, 1},
    {88, 1},  {92, 1},  {172, 1}, {191, 1}, {195, 1}, {445, 1}, {448, 1}, {83, 2},  {94, 2},
    {97, 2},  {154, 2}, {194, 2}, {197, 2}, {206, 2}, {451, 2}, {452, 2}, {18, 3},  {22, 3},
    {80, 3},  {90, 3},  {93, 3},  {95, 3},  {96, 3},  {99, 3},  {103, 3}, {193, 3}, {196, 3},
    {198, 3}, {204, 3}, {234, 3}, {447, 3}, {449, 3}, {450, 3}, {58, 4},  {79, 4},  {89, 4},
    {192, 4}, {446, 4}, {98, 5},  {261, 7},
};

bool In(WORD type, std::initializer_list<WORD> types) {
  return std::find(types.begin(), types.end(), type) != types.end();
}

// Must agree with what CmpSymbolsPack writes, as it sizes the block and steps from entry to entry.
// A three-letter name with a one-parameter signature takes 17 + 3 + 1 + 8 + 4 = 33 bytes.
int EntryBytes(const Record& r) {
  return kFixedBytes + static_cast<int>(r.name.size()) + 1 + (r.hasSignature ? 8 + 4 * r.signature.paramCount : 0);
}

// The largest packed block: it is stored in a segment of its own behind
// the segment's header and the block's length.
constexpr size_t kMostPackedBytes = heap::kMaxSegment - heap::kPlainDataStart - 4;

// The entry k of a packed block, or null when the block does not hold it.
const BYTE* Entry(int bucket, int k) {
  const std::vector<DWORD>& o = offsets[bucket];
  if (k < 0 || static_cast<size_t>(k) >= o.size()) return nullptr;
  return packed[bucket].data() + o[k];
}

// The offsets of a block's entries, checked; false when the block is not
// well formed.
bool ReadOffsets(const std::vector<BYTE>& v, std::vector<DWORD>& out) {
  out.clear();
  if (v.size() < 2) return false;
  size_t n = tarn::get16(v.data());
  if (v.size() < 4 * n) return false;
  bool wide = v.size() > 0xFFFF;
  size_t next = 4 * n;  // where the entry after the last one read begins
  for (size_t k = 0; k < n; ++k) {
    size_t listed = tarn::get16(v.data() + 2 + 2 * k);
    size_t at = wide ? next : listed;
    if ((at & 0xFFFF) != listed || at < 4 * n || at + kFixedBytes >= v.size()) return false;
    const BYTE* nameAt = v.data() + at + kFixedBytes;
    const BYTE* end = static_cast<const BYTE*>(std::memchr(nameAt, 0, v.size() - at - kFixedBytes));
    if (!end || end - nameAt > 2 * kMaxSymbolName) return false;
    next = static_cast<size_t>(end + 1 - v.data());
    if (tarn::get16(v.data() + at + 15) & kPackedHasSignature) {
      if (next + 8 > v.size()) return false;
      size_t p = tarn::get16(v.data() + next);
      if (p > kMaxSignatureParams || next + 8 + 4 * p > v.size()) return false;
      next += 8 + 4 * p;
    }
    out.push_back(static_cast<DWORD>(at));
  }
  return true;
}

// The flags come out in their packed form, so an object parameter shows as kPackedObjectParam
// here.
void Fixed(const BYTE* e, SymbolInfo* out) {
  out->item = tarn::get32(e);
  out->itemType = tarn::get16(e + 4);
  out->owner = tarn::get32(e + 6);
  out->valueKind = e[10];
  out->value = tarn::get32(e + 11);
  out->flags = tarn::get16(e + 15);
}

}  // namespace

// Adds the first, middle and last bytes, so "abc" gives 97 + 98 + 99 = 294 before the remainder.
// Case matters. Stored blocks and symbol values depend on the bucket, so a changed hash would make
// stored tables unfindable.
int CmpSymbolHash(LPCSTR name) {
  size_t n = std::strlen(name);
  if (n == 0) return 0;
  auto b = [&](size_t i) { return static_cast<unsigned>(static_cast<BYTE>(name[i])); };
  return static_cast<int>((b(0) + b(n / 2) + b(n - 1)) % kSymbolBuckets);
}

BYTE CmpValueKindOfType(WORD type) {
  for (const TypeKind& t : kTypeKinds)
    if (t.type == type) return t.kind;
  return 0;
}

// The bytes a system variable takes in the global area; types not listed take none.
WORD CmpValueSizeOfType(WORD type) {
  if (In(type, {37, 58, 172, 191, 192, 195})) return 13;
  if (In(type, {98, 154, 194, 197, 206})) return 4;
  if (In(type, {103, 193, 196, 198, 204, 234})) return 2;
  return 0;
}

BOOL CmpIsBooleanType(WORD type) { return In(type, {7, 8, 37, 88, 191}); }
BOOL CmpIsLongStringType(WORD type) { return In(type, {83, 154, 194}); }
BOOL CmpIsReceiveType(WORD type) {
  return In(type, {88, 89, 90, 92, 93, 94, 95, 191, 192, 193, 194, 195, 196, 197, 198, 445, 446, 447, 448, 449,
                   450, 452});
}

BOOL CmpSymbolAdd(LPCSTR name, const SymbolInfo& info, const FunctionSignature* signature) {
  if (std::strlen(name) > 2 * kMaxSymbolName) return FALSE;
  Record r;
  r.name = name;
  r.info = info;
  if (signature) {
    r.hasSignature = true;
    r.signature = *signature;
  }
  std::vector<Record>& list = buckets[CmpSymbolHash(name)];
  recordIndex[OwnedKey(name, info.owner)] = list.size();
  list.push_back(std::move(r));
  return TRUE;
}

BOOL CmpSymbolFind(LPCSTR name, HITEM owner, SymbolInfo* out) {
  auto it = recordIndex.find(OwnedKey(name, owner));
  if (it == recordIndex.end()) return FALSE;
  if (out) *out = buckets[CmpSymbolHash(name)][it->second].info;
  return TRUE;
}

void CmpSymbolsClear() {
  CmpFreePackedSymbols();
  for (auto& b : buckets) b.clear();
  recordIndex.clear();
}

// Starts a compile's table with the built-in functions, system variables and system constants. On
// entry globalsSize is the size of the laid-out globals; on return it includes the system
// variables.
BOOL CmpSymbolsBegin(WORD* globalsSize) {
  CmpSymbolsClear();
  for (int list = 0; list < 3; ++list)
    for (LPCSTR e = CmpBuiltinListFirst(list); e; e = CmpNextBuiltinEntry(e)) {
      SymbolInfo s;
      s.itemType = kBuiltinFunctionType;
      s.flags = kSymGlobal | kSymBuiltin;
      s.value = CmpBuiltinValueOf(e);
      FunctionSignature sig;
      BOOL has = CmpBuiltinSignature(s.value, &sig);
      // Result subtype 54 overrides the kind that the result type alone would give; a function
      // without a signature gets kind 0.
      s.valueKind = has ? (sig.resultSubtype == 54 ? BYTE{kValueHandle} : CmpValueKindOfType(sig.resultType)) : BYTE{0};
      if (!CmpSymbolAdd(e, s, has ? &sig : nullptr)) return FALSE;
    }
  for (LPCSTR e = CmpSysVarFirst(); e; e = CmpNextSysVarEntry(e)) {
    const BYTE* w = CmpEntryWords(e);
    SymbolInfo s;
    s.itemType = tarn::get16(w);
    s.valueKind = CmpValueKindOfType(s.itemType);
    s.flags = kSymGlobal | (tarn::get16(w + 2) == 1 ? kSymArray : 0) | (CmpIsBooleanType(s.itemType) ? kSymBoolean : 0);
    // The current end of the area becomes the variable's offset. With 100 bytes in use, a variable
    // of type 37 is placed at 100 and the size grows by 13 to 113.
    s.value = *globalsSize;
    *globalsSize = static_cast<WORD>(*globalsSize + CmpValueSizeOfType(s.itemType));
    if (!CmpSymbolAdd(e, s, nullptr)) return FALSE;
  }
  for (int list = 0; list < 2; ++list)
    for (LPCSTR e = CmpConstantListFirst(list); e; e = CmpNextConstantEntry(e)) {
      SymbolInfo s;
      s.value = CmpConstantValueOf(e);
      s.itemType = CmpConstantType(s.value);
      s.valueKind = CmpValueKindOfType(s.itemType);
      s.flags = kSymGlobal | kSymConstant | kSymSystemConstant | (CmpIsBooleanType(s.itemType) ? kSymBoolean : 0);
      if (!CmpSymbolAdd(e, s, nullptr)) return FALSE;
    }
  return TRUE;
}

// Splits a declaration into its name and array mark. Besides TRUE and FALSE it returns 2 for a
// constant that lacks its "=", so callers must compare the result, not just test it. The name
// buffer needs room for kMaxSymbolName characters and the terminator.
BOOL CmpParseDeclaration(LPCSTR text, BOOL constant, LPSTR name, BOOL* isArray) {
  *isArray = FALSE;
  name[0] = 0;
  const BYTE* p = reinterpret_cast<const BYTE*>(text);
  auto blank = [](BYTE c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (blank(*p)) ++p;
  if (!CmpIsIdentStart(*p)) return FALSE;
  const BYTE* start = p;
  while (*p && CmpIsIdentChar(*p)) ++p;
  size_t n = static_cast<size_t>(p - start);
  if (n > kMaxSymbolName) return FALSE;
  std::memcpy(name, start, n);
  name[n] = 0;
  if (constant) {
    // The name ends at "=" or white space; a constant needs its "=".
    return std::strchr(reinterpret_cast<const char*>(p), '=') != nullptr ? TRUE : 2;
  }
  // After the name just one bracket pair, white space and a "!" comment may follow. "Names[1:5]"
  // passes, "Count total" fails at the "t", and a "!" directly behind the name fails as well.
  bool open = false, closed = false, white = false;
  for (; *p; ++p) {
    BYTE c = *p;
    if (blank(c)) {
      white = true;
    } else if (c == '!') {
      if (!white && !closed && !open) return FALSE;
      break;
    } else if (c == '[' && !open && !closed) {
      open = true;
      *isArray = TRUE;
    } else if (c == ']' && !closed) {
      closed = true;
      white = false;
    } else if (open && !closed && ((c >= '0' && c <= '9') || c == '*' || c == ':')) {
      continue;
    } else {
      return FALSE;
    }
  }
  return TRUE;
}

// Returns 0 or the number of the error to report. The caller's flags are kept, and those that
// follow from the type and the shape of the text are added.
UINT CmpDeclareName(LPCSTR text, const SymbolInfo& info, BOOL constant) {
  char name[2 * kMaxSymbolName + 1];
  BOOL isArray = FALSE;
  BOOL shape = CmpParseDeclaration(text ? text : "", constant, name, &isArray);
  if (shape == 2) return 3114;
  if (!shape) return 3120;
  // The owner is part of the test, so two functions can each declare the same name.
  if (CmpSymbolFind(name, info.owner, nullptr)) return 3119;
  SymbolInfo s = info;
  s.valueKind = CmpValueKindOfType(info.itemType);
  if (isArray) s.flags |= kSymArray;
  if (constant) s.flags |= kSymConstant;
  if (CmpIsLongStringType(info.itemType)) s.flags |= kSymLongString;
  if (CmpIsBooleanType(info.itemType)) s.flags |= kSymBoolean;
  if (CmpIsReceiveType(info.itemType)) s.flags |= kSymReceive;
  return CmpSymbolAdd(name, s, nullptr) ? 0 : 3301;
}

// Bounds are inclusive and a single number is a count: "[5]" gives 0 to 4, "[2:8]" gives 2 to 8. A
// "*" sets the upper bound to 0x80000000, the mark of an open end, so "[3:*]" starts at 3 with no
// limit. Without a bracket pair the outputs stay untouched.
BOOL CmpParseArrayBounds(LPCSTR text, LONG* lower, LONG* upper) {
  const char* open = std::strchr(text, '[');
  const char* close = open ? std::strchr(open, ']') : nullptr;
  if (!close) return FALSE;
  for (const char* p = close + 1; *p && *p != '!'; ++p)
    if (*p != ' ' && *p != '\t') return FALSE;
  std::string inside(open + 1, close);
  size_t colon = inside.find(':');
  std::string first = inside.substr(0, colon);
  if (first.find('*') != std::string::npos) {
    *lower = 0;
    *upper = static_cast<LONG>(0x80000000u);
    return TRUE;
  }
  LONG n = std::atol(first.c_str());
  if (colon == std::string::npos) {
    *lower = 0;
    *upper = n - 1;
    return TRUE;
  }
  std::string second = inside.substr(colon + 1);
  *lower = n;
  *upper = second.find('*') != std::string::npos ? static_cast<LONG>(0x80000000u) : std::atol(second.c_str());
  return TRUE;
}

BOOL CmpSymbolsPack() {
  packedIndexed = false;
  recordIndex.clear();
  for (int b = 0; b < kSymbolBuckets; ++b) {
    std::vector<Record>& list = buckets[b];
    packed[b].clear();
    offsets[b].clear();
    if (list.empty()) continue;
    // By name; of equal names the later added first.
    std::reverse(list.begin(), list.end());
    std::stable_sort(list.begin(), list.end(),
                     [](const Record& x, const Record& y) { return std::strcmp(x.name.c_str(), y.name.c_str()) < 0; });
    size_t n = list.size();
    size_t total = 4 * n;
    for (const Record& r : list) total += EntryBytes(r);
    if (n > 0xFFFF || total > kMostPackedBytes) {
      CmpFreePackedSymbols();
      return FALSE;
    }
    std::vector<BYTE>& out = packed[b];
    out.assign(total, 0);
    tarn::put16(out.data(), static_cast<WORD>(n));
    size_t at = 4 * n;
    for (size_t k = 0; k < n; ++k) {
      const Record& r = list[k];
      BYTE* e = out.data() + at;
      tarn::put16(out.data() + 2 + 2 * k, static_cast<WORD>(at));
      offsets[b].push_back(static_cast<DWORD>(at));
      tarn::put32(e, r.info.item);
      tarn::put16(e + 4, r.info.itemType);
      tarn::put32(e + 6, r.info.owner);
      e[10] = r.info.valueKind;
      tarn::put32(e + 11, r.hasSignature ? static_cast<DWORD>(b + kSymbolBuckets * k) : r.info.value);
      WORD flags = static_cast<WORD>((r.info.flags & 0x07FF & ~kSymObjectParam) |
                                     (r.hasSignature ? kPackedHasSignature : 0) |
                                     (r.info.flags & kSymObjectParam ? kPackedObjectParam : 0));
      tarn::put16(e + 15, flags);
      std::memcpy(e + kFixedBytes, r.name.c_str(), r.name.size() + 1);
      if (r.hasSignature) {
        BYTE* s = e + kFixedBytes + r.name.size() + 1;
        const FunctionSignature& g = r.signature;
        WORD head[4] = {g.paramCount, g.number, g.resultType, g.resultSubtype};
        for (int i = 0; i < 4; ++i) tarn::put16(s + 2 * i, head[i]);
        for (int i = 0; i < g.paramCount; ++i) {
          tarn::put16(s + 8 + 4 * i, g.params[i][0]);
          tarn::put16(s + 10 + 4 * i, g.params[i][1]);
        }
      }
      at += EntryBytes(r);
    }
    list.clear();
  }
  return TRUE;
}

void CmpFreePackedSymbols() {
  for (auto& b : packed) b.clear();
  for (auto& o : offsets) o.clear();
  packedIndex.clear();
  packedIndexed = false;
}

// A reference to the live block, not a copy: clearing, packing or loading the table changes what
// it shows.
const std::vector<BYTE>& CmpPackedBlock(int bucket) { return packed[bucket]; }

BOOL CmpLoadPackedSymbols(const std::vector<BYTE>* blocks) {
  CmpFreePackedSymbols();
  for (int b = 0; b < kSymbolBuckets; ++b) {
    const std::vector<BYTE>& v = blocks[b];
    if (v.empty()) continue;
    if (!ReadOffsets(v, offsets[b])) {
      CmpFreePackedSymbols();
      return FALSE;
    }
    packed[b] = v;
  }
  packedIndexed = false;
  return TRUE;
}

BOOL CmpLookup(LPCSTR name, SymbolCursor* cursor, SymbolInfo* out) {
  size_t n = std::strlen(name);
  if (n >= sizeof cursor->name) return FALSE;
  std::memcpy(cursor->name, name, n + 1);
  cursor->bucket = CmpSymbolHash(name);
  cursor->index = -1;
  const std::vector<BYTE>& b = packed[cursor->bucket];
  if (b.size() < 2) return FALSE;
  // The first entry not less than the name: the bucket is sorted.
  int lo = 0, hi = tarn::get16(b.data());
  while (lo < hi) {
    int mid = (lo + hi) / 2;
    const BYTE* e = Entry(cursor->bucket, mid);
    if (!e) return FALSE;
    if (std::strcmp(reinterpret_cast<const char*>(e + kFixedBytes), cursor->name) < 0) lo = mid + 1;
    else hi = mid;
  }
  cursor->index = lo - 1;
  return CmpLookupNext(cursor, out);
}

BOOL CmpLookupNext(SymbolCursor* cursor, SymbolInfo* out) {
  for (int k = cursor->index + 1;; ++k) {
    const BYTE* e = Entry(cursor->bucket, k);
    if (!e) break;
    int c = std::strcmp(reinterpret_cast<const char*>(e + kFixedBytes), cursor->name);
    // Entries are sorted by name, so the first greater one ends the search.
    if (c > 0) break;
    if (c == 0) {
      cursor->index = k;
      Fixed(e, out);
      return TRUE;
    }
  }
  cursor->index = 1 << 20;  // past the end: a further call finds nothing
  return FALSE;
}

BOOL CmpLookupOwned(HITEM owner, SymbolCursor* cursor, SymbolInfo* out) {
  if (!packedIndexed) {
    packedIndex.clear();
    for (int b = 0; b < kSymbolBuckets; ++b)
      for (int k = 0;; ++k) {
        const BYTE* e = Entry(b, k);
        if (!e) break;
        packedIndex[OwnedKey(reinterpret_cast<const char*>(e + kFixedBytes), tarn::get32(e + 6))].push_back(k);
      }
    packedIndexed = true;
  }
  auto it = packedIndex.find(OwnedKey(cursor->name, owner));
  if (it != packedIndex.end()) {
    auto next = std::upper_bound(it->second.begin(), it->second.end(), cursor->index);
    if (next != it->second.end()) {
      cursor->index = *next;
      Fixed(Entry(cursor->bucket, *next), out);
      return TRUE;
    }
  }
  cursor->index = 1 << 20;  // past the end, as the walk by name leaves it
  return FALSE;
}

// Has meaning after a successful lookup and for the present packing; an added symbol can shift the
// indexes of those behind it.
DWORD CmpSymbolValue(const SymbolCursor& cursor) {
  return static_cast<DWORD>(cursor.bucket + kSymbolBuckets * cursor.index);
}

BOOL CmpSymbolBySymbolValue(DWORD v, LPSTR name, int size, SymbolCursor* cursor) {
  int bucket = static_cast<int>(v % kSymbolBuckets), index = static_cast<int>(v / kSymbolBuckets);
  const BYTE* e = Entry(bucket, index);
  if (!e) return FALSE;
  const char* n = reinterpret_cast<const char*>(e + kFixedBytes);
  if (static_cast<int>(std::strlen(n)) >= size || std::strlen(n) >= sizeof cursor->name) return FALSE;
  std::strcpy(name, n);
  std::strcpy(cursor->name, n);
  cursor->bucket = bucket;
  // Set one back so that the next CmpLookupNext returns this very entry, and then any others of
  // the same name.
  cursor->index = index - 1;
  return TRUE;
}

BOOL CmpSignatureOfSymbol(DWORD v, FunctionSignature* out) {
  const BYTE* e = Entry(static_cast<int>(v % kSymbolBuckets), static_cast<int>(v / kSymbolBuckets));
  if (!e || !(tarn::get16(e + 15) & kPackedHasSignature)) return FALSE;
  // The signature follows the name's terminator: four head words, then two words per parameter.
  const BYTE* s = e + kFixedBytes + std::strlen(reinterpret_cast<const char*>(e + kFixedBytes)) + 1;
  out->paramCount = tarn::get16(s);
  out->number = tarn::get16(s + 2);
  out->resultType = tarn::get16(s + 4);
  out->resultSubtype = tarn::get16(s + 6);
  for (int i = 0; i < out->paramCount; ++i) {
    out->params[i][0] = tarn::get16(s + 8 + 4 * i);
    out->params[i][1] = tarn::get16(s + 10 + 4 * i);
  }
  return TRUE;
}

// Goes through the packed entries bucket by bucket and takes the first that belongs to the item. A
// name that does not fit with its terminator is passed over, and the buffer is left empty when
// nothing is found.
BOOL CmpFindNameByValue(HITEM item, LPSTR name, int size) {
  if (size > 0) name[0] = 0;
  for (int b = 0; b < kSymbolBuckets; ++b)
    for (int k = 0;; ++k) {
      const BYTE* e = Entry(b, k);
      if (!e) break;
      const char* n = reinterpret_cast<const char*>(e + kFixedBytes);
      if (tarn::get32(e) == item && static_cast<int>(std::strlen(n)) < size) {
        std::strcpy(name, n);
        return TRUE;
      }
    }
  return FALSE;
}
