// A window manager on the headless screen, the test server plug-in named in
// a scratch WIN.INI, and one client whose reports are recorded.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/oleobj/oleobj.h"
#include "platform/user/test_support.h"
#include "tests/platform/kernel/scratch_dir.h"

class OleTest : public ::testing::Test {
 protected:
  struct Report {
    int code;
    DWORD object;
    // Needed to compare whole vectors of reports with EXPECT_EQ, which checks their order and
    // number too.
    bool operator==(const Report& o) const { return code == o.code && object == o.object; }
  };
  // Notify is a plain callback with no fixture pointer, so the list is static. It outlives each
  // test, and SetUp has to empty it.
  static std::vector<Report>& Reports() {
    static std::vector<Report> r;
    return r;
  }
  static int Notify(DWORD, int code, DWORD object) {
    Reports().push_back({code, object});
    return 1;
  }

  void SetUp() override {
    tarn::user::reset_for_tests();
    // The second entry names a file that does not exist, to show that it does not get in the way
    // of the first.
    dir.write("WIN.INI", std::string("[Object Servers]\nShape=") + TARN_TEST_OLESERVER + "\nGone=/nowhere/none.so\n");
    // Comes after WIN.INI is written, so that servers known from an earlier test do not hide the
    // new entries.
    tarn::oleobj::reset_servers();
    BYTE record[oleclient::kRecordBytes] = {};
    // The module name is the only text set here, and that is enough for the registration to be
    // accepted.
    std::strcpy(reinterpret_cast<char*>(record + oleclient::ModuleName), "TARN41");
    client = KOOMREGISTERCLIENT(record, Notify);
    ASSERT_NE(0u, client);
    Reports().clear();
  }
  void TearDown() override {
    // Goes first, because it also deletes the client's remaining objects while their server is
    // still there.
    KOOMUNREGISTERCLIENT(client);
    tarn::oleobj::reset_servers();
    tarn::user::reset_for_tests();
  }

  // An object of the test server whose first report has come.
  DWORD Shape() {
    DWORD o = KOOMINSERTOBJECT(0, client, "Test Shape", 0);
    tarn::user::pump_until_idle();
    // Drops all reports so far, so call this before the actions whose reports a test wants to see.
    Reports().clear();
    return o;
  }
  std::vector<BYTE> Bytes(DWORD object) {
    std::vector<BYTE> b(KOOMGETOBJECTSIZE(object));
    // Shrinks the buffer to the count written, so a failure, which gives 0, yields an empty
    // vector.
    b.resize(KOOMGETOBJECTBYTES(object, b.data(), static_cast<DWORD>(b.size())));
    return b;
  }
  std::string Description(DWORD object) {
    char text[200];
    KOOMGETOBJECTDESCRIPTION(object, text, sizeof text);
    return text;
  }

  tarn_test::ScratchDir dir;
  DWORD client = 0;
};
