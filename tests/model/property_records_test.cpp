// Property records: layouts and default records, every slot of every
// layout written and read back, variable blocks allocated before the old
// one goes, flag sets, copies, release and the block lists of compaction.
#include "model/property_records.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "model/data_records.h"
#include "model/grammar/choice_lists.h"
#include "model/grammar/data_kinds.h"
#include "model/heap_layout.h"
#include "model/item_heap.h"
#include "model/item_record.h"
#include "model/memory.h"
#include "model/segments.h"
#include "model/unit_heap.h"
#include "support/model_world.h"
#include "support/tree_builder.h"

namespace {

using Bytes = std::vector<BYTE>;

// Tally of resource references by blob handle, kept for the whole process and emptied in SetUp. A
// handle not seen before starts at 0, so a release without an earlier reference would show as a
// negative count.
std::map<WORD, int>& BlobRefs() {
  static std::map<WORD, int> refs;
  return refs;
}
// Both callbacks ignore their first word and key on the handle alone. They capture nothing, as
// plain function pointers require, and so reach the tally through BlobRefs().
const PropBlobServices kCountingBlobs = {
    [](WORD, WORD h) { ++BlobRefs()[h]; },
    [](WORD, WORD h) { --BlobRefs()[h]; },
};

// Each test begins with a new current outline, its root item and zeroed blob counts. The static
// helpers look below the field functions, at the raw record, its slots and the heap blocks those
// slots name.
class PropertyRecordsTest : public modeltest::ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    OutlCreate(0, TRUE, FALSE);
    root = modeltest::Root();
    BlobRefs().clear();
    PropSetBlobServices(&kCountingBlobs);
  }
  void TearDown() override {
    // The counting services come out before the base teardown, so nothing released there can reach
    // the tally.
    PropSetBlobServices(nullptr);
    ModelTest::TearDown();
  }
  // Objects of their own segment, as windows are, unless a parent is given.
  HITEM NewObject(WORD type, HITEM parent = 0) {
    // LiveBlocks counts a whole segment, so two objects are kept in separate segments unless the
    // test wants them in one tree; otherwise one object's texts would enter the other's count.
    HITEM h = parent ? modeltest::AppendChild(parent, type) : modeltest::AppendInOwnSegment(root, type);
    // An EXPECT, because the fatal ASSERT macros cannot be used in a function that returns a
    // value. The type is added to the message for callers that loop over many types.
    EXPECT_TRUE(ItemCreatePropertyRecord(h)) << type;
    return h;
  }
  // Returns a copy, so a snapshot stays comparable after later writes change or move the record.
  // No record, or an empty one, gives an empty vector.
  static Bytes Record(HITEM h) {
    WORD len = 0;
    BYTE* p = ItemGetPropRecord(h, nullptr, &len);
    return p ? Bytes(p, p + len) : Bytes{};
  }
  // Reads a slot's raw word straight from the record, bypassing the field functions under test.
  // The property must belong to the item's layout and the kind to the property's kind list, since
  // the second loop has no other end.
  static WORD Slot(HITEM h, WORD propType, BYTE kind) {
    const PropRecordLayout* l = PropertyRecordLayout(ItemGetType(h));
    WORD at = 0;
    for (WORD i = 0; i < l->count; ++i)
      if (l->fieldTable[i].type == propType) at = l->fieldTable[i].offset;
    // A property's slots lie one after another in the order of its kinds, so the sizes of the
    // earlier kinds add up to the distance. In a form window WindowTitle has its LIST slot at 12
    // and, two bytes on, its TEXT slot at 14.
    for (const BYTE* k = ItemTypeDataKinds(propType); *k != kind; ++k) at = static_cast<WORD>(at + PropLayoutSlotSize(*k));
    return tarn::get16(ItemGetPropRecord(h, nullptr) + at);
  }
  // The stored length counts the terminator, so "Orders" is written as 7 bytes. An empty string is
  // passed with length 0 instead of 1, which clears the field and leaves no block holding a lone
  // zero.
  static bool SetText(HITEM h, WORD propType, const std::string& s) {
    return ItemSetField(h, propType, DK_TEXT, s.c_str(), static_cast<WORD>(s.size() + (s.empty() ? 0 : 1)));
  }
  static std::string GetText(HITEM h, WORD propType) {
    WORD len = 0;
    BYTE* p = ItemFieldData(h, propType, DK_TEXT, &len);
    return p ? std::string(reinterpret_cast<char*>(p)) : std::string("<none>");
  }
  // Block numbers count within one segment, so the item passed must live in the segment the number
  // came from.
  static bool BlockFree(HITEM h, WORD block) { return heap::BlockFree(OutlSegSelector(HITEM_SEG(h)), block); }
  // Blocks in use in the item's segment.
  static int LiveBlocks(HITEM h) {
    BYTE* base = OutlSegSelector(HITEM_SEG(h));
    int n = 0;
    // Blocks lie end to end, free and used alike, so adding each block's size leads to the next
    // until the end marker. The negated test adds 1 for a block in use and 0 for a free one.
    for (DWORD u = heap::W(base, heap::hhBlockStart); !heap::IsEndMarker(base, u); u += heap::BlockSize(base, u))
      n += !heap::BlockFree(base, u);
    return n;
  }
  HITEM root = 0;
};

