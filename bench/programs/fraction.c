/* Decimal fractions as the compiler's decimal floating point. */
#include <stdio.h>
int main(void) {
  volatile long n = 1000000;
  _Decimal64 s = 0.0DD, step = 0.01DD;
  for (long i = 1; i <= n; ++i) s += (_Decimal64)i * step;
  long long cents = (long long)(s * 100.0DD);
  printf("%lld.%02lld\n", cents / 100, cents % 100);
  return 0;
}
