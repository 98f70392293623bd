// The language tables: the built-in functions, the system variables and the
// system constants of the application language, kept as program resources
// (generated from resources/language at build time) and loaded once at
// start-up. The symbol table and the engine read them through the walkers
// and lookups here. Layouts: docs/language-tables.md.
#pragma once

#include "platform/kernel/wintypes.h"

// Resource numbers (RCDATA): three built-in lists, the system variables,
// two constant lists.
constexpr WORD kBuiltinListResources[] = {262, 263, 264};
constexpr WORD kSystemVariableResource = 270;
constexpr WORD kConstantListResources[] = {271, 272};
// Ends a built-in's word list, and (doubled) a built-in list.
constexpr WORD kSignatureEnd = 0x7FFF;
constexpr int kMaxSignatureParams = 75;
// Built-in numbers run 1..617.
constexpr WORD kLastBuiltinNumber = 617;

// Loads the six resources of the program and keeps their addresses and
// sizes for the program's life. With a previous instance, the tables that
// instance loaded are used; the program runs as one instance, so that is
// the tables already loaded. FALSE when a resource is missing.
BOOL CmpLoadLanguageTables(HINSTANCE previousInstance);

// A built-in's signature as the symbol table keeps it: the parameter
// count, the three words after the name (number, result type, result
// subtype), then one (type, subtype) pair per parameter.
struct FunctionSignature {
  WORD paramCount;
  WORD number;
  WORD resultType;
  WORD resultSubtype;
  WORD params[kMaxSignatureParams][2];
};

// Walkers. An entry is the address of its name; its words follow the
// name's zero. Each answers null at the end of its list.
LPCSTR CmpBuiltinListFirst(int list);            // list 0..2
LPCSTR CmpSysVarFirst();
LPCSTR CmpConstantListFirst(int list);           // list 0..1
const BYTE* CmpEntryWords(LPCSTR entry);
// The byte after the kSignatureEnd that ends a built-in's word list.
const BYTE* CmpSkipWordList(const BYTE* words);
LPCSTR CmpNextBuiltinEntry(LPCSTR entry);
LPCSTR CmpNextSysVarEntry(LPCSTR entry);
LPCSTR CmpNextConstantEntry(LPCSTR entry);

// Symbol values of the tables: the byte offset of the word after an
// entry's name, counted across the three built-in lists in order (its
// number) or across the two constant lists (its type word). 0xFFFFFFFF
// for an address outside the tables.
DWORD CmpBuiltinValueOf(LPCSTR entry);
DWORD CmpConstantValueOf(LPCSTR entry);

// By-name lookups (names compare byte for byte, case counts).
BOOL CmpFindBuiltin(LPCSTR name, DWORD* value);
BOOL CmpFindSystemVariable(LPCSTR name, WORD* type, WORD* extra);
BOOL CmpFindSystemConstant(LPCSTR name, DWORD* value);

// The signature of the built-in at a value; FALSE for a value that is no
// built-in entry or a word list longer than the signature holds.
BOOL CmpBuiltinSignature(DWORD value, FunctionSignature* signature);
// The type word and the value text of the constant at a value.
WORD CmpConstantType(DWORD value);
// Copies the value text (at most size - 1 characters); FALSE for a value
// that is no constant entry.
BOOL CmpConstantText(DWORD value, LPSTR text, int size);
