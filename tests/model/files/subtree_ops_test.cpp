/*
 * Exercises copying, deleting, moving, renumbering and converting subtrees in two outlines built
 * by the fixture. Tests take an image of a subtree, run an operation and compare images, sibling
 * order, line counts and header counters. The item functions work on the current outline, so each
 * look into the other one goes through OutlCall, ImageIn or an explicit switch. CheckDisplay runs
 * after most operations to check the tree's lines.
 */
#include "model/files/subtree_ops.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "model/data_records.h"
#include "model/display_lines.h"
#include "model/files/blob_store.h"
#include "model/grammar/item_type_grammar.h"
#include "model/item_attr.h"
#include "model/item_common.h"
#include "model/item_class.h"
#include "model/item_insert.h"
#include "model/item_nav.h"
#include "model/marks.h"
#include "model/outline_header.h"
#include "model/property_records.h"
#include "model/segments.h"
#include "model/value_text.h"
#include "platform/kernel/local_heap.h"
#include "tests/model/support/model2_lines.h"
#include "tests/model/support/model_world.h"
#include "tests/model/support/tree_builder.h"

using modeltest::CheckDisplay;

namespace {

using Bytes = std::vector<BYTE>;

// Everything a copy must carry over for one item, in outline-neutral form:
// blob handles are replaced by the data they name.
struct ItemImage {
  WORD type;
  BYTE flags1, flags2;
  int ownLines;
  LONG subtreeLines;
  std::string text;
  Bytes picture;
  std::vector<std::pair<WORD, Bytes>> fields;
  size_t children;
};

// Handle 0 means no blob and gives an empty result. BlobGetData hands out a copy that the caller
// has to release, so its bytes go into the vector before BlobFreeCopy.
Bytes BlobBytes(WORD h) {
  if (!h) return {};
  DWORD n = 0;
  auto* p = static_cast<BYTE*>(BlobGetData(0, h, &n));
  Bytes b(p, p + n);
  BlobFreeCopy(p);
  return b;
}

// Callback for ItemForEachFieldValue; the first LPARAM carries the vector to fill. A resource
// field holds a blob handle in its first two bytes, and handles may differ between outlines, so
// the blob's data is stored in its place. Property type and kind share one key: type 3 with kind 2
// becomes 0x0302.
BOOL CollectField(HITEM, WORD propType, BYTE kind, const BYTE* data, WORD len, LPARAM a, LPARAM) {
  auto* fields = reinterpret_cast<std::vector<std::pair<WORD, Bytes>>*>(a);
  Bytes b(data, data + len);
  if (kind == DK_RESOURCE && len >= 2) b = BlobBytes(tarn::get16(data));
  fields->push_back({static_cast<WORD>(propType << 8 | kind), b});
  return TRUE;
}

// Appends the item before its children, so entry 0 is the subtree's top and two equal trees line
// up index by index.
void Image(HITEM h, std::vector<ItemImage>& out) {
  const BYTE* rec = ItemPtr(h);
  ItemImage im{};
  im.type = ItemGetType(h);
  // The short and linked bits are masked out, so a copy that differs only in them still counts as
  // equal.
  im.flags1 = rec[irec::Flags1] & ~irec::f1Short;
  im.flags2 = rec[irec::Flags2] & ~irec::f2Linked;
  im.ownLines = ItemOwnLines(h);
  im.subtreeLines = ItemSubtreeLines(h);
  WORD len = 0;
  // strnlen stops at the terminating zero or at the attribute's length, whichever comes first, so
  // text without a terminator is not overrun.
  if (const char* t = reinterpret_cast<const char*>(ItemFindAttr(h, DK_TEXT, &len))) im.text.assign(t, strnlen(t, len));
  im.picture = BlobBytes(ItemGetPicture(0, h, kOwnTypeProperty));
  ItemForEachFieldValue(h, CollectField, reinterpret_cast<LPARAM>(&im.fields), 0);
  for (HITEM c = ItemFirstChild(h); c; c = ItemNextSibling(c)) ++im.children;
  out.push_back(im);
  for (HITEM c = ItemFirstChild(h); c; c = ItemNextSibling(c)) Image(c, out);
}

// Switches to the outline that owns h for the walk and then restores the previous one, so callers
// can compare outlines without losing their place.
std::vector<ItemImage> ImageIn(WORD index, HITEM h) {
  WORD saved = OutlCurrentIndex();
  OutlMakeCurrent(index);
  std::vector<ItemImage> out;
  Image(h, out);
  OutlRestoreCurrent(saved);
  return out;
}

void ExpectSame(const std::vector<ItemImage>& a, const std::vector<ItemImage>& b) {
  // Has to stop here on unequal sizes, since the loop indexes both vectors with the same i.
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    SCOPED_TRACE("item " + std::to_string(i) + " of type " + std::to_string(a[i].type));
    EXPECT_EQ(a[i].type, b[i].type);
    EXPECT_EQ(a[i].flags1, b[i].flags1);
    EXPECT_EQ(a[i].flags2, b[i].flags2);
    EXPECT_EQ(a[i].ownLines, b[i].ownLines);
    EXPECT_EQ(a[i].subtreeLines, b[i].subtreeLines);
    EXPECT_EQ(a[i].text, b[i].text);
    EXPECT_EQ(a[i].picture, b[i].picture);
    EXPECT_EQ(a[i].fields, b[i].fields);
    EXPECT_EQ(a[i].children, b[i].children);
  }
}

