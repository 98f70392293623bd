/*
 * Follows a connect from its text to an open cursor: splitting the text, finding the database by
 * name, and checking the user and password. The first tests call the splitting and the lookup
 * directly; those on ConnectTest go through the client's calls, with users put into the SQLite
 * file by set_sqlite_user. Each refusal must come back with its own code, so the cases differ in
 * the step at which they fail.
 */
#include "platform/dbclient/connect_text.h"

#include <gtest/gtest.h>

#include "platform/dbclient/db_settings.h"
#include "platform/dbclient/sqlite_users.h"
#include "sqlite_fixture.h"

namespace tarn::dbclient {
namespace {

using testing::ClientTest;
using testing::make_sqlite;
using testing::TempDirs;

// The password is all that follows the second slash, so it may hold slashes itself, and parts left
// out come back empty. Spaces around the database and the user are dropped, but the password keeps
// its own, as "pw " shows.
TEST(ConnectText, SplitsAtTheFirstTwoSlashes) {
  struct Case {
    const char* text;
    const char* db;
    const char* user;
    const char* password;
  };
  const Case cases[] = {
      {"SAMPLE/sysadm/secret", "SAMPLE", "sysadm", "secret"},
      {"SAMPLE/sysadm/se/cr/et", "SAMPLE", "sysadm", "se/cr/et"},
      {"SAMPLE//", "SAMPLE", "", ""},
      {"SAMPLE", "SAMPLE", "", ""},
      {" SAMPLE / bob /pw ", "SAMPLE", "bob", "pw "},
  };
  for (const Case& c : cases) {
    ConnectParts p;
    ASSERT_TRUE(split_connect_text(c.text, p)) << c.text;
    EXPECT_EQ(p.database, c.db);
    EXPECT_EQ(p.user, c.user);
    EXPECT_EQ(p.password, c.password);
  }
  ConnectParts p;
  // A line break inside a part and a text of 300 characters are both refused.
  EXPECT_FALSE(split_connect_text("DB/us\ner/pw", p));
  EXPECT_FALSE(split_connect_text(std::string(300, 'a'), p));
}

TEST(ResolveDatabase, SettingsFileThenDataFolder) {
  TempDirs dirs;
  // SAMPLE also stands under [Other] with another path, so a lookup that ignored sections would
  // give the wrong file. Relative SQLite paths start at the data folder.
  dirs.write_settings(
      "; databases\n[Other]\nSAMPLE=sqlite:/elsewhere.db\n[Databases]\n"
      "Sample = sqlite:sample.db\nSALES=postgres:host=127.0.0.1 port=5999 dbname=sales\nBROKEN=mysql:x\n");
  make_sqlite(dirs.data() + "/Orders.db", "CREATE TABLE t(a)");
  make_sqlite(dirs.data() + "/plain", "CREATE TABLE t(a)");

  DatabaseTarget t;
  ASSERT_EQ(resolve_database("SAMPLE", t), 0);
  EXPECT_EQ(t.kind, DatabaseTarget::Sqlite);
  EXPECT_EQ(t.location, dirs.data() + "/sample.db");
  ASSERT_EQ(resolve_database("sales", t), 0);
  EXPECT_EQ(t.kind, DatabaseTarget::Postgres);
  EXPECT_EQ(t.location, "host=127.0.0.1 port=5999 dbname=sales");
  EXPECT_EQ(resolve_database("BROKEN", t), kErrBadSettingsEntry);
  // A name missing from the settings is looked for in the data folder, with or without .db and in
  // any case: ORDERS finds Orders.db.
  ASSERT_EQ(resolve_database("ORDERS", t), 0);
  EXPECT_EQ(t.location, dirs.data() + "/Orders.db");
  ASSERT_EQ(resolve_database("plain", t), 0);
  EXPECT_EQ(t.location, dirs.data() + "/plain");
  // Names holding path parts must not lead to a file outside the data folder.
  for (const char* bad : {"missing", "../win/dbclient.ini", "a/b", "..", "", "x.db"})
    EXPECT_EQ(resolve_database(bad, t), kErrDbNotFound) << bad;

  std::vector<std::string> names = list_databases();
  // Settings entries come first, in their order and spelling, then the .db files without their
  // ending. BROKEN is listed though it cannot be resolved; the file called plain is not listed
  // though it can.
  EXPECT_EQ(names, (std::vector<std::string>{"Sample", "SALES", "BROKEN", "Orders"}));
  EXPECT_EQ(list_databases_on("127.0.0.1"), std::vector<std::string>{"SALES"});
}

class ConnectTest : public ClientTest {};

TEST_F(ConnectTest, RefusedConnectsGiveTheirCodes) {
  dirs_.write_settings("[Databases]\nSAMPLE=sqlite:sample.db\nGONE=sqlite:/no/such/file.db\n");
  make_sqlite(dirs_.data() + "/sample.db", "CREATE TABLE t(a)");
  std::ofstream(dirs_.data() + "/junk.db") << "this is not a database file, not at all, no";
  // The user is stored as Alice and connects as alice: case does not count in user names.
  ASSERT_TRUE(set_sqlite_user(dirs_.data() + "/sample.db", "Alice", "s3cr/et"));

  WORD c = 0;
  EXPECT_EQ(DbwConnect(&c, "SAMPLE/alice/s3cr/et", 0), 0);
  EXPECT_EQ(DbwDisconnect(c), 0);
  struct Case {
    const char* text;
    WORD code;
  };
  // The text splits at its first slash, so "../data/sample.db/alice/s3cr/et" asks for a database
  // called "..", which is not found. An empty user is refused here because the file has users.
  const Case cases[] = {
      {"SAMPLE/alice/wrong-password", kErrInvalidPassword},
      {"SAMPLE/alice/s3cr", kErrInvalidPassword},
      {"SAMPLE/mallory/s3cr/et", kErrInvalidUser},
      {"SAMPLE//", kErrInvalidUser},
      {"NOSUCH/alice/x", kErrDbNotFound},
      {"../data/sample.db/alice/s3cr/et", kErrDbNotFound},
      {"GONE/a/b", kErrDbCannotOpen},
      {"junk/a/b", kErrDbCannotOpen},
  };
  for (const Case& k : cases) {
    WORD cur = 77;
    EXPECT_EQ(DbwConnect(&cur, k.text, 0), k.code) << k.text;
    EXPECT_EQ(cur, 77) << "a refused connect leaves the cursor word alone";
    char buf[512];
    ASSERT_EQ(DbwErrorText(k.code, buf), 0);
    // A message shown to the user must not repeat the password that was typed.
    EXPECT_EQ(std::string(buf).find("wrong-password"), std::string::npos) << buf;
  }
}

TEST_F(ConnectTest, PartsGivenApartKeepTheirSlashes) {
  make_sqlite(dirs_.data() + "/sample.db", "CREATE TABLE t(a)");
  ASSERT_TRUE(set_sqlite_user(dirs_.data() + "/sample.db", "a/b", "c/d"));
  WORD c = 0;
  EXPECT_EQ(DbwConnectParts(&c, " SAMPLE ", "a/b", "c/d", FALSE), 0);
  EXPECT_EQ(DbwDisconnect(c), 0);
  // Joined with slashes, these parts would read the same as the accepted call above. The refusal
  // shows that the parts are not joined and split again.
  EXPECT_EQ(DbwConnectParts(&c, "SAMPLE", "a", "b/c/d", FALSE), kErrInvalidUser);
  EXPECT_EQ(DbwConnectParts(&c, "SAMPLE", "a/b", "c", TRUE), kErrInvalidPassword);
  EXPECT_EQ(DbwConnectParts(&c, "SAMPLE/a", "b", "c/d", FALSE), kErrDbNotFound);
  EXPECT_EQ(DbwConnectParts(&c, "SAMPLE", "a\nb", "x", FALSE), kErrBadConnectText);
  // A null password counts as a wrong one.
  EXPECT_EQ(DbwConnectParts(&c, "SAMPLE", "a/b", nullptr, FALSE), kErrInvalidPassword);
}

TEST_F(ConnectTest, DatabaseWithoutUsersTakesAnyUser) {
  make_sqlite(dirs_.data() + "/open.db", "CREATE TABLE t(a)");
  WORD a = connect("OPEN/anyone/anything");
  WORD b = connect("open");
  EXPECT_NE(a, b);
  EXPECT_EQ(DbwDisconnect(a), 0);
  // A cursor number is dead after its disconnect, while b, opened beside it, still works.
  EXPECT_EQ(DbwDisconnect(a), kErrInvalidCursor);
  EXPECT_EQ(DbwDisconnect(b), 0);
}

// Written without the fixture because it needs a client that is not started. DbwExecute takes a
// cursor number and answers that this is invalid, not that the client is down.
TEST(ClientLifecycle, CallsBeforeStartupAreRefused) {
  WORD c = 0;
  EXPECT_EQ(DbwConnect(&c, "X/a/b", 0), kErrNotStarted);
  EXPECT_EQ(DbwShutdown(), kErrNotStarted);
  EXPECT_EQ(DbwExecute(1), kErrInvalidCursor);
}

}  // namespace
}  // namespace tarn::dbclient
