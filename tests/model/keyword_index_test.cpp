/*
 * Checks how a line of outline text gets its item type from the keyword it starts with.
 * ItemKeywordMatch tries one type and gives the offset where the value begins, ItemKeywordFind
 * looks up a starting entry in a sorted index of types, and AppFileTextLineItemType also weighs
 * what the parent item may hold. The table-wide tests build their lines from the grammar itself
 * through Keyword and LineOf, so they follow a change of the grammar tables. Zero stands for no
 * type or no index entry, and -1 for no match offset.
 */
#include "model/keyword_index.h"

#include <gtest/gtest.h>

#include <string>

#include "model/grammar/item_type_grammar.h"
#include "model/grammar/keyword_order.h"
#include "model/item_class.h"
#include "model/line_typing.h"
#include "support/model2_app_tree.h"

namespace {

using modeltest::AppendChild;

std::string Keyword(WORD t) { return ItemTypeLabel(t); }
// A keyword that contains ':' or '?' marks its own end, so a value may follow it directly. The
// other keywords need a blank, a note or the end of the line behind them.
bool HasTerminator(const std::string& k) { return k.find_first_of(":?") != std::string::npos; }

TEST(KeywordMatch, ValueStartsAfterKeyword) {
  struct Case {
    const char* text;
    WORD type;
    BOOL noCase;
    // Offset of the first character after the keyword and the blanks behind it, or -1 for no
    // match. "Visible?" has 8 characters, so one space gives 9, no space gives 8, and tab, space,
    // tab gives 11. With nothing after the blanks the offset is the length of the text, as in
    // "Tool Bar   " with 11.
    int want;
  } cases[] = {
      {"Visible? Yes", itype::Visible, FALSE, 9},
      {"VISIBLE? Yes", itype::Visible, TRUE, 9},
      {"VISIBLE? Yes", itype::Visible, FALSE, -1},
      {"Visible?Yes", itype::Visible, FALSE, 8},
      {"Visible?\t \tYes", itype::Visible, FALSE, 11},
      {"Visible", itype::Visible, FALSE, -1},
      {"Tool Bar", itype::FormToolBar, FALSE, 8},
      {"Tool Bar  ! note", itype::FormToolBar, FALSE, 10},
      {"Tool Bar x", itype::FormToolBar, FALSE, -1},
      {"Tool Barx", itype::FormToolBar, FALSE, -1},
      {"Tool Bar   ", itype::FormToolBar, FALSE, 11},
      {"Set x = 1", itype::SetStmt, FALSE, 4},
      {"Set", itype::SetStmt, FALSE, 3},
      {"!  a note", itype::Remark, FALSE, 3},
      {"!", itype::Remark, FALSE, 1},
      {"a ! note", itype::Remark, FALSE, -1},
      {"", itype::Remark, FALSE, -1},
      {"abc", itype::TextItem, TRUE, -1},  // an empty keyword matches nothing
      {"Form Window: frmMain", itype::FormWindow, FALSE, 13},
      {"Form Win", itype::FormWindow, FALSE, -1},
      {"x", 0, TRUE, -1},
      {"x", 456, TRUE, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ItemKeywordMatch(c.text, c.type, c.noCase), c.want) << c.text << " / " << Keyword(c.type);
}

TEST(KeywordMatch, BareKeywordsOfTypesAllowNote) {
  // Every bare, non-code keyword takes a trailing '!' note but no word.
  for (WORD t = 1; t < kGrammarTypeCount; ++t) {
    std::string k = Keyword(t);
    // The lone "!" is left out because free text may follow it, and code-line keywords because
    // words may follow them, as in "Set x = 1".
    if (k.empty() || k == "!" || HasTerminator(k) || ItemTypeIsCodeLine(t)) continue;
    // The blank is skipped but the '!' is not, so the offset is the keyword length plus one and
    // points at the note.
    EXPECT_EQ(ItemKeywordMatch((k + " ! n").c_str(), t, FALSE), static_cast<int>(k.size()) + 1) << k;
    EXPECT_EQ(ItemKeywordMatch((k + " zzz").c_str(), t, FALSE), -1) << k;
  }
}

TEST(KeywordIndex, HalvesAreSortedWithTiesInCodeOrder) {
  // The index holds the types twice, once ordered with case and once without, and each half must
  // satisfy the same rules.
  for (int base : {kKeywordIndexExactBase, kKeywordIndexNoCaseBase}) {
    BOOL noCase = base == kKeywordIndexNoCaseBase;
    // The words just outside a half read as 0, which lets a walk through the entries stop there
    // without knowing the bounds.
    EXPECT_EQ(ItemKeywordIndexEntry(base - 1), 0);
    EXPECT_EQ(ItemKeywordIndexEntry(base + kKeywordIndexTypes), 0);
    std::vector<bool> seen(kGrammarTypeCount, false);
    for (int p = base; p < base + kKeywordIndexTypes; ++p) {
      WORD t = ItemKeywordIndexEntry(p);
      ASSERT_TRUE(ItemTypeIsValid(t));
      // A type listed twice in one half would fail here.
      EXPECT_FALSE(seen[t]);
      seen[t] = true;
      if (p == base) continue;
      WORD prev = ItemKeywordIndexEntry(p - 1);
      // Comparing neighbours is enough, since an ordering that holds for each adjacent pair holds
      // for the whole half.
      int order = ItemTypeKeywordCompare(prev, t, noCase);
      EXPECT_LE(order, 0) << Keyword(prev) << " / " << Keyword(t);
      if (order == 0) {
        // Types with the same keyword stand in rising code order, so which of them a walk meets
        // first is fixed and does not depend on how the index was sorted.
        EXPECT_LT(prev, t) << "equal keys " << Keyword(prev) << " / " << Keyword(t);
      }
    }
  }
  EXPECT_EQ(ItemKeywordIndexEntry(-1), 0);
  EXPECT_EQ(ItemKeywordIndexEntry(kKeywordIndexWords), 0);
}

// A line made of a type's keyword and, where the keyword takes one, a value.
std::string LineOf(WORD t) {
  std::string k = Keyword(t);
  if (k == "!" ) return "! note";
  // For example "Visible?" becomes "Visible? value", while a bare keyword such as "Tool Bar" must
  // stay alone, because a word after it would spoil the match.
  if (HasTerminator(k) || ItemTypeIsCodeLine(t)) return k + " value";
  return k;
}

TEST(KeywordIndex, FindReachesEveryKeyword) {
  for (WORD t = 1; t < kGrammarTypeCount; ++t) {
    if (Keyword(t).empty()) continue;
    std::string line = LineOf(t);
    int p = ItemKeywordFind(line.c_str());
    ASSERT_NE(p, 0) << line;
    // The found entry matches, and the type itself stands among the
    // matching entries that follow it.
    bool reached = false;
    // The walk goes forward only, from the found entry to the 0 behind the half. If the search
    // landed past the wanted type, that type would never be reached.
    for (int q = p; ItemKeywordIndexEntry(q); ++q) {
      WORD e = ItemKeywordIndexEntry(q);
      if (e == t) reached = true;
      if (reached) break;
    }
    EXPECT_GE(ItemKeywordMatch(line.c_str(), ItemKeywordIndexEntry(p), TRUE), 0) << line;
    EXPECT_TRUE(reached) << line;
  }
  EXPECT_EQ(ItemKeywordFind("\x01no such keyword"), 0);
  // A prefix keyword behind a longer one that sorts before the text.
  EXPECT_EQ(ItemKeywordIndexEntry(ItemKeywordFind("Outline Version - 3.1")), itype::VersionOld);
  // Lower-case text still finds an entry, so the search ignores case.
  EXPECT_NE(ItemKeywordFind("form window: f"), 0);
}

TEST(KeywordIndex, ListMembership) {
  EXPECT_TRUE(ItemTypeIsFixedChildOf(itype::IntFunName, itype::IntReturns));
  EXPECT_FALSE(ItemTypeIsFixedChildOf(itype::IntFunName, itype::ExtReturns));
  // Type 0 is accepted as a parent and simply has no children.
  EXPECT_FALSE(ItemTypeIsFixedChildOf(0, itype::IntReturns));
  EXPECT_TRUE(ItemTypeIsAttrOf(itype::FormWindow, itype::WindowTitle));
  EXPECT_FALSE(ItemTypeIsAttrOf(itype::IntFunName, itype::Visible));  // no property record
}

class LineTypingTest : public modeltest::AppTree {};

TEST_F(LineTypingTest, EveryAddableKeywordTypesUnderItsParent) {
  // For every parent type and every type it may take, a line of that
  // type's keyword types to it, or to an earlier index entry of the same
  // key that the parent takes too: the same line always gives the same type.
  HITEM scratch = AppendChild(app, itype::Globals);
  for (WORD pt = 1; pt < kGrammarTypeCount; ++pt) {
    // Under a remark a keyword does not decide the type: CommentsAndUntypedLines shows "Set x = 1"
    // becoming a TextItem there. The rule tested here therefore cannot hold for these parents.
    if (pt == itype::Remark || pt == itype::TextItem) continue;
    HITEM parent = AppendChild(scratch, pt);
    ASSERT_TRUE(parent);
    const BYTE* list = ItemTypeAddableList(pt);
    // A 0 entry ends the list of types.
    for (int i = 0; WORD t = ItemTypeListEntry(list, i); ++i) {
      if (Keyword(t).empty()) continue;
      std::string line = LineOf(t);
      // Neither a valid offset nor -1, so the check of the offset below also proves that the call
      // stored one.
      int at = -2;
      WORD got = AppFileTextLineItemType(parent, line.c_str(), &at);
      ASSERT_NE(got, 0) << Keyword(pt) << " <- " << line;
      EXPECT_TRUE(ItemCanAddChild(parent, got, TRUE));
      EXPECT_EQ(ItemTypeKeywordCompare(got, t, TRUE) == 0 || got == t, true) << line;
      EXPECT_EQ(at, ItemKeywordMatch(line.c_str(), got, TRUE)) << line;
      // The offset is optional: passing null must not change the type found.
      EXPECT_EQ(AppFileTextLineItemType(parent, line.c_str(), nullptr), got);
    }
  }
}

// Both types share the label "Returns", so the text alone cannot settle the type. The offset 7 is
// the length of the word, as no value follows.
TEST_F(LineTypingTest, ParentDecidesBetweenEqualKeywords) {
  int at = -1;
  EXPECT_EQ(AppFileTextLineItemType(ext1, "Returns", &at), itype::ExtReturns);
  EXPECT_EQ(at, 7);
  EXPECT_EQ(AppFileTextLineItemType(fn1, "Returns", &at), itype::IntReturns);
}

TEST_F(LineTypingTest, CommentsAndUntypedLines) {
  HITEM remark = AppendChild(fn1, itype::Remark);
  int at = -1;
  EXPECT_EQ(AppFileTextLineItemType(remark, "  Set x = 1", &at), itype::TextItem);
  // The whole line is the value here, including its two leading blanks.
  EXPECT_EQ(at, 0);
  EXPECT_EQ(AppFileTextLineItemType(remark, "!  more", &at), itype::Remark);
  EXPECT_EQ(at, 3);
  // Nothing matches: a TextItem where the parent takes one, else no type.
  WORD under = AppFileTextLineItemType(formContents, "zzz nothing", &at);
  // The expected type is taken from the grammar, so the check holds whether or not this parent
  // accepts a TextItem.
  EXPECT_EQ(under, ItemCanAddChild(formContents, itype::TextItem, TRUE) ? itype::TextItem : 0);
  EXPECT_EQ(AppFileTextLineItemType(fn1, "zzz nothing", &at), 0);
  EXPECT_EQ(at, -1);
  EXPECT_EQ(AppFileTextLineItemType(fn1, nullptr, &at), 0);
}

// Leading blanks in the comment are skipped, and a type is reported only if the given parent type
// may hold it. Remark and TextItem as parents give 0 even for a text that names an object.
TEST_F(LineTypingTest, CommentNamesObject) {
  EXPECT_EQ(ItemCommentObjectType(itype::FormContents, "  Data Field: name"), itype::Field);
  EXPECT_EQ(ItemCommentObjectType(itype::Application, "Form Window: f"), itype::FormWindow);
  EXPECT_EQ(ItemCommentObjectType(itype::FormContents, "Form Window: f"),
            ItemTypeCanAddChild(itype::FormContents, itype::FormWindow, TRUE) ? itype::FormWindow : 0);
  EXPECT_EQ(ItemCommentObjectType(itype::Remark, "Data Field: name"), 0);
  EXPECT_EQ(ItemCommentObjectType(itype::TextItem, "Data Field: name"), 0);
  EXPECT_EQ(ItemCommentObjectType(itype::FormContents, "just words"), 0);
}

}  // namespace
