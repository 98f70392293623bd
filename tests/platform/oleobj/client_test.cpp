// The object manager's client side: registration from the record,
// renaming and unregistering, and the records it refuses.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/oleobj/oleobj.h"

namespace {

// Starts at a code that no test sends, so a callback that was not called is noticed.
int g_lastCode = -1;
// Returns 7 so that a test can see the client's own answer come back through notify_client.
int Notify(DWORD, int code, DWORD) {
  g_lastCode = code;
  return 7;
}

// A well-formed registration record. The bytes start at zero, so the names copied in are
// terminated and each test can spoil just one field of it.
struct Record {
  BYTE bytes[oleclient::kRecordBytes] = {};
  Record() {
    std::strcpy(reinterpret_cast<char*>(bytes + oleclient::DocumentName), "(untitled)");
    std::strcpy(reinterpret_cast<char*>(bytes + oleclient::ModuleName), "TARN41");
    std::strcpy(reinterpret_cast<char*>(bytes + oleclient::AppName), "Tarnwick");
    std::strcpy(reinterpret_cast<char*>(bytes + oleclient::ClassName), "Tarnwick");
    bytes[oleclient::Version] = 16;
  }
};

TEST(OleClientTest, RegisterRenameUnregister) {
  Record r;
  // The count is compared with this one and not with zero, so clients left by others do not
  // matter.
  int before = tarn::oleobj::client_count();
  DWORD client = KOOMREGISTERCLIENT(r.bytes, Notify);
  ASSERT_NE(0u, client);
  EXPECT_EQ(before + 1, tarn::oleobj::client_count());
  char doc[128];
  ASSERT_TRUE(tarn::oleobj::client_document(client, doc, sizeof doc));
  EXPECT_STREQ("(untitled)", doc);

  EXPECT_TRUE(KOOMRENAMECLIENT(client, "/home/dev/app.app"));
  tarn::oleobj::client_document(client, doc, sizeof doc);
  EXPECT_STREQ("/home/dev/app.app", doc);
  // The string is a temporary that lives until the call ends. A name of 128 characters is refused
  // as too long.
  EXPECT_FALSE(KOOMRENAMECLIENT(client, std::string(128, 'x').c_str()));
  EXPECT_EQ(7, tarn::oleobj::notify_client(client, 2, 0));
  EXPECT_EQ(2, g_lastCode);

  EXPECT_TRUE(KOOMUNREGISTERCLIENT(client));
  // The handle is dead after the first call, and both unregistering and renaming must notice that.
  EXPECT_FALSE(KOOMUNREGISTERCLIENT(client));
  EXPECT_FALSE(KOOMRENAMECLIENT(client, "x"));
  EXPECT_EQ(before, tarn::oleobj::client_count());
}

TEST(OleClientTest, RecordsWithoutTheirEndsOrNotificationAreRefused) {
  Record unterminated;
  // Fills the whole name field and leaves no terminating zero inside it.
  std::memset(unterminated.bytes + oleclient::AppName, 'a', oleclient::kNameBytes);
  Record noModule;
  noModule.bytes[oleclient::ModuleName] = 0;
  Record good;
  EXPECT_EQ(0u, KOOMREGISTERCLIENT(unterminated.bytes, Notify));
  EXPECT_EQ(0u, KOOMREGISTERCLIENT(noModule.bytes, Notify));
  // This record is good, so only the missing callback can be the reason for the refusal.
  EXPECT_EQ(0u, KOOMREGISTERCLIENT(good.bytes, nullptr));
  EXPECT_EQ(0u, KOOMREGISTERCLIENT(nullptr, Notify));
}

}  // namespace