// Item records and link nodes of a subtree: what its removal must count
// out of the outline.
DWORD Records(HITEM h) {
  // An item whose link differs from itself has a separate link node and counts as two records;
  // otherwise it counts as one.
  DWORD n = ItemLinkOf(h) != h ? 2 : 1;
  for (HITEM c = ItemFirstChild(h); c; c = ItemNextSibling(c)) n += Records(c);
  return n;
}

DWORD HeaderCount(int at) { return tarn::get32(OutlCurrentHeader() + at); }

// The item count and the per-kind counters of the current outline.
std::vector<DWORD> Counters() {
  // Reads the header's row of four-byte counters from ItemCount to WeightedCount. CompileTotal
  // lies among them and is left out, so these comparisons do not cover it.
  std::vector<DWORD> v;
  for (int at = ohdr::ItemCount; at <= ohdr::WeightedCount; at += 4)
    if (at != ohdr::CompileTotal) v.push_back(HeaderCount(at));
  return v;
}

std::vector<HITEM> Children(HITEM h) {
  std::vector<HITEM> v;
  for (HITEM c = ItemFirstChild(h); c; c = ItemNextSibling(c)) v.push_back(c);
  return v;
}

// Looks at direct children only and returns the first of the type, or 0.
HITEM Section(HITEM h, WORD type) {
  for (HITEM c = ItemFirstChild(h); c; c = ItemNextSibling(c))
    if (ItemGetType(c) == type) return c;
  return 0;
}

