// The symbol table: every name the language can use, in 47 hashed buckets.
// While a compile builds it the buckets hold sorted records; packing turns
// each bucket into one compact block, which every later lookup reads.
// Lookups keep their cursor in the caller's SymbolCursor, so that a lookup
// started inside another does not disturb it.
#pragma once

#include <vector>

#include "compiler/language_tables.h"
#include "model/item.h"

constexpr int kSymbolBuckets = 47;
constexpr int kMaxSymbolName = 32;
constexpr WORD kBuiltinFunctionType = 82;  // ExtFunName

// Flags of a symbol.
constexpr WORD kSymClassMask = 0x000F;
constexpr WORD kSymArray = 0x0010;
constexpr WORD kSymBuiltin = 0x0020;
constexpr WORD kSymSystemConstant = 0x0040;
constexpr WORD kSymConstant = 0x0080;
constexpr WORD kSymReceive = 0x0100;
constexpr WORD kSymLongString = 0x0200;
constexpr WORD kSymBoolean = 0x0400;
constexpr WORD kSymObjectParam = 0x0800;  // compile-time records only
// Packed entries: bit 11 a signature follows, bit 12 the record's 0x800.
constexpr WORD kPackedHasSignature = 0x0800;
constexpr WORD kPackedObjectParam = 0x1000;

enum SymbolClass : BYTE {
  kSymLocal = 1,
  kSymParameter = 2,
  kSymWindow = 3,
  kSymGlobal = 4,
  kSymInstance = 5,
  kSymMdiVariable = 6,
  kSymMdiChild = 7,
  kSymToolBarChild = 8,
  kSymWindowParameter = 10,
};

// What a declaration or a lookup gives: the fixed part of an entry.
struct SymbolInfo {
  HITEM item = 0;       // the declaring item; 0 for built-ins
  WORD itemType = 0;
  HITEM owner = 0;      // the scope item; 0 = global
  BYTE valueKind = 0;
  DWORD value = 0;      // offset, built-in or constant value
  WORD flags = 0;
  BYTE SymClass() const { return static_cast<BYTE>(flags & kSymClassMask); }
};

// Where a packed lookup stands: the bucket and the index of the last entry
// it gave (-1 before the first).
struct SymbolCursor {
  char name[kMaxSymbolName * 2 + 1] = {};
  int bucket = 0;
  int index = -1;
};

int CmpSymbolHash(LPCSTR name);

// Value kind of a declaring item type, and the storage size of a variable.
BYTE CmpValueKindOfType(WORD type);
WORD CmpValueSizeOfType(WORD type);
BOOL CmpIsBooleanType(WORD type);
BOOL CmpIsLongStringType(WORD type);
BOOL CmpIsReceiveType(WORD type);

// Building. Begin clears the table and adds the language tables' names;
// the system variables take globals from globalsSize on, which grows.
BOOL CmpSymbolsBegin(WORD* globalsSize);
// Drops the compile-time records and the packed blocks.
void CmpSymbolsClear();
BOOL CmpSymbolAdd(LPCSTR name, const SymbolInfo& info, const FunctionSignature* signature);
// A compile-time record of that name and owner.
BOOL CmpSymbolFind(LPCSTR name, HITEM owner, SymbolInfo* out);
// Declaration text: the name, its array flag; FALSE for a text that has
// not the declaration shape. With `constant` the name ends at the "=".
BOOL CmpParseDeclaration(LPCSTR text, BOOL constant, LPSTR name, BOOL* isArray);
// Adds a declaration; 0 on success, else 3114, 3119 or 3120.
UINT CmpDeclareName(LPCSTR text, const SymbolInfo& info, BOOL constant);
// Array bounds of a declaration's "[...]" text (from the "[" on).
BOOL CmpParseArrayBounds(LPCSTR text, LONG* lower, LONG* upper);

// Packing: every bucket into its block; the compile-time records go.
BOOL CmpSymbolsPack();
void CmpFreePackedSymbols();
// The packed block of a bucket (empty when the bucket has none), and the
// packed table loaded from its 47 blocks (as stored with an application).
const std::vector<BYTE>& CmpPackedBlock(int bucket);
// FALSE (and no table) when a block is not well formed.
BOOL CmpLoadPackedSymbols(const std::vector<BYTE>* blocks);

// Packed lookups.
BOOL CmpLookup(LPCSTR name, SymbolCursor* cursor, SymbolInfo* out);
BOOL CmpLookupNext(SymbolCursor* cursor, SymbolInfo* out);
BOOL CmpLookupOwned(HITEM owner, SymbolCursor* cursor, SymbolInfo* out);
DWORD CmpSymbolValue(const SymbolCursor& cursor);
// The signature of a packed entry (FALSE when it has none).
BOOL CmpSignatureOfSymbol(DWORD symbolValue, FunctionSignature* out);
BOOL CmpSymbolBySymbolValue(DWORD symbolValue, LPSTR name, int size, SymbolCursor* cursor);
BOOL CmpFindNameByValue(HITEM item, LPSTR name, int size);

// The declaration walk: items declare their names in the current scope
// with the symbol class in force (set by the walk), as constants while the
// constants are declared. FALSE with 3114, 3119 or 3120 in *error.
extern BYTE cmpDeclareClass;
extern BOOL cmpDeclaringConstants;
BOOL CmpDeclareItem(HITEM item, UINT* error);