TEST_F(PropertyRecordsTest, NewFormWindowHoldsTheGrammarDefaults) {
  HITEM form = NewObject(itype::FormWindow);
  Bytes rec = Record(form);
  // The flag set starts at 114, and 31 fields need 31 bits, which round up to 4 bytes: 114 + 4 =
  // 118.
  ASSERT_EQ(rec.size(), 118u);
  // The record's first word is the type of the item that owns it, and the layout used to read the
  // record is found by it.
  EXPECT_EQ(tarn::get16(&rec[0]), itype::FormWindow);
  EXPECT_EQ(tarn::get16(&rec[30]), 1);  // AutoCreate
  EXPECT_EQ(tarn::get16(&rec[32]), 2);  // InitState
  const PropRecordLayout* l = PropertyRecordLayout(itype::FormWindow);
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->count, 31);
  EXPECT_EQ(l->firstFlagSet, 114);
  // An offset of 0 means that the layout has no second flag set. It cannot be mistaken for a real
  // place, since the owner word is there.
  EXPECT_EQ(l->secondFlagSet, 0);
  EXPECT_NE(l->instanceDefaults, nullptr);
  // The two sides must agree: defaults for class use exist exactly when the type is a design
  // object.
  EXPECT_EQ(l->classDefaults != nullptr, ItemTypeIsDesignObject(itype::FormWindow));
  for (size_t i = 114; i < rec.size(); ++i) EXPECT_EQ(rec[i], 0) << i;  // no flag set
  // Every LIST slot holds its type's default when LIST-valued, else 1;
  // every other slot is 0.
  PropLayoutPlan plan;
  ASSERT_EQ(PropLayoutBuild(itype::FormWindow, plan), kPropLayoutOk);
  for (const PropLayoutSlot& s : plan.slots) {
    WORD v = s.kind == DK_LIST ? (ItemTypeValueKind(s.type) == DK_LIST ? ItemTypeDefaultValue(s.type) : 1) : 0;
    // Slots wider than a word are checked word by word: the expected value belongs in the first
    // word, and the rest must be 0.
    for (WORD i = 0; i < PropLayoutSlotSize(s.kind); i += 2)
      EXPECT_EQ(tarn::get16(&rec[s.offset + i]), i ? 0 : v) << s.type << "/" << int(s.kind);
  }
  // The same layout is handed out on each call.
  EXPECT_EQ(PropertyRecordLayout(itype::FormWindow), l);
  // A type without a layout yields null, and creating a record for such an item reports failure.
  EXPECT_EQ(PropertyRecordLayout(itype::SetStmt), nullptr);
  EXPECT_FALSE(ItemCreatePropertyRecord(modeltest::AppendChild(root, itype::SetStmt)));
}

