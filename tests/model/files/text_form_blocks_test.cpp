// RESOURCE blocks and the object blocks of commented-out objects, written
// and read back.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "model/files/blob_store.h"
#include "model/files/text_reader.h"
#include "model/files/text_writer.h"
#include "model/grammar/data_kinds.h"
#include "model/item_attr.h"
#include "model/item_nav.h"
#include "model/item_record.h"
#include "model/outline.h"
#include "model/value_text.h"
#include "platform/dcl/crc32.h"
#include "platform/kernel/bytes.h"
#include "tests/model/support/model_world.h"

namespace {

using modeltest::AnswerBoxes;

// The line ends in CR LF, so a test can append further head or data lines to it directly.
const std::string kApp = ".head 0 +  Application Description: A\r\n";

// The header's first four bytes hold the root item, and the item after the root in tree order is
// the application. It is looked up again on each call because a read makes another outline
// current, which leaves earlier item handles behind.
HITEM AppItem() { return ItemNextInTree(tarn::get32(OutlCurrentHeader())); }

std::string Write() {
  std::string out;
  TextFormWrite(&out, TextWriteOptions{});
  return out;
}

// The callback has no captures, so the count lives in a static that is set to zero before each
// walk. Returning TRUE keeps the enumeration going to the end.
int Entries() {
  static int count;
  count = 0;
  BlobEnum(0, [](WORD, WORD, WORD) {
    ++count;
    return TRUE;
  });
  return count;
}

// Answers 0 both when the application has no picture attribute and when the attribute is not
// exactly a two-byte handle, so a test can use the result as a yes or no.
WORD PictureOfApp() {
  WORD len = 0;
  const BYTE* p = ItemFindAttr(AppItem(), DK_RESOURCE, &len);
  return p && len == 2 ? tarn::get16(p) : 0;
}

// Copies the bytes out before the block is freed. A null block gives an empty vector, because the
// end pointer then adds 0 whatever n holds.
std::vector<BYTE> DataOf(WORD h) {
  DWORD n = 0;
  auto* p = static_cast<BYTE*>(BlobGetData(0, h, &n));
  std::vector<BYTE> b(p, p + (p ? n : 0));
  BlobFreeCopy(p);
  return b;
}

class TextFormBlocksTest : public modeltest::ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    ItemPicturesInstall();
    AnswerBoxes(IDOK);
  }
  static TextReadResult Read(const std::string& text) {
    return TextFormRead(text.data(), static_cast<DWORD>(text.size()), TextReadOptions{});
  }
};

// Stores a picture, predicts its data line, then reads the written text into a second outline and
// expects the same type, number and bytes there, and the same text from another write.
TEST_F(TextFormBlocksTest, ResourceDumpRoundTripsTheStoredRecord) {
  ASSERT_TRUE(Read(kApp).outline);
  std::vector<BYTE> data(300);
  // The cast wraps the pattern at 256: byte 36 is 252 and byte 37 is 259 - 256 = 3.
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<BYTE>(i * 7);
  WORD h = ItemSetPicture(0, AppItem(), kOwnTypeProperty, nullptr, 5, data.data(), static_cast<DWORD>(data.size()));
  ASSERT_TRUE(h);
  ASSERT_TRUE(BlobSetLong(0, h, 123456789));
  DWORD n = 0;
  auto* image = static_cast<BYTE*>(BlobGetImage(0, h, &n));
  ASSERT_TRUE(image);
  // The expected numbers are the type 5, the long 123456789, format 1 for a stored record, and the
  // CRC. The CRC covers the whole image, header included, not just the picture's 300 bytes.
  char head[80];
  std::snprintf(head, sizeof head, ".data RESOURCE 5 123456789 1 %lu\r\n0000: ",
                static_cast<unsigned long>(Crc32(image, n)));
  BlobFreeCopy(image);
  std::string text = Write();
  EXPECT_NE(text.find(head), std::string::npos) << text;

  ASSERT_TRUE(Read(text).outline);
  WORD copy = PictureOfApp();
  ASSERT_TRUE(copy);
  WORD type = 0;
  DWORD user = 0;
  // Starts as TRUE so that the later check shows BlobGetInfo really cleared it.
  BOOL named = TRUE;
  ASSERT_TRUE(BlobGetInfo(0, copy, &type, &user, &named));
  EXPECT_EQ(type, 5);
  EXPECT_EQ(user, 123456789u);
  EXPECT_FALSE(named);
  EXPECT_EQ(DataOf(copy), data);
  EXPECT_EQ(Write(), text);
}

