/*
 * Checks that a segment missing from memory is read from the outline's file the first time one of
 * its items is used, and that bad images are refused with a message. SetUp builds a tree in a
 * segment of its own and keeps a compacted copy of its bytes. StoreAndEvict writes such bytes to a
 * temporary file, drops the segment's memory and points its descriptor at the file. A plain item
 * query then sets off the load. Each test alters the bytes, the size or the kind first.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "model/heap_layout.h"
#include "model/item_heap.h"
#include "model/item_nav.h"
#include "model/outline_header.h"
#include "model/outline_state.h"
#include "model/segments.h"
#include "support/model_world.h"
#include "support/tree_builder.h"

using namespace heap;

namespace {

class SegmentLoadTest : public modeltest::ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    // An array and not a pointer to a literal, because mkstemp writes the chosen name over the
    // X's.
    char name[] = "/tmp/tarn-segXXXXXX";
    int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    ::close(fd);
    path = name;
    OutlCreate(0, TRUE, FALSE);
    root = modeltest::Root();
    app = modeltest::AppendInOwnSegment(root, itype::Application);
    for (int i = 0; i < 200; ++i) last = modeltest::AppendChild(app, itype::SetStmt);
    desc = HITEM_SEG(app);
    BYTE* base = OutlSegSelector(desc);
    ASSERT_TRUE(ItemHeapCompact(base, desc));
    // The base is fetched again after compaction, as the old pointer may no longer be right.
    base = OutlSegSelector(desc);
    image.assign(base, base + OutlSegSize(desc));
  }
  void TearDown() override {
    // The outline's file is closed before the file is deleted.
    OutlCloseFile(OutlCurrentHeader() + ohdr::FileHandle);
    std::remove(path.c_str());
    ModelTest::TearDown();
  }
  // Writes the image at offset 100 of the outline's file and forgets the
  // segment's memory, as a freshly opened file leaves it.
  void StoreAndEvict(const std::vector<BYTE>& bytes, DWORD size, int kind = 0) {
    // The size is passed apart from the bytes, so that a descriptor can claim more or less than
    // the file holds.
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite("padding-padding-padding-padding-padding-padding-padding-padding-padding-padding-padding-padding-pad",
                1, 100, f);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    BYTE* d = OutlCurrentHeader() + desc;
    HGLOBAL h = tarn::get16(d + segHandle);
    GlobalUnlock(h);
    GlobalFree(h);
    tarn::put16(d + segHandle, 0);
    tarn::put16(d + segSegment, 0);
    // The cached base must go together with the handle, or the next access would use the freed
    // memory and no load would happen.
    outl::SetLockedBase(outl::Current(), desc, nullptr);
    tarn::put32(d + sdFileOffset, 100);
    tarn::put32(d + segAlloc, size);
    // The kind sits one bit up in the flags byte, so kind 1 sets 0x02 while the bits outside the
    // mask are kept.
    d[segFlags] = static_cast<BYTE>((d[segFlags] & ~sfKindMask) | (kind << 1));
    HFILE file = _lopen(path.c_str(), OF_READ);
    tarn::put16(OutlCurrentHeader() + ohdr::FileHandle, static_cast<WORD>(file));
  }
  std::string path;
  HITEM root = 0, app = 0, last = 0;
  WORD desc = 0;
  std::vector<BYTE> image;
};

TEST_F(SegmentLoadTest, ASegmentIsReadOnFirstUseWithItsRunTimeWordsRenewed) {
  std::vector<BYTE> stored = image;
  tarn::put16(stored.data() + hhHandle, 0x1234);      // stale run-time values
  tarn::put32(stored.data() + hhMoveRoutine, 0xDEAD);
  tarn::put16(stored.data() + shOwner, 0x0BAD);
  StoreAndEvict(stored, static_cast<DWORD>(stored.size()));
  EXPECT_EQ(itype::SetStmt, ItemGetType(last));  // loads
  BYTE* base = OutlSegSelector(desc);
  ASSERT_NE(nullptr, base);
  BYTE* d = OutlCurrentHeader() + desc;
  // The handle in the descriptor and the one in the heap's own header must name the same new
  // memory, not the stale 0x1234.
  EXPECT_EQ(tarn::get16(d + segHandle), W(base, hhHandle));
  EXPECT_EQ(kItemMoveRoutine, tarn::get32(base + hhMoveRoutine));
  EXPECT_EQ(OutlCurrentIndex(), W(base, shOwner));
  EXPECT_EQ(app, ItemParent(last));
  EXPECT_EQ(root, ItemParent(app));
  // The loaded heap works: the record area can grow again.
  EXPECT_NE(0u, modeltest::AppendChild(app, itype::SetStmt));
}

TEST_F(SegmentLoadTest, UnreadableSegmentsAreRefusedWithAMessage) {
  std::vector<BYTE> broken = image;
  tarn::put16(broken.data() + hhBlockStart, 0xFFF0);
  struct Case {
    const char* what;
    std::vector<BYTE> bytes;
    DWORD size;
    int kind;
    bool closeFile;
    const char* message;
  } cases[] = {
      {"short file", std::vector<BYTE>(image.begin(), image.end() - 10), static_cast<DWORD>(image.size()), 0, false,
       "Cannot read application file."},
      {"size beyond a segment", image, 0x7FFFFFF0, 0, false, "Cannot read application file."},
      {"size below a header", image, 20, 0, false, "Cannot read application file."},
      {"kind without a reader", image, static_cast<DWORD>(image.size()), 1, false, "Cannot read application file."},
      {"heap words outside the image", broken, static_cast<DWORD>(broken.size()), 0, false, "Cannot read application file."},
      {"no file", image, static_cast<DWORD>(image.size()), 0, true, "Cannot open application file."},
  };
  for (Case& c : cases) {
    StoreAndEvict(c.bytes, c.size, c.kind);
    if (c.closeFile) OutlCloseFile(OutlCurrentHeader() + ohdr::FileHandle);
    modeltest::AnswerBoxes(IDOK);
    // Static, because the hook captures nothing. It returns false, so no allocation is made to
    // fail and only the largest request is recorded.
    static DWORD largest;
    largest = 0;
    tarn::KernelSetAllocFailHook([](tarn::AllocKind, DWORD bytes) {
      largest = std::max(largest, bytes);
      return false;
    });
    EXPECT_EQ(0, ItemGetType(last)) << c.what;
    EXPECT_EQ(nullptr, OutlSegSelector(desc)) << c.what;
    tarn::KernelSetAllocFailHook(nullptr);
    // A claimed size such as 0x7FFFFFF0 has to be rejected before memory is asked for, not after.
    EXPECT_LE(largest, kMaxSegment) << c.what;
    ASSERT_GE(modeltest::BoxCount(), 1) << c.what;
    EXPECT_EQ(c.message, modeltest::LastBox().text) << c.what;
    // A refused load leaves the handle at 0, so the segment still counts as not loaded and can be
    // tried again, as the good image below shows.
    EXPECT_EQ(0, tarn::get16(OutlCurrentHeader() + desc + segHandle)) << c.what;
    OutlCloseFile(OutlCurrentHeader() + ohdr::FileHandle);
  }
  // The outline's other segment is unharmed, and a good image loads.
  EXPECT_EQ(itype::Clone, ItemGetType(root));
  StoreAndEvict(image, static_cast<DWORD>(image.size()));
  EXPECT_EQ(itype::SetStmt, ItemGetType(last));
}

}  // namespace
