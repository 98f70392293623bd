// What an application image keeps of the outline: the items and data the
// run needs, in item heaps shrunk around them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "model/data_records.h"
#include "model/files/exe_segment.h"
#include "model/files/exe_writer.h"
#include "model/item_attr.h"
#include "model/item_record.h"
#include "model/property_records.h"
#include "tests/model/files/file_fixture.h"
#include "tests/model/files/image_view.h"

using namespace filetest;

namespace {

constexpr WORD kCode = 0x1234;

class ExeImageTest : public ImageTest {
 protected:
  // Writes the current outline as a run file.
  void WriteRun(BOOL editable, BOOL* changed = nullptr) {
    HFILE f = _lcreat(Path("app.run").c_str(), 0);
    ASSERT_NE(HFILE_ERROR, f);
    BOOL c = FALSE;
    ASSERT_TRUE(AppFileWriteExe(f, editable, FALSE, nullptr, &c));
    if (changed) *changed = c;
  }
  // Frees every outline and opens the run file, as the run-time edition
  // does.
  void Reopen() {
    OutlFreeAll();
    ASSERT_GT(Open(Path("app.run"), TRUE, FALSE), 0);
  }
  static HITEM Add(HITEM parent, HITEM after, WORD type, const char* text = nullptr, bool withCode = false) {
    HITEM h = modeltest::AppendAfter(parent, after, type);
    EXPECT_TRUE(h);
    SetData(h, text, withCode);
    return h;
  }
  static void SetData(HITEM h, const char* text, bool withCode) {
    if (text) {
      EXPECT_TRUE(ItemStoreAttr(h, DK_TEXT, text, static_cast<WORD>(std::strlen(text) + 1)));
    }
    if (withCode) {
      EXPECT_TRUE(ItemStoreAttr(h, DK_INT, &kCode, sizeof kCode));
    }
  }
  static std::string Text(HITEM h) {
    WORD len = 0;
    const char* t = reinterpret_cast<const char*>(ItemFindAttr(h, DK_TEXT, &len));
    return t ? std::string(t, strnlen(t, len)) : "(none)";
  }
  static WORD Code(HITEM h) {
    WORD code = 0;
    return ItemGetAttr(h, DK_INT, &code, sizeof code) ? code : 0;
  }
  static std::vector<HITEM> Children(HITEM h) {
    std::vector<HITEM> out;
    for (HITEM c = ItemFirstChild(h); c; c = ItemNextSibling(c)) out.push_back(c);
    return out;
  }
  static std::vector<HITEM> ChildrenBackwards(HITEM h) {
    std::vector<HITEM> out;
    for (HITEM c = ItemLastChild(h); c; c = ItemPrevSibling(c)) out.insert(out.begin(), c);
    return out;
  }
  static BYTE* Desc(WORD desc) { return OutlCurrentHeader() + desc; }
  static BYTE* Seg(HITEM h) { return OutlSegSelector(HITEM_SEG(h)); }
};

// An application with a leading TextItem, a form whose property record
// refers to a heap block, a Remark inside the sibling chain, a compiled
// statement, a variable with nothing but its name, a Remark in a segment
// of its own and an empty section in a segment of its own.
TEST_F(ExeImageTest, ShrunkenImageKeepsTheTreeAndTheDataTheRunNeeds) {
  for (BOOL editable : {FALSE, TRUE}) {
    SCOPED_TRACE(editable ? "editable" : "not editable");
    Build(0, 0);
    HITEM note = Add(app, 0, itype::TextItem, "a note");
    HITEM form = modeltest::AppendInOwnSegment(app, itype::FormWindow);
    ASSERT_TRUE(form && ItemCreatePropertyRecord(form));
    ASSERT_TRUE(ItemSetField(form, itype::WindowTitle, DK_TEXT, "Main", 5));
    SetData(form, "frmMain", false);
    HITEM inForm = modeltest::AppendChild(form, itype::SetStmt);
    SetData(inForm, "Set a = 2", true);
    HITEM remark = Add(app, form, itype::Remark, "! between");
    HITEM stmt = Add(app, remark, itype::SetStmt, "Set x = 1", true);
    HITEM var = Add(app, stmt, itype::NumberVar, "nCount");
    HITEM ownRemark = modeltest::AppendInOwnSegment(app, itype::Remark);
    SetData(ownRemark, "! apart", false);
    HITEM section = modeltest::AppendInOwnSegment(app, itype::FormVariables);
    ASSERT_TRUE(note && inForm && section);
    const HITEM sectionLink = ItemLinkOf(section);  // where the empty section will stand
    auto expected = ExpectedImageView();
    const DWORD appSize = OutlSegSize(HITEM_SEG(app));

    WriteRun(editable);
    EXPECT_EQ("Set x = 1", Text(stmt)) << "the outline keeps its text";
    EXPECT_TRUE(Desc(HITEM_SEG(app))[heap::segFlags] & heap::sfChanged);
    EXPECT_FALSE(Desc(HITEM_SEG(ownRemark))[heap::segFlags] & heap::sfChanged) << "left out, not shrunk";
    Reopen();

    EXPECT_EQ(expected, ImageView());
    const std::vector<HITEM> chain{form, stmt, var, sectionLink};
    EXPECT_EQ(chain, Children(app));
    EXPECT_EQ(chain, ChildrenBackwards(app)) << "the chain is linked both ways";
    EXPECT_FALSE(Desc(HITEM_SEG(ownRemark))[heap::segFlags] & heap::sfInUse) << "a segment of a Remark alone";
    EXPECT_LT(OutlSegSize(HITEM_SEG(app)), appSize);

    // The form's property record names a block: all its data stay.
    EXPECT_EQ("frmMain", Text(form));
    char title[8] = {};
    WORD len = sizeof title;
    EXPECT_TRUE(ItemGetField(form, itype::WindowTitle, DK_TEXT, title, &len));
    EXPECT_STREQ("Main", title);
    // Statements keep their code, not their source; the variable keeps
    // nothing.
    for (HITEM h : {stmt, inForm}) {
      EXPECT_EQ("(none)", Text(h));
      EXPECT_EQ(kCode, Code(h));
    }
    EXPECT_EQ(0, ItemAttrBlockSize(var));
    EXPECT_EQ(itype::FormVariables, ItemGetType(sectionLink));

    // Editable images keep their data in heap blocks; the others pack them
    // behind the item records, with no block area left.
    const BYTE* base = Seg(app);
    WORD blockStart = heap::W(base, heap::hhBlockStart);
    WORD dataAt = ItemAttrBlockNumber(ItemPtr(stmt));
    if (editable) {
      EXPECT_GE(dataAt, blockStart);
    } else {
      EXPECT_LT(dataAt, blockStart);
      EXPECT_EQ(blockStart, heap::W(base, heap::hhRecordPtr));
      EXPECT_EQ(static_cast<DWORD>(blockStart + 1) * heap::kUnit, OutlSegSize(HITEM_SEG(app)));
    }
    // Either way the data can change again: packed data move to a block.
    ASSERT_TRUE(ItemStoreAttr(stmt, DK_TEXT, "Set x = 22", 11));
    EXPECT_EQ("Set x = 22", Text(stmt));
    EXPECT_EQ(kCode, Code(stmt));
    EXPECT_EQ(kCode, Code(inForm));
    EXPECT_EQ(0, ItemAttrBlockSize(var));
    OutlFreeAll();
  }
}

TEST_F(ExeImageTest, FormatsKeepTheirPictureOnlyWhereTheRunLooksItUp) {
  struct Case {
    const char* what;
    SHORT number;
    const char* picture;
    BOOL editable;
    const char* text;  // kept in the image, or "(none)"
    SHORT imageNumber;
  } cases[] = {
      {"standard number", 5, "0.00", TRUE, "(none)", 5},
      {"standard number, not editable", 20, "0.00", FALSE, "(none)", 20},
      {"user format, editable", -7, "yyyy", TRUE, "yyyy", -3},
      {"user format, not editable", -7, "yyyy", FALSE, "(none)", -3},
      {"number above the standard ones", 21, "0.00", FALSE, "(none)", -2},
      {"no such user format", -2, "#,##0", FALSE, "#,##0", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Build(0, 0);
    HITEM globals = Add(app, 0, itype::Globals);
    HITEM formats = Add(globals, 0, itype::Formats);
    Add(formats, Add(formats, 0, itype::NumberFormat, "0.00"), itype::DateTimeFormat, "yyyy");
    HITEM prev = globals;
    std::vector<HITEM> items;
    for (WORD type : {itype::Format, itype::InputMask}) {
      prev = Add(app, prev, type, c.picture);
      ASSERT_TRUE(ItemStoreAttr(prev, DK_LIST, &c.number, sizeof c.number));
      items.push_back(prev);
    }
    WriteRun(c.editable);
    Reopen();
    for (HITEM h : items) {
      EXPECT_EQ(c.text, Text(h));
      SHORT n = 0;
      EXPECT_TRUE(ItemGetAttr(h, DK_LIST, &n, sizeof n));
      EXPECT_EQ(c.imageNumber, n);
    }
    EXPECT_EQ("yyyy", Text(ItemNextSibling(ItemFirstChild(formats)))) << "the user formats themselves stay";
    OutlFreeAll();
  }
}

TEST_F(ExeImageTest, ConstantsSectionsKeepNothingBelowThem) {
  Build(0, 0);
  HITEM user = modeltest::AppendInOwnSegment(app, itype::UserConstants);
  HITEM system = modeltest::AppendInOwnSegment(app, itype::SystemConstants);
  HITEM after = Add(app, 0, itype::SetStmt, "Set y = 3", true);
  for (HITEM section : {user, system}) {
    HITEM prev = 0;
    for (const char* name : {"nOne", "nTwo", "nThree"}) prev = Add(section, prev, itype::NumberVar, name);
  }
  const DWORD liveSize = OutlSegSize(HITEM_SEG(user));
  auto expected = ExpectedImageView();
  WriteRun(FALSE);
  Reopen();
  EXPECT_EQ(expected, ImageView());
  for (HITEM section : {user, system}) {
    EXPECT_EQ(0u, ItemFirstChild(section));
    const BYTE* base = Seg(section);
    EXPECT_EQ(1, heap::W(base, heap::ohItemCount));
    EXPECT_EQ(heap::kFirstItemUnit + 1, heap::W(base, heap::ohItemLimit));
    EXPECT_LT(OutlSegSize(HITEM_SEG(section)), liveSize);
  }
  EXPECT_EQ(kCode, Code(after));
}

// The loaded run-only flag is the outline's own: an image opened again is
// written as it stands, and an outline made after it is shrunk.
TEST_F(ExeImageTest, OnlyAnOutlineReadFromAnImageIsWrittenAsItStands) {
  Build(0, 0);
  Add(app, 0, itype::SetStmt, "Set x = 1", true);
  WriteRun(FALSE);
  Reopen();
  EXPECT_TRUE(OutlCurrentHeader()[ohdr::Flags] & ohdr::fLoadedRunOnly);
  auto image = Images();
  WriteRun(FALSE);
  Reopen();
  EXPECT_EQ(image, Images());
  const WORD opened = OutlCurrentIndex();

  Build(0, 0);  // a new outline while the image stays open
  ASSERT_NE(opened, OutlCurrentIndex());
  EXPECT_FALSE(OutlCurrentHeader()[ohdr::Flags] & ohdr::fLoadedRunOnly);
  HITEM fresh = Add(app, 0, itype::SetStmt, "Set z = 9", true);
  WriteRun(FALSE);
  Reopen();
  EXPECT_EQ("(none)", Text(fresh));
  EXPECT_EQ(kCode, Code(fresh));
}

TEST_F(ExeImageTest, EditableImagesGetUniqueResourceIdentifiers) {
  for (BOOL editable : {TRUE, FALSE}) {
    SCOPED_TRACE(editable);
    Build(0, 0);
    HITEM form = modeltest::AppendInOwnSegment(app, itype::FormWindow);
    HITEM contents = Add(form, 0, itype::FormContents);
    HITEM a = Add(contents, 0, itype::BkgdText);
    HITEM b = Add(contents, a, itype::BkgdText);
    ASSERT_TRUE(ItemSetResourceId(a, 7) && ItemSetResourceId(b, 7));
    OutlCurrentHeader()[ohdr::Flags] &= static_cast<BYTE>(~ohdr::fModified);
    BOOL changed = !editable;
    WriteRun(editable, &changed);
    EXPECT_EQ(editable, changed);
    EXPECT_EQ(editable, (OutlCurrentHeader()[ohdr::Flags] & ohdr::fModified) != 0);
    std::vector<WORD> outline{ItemGetResourceId(a), ItemGetResourceId(b)};
    EXPECT_EQ(editable, outline[0] != outline[1]);
    Reopen();
    EXPECT_EQ(outline, (std::vector<WORD>{ItemGetResourceId(a), ItemGetResourceId(b)})) << "the image has them too";
    OutlFreeAll();
  }
}

// Memory running out anywhere in the write fails it and leaves the outline
// as it was: the next write gives the same image.
TEST_F(ExeImageTest, FailedAllocationsFailTheWriteAndLeaveTheOutline) {
  modeltest::AnswerBoxes(IDOK);
  Build(0, 0);
  HITEM form = modeltest::AppendInOwnSegment(app, itype::FormWindow);
  ASSERT_TRUE(form && ItemCreatePropertyRecord(form));
  ASSERT_TRUE(ItemSetField(form, itype::WindowTitle, DK_TEXT, "Main", 5));
  HITEM prev = 0;
  for (int i = 0; i < 40; ++i) prev = Add(app, prev, i % 4 ? itype::SetStmt : itype::Remark, "Set x = 1", true);
  // The image of a clean write, opened beside the outline.
  WriteRun(FALSE);
  const WORD outline = OutlCurrentIndex();
  ASSERT_GT(Open(Path("app.run"), TRUE, FALSE), 0);
  const auto clean = Images();
  OutlFree(OutlCurrentHeaderHandle());
  ASSERT_TRUE(OutlMakeCurrent(outline));
  int failures = 0;
  for (int k = 0; k < 400; ++k) {
    int seen = 0;
    bool failed = false;
    tarn::KernelSetAllocFailHook([&](tarn::AllocKind, DWORD) {
      bool fail = seen++ >= k;
      failed |= fail;
      return fail;
    });
    HFILE f = _lcreat(Path("failing.run").c_str(), 0);
    BOOL changed = FALSE;
    BOOL ok = f != HFILE_ERROR && AppFileWriteExe(f, FALSE, FALSE, nullptr, &changed);
    tarn::KernelSetAllocFailHook(nullptr);
    failures += !ok;
    if (!failed) {
      EXPECT_TRUE(ok);
      break;
    }
  }
  EXPECT_GT(failures, 0);
  EXPECT_EQ("Set x = 1", Text(prev));
  WriteRun(FALSE);
  Reopen();
  EXPECT_EQ(clean, Images());
}

// A damaged outline whose children loop back to their ancestor still gives
// an answer: the walks that make identifiers unique end.
TEST_F(ExeImageTest, ALoopOfChildrenEndsTheIdentifierWalk) {
  Build(0, 0);
  HITEM form = modeltest::AppendInOwnSegment(app, itype::FormWindow);
  HITEM contents = Add(form, 0, itype::FormContents);
  HITEM text = Add(contents, 0, itype::BkgdText);
  irec::PutWord(ItemPtr(text), irec::FirstChild, HITEM_UNIT(contents));  // contents below its own child
  BOOL changed = FALSE;
  HFILE f = _lcreat(Path("loop.run").c_str(), 0);
  ASSERT_NE(HFILE_ERROR, f);
  AppFileWriteExe(f, TRUE, FALSE, nullptr, &changed);  // answers, whatever it wrote
  EXPECT_EQ(itype::BkgdText, ItemGetType(text));
}

// The building blocks on a hand-made copy: a chain of three records under
// a parent, and data records.
TEST(ImgUnlinkAsRemark, TakesTheRecordOutOfItsChainAtAnyPlace) {
  constexpr WORD kParent = 10, kA = 15, kB = 20, kC = 25;
  struct Case {
    const char* what;
    WORD unlinked;
    std::vector<WORD> chain;
  } cases[] = {{"first", kA, {kB, kC}}, {"middle", kB, {kA, kC}}, {"last", kC, {kA, kB}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<BYTE> copy(4 * 40, 0);
    BYTE* base = copy.data();
    heap::PutW(base, heap::ohItemLimit, kC + 1);
    auto rec = [&](WORD u) { return base + heap::kUnit * u; };
    const WORD units[] = {kA, kB, kC};
    irec::PutWord(rec(kParent), irec::FirstChild, kA);
    for (int i = 0; i < 3; ++i) {
      irec::PutWord(rec(units[i]), irec::Type, itype::SetStmt);
      irec::PutWord(rec(units[i]), irec::Parent, kParent);
      irec::PutWord(rec(units[i]), irec::Prev, i ? units[i - 1] : 0);
      irec::PutWord(rec(units[i]), irec::Next, i < 2 ? units[i + 1] : 0);
      irec::PutWord(rec(units[i]), irec::FirstChild, 33);
    }
    EXPECT_TRUE(ImgUnlinkAsRemark(base, c.unlinked));
    std::vector<WORD> forward;
    for (WORD u = irec::Word(rec(kParent), irec::FirstChild); u && forward.size() < 4; u = irec::Word(rec(u), irec::Next))
      forward.push_back(u);
    EXPECT_EQ(c.chain, forward);
    EXPECT_EQ(0, irec::Word(rec(c.chain[0]), irec::Prev));
    EXPECT_EQ(c.chain[0], irec::Word(rec(c.chain[1]), irec::Prev));
    const BYTE* gone = rec(c.unlinked);
    EXPECT_EQ(itype::Remark, irec::Word(gone, irec::Type));
    EXPECT_TRUE(std::all_of(gone + 2, gone + irec::kBytes, [](BYTE b) { return b == 0; }));
  }
}

TEST(ItemDataPatchList, SetsEveryListRecordAndNothingElse) {
  Bytes data{DK_TEXT, 2, 0, 'a', 0, DK_LIST, 5, 0, DK_INT, 5, 0, DK_LIST, 9, 0};
  ItemDataPatchList(data.data(), static_cast<WORD>(data.size()), static_cast<WORD>(-3));
  EXPECT_EQ((Bytes{DK_TEXT, 2, 0, 'a', 0, DK_LIST, 0xFD, 0xFF, DK_INT, 5, 0, DK_LIST, 0xFD, 0xFF}), data);
}

}  // namespace
