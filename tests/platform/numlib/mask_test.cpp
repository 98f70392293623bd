// Input masks and the masked edit's message handling.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/numlib/mask.h"

namespace {

const char* kPhone = "(999) 999-9999";

std::string apply(const char* mask, const char* text) {
  char buf[128];
  return MaskApply(mask, text, buf, sizeof buf) ? buf : "(refused)";
}

std::string remove(const char* mask, const char* text) {
  char buf[128];
  return MaskRemove(mask, text, buf, sizeof buf) ? buf : "(refused)";
}

TEST(Mask, ApplyRemoveAndCount) {
  struct {
    const char* mask;
    const char* raw;
    const char* masked;
    const char* removed;
  } cases[] = {
      {kPhone, "5551234567", "(555) 123-4567", "5551234567"},
      {kPhone, "555", "(555", "555"},
      {"AAA-999", "abc123", "abc-123", "abc123"},
      {"!!-9999", "ab1234", "AB-1234", "AB1234"},
      {"99\\9-99", "1234", "129-34", "1234"},  // an escaped placeholder is a literal
      {"#99.99", "-1234", "-12.34", "-1234"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(apply(c.mask, c.raw), c.masked) << c.mask;
    EXPECT_EQ(apply(c.mask, c.masked), c.masked) << "applying twice changes nothing: " << c.mask;
    EXPECT_EQ(remove(c.mask, c.masked), c.removed) << c.mask;
    EXPECT_EQ(remove(c.mask, c.raw), std::string(c.raw)) << "a text without literals passes";
  }
  EXPECT_EQ(apply(kPhone, "55a"), "(refused)");
  EXPECT_EQ(apply(kPhone, "555123456789"), "(refused)");  // longer than the mask
  EXPECT_EQ(remove("AAA-999", "ab1-123"), "(refused)");
  EXPECT_EQ(MaskAddedCount(kPhone), 4);
  EXPECT_EQ(MaskAddedCount("999"), 0);
  EXPECT_TRUE(MaskIsComplete(kPhone, "(555) 123-4567"));
  EXPECT_FALSE(MaskIsComplete(kPhone, "(555) 123"));
  for (const char* bad : {static_cast<const char*>(""), "---", "99\\", static_cast<const char*>(nullptr)}) EXPECT_FALSE(MaskIsValid(bad));
  EXPECT_TRUE(MaskIsValid(kPhone));
  char tiny[4];
  EXPECT_FALSE(MaskApply(kPhone, "5551234567", tiny, sizeof tiny));
}

struct Step {
  UINT message;
  WPARAM wParam;
  const char* paste;
  const char* text;  // after the step
  int caret;
};

TEST(MaskEdit, TypingDeletingPasting) {
  MASKEDIT me;
  MaskEditInit(&me);
  me.mask = kPhone;
  const Step steps[] = {
      {0x0102, '5', nullptr, "(5", 2},
      {0x0102, '5', nullptr, "(55", 3},
      {0x0102, '5', nullptr, "(555) ", 6},  // the literals after a place come along
      {0x0102, 'x', nullptr, "(555) ", 6},  // refused
      {0x0102, '1', nullptr, "(555) 1", 7},
      {0x0102, '\b', nullptr, "(555) ", 6},
      {0x0302, 0, "123-4567", "(555) 123-4567", 14},
      {0x0102, '9', nullptr, "(555) 123-4567", 14},  // full: refused
  };
  for (const Step& s : steps) {
    me.message = s.message;
    me.wParam = s.wParam;
    me.lParam = reinterpret_cast<LPARAM>(s.paste);
    EXPECT_TRUE(MaskEditProcess(&me));
    EXPECT_STREQ(me.text, s.text);
    EXPECT_EQ(me.selStart, s.caret) << s.text;
    EXPECT_EQ(me.selEnd, me.selStart);
  }
  EXPECT_TRUE(me.beep);
  // Delete at the start, with a selection over a literal.
  me.selStart = 1;
  me.selEnd = 1;
  me.message = 0x0100;
  me.wParam = 0x2E;
  EXPECT_TRUE(MaskEditProcess(&me));
  EXPECT_STREQ(me.text, "(551) 234-567");
  me.selStart = 0;
  me.selEnd = 6;
  me.message = 0x0303;
  EXPECT_TRUE(MaskEditProcess(&me));
  EXPECT_STREQ(me.text, "(234) 567-");
  // A set text keeps what fits.
  me.message = 0x000C;
  me.lParam = reinterpret_cast<LPARAM>("12ab");
  EXPECT_TRUE(MaskEditProcess(&me));
  EXPECT_STREQ(me.text, "(12");
  EXPECT_EQ(me.result, TRUE);
  // Keys the edit handles itself are not taken.
  me.message = 0x0102;
  me.wParam = '\t';
  EXPECT_FALSE(MaskEditProcess(&me));
  me.message = 0x0100;
  me.wParam = 0x25;  // left arrow
  EXPECT_FALSE(MaskEditProcess(&me));
  me.mask = "";
  me.message = 0x0102;
  me.wParam = '1';
  EXPECT_FALSE(MaskEditProcess(&me));
}

// A column's cell text: masked whole into the record, whatever the edit
// held; a text the mask cannot take is left to go in as it is.
TEST(MaskEdit, ACellTextOfAColumnIsMaskedWhole) {
  constexpr UINT kSetCellText = 1062;
  struct {
    const char* mask;
    const char* text;
    const char* cell;  // nullptr: not handled
  } cases[] = {
      {kPhone, "5551234567", "(555) 123-4567"},
      {kPhone, "(555) 123-4567", "(555) 123-4567"},  // masked already
      {kPhone, "555", "(555"},
      {"!!-9999", "ab1234", "AB-1234"},
      {kPhone, "", ""},
      {kPhone, "555-12", nullptr},             // a dash in a digit's place
      {kPhone, "555123456789", nullptr},       // longer than the mask
      {"AAA-999", "fig", "fig"},
  };
  for (const auto& c : cases) {
    MASKEDIT me;
    MaskEditInit(&me);
    me.mask = c.mask;
    me.column = TRUE;
    me.message = kSetCellText;
    me.lParam = reinterpret_cast<LPARAM>(c.text);
    std::strcpy(me.text, "Title");  // what the caller may have read: not the cell's
    me.selStart = me.selEnd = 3;
    BOOL handled = MaskEditProcess(&me);
    EXPECT_EQ(handled, c.cell != nullptr) << c.mask << " " << c.text;
    EXPECT_EQ(me.handled, handled);
    if (!c.cell) continue;
    EXPECT_STREQ(me.text, c.cell);
    EXPECT_TRUE(me.changed);
    EXPECT_EQ(me.result, TRUE);
  }
  // Only a column's, and only with a text.
  MASKEDIT me;
  MaskEditInit(&me);
  me.mask = kPhone;
  me.message = kSetCellText;
  me.lParam = reinterpret_cast<LPARAM>("5551234567");
  EXPECT_FALSE(MaskEditProcess(&me)) << "a field has no cells";
  me.column = TRUE;
  me.lParam = 0;
  EXPECT_FALSE(MaskEditProcess(&me));
}

}  // namespace