TEST_F(PropertyRecordsTest, ClassDerivedObjectsInheritTheirChoices) {
  HITEM form = NewObject(itype::FormWindow);
  HITEM contents = modeltest::AppendChild(form, itype::FormContents);
  HITEM plain = NewObject(itype::PushButton, contents);
  HITEM derived = modeltest::AppendChild(contents, itype::PushButton);
  // The class mark has to be set before the record is created, because the creation picks the
  // inherited choices. NewObject creates the record at once and so cannot be used for this button.
  ItemSetClassRef(derived, TRUE);
  ASSERT_TRUE(ItemCreatePropertyRecord(derived));
  Bytes p = Record(plain), d = Record(derived);
  ASSERT_EQ(p.size(), d.size());
  PropLayoutPlan plan;
  ASSERT_EQ(PropLayoutBuild(itype::PushButton, plan), kPropLayoutOk);
  int inherited = 0;
  for (const PropLayoutSlot& s : plan.slots) {
    if (s.kind != DK_LIST) continue;
    // Both conditions are needed. A property that is not LIST-valued, or that classes do not pass
    // on, keeps in the derived button the same word as in the plain one.
    bool inherits = ItemTypeValueKind(s.type) == DK_LIST && ItemTypeIsClassInheritable(s.type);
    EXPECT_EQ(tarn::get16(&d[s.offset]), inherits ? kChoiceInherited : tarn::get16(&p[s.offset])) << s.type;
    // An object without a class must not start with the inherited choice in any LIST slot, as it
    // would have nothing to take the value from.
    EXPECT_NE(tarn::get16(&p[s.offset]), kChoiceInherited);
    inherited += inherits;
  }
  // Guards against a loop that passes without having met an inheritable property.
  EXPECT_GT(inherited, 0);
  // A tool bar takes the class defaults when its window is a class.
  HITEM cls = NewObject(itype::ClassFormWindow);
  // The two bars differ only in the window above them, so the choice between the default records
  // must come from the parent and not from the bar's own type.
  HITEM bar = NewObject(itype::FormToolBar, cls);
  HITEM plainBar = NewObject(itype::FormToolBar, form);
  const PropRecordLayout* l = PropertyRecordLayout(itype::FormToolBar);
  EXPECT_EQ(Record(bar), Bytes(l->classDefaults, l->classDefaults + l->size));
  EXPECT_EQ(Record(plainBar), Bytes(l->instanceDefaults, l->instanceDefaults + l->size));
  // A layout may lack one of its two default records: a class window has none for plain instances,
  // so code that reads these pointers must allow for null.
  EXPECT_EQ(PropertyRecordLayout(itype::ClassFormWindow)->instanceDefaults, nullptr);
}

// Every slot of every layout in the grammar takes a value of its kind and
// gives it back, and the walk over the record's values sees each of them.
TEST_F(PropertyRecordsTest, EverySlotOfEveryLayoutRoundTrips) {
  // Collected over all types, to prove at the end that the loop really met the important kinds of
  // data.
  std::set<BYTE> kindsSeen;
  for (WORD t = 1; t < kGrammarTypeCount; ++t) {
    if (!ItemTypeHasPropertyRecord(t)) continue;
    HITEM h = NewObject(t);
    PropLayoutPlan plan;
    ASSERT_EQ(PropLayoutBuild(t, plan), kPropLayoutOk);
    std::map<std::pair<WORD, BYTE>, Bytes> written;
    int n = 0;
    for (const PropLayoutSlot& s : plan.slots) {
      BYTE fixed = DataKindFixedSize(s.kind);
      // Kinds with a fixed size must be written with exactly that size. Variable ones get 3 to 42
      // bytes, so that neighbouring blocks differ in length.
      Bytes v(fixed ? fixed : 3 + n % 40);
      // The pattern depends on the slot number, so mixed-up slots show. The third slot, n = 2,
      // starts with 2 * 31 + 1 = 63 and goes on 64, 65; the values wrap at 256.
      for (size_t i = 0; i < v.size(); ++i) v[i] = static_cast<BYTE>(n * 31 + i + 1);
      ++n;
      ASSERT_TRUE(ItemSetField(h, s.type, s.kind, v.data(), static_cast<WORD>(v.size()))) << t << "/" << s.type;
      written[{s.type, s.kind}] = v;
      kindsSeen.insert(s.kind);
    }
    // Reading starts after the last write, so a write that spilled into a neighbouring slot or
    // block is caught here.
    for (auto& [key, v] : written) {
      // Four spare bytes let a value that comes back too long be noticed. The length goes in as
      // the buffer's size and comes out as the stored length.
      Bytes out(v.size() + 4, 0xEE);
      WORD len = static_cast<WORD>(out.size());
      ASSERT_TRUE(ItemGetField(h, key.first, key.second, out.data(), &len));
      EXPECT_EQ(len, v.size());
      EXPECT_EQ(Bytes(out.begin(), out.begin() + len), v) << t << "/" << key.first;
    }
    std::map<std::pair<WORD, BYTE>, Bytes> walked;
    // The callback captures nothing, so the map travels as the first LPARAM and is cast back
    // inside. Returning TRUE keeps the walk going.
    ItemForEachFieldValue(
        h,
        [](HITEM, WORD type, BYTE kind, const BYTE* data, WORD len, LPARAM a, LPARAM) -> BOOL {
          (*reinterpret_cast<std::map<std::pair<WORD, BYTE>, Bytes>*>(a))[{type, kind}] = Bytes(data, data + len);
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&walked), 0);
    // Comparing whole maps catches a value the walk left out as well as one it reported without
    // its having been written.
    EXPECT_EQ(walked, written) << t;
    EXPECT_EQ(tarn::get16(ItemGetPropRecord(h, nullptr)), t);  // the owner word is no slot
  }
  EXPECT_TRUE(kindsSeen.count(DK_TEXT) && kindsSeen.count(DK_LIST) && kindsSeen.count(DK_COORD) &&
              kindsSeen.count(DK_RESOURCE) && kindsSeen.count(DK_HITEM));
}

