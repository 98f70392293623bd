// The search itself: order, fields, scope, case, wrapping and its end.
#include "find_fixture.h"
#include "model/item_record.h"
#include "model/marks.h"
#include "model/property_records.h"
#include "model/selection.h"
#include "shell/find/find_positions.h"

namespace findtest {
namespace {

using Matches = std::vector<std::string>;

// SetUp has already written find text, change text and the case word into its state block. Freeing
// and allocating again therefore shows the values that allocation itself gives.
TEST_F(FindTest, DialogStateStartsWithItsColoursAndFileWord) {
  EdcDialogStateFree();
  ASSERT_TRUE(EdcDialogStateAlloc());
  const BYTE* c = EdcDialogState + eds::CustomColors;
  EXPECT_EQ(c[0], 255);
  EXPECT_EQ(c[1], 255);
  EXPECT_EQ(c[4], 239);
  EXPECT_EQ(c[60], 15);
  EXPECT_EQ(c[62], 15);
  EXPECT_EQ(c[63], 0);
  EXPECT_EQ(EdcStateWord(eds::FileDialogWord), 0xFFFF);
  EXPECT_EQ(EdcStateWord(eds::FindLength), 0);
  EXPECT_FALSE(EdcHaveFindText());
  EdcSetFindText(std::string(150, 'x').c_str());  // kept to 99 characters
  EXPECT_EQ(EdcStateWord(eds::FindLength), 99);
}

// AllMatches calls EdcFindNext until it answers FALSE, with EdcShowFound after each hit. The
// statement holds the text twice: "nVisits" is 7 characters and " = " is 3 more, so its second
// match is at 10.
TEST_F(FindTest, WalksOutlineOrderTwiceInALineAndEndsWhereItBegan) {
  Search("nVisits");
  EXPECT_EQ(AllMatches(), (Matches{"nVisits@0", "nVisits = nVisits + 1@0", "nVisits = nVisits + 1@10"}));
  EXPECT_FALSE(EdcFindNext(FALSE));  // still at its end
  // The message depends on what the search met before it ended: after three matches it reads
  // "Search completed.", after none "Search text not found."
  EdcNotFound(frame_);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Search completed.");
  EXPECT_EQ(boxes[0].style & MB_ICONINFORMATION, static_cast<UINT>(MB_ICONINFORMATION));
  Search("no such text");
  EXPECT_FALSE(EdcFindNext(FALSE));
  EdcNotFound(frame_);
  EXPECT_EQ(boxes.back().text, "Search text not found.");
}

TEST_F(FindTest, AttributeFieldsFollowTheirItemsOwnText) {
  Search("Greet");
  // From the Application's line: the function, then pbGreet's own text and
  // its Title field.
  EXPECT_EQ(AllMatches(), (Matches{"Sample application: a customer form with a greeting@43", "Greeting@0",
                                   "pbGreet@2", "#Greet@0"}));
  // Nothing is marked, so the next search begins at the Application again.
  Search("Customer");
  // Positions count from the start of the text in which the match lies, and case is ignored. In
  // the TevTblPopulate line the lower-case "customer" after FROM starts at 64, while the earlier
  // "cust_id" is too short to match. An object's own text comes before its field, as in
  // frmCustomer@3 and then #Customer@0.
  EXPECT_EQ(AllMatches(),
            (Matches{"Sample application: a customer form with a greeting@22", "sCustomer@1", "frmCustomer@3",
                     "#Customer@0", "tblCustomers@3", "#Customers@0",
                     "TevTblPopulate(hWndForm, hSql, 'SELECT cust_id, name, city FROM customer ORDER BY cust_id', "
                     "TBL_FillNormal)@64"}));
}

TEST_F(FindTest, CaseSensitivity) {
  // The sample spells the word "Hello", so "hello" with matchCase finds nothing and "HELLO"
  // without it finds one. "NVISITS" finds the same three places as "nVisits".
  const struct {
    const char* find;
    BOOL matchCase;
    size_t matches;
  } cases[] = {{"hello", FALSE, 1}, {"HELLO", FALSE, 1}, {"hello", TRUE, 0}, {"Hello", TRUE, 1}, {"NVISITS", FALSE, 3}};
  for (const auto& c : cases) {
    // Each round starts with no current item, as SetUp leaves it, so that the place where the
    // round before stopped cannot change the count.
    OutlSetCurrentItem(0, 0);
    Search(c.find, c.matchCase);
    EXPECT_EQ(AllMatches().size(), c.matches) << c.find << " case " << c.matchCase;
  }
}

// In the whole outline "Greet" has four matches. The Application's line and the Greeting function
// lie outside this form, so two remain.
TEST_F(FindTest, AViewRootedAtAFormSearchesOnlyThatForm) {
  viewRoot = Find("frmCustomer");
  ASSERT_TRUE(viewRoot);
  Search("Greet");
  EXPECT_EQ(AllMatches(), (Matches{"pbGreet@2", "#Greet@0"}));
}

// The caret at 7 lies between the statement's two matches. The search takes the one at 10 first,
// wraps to the declaration nVisits@0, and then finds the statement's match at 0, which lies before
// the start. Going on from there it reaches position 7 again and ends.
TEST_F(FindTest, AfterWrappingAMatchBeforeTheStartIsFoundAndTheStartEndsIt) {
  HITEM statement = Find("nVisits = nVisits + 1");
  ASSERT_TRUE(statement);
  editor = CreateWindow("EDIT", "nVisits = nVisits + 1", WS_CHILD | WS_VISIBLE, 0, 0, 300, 20, frame_, 50, 0, nullptr);
  // The item's type used as the field word stands for its own text, here and in
  // OedFindStartPosition. The editor then counts as open on this text, and SelectRange puts a
  // match into it instead of moving the current item.
  OutlSetCurrentItem(statement, ItemGetType(statement));
  SendMessage(editor, EM_SETSEL, 0, MAKELONG(7, 7));  // the caret after the first nVisits
  Search("nVisits");
  EXPECT_EQ(AllMatches(), (Matches{"nVisits = nVisits + 1@10", "nVisits@0", "nVisits = nVisits + 1@0"}));
  // The start stays at 7 through the wrap, since it is the mark at which the search must end.
  EXPECT_EQ(EdcStateWord(eds::StartPosition), 7);
  EXPECT_TRUE(edcSearch.wrapped);
}

TEST_F(FindTest, TheEditorsLabelIsNotPartOfTheSearchedText) {
  HITEM statement = Find("nVisits = nVisits + 1");
  int len = 0;
  std::string label = ItemGetLabelText(statement, &len, nullptr, nullptr);
  // Only the reported length counts as label, and the same len is used for the caret below.
  label.resize(static_cast<size_t>(len));
  editor = CreateWindow("EDIT", (label + " nVisits = nVisits + 1").c_str(), WS_CHILD | WS_VISIBLE, 0, 0, 300, 20,
                        frame_, 50, 0, nullptr);
  EdcFindServices s = kServices;
  s.lineEditorShowsLabel = [] { return TRUE; };
  EdcSetFindServices(&s);
  OutlSetCurrentItem(statement, ItemGetType(statement));
  // The caret is set in the editor's own count: label, one space, then 7 characters. With a label
  // of 4 characters that is 12. Once the label is taken off the start is 7 again, so the next
  // match is at 10, counted without the label.
  SendMessage(editor, EM_SETSEL, 0, MAKELONG(len + 1 + 7, len + 1 + 7));
  Search("nVisits");
  ASSERT_TRUE(EdcFindNext(FALSE));
  EXPECT_EQ(edcSearch.currentItem, statement);
  EXPECT_EQ(EdcStateWord(eds::CurrentPosition), 10);
}

TEST_F(FindTest, RepeatFindNeedsAFindText) {
  EdcRepeatFind(frame_);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(edcSearch.startItem, 0u);
  Search("sCustomer");
  EdcRepeatFind(frame_);
  EXPECT_TRUE(edcSearch.matchSelected);
  EXPECT_EQ(OutlCurrentItem(), Find("sCustomer"));
  // The sample has one match, so the second repeat comes to the end of the search, reports it and
  // clears the start item.
  EdcRepeatFind(frame_);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Search completed.");
  EXPECT_EQ(edcSearch.startItem, 0u);  // the next one starts afresh
}


TEST_F(FindTest, AnObjectsFieldsComeInPropertyTableOrderWithoutItsClassName) {
  HITEM form = Find("frmCustomer");
  ASSERT_TRUE(form);
  WORD owner = 0;
  ASSERT_TRUE(ItemGetPropRecord(form, &owner));
  // This must hold first, or the count of 287 at the end would be zero for a form that has no such
  // field at all.
  ASSERT_EQ(ItemTypeFindField(owner, 286), 287);  // the form has a ClassName field
  std::vector<WORD> fields;
  WORD type = ItemGetType(form), next = 0;
  // Preset to TRUE, so the check in the loop proves that OedFindNextPosition writes FALSE when it
  // does not wrap.
  BOOL wrapped = TRUE;
  // Each returned field goes back in as the type for the next call, which walks the form's fields
  // one by one until another item is returned.
  for (HITEM h = form; h == form; type = next) {
    h = OedFindNextPosition(form, type, &next, &wrapped);
    EXPECT_FALSE(wrapped);
    if (h == form) fields.push_back(next);
    else EXPECT_EQ(next, kEdcOwnText);  // the next line's own text
  }
  ASSERT_FALSE(fields.empty());
  EXPECT_EQ(fields.front(), ItemTypeFindField(owner, 0));
  EXPECT_TRUE(std::is_sorted(fields.begin(), fields.end()));
  EXPECT_EQ(std::count(fields.begin(), fields.end(), 287), 0);
  // The own text given as 0x0F00 starts at the same first field.
  OedFindNextPosition(form, kEdcOwnText, &next, &wrapped);
  EXPECT_EQ(next, fields.front());
}

TEST_F(FindTest, TheLastLineUnderTheRootWrapsToTheRoot) {
  viewRoot = Find("frmCustomer");
  HITEM last = viewRoot;
  // Descendants follow their ancestor without a gap in outline order, so the last line before the
  // first non-descendant is the last one under the root.
  for (HITEM h = ItemNextLine(viewRoot); h && ItemIsAncestorOf(viewRoot, h); h = ItemNextLine(h)) last = h;
  ASSERT_NE(last, viewRoot);
  WORD next = 0;
  BOOL wrapped = FALSE;
  WORD lastType = ItemGetPropRecord(last, nullptr) ? 0x7FFF : kEdcOwnText;  // past every field
  EXPECT_EQ(OedFindNextPosition(last, lastType, &next, &wrapped), viewRoot);
  EXPECT_TRUE(wrapped);
  EXPECT_EQ(next, kEdcOwnText);
}

TEST_F(FindTest, StartPositions) {
  viewRoot = Find("frmCustomer");
  HITEM inside = Find("pbGreet"), outside = Find("nVisits");
  ASSERT_TRUE(inside && outside);
  // The 9 is a value that no check expects, so a position of 0 shows that the call wrote it.
  WORD type = 0, position = 9;
  // From the top: the root's own text.
  EXPECT_EQ(OedFindStartPosition(TRUE, &type, &position), viewRoot);
  EXPECT_EQ(type, ItemGetType(viewRoot));
  EXPECT_EQ(position, 0);
  // The first marked item when it lies under the root, else the root.
  OutlSelectItem(outside, TRUE, FALSE, TRUE, 0);
  EXPECT_EQ(OedFindStartPosition(FALSE, &type, &position), viewRoot);
  OutlSelectItem(inside, TRUE, FALSE, TRUE, 0);
  EXPECT_EQ(OedFindStartPosition(FALSE, &type, &position), inside);
  EXPECT_EQ(type, ItemGetType(inside));
  // An attribute edit starts at its caret: no label comes off.
  EdcFindServices s = kServices;
  s.lineEditorShowsLabel = [] { return TRUE; };
  EdcSetFindServices(&s);
  editor = CreateWindow("EDIT", "Greet", WS_CHILD | WS_VISIBLE, 0, 0, 300, 20, frame_, 50, 0, nullptr);
  WORD field = 0;
  ASSERT_TRUE(ItemGetPropRecord(inside, &field));
  // The variable first receives the owner of the property record and then the word of that owner's
  // first field, which becomes the current field.
  field = ItemTypeFindField(field, 0);
  OutlSetCurrentItem(inside, field);
  SendMessage(editor, EM_SETSEL, 0, MAKELONG(3, 3));
  EXPECT_EQ(OedFindStartPosition(FALSE, &type, &position), inside);
  EXPECT_EQ(type, field);
  EXPECT_EQ(position, 3);
}

}  // namespace
}  // namespace findtest
