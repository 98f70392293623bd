/*
 * Writes the current outline as an image, alone or behind a program stub with an optional icon
 * area, and checks the result from outside: by its bytes, by opening it again or by running it.
 * The round-trip tests take the expected view before the write, free the outline, open the file
 * and compare. The tests that run the stub put a shell script beside the executable under the name
 * of the run-time edition and read the arguments it logged. Icon input comes from IconFile, whose
 * exact layout the damage cases and the offset checks rely on.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "model/data_records.h"
#include "model/files/exe_icons.h"
#include "model/files/exe_strip.h"
#include "model/files/exe_writer.h"
#include "model/item_attr.h"
#include "model/property_records.h"
#include "platform/kernel/exec.h"
#include "tests/model/files/file_fixture.h"
#include "tests/model/files/image_view.h"

using namespace filetest;

namespace {

// A well-formed icon file of n images of `bytes` bytes each, the image
// bytes numbered so that copies can be told apart.
Bytes IconFile(int n, DWORD bytes = 64) {
  // The 6-byte header and the 16-byte directory entries come first, and the images are appended
  // behind them. IconFile(2) has 38 bytes here and ends at 38 + 2 * 64 = 166.
  Bytes f(6 + 16 * n, 0);
  tarn::put16(f.data() + 2, 1);
  tarn::put16(f.data() + 4, static_cast<WORD>(n));
  for (int i = 0; i < n; ++i) {
    // The entry pointer is taken anew on each pass, as the insert below may move the buffer.
    BYTE* e = f.data() + 6 + 16 * i;
    e[0] = 32;
    e[1] = 32;
    e[2] = 16;
    tarn::put32(e + 8, bytes);
    // The size before the insert is the offset at which this image will start: 38 and then 102 for
    // two images of 64 bytes.
    tarn::put32(e + 12, static_cast<DWORD>(f.size()));
    Bytes img(bytes, static_cast<BYTE>(0x40 + i));
    tarn::put32(img.data(), 40);
    tarn::put16(img.data() + 12, 1);
    // The bit count differs from image to image and stands only here; the directory entry leaves
    // its own at 0. A reader that answers 4 + i must have looked into the image.
    tarn::put16(img.data() + 14, static_cast<WORD>(4 + i));
    f.insert(f.end(), img.begin(), img.end());
  }
  return f;
}

// A missing file gives no lines, the same as an empty one.
std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

class ExeWriterTest : public ImageTest {
 protected:
  // Writes the current outline as an executable (or a run file) at path.
  BOOL Write(const std::string& path, BOOL editable, BOOL withStub, const char* icons = nullptr) {
    HFILE f = _lcreat(path.c_str(), 0);
    EXPECT_NE(HFILE_ERROR, f);
    // Starts at TRUE so that the check below proves the writer cleared it, on a failed write as
    // well.
    BOOL changed = TRUE;
    BOOL ok = AppFileWriteExe(f, editable, withStub, icons, &changed);
    EXPECT_FALSE(changed);
    chmod(path.c_str(), 0755);
    return ok;
  }
  // A stand-in for the run-time edition beside the executable that notes
  // its arguments, one a line, and ends with 7.
  std::string FakeRuntime() {
    // The script creates this log only when it runs, so a missing log shows that it was never
    // started.
    std::string log = Path("argv.txt");
    std::ofstream(Path("TARNRUN41")) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << log
                                     << "'\nexit 7\n";
    chmod(Path("TARNRUN41").c_str(), 0755);
    return log;
  }
  // Size of the stub resource before any padding, or 0 where the test program has no such
  // resource.
  static DWORD StubSize() {
    HRSRC r = FindResource(tarn::ProgramInstance(), MAKEINTRESOURCE(273), MAKEINTRESOURCE(273));
    return r ? SizeofResource(tarn::ProgramInstance(), r) : 0;
  }
};

TEST_F(ExeWriterTest, RunFileIsTheImageAloneWithItsMarkers) {
  for (BOOL editable : {TRUE, FALSE}) {
    SCOPED_TRACE(editable);
    Build(6, 3000);
    // Must be taken while the outline is still loaded. Of the six children, 0 and 3 are Remarks;
    // the expected view leaves them out, while the view of the opened image lists whatever is
    // there, so a Remark that got into the file fails the comparison.
    auto before = ExpectedImageView();
    std::string path = Path("app.run");
    ASSERT_TRUE(Write(path, editable, FALSE));
    Bytes b = ReadAll(path);
    ASSERT_GE(b.size(), 16u);
    EXPECT_EQ(0, std::memcmp(b.data(), "MKDR", 4));
    WORD flags = tarn::get16(b.data() + 8);
    EXPECT_TRUE(flags & appfile::ffWindowList);
    // Only this flag follows editable; the RUNO marker is there in both passes.
    EXPECT_EQ(!editable, (flags & appfile::ffNotEditable) != 0);
    EXPECT_EQ(0, std::memcmp(b.data() + 10, "RUNO", 4));
    // The header block starts behind the 16-byte file header, so its fields are found at 16 plus
    // their offset.
    BYTE hflags = b[16 + ohdr::Flags];
    EXPECT_TRUE(hflags & ohdr::fExeImage);
    EXPECT_TRUE(tarn::get16(b.data() + 16 + ohdr::Flags2) & ohdr::fFromExecutable);
    OutlFreeAll();
    ASSERT_GT(Open(path, TRUE, FALSE), 0);
    EXPECT_EQ(before, ImageView());
    EXPECT_TRUE(OutlCurrentHeader()[ohdr::Flags] & ohdr::fLoadedRunOnly);
    OutlFreeAll();
  }
}

TEST_F(ExeWriterTest, WindowListHoldsTheAutoCreatedTopWindowsInOrder) {
  Build(0, 0);
  HITEM form = modeltest::AppendAfter(app, 0, itype::FormWindow);
  // A statement between the windows shows that other item types do not get into the list.
  HITEM stmt = modeltest::AppendAfter(app, form, itype::SetStmt);
  HITEM table = modeltest::AppendAfter(app, stmt, itype::TableWindow);
  HITEM mdi = modeltest::AppendAfter(app, table, itype::MDIWindow);
  ASSERT_TRUE(form && table && mdi);
  WORD no = 0;
  ASSERT_TRUE(ItemCreatePropertyRecord(table));
  ASSERT_TRUE(ItemSetField(table, itype::AutoCreate, DK_LIST, &no, sizeof no));
  // AutoCreate is on by default.
  std::vector<DWORD> expected{form, mdi};
  ASSERT_EQ(0, ItemGetListValue(table, itype::AutoCreate));
  std::string path = Path("app.run");
  ASSERT_TRUE(Write(path, TRUE, FALSE));
  HFILE f = _lopen(path.c_str(), OF_READ);
  std::vector<DWORD> listed;
  LONG pos = 0;
  // The position starts at 0 and is carried from call to call; item 0 ends the list.
  for (DWORD h; (h = AppFileNextImageItem(f, &pos)) != 0;) listed.push_back(h);
  _lclose(f);
  EXPECT_EQ(expected, listed);
}

// The function answers how many source bytes it left out, so the kept length is the source size
// minus that. For num, merged, text, num the source has 3 + 3 + 6 + 3 = 15 bytes, 9 are left out
// and the two numbers remain.
TEST(ItemDataCopyStripped, DropsTextAndMergedFunctionsAndKeepsABrokenTail) {
  // The word behind the kind is a byte count for text and struct records, but numbers and merged
  // functions end with that word: DK_INT, 5, 0 is a whole record of 3 bytes.
  const Bytes text{DK_TEXT, 3, 0, 'a', 'b', 0};
  const Bytes num{DK_INT, 5, 0};
  const Bytes merged{DK_VIRTFUNMERGED, 7, 0};
  const Bytes broken{DK_STRUCT, 9, 0, 1};  // claims 9 bytes, has 1
  struct Case {
    const char* what;
    std::vector<Bytes> in;
    Bytes kept;
    WORD left;
  };
  const Case cases[] = {
      {"text and number", {text, num}, num, 6},
      {"all kinds", {num, merged, text, num}, Bytes{DK_INT, 5, 0, DK_INT, 5, 0}, 9},
      {"only text", {text}, {}, 6},
      {"broken tail kept", {merged, broken}, broken, 3},
      {"cut inside the length word", {num, Bytes{DK_TEXT, 3}}, Bytes{DK_INT, 5, 0}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes src;
    for (const Bytes& r : c.in) src.insert(src.end(), r.begin(), r.end());
    // The filler and the 8 spare bytes reveal a write past the kept records; the last check looks
    // at the byte right behind them.
    Bytes dst(src.size() + 8, 0xEE);
    WORD left = ItemDataCopyStripped(dst.data(), src.data(), static_cast<WORD>(src.size()));
    EXPECT_EQ(c.left, left);
    EXPECT_EQ(c.kept, Bytes(dst.begin(), dst.begin() + static_cast<long>(src.size() - left)));
    EXPECT_EQ(0xEE, dst[src.size() - left]);
  }
}

TEST_F(ExeWriterTest, StubStartsTheRuntimeOnItsImageWithAnArgumentVector) {
  for (bool withIcons : {false, true}) {
    SCOPED_TRACE(withIcons);
    Build(8, 5000);
    auto before = ExpectedImageView();
    std::string icons = Path("app.ico");
    WriteAll(icons, IconFile(4, 744));
    std::string exe = Path("prog.exe");
    ASSERT_TRUE(Write(exe, FALSE, TRUE, withIcons ? icons.c_str() : nullptr));
    OutlFreeAll();
    std::string log = FakeRuntime();

    int code = -1;
    // The blank, the dollar sign, the semicolon and the star would be split or expanded if a shell
    // handled the arguments on the way.
    ASSERT_EQ(0, tarn::RunProgram({exe, "one", "two words", "$HOME;*"}, code));
    // The script's own exit code has to come back through the stub.
    EXPECT_EQ(7, code);
    auto args = Lines(log);
    // The image offset, the path of the executable and the three arguments given.
    ASSERT_EQ(5u, args.size());
    ASSERT_EQ("-@", args[0].substr(0, 2));
    LONG at = std::stol(args[0].substr(2));
    EXPECT_EQ(0, at % 512);
    // Rounds up to the next multiple of 512: a stub of 1000 bytes would end at 1024. Without icons
    // the image starts right there; with icons their area lies in between.
    DWORD stubEnd = (StubSize() + 511) / 512 * 512;
    if (withIcons)
      EXPECT_GT(at, static_cast<LONG>(stubEnd));
    else
      EXPECT_EQ(static_cast<LONG>(stubEnd), at);
    EXPECT_EQ(std::filesystem::canonical(exe).string(), args[1]);
    EXPECT_EQ((std::vector<std::string>{"one", "two words", "$HOME;*"}),
              std::vector<std::string>(args.begin() + 2, args.end()));

    // The offset the stub passes is where the reader finds the image.
    appFileSwitches.imageOffset = at;
    ASSERT_GT(Open(exe, TRUE, FALSE), 0);
    EXPECT_EQ(before, ImageView());
    OutlFreeAll();
    // The switch is global and would otherwise still be set when the next pass starts.
    appFileSwitches.imageOffset = 0;
  }
}

TEST_F(ExeWriterTest, StubReportsAMissingImageOrRuntime) {
  // The stub alone: no image behind it.
  std::string bare = Path("bare.exe");
  HFILE f = _lcreat(bare.c_str(), 0);
  ASSERT_TRUE(AppExeWriteStub(f, nullptr));
  _lclose(f);
  chmod(bare.c_str(), 0755);
  // With a runtime in place, the exit code 2 and the missing log can only be due to the missing
  // image.
  FakeRuntime();
  int code = -1;
  ASSERT_EQ(0, tarn::RunProgram({bare}, code));
  EXPECT_EQ(2, code);
  EXPECT_FALSE(std::filesystem::exists(Path("argv.txt")));

  // An image, but no run-time edition beside it or in PATH.
  std::filesystem::remove(Path("TARNRUN41"));
  Build(2, 0);
  std::string exe = Path("prog.exe");
  ASSERT_TRUE(Write(exe, TRUE, TRUE));
  // Copied into a string because setenv may invalidate the pointer that getenv gave.
  std::string path = getenv("PATH") ? getenv("PATH") : "";
  setenv("PATH", "/nonexistent", 1);
  setenv("TARN_DISPLAY", "headless", 1);  // a run-time edition found must not wait on a screen
  int rc = tarn::RunProgram({exe}, code);
  unsetenv("TARN_DISPLAY");
  setenv("PATH", path.c_str(), 1);
  // Checked only after the environment is restored, since a failing ASSERT leaves the test at
  // once.
  ASSERT_EQ(0, rc);
  // The environment's folder is looked in last; where the build has made
  // its run-time edition there, that one starts instead.
  if (std::filesystem::exists(std::string(TARN_PROGRAM_DIR) + "/TARNRUN41")) EXPECT_NE(127, code);
  else EXPECT_EQ(127, code);
}

TEST_F(ExeWriterTest, IconAreaListsEachImageOnceInFileOrder) {
  for (int n : {1, 4, 16}) {
    SCOPED_TRACE(n);
    Bytes file = IconFile(n, 100);
    std::vector<IconFileImage> images;
    ASSERT_TRUE(IconFileParse(file.data(), file.size(), &images));
    ASSERT_EQ(static_cast<size_t>(n), images.size());
    Bytes area(8192, 0xEE);
    DWORD len = IconAreaBuild(area.data(), static_cast<DWORD>(area.size()), file.data(), images);
    ASSERT_GT(len, 0u);
    EXPECT_EQ(0u, len % 512);
    EXPECT_EQ(exeicons::kUnitShift, tarn::get16(area.data()));
    // The type table follows the 2-byte shift word. Each type has an 8-byte head and then 12-byte
    // entries, whose offset and length count 16-byte units.
    const BYTE* t = area.data() + 2;
    ASSERT_EQ(exeicons::kRtGroupIcon, tarn::get16(t));
    const BYTE* group = area.data() + 16 * tarn::get16(t + 8);
    // The group has 6 + 14 * n bytes, padded to a whole unit: 62 become 64 for four images.
    EXPECT_EQ(16u * tarn::get16(t + 10), (6u + 14 * n + 15) / 16 * 16);
    EXPECT_EQ(n, tarn::get16(group + 4));
    // Steps over the head and the single entry of the group type, 8 + 12 bytes.
    t += 20;
    ASSERT_EQ(exeicons::kRtIcon, tarn::get16(t));
    ASSERT_EQ(n, tarn::get16(t + 2));
    for (int i = 0; i < n; ++i) {
      const BYTE* e = t + 8 + 12 * i;
      EXPECT_EQ(exeicons::kFirstIconId + i, tarn::get16(e + 6));
      EXPECT_EQ(7u, tarn::get16(e + 2));  // 100 bytes in 16-byte units
      const BYTE* img = area.data() + 16 * tarn::get16(e);
      EXPECT_EQ(0, std::memcmp(img, file.data() + images[i].offset, 100));
      const BYTE* g = group + 6 + 14 * i;
      EXPECT_EQ(32, g[0]);
      EXPECT_EQ(4 + i, tarn::get16(g + 6));
      EXPECT_EQ(100u, tarn::get32(g + 8));
      EXPECT_EQ(i + 1, tarn::get16(g + 12));
    }
    // The table ends with a zero type behind the last icon entry.
    EXPECT_EQ(0, tarn::get16(t + 8 + 12 * n));
    // Too little room is refused, not overrun.
    EXPECT_EQ(0u, IconAreaBuild(area.data(), len - 1, file.data(), images));
  }
}

TEST_F(ExeWriterTest, DamagedIconFilesAreRefused) {
  struct Case {
    const char* what;
    void (*damage)(Bytes&);
  };
  // Most cases spoil the second directory entry, at 6 + 16, so a sound first image must not be
  // enough. Its size is at +8 and its offset at +12, and 5000 lies far behind the 166 bytes of the
  // file.
  const Case cases[] = {
      {"shorter than the header", [](Bytes& b) { b.resize(5); }},
      {"a cursor file", [](Bytes& b) { tarn::put16(b.data() + 2, 2); }},
      {"no images", [](Bytes& b) { tarn::put16(b.data() + 4, 0); }},
      {"17 images", [](Bytes& b) { tarn::put16(b.data() + 4, 17); }},
      {"directory cut short", [](Bytes& b) { b.resize(6 + 16 + 8); }},
      {"image beyond the file", [](Bytes& b) { tarn::put32(b.data() + 6 + 16 + 12, 5000); }},
      {"image size beyond the file", [](Bytes& b) { tarn::put32(b.data() + 6 + 16 + 8, 5000); }},
      {"offset and size wrap around",
       [](Bytes& b) {
         // 0xFFFFFFF0 + 0x40 is 0x30 in 32 bits, which would seem to lie inside the file if the
         // sum were taken without care.
         tarn::put32(b.data() + 6 + 16 + 8, 0x40);
         tarn::put32(b.data() + 6 + 16 + 12, 0xFFFFFFF0);
       }},
      {"image smaller than its header", [](Bytes& b) { tarn::put32(b.data() + 6 + 16 + 8, 12); }},
      {"images too big for the work buffer", [](Bytes& b) { b = IconFile(2, 30000); }},
  };
  Build(2, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes file = IconFile(2);
    c.damage(file);
    std::string icons = Path("bad.ico");
    WriteAll(icons, file);
    modeltest::AnswerBoxes(IDOK);
    EXPECT_FALSE(Write(Path("prog.exe"), TRUE, TRUE, icons.c_str()));
    EXPECT_EQ("Cannot write file - Check for free disk space.", modeltest::BoxCount() ? modeltest::LastBox().text : "");
  }
  EXPECT_FALSE(Write(Path("prog.exe"), TRUE, TRUE, Path("missing.ico").c_str()));
}

TEST_F(ExeWriterTest, WritingToAPathReplacesTheTargetOnlyWhenWhole) {
  Build(3, 0);
  std::string target = Path("prog.exe");
  const Bytes old{'o', 'l', 'd'};
  WriteAll(target, old);
  // Differs from the 0755 expected at the end, so the mode must come from the write and not from
  // the old file.
  chmod(target.c_str(), 0644);
  std::string icons = Path("bad.ico");
  // The header of a cursor file, type 2, which makes the write fail.
  WriteAll(icons, Bytes{0, 0, 2, 0, 1, 0});
  modeltest::AnswerBoxes(IDOK);
  BOOL changed = TRUE;
  EXPECT_FALSE(AppExeWriteToPath(target.c_str(), TRUE, TRUE, icons.c_str(), &changed));
  EXPECT_EQ(old, ReadAll(target));
  // The target and the icon file.
  EXPECT_EQ(2u, Entries().size());  // no temporary file left

  ASSERT_TRUE(AppExeWriteToPath(target.c_str(), TRUE, TRUE, nullptr, &changed));
  EXPECT_FALSE(changed);
  Bytes b = ReadAll(target);
  ASSERT_GT(b.size(), 4u);
  // The literal is split because E is a hex digit and would be taken into the escape.
  EXPECT_EQ(0, std::memcmp(b.data(), "\x7f" "ELF", 4));
  struct stat st;
  ASSERT_EQ(0, stat(target.c_str(), &st));
  EXPECT_EQ(0755u, st.st_mode & 0777);
  EXPECT_EQ(2u, Entries().size());
}

}  // namespace
