/*
 * Appends "ab" 200,000 times to a doubling buffer and prints the length, 400000.
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
int main(void) {
  size_t len = 0, cap = 16;
  char* s = malloc(cap);
  for (int i = 0; i < 200000; ++i) {
    if (len + 3 > cap) s = realloc(s, cap *= 2);
    memcpy(s + len, "ab", 3);
    len += 2;
  }
  printf("%zu\n", strlen(s));
  free(s);
  return 0;
}
