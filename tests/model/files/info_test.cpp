/*
 * Checks how application files are told apart, saved, held open and searched for their window
 * list. The tests save a small outline, or let the code create a placeholder file for it, and then
 * change or inspect bytes at fixed places in the 16-byte file header: the version at 4, the size
 * of the header block at 6, the flags at 8 and a marker at 10.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "model/files/app_info.h"
#include "model/files/app_save.h"
#include "tests/model/files/file_fixture.h"

using namespace filetest;

namespace {

class InfoTest : public FileTest {};

TEST_F(InfoTest, TheKindOfAFileIsToldFromItsFirstBytes) {
  WORD index = Build(5, 0);
  std::string app = Path("a.app");
  ASSERT_TRUE(OutlSaveToFile(index, app.c_str(), TRUE, FALSE));
  Bytes bin = ReadAll(app);
  Bytes old = bin;
  tarn::put16(old.data() + 4, 421);
  Bytes runOnly = bin;
  std::memcpy(runOnly.data() + 10, "RUNO", 4);
  // An image behind 3000 other bytes is still found, one behind 16000 is not.
  Bytes embedded(3000, 'x');
  embedded.insert(embedded.end(), bin.begin(), bin.end());
  Bytes tooFar(16000, 'x');
  tooFar.insert(tooFar.end(), bin.begin(), bin.end());
  Bytes badVersion = bin;
  tarn::put16(badVersion.data() + 4, 1200);
  auto text = [](const char* s) { return Bytes(s, s + std::strlen(s)); };
  struct Case {
    const char* what;
    Bytes bytes;
    AppFileInfo info;  // recognised, binary, runOnly, embedded, current, version
  } cases[] = {
      {"current binary", bin, {1, 1, 0, 0, 1, 422}},
      {"older binary", old, {1, 1, 0, 0, 0, 421}},
      {"run-only", runOnly, {1, 1, 1, 0, 1, 422}},
      {"behind other bytes", embedded, {1, 1, 0, 1, 1, 422}},
      {"too far behind", tooFar, {0, 0, 0, 0, 0, 0}},
      {"implausible version", badVersion, {0, 0, 0, 0, 0, 0}},
      {"text form", text(".HEAD 0 +  Application Description: x\r\n"), {0, 0, 0, 0, 0, 0}},
      {"empty", Bytes{}, {0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    std::string p = Path("probe.bin");
    WriteAll(p, c.bytes);
    AppFileInfo got;
    ASSERT_TRUE(AppFileGetInfo(p.c_str(), &got)) << c.what;
    EXPECT_EQ(0, std::memcmp(&got, &c.info, sizeof got))
        << c.what << ": " << got.recognised << got.binary << got.runOnly << got.embedded << got.current << " "
        << got.version;
  }
  // Unknown contents still answer TRUE with all fields 0; only a file that cannot be opened
  // answers FALSE.
  AppFileInfo none;
  EXPECT_FALSE(AppFileGetInfo(Path("missing").c_str(), &none));
}

TEST_F(InfoTest, AShortWriteFailsTheSaveWithAMessage) {
  Build(50);
  // This Linux device opens normally and fails writes as a full disk does.
  HFILE f = _lcreat("/dev/full", 0);
  ASSERT_NE(HFILE_ERROR, f);
  modeltest::AnswerBoxes(IDOK);
  EXPECT_FALSE(AppFileSaveRunOnly(f));
  ASSERT_EQ(1, modeltest::BoxCount());
  EXPECT_EQ("Cannot write file - Check for free disk space.", modeltest::LastBox().text);
}

TEST_F(InfoTest, AnOutlineWithoutAFileGetsAPlaceholderThatNoImageStartsIn) {
  Build(1, 0);
  BYTE* rec = OutlCurrentHeader() + ohdr::FileHandle;
  ASSERT_TRUE(OutlEnsureFile(rec, OF_READWRITE));
  HFILE h = static_cast<HFILE>(tarn::gets16(rec));
  ASSERT_NE(HFILE_ERROR, h);
  // The record holds the 16-bit file handle first and the path as a string from byte 10.
  std::string path = reinterpret_cast<char*>(rec + 2 + 8);
  EXPECT_TRUE(ReadAll(path) == Bytes(16, 0));
  // Asking for less access than the file was opened with keeps the same handle.
  EXPECT_TRUE(OutlEnsureFile(rec, OF_READ));  // open already: nothing done
  EXPECT_EQ(h, static_cast<HFILE>(tarn::gets16(rec)));
  OutlCloseFile(rec);
  ASSERT_TRUE(OutlEnsureFile(rec, OF_READ));  // reopened by its path
  EXPECT_NE(HFILE_ERROR, static_cast<HFILE>(tarn::gets16(rec)));
  OutlCloseFile(rec);
  std::remove(path.c_str());
  // With the file removed, the path in the record leads nowhere, so opening fails with one
  // message.
  modeltest::AnswerBoxes(IDOK);
  EXPECT_FALSE(OutlEnsureFile(rec, OF_READ));
  EXPECT_EQ(1, modeltest::BoxCount());
}

TEST_F(InfoTest, TheWindowItemListOfAnImageIsReadEntryByEntry) {
  WORD index = Build(1, 0);
  std::string p = Path("w.app");
  ASSERT_TRUE(OutlSaveToFile(index, p.c_str(), TRUE, FALSE));
  Bytes b = ReadAll(p);
  HFILE f = _lopen(p.c_str(), OF_READ);
  LONG pos = 0;
  EXPECT_EQ(0u, AppFileNextImageItem(f, &pos));  // no list
  _lclose(f);
  WORD hsize = tarn::get16(b.data() + 6);
  // The saved file has no list, so the flag is set by hand for the reader to look for one.
  tarn::put16(b.data() + 8, 0x0004);
  // Two items and a closing zero, 4 bytes each with the low byte first: 0A 00 8E 01 is 0x018E000A.
  Bytes list = {0x0A, 0, 0x8E, 0x01, 0x0F, 0, 0x8E, 0x01, 0, 0, 0, 0};
  // The list belongs between the header block and what follows it, at 16 plus the block's size.
  b.insert(b.begin() + 16 + hsize, list.begin(), list.end());
  WriteAll(p, b);
  f = _lopen(p.c_str(), OF_READ);
  pos = 0;
  EXPECT_EQ(0x018E000Au, AppFileNextImageItem(f, &pos));
  EXPECT_EQ(0x018E000Fu, AppFileNextImageItem(f, &pos));
  EXPECT_EQ(0u, AppFileNextImageItem(f, &pos));
  _lclose(f);
}

}  // namespace
