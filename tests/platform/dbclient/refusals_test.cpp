// What the client refuses with a clear error instead of carrying on with a
// value it made up: binds no call can reach or that were never given,
// columns and binds that a byte cannot number, long values not ended, and
// a system that refuses the files a connect needs.
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "sqlite_fixture.h"

namespace tarn::dbclient {
namespace {

class RefusalTest : public testing::ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    testing::make_sqlite(dirs_.data() + "/r.db", "CREATE TABLE t (a, b);");
    c_ = connect("R/u/p");
  }
  WORD position() {
    WORD pos = 0;
    DbwErrorPosition(c_, &pos);
    return pos;
  }
  WORD c_ = 0;
};

TEST_F(RefusalTest, EveryBindTheStatementUsesMustBeGiven) {
  // Parameters in the engine's own syntax could never be bound.
  const char* foreign[] = {"INSERT INTO t VALUES (:1, ?)", "INSERT INTO t VALUES (:1, :b)",
                           "INSERT INTO t VALUES (:1, @b)", "INSERT INTO t VALUES (:1, $b)"};
  for (const char* sql : foreign) {
    EXPECT_EQ(DbwCompile(c_, sql, 0), kErrBindMarker) << sql;
    EXPECT_EQ(position(), 26) << sql;
  }
  // A bind used but not bound is refused at execute, at its position.
  ASSERT_EQ(DbwCompile(c_, "INSERT INTO t VALUES (:1, :2)", 0), 0);
  ASSERT_EQ(DbwBind(c_, 1, "x", 2, 0, kKindString), 0);
  EXPECT_EQ(DbwExecute(c_), kErrBindNotSet);
  EXPECT_EQ(position(), 26);
  // NULL bound on purpose is a value; binds stay bound for the next execute.
  ASSERT_EQ(DbwBind(c_, 2, nullptr, 0, 0, kKindString), 0);
  ASSERT_EQ(DbwExecute(c_), 0) << error_text(c_);
  ASSERT_EQ(DbwExecute(c_), 0) << error_text(c_);
  EXPECT_EQ(rows(c_, "SELECT a, b FROM t"), "x|NULL;x|NULL");
  // A number gap is no bind of its own.
  ASSERT_EQ(DbwCompile(c_, "SELECT :2", 0), 0);
  ASSERT_EQ(DbwBind(c_, 2, "y", 2, 0, kKindString), 0);
  EXPECT_EQ(DbwExecute(c_), 0) << error_text(c_);
}

TEST_F(RefusalTest, ColumnsAndBindsPastTheByteAreRefused) {
  std::string wide = "SELECT 1";
  for (int i = 2; i <= 256; ++i) wide += ", " + std::to_string(i);
  EXPECT_EQ(DbwCompile(c_, wide.c_str(), 0), kErrTooManyColumns);
  wide.resize(wide.rfind(','));  // 255 columns
  ASSERT_EQ(DbwCompile(c_, wide.c_str(), 0), 0);
  BYTE n = 0;
  DbwSelectCount(c_, &n);
  EXPECT_EQ(n, 255);

  EXPECT_EQ(DbwCompile(c_, "SELECT :1, :256", 0), kErrTooManyBinds);
  EXPECT_EQ(position(), 11);
  EXPECT_EQ(DbwCompile(c_, "SELECT :0", 0), kErrBadBindNumber);
  EXPECT_EQ(DbwCompile(c_, "SELECT :255", 0), 0);
}

TEST_F(RefusalTest, LongValueMustBeEndedBeforeTheExecute) {
  ASSERT_EQ(DbwCompile(c_, "INSERT INTO t VALUES (:1, 0)", 0), 0);
  ASSERT_EQ(DbwBindLong(c_, 1), 0);
  ASSERT_EQ(DbwWriteLong(c_, "piece", 5), 0);
  EXPECT_EQ(DbwExecute(c_), kErrLongNotEnded);
  ASSERT_EQ(DbwEndLong(c_), 0);
  ASSERT_EQ(DbwExecute(c_), 0) << error_text(c_);
  EXPECT_EQ(rows(c_, "SELECT a FROM t"), "piece");
}

TEST_F(RefusalTest, EmptyTextFetchesIntoAStringBuffer) {
  run(c_, "INSERT INTO t VALUES ('', x'')");
  ASSERT_EQ(DbwCompile(c_, "SELECT a, b FROM t", 0), 0);
  char a[4] = "zzz", b[4] = "zzz";
  ASSERT_EQ(DbwSetSelectBuffer(c_, 1, kKindString, a, 4), 0);
  ASSERT_EQ(DbwSetSelectBuffer(c_, 2, kKindString, b, 4), 0);
  ASSERT_EQ(DbwExecute(c_), 0);
  ASSERT_EQ(DbwFetch(c_), kFetchOk);
  EXPECT_STREQ(a, "");
  EXPECT_STREQ(b, "");
}

// Every file handle taken: the connect says that the system refused, not
// that the database does not exist.
TEST_F(RefusalTest, NoFileHandlesLeftIsNotAMissingDatabase) {
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &old), 0);
  rlimit low = old;
  low.rlim_cur = 64;
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
  std::vector<int> taken;
  for (int fd; (fd = open("/dev/null", O_RDONLY)) >= 0;) taken.push_back(fd);
  WORD c = 0;
  WORD rc = DbwConnect(&c, "R/u/p", 0);
  for (int fd : taken) close(fd);
  setrlimit(RLIMIT_NOFILE, &old);
  EXPECT_EQ(rc, kErrSystemRefused);
  char text[512];
  DbwErrorText(kErrSystemRefused, text);
  EXPECT_NE(std::strstr(text, "Too many open files"), nullptr) << text;
  EXPECT_NE(connect("R/u/p"), 0);
}

}  // namespace
}  // namespace tarn::dbclient
