/*
 * Sends numbers, dates and times through binds into a SQLite table and fetches them back, checking
 * that value, byte form and kind marks survive. Slot holds one value with its length and marks in
 * byte 0; number and date build such slots, and the fixture's fetch fills one from a query. The
 * tests compare the text, the broken-down date or the raw bytes of the result.
 */
#include <cstring>

#include "platform/numlib/number.h"
#include "sqlite_fixture.h"

namespace tarn::dbclient {
namespace {

// A 13-byte value as binds and fetches carry it: the digits after byte 0.
struct Slot {
  NUMBER n{};
  // The ASSERT leaves only this helper: a failed bind is recorded, but the calling test goes on.
  void bind(WORD c, BYTE number, BYTE kind) const { ASSERT_EQ(DbwBind(c, number, n.b + 1, n.b[0], 0, kind), 0); }
  std::string text() const {
    char buf[64];
    NumToText(&n, buf, sizeof buf);
    return buf;
  }
};

Slot number(const char* text) {
  Slot s;
  NumFromText(&s.n, text);
  return s;
}

Slot date(WORD y, WORD mo, WORD d, WORD h = 0, WORD mi = 0, WORD sec = 0) {
  Slot s;
  // The record starts with month and day, and the year comes third, unlike the order of the
  // arguments.
  DATEREC r{mo, d, y, h, mi, sec, 0};
  DateBuild(&s.n, &r);
  return s;
}

class NumberDateTest : public testing::ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    testing::make_sqlite(dirs_.data() + "/nd.db",
                         "CREATE TABLE v (id INTEGER, amount DECIMAL(20,4), stamp TIMESTAMP, day DATE, at TIME);");
    c_ = connect("ND");
  }
  // Fetches one column of the row into a Number or Date/Time slot; byte 0
  // takes the fetched length as the callers do.
  Slot fetch(const char* sql, BYTE kind) {
    Slot s;
    EXPECT_EQ(DbwCompile(c_, sql, 0), 0) << sql;
    EXPECT_EQ(DbwSetSelectBuffer(c_, 1, kind, s.n.b + 1, 13), 0);
    EXPECT_EQ(DbwExecute(c_), 0) << error_text(c_);
    EXPECT_EQ(DbwFetch(c_), kFetchOk) << error_text(c_);
    // The length is asked for after the fetch, since it belongs to the row just read.
    BYTE len = 0;
    DbwFetchedLength(c_, 1, &len, nullptr);
    s.n.b[0] = len;
    return s;
  }
  WORD c_ = 0;
};

TEST_F(NumberDateTest, NumbersRoundTripExactly) {
  ASSERT_EQ(DbwCompile(c_, "INSERT INTO v (id, amount) VALUES (:1, :2)", 0), 0);
  // 9007199254740993 is 2 to the 53rd plus 1, which a double cannot hold, so a detour through
  // floating point would change its last digit. 1e-3 must come back as 0.001.
  const char* values[] = {"12345.6789", "-0.5", "0", "9007199254740993", "1e-3"};
  for (int i = 0; i < 5; ++i) {
    // These slots are temporaries, gone before DbwExecute runs, so the loop relies on DbwBind
    // taking the bytes at once.
    number(std::to_string(i).c_str()).bind(c_, 1, kKindNumber);
    number(values[i]).bind(c_, 2, kKindNumber);
    ASSERT_EQ(DbwExecute(c_), 0) << error_text(c_);
  }
  // A null pointer with length 0 binds a null. Both columns get one, so the row can be found with
  // id IS NULL.
  ASSERT_EQ(DbwBind(c_, 1, nullptr, 0, 0, kKindNumber), 0);
  ASSERT_EQ(DbwBind(c_, 2, nullptr, 0, 0, kKindNumber), 0);
  ASSERT_EQ(DbwExecute(c_), 0);
  const char* want[] = {"12345.6789", "-0.5", "0", "9007199254740993", "0.001"};
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(fetch(("SELECT amount FROM v WHERE id = " + std::to_string(i)).c_str(), kKindNumber).text(), want[i]);
  Slot null = fetch("SELECT amount FROM v WHERE id IS NULL", kKindNumber);
  EXPECT_TRUE(NumIsNull(&null.n));
  ASSERT_EQ(DbwCompile(c_, "SELECT 'abc'", 0), 0);
  BYTE buf[13];
  DbwSetSelectBuffer(c_, 1, kKindNumber, buf, 13);
  ASSERT_EQ(DbwExecute(c_), 0);
  // Text that is no number fails only at the fetch, when there is a value to convert; setting the
  // buffer and executing are not refused.
  EXPECT_EQ(DbwFetch(c_), kErrConversion);
}

