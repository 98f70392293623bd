/*
 * Saves outlines to real files in a test folder and reads them back, comparing segment images, the
 * bytes of the file itself, and what a broken-off save leaves behind. The usual path is Build,
 * OutlSaveToFile, Images() for reference, OutlFreeAll, Open and Images() again. The order counts:
 * references have to be taken before OutlFreeAll drops the outline, and opening loads no segment,
 * so the later Images() is what first reads them from the file.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <unistd.h>

#include "model/files/app_save.h"
#include "model/item_attr.h"
#include "model/item_record.h"
#include "model/grammar/data_kinds.h"
#include "tests/model/files/file_fixture.h"

using namespace filetest;

namespace {

class AppFileTest : public FileTest {};

TEST_F(AppFileTest, SavedOutlinesReopenWithTheSameSegmentImagesInEveryKind) {
  for (int setting : {0, 1, 2}) {
    SCOPED_TRACE(setting);
    AppFileSetCompression(setting);
    WORD index = Build(600);
    std::string path = Path("app.app");
    ASSERT_TRUE(OutlSaveToFile(index, path.c_str(), TRUE, FALSE));
    auto before = Images();
    std::vector<int> kinds;
    for (auto& [d, img] : before) kinds.push_back(Kind(d));
    // An item handle from before the save is used again on the reopened outline below; that works
    // only if the segments come back under the same descriptors with the same contents.
    HITEM wantLast = lastChild;
    OutlFreeAll();

    LONG opened = Open(path);
    ASSERT_GT(opened, 0);
    EXPECT_EQ(opened, OutlCurrentIndex());
    EXPECT_EQ(opened, OutlApplicationIndex() ? OutlApplicationIndex() : opened);
    BYTE* hdr = OutlCurrentHeader();
    // A zero handle means the segment is not in memory yet. This has to run before Images(), which
    // brings the segments in.
    for (auto& [d, img] : before) EXPECT_EQ(0, tarn::get16(hdr + d + heap::segHandle)) << "resident at open: " << d;
    auto after = Images();
    ASSERT_EQ(before.size(), after.size());
    for (size_t i = 0; i < before.size(); ++i) {
      EXPECT_EQ(before[i].first, after[i].first);
      EXPECT_TRUE(before[i].second == after[i].second) << "segment " << before[i].first;
      EXPECT_EQ(kinds[i], Kind(after[i].first));
    }
    for (int k : kinds) EXPECT_EQ(setting, k);
    EXPECT_EQ(itype::Remark, ItemGetType(ItemFirstChild(ItemFirstChild(modeltest::Root()))));
    EXPECT_EQ(itype::SetStmt, ItemGetType(wantLast));
    // The reopened outline saves again and reopens to the same images.
    std::string again = Path("again.app");
    ASSERT_TRUE(OutlSaveToFile(static_cast<WORD>(opened), again.c_str(), TRUE, FALSE));
    OutlFreeAll();
    ASSERT_GT(Open(again), 0);
    auto third = Images();
    ASSERT_EQ(before.size(), third.size());
    for (size_t i = 0; i < before.size(); ++i) EXPECT_TRUE(before[i].second == third[i].second) << i;
    OutlFreeAll();
  }
}

TEST_F(AppFileTest, TheFileHeaderCarriesMagicVersionSizeAndFlags) {
  WORD index = Build(10, 0);
  OutlCurrentHeader()[ohdr::Flags] |= ohdr::fStringsAttached;
  std::string a = Path("a.app"), b = Path("b.app");
  ASSERT_TRUE(OutlSaveToFile(index, a.c_str(), TRUE, FALSE));
  HFILE f = _lcreat(b.c_str(), 0);
  ASSERT_TRUE(AppFileSaveRunOnly(f));
  // The file starts with 16 bytes: magic at 0, version at 4, header size at 6, flags at 8 and
  // zeros from 10 to 15. The outline's header block follows at 16. The flags word is 0 for the
  // ordinary save and 1 for the run-only one.
  for (auto& [path, flags] : std::vector<std::pair<std::string, WORD>>{{a, 0}, {b, 1}}) {
    Bytes file = ReadAll(path);
    ASSERT_GE(file.size(), 16u + ohdr::kMinHeaderSize);
    EXPECT_EQ(0, std::memcmp(file.data(), "MKDR", 4));
    EXPECT_EQ(422, tarn::get16(file.data() + 4));
    WORD hsize = tarn::get16(file.data() + 6);
    EXPECT_EQ(tarn::get16(OutlCurrentHeader() + ohdr::HeaderSize), hsize);
    EXPECT_EQ(flags, tarn::get16(file.data() + 8)) << path;
    EXPECT_EQ(Bytes(6, 0), Bytes(file.begin() + 10, file.begin() + 16));
    // The stored header block names where each image lies.
    WORD end = tarn::get16(file.data() + 16 + ohdr::DescriptorEnd);
    for (WORD d = ohdr::FirstDescriptor; d < end; d += heap::kDescriptorBytes) {
      // Descriptor offsets count from the start of the header block, hence the 16 added for the
      // file prefix. The first four bytes of a descriptor in use hold the image's file position,
      // which must lie past the header and inside the file.
      const BYTE* s = file.data() + 16 + d;
      if (!(s[heap::segFlags] & heap::sfInUse)) continue;
      EXPECT_GE(tarn::get32(s), 16u + hsize);
      EXPECT_LT(tarn::get32(s), file.size());
      EXPECT_EQ(0, s[heap::segFlags] & heap::sfChanged);
    }
  }
}

TEST_F(AppFileTest, TheEnvironmentsSaveEmptiesTheRecordsOfIncludedLibraryItems) {
  Build(2, 0);
  HITEM libs = modeltest::AppendChild(app, itype::Libraries);
  HITEM inc = modeltest::AppendChild(libs, itype::DBInclude);
  HITEM item = modeltest::AppendChild(inc, itype::SetStmt);
  HITEM mine = modeltest::AppendChild(app, itype::SetStmt);
  // The built-in save runs first because the run-only save leaves an empty record on the item in
  // memory, where the first check expects none at all.
  for (bool builtin : {true, false}) {
    HFILE f = _lcreat(Path("l.app").c_str(), 0);
    ASSERT_TRUE(builtin ? AppFileSaveForBuiltin(f) : AppFileSaveRunOnly(f));
    WORD len = 99;
    EXPECT_EQ(!builtin, ItemFindAttr(item, DK_STRUCT, &len) != nullptr) << builtin;
    if (!builtin) {
      EXPECT_EQ(0, len);
    }
    EXPECT_EQ(nullptr, ItemFindAttr(mine, DK_STRUCT, &len));
  }
}

TEST_F(AppFileTest, ACrashBeforeTheRenameLeavesTheOriginalWhole) {
  WORD index = Build(50);
  std::string path = Path("keep.app");
  ASSERT_TRUE(OutlSaveToFile(index, path.c_str(), TRUE, FALSE));
  Bytes original = ReadAll(path);
  // Makes the outline differ from the file, so a replaced file would show. The count of 50 at the
  // end confirms that this child was not saved.
  modeltest::AppendChild(app, itype::SetStmt);
  std::string seen;
  AppFileSetBeforeReplaceHook([&](const std::string& finished) {
    seen = finished;
    EXPECT_EQ(dir, AppFileFolderOf(finished));  // same folder, so one file system
    return false;
  });
  EXPECT_FALSE(OutlSaveToFile(index, path.c_str(), TRUE, FALSE));
  EXPECT_FALSE(seen.empty());
  EXPECT_TRUE(original == ReadAll(path));
  EXPECT_EQ(std::vector<std::string>{"keep.app"}, Entries());
  // The hook holds references to this test's locals and must be gone before they are.
  AppFileSetBeforeReplaceHook(nullptr);
  OutlFreeAll();
  LONG opened = Open(path);
  ASSERT_GT(opened, 0);
  EXPECT_EQ(50, [] {
    int n = 0;
    for (HITEM c = ItemFirstChild(ItemFirstChild(modeltest::Root())); c; c = ItemNextSibling(c)) ++n;
    return n;
  }());
}

TEST_F(AppFileTest, ASaveThroughASymbolicLinkReplacesTheFileItNames) {
  WORD index = Build(5, 0);
  std::filesystem::create_directory(dir + "/real");
  std::string real = dir + "/real/app.app", link = Path("link.app");
  // Three bytes that are no outline file, so finding the magic afterwards proves that the link's
  // target was rewritten.
  WriteAll(real, Bytes{1, 2, 3});
  std::filesystem::create_symlink(real, link);
  ASSERT_TRUE(OutlSaveToFile(index, link.c_str(), TRUE, FALSE));
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(0, std::memcmp(ReadAll(real).data(), "MKDR", 4));
}

TEST_F(AppFileTest, SavingWhileTheOldFileIsOpenKeepsEverySegmentReadable) {
  WORD index = Build(30);
  std::string path = Path("live.app");
  ASSERT_TRUE(OutlSaveToFile(index, path.c_str(), TRUE, FALSE));
  OutlFreeAll();
  LONG opened = Open(path);
  ASSERT_GT(opened, 0);
  // Nothing touched yet: the save must read every segment from the old
  // file before the new one replaces it.
  ASSERT_TRUE(OutlSaveToFile(static_cast<WORD>(opened), path.c_str(), TRUE, FALSE));
  // The outline is still the one opened from the replaced file, so its segments must stay
  // reachable after the path names a new file.
  auto images = Images();
  EXPECT_EQ(3u, images.size());
  OutlFreeAll();
  ASSERT_GT(Open(path), 0);
  EXPECT_EQ(3u, Images().size());
}

}  // namespace

TEST_F(AppFileTest, SegmentsAreReadAfterTheOutlinesFileWasClosed) {
  WORD index = Build(50);
  std::string path = Path("closed.app");
  ASSERT_TRUE(OutlSaveToFile(index, path.c_str(), TRUE, FALSE));
  auto before = Images();
  OutlFreeAll();
  ASSERT_GT(Open(path), 0);
  // Closing keeps the path: the next segment touched opens the file again.
  OutlCloseFile(OutlCurrentHeader() + ohdr::FileHandle);
  auto after = Images();
  ASSERT_EQ(before.size(), after.size());
  for (size_t i = 0; i < before.size(); ++i) EXPECT_TRUE(before[i].second == after[i].second);
  // Reopening the file by its path must work without an error box.
  EXPECT_EQ(0, modeltest::BoxCount());
}
