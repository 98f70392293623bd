/*
 * Builds a text of 20,000 lines, counts a word in it and sums the first positions of 'e' in 1,000
 * slices.
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
int main(void) {
  const char* needle = "a needle in the haystack of words, line after line";
  const char* plain = "alpha beta gamma delta epsilon zeta eta theta iota";
  size_t len = 0, cap = 64;
  char* t = malloc(cap);
  for (int i = 0; i < 20000; ++i) {
    const char* line = i % 200 == 0 ? needle : plain;
    size_t k = strlen(line);
    while (len + k + 1 > cap) t = realloc(t, cap *= 2);
    memcpy(t + len, line, k + 1);
    len += k;
  }
  int n = 0;
  for (const char* p = strstr(t, "needle"); p; p = strstr(p + 6, "needle")) ++n;
  long sum = 0;
  char sub[21];
  for (int i = 0; i < 1000; ++i) {
    /* Both lines have 50 characters, so the text has 1,000,000, and a start below 999,980 keeps
       all 20 bytes inside. */
    int at = (i * 997) % 999980;
    memcpy(sub, t + at, 20);
    sub[20] = 0;
    const char* q = strchr(sub, 'e');
    sum += q ? q - sub : -1;
  }
  printf("%zu %d %ld\n", len, n, sum);
  free(t);
  return 0;
}
