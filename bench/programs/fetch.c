/*
 * Copies each row of item into C variables and prints the row count and the sum of amount.
 */
#include <sqlite3.h>
#include <stdio.h>
#include <string.h>
int main(void) {
  sqlite3* db;
  sqlite3_stmt* st;
  if (sqlite3_open_v2("fetch.db", &db, SQLITE_OPEN_READONLY, NULL) != SQLITE_OK) return 1;
  sqlite3_prepare_v2(db, "SELECT id, name, amount FROM item", -1, &st, NULL);
  long rows = 0;
  double sum = 0;
  char name[64];
  long long id = 0;
  while (sqlite3_step(st) == SQLITE_ROW) {
    id = sqlite3_column_int64(st, 0);
    const unsigned char* s = sqlite3_column_text(st, 1);
    strncpy(name, s ? (const char*)s : "", sizeof name - 1);
    sum += sqlite3_column_double(st, 2);
    ++rows;
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  /* The zero product uses the last id without changing the count. */
  printf("%ld %.2f\n", rows + 0 * id, sum);
  return 0;
}