TEST_F(PropertyRecordsTest, TextFieldGetsItsNewBlockBeforeTheOldGoes) {
  HITEM form = NewObject(itype::FormWindow);
  ASSERT_TRUE(SetText(form, itype::WindowTitle, "Orders"));
  // A variable slot holds the number of a block in the item's segment, and 0 means there is no
  // text.
  WORD first = Slot(form, itype::WindowTitle, DK_TEXT);
  ASSERT_NE(first, 0);
  ASSERT_TRUE(SetText(form, itype::WindowTitle, "Trades"));  // same length: same block
  EXPECT_EQ(Slot(form, itype::WindowTitle, DK_TEXT), first);
  EXPECT_EQ(GetText(form, itype::WindowTitle), "Trades");
  // Ten bytes in place of seven need another block. The old one is freed after the new one is in
  // hand, which is why the two numbers cannot be equal.
  ASSERT_TRUE(SetText(form, itype::WindowTitle, "Customers"));
  WORD second = Slot(form, itype::WindowTitle, DK_TEXT);
  EXPECT_NE(second, first);  // taken while the old one was still in use
  EXPECT_TRUE(BlockFree(form, first));
  EXPECT_EQ(GetText(form, itype::WindowTitle), "Customers");
  ASSERT_TRUE(SetText(form, itype::WindowTitle, ""));
  EXPECT_EQ(Slot(form, itype::WindowTitle, DK_TEXT), 0);
  EXPECT_TRUE(BlockFree(form, second));
  // The odd start value proves that the call itself sets the length to 0 when there is no data.
  WORD len = 99;
  EXPECT_EQ(ItemFieldData(form, itype::WindowTitle, DK_TEXT, &len), nullptr);
  EXPECT_EQ(len, 0);
  len = 4;
  char buf[4] = "abc";
  // An empty field is a successful read of length 0, which leaves the buffer untouched.
  // ItemFieldData reports the same state as a null pointer, so callers cannot treat the two
  // results alike.
  EXPECT_TRUE(ItemGetField(form, itype::WindowTitle, DK_TEXT, buf, &len));
  EXPECT_EQ(len, 0);
  EXPECT_STREQ(buf, "abc");
}

TEST_F(PropertyRecordsTest, FailedFieldWriteKeepsTheOldValue) {
  HITEM form = NewObject(itype::FormWindow);
  ASSERT_TRUE(SetText(form, itype::WindowTitle, "Orders"));
  WORD block = Slot(form, itype::WindowTitle, DK_TEXT);
  modeltest::FailAllocations(1000);
  // The text needs 30001 bytes, which cannot be had while allocations fail. Since the new block
  // comes first, the write can give up with the old block and its slot number intact.
  EXPECT_FALSE(SetText(form, itype::WindowTitle, std::string(30000, 'w')));
  modeltest::FailAllocations(0);
  EXPECT_EQ(modeltest::LastBox().text, "This section of the outline has reached the maximum size.");
  EXPECT_EQ(Slot(form, itype::WindowTitle, DK_TEXT), block);
  EXPECT_EQ(GetText(form, itype::WindowTitle), "Orders");
}

