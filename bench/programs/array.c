/*
 * Fills a doubling array with 0 to 999,999, then adds it up and prints 499999500000.
 */
#include <stdio.h>
#include <stdlib.h>
int main(void) {
  volatile long n = 1000000;
  size_t cap = 16;
  long long* a = malloc(cap * sizeof *a);
  for (long i = 0; i < n; ++i) {
    if ((size_t)i == cap) a = realloc(a, (cap *= 2) * sizeof *a);
    a[i] = i;
  }
  long long s = 0;
  for (long i = 0; i < n; ++i) s += a[i];
  printf("%lld\n", s);
  free(a);
  return 0;
}
