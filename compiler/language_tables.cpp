/*
 * Keeps six program resources in memory and answers lookups by stepping through their packed
 * entries, each a zero-terminated name followed by its data. The tables hold no index, so a walker
 * first finds which table an address lies in and then measures its step against that table's end.
 * A symbol value is an offset counted over several tables laid end to end; ValueAcross makes it
 * and AddressAcross turns it back into an address. CmpLoadLanguageTables must succeed first,
 * because until then the walkers have no table to start in.
 */
#include "compiler/language_tables.h"

#include <cstring>

#include "platform/kernel/bytes.h"
#include "platform/kernel/module.h"
#include "platform/kernel/resource.h"

namespace {

struct LoadedTable {
  HGLOBAL handle = 0;
  const BYTE* data = nullptr;
  DWORD size = 0;
};

constexpr int kBuiltinLists = 3;
constexpr int kConstantLists = 2;
// Built-in lists 0..2, the system variables, constant lists 0..1.
constexpr int kTableCount = kBuiltinLists + 1 + kConstantLists;
constexpr int kSysVarTable = kBuiltinLists;
constexpr int kFirstConstantTable = kBuiltinLists + 1;
constexpr DWORD kNoValue = 0xFFFFFFFF;

LoadedTable tables[kTableCount];

// The index order here is the one that symbol values are counted in; reordering the tables would
// change the values.
WORD ResourceOf(int table) {
  if (table < kBuiltinLists) return kBuiltinListResources[table];
  if (table == kSysVarTable) return kSystemVariableResource;
  return kConstantListResources[table - kFirstConstantTable];
}

// The table whose bytes hold the address, -1 for none.
int TableOf(const BYTE* p) {
  for (int t = 0; t < kTableCount; ++t)
    if (tables[t].data && p >= tables[t].data && p < tables[t].data + tables[t].size) return t;
  return -1;
}

const BYTE* TableEnd(int table) { return tables[table].data + tables[table].size; }

// The name's length, or -1 when its zero lies outside its table.
int NameLength(const BYTE* entry, int table) {
  // The search is limited to the table's remaining bytes, so a name without a zero cannot lead
  // past the resource.
  const void* zero = std::memchr(entry, 0, static_cast<size_t>(TableEnd(table) - entry));
  return zero ? static_cast<int>(static_cast<const BYTE*>(zero) - entry) : -1;
}

LPCSTR EntryAt(const BYTE* p, int table) {
  if (!p || p >= TableEnd(table)) return nullptr;
  return reinterpret_cast<LPCSTR>(p);
}

// The list ends where an end word stands in place of a name, or where fewer than two bytes are
// left.
bool IsBuiltinListEnd(const BYTE* p, int table) {
  return p + 2 > TableEnd(table) || tarn::get16(p) == kSignatureEnd;
}

// Offset of p across the tables first..first+count-1 taken in order.
DWORD ValueAcross(const BYTE* p, int first, int count) {
  // With a first table of 1000 bytes, an address 20 bytes into the second gives 1020.
  DWORD before = 0;
  for (int t = first; t < first + count; ++t) {
    if (tables[t].data && p >= tables[t].data && p < TableEnd(t))
      return before + static_cast<DWORD>(p - tables[t].data);
    before += tables[t].size;
  }
  return kNoValue;
}

const BYTE* AddressAcross(DWORD value, int first, int count, int* table) {
  for (int t = first; t < first + count; ++t) {
    // The reverse of ValueAcross: with a first table of 1000 bytes, 1020 fails here, drops to 20
    // and falls in the second table. A value equal to a table's size is the start of the next.
    if (value < tables[t].size) {
      *table = t;
      return tables[t].data + value;
    }
    value -= tables[t].size;
  }
  return nullptr;
}

bool SameName(LPCSTR entry, LPCSTR name) { return std::strcmp(entry, name) == 0; }

bool AllLoaded() {
  for (const LoadedTable& t : tables)
    if (!t.data) return false;
  return true;
}

void FreeTables() {
  for (LoadedTable& t : tables) {
    if (t.handle) FreeResource(t.handle);
    t = LoadedTable{};
  }
}

}  // namespace