// A refused block does not fail the read: the outline is still made, but the application gets no
// picture and the store keeps no half-made entry.
TEST_F(TextFormBlocksTest, ResourceBlocksThatFailStoreNothingAndLeaveNoEntry) {
  std::vector<BYTE> plain = {1, 2, 3, 4};
  // A stored record: 18-byte header (original, stored, time, crc, form)
  // and the stored bytes.
  std::vector<BYTE> image(18 + 4, 0);
  // Both sizes are 4, since the bytes are stored as they are. The other header fields stay zero,
  // and the data begins at byte 18.
  tarn::put32(image.data(), 4);
  tarn::put32(image.data() + 4, 4);
  std::copy(plain.begin(), plain.end(), image.begin() + 18);
  // Builds one dump line: plain at offset 0 becomes "0000: 01 02 03 04". The width of four is a
  // minimum, so 0x7FFFFFFF is printed with its full eight digits.
  auto hex = [](const std::vector<BYTE>& b, DWORD at) {
    char cell[16];
    std::snprintf(cell, sizeof cell, "%04lX:", static_cast<unsigned long>(at));
    std::string s = cell;
    for (BYTE x : b) {
      std::snprintf(cell, sizeof cell, " %02X", x);
      s += cell;
    }
    return s + "\r\n";
  };
  unsigned long crc = Crc32(image.data(), image.size());
  struct Case {
    std::string block;
    bool stored;
  };
  const Case cases[] = {
      {".data RESOURCE 3 0 1 " + std::to_string(crc) + "\r\n" + hex(image, 0), true},
      {".data RESOURCE 3 0 1 " + std::to_string(crc + 1) + "\r\n" + hex(image, 0), false},  // wrong CRC
      {".data RESOURCE 3 0 0 0\r\n" + hex(plain, 0), true},                                // plain data
      {".data RESOURCE 3 0 2 0\r\n" + hex(plain, 0), false},                               // no such format
      // An offset beyond the bytes read so far would size the block by
      // itself, not by the text: refused.
      {".data RESOURCE 3 0 0 0\r\n" + hex(plain, 0) + "FFFFFFF0: 00\r\n", false},
      {".data RESOURCE 3 0 0 0\r\n" + hex(plain, 0x7FFFFFFF), false},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Read(kApp + c.block + ".enddata\r\n").outline) << c.block;
    EXPECT_EQ(PictureOfApp() != 0, c.stored) << c.block;
    EXPECT_EQ(Entries(), c.stored ? 1 : 0) << c.block;
    if (c.stored) {
      EXPECT_EQ(DataOf(PictureOfApp()), plain) << c.block;
    }
  }
}

// Compares with the text written before any picture existed, so even a stray data line without
// bytes would show up.
TEST_F(TextFormBlocksTest, NamedAndEmptyEntriesAreNotWritten) {
  ASSERT_TRUE(Read(kApp).outline);
  std::string before = Write();
  WORD h = BlobAcquire(0, nullptr, 2);
  ASSERT_TRUE(h);
  BYTE word[2];
  tarn::put16(word, h);
  // The attribute is stored directly, as ItemSetPicture would also supply data and the entry would
  // no longer be empty.
  ASSERT_TRUE(ItemStoreAttr(AppItem(), DK_RESOURCE, word, 2));
  EXPECT_EQ(Write(), before);  // no data
  tarn::put16(word, 0x7777);
  ASSERT_TRUE(ItemStoreAttr(AppItem(), DK_RESOURCE, word, 2));
  EXPECT_EQ(Write(), before);  // unknown handle
}

// A form commented out: the Remark keeps the form's property record, and
// its object block carries the form's attribute lines.
TEST_F(TextFormBlocksTest, CommentedOutObjectRoundTripsAndStaleDataIsDropped) {
  // The text stops inside the object block, so the read below can add the attribute line and the
  // closing line.
  std::string text = kApp + ".head 1 -  ! Form Window: frmOld\r\n.winattr\r\n";
  ASSERT_TRUE(Read(text + ".head 2 -  Title: Old Title\r\n.end\r\n").outline);
  HITEM remark = ItemFirstChild(AppItem());
  ASSERT_EQ(ItemGetType(remark), itype::Remark);
  std::string written = Write();
  size_t block = written.find(".winattr\r\n");
  ASSERT_NE(block, std::string::npos) << written;
  // Searching from the block's start makes sure the title comes after the .winattr line and is not
  // matched in front of it.
  EXPECT_NE(written.find("Title: Old Title\r\n", block), std::string::npos) << written;
  EXPECT_NE(written.find(".end\r\n", block), std::string::npos);
  ASSERT_TRUE(Read(written).outline);
  EXPECT_EQ(Write(), written);

  // The comment no longer names a form: its object data, picture
  // included, is stale and goes before anything of it is written.
  remark = ItemFirstChild(AppItem());
  ASSERT_TRUE(ItemSetDataFromTextImported(remark, kOwnTypeProperty, "just words", 1, FALSE));
  BYTE picture[] = {1, 2, 3};
  // The picture gives the stale remark a blob entry as well, so the checks below cover the store
  // and not just the item's attributes.
  ASSERT_TRUE(ItemSetPicture(0, remark, kOwnTypeProperty, nullptr, 4, picture, sizeof picture));
  // This write also changes the outline: it removes the stale attributes and the blob entry before
  // it produces text. The checks after it therefore look at the outline as well as at the string.
  written = Write();
  EXPECT_EQ(written.find(".winattr"), std::string::npos) << written;
  EXPECT_EQ(written.find(".data RESOURCE"), std::string::npos) << written;
  EXPECT_EQ(Entries(), 0);
  WORD len = 0;
  EXPECT_EQ(ItemFindAttr(ItemFirstChild(AppItem()), DK_WINATTR, &len), nullptr);
}

}  // namespace
