// The search itself: order, fields, scope, case, wrapping and its end.
#include "find_fixture.h"
#include "model/item_record.h"

namespace findtest {
namespace {

using Matches = std::vector<std::string>;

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

TEST_F(FindTest, WalksOutlineOrderTwiceInALineAndEndsWhereItBegan) {
  Search("nVisits");
  EXPECT_EQ(AllMatches(), (Matches{"nVisits@0", "nVisits = nVisits + 1@0", "nVisits = nVisits + 1@10"}));
  EXPECT_FALSE(EdcFindNext(FALSE));  // still at its end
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
  // The next search begins at the current item, pbGreet, and wraps.
  Search("Customer");
  EXPECT_EQ(AllMatches(), (Matches{"Sample application: a customer form with a greeting@22", "sCustomer@1",
                                   "frmCustomer@3", "#Customer@0"}));
}

TEST_F(FindTest, CaseSensitivity) {
  const struct {
    const char* find;
    BOOL matchCase;
    size_t matches;
  } cases[] = {{"hello", FALSE, 1}, {"HELLO", FALSE, 1}, {"hello", TRUE, 0}, {"Hello", TRUE, 1}, {"NVISITS", FALSE, 3}};
  for (const auto& c : cases) {
    OutlSetCurrentItem(0, 0);
    Search(c.find, c.matchCase);
    EXPECT_EQ(AllMatches().size(), c.matches) << c.find << " case " << c.matchCase;
  }
}

TEST_F(FindTest, AViewRootedAtAFormSearchesOnlyThatForm) {
  viewRoot = Find("frmCustomer");
  ASSERT_TRUE(viewRoot);
  Search("Greet");
  EXPECT_EQ(AllMatches(), (Matches{"pbGreet@2", "#Greet@0"}));
}

TEST_F(FindTest, AfterWrappingAMatchBeforeTheStartIsFoundAndTheStartEndsIt) {
  HITEM statement = Find("nVisits = nVisits + 1");
  ASSERT_TRUE(statement);
  editor = CreateWindow("EDIT", "nVisits = nVisits + 1", WS_CHILD | WS_VISIBLE, 0, 0, 300, 20, frame_, 50, 0, nullptr);
  OutlSetCurrentItem(statement, ItemGetType(statement));
  SendMessage(editor, EM_SETSEL, 0, MAKELONG(7, 7));  // the caret after the first nVisits
  Search("nVisits");
  EXPECT_EQ(AllMatches(), (Matches{"nVisits = nVisits + 1@10", "nVisits@0", "nVisits = nVisits + 1@0"}));
  EXPECT_EQ(EdcStateWord(eds::StartPosition), 7);
  EXPECT_TRUE(edcSearch.wrapped);
}

TEST_F(FindTest, TheEditorsLabelIsNotPartOfTheSearchedText) {
  HITEM statement = Find("nVisits = nVisits + 1");
  int len = 0;
  std::string label = ItemGetLabelText(statement, &len, nullptr, nullptr);
  label.resize(static_cast<size_t>(len));
  editor = CreateWindow("EDIT", (label + " nVisits = nVisits + 1").c_str(), WS_CHILD | WS_VISIBLE, 0, 0, 300, 20,
                        frame_, 50, 0, nullptr);
  EdcFindServices s = kServices;
  s.lineEditorShowsLabel = [] { return TRUE; };
  EdcSetFindServices(&s);
  OutlSetCurrentItem(statement, ItemGetType(statement));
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
  EdcRepeatFind(frame_);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Search completed.");
  EXPECT_EQ(edcSearch.startItem, 0u);  // the next one starts afresh
}

}  // namespace
}  // namespace findtest