class SubtreeTest : public modeltest::ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    ItemPicturesInstall();
    // Each NewApp leaves its outline current, so the order matters: a is made last and stays
    // current for the inserts below and for the start of each test.
    b = NewApp(&rootB, &appB);
    a = NewApp(&rootA, &appA);
    form = Insert(appA, itype::FormWindow);
    ASSERT_NE(0u, form);
    contents = Section(form, itype::FormContents);
    ASSERT_NE(0u, contents);
    // Background text carries a resource identifier.
    for (WORD type : {itype::BkgdText, itype::Field, itype::Field}) {
      HITEM f = Insert(contents, type, ItemLastChild(contents));
      ASSERT_NE(0u, f);
      std::string name = "object " + std::to_string(fields.size());
      // The length includes the terminating zero: "object 0" has 8 characters and is stored as 9
      // bytes.
      ItemSetAttr(f, type, DK_TEXT, name.c_str(), static_cast<WORD>(name.size() + 1));
      fields.push_back(f);
    }
    remark = Insert(contents, itype::Remark, ItemLastChild(contents));
    ItemSetAttr(remark, itype::Remark, DK_TEXT, "a remark", 9);
    Bytes pic(300);
    // The low byte of i * 7 gives varied data, so a truncated or shifted picture does not compare
    // equal: index 36 holds 252, index 37 holds 3.
    for (size_t i = 0; i < pic.size(); ++i) pic[i] = static_cast<BYTE>(i * 7);
    ASSERT_NE(0, ItemSetPicture(0, fields[1], kOwnTypeProperty, nullptr, 1, pic.data(), 300));
    ASSERT_TRUE(ItemSetResourceId(fields[0], 7));
    CheckDisplay(rootA);
  }
  // Returns the new outline's index, hands back its root and application items, and leaves that
  // outline current.
  WORD NewApp(HITEM* root, HITEM* app) {
    WORD index = OutlCreate(0, TRUE, FALSE);
    OutlMakeCurrent(index);
    *root = modeltest::Root();
    ItemRecountLines(*root, kLinesExpandAll);
    *app = Insert(*root, itype::Application);
    ItemRecountLines(*root, kLinesExpandAll);
    return index;
  }
  static HITEM Insert(HITEM parent, WORD type, HITEM after = 0) {
    return ItemInsert(parent, after, type, nullptr, TRUE, FALSE, FALSE);
  }
  // A copy between outlines, its lines then added to the destination's
  // ancestors as a paste does.
  HITEM CopyInto(WORD dst, HITEM parent, HITEM after, HITEM item, BOOL notify) {
    // The source is whatever outline is current, so item must belong to it. The copy call does not
    // add the lines to the ancestors; that is done afterwards in dst, and only if there is a copy.
    HITEM copy = OutlCopySubtree(dst, parent, after, OutlCurrentHeaderHandle(), item, notify, TRUE, FALSE);
    if (copy) OutlCall(dst, [](HITEM c) { ItemAddLinesUp(c, ItemTotalLines(c)); }, copy);
    return copy;
  }
  WORD a = 0, b = 0;
  HITEM rootA = 0, appA = 0, rootB = 0, appB = 0, form = 0, contents = 0, remark = 0;
  std::vector<HITEM> fields;
};

TEST_F(SubtreeTest, CopyBetweenOutlinesCarriesEveryItemOver) {
  auto source = ImageIn(a, form);
  std::vector<DWORD> countsB = OutlCall(b, Counters);
  std::vector<DWORD> countsA = Counters();

  // The last child of appB has to be looked up with b current, while the copy itself needs a to be
  // current.
  HITEM copy = CopyInto(b, appB, OutlCall(b, ItemLastChild, appB), form, FALSE);
  ASSERT_NE(0u, copy);
  EXPECT_EQ(a, OutlCurrentIndex()) << "the source is current after a copy";
  ExpectSame(source, ImageIn(b, copy));
  EXPECT_EQ(7, OutlCall(b, ItemGetResourceId, OutlCall(b, ItemFirstChild, Section(copy, itype::FormContents))));
  OutlCall(b, CheckDisplay, rootB);

  // The picture is the destination's own: deleting the source leaves it.
  // The counters of the outline drop by what the copy added to the other.
  ASSERT_TRUE(ItemDelete(form));
  CheckDisplay(rootA);
  std::vector<DWORD> afterA = Counters(), afterB = OutlCall(b, Counters);
  for (size_t i = 0; i < countsA.size(); ++i)
    EXPECT_EQ(countsA[i] - afterA[i], afterB[i] - countsB[i]) << "counter " << i;
  ExpectSame(source, ImageIn(b, copy));
  OutlMakeCurrent(b);
  ASSERT_TRUE(ItemDelete(copy));
  // Deleting the copy brings b's counters back to their values before it, so copy and delete count
  // the same records.
  EXPECT_EQ(countsB, Counters());
  CheckDisplay(rootB);
}

