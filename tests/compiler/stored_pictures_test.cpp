// Picture files of pictures, push buttons and option buttons copied into
// the application by the compile.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app_compile_fixture.h"
#include "compiler/stored_pictures.h"
#include "model/change_notify.h"
#include "model/files/blob_store.h"
#include "model/grammar/item_type_grammar.h"
#include "model/value_text.h"

namespace {

namespace fs = std::filesystem;
using cmptest::AppCompileTest;
using cmptest::AppText;

using Bytes = std::vector<BYTE>;

class StoredPictureTest : public AppCompileTest {
 protected:
  void SetUp() override {
    AppCompileTest::SetUp();
    dir = fs::temp_directory_path() / ("tarn-pictures-" + std::to_string(getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override {
    fs::remove_all(dir);
    AppCompileTest::TearDown();
  }
  std::string Write(const char* name, const Bytes& content) {
    std::string path = (dir / name).string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(content.data()), content.size());
    return path;
  }
  static std::string Form(const std::string& child) { return "Form Window: frmA\n  Contents\n" + child; }
  static std::string Picture(const std::string& file, const char* storage = "Internal") {
    return "    Picture: picA\n      File Name: " + file + "\n      Storage: " + storage + "\n";
  }
  static Bytes Data(WORD blob) {
    DWORD n = 0;
    auto* p = static_cast<BYTE*>(BlobGetData(0, blob, &n));
    Bytes b = p ? Bytes(p, p + n) : Bytes();
    BlobFreeCopy(p);
    return b;
  }
  static WORD Mode(WORD blob) {
    WORD mode = 0xFFFF;
    BlobGetType(0, blob, &mode);
    return mode;
  }
  // An attribute of the item's property record edited.
  static void Edit(HITEM item, WORD attr, const char* text) {
    ASSERT_TRUE(ItemSetDataFromText(item, attr, text, 0, FALSE));
    ItemNotifyChanged(0, item, attr, FALSE);
  }
  fs::path dir;
};

const Bytes kBitmap = {'B', 'M', 1, 2, 3, 4, 5, 6};
const Bytes kOther = {'P', 'K', 9, 8, 7};

TEST_F(StoredPictureTest, FilesAreStoredWithTheirModeAndKind) {
  struct Case {
    std::string child;
    WORD attr;
    WORD mode;  // 0xFFFF: nothing stored
    DWORD kind;
    Bytes data;
  };
  std::string bmp = Write("logo.bmp", kBitmap), dib = Write("plain.dib", kOther), ico = Write("app.ico", kOther),
              gif = Write("anim.gif", kOther);
  const Case cases[] = {
      {Picture(bmp), itype::PictFile, kPictureBitmapFile, 8, kBitmap},
      // A bitmap without the "BM" mark is kept as a file reference.
      {Picture(dib), itype::PictFile, kPictureFileReference, 8, kOther},
      {Picture(ico), itype::PictFile, kPictureIconFile, 4, kOther},
      {Picture(gif), itype::PictFile, kPictureObjectFile, 32, kOther},
      {Picture(bmp, "External"), itype::PictFile, 0xFFFF, 0, {}},
      {"    Pushbutton: picA\n      Picture File Name: " + bmp + "\n", itype::PictFile2, kPictureBitmapFile, 8, kBitmap},
      {"    Option Button: picA\n      Picture File Name: " + ico + "\n", itype::PictFile2, kPictureIconFile, 4, kOther},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.child);
    OutlFreeAll();
    Open(AppText(Form(c.child)));
    ASSERT_EQ("", Compile());
    HITEM item = Find("Picture: picA");
    if (!item) item = Find("Pushbutton: picA");
    if (!item) item = Find("Option Button: picA");
    ASSERT_NE(0u, item);
    WORD blob = ItemGetPicture(0, item, c.attr);
    if (c.mode == 0xFFFF) {
      EXPECT_EQ(0, blob);
      continue;
    }
    ASSERT_NE(0, blob);
    EXPECT_EQ(c.mode, Mode(blob));
    EXPECT_EQ(c.kind, BlobGetLong(0, blob));
    EXPECT_EQ(c.data, Data(blob));
  }
}

TEST_F(StoredPictureTest, FilesThatCannotBeStoredAreErrorsAtTheirItem) {
  std::string empty = Write("empty.bmp", {}), text = Write("notes.txt", kOther), gif = Write("anim.gif", kOther);
  struct Case {
    std::string child;
    const char* expected;
  };
  const Case cases[] = {
      {Picture(text), "Error... Picture of unknown type @ Picture: picA"},
      {Picture((dir / "missing.bmp").string()), "Error... No picture is defined for internal storage @ Picture: picA"},
      {Picture(empty), "Error... Cannot read file. @ Picture: picA"},
      // Only a picture window shows other formats.
      {"    Pushbutton: pbA\n      Picture File Name: " + gif + "\n", "Error... Picture of unknown type @ Pushbutton: pbA"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.child);
    OutlFreeAll();
    Open(AppText(Form(c.child)));
    EXPECT_EQ(c.expected, Compile());
  }
}

TEST_F(StoredPictureTest, RecompilesKeepBytesAndDropCopiesNoLongerWanted) {
  std::string bmp = Write("logo.bmp", kBitmap);
  Open(AppText(Form(Picture(bmp))));
  ASSERT_EQ("", Compile());
  HITEM pic = Find("Picture: picA");
  WORD first = ItemGetPicture(0, pic, itype::PictFile);
  ASSERT_NE(0, first);
  // The same file again: the same entry, held once.
  Edit(pic, itype::PictFile, bmp.c_str());
  ASSERT_EQ("", Compile());
  EXPECT_EQ(first, ItemGetPicture(0, pic, itype::PictFile));
  EXPECT_EQ(1, BlobGetRefs(0, first));
  // Bytes stored in the application are not read from the file again.
  Bytes bytes = {7, 7, 7};
  WORD own = ItemSetPicture(0, pic, itype::PictFile, nullptr, kPictureBytes, bytes.data(), 3);
  ASSERT_NE(0, own);
  fs::remove(bmp);
  Edit(pic, itype::PictFile, bmp.c_str());
  ASSERT_EQ("", Compile());
  EXPECT_EQ(own, ItemGetPicture(0, pic, itype::PictFile));
  EXPECT_EQ(bytes, Data(own));
  // A copy of a file is dropped once the picture is kept outside.
  Write("logo.bmp", kBitmap);
  ItemClearPicture(0, pic, itype::PictFile);
  Edit(pic, itype::PictFile, bmp.c_str());
  ASSERT_EQ("", Compile());
  ASSERT_NE(0, ItemGetPicture(0, pic, itype::PictFile));
  Edit(pic, itype::PictStore, "External");
  ASSERT_EQ("", Compile());
  EXPECT_EQ(0, ItemGetPicture(0, pic, itype::PictFile));
}

// Resource files go into the application with it; one that cannot be read
// is said at its file's item in the loader's own words.
TEST_F(StoredPictureTest, ResourceFilesAreStoredAndOneThatCannotBeReadIsShownAtItsItem) {
  std::string bmp = Write("logo.bmp", kBitmap);
  auto app = [](const std::string& file) {
    return AppText("Global Declarations\n  Resources\n    Bitmap: bmpLogo\n      File Name: " + file + "\n");
  };
  Open(app(bmp));
  ASSERT_EQ("", Compile());
  WORD blob = ItemGetPicture(0, Find("Bitmap: bmpLogo"), itype::ResBitmap);
  ASSERT_NE(0, blob);
  EXPECT_EQ(kBitmap, Data(blob));
  OutlFreeAll();
  std::string missing = (dir / "gone.bmp").string();
  Open(app(missing));
  std::string result = Compile();
  EXPECT_NE(std::string::npos, result.find("Cannot open resource file")) << result;
  EXPECT_NE(std::string::npos, result.find("@ File Name:")) << result;
}

// A blob that no item marked is brought up to date from the file that names
// it; an unnamed one keeps the bytes it holds. Both end the compile marked.
TEST_F(StoredPictureTest, BlobsNoItemMarkedAreRefreshedFromTheirFiles) {
  Open(AppText("Global Declarations\n"));
  std::string file = Write("object.bin", Bytes{1, 2, 3});
  WORD named = BlobAcquire(0, file.c_str(), 1);
  ASSERT_NE(0, named);
  ASSERT_TRUE(BlobRefreshFromFile(0, named));
  WORD unnamed = BlobAcquire(0, nullptr, 1);
  ASSERT_NE(0, unnamed);
  const Bytes put{9, 9};
  ASSERT_TRUE(BlobSetData(0, unnamed, put.data(), static_cast<DWORD>(put.size()), FALSE));
  Write("object.bin", Bytes{4, 5, 6, 7});
  ASSERT_EQ("", Compile());
  EXPECT_EQ((Bytes{4, 5, 6, 7}), Data(named));
  EXPECT_EQ(put, Data(unnamed));
  EXPECT_TRUE(BlobGetUserFlag(0, named));
  EXPECT_TRUE(BlobGetUserFlag(0, unnamed));
}

}  // namespace
