/*
 * Sums squares modulo 7 up to 10,000,000, printing 20000001.
 */
#include <stdio.h>
int main(void) {
  volatile long long n = 10000000;
  long long s = 0;
  for (long long i = 1; i <= n; ++i) s += (i * i) % 7;
  printf("%lld\n", s);
  return 0;
}
