// A damaged blob store, as a damaged file may bring one: compacting its
// handle heaps writes only inside their segment, and preparing it for a
// save ends.
#include <gtest/gtest.h>

#include "model/files/blob_store.h"
#include "model/files/handle_heap.h"
#include "model/heap_layout.h"
#include "model/outline_header.h"
#include "model/segments.h"
#include "tests/model/support/model_world.h"

namespace {

class HandleHeapDamageTest : public modeltest::ModelTest {};

TEST_F(HandleHeapDamageTest, CompactionSkipsBackReferencesThatNameNoSlot) {
  OutlCreate(0, TRUE, FALSE);
  WORD d = OutlAllocHeapSeg(400);
  ASSERT_TRUE(d);
  hheap::Init(d, static_cast<WORD>(heap::kPlainDataStart));
  WORD a = hheap::Alloc(d, 8), b = hheap::Alloc(d, 8), c = hheap::Alloc(d, 8);
  ASSERT_TRUE(a && b && c);
  hheap::Ptr(d, c)[0] = 0x5C;
  hheap::Free(d, a);  // c and b will move down
  BYTE* bData = hheap::Ptr(d, b);
  tarn::put16(bData - 2, 0xFFF0);  // b's back-reference: a slot far outside
  hheap::Compact(d);
  BYTE* moved = hheap::Ptr(d, c);
  ASSERT_NE(nullptr, moved) << "the sound block still has its slot";
  EXPECT_EQ(0x5C, moved[0]);
  EXPECT_EQ(nullptr, hheap::Ptr(d, b)) << "the damaged one lost it";
}

TEST_F(HandleHeapDamageTest, ALoopOfDataRecordsEndsTheSavePreparation) {
  OutlCreate(0, TRUE, FALSE);
  WORD h = BlobAcquire(0, nullptr, 1);
  const BYTE data[4] = {1, 2, 3, 4};
  ASSERT_TRUE(h && BlobSetData(0, h, data, sizeof data, FALSE));
  WORD store = tarn::get16(OutlCurrentHeader() + ohdr::BlobStore);
  WORD first = tarn::get16(OutlSegSelector(store) + blob::sRecordList);
  ASSERT_TRUE(first);
  tarn::put16(hheap::Ptr(store, first) + blob::rNext, first);  // the list names itself
  BlobPrepareSave(OutlCurrentIndex());
  DWORD n = 0;
  LPVOID back = BlobGetData(0, h, &n);
  EXPECT_EQ(sizeof data, n);
  BlobFreeCopy(back);
}

}  // namespace
