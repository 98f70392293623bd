/*
 * Checks the conversion of a seven-byte database date into a 26-character timestamp, and the
 * search for the last dot in a string. The date cases run from a table that gives the bytes, the
 * answer and the expected text.
 */
#include "shell/edc/edc.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

struct TimestampCase {
  // Century and year are stored plus 100, and hour, minute and second plus 1: 120, 193 is 2093 and
  // hour byte 24 is 23.
  BYTE date[7];
  int answer;
  const char* text;  // what stands in the output (all of it, or up to the bad field)
};

TEST(DbTimestamp, FormatsValidDatesAndRefusesFieldsOutOfRange) {
  const TimestampCase cases[] = {
      {{120, 193, 12, 31, 24, 60, 60}, 26, "2093-12-31-23.59.59.000000"},
      {{119, 100, 1, 1, 1, 1, 1}, 26, "1900-01-01-00.00.00.000000"},
      {{99, 5, 6, 7, 9, 10, 11}, 26, "0000-06-07-08.09.10.000000"},  // bytes below 100 give 00
      {{119, 199, 13, 1, 1, 1, 1}, 0, "1999-"},                      // month 13
      {{119, 199, 0, 1, 1, 1, 1}, 0, "1999-"},                       // month 0
      {{119, 199, 2, 32, 1, 1, 1}, 0, "1999-02-"},                   // day 32
      {{119, 199, 2, 0, 1, 1, 1}, 0, "1999-02-"},
      {{119, 199, 2, 3, 25, 1, 1}, 0, "1999-02-03-"},                // hour 24 is no time of day
      {{119, 199, 2, 3, 0, 1, 1}, 0, "1999-02-03-"},
      {{119, 199, 2, 3, 4, 61, 1}, 0, "1999-02-03-03."},             // minute 60
      {{119, 199, 2, 3, 4, 5, 0}, 0, "1999-02-03-03.04."},           // second -1
  };
  for (const TimestampCase& c : cases) {
    SCOPED_TRACE(c.text);
    char out[40];
    // The filler shows which characters were written, as the output gets no terminating zero.
    std::memset(out, '#', sizeof(out));
    EXPECT_EQ(EdcFormatDbTimestamp(c.date, out), c.answer);
    // A refused date answers 0 but has already written the fields before the bad one, so only the
    // length of the expected text is compared.
    std::string written(out, std::strlen(c.text));
    EXPECT_EQ(written, c.text);
    if (c.answer) {
      EXPECT_EQ(out[26], '#') << "no terminating zero";
    }
  }
}

TEST(DbTimestamp, LastDot) {
  const char* text = "a.b.c";
  EXPECT_EQ(EdcLastDot(text), text + 3);
  EXPECT_EQ(EdcLastDot("abc"), nullptr);
  EXPECT_EQ(EdcLastDot(nullptr), nullptr);
}

}  // namespace