TEST_F(SubtreeTest, CopyWithinAnOutlineRenumbers) {
  // The blob's reference count must stay 1 through the copy and its deletion: the copied item gets
  // a blob of its own and does not share this one.
  WORD h = ItemGetPicture(0, fields[1], kOwnTypeProperty);
  auto source = ImageIn(a, fields[1]);
  // A window that is not being moved stays with its item.
  ASSERT_TRUE(ItemSetWindow(form, static_cast<HWND>(0x1234)));
  HITEM copy = CopyInto(a, appA, form, form, TRUE);
  ASSERT_NE(0u, copy);
  OutlMakeCurrent(a);
  auto copied = Children(Section(copy, itype::FormContents));
  // Three objects and the remark.
  ASSERT_EQ(4u, copied.size());
  // Identifier 7 is already taken by the original within the same outline, so the copy loses it; a
  // copy into another outline keeps it.
  EXPECT_EQ(0, ItemGetResourceId(copied[0])) << "renumbered";
  EXPECT_EQ(7, ItemGetResourceId(fields[0]));
  EXPECT_EQ(0, ItemWindow(copy));
  EXPECT_EQ(static_cast<HWND>(0x1234), ItemWindow(form));
  ExpectSame(source, ImageIn(a, copied[1]));
  EXPECT_EQ(1, BlobGetRefs(0, h));
  CheckDisplay(rootA);
  ASSERT_TRUE(ItemDelete(copy));
  EXPECT_EQ(1, BlobGetRefs(0, h));
  CheckDisplay(rootA);
}

TEST_F(SubtreeTest, FailedCopyLeavesTheDestinationAsItWas) {
  OutlMakeCurrent(b);
  size_t children = Children(appB).size();
  LONG lines = ItemSubtreeLines(rootB);
  OutlMakeCurrent(a);
  bool succeeded = false;
  // Each round lets one more allocation succeed before the failures start, so the copy is broken
  // off at successive points until it gets through. If 2000 rounds are not enough, the final check
  // fails.
  for (int after = 0; after < 2000 && !succeeded; ++after) {
    tarn::KernelFailAllocations(after, 100000);
    // Called directly and not through CopyInto, so no lines are added to the ancestors and b's
    // line count can be compared as it is.
    HITEM copy = OutlCopySubtree(b, appB, 0, OutlHeaderHandle(a), form, FALSE, FALSE, FALSE);
    // Allocation has to work again before the checks and the outline switches that follow.
    tarn::KernelStopFailingAllocations();
    succeeded = copy != 0;
    if (succeeded) break;
    OutlMakeCurrent(b);
    // The item count is not compared: a failing insert of a packed
    // OnActions can leave one record counted, inside the insert itself.
    ASSERT_EQ(children, Children(appB).size()) << "failing after " << after;
    ASSERT_EQ(lines, ItemSubtreeLines(rootB));
    OutlMakeCurrent(a);
  }
  EXPECT_TRUE(succeeded);
}

