// The help stand-in records each request, tells the user, never fails.
#include "platform/user/winhelp.h"

#include "platform/kernel/msgbox.h"
#include "user_fixture.h"

#include <cstring>

using namespace tarn::user;

TEST_F(UserTest, WinHelpRecordsAndTellsTheUser) {
  clear_help_requests();
  std::vector<std::string> boxes;
  auto old = tarn::SetMessageBoxHandler([&](HWND, const char* text, const char*, UINT) {
    boxes.push_back(text);
    return IDOK;
  });
  HWND h = top();
  EXPECT_TRUE(WinHelp(h, "tarn41.hlp", HELP_CONTEXT, 13061));
  EXPECT_TRUE(WinHelp(h, "tarn41.hlp", HELP_KEY, reinterpret_cast<LPARAM>("Format")));
  // The 104-byte key record: size word, key table letter, phrase.
  char multi[104] = {};
  multi[0] = 104;
  multi[2] = 'L';
  strcpy(multi + 3, "LeftText");
  EXPECT_TRUE(WinHelp(h, "tarn41.hlp", HELP_MULTIKEY, reinterpret_cast<LPARAM>(multi)));
  EXPECT_TRUE(WinHelp(h, "tarn41.hlp", HELP_QUIT, 0));
  EXPECT_TRUE(WinHelp(h, nullptr, HELP_CONTENTS, 0));
  tarn::SetMessageBoxHandler(old);

  const auto& r = help_requests();
  ASSERT_EQ(r.size(), 5u);
  EXPECT_EQ(r[0].command, static_cast<UINT>(HELP_CONTEXT));
  EXPECT_EQ(r[0].context, 13061u);
  EXPECT_EQ(r[0].file, "tarn41.hlp");
  EXPECT_EQ(r[1].key, "Format");
  EXPECT_EQ(r[2].key_table, 'L');
  EXPECT_EQ(r[2].key, "LeftText");
  EXPECT_EQ(r[4].file, "");
  // Quitting shows nothing; each request that would show help tells the user.
  ASSERT_EQ(boxes.size(), 4u);
  EXPECT_NE(boxes[0].find("No help viewer is available."), std::string::npos);
  EXPECT_NE(boxes[0].find("tarn41.hlp"), std::string::npos);
}
