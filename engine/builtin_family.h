// One entry of a family of built-ins as the built-in registry takes them
// (builtins/contract.h): the engine's array built-ins and the table
// window's built-ins are families of their own.
#pragma once

#include "platform/kernel/wintypes.h"

typedef void (*LIBPROC)();

struct LibBuiltin {
  WORD number;
  LPCSTR name;  // the language's name ("-" for the unnamed entries)
  LIBPROC proc;
};