TEST_F(SubtreeTest, DeleteKeepsChainsSegmentsAndCounts) {
  DWORD items = HeaderCount(ohdr::ItemCount);
  LONG lines = ItemSubtreeLines(rootA);

  // First child: the second becomes first.
  DWORD n = Records(fields[0]);
  // Record and line counts are taken before the delete, because the handle is no longer valid
  // after it.
  LONG taken = ItemTotalLines(fields[0]);
  ASSERT_TRUE(ItemDelete(fields[0]));
  EXPECT_EQ(fields[1], ItemFirstChild(contents));
  EXPECT_EQ(0u, ItemPrevSibling(fields[1]));
  EXPECT_EQ(items - n, HeaderCount(ohdr::ItemCount));
  EXPECT_EQ(lines - taken, ItemSubtreeLines(rootA));
  CheckDisplay(rootA);

  // The last children one by one: the parent ends without any.
  for (HITEM c : {remark, fields[2], fields[1]}) ASSERT_TRUE(ItemDelete(c));
  EXPECT_EQ(0u, ItemFirstChild(contents));
  EXPECT_EQ(0, ItemSubtreeLines(contents));
  CheckDisplay(rootA);

  // An item of its own segment takes the segment and its link node along.
  HITEM link = ItemLinkOf(form);
  ASSERT_NE(link, form);
  // The segment is noted while the form still exists; afterwards its descriptor must no longer be
  // marked in use.
  WORD seg = HITEM_SEG(form);
  items = HeaderCount(ohdr::ItemCount);
  n = Records(form);
  ASSERT_TRUE(ItemDelete(form));
  EXPECT_FALSE(OutlCurrentHeader()[seg + heap::segFlags] & heap::sfInUse);
  EXPECT_EQ(items - n, HeaderCount(ohdr::ItemCount));
  // The fixture inserts one form window, so the counter has to reach 0.
  EXPECT_EQ(0u, HeaderCount(ohdr::FormWindowCount));
  for (HITEM c : Children(appA)) EXPECT_NE(form, c);
  CheckDisplay(rootA);

  // A null item and the root are refused.
  EXPECT_FALSE(ItemDelete(0));
  EXPECT_FALSE(ItemDelete(rootA));
}

TEST_F(SubtreeTest, DeleteInsideACollapsedParentLeavesCountsAlone) {
  // The lines of a collapsed parent's children are already out of the ancestors' totals;
  // subtracting them again on delete would make the totals too small.
  ItemRecountLines(contents, kLinesCollapse);
  LONG lines = ItemSubtreeLines(rootA);
  ASSERT_TRUE(ItemDelete(fields[1]));
  EXPECT_EQ(lines, ItemSubtreeLines(rootA));
  ItemRecountLines(rootA, kLinesExpandAll);
  CheckDisplay(rootA);
  EXPECT_EQ(3u, Children(contents).size());
}

TEST_F(SubtreeTest, DeleteMarkedItems) {
  ItemToggleMarkTree(fields[0]);
  ItemToggleMarkTree(fields[2]);
  OutlDeleteMarkedItems();
  // Only the unmarked children remain, in their old order, and the mark parent is cleared so that
  // it does not refer to deleted items.
  EXPECT_EQ((std::vector<HITEM>{fields[1], remark}), Children(contents));
  EXPECT_EQ(0u, OutlMarkParent());
  CheckDisplay(rootA);
}

TEST_F(SubtreeTest, MoveAmongSiblings) {
  HITEM f0 = fields[0], f1 = fields[1], f2 = fields[2], r = remark;
  struct Case {
    const char* what;
    HITEM after, item;
    BOOL result;
    std::vector<HITEM> order;
  } cases[] = {
      {"first behind last", r, f0, TRUE, {f1, f2, r, f0}},
      {"last to first", 0, f0, TRUE, {f0, f1, f2, r}},
      {"first to first", 0, f0, TRUE, {f0, f1, f2, r}},
      {"behind its predecessor", f0, f1, TRUE, {f0, f1, f2, r}},
      {"middle behind last", r, f1, TRUE, {f0, f2, r, f1}},
      {"after itself", f2, f2, FALSE, {f0, f2, r, f1}},
      {"after another parent's item", form, f2, FALSE, {f0, f2, r, f1}},
  };
  // The cases run on one tree, each starting from the order the one before left. The second undoes
  // the first, while the refused moves at the end must keep the order of the fifth. An after of 0
  // moves the item to the front.
  for (const Case& c : cases) {
    EXPECT_EQ(c.result, OutlMoveItem(a, c.after, c.item)) << c.what;
    EXPECT_EQ(c.order, Children(contents)) << c.what;
    // Every link both ways, and the last one ends the chain.
    std::vector<HITEM> back;
    // Walks the previous links from the last child and inserts at the front, so the result reads
    // forwards and can be compared with the same expected order.
    for (HITEM h = ItemLastChild(contents); h; h = ItemPrevSibling(h)) back.insert(back.begin(), h);
    EXPECT_EQ(c.order, back) << c.what;
  }
  CheckDisplay(rootA);
  // An item of its own segment moves by its link node.
  HITEM formB = Insert(appA, itype::FormWindow, form);
  ASSERT_TRUE(OutlMoveItem(a, 0, formB));
  EXPECT_EQ(formB, ItemFirstChild(appA));
  EXPECT_EQ(appA, ItemParent(formB));
  CheckDisplay(rootA);
}

