/*
 * Exercises the blob store of an outline: reference-counted entries, named or unnamed, whose data
 * sits in segments, plain or imploded. An entry leads to a record, and the record to the segment
 * holding the image; the fixture's helpers walk that path in raw memory, so tests can see
 * placement as well as contents. Blob calls take an outline index, 0 standing for the current one,
 * while the raw helpers read the current outline only. Data goes in through BlobSetData,
 * BlobSetImage or a file and comes back as a copy that is released with BlobFreeCopy.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "model/files/blob_store.h"
#include "model/files/handle_heap.h"
#include "model/grammar/item_type_grammar.h"
#include "tests/model/files/file_fixture.h"

using namespace filetest;

namespace {

class BlobStoreTest : public FileTest {
 protected:
  void SetUp() override {
    FileTest::SetUp();
    index = Build(3, 0);
  }
  // A failed read yields the two bytes DE AD, which differ from the data the tests compare, so it
  // cannot pass for an empty blob.
  static Bytes Data(WORD h, WORD at = 0) {
    DWORD n = 0;
    auto* p = static_cast<BYTE*>(BlobGetData(at, h, &n));
    if (!p) return {0xDE, 0xAD};
    Bytes b(p, p + n);
    BlobFreeCopy(p);
    return b;
  }
  static WORD StoreDescriptor() { return tarn::get16(OutlCurrentHeader() + ohdr::BlobStore); }
  static bool InUse(WORD desc) { return OutlCurrentHeader()[desc + heap::segFlags] & heap::sfInUse; }
  // The chain heads are an array of words: chain 29 is read at sChains + 58.
  static WORD Chain(int hash) { return tarn::get16(OutlSegSelector(StoreDescriptor()) + blob::sChains + 2 * hash); }
  static WORD Record(WORD h) { return tarn::get16(hheap::Ptr(StoreDescriptor(), h) + blob::eRecord); }
  static WORD DataSegment(WORD h) { return tarn::get16(hheap::Ptr(StoreDescriptor(), Record(h)) + blob::rDesc); }
  // Form 0 is plain and 1 is imploded; 0xFFFF says there was no image to read.
  static WORD StoredForm(WORD h) {
    DWORD n = 0;
    auto* img = static_cast<BYTE*>(BlobGetImage(0, h, &n));
    WORD form = img ? tarn::get16(img + blob::dForm) : 0xFFFF;
    BlobFreeCopy(img);
    return form;
  }
  WORD index = 0;
};

// Bytes that do not shrink when packed. The fixed seed makes mt19937 give the same sequence on
// every run.
Bytes Noise(size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  Bytes b(n);
  for (BYTE& x : b) x = static_cast<BYTE>(rng());
  return b;
}

// Repeats a 13-character pattern that packs well and shifts it by one every 5000 bytes, so
// misplaced blocks can show. Byte 5000 is pattern character 8 (5000 % 13), 'd', plus 1, which
// gives 'e'.
Bytes Repetitive(size_t n) {
  Bytes b(n);
  for (size_t i = 0; i < n; ++i) b[i] = static_cast<BYTE>("picture data "[i % 13] + (i / 5000));
  return b;
}

TEST_F(BlobStoreTest, NamedEntriesAreSharedAndUnnamedOnesNever) {
  WORD a = BlobAcquire(0, "c:/pics/Logo.bmp", 1);
  // Names match regardless of case and of the kind of slash.
  WORD b = BlobAcquire(0, "C:\\PICS\\logo.BMP", 1);
  ASSERT_NE(0, a);
  EXPECT_EQ(a, b);
  EXPECT_EQ(2, BlobGetRefs(0, a));
  EXPECT_NE(a, BlobAcquire(0, "c:/pics/logo.bmp", 2));  // another type
  WORD u1 = BlobAcquire(0, nullptr, 1), u2 = BlobAcquire(0, "", 1);
  EXPECT_NE(u1, u2);
  // Both unnamed entries hang on chain 29 with the newest in front, so u2 heads it and links to
  // u1.
  EXPECT_EQ(u2, Chain(29));
  EXPECT_EQ(u1, tarn::get16(hheap::Ptr(StoreDescriptor(), u2) + blob::eNext));
  WORD type = 0;
  DWORD user = 0;
  BOOL named = FALSE;
  ASSERT_TRUE(BlobGetInfo(0, a, &type, &user, &named));
  EXPECT_TRUE(named);
  ASSERT_TRUE(BlobGetInfo(0, u1, &type, &user, &named));
  EXPECT_FALSE(named);
  BlobRelease(0, a);
  EXPECT_EQ(1, BlobGetRefs(0, a));
  BlobRelease(0, a);
  EXPECT_EQ(0, BlobGetRefs(0, a));
  EXPECT_EQ(0, BlobAcquire(0x7FF0, "x", 1));  // no such outline
}

TEST_F(BlobStoreTest, DataIsPlacedByItsSizeAndPackedWhenThatShrinksIt) {
  // The own-segment limit counts the 18-byte image header: 32768 - 19 data bytes make an image of
  // 32767 and share a segment, 32768 - 18 make 32768 and get their own. What counts is the stored
  // size, so 40000 bytes that pack well still share.
  struct Case {
    const char* what;
    Bytes data;
    BOOL pack;
    WORD form;
    bool ownSegment;
  } cases[] = {
      {"small plain", Bytes{1, 2, 3}, FALSE, 0, false},
      {"40000 bytes that implode go to a shared segment", Repetitive(40000), TRUE, 1, false},
      {"40000 bytes that do not shrink stay plain in a segment of their own", Noise(40000, 3), TRUE, 0, true},
      {"just below the own-segment size", Noise(32768 - 19, 4), FALSE, 0, false},
      {"at the own-segment size", Noise(32768 - 18, 5), FALSE, 0, true},
  };
  for (const Case& c : cases) {
    WORD h = BlobAcquire(0, nullptr, 1);
    ASSERT_TRUE(BlobSetData(0, h, c.data.data(), static_cast<DWORD>(c.data.size()), c.pack)) << c.what;
    EXPECT_TRUE(Data(h) == c.data) << c.what;
    // Despite its name the call returns the unpacked length, also for imploded data.
    EXPECT_EQ(c.data.size(), BlobGetDataHandle(0, h)) << c.what;
    EXPECT_EQ(c.form, StoredForm(h)) << c.what;
    EXPECT_EQ(c.ownSegment ? 1 : 0, tarn::get16(hheap::Ptr(StoreDescriptor(), Record(h)) + blob::rKind)) << c.what;
  }
}

TEST_F(BlobStoreTest, ReleasingTheLastEntryOfADataSegmentFreesIt) {
  WORD a = BlobAcquire(0, nullptr, 1), b = BlobAcquire(0, nullptr, 1);
  Bytes small = {9, 8, 7, 6};
  ASSERT_TRUE(BlobSetData(0, a, small.data(), 4, FALSE));
  ASSERT_TRUE(BlobSetData(0, b, small.data(), 4, FALSE));
  WORD shared = DataSegment(a);
  EXPECT_EQ(shared, DataSegment(b));
  BlobRelease(0, a);
  EXPECT_TRUE(InUse(shared));
  BlobRelease(0, b);
  EXPECT_FALSE(InUse(shared));
  EXPECT_EQ(0, tarn::get16(OutlSegSelector(StoreDescriptor()) + blob::sRecordList));
  // Replacing data frees the old placement.
  WORD c = BlobAcquire(0, nullptr, 1);
  // With its header this is above the 32768 limit, so it gets a segment of its own, which must be
  // free again once four bytes replace it.
  Bytes big = Noise(50000, 9);
  ASSERT_TRUE(BlobSetData(0, c, big.data(), 50000, FALSE));
  WORD own = DataSegment(c);
  ASSERT_TRUE(BlobSetData(0, c, small.data(), 4, FALSE));
  EXPECT_FALSE(InUse(own));
  EXPECT_TRUE(Data(c) == small);
  ASSERT_TRUE(BlobSetData(0, c, nullptr, 0, FALSE));
  EXPECT_EQ(0u, BlobGetDataHandle(0, c));
  DWORD n = 7;
  EXPECT_NE(nullptr, BlobGetData(0, c, &n));  // no data: an empty text
  EXPECT_EQ(0u, n);
}

TEST_F(BlobStoreTest, FailuresKeepTheOldDataAndAreReportedAsFailures) {
  WORD h = BlobAcquire(0, nullptr, 1);
  Bytes old = {1, 2, 3, 4, 5};
  ASSERT_TRUE(BlobSetData(0, h, old.data(), 5, FALSE));
  Bytes big = Noise(60000, 1);
  // If the old placement were given up before the new one is certain, this failure would lose the
  // data.
  modeltest::FailAllocations(100);
  EXPECT_FALSE(BlobSetData(0, h, big.data(), 60000, FALSE));
  modeltest::FailAllocations(0);
  EXPECT_TRUE(Data(h) == old);
  // An image whose stored size disagrees with its length stores nothing.
  DWORD n = 0;
  auto* img = static_cast<BYTE*>(BlobGetImage(0, h, &n));
  ASSERT_EQ(18u + 5, n);
  Bytes image(img, img + n);
  BlobFreeCopy(img);
  WORD other = BlobAcquire(0, nullptr, 1);
  Bytes wrong = image;
  // Claims six stored bytes where five follow the 18-byte header.
  tarn::put32(wrong.data() + blob::dStored, 6);
  EXPECT_FALSE(BlobSetImage(0, other, wrong.data(), static_cast<DWORD>(wrong.size())));
  EXPECT_FALSE(BlobSetImage(0, other, image.data(), 10));
  EXPECT_EQ(0u, BlobGetDataHandle(0, other));
  EXPECT_TRUE(BlobSetImage(0, other, image.data(), static_cast<DWORD>(image.size())));
  EXPECT_TRUE(Data(other) == old);
  // A named entry whose file cannot be opened reports and fails.
  static std::vector<std::string> reports;
  reports.clear();
  ItemSetResourceErrorReporter([](LPCSTR text) { reports.push_back(text); });
  WORD named = BlobAcquire(0, (dir + "/missing.bmp").c_str(), 1);
  EXPECT_FALSE(BlobRefreshFromFile(0, named));
  // Loading for a caller that says what failed shows nothing itself.
  EXPECT_FALSE(BlobLoadObjectFile(0, named));
  ItemSetResourceErrorReporter(nullptr);
  // One report for two failures: BlobRefreshFromFile reports, BlobLoadObjectFile stays silent.
  EXPECT_EQ(1u, reports.size());
}

TEST_F(BlobStoreTest, ManyEntriesSurviveCompactionSaveAndReopen) {
  std::vector<std::pair<WORD, Bytes>> kept;
  std::vector<WORD> all;
  // Odd entries are unnamed and even ones named. Every seventh gets a few thousand bytes, the rest
  // i + 1 bytes. Multiples of three are stored with packing asked for and released at once, which
  // leaves gaps between the others. Entry 14 is named pic14, holds 3014 plain bytes and is kept.
  for (int i = 0; i < 300; ++i) {
    WORD h = BlobAcquire(0, i % 2 ? nullptr : ("pic" + std::to_string(i)).c_str(), 1);
    ASSERT_NE(0, h) << i;
    Bytes d = i % 7 ? Bytes(static_cast<size_t>(i + 1), static_cast<BYTE>(i)) : Repetitive(3000 + i);
    ASSERT_TRUE(BlobSetData(0, h, d.data(), static_cast<DWORD>(d.size()), i % 3 == 0)) << i;
    BlobSetLong(0, h, static_cast<DWORD>(i) * 1000);
    all.push_back(h);
    if (i % 3) kept.push_back({h, d});
    else BlobRelease(0, h);
  }
  for (auto& [h, d] : kept) ASSERT_TRUE(Data(h) == d) << h << " " << d.size();
  std::string path = Path("blobs.app");
  ASSERT_TRUE(OutlSaveToFile(index, path.c_str(), TRUE, FALSE));
  for (auto& [h, d] : kept) {  // compaction kept the handles; named entries dropped their data
    if (BlobGetDataHandle(0, h)) {
      ASSERT_TRUE(Data(h) == d);
    }
  }
  OutlFreeAll();
  ASSERT_GT(Open(path), 0);
  // Saved with detached strings: named entries dropped their data.
  int count = 0;
  for (auto& [h, d] : kept) {
    BOOL named = FALSE;
    WORD type = 0;
    DWORD user = 0;
    ASSERT_TRUE(BlobGetInfo(0, h, &type, &user, &named));
    if (named) {
      EXPECT_EQ(0u, BlobGetDataHandle(0, h));
    } else {
      EXPECT_TRUE(Data(h) == d);
      ++count;
    }
  }
  // Unnamed and kept means odd and not a multiple of three: 100 of the 300.
  EXPECT_GT(count, 50);
  static int seen;
  seen = 0;
  BlobEnum(0, [](WORD, WORD, WORD) {
    ++seen;
    return TRUE;
  });
  EXPECT_EQ(static_cast<int>(kept.size()), seen);
}

TEST_F(BlobStoreTest, NamedEntriesLoadFromTheirFileAndSkipUnchangedFiles) {
  std::string file = Path("pic.bmp");
  Bytes content = Repetitive(5000);
  WriteAll(file, content);
  WORD h = BlobAcquire(0, file.c_str(), 1);
  ASSERT_TRUE(BlobRefreshFromFile(0, h));
  EXPECT_TRUE(Data(h) == content);
  EXPECT_EQ(1, StoredForm(h));
  WORD rec = Record(h);
  ASSERT_TRUE(BlobRefreshFromFile(0, h));
  EXPECT_EQ(rec, Record(h));  // unchanged: not stored again
  // Drops the data but not the entry; the refresh after it has to read the file although that has
  // not changed.
  ItemPicturesSavePrep(0);
  EXPECT_EQ(0u, BlobGetDataHandle(0, h));
  ASSERT_TRUE(BlobRefreshFromFile(0, h));
  EXPECT_TRUE(Data(h) == content);
}

TEST_F(BlobStoreTest, ItemPicturesHoldOneReferenceEach) {
  Bytes pic = Repetitive(2000);
  // Kept apart because the second Build below points lastChild into another outline.
  HITEM mine = lastChild;
  WORD h = ItemSetPicture(0, lastChild, kOwnTypeProperty, nullptr, 1, pic.data(), 2000);
  ASSERT_NE(0, h);
  EXPECT_EQ(h, ItemGetPicture(0, lastChild, kOwnTypeProperty));
  EXPECT_EQ(1, BlobGetRefs(0, h));
  std::string file = Path("p.bmp");
  WORD n1 = ItemSetPicture(0, lastChild, kOwnTypeProperty, file.c_str(), 1, nullptr, 0);
  EXPECT_EQ(0, BlobGetRefs(0, h));  // the unnamed one went
  WORD n2 = ItemSetPicture(0, lastChild, kOwnTypeProperty, file.c_str(), 1, nullptr, 0);
  // Setting the picture the item already has must not add a reference.
  EXPECT_EQ(n1, n2);
  EXPECT_EQ(1, BlobGetRefs(0, n1));
  // A copy into another outline gets an entry of its store.
  WORD other = Build(2, 0);
  HITEM target = lastChild;
  // Building the second outline left that one current, and the calls with index 0 below mean the
  // first.
  OutlMakeCurrent(index);
  WORD u = ItemSetPicture(0, ItemFirstChild(modeltest::Root()), kOwnTypeProperty, nullptr, 1, pic.data(), 2000);
  ASSERT_NE(0, u);
  ASSERT_TRUE(ItemCopyPicture(other, target, kOwnTypeProperty, index, ItemFirstChild(modeltest::Root()),
                              kOwnTypeProperty));
  WORD copied = ItemGetPicture(other, target, kOwnTypeProperty);
  ASSERT_NE(0, copied);
  EXPECT_TRUE(Data(copied, other) == pic);
  EXPECT_TRUE(ItemClearPicture(0, mine, kOwnTypeProperty));
  EXPECT_EQ(0, ItemGetPicture(0, mine, kOwnTypeProperty));
  EXPECT_EQ(0, BlobGetRefs(0, n1));
}

}  // namespace