BOOL CmpLoadLanguageTables(HINSTANCE) {
  // One instance of the program: a previous instance's tables are the ones
  // already loaded.
  if (AllLoaded()) return TRUE;
  HINSTANCE module = tarn::ProgramInstance();
  for (int t = 0; t < kTableCount; ++t) {
    HRSRC res = FindResource(module, MAKEINTRESOURCE(ResourceOf(t)), RT_RCDATA);
    HGLOBAL loaded = res ? LoadResource(module, res) : HGLOBAL(0);
    if (!loaded) {
      // Dropping the tables already loaded keeps the state all or nothing, so AllLoaded stays
      // false and a later call starts afresh.
      FreeTables();
      return FALSE;
    }
    tables[t].handle = loaded;
    tables[t].data = static_cast<const BYTE*>(LockResource(loaded));
    tables[t].size = SizeofResource(module, res);
  }
  return TRUE;
}

LPCSTR CmpBuiltinListFirst(int list) {
  if (list < 0 || list >= kBuiltinLists || !tables[list].data) return nullptr;
  const BYTE* p = tables[list].data;
  return IsBuiltinListEnd(p, list) ? nullptr : EntryAt(p, list);
}

LPCSTR CmpSysVarFirst() {
  return tables[kSysVarTable].data ? EntryAt(tables[kSysVarTable].data, kSysVarTable) : nullptr;
}

LPCSTR CmpConstantListFirst(int list) {
  if (list < 0 || list >= kConstantLists) return nullptr;
  int t = kFirstConstantTable + list;
  return tables[t].data ? EntryAt(tables[t].data, t) : nullptr;
}

// Null when the address lies in no table or its name has no zero; the walkers and value functions
// pass that on as their own end or failure.
const BYTE* CmpEntryWords(LPCSTR entry) {
  const BYTE* p = reinterpret_cast<const BYTE*>(entry);
  int t = TableOf(p);
  int n = t < 0 ? -1 : NameLength(p, t);
  return n < 0 ? nullptr : p + n + 1;
}

const BYTE* CmpSkipWordList(const BYTE* words) {
  int t = TableOf(words);
  if (t < 0) return nullptr;
  // Steps by whole words from the first one, so two bytes that straddle neighbouring words are not
  // mistaken for the end word.
  for (const BYTE* p = words; p + 2 <= TableEnd(t); p += 2)
    if (tarn::get16(p) == kSignatureEnd) return p + 2;
  return nullptr;
}

LPCSTR CmpNextBuiltinEntry(LPCSTR entry) {
  const BYTE* words = CmpEntryWords(entry);
  const BYTE* next = words ? CmpSkipWordList(words) : nullptr;
  // The table is taken from words, because next may point just past the last byte, where TableOf
  // would not find this table.
  int t = next ? TableOf(words) : -1;
  if (t < 0 || IsBuiltinListEnd(next, t)) return nullptr;
  return EntryAt(next, t);
}

LPCSTR CmpNextSysVarEntry(LPCSTR entry) {
  const BYTE* words = CmpEntryWords(entry);
  if (!words || TableOf(words) != kSysVarTable) return nullptr;
  // A system variable has exactly two words, 4 bytes, after its name; EntryAt gives null once that
  // reaches the table's end.
  return EntryAt(words + 4, kSysVarTable);
}

LPCSTR CmpNextConstantEntry(LPCSTR entry) {
  const BYTE* words = CmpEntryWords(entry);
  int t = words ? TableOf(words) : -1;
  if (t < kFirstConstantTable) return nullptr;
  // A constant has its type word and then a value text with its own zero, so the next entry starts
  // behind that second zero.
  const BYTE* text = words + 2;
  if (text >= TableEnd(t)) return nullptr;
  int n = NameLength(text, t);
  return n < 0 ? nullptr : EntryAt(text + n + 1, t);
}

DWORD CmpBuiltinValueOf(LPCSTR entry) {
  const BYTE* words = CmpEntryWords(entry);
  return words ? ValueAcross(words, 0, kBuiltinLists) : kNoValue;
}