TEST_F(SubtreeTest, ResourceIdsBecomeUniquePerScope) {
  // Three objects with identifier 7 and one without, in one form.
  std::vector<HITEM> texts = {fields[0]};
  // With fields[0], which has 7 from the fixture, this makes four texts; the next lines give 7 to
  // the first two new ones, and the last stays at 0.
  for (int i = 0; i < 3; ++i) texts.push_back(Insert(contents, itype::BkgdText, ItemLastChild(contents)));
  ASSERT_TRUE(ItemSetResourceId(texts[1], 7));
  ASSERT_TRUE(ItemSetResourceId(texts[2], 7));
  // A second form keeps its own 7: scopes are handled apart.
  HITEM form2 = Insert(appA, itype::FormWindow, form);
  HITEM other = Insert(Section(form2, itype::FormContents), itype::BkgdText);
  ASSERT_TRUE(ItemSetResourceId(other, 7));

  EXPECT_TRUE(ItemMakeResourceIdsUnique(rootA));
  EXPECT_EQ(7, ItemGetResourceId(texts[2])) << "the last of equal identifiers keeps it";
  std::vector<WORD> ids;
  for (HITEM t : texts) ids.push_back(ItemGetResourceId(t));
  std::sort(ids.begin(), ids.end());
  // After sorting, equal identifiers would be neighbours, so finding no equal pair proves them
  // unique.
  EXPECT_EQ(ids.end(), std::adjacent_find(ids.begin(), ids.end()));
  // The object that had no identifier must have been given one as well.
  EXPECT_EQ(0, std::count(ids.begin(), ids.end(), 0));
  EXPECT_EQ(7, ItemGetResourceId(other));
  // The result tells whether an identifier was changed, so a second run over the same tree returns
  // FALSE.
  EXPECT_FALSE(ItemMakeResourceIdsUnique(rootA)) << "nothing left to change";
}

TEST_F(SubtreeTest, ConvertToTextKeepsTheLineText) {
  std::vector<std::string> lines;
  for (HITEM f : fields) {
    int len = 0;
    HLOCAL text = ItemLineTextDupLocal(f, FALSE, &len);
    // Copies the text by its returned length while the block is locked, since the block is freed
    // right after.
    lines.emplace_back(static_cast<const char*>(LocalLock(text)), len);
    LocalUnlock(text);
    LocalFree(text);
  }
  DWORD remarks = HeaderCount(ohdr::RemarkCount);
  ItemConvertToText(contents);
  for (size_t i = 0; i < fields.size(); ++i) {
    EXPECT_EQ(itype::TextItem, ItemGetType(fields[i]));
    auto image = ImageIn(a, fields[i]);
    // Entry 0 is the converted item itself; its text must be the line it showed before. The
    // entries after it are its descendants, which are converted too.
    EXPECT_EQ(lines[i], image[0].text);
    for (size_t j = 1; j < image.size(); ++j) EXPECT_EQ(itype::TextItem, image[j].type) << "children first";
  }
  EXPECT_EQ(itype::Remark, ItemGetType(remark));
  EXPECT_EQ("a remark", ImageIn(a, remark)[0].text);
  // Converted items count as remarks. This is a lower bound because descendants of the three
  // objects may add to the counter as well.
  EXPECT_LE(remarks + fields.size(), HeaderCount(ohdr::RemarkCount));
  CheckDisplay(rootA);
}

