/*
 * Checks the conversion between typed text and the attribute records that tree items store, in
 * both directions. Most tests append an item below the application item, pass text to
 * ItemSetDataFromText, then read the raw records through Word and Long and the formatted text
 * through Text. The later tests cover property fields, line counts, labels and display texts, and
 * the last one maps colour codes without needing a tree. The tree tests share root and app, which
 * SetUp creates once the edit state and the outline exist.
 */
#include "model/value_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "model/data_records.h"
#include "model/edit_state.h"
#include "model/grammar/choice_lists.h"
#include "model/item_insert.h"
#include "model/item_labels.h"
#include "model/property_records.h"
#include "platform/kernel/strings.h"
#include "support/model_world.h"
#include "support/tree_builder.h"

namespace {

using modeltest::AppendChild;

class ValueTextTest : public modeltest::ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    // A failed assertion here makes gtest skip the test body, but TearDown still runs, so
    // EditStateFree is also called after a failed create.
    ASSERT_TRUE(EditStateCreate());
    OutlCreate(0, TRUE, FALSE);
    root = modeltest::Root();
    app = AppendChild(root, itype::Application);
  }
  void TearDown() override {
    // Undone in the reverse order of SetUp: the edit state goes first, while the base fixture's
    // model still stands.
    EditStateFree();
    ModelTest::TearDown();
  }
  // Formats the value and checks the reported length against the terminator. len starts at -1,
  // which matches no string length, so a call that leaves it unset is noticed. Returning a
  // std::string frees the callers from caring how long the pointer stays valid.
  std::string Text(HITEM h, BOOL placeholder = FALSE, WORD prop = kOwnTypeProperty) {
    int len = -1;
    LPCSTR t = ItemGetValueText(h, prop, placeholder, &len, nullptr);
    EXPECT_EQ(std::strlen(t), static_cast<size_t>(len));
    return std::string(t, static_cast<size_t>(len));
  }
  // Reads the first two bytes of a record as a signed number, so a stored 0xFFF4 comes back as
  // -12. The answer for a missing or too short record, -99999, lies outside the SHORT range and
  // cannot be mistaken for a stored value.
  static int Word(HITEM h, BYTE kind) {
    WORD len = 0;
    BYTE* d = ItemFindAttr(h, kind, &len);
    return d && len >= 2 ? static_cast<SHORT>(tarn::get16(d)) : -99999;
  }
  // Unlike Word, this wants exactly four bytes. -99999 is a possible LONG, so a test case must not
  // use it as an expected value.
  static LONG Long(HITEM h, BYTE kind) {
    WORD len = 0;
    BYTE* d = ItemFindAttr(h, kind, &len);
    return d && len == 4 ? static_cast<LONG>(tarn::get32(d)) : -99999;
  }
  HITEM root, app;
};

// True for the choice lists the tests leave out. A number added here drops its list both from the
// round trip and from the search for a LIST type with a free INT.
bool Built(int list) { return ItemChoiceListIsBuilt(list) || list == 35 || list == 36 || list == 44 || list == 45 || list == 48 || list == 49; }

// Every choice of every LIST-valued type of the grammar, typed as its text,
// reads back as the same text and stores the choice's value.
TEST_F(ValueTextTest, EveryChoiceRoundTrips) {
  int checked = 0;
  for (WORD t = 1; t < kGrammarTypeCount; ++t) {
    if (ItemTypeValueKind(t) != DK_LIST) continue;
    int list = ItemTypeChoiceList(t);
    if (Built(list)) continue;
    std::vector<std::string> seen;
    for (ChoiceEntry* e = ItemChoiceList(list); e && !ItemChoiceIsEnd(e); e = ItemChoiceListFollow(e)) {
      bool duplicate = false;
      // Two entries whose texts differ only in case look the same when typed, so only the first of
      // them can be expected to read back with its own value.
      for (auto& s : seen) duplicate |= lstrcmpi(s.c_str(), e->text) == 0;
      // Recorded before the skip below, so an entry passed over for another reason still makes
      // later equal texts duplicates.
      seen.push_back(e->text);
      // In a list with a free kind, value 0 means that the real value sits in another record, so
      // the entry's own text would not be what is shown. The char array choice needs a size and
      // has its own test.
      if (duplicate || (e->value == 0 && ItemChoiceListFreeKind(list)) || e->value == kChoiceCharArray) continue;
      HITEM h = AppendChild(app, t);
      ASSERT_TRUE(ItemSetDataFromText(h, kOwnTypeProperty, e->text, 1, FALSE)) << t << " " << e->text;
      EXPECT_EQ(e->value, Word(h, DK_LIST)) << t << " " << e->text;
      EXPECT_EQ(e->text, Text(h)) << t;
      ++checked;
    }
  }
  // Keeps the test from passing emptily if the filters above come to skip nearly everything.
  EXPECT_GT(checked, 200);
}