TEST_F(PropertyRecordsTest, FieldReadsAreBoundedByTheBuffer) {
  HITEM form = NewObject(itype::FormWindow);
  std::string title(40, 't');
  ASSERT_TRUE(SetText(form, itype::WindowTitle, title));
  char buf[24];
  std::memset(buf, '#', sizeof buf);
  // The call is told of 20 bytes although the buffer has 24, so the last four '#' act as a guard
  // against writing too far.
  WORD len = 20;
  ASSERT_TRUE(ItemGetField(form, itype::WindowTitle, DK_TEXT, buf, &len));
  // The length returned is the full 41 bytes, not the 20 copied. A caller sees the cut by
  // comparing it with its buffer size, and a cut text carries no terminator.
  EXPECT_EQ(len, 41);  // the stored length, its zero included
  EXPECT_EQ(std::string(buf, 24), std::string(20, 't') + "####");
  // Fields the layout lacks, kinds the field lacks, wrong fixed lengths.
  BYTE w[4] = {1, 0, 0, 0};
  Bytes before = Record(form);
  EXPECT_FALSE(ItemSetField(form, itype::SetStmt, DK_LIST, w, 2));
  EXPECT_FALSE(ItemSetField(form, itype::WindowTitle, DK_INT, w, 2));
  // A LIST value is one word, so 4 bytes are refused rather than shortened to fit.
  EXPECT_FALSE(ItemSetField(form, itype::InitState, DK_LIST, w, 4));
  EXPECT_FALSE(ItemSetField(form, itype::FormWindowOptions, DK_LIST, w, 2));  // a group: no data
  EXPECT_EQ(Record(form), before);
  len = 4;
  EXPECT_FALSE(ItemGetField(form, itype::SetStmt, DK_LIST, w, &len));
  // For a fixed kind the pointer leads into the record itself, here to offset 12. It is good only
  // as long as the record stays where it is.
  EXPECT_EQ(ItemFieldData(form, itype::WindowTitle, DK_LIST, &len), ItemGetPropRecord(form, nullptr) + 12);
}

TEST_F(PropertyRecordsTest, FieldTableQueries) {
  // Starting from 0 gives the first field in type order, passing a field gives the one after it,
  // and 0 comes back after the last.
  EXPECT_EQ(ItemTypeFindField(itype::FormWindow, 0), itype::AutoCreate);
  EXPECT_EQ(ItemTypeFindField(itype::FormWindow, itype::AutoCreate), itype::BkgdColor);
  EXPECT_EQ(ItemTypeFindField(itype::FormWindow, itype::ClassDLLName), 0);
  EXPECT_EQ(ItemTypeFindField(itype::SetStmt, 0), 0);
  EXPECT_FALSE(ItemTypeHasDataField(itype::FormWindow, kOwnTypeProperty));
  EXPECT_FALSE(ItemTypeHasDataField(itype::FormWindow, 0));
  EXPECT_FALSE(ItemTypeHasDataField(0, itype::WindowTitle));
  EXPECT_TRUE(ItemTypeHasDataField(itype::FormWindow, itype::WindowPosition));
  WORD count = 0;
  // The list is allocated for the caller, who must give it back with MemFarFree.
  LPWORD list = ItemTypeFieldList(itype::FormWindow, &count);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(count, 31);
  std::vector<WORD> types;
  for (WORD i = 0; i < count; ++i) types.push_back(tarn::get16(reinterpret_cast<BYTE*>(list) + 2 * i));
  MemFarFree(list);
  EXPECT_TRUE(std::is_sorted(types.begin(), types.end()));
  std::vector<WORD> visited;
  EXPECT_TRUE(ItemTypeForEachField(
      itype::FormWindow,
      [](WORD t, LPVOID d) -> BOOL {
        static_cast<std::vector<WORD>*>(d)->push_back(t);
        // The third visit returns FALSE and ends the walk. The function still reports TRUE, since
        // its result says whether the type has fields and not whether all were visited.
        return static_cast<std::vector<WORD>*>(d)->size() < 3;
      },
      &visited));
  EXPECT_EQ(visited, std::vector<WORD>(types.begin(), types.begin() + 3));
  EXPECT_FALSE(ItemTypeForEachField(itype::SetStmt, [](WORD, LPVOID) -> BOOL { return TRUE; }, nullptr));
  EXPECT_EQ(ItemTypeFieldList(itype::SetStmt, &count), nullptr);
  EXPECT_EQ(count, 0);
}

