// Calls of native functions whose signature is known only at run time: the
// arguments and the result are described value by value and the call is
// made with the platform's C calling convention.
#pragma once

#include <cstdint>

#include "platform/kernel/wintypes.h"

enum NativeKind : BYTE {
  NATIVE_VOID = 0,
  NATIVE_INT,     // any integer up to 64 bits, already sign- or zero-extended
  NATIVE_FLOAT,
  NATIVE_DOUBLE,
  NATIVE_POINTER,
  NATIVE_BYTES,   // a block passed by value (a structure of that many bytes)
};

struct NativeValue {
  NativeKind kind = NATIVE_VOID;
  int64_t i = 0;
  float f = 0;
  double d = 0;
  void* p = nullptr;
  const BYTE* bytes = nullptr;  // NATIVE_BYTES
  WORD size = 0;
};

// Calls fn with the arguments and stores the result of kind `result`
// (NATIVE_INT answers the 64-bit register; NATIVE_BYTES is not a result).
// FALSE when the call cannot be prepared (a bad description); nothing is
// called then.
BOOL NativeCall(FARPROC fn, const NativeValue* args, int count, NativeKind result, NativeValue* out);
