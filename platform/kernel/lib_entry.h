// The interface of a library plug-in: a shared object that an application
// loads with LoadLibrary (a custom control library, for one) and that links
// nothing of the platform. It may export
//   extern "C" BOOL TarnLibEntry(HINSTANCE module, const TarnHostProcs* host);
// which LoadLibrary calls once, after the module is known and before it
// answers; FALSE refuses the load. It finds the platform's functions by
// module and name through the host ("USER", "RegisterClass") and casts each
// to its own type. It may also export
//   extern "C" int WEP(int reason);
// which the last FreeLibrary calls before the shared object goes.
#pragma once

#include "platform/kernel/wintypes.h"

struct TarnHostProcs {
  WORD version;  // 1
  // An export of a platform module (KERNEL, USER, GDI, ...); null when
  // there is none.
  FARPROC (*getProcAddress)(LPCSTR module, LPCSTR name);
};

typedef BOOL (*TARNLIBENTRYPROC)(HINSTANCE module, const TarnHostProcs* host);
#define TARN_LIB_ENTRY_SYMBOL "TarnLibEntry"

typedef int (*WEPPROC)(int reason);
#define TARN_LIB_EXIT_SYMBOL "WEP"
#define WEP_FREE_DLL 0