TEST_F(PropertyRecordsTest, FlagBitsFollowTheSortedFieldOrder) {
  HITEM form = NewObject(itype::FormWindow);
  HITEM button = NewObject(itype::PushButton, modeltest::AppendChild(form, itype::FormContents));
  const PropRecordLayout* l = PropertyRecordLayout(itype::FormWindow);
  ASSERT_TRUE(ItemSetInheritBit(form, itype::BkgdColor, TRUE));  // the second field in type order
  ASSERT_TRUE(ItemSetInheritBit(form, itype::ClassDLLName, TRUE));  // the last one
  Bytes rec = Record(form);
  EXPECT_EQ(rec[l->firstFlagSet], 0x02);
  // The last of 31 fields has index 30: byte 30 / 8 = 3 of the set and bit 30 % 8 = 6, so the byte
  // reads 0x40. The bit follows the field's place in the sorted table, so inserting a property
  // shifts the bits of those behind it.
  EXPECT_EQ(rec[l->firstFlagSet + 30 / 8], 1 << (30 % 8));
  EXPECT_TRUE(ItemTestInheritBit(form, itype::BkgdColor));
  EXPECT_FALSE(ItemTestInheritBit(form, itype::AutoCreate));
  ASSERT_TRUE(ItemSetInheritBit(form, itype::BkgdColor, FALSE));
  EXPECT_FALSE(ItemTestInheritBit(form, itype::BkgdColor));
  // With no second set there is nowhere to keep the bit, and the call must fail instead of writing
  // at offset 0, over the owner word.
  EXPECT_FALSE(ItemSetCopyBit(form, itype::BkgdColor, TRUE));  // no second set
  EXPECT_FALSE(ItemSetInheritBit(form, itype::SetStmt, TRUE));
  EXPECT_FALSE(ItemTestInheritBit(modeltest::AppendChild(root, itype::SetStmt), itype::BkgdColor));
  // A push button has both sets. The same property's bit in one must not show in the other.
  ASSERT_TRUE(ItemSetCopyBit(button, itype::WindowTitle, TRUE));
  EXPECT_TRUE(ItemTestCopyBit(button, itype::WindowTitle));
  EXPECT_FALSE(ItemTestInheritBit(button, itype::WindowTitle));
}

TEST_F(PropertyRecordsTest, CopiesGetBlocksOfTheirOwn) {
  HITEM cls = NewObject(itype::ClassFormWindow);
  HITEM form = NewObject(itype::ClassFormWindow);
  ASSERT_TRUE(SetText(cls, itype::WindowTitle, "Base"));
  ASSERT_TRUE(SetText(cls, itype::FontName, "Helv"));
  WORD blob = 77;
  ASSERT_TRUE(ItemSetField(cls, itype::IconFile, DK_RESOURCE, &blob, 2));
  ASSERT_TRUE(SetText(form, itype::WindowTitle, "Old"));
  int live = LiveBlocks(form);
  ASSERT_TRUE(ClsCopyClassRefData(form, cls));
  // The count rises by one because "Old" is freed while a title and a font name arrive: 1 - 1 + 2.
  // The resource value adds no block.
  EXPECT_EQ(LiveBlocks(form), live + 1);  // two texts in place of the old one
  EXPECT_EQ(GetText(form, itype::WindowTitle), "Base");
  EXPECT_EQ(GetText(form, itype::FontName), "Helv");
  // One reference in all after the set and the copy.
  EXPECT_EQ(BlobRefs()[77], 1);
  // "Bass" is as long as "Base" and is therefore written into the same block. If the copy shared
  // that block, the change would show in the form too.
  ASSERT_TRUE(SetText(cls, itype::WindowTitle, "Bass"));
  EXPECT_EQ(GetText(form, itype::WindowTitle), "Base");
  // Another owner type copies nothing.
  HITEM plain = NewObject(itype::FormWindow);
  Bytes before = Record(plain);
  EXPECT_FALSE(ClsCopyClassRefData(plain, cls));
  EXPECT_EQ(Record(plain), before);
  // One property at a time.
  HITEM other = NewObject(itype::ClassFormWindow);
  ASSERT_TRUE(ItemCopyField(itype::WindowTitle, cls, other));
  EXPECT_EQ(GetText(other, itype::WindowTitle), "Bass");
  EXPECT_FALSE(ItemCopyField(itype::SetStmt, cls, other));
}