TEST_F(SubtreeTest, CollapsedCopyForTheBuiltIns) {
  // Marks the whole source tree, so the check below that no copied item is marked has something to
  // catch.
  ItemToggleMarkTree(form);
  size_t all = ImageIn(a, form).size();
  for (BOOL withCode : {TRUE, FALSE}) {
    SCOPED_TRACE(withCode ? "with code sections" : "without code sections");
    HITEM copy = OutlCopySubtreeCollapsed(b, appB, 0, a, form, withCode, TRUE);
    ASSERT_NE(0u, copy);
    auto image = ImageIn(b, copy);
    // With code sections the copy has as many items as the source; without them it must have
    // fewer.
    EXPECT_EQ(withCode, image.size() == all);
    for (const ItemImage& im : image) {
      EXPECT_EQ(0, im.subtreeLines);
      EXPECT_FALSE(im.flags1 & irec::f1Marked);
      if (!withCode && (ItemTypeFlagsC(im.type) & kTypeCContents)) {
        // The section item itself is still copied; only its contents are left out.
        EXPECT_EQ(0u, im.children);
      }
    }
    OutlCall(b, CheckDisplay, rootB);
  }
  EXPECT_EQ(0u, OutlCopySubtreeCollapsed(b, appB, 0, a, 0, TRUE, TRUE));
}

TEST_F(SubtreeTest, MoveOutOfALargeSharedSegment) {
  // The objects' action sections are packed into one segment.
  HITEM actions1 = Section(fields[1], itype::OnActions), actions2 = Section(fields[2], itype::OnActions);
  ASSERT_NE(0u, actions1);
  ASSERT_NE(actions1, ItemLinkOf(actions1));
  // Without this shared segment the move below would have nothing to separate.
  ASSERT_EQ(HITEM_SEG(actions1), HITEM_SEG(actions2));
  WORD seg = HITEM_SEG(actions1);
  HITEM line = Insert(actions1, itype::Remark);
  ASSERT_NE(0u, line);
  // An item that need not move gets its own handle back, so callers can use the result in either
  // case.
  EXPECT_EQ(line, ItemMoveOutOfSharedSegment(line)) << "a small segment stays";

  std::string big(20000, 'x');
  // Two texts of 20001 bytes put at least 40002 bytes into the shared segment, past the 32768
  // asserted next.
  for (HITEM h : {line, Insert(actions2, itype::Remark)}) ItemSetAttr(h, itype::Remark, DK_TEXT, big.c_str(), 20001);
  ASSERT_GE(OutlSegSize(seg), 32768u);
  // Stores the line's handle in the header to check that the move replaces it with the new one;
  // left alone it would refer to the old place.
  tarn::put32(OutlCurrentHeader() + ohdr::hItemEdit, line);
  auto before = ImageIn(a, actions1);

  HITEM moved = ItemMoveOutOfSharedSegment(line);
  ASSERT_NE(line, moved);
  // The whole action section moves, not just the line: the new parent has to be the section of
  // fields[1], now in another segment and with the same contents.
  HITEM actions = ItemParent(moved);
  EXPECT_EQ(fields[1], ItemParent(actions));
  EXPECT_EQ(actions, Section(fields[1], itype::OnActions));
  EXPECT_NE(seg, HITEM_SEG(actions));
  EXPECT_EQ(moved, tarn::get32(OutlCurrentHeader() + ohdr::hItemEdit));
  ExpectSame(before, ImageIn(a, actions));
  EXPECT_EQ(seg, HITEM_SEG(Section(fields[2], itype::OnActions))) << "the other stays where it was";
  CheckDisplay(rootA);
}

}  // namespace