// Each free and plain value kind: formatted, parsed back, the same value.
TEST_F(ValueTextTest, EveryValueKindRoundTrips) {
  // kind names the record to inspect and stored its expected number; for DK_TEXT and for kind 0
  // stored is not compared. Rows 1 and 2 get their type later and row 7 is replaced as a whole,
  // because those types are looked up in the grammar.
  struct Case {
    const char* what;
    WORD type;
    const char* typed;
    const char* shown;
    BYTE kind;
    LONG stored;
  } cases[] = {
      {"TEXT", itype::FormWindow, "frmMain", "frmMain", DK_TEXT, 0},
      {"INT", 0, "-12", "-12", DK_INT, -12},
      {"INT largest", 0, "32767", "32767", DK_INT, 32767},
      {"COORD free value", itype::BeginX, "1.25", "1.25\"", DK_COORD, 1250},
      {"COORD with inch sign", itype::WindowWidth, "3.5\"", "3.5\"", DK_COORD, 3500},
      {"COORD whole inches", itype::WindowWidth, "2", "2.0\"", DK_COORD, 2000},
      {"WINSTYLE", itype::MSWinStyle, "0x00C00000", "0x00C00000", DK_WINSTYLE, 0x00C00000},
      {"INT free value", 0, "", "", 0, 0},
  };
  // The first INT-valued type of the grammar and a LIST with a free INT.
  WORD intType = 0, freeIntType = 0;
  for (WORD t = 1; t < kGrammarTypeCount && (!intType || !freeIntType); ++t) {
    if (!intType && ItemTypeValueKind(t) == DK_INT) intType = t;
    if (!freeIntType && ItemTypeValueKind(t) == DK_LIST && ItemChoiceListFreeKind(ItemTypeChoiceList(t)) == DK_INT &&
        !Built(ItemTypeChoiceList(t)))
      freeIntType = t;
  }
  ASSERT_TRUE(intType && freeIntType);
  // These are positions in the table above: a row inserted before them shifts the numbers here
  // too.
  cases[1].type = cases[2].type = intType;
  cases[7] = {"INT free value", freeIntType, "42", "42", DK_INT, 42};
  for (auto& c : cases) {
    HITEM h = AppendChild(app, c.type);
    ASSERT_TRUE(ItemSetDataFromText(h, kOwnTypeProperty, c.typed, 1, FALSE)) << c.what;
    std::string shown = Text(h);
    EXPECT_EQ(c.shown, shown) << c.what;
    if (c.kind == DK_INT) {
      EXPECT_EQ(c.stored, Word(h, DK_INT)) << c.what;
    }
    // These two kinds are four-byte records, hence Long and not Word. A COORD counts thousandths
    // of an inch: 1.25 is stored as 1250, and 2 as 2000, which is shown as 2.0 with the inch sign.
    if (c.kind == DK_COORD || c.kind == DK_WINSTYLE) {
      EXPECT_EQ(c.stored, Long(h, c.kind)) << c.what;
    }
    // A free value of a LIST type takes two records: 42 in the last row becomes LIST 0 plus INT
    // 42.
    if (ItemTypeValueKind(c.type) == DK_LIST) {
      EXPECT_EQ(0, Word(h, DK_LIST)) << c.what;
    }
    // And the shown text parses to the same records again.
    HITEM again = AppendChild(app, c.type);
    ASSERT_TRUE(ItemSetDataFromText(again, kOwnTypeProperty, shown.c_str(), 1, FALSE)) << c.what;
    EXPECT_EQ(shown, Text(again)) << c.what;
  }
  // The pixel INT goes with a stored COORD.
  HITEM width = AppendChild(app, itype::WindowWidth);
  ASSERT_TRUE(ItemSetDataFromText(width, kOwnTypeProperty, "3.5", 1, FALSE));
  // Only the presence of the INT record is checked, as Word answers -99999 without one; the pixel
  // count itself is left open.
  EXPECT_NE(-99999, Word(width, DK_INT));
  // Unreadable numbers fail and store nothing.
  HITEM bad = AppendChild(app, intType);
  EXPECT_FALSE(ItemSetDataFromText(bad, kOwnTypeProperty, "x1", 1, FALSE));
  EXPECT_EQ(-99999, Word(bad, DK_INT));
  EXPECT_FALSE(ItemSetDataFromText(AppendChild(app, itype::BeginX), kOwnTypeProperty, "wide", 1, FALSE));
}