TEST_F(PropertyRecordsTest, CopyBetweenOutlinesAndFailureShownOnce) {
  WORD first = OutlCurrentIndex();
  HITEM src = NewObject(itype::FormWindow);
  ASSERT_TRUE(SetText(src, itype::WindowTitle, "Ledger"));
  ASSERT_TRUE(SetText(src, itype::ClassName, "cLedger"));
  Bytes rec = Record(src);
  WORD second = OutlCreate(0, TRUE, FALSE);
  ASSERT_NE(second, first);
  OutlMakeCurrent(second);
  HITEM dst = modeltest::AppendChild(modeltest::Root(), itype::FormWindow);
  // The record is stored byte for byte first, so its text slots still hold block numbers from the
  // other outline. They mean nothing here until the next call replaces them with blocks of this
  // outline.
  ASSERT_TRUE(ItemStoreAttr(dst, DK_WINATTR, rec.data(), static_cast<WORD>(rec.size())));
  ASSERT_TRUE(ItemCopyPropertyRecordBlocks(dst, src, second, first));
  // The copy works on two outlines and must leave the current one as it found it.
  EXPECT_EQ(OutlCurrentIndex(), second);
  EXPECT_EQ(GetText(dst, itype::WindowTitle), "Ledger");
  EXPECT_EQ(GetText(dst, itype::ClassName), "cLedger");
  // Blocks that cannot be had leave their slots 0, with one box.
  HITEM dst2 = modeltest::AppendChild(modeltest::Root(), itype::FormWindow);
  // Item functions act on the current outline, so the source can be changed only after switching
  // back to its own.
  OutlMakeCurrent(first);
  ASSERT_TRUE(SetText(src, itype::WindowTitle, std::string(20000, 'L')));
  // The longer title sits in another block, so the earlier snapshot names a block that is no
  // longer the title's.
  rec = Record(src);
  OutlMakeCurrent(second);
  ASSERT_TRUE(ItemStoreAttr(dst2, DK_WINATTR, rec.data(), static_cast<WORD>(rec.size())));
  modeltest::AnswerBoxes(0);
  modeltest::FailAllocations(1000);
  // With 0 given for the destination outline, the blocks go into the current one, which is the
  // second.
  EXPECT_FALSE(ItemCopyPropertyRecordBlocks(dst2, src, 0, first));
  modeltest::FailAllocations(0);
  int shown = 0;
  for (const auto& b : modeltest::Boxes()) shown += b.text == "This section of the outline has reached the maximum size.";
  EXPECT_EQ(shown, 1);
  // The slot must be cleared, because the number copied from the source would otherwise pass for a
  // block of this segment.
  EXPECT_EQ(Slot(dst2, itype::WindowTitle, DK_TEXT), 0);
  EXPECT_EQ(GetText(dst2, itype::ClassName), "cLedger");  // the small one fitted
}

TEST_F(PropertyRecordsTest, ReleaseAndResetLetTheBlocksGo) {
  HITEM form = NewObject(itype::FormWindow);
  ASSERT_TRUE(SetText(form, itype::WindowTitle, "Orders"));
  WORD blob = 12;
  ASSERT_TRUE(ItemSetField(form, itype::IconFile, DK_RESOURCE, &blob, 2));
  // The count is set by hand, so that the single release expected from the reset brings it to
  // exactly 0.
  BlobRefs()[12] = 1;
  WORD title = Slot(form, itype::WindowTitle, DK_TEXT);
  BYTE init[2] = {5, 0};
  ASSERT_TRUE(ItemSetField(form, itype::InitState, DK_LIST, init, 2));
  ASSERT_TRUE(ItemResetPropertyRecord(form));
  const PropRecordLayout* l = PropertyRecordLayout(itype::FormWindow);
  // The whole record must match the defaults, so the changed InitState and the freed slots are
  // covered by one comparison.
  EXPECT_EQ(Record(form), Bytes(l->instanceDefaults, l->instanceDefaults + l->size));
  EXPECT_TRUE(BlockFree(form, title));
  EXPECT_EQ(BlobRefs()[12], 0);
  ASSERT_TRUE(SetText(form, itype::FontName, "Courier"));
  WORD font = Slot(form, itype::FontName, DK_TEXT);
  ItemReleasePropertyRecord(form);
  EXPECT_TRUE(BlockFree(form, font));
  EXPECT_TRUE(ItemHasAttrRecord(form, DK_WINATTR));
  // Release empties the attribute record but does not remove it: the item still has one, and
  // asking for its contents gives null. Resetting or writing fields then fails until a record is
  // created again.
  EXPECT_EQ(ItemGetPropRecord(form, nullptr), nullptr);  // empty record
  EXPECT_FALSE(ItemResetPropertyRecord(form));
  EXPECT_FALSE(ItemSetField(form, itype::WindowTitle, DK_TEXT, "x", 2));
}

