// A shared object for the module tests: two functions with ordinals and
// one found only by its symbol name.
#include "platform/kernel/module.h"

extern "C" int TestAdd(int a, int b) { return a + b; }
extern "C" int TestTwice(int a) { return 2 * a; }
extern "C" int TestPlain() { return 77; }

namespace {
const PlatformExport kExports[] = {
    {"TESTADD", 1, tarn::AsFarProc(TestAdd)},
    {"TESTTWICE", 7, tarn::AsFarProc(TestTwice)},
};
}

extern "C" const PlatformExport* TarnExports(size_t* count) {
  *count = sizeof kExports / sizeof kExports[0];
  return kExports;
}