// Typed text is compared without regard to case, and the beginning of a choice is enough: "y"
// gives 1 and "n" gives 0 for Visible. Where several choices begin alike, as with "Dark", the
// first entry is taken.
TEST_F(ValueTextTest, ChoicePrefixesAndPlaceholders) {
  struct Case {
    WORD type;
    const char* typed;
    int value;
  } cases[] = {
      {itype::Visible, "Yes", 1}, {itype::Visible, "y", 1}, {itype::Visible, "YES", 1},
      {itype::Visible, "n", 0},   {itype::Visible, "", 0},  // a prefix of both: the first entry
      {itype::BkgdColor, "Dark", 1},                        // several colours begin with it
      {itype::BeginX, "def", 1},
  };
  for (auto& c : cases) {
    HITEM h = AppendChild(app, c.type);
    ASSERT_TRUE(ItemSetDataFromText(h, kOwnTypeProperty, c.typed, 1, FALSE)) << c.typed;
    EXPECT_EQ(c.value, Word(h, DK_LIST)) << c.type << " " << c.typed;
  }
  EXPECT_FALSE(ItemSetDataFromText(AppendChild(app, itype::Visible), kOwnTypeProperty, "maybe", 1, FALSE));
  // A new form's empty name shows the placeholder only when asked.
  HITEM form = ItemInsert(app, 0, itype::FormWindow, nullptr, TRUE, FALSE, FALSE);
  ASSERT_NE(0u, form);
  EXPECT_EQ("(no name)", Text(form, TRUE));
  EXPECT_EQ("", Text(form, FALSE));
  char buf[4];
  int len = -1;
  EXPECT_FALSE(ItemValueTextCopy(form, FALSE, buf, sizeof buf, &len));
  // Four bytes hold three characters and the terminator, so "(no name)" is cut to "(no", and the
  // answer 3 leaves out the terminator.
  EXPECT_EQ(3, ItemTextCopy(form, kOwnTypeProperty, buf, sizeof buf, TRUE, &len));
  EXPECT_STREQ("(no", buf);
  // BeginX: LIST 1 is Default, LIST 0 shows the COORD behind it.
  HITEM x = AppendChild(app, itype::BeginX);
  ASSERT_TRUE(ItemSetDataFromText(x, kOwnTypeProperty, "Default", 1, FALSE));
  EXPECT_EQ("Default", Text(x));
  // Typed over the "Default" of the same item: the LIST record must go from 1 to 0, or the old
  // choice would hide the new COORD.
  ASSERT_TRUE(ItemSetDataFromText(x, kOwnTypeProperty, "1.25", 1, FALSE));
  EXPECT_EQ("1.25\"", Text(x));
}

// A char array is stored as the LIST choice plus an INT with the size. Reading ignores case and
// the blanks inside the brackets, and formatting gives one fixed form, so "CHAR[ 20 ]" comes back
// as "char[20]". Leaving out the size stores 0.
TEST_F(ValueTextTest, CharArrays) {
  struct Case {
    const char* typed;
    int size;
    const char* shown;
  } cases[] = {{"char[20]", 20, "char[20]"}, {"CHAR[ 20 ]", 20, "char[20]"}, {"char[]", 0, "char[0]"}};
  for (auto& c : cases) {
    HITEM h = AppendChild(app, itype::ExtStructString);
    ASSERT_TRUE(ItemSetDataFromText(h, kOwnTypeProperty, c.typed, 1, FALSE)) << c.typed;
    EXPECT_EQ(kChoiceCharArray, Word(h, DK_LIST)) << c.typed;
    EXPECT_EQ(c.size, Word(h, DK_INT)) << c.typed;
    EXPECT_EQ(c.shown, Text(h)) << c.typed;
  }
  HITEM bare = AppendChild(app, itype::ExtStructString);
  BYTE v[2] = {kChoiceCharArray, 0};
  // Storing the LIST record by hand leaves the item without a size record. That is shown as
  // "char[]", unlike a stored size of 0, which is shown as "char[0]".
  ItemStoreAttr(bare, DK_LIST, v, 2);
  EXPECT_EQ("char[]", Text(bare));
  EXPECT_FALSE(ItemSetDataFromText(AppendChild(app, itype::ExtStructString), kOwnTypeProperty, "char[x]", 1, FALSE));
}