TEST_F(PropertyRecordsTest, BlockListsForCompaction) {
  HITEM form = NewObject(itype::FormWindow);
  ASSERT_TRUE(SetText(form, itype::WindowTitle, "Orders"));
  ASSERT_TRUE(SetText(form, itype::FontName, "Helv"));
  WORD title = Slot(form, itype::WindowTitle, DK_TEXT), font = Slot(form, itype::FontName, DK_TEXT);
  // Room for eight entries of two words each: the block's number, then a word that the listing
  // sets to 0.
  BYTE list[4 * 8];
  ASSERT_EQ(PropListFieldBlocks(form, list, 0, 0xFFFF), 2);
  std::set<WORD> listed = {tarn::get16(list), tarn::get16(list + 4)};
  EXPECT_EQ(listed, (std::set<WORD>{title, font}));
  EXPECT_EQ(tarn::get16(list + 2), 0);
  WORD low = std::min(title, font);
  // The bounds select blocks by number. Starting one above the lower block leaves just the higher
  // one.
  EXPECT_EQ(PropListFieldBlocks(form, list, static_cast<WORD>(low + 1), 0xFFFF), 1);
  EXPECT_EQ(tarn::get16(list), std::max(title, font));
  // Remapping rewrites each slot by the first matching pair.
  BYTE* base = OutlSegSelector(HITEM_SEG(form));
  // A separate variable goes into the move, so title keeps the old number for the pairs below.
  WORD moved = title;
  ASSERT_TRUE(UnitHeapMoveBlock(HITEM_SEG(form), moved, base));
  // Three pairs of old and new number: one that matches no slot, the real move, and a second entry
  // for title that must lose to the earlier one.
  BYTE pairs[12];
  tarn::put16(pairs, 0x7777);
  tarn::put16(pairs + 2, 1);
  tarn::put16(pairs + 4, title);
  tarn::put16(pairs + 6, moved);
  tarn::put16(pairs + 8, title);
  tarn::put16(pairs + 10, 2);
  PropRemapFieldBlocks(form, pairs, 3);
  EXPECT_EQ(Slot(form, itype::WindowTitle, DK_TEXT), moved);
  // A slot whose number is in no pair stays as it is.
  EXPECT_EQ(Slot(form, itype::FontName, DK_TEXT), font);
  EXPECT_EQ(GetText(form, itype::WindowTitle), "Orders");
  EXPECT_EQ(PropListFieldBlocks(modeltest::AppendChild(root, itype::SetStmt), list, 0, 0xFFFF), 0);
  // Resource slots by index.
  Bytes rec = Record(form);
  EXPECT_EQ(ItemFieldResourceOffset(rec.data(), static_cast<WORD>(rec.size()), 0), 20);
  EXPECT_EQ(ItemFieldResourceOffset(rec.data(), static_cast<WORD>(rec.size()), 1), 0);
  // The record's length is checked as well: cut to 20 bytes, it ends just before the slot at
  // offset 20, and the answer is 0, the same as for an index with no slot.
  EXPECT_EQ(ItemFieldResourceOffset(rec.data(), 20, 0), 0);
}

TEST_F(PropertyRecordsTest, ShortOrDamagedRecordsAreNotRead) {
  HITEM form = NewObject(itype::FormWindow);
  ASSERT_TRUE(SetText(form, itype::WindowTitle, "Orders"));
  Bytes rec = Record(form);
  // Cut short: fields beyond its end would be read past the record.
  ASSERT_TRUE(ItemStoreAttr(form, DK_WINATTR, rec.data(), 40));
  WORD len = 0;
  EXPECT_EQ(ItemFieldData(form, itype::BkgdColor, DK_LIST, &len), nullptr);
  // The title's slots at 12 and 14 lie within the 40 bytes, yet the read is refused: a record
  // shorter than its layout is rejected as a whole.
  EXPECT_EQ(ItemFieldData(form, itype::WindowTitle, DK_TEXT, &len), nullptr);
  EXPECT_FALSE(ItemSetField(form, itype::BkgdColor, DK_LIST, "\1", 2));
  // A variable slot that names no live block reads as empty.
  ASSERT_TRUE(ItemStoreAttr(form, DK_WINATTR, rec.data(), static_cast<WORD>(rec.size())));
  BYTE* r = ItemGetPropRecord(form, nullptr);
  // Offset 14 is the title's TEXT slot.
  tarn::put16(r + 14, 0x7FF0);
  EXPECT_EQ(ItemFieldData(form, itype::WindowTitle, DK_TEXT, &len), nullptr);
  // Writing still works and replaces the bad number with a fresh block, so a damaged field can be
  // filled again.
  EXPECT_TRUE(SetText(form, itype::WindowTitle, "Fresh"));
  EXPECT_EQ(GetText(form, itype::WindowTitle), "Fresh");
  // An unknown owner type gives no layout.
  r = ItemGetPropRecord(form, nullptr);
  tarn::put16(r, itype::SetStmt);
  EXPECT_EQ(ItemFieldData(form, itype::WindowTitle, DK_TEXT, &len), nullptr);
  // The null buffer is never written to here, since a record without a layout has nothing to list.
  EXPECT_EQ(PropListFieldBlocks(form, nullptr, 0, 0xFFFF), 0);
}

}  // namespace
