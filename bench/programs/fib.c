/*
 * Prints fib(32), 2178309, by plain double recursion.
 */
#include <stdio.h>
static int fib(int n) { return n < 2 ? n : fib(n - 1) + fib(n - 2); }
int main(void) {
  volatile int n = 32;
  printf("%d\n", fib(n));
  return 0;
}