// A value crosses the client in its one byte form: a bind spelled with a
// zero digit byte at the end is the value, and a fetch leaves nothing of
// what the slot held before.
TEST_F(NumberDateTest, ValuesCrossInTheirOneByteForm) {
  ASSERT_EQ(DbwCompile(c_, "INSERT INTO v (id, amount) VALUES (1, :1)", 0), 0);
  const BYTE one_spelled_long[] = {0xC1, 0x10, 0x00};
  ASSERT_EQ(DbwBind(c_, 1, one_spelled_long, 3, 0, kKindNumber), 0);
  ASSERT_EQ(DbwExecute(c_), 0) << error_text(c_);
  const BYTE not_a_value[] = {0xC1, 0x01};
  // A malformed number is refused by the bind itself and never reaches the statement.
  EXPECT_EQ(DbwBind(c_, 1, not_a_value, 2, 0, kKindNumber), kErrConversion);

  Slot s;
  // The filler makes each byte that the fetch leaves untouched show up in the comparison below.
  std::memset(s.n.b, 0x99, sizeof s.n.b);  // a longer value's digits
  ASSERT_EQ(DbwCompile(c_, "SELECT amount FROM v WHERE id = 1", 0), 0);
  // Twelve bytes are what remains of the slot after byte 0.
  ASSERT_EQ(DbwSetSelectBuffer(c_, 1, kKindNumber, s.n.b + 1, 12), 0);
  ASSERT_EQ(DbwExecute(c_), 0);
  ASSERT_EQ(DbwFetch(c_), kFetchOk);
  DbwFetchedLength(c_, 1, &s.n.b[0], nullptr);
  Slot want = number("1");
  EXPECT_TRUE(NumIsValid(&s.n));
  // Compares the whole slot, not just the digits in use: number() starts from zeros, so the bytes
  // past the digits must be zero here too.
  EXPECT_EQ(std::memcmp(s.n.b, want.n.b, sizeof want.n.b), 0);
}

TEST_F(NumberDateTest, DatesAsTextInTheEngineAndMarkedByKind) {
  ASSERT_EQ(DbwCompile(c_, "INSERT INTO v (id, stamp, day, at) VALUES (1, :1, :2, :3)", 0), 0);
  // One full date-time, on a leap day, is bound three times; the kind given with each bind decides
  // whether all of it, the date or the time is stored.
  Slot when = date(2024, 2, 29, 13, 14, 15);
  when.bind(c_, 1, kKindDateTime);
  when.bind(c_, 2, kKindDate);
  when.bind(c_, 3, kKindTime);
  ASSERT_EQ(DbwExecute(c_), 0) << error_text(c_);
  EXPECT_EQ(rows(c_, "SELECT stamp, day, at FROM v"), "2024-02-29 13:14:15|2024-02-29|13:14:15");

  Slot s = fetch("SELECT stamp FROM v", kKindDateTime);
  EXPECT_EQ(s.n.b[0] & NUM_MARK_MASK, 0);
  DATEREC r;
  ASSERT_TRUE(DateBreak(&s.n, &r));
  EXPECT_EQ(r.year, 2024);
  EXPECT_EQ(r.day, 29);
  EXPECT_EQ(r.second, 15);
  // The same stamp fetched as a date loses its time of day, and byte 0 says so with a mark.
  Slot d = fetch("SELECT stamp FROM v", kKindDate);
  EXPECT_EQ(d.n.b[0] & NUM_MARK_MASK, NUM_MARK_DATE_ONLY);
  // The mark is taken off so that byte 0 holds the bare count when DateBreak reads it.
  d.n.b[0] &= NUM_COUNT_MASK;
  ASSERT_TRUE(DateBreak(&d.n, &r));
  EXPECT_EQ(r.hour, 0);
  Slot t = fetch("SELECT at FROM v", kKindTime);
  EXPECT_EQ(t.n.b[0] & NUM_MARK_MASK, NUM_MARK_TIME_ONLY);
  // The system date-time of the engine is a date-time.
  Slot now = fetch("SELECT SYSDATETIME", kKindDateTime);
  ASSERT_TRUE(DateBreak(&now.n, &r));
  // The clock moves on, so only a lower bound can be checked.
  EXPECT_GE(r.year, 2024);
}

}  // namespace
}  // namespace tarn::dbclient
