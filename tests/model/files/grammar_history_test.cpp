// Files written before the grammar changes of issue 21 (tests/model/files/
// fixtures/before_grammar_change.*: an MDI window and a combo box with
// their classes, values set away from the defaults) open with every value
// they had, the attributes that joined their types at the defaults; a
// record of the earlier layout is laid out anew with its fields and bits;
// and the text reader holds statements below Select Case to its cases.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "model/files/text_reader.h"
#include "model/files/text_writer.h"
#include "model/grammar/property_layout.h"
#include "model/item_attr.h"
#include "model/item_nav.h"
#include "model/property_records.h"
#include "tests/model/files/file_fixture.h"
#include "tests/support/source_tree.h"

using namespace filetest;

namespace {

std::string Fixture(const char* name) {
  return testsupport::SourcePath(std::string("tests/model/files/fixtures/") + name);
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string Indented() {
  std::string out;
  TextWriteOptions o;
  o.indented = TRUE;
  TextFormWrite(&out, o);
  return out;
}

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> out;
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line)) out.push_back(line);
  return out;
}

// The items of a type in outline order.
std::vector<HITEM> OfType(WORD type) {
  std::vector<HITEM> out;
  for (HITEM h = ItemNextInTree(modeltest::Root()); h; h = ItemNextInTree(h))
    if (ItemGetType(h) == type) out.push_back(h);
  return out;
}

WORD RecordLength(HITEM h) {
  WORD len = 0;
  ItemFindAttr(h, DK_WINATTR, &len);
  return len;
}

class GrammarHistoryTest : public FileTest {};

TEST_F(GrammarHistoryTest, FilesWrittenBeforeOpenWithTheirValuesAndTheNewAttributesAtTheirDefaults) {
  std::string before = ReadText(Fixture("before_grammar_change.apt"));
  ASSERT_FALSE(before.empty());
  modeltest::AnswerBoxes(IDCANCEL);
  ASSERT_GT(AppFileOpenPath(0, Fixture("before_grammar_change.app").c_str(), TRUE, FALSE), 0);
  EXPECT_EQ(0, modeltest::BoxCount());
  for (WORD t : {itype::MDIWindow, itype::ClassMDIWindow, itype::ComboBox, itype::ClassComboBox}) {
    ASSERT_EQ(1u, OfType(t).size()) << t;
    EXPECT_EQ(PropertyRecordLayout(t)->size, RecordLength(OfType(t)[0])) << t << ": laid out anew";
  }
  std::string fromBinary = Indented();
  // The binary file and the text file written before read alike.
  OutlFreeAll();
  TextReadResult r = TextFormRead(before.data(), static_cast<DWORD>(before.size()), TextReadOptions{});
  ASSERT_TRUE(r.outline);
  EXPECT_TRUE(Indented() == fromBinary);
  // What they read is what was written before, and the lines of the new
  // attributes: Status Bar Visible? behind the accessories, Format and
  // Input Mask behind Editable?.
  std::vector<std::string> old = LinesOf(before), now = LinesOf(fromBinary);
  const std::vector<std::pair<size_t, std::string>> added = {
      {8, "\t\t\t\tVisible? Class Default\r"},
      {32, "\t\t\t\tFormat: Class Default\r"},
      {33, "\t\t\t\tInput Mask: Class Default\r"},
      {57, "\t\tVisible? Yes\r"},
      {115, "\t\t\t\tFormat:\r"},
      {116, "\t\t\t\tInput Mask:\r"},
  };
  std::vector<std::string> expected = old;
  for (const auto& [at, line] : added) expected.insert(expected.begin() + static_cast<long>(at), line);
  ASSERT_EQ(expected.size(), now.size());
  for (size_t i = 0; i < now.size(); ++i) EXPECT_EQ(expected[i], now[i]) << "line " << i + 1;
  // And it is written and read in the new layouts from then on.
  std::string path = Path("after.app");
  ASSERT_TRUE(OutlSaveToFile(OutlCurrentIndex(), path.c_str(), TRUE, FALSE));
  OutlFreeAll();
  ASSERT_GT(AppFileOpenPath(0, path.c_str(), TRUE, FALSE), 0);
  EXPECT_TRUE(Indented() == fromBinary);
}