DWORD CmpConstantValueOf(LPCSTR entry) {
  const BYTE* words = CmpEntryWords(entry);
  return words ? ValueAcross(words, kFirstConstantTable, kConstantLists) : kNoValue;
}

BOOL CmpFindBuiltin(LPCSTR name, DWORD* value) {
  for (int list = 0; list < kBuiltinLists; ++list)
    for (LPCSTR e = CmpBuiltinListFirst(list); e; e = CmpNextBuiltinEntry(e))
      if (SameName(e, name)) {
        *value = CmpBuiltinValueOf(e);
        return TRUE;
      }
  return FALSE;
}

BOOL CmpFindSystemVariable(LPCSTR name, WORD* type, WORD* extra) {
  for (LPCSTR e = CmpSysVarFirst(); e; e = CmpNextSysVarEntry(e)) {
    const BYTE* words = CmpEntryWords(e);
    // An entry cut off before its two words ends the search, even if its name would match.
    if (!words || words + 4 > TableEnd(kSysVarTable)) return FALSE;
    if (SameName(e, name)) {
      *type = tarn::get16(words);
      *extra = tarn::get16(words + 2);
      return TRUE;
    }
  }
  return FALSE;
}

BOOL CmpFindSystemConstant(LPCSTR name, DWORD* value) {
  for (int list = 0; list < kConstantLists; ++list)
    for (LPCSTR e = CmpConstantListFirst(list); e; e = CmpNextConstantEntry(e))
      if (SameName(e, name)) {
        *value = CmpConstantValueOf(e);
        return TRUE;
      }
  return FALSE;
}

// The value must point at the word after a name, as CmpBuiltinValueOf gives it. On FALSE the
// signature is left untouched.
BOOL CmpBuiltinSignature(DWORD value, FunctionSignature* signature) {
  int t = -1;
  const BYTE* p = AddressAcross(value, 0, kBuiltinLists, &t);
  const BYTE* end = p ? CmpSkipWordList(p) : nullptr;
  if (!end) return FALSE;
  // Number, result type and subtype, then pairs, then the end word.
  DWORD words = static_cast<DWORD>(end - p) / 2 - 1;
  // Two parameters make 3 + 2 * 2 = 7 words before the end word; an even count would leave half a
  // pair.
  if (words < 3 || (words - 3) % 2 != 0 || (words - 3) / 2 > kMaxSignatureParams) return FALSE;
  signature->paramCount = static_cast<WORD>((words - 3) / 2);
  signature->number = tarn::get16(p);
  signature->resultType = tarn::get16(p + 2);
  signature->resultSubtype = tarn::get16(p + 4);
  for (WORD i = 0; i < signature->paramCount; ++i) {
    // The pairs start at byte 6, so the second parameter has its type at byte 10 and its subtype
    // at 12.
    signature->params[i][0] = tarn::get16(p + 6 + 4 * i);
    signature->params[i][1] = tarn::get16(p + 8 + 4 * i);
  }
  return TRUE;
}

// Answers 0 for a value outside the constant lists.
WORD CmpConstantType(DWORD value) {
  int t = -1;
  const BYTE* p = AddressAcross(value, kFirstConstantTable, kConstantLists, &t);
  return p && p + 2 <= TableEnd(t) ? tarn::get16(p) : 0;
}

BOOL CmpConstantText(DWORD value, LPSTR text, int size) {
  int t = -1;
  const BYTE* p = AddressAcross(value, kFirstConstantTable, kConstantLists, &t);
  if (!p || p + 2 >= TableEnd(t) || size <= 0) return FALSE;
  const BYTE* source = p + 2;
  int n = NameLength(source, t);
  if (n < 0) return FALSE;
  // One byte is kept for the zero: an 8-character text with size 5 is cut to 4 characters.
  int copied = n < size - 1 ? n : size - 1;
  std::memcpy(text, source, static_cast<size_t>(copied));
  text[copied] = '\0';
  return TRUE;
}
