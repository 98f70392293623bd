/* A small shared object that applications declare external functions of.
   Its start-up code leaves a mark file when TARN_EXTSAMPLE_MARK names one,
   so that a test can tell whether the library was ever loaded. */
#include <stdio.h>
#include <stdlib.h>

struct point {
  long x, y;
};

__attribute__((constructor)) static void started(void) {
  const char* mark = getenv("TARN_EXTSAMPLE_MARK");
  if (mark && *mark) {
    FILE* f = fopen(mark, "w");
    if (f) fclose(f);
  }
}

long ext_add(long a, long b) { return a + b; }
long ext_point_sum(const struct point* p) { return p->x + p->y; }
int ext_version(void) { return 1; }
