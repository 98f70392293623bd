// Text between the ANSI code page and the desktop's UTF-8.
#include "platform/display/desktop_exchange.h"

#include <gtest/gtest.h>

using namespace tarn::display;

TEST(DesktopExchange, AnsiAndUtf8BothWays) {
  struct Case {
    std::string ansi, utf8;
  } cases[] = {
      {"plain", "plain"},
      {"caf\xE9", "caf\xC3\xA9"},                   // e acute, Latin-1 range
      {"\x80 5", "\xE2\x82\xAC 5"},                 // the euro sign
      {"\x93quoted\x94", "\xE2\x80\x9Cquoted\xE2\x80\x9D"},
      {"a\r\nb", "a\r\nb"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ansi_to_utf8(c.ansi), c.utf8);
    EXPECT_EQ(utf8_to_ansi(c.utf8), c.ansi);
  }
  // What the code page cannot hold, and broken sequences.
  EXPECT_EQ(utf8_to_ansi("\xE6\x97\xA5!"), "?!");
  EXPECT_EQ(utf8_to_ansi("\xC3"), "?");
  EXPECT_EQ(utf8_to_ansi("\xFF" "a"), "?a");
  EXPECT_EQ(ansi_to_utf8("\x81"), "?");  // a hole of the code page
}