TEST_F(ValueTextTest, PropertyFieldsAndLines) {
  HITEM form = ItemInsert(app, 0, itype::FormWindow, nullptr, TRUE, FALSE, FALSE);
  ASSERT_NE(0u, form);
  ASSERT_TRUE(ItemTypeHasDataField(itype::FormWindow, itype::WindowTitle));
  // The value is addressed by property type on the form itself; kOwnTypeProperty would set the
  // form's name instead.
  ASSERT_TRUE(ItemSetDataFromText(form, itype::WindowTitle, "Customers", 1, FALSE));
  int lines = -1;
  int len = 0;
  EXPECT_STREQ("Customers", ItemGetValueText(form, itype::WindowTitle, FALSE, &len, &lines));
  EXPECT_EQ(0, lines);
  // Own display lines follow the typed line count.
  HITEM remark = AppendChild(app, itype::Remark);
  // The caller passes the line count along with the text; the 2 given here is what
  // ItemGetValueText reports below.
  ASSERT_TRUE(ItemSetDataFromText(remark, kOwnTypeProperty, "one\r\ntwo", 2, FALSE));
  ItemGetValueText(remark, kOwnTypeProperty, FALSE, &len, &lines);
  EXPECT_EQ(2, lines);
}

TEST_F(ValueTextTest, LabelsAndDisplayTexts) {
  HITEM form = ItemInsert(app, 0, itype::FormWindow, nullptr, TRUE, FALSE, FALSE);
  int len = 0, level = -1;
  BOOL marked = TRUE;
  // level and marked start with values the right answer cannot have, so an output the call forgets
  // to set is noticed.
  LPCSTR label = ItemGetLabelText(form, &len, &level, &marked);
  EXPECT_STREQ(ItemTypeLabel(itype::FormWindow), label);
  EXPECT_EQ(static_cast<int>(std::strlen(label)), len);
  EXPECT_EQ(ItemLevel(form), level);
  EXPECT_FALSE(marked);
  char small[5];
  // A label too long for the buffer still counts as success: five bytes take four characters and
  // the terminator, and len reports the shortened length.
  EXPECT_TRUE(ItemGetLabelTextBuf(form, small, sizeof small, &len));
  EXPECT_EQ(4, len);
  EXPECT_EQ(std::string(ItemTypeLabel(itype::FormWindow)).substr(0, 4), small);
  // A class-derived form shows its class name as label.
  ItemSetClassRef(form, TRUE);
  ASSERT_TRUE(ItemSetDataFromText(form, itype::ClassName, "clsBase", 1, FALSE));
  EXPECT_STREQ("clsBase:", ItemGetLabelText(form, &len, nullptr, nullptr));
  // The line text: label, blank, value.
  ASSERT_TRUE(ItemSetDataFromText(form, kOwnTypeProperty, "frmA", 1, FALSE));
  // The text comes in a local memory block that belongs to the caller, who locks it to read it and
  // frees it afterwards.
  HLOCAL line = ItemLineTextDupLocal(form, FALSE, &len);
  ASSERT_NE(0, line);
  EXPECT_STREQ("clsBase: frmA", static_cast<char*>(LocalLock(line)));
  LocalFree(line);
  // An inherited property shows the class default.
  BOOL isDefault = FALSE;
  ASSERT_TRUE(ItemSetInheritBit(form, itype::WindowTitle, TRUE));
  EXPECT_STREQ("(class default)", ItemDisplayText(form, itype::WindowTitle, FALSE, &len, &isDefault));
  EXPECT_TRUE(isDefault);
  // A number picture shows in display form.
  HITEM fmt = AppendChild(app, itype::NumberFormat);
  ASSERT_TRUE(ItemSetDataFromText(fmt, kOwnTypeProperty, "#,##0.00", 1, FALSE));
  EXPECT_STREQ("#,##0.00", ItemDisplayText(fmt, kOwnTypeProperty, FALSE, &len, &isDefault));
  // isDefault was left TRUE by the inherited property, so this shows that the call also clears the
  // flag.
  EXPECT_FALSE(isDefault);
}

// Pins single rows of both colour mappings, including the ends of ranges: code 36 still gives a
// grey, 37 answers 36, and 400 and 500 come back unchanged. In the palette mapping codes 1, 18 and
// 399 share cell 1.
TEST(ValueColors, RgbAndPalette) {
  struct Case {
    WORD code;
    DWORD rgb;
  } rgb[] = {{1, 0x30000000}, {2, 0x0000FF}, {17, 0}, {18, 0x10000000}, {24, 0x80FFFF},
             {36, 0x404040},  {399, 0x30000000}, {400, 400}, {37, 36}, {500, 500}};
  for (auto& c : rgb) EXPECT_EQ(c.rgb, ItemColorToRgb(c.code)) << c.code;
  struct Index {
    WORD code;
    int cell;
  } cells[] = {{2, 0}, {3, 8}, {5, 16}, {14, 14}, {17, 30}, {1, 1}, {18, 1}, {399, 1}};
  for (auto& c : cells) EXPECT_EQ(c.cell, ItemColorToIndex(c.code)) << c.code;
}

}  // namespace