// The record as the earlier layout laid it out: each field's bytes and
// each bit where that layout had them.
std::vector<BYTE> Earlier(const std::vector<BYTE>& now, WORD owner) {
  PropLayoutPlan n, e;
  EXPECT_EQ(kPropLayoutOk, PropLayoutBuild(owner, n));
  EXPECT_EQ(kPropLayoutOk, PropLayoutBuildEarlier(owner, e));
  std::vector<BYTE> out(e.size, 0);
  tarn::put16(out.data(), owner);
  auto sorted = [](std::vector<PropLayoutField> f) {
    std::stable_sort(f.begin(), f.end(), [](auto& a, auto& b) { return a.type < b.type; });
    return f;
  };
  auto index = [](const std::vector<PropLayoutField>& s, WORD t) {
    int lo = 0, hi = static_cast<int>(s.size()) - 1;
    while (lo <= hi) {
      int mid = (lo + hi) / 2;
      if (s[static_cast<size_t>(mid)].type == t) return mid;
      if (s[static_cast<size_t>(mid)].type < t) lo = mid + 1;
      else hi = mid - 1;
    }
    return -1;
  };
  std::vector<PropLayoutField> sn = sorted(n.fields), se = sorted(e.fields);
  size_t i = 0;
  for (size_t j = 0; j < e.fields.size(); ++j) {
    while (n.fields[i].type != e.fields[j].type) ++i;
    WORD end = j + 1 < e.fields.size() ? e.fields[j + 1].offset : e.fieldsEnd;
    std::copy(now.begin() + n.fields[i].offset, now.begin() + n.fields[i].offset + (end - e.fields[j].offset),
              out.begin() + e.fields[j].offset);
    ++i;
    int bn = index(sn, e.fields[j].type), be = index(se, e.fields[j].type);
    for (int set = 0; set < 2; ++set) {
      WORD na = set ? n.secondFlagSet : n.firstFlagSet, ea = set ? e.secondFlagSet : e.firstFlagSet;
      if (!na || !ea) continue;
      if ((now[na + bn / 8] >> (bn % 8)) & 1) out[ea + be / 8] |= static_cast<BYTE>(1u << (be % 8));
    }
  }
  return out;
}

TEST_F(GrammarHistoryTest, ARecordOfTheEarlierLayoutKeepsEveryFieldAndBit) {
  std::string text = ReadText(Fixture("before_grammar_change.apt"));
  ASSERT_TRUE(TextFormRead(text.data(), static_cast<DWORD>(text.size()), TextReadOptions{}).outline);
  for (WORD t : {itype::MDIWindow, itype::ClassMDIWindow, itype::ComboBox, itype::ClassComboBox}) {
    SCOPED_TRACE(t);
    HITEM h = OfType(t)[0];
    // Bits on fields before, between and behind those that joined.
    for (WORD p : {itype::WindowTitle, itype::Editable, itype::Sorted, itype::BkgdColor, itype::Resizable}) {
      ItemSetInheritBit(h, p, TRUE);
      ItemSetCopyBit(h, p, TRUE);
    }
    WORD len = 0;
    BYTE* rec = ItemFindAttr(h, DK_WINATTR, &len);
    std::vector<BYTE> now(rec, rec + len);
    std::vector<BYTE> earlier = Earlier(now, t);
    ASSERT_TRUE(ItemStoreAttr(h, DK_WINATTR, earlier.data(), static_cast<WORD>(earlier.size())));
    ASSERT_TRUE(ItemUpgradePropertyRecord(h));
    rec = ItemFindAttr(h, DK_WINATTR, &len);
    EXPECT_TRUE(std::vector<BYTE>(rec, rec + len) == now);
    EXPECT_FALSE(ItemUpgradePropertyRecord(h)) << "a record of the current layout stays";
  }
}

TEST_F(GrammarHistoryTest, TheTextReaderHoldsSelectCaseToItsCases) {
  auto read = [](const std::string& body) {
    std::string text = ".head 0 +  Application Description: select\r\n.head 1 -  Outline Version - 4.0.22\r\n"
                       ".head 1 +  Global Declarations\r\n.head 2 +  Internal Functions\r\n"
                       ".head 3 +  Function: F\r\n.head 4 +  Actions\r\n.head 5 +  Select Case n\r\n" +
                       body;
    modeltest::AnswerBoxes(IDCANCEL);
    return TextFormRead(text.data(), static_cast<DWORD>(text.size()), TextReadOptions{}).outline;
  };
  EXPECT_TRUE(read(".head 6 +  Case 1\r\n.head 7 -  Set n = 2\r\n.head 7 -  Break\r\n.head 6 +  Default\r\n"
                   ".head 7 -  Set n = 3\r\n.head 6 -  ! a remark\r\n"));
  EXPECT_EQ(0, modeltest::BoxCount());
  OutlFreeAll();
  EXPECT_FALSE(read(".head 6 -  Set n = 2\r\n"));
  ASSERT_EQ(1, modeltest::BoxCount());
  EXPECT_NE(std::string::npos, modeltest::LastBox().text.find("This item type is not allowed here.")) << modeltest::LastBox().text;
}

}  // namespace
