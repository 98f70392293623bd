// Calls of external and built-in functions (EXTFUN): converted arguments
// laid out as the C values their tags say, declared structures packed back
// to back, the C result stored by the return type code, by-reference
// arguments written back after the call.
#pragma once

#include <cstdint>

#include "platform/kernel/wintypes.h"

// The function descriptor (slot 0's value, 12 bytes).
namespace extdesc {
constexpr int Library = 0;   // 0 for a built-in
constexpr int Function = 4;  // the declaration item
constexpr int Number = 8;    // ordinal or built-in number
constexpr int ReturnType = 10;
constexpr int Flags = 11;
constexpr int kBytes = 12;
}  // namespace extdesc
constexpr BYTE kDescHasStructures = 0x02;

// Structure slot entries (one 2-byte entry per argument).
constexpr BYTE kStructFirst = 0x01;
constexpr BYTE kStructFirstByPointer = 0x02;
constexpr BYTE kStructLast = 0x04;

// The C type codes of results.
enum CType : BYTE {
  CT_BOOL = 22, CT_CHAR = 23, CT_BYTE = 24, CT_INT = 25, CT_WORD = 26, CT_LONG = 27, CT_DWORD = 28,
  CT_FLOAT = 29, CT_DOUBLE = 30, CT_NUMBER = 31, CT_DATETIME = 32, CT_HSTRING = 33, CT_LPSTR = 34,
  CT_HWND = 35, CT_HSQLHANDLE = 36, CT_VOID = 37, CT_LPBOOL = 38, CT_LPHSQLHANDLE = 52, CT_TEMPLATE = 53,
  CT_HARRAY = 54, CT_HFILE = 55, CT_LPHFILE = 56, CT_LPHSTRING = 57, CT_LPVOID = 58, CT_CHARARRAY = 59,
};

// Bytes that a call with this return type code leaves in its node's result.
BYTE RunCResultBytes(BYTE returnType);

// A built-in that takes only Numbers (by address) and gives a Number, with
// no structures and its arguments in order: the flat form of code calls
// it itself.
bool RunIsNumberBuiltin(const BYTE* desc);
// A built-in called with integers and pointers as they stand: no
// structures, its arguments in order, at most 12, and an integer result
// (or none).
bool RunIsPlainBuiltin(const BYTE* desc, int argCount);
// Calls built-in `number` with those arguments; false after the box of a
// missing function.
bool RunCallPlainBuiltin(WORD number, const intptr_t* args, int count, intptr_t* result);
// Calls built-in `number` with the addresses of its Number arguments and
// writes its Number result (13 bytes) to out.
void RunCallNumberBuiltin(WORD number, const BYTE* const* args, int count, BYTE* out);
