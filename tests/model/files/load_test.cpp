/*
 * Opens application files through the loader and checks what it accepts, what it refuses and what
 * state is left behind. Several tests save a small outline, change a few of its bytes, write the
 * file again and open it. A refused open returns 0 and shows a message box, whose text is compared
 * with the string-table entry expected. The open outlines and appFileSwitches are shared state, so
 * tests free outlines and reset switches where a later open depends on it.
 */
#include <cstdlib>
#include <gtest/gtest.h>

#include <cstring>

#include "model/files/text_form.h"

#include <cstring>
#include <string>

#include "model/files/app_save.h"
#include "platform/kernel/module.h"
#include "platform/kernel/resource.h"
#include "model/string_handles.h"
#include "tests/model/files/file_fixture.h"

using namespace filetest;

namespace {

class LoadTest : public FileTest {
 protected:
  // A saved file of a small outline; its bytes.
  Bytes Saved(const std::string& path, int children = 20) {
    // Saves in binary form, which the byte offsets used by the tests rely on, and frees the
    // outline so that a later open has to build it from the file.
    WORD index = Build(children, 2000);
    EXPECT_TRUE(OutlSaveToFile(index, path.c_str(), TRUE, FALSE));
    OutlFreeAll();
    return ReadAll(path);
  }
  std::string Message() const { return modeltest::BoxCount() ? modeltest::LastBox().text : ""; }
};

// The message box text of a string-table entry, as the error box shows it.
std::string Id(int id) {
  // LoadString returns 0 for a missing entry; id 2028 would then read "Error ID 2028!".
  char text[256] = "";
  if (LoadString(tarn::ProgramInstance(), static_cast<UINT>(id), text, sizeof text) > 0) return text;
  return "Error ID " + std::to_string(id) + "!";
}

TEST_F(LoadTest, DamagedHeadersAreRefusedWithoutTouchingTheOpenOutlines) {
  std::string path = Path("good.app");
  Bytes good = Saved(path);
  // Offsets below H lie in the file header, such as the version at 4 and the block size at 6.
  // Block fields are at H plus their offset, descriptor fields at H + d plus theirs.
  const int H = 16;  // the header block follows the file header
  WORD firstDesc = ohdr::FirstDescriptor;
  struct Case {
    const char* what;
    void (*spoil)(Bytes&, WORD);
    std::string message;
  } cases[] = {
      {"header block size below the least", [](Bytes& b, WORD) { tarn::put16(b.data() + 6, 100); }, Id(2028)},
      {"header block size beyond the file", [](Bytes& b, WORD) { tarn::put16(b.data() + 6, 0xFFF0); }, Id(2028)},
      {"size word disagrees", [](Bytes& b, WORD) { tarn::put16(b.data() + H + ohdr::HeaderSize, 9000); }, Id(2028)},
      {"descriptor table past the block",
       [](Bytes& b, WORD) { tarn::put16(b.data() + H + ohdr::DescriptorEnd, 0xFF00); }, Id(2028)},
      {"descriptor table end off the grid",
       [](Bytes& b, WORD) { tarn::put16(b.data() + H + ohdr::DescriptorEnd, ohdr::FirstDescriptor + 7); }, Id(2028)},
      {"segment size beyond a segment",
       [](Bytes& b, WORD d) { tarn::put32(b.data() + H + d + heap::segAlloc, 0x7FFFFFFF); }, Id(2028)},
      {"image offset past the end", [](Bytes& b, WORD d) { tarn::put32(b.data() + H + d, 0x00FFFFFF); }, Id(2028)},
      {"unknown compression kind", [](Bytes& b, WORD d) { b[H + d + heap::segFlags] |= 0x06; }, Id(2028)},
      {"blob store names no descriptor", [](Bytes& b, WORD) { tarn::put16(b.data() + H + ohdr::BlobStore, 401); },
       Id(2028)},
      {"root in no segment", [](Bytes& b, WORD) { tarn::put32(b.data() + H + ohdr::hItemTop, 0x7000000A); },
       Id(2028)},
      {"cut inside the header block", [](Bytes& b, WORD) { b.resize(200); }, Id(2028)},
      {"cut inside the file header", [](Bytes& b, WORD) { b.resize(10); }, Id(2028)},
      {"newer version", [](Bytes& b, WORD) { tarn::put16(b.data() + 4, 423); }, Id(2030)},
      {"run-only", [](Bytes& b, WORD) { std::memcpy(b.data() + 10, "RUNO", 4); }, Id(2034)},
  };
  for (const Case& c : cases) {
    Bytes bad = good;
    Unmark(bad);  // the structure's checks, not the check sums
    c.spoil(bad, firstDesc);
    WriteAll(path, bad);
    // A refused load has to leave exactly this outline open, and current.
    WORD other = OutlCreate(0, TRUE, FALSE);
    modeltest::AnswerBoxes(IDOK);
    EXPECT_EQ(0, Open(path)) << c.what;
    EXPECT_EQ(c.message, Message()) << c.what;
    EXPECT_EQ(other, OutlCurrentIndex()) << c.what;
    // The lambda turns the number of open outlines into an index: one open outline gives
    // kFirstEntry + kEntryBytes, as expected, while an entry leaked by the failed load would give
    // kFirstEntry + 2 * kEntryBytes.
    EXPECT_EQ(ohdr::kFirstEntry + ohdr::kEntryBytes, [] {
      int open = 0;
      for (int k = 0; k < ohdr::kMaxOutlines; ++k) open += OutlIsOpen(ohdr::kFirstEntry + ohdr::kEntryBytes * k);
      return ohdr::kFirstEntry + ohdr::kEntryBytes * open;
    }()) << c.what;
    OutlFreeAll();
  }
}

TEST_F(LoadTest, RunOnlyAndNotEditableFilesOpenOnlyWhereAllowed) {
  std::string path = Path("ro.app");
  Bytes file = Saved(path);
  Unmark(file);
  std::memcpy(file.data() + 10, "RUNO", 4);
  // Replaces the whole flag word, leaving only bit 1 set. The bit does not stop the first two
  // opens; the last one, with both arguments of Open TRUE, is refused with 2041.
  tarn::put16(file.data() + 8, 0x0002);
  WriteAll(path, file);
  EXPECT_GT(Open(path, TRUE), 0);
  EXPECT_TRUE(OutlCurrentHeader()[ohdr::Flags] & ohdr::fLoadedRunOnly);
  OutlFreeAll();
  appFileSwitches.runOnlyAllowed = TRUE;
  EXPECT_GT(Open(path), 0);
  OutlFreeAll();
  modeltest::AnswerBoxes(IDOK);
  EXPECT_EQ(0, Open(path, TRUE, TRUE));
  EXPECT_EQ(Id(2041), Message());
}

TEST_F(LoadTest, AFullOutlineTableRefusesTheFileAndKeepsTheCurrentOutline) {
  std::string path = Path("t.app");
  Saved(path);
  WORD last = 0;
  // Takes all the entries of the table, so the open below fails for want of an entry and not
  // because of the file.
  for (int k = 0; k < ohdr::kMaxOutlines; ++k) last = OutlCreate(0, FALSE, FALSE);
  ASSERT_NE(0, last);
  OutlSetApplicationOutline(last);
  modeltest::AnswerBoxes(IDOK);
  EXPECT_EQ(0, Open(path));
  EXPECT_EQ(Id(2028), Message());
  EXPECT_EQ(last, OutlCurrentIndex());
  EXPECT_NE(nullptr, OutlCurrentHeader());
}

TEST_F(LoadTest, ImagesBehindALoaderStubAreFoundOnlyAtTheirPlaces) {
  std::string path = Path("app.app");
  Bytes image = Saved(path);
  Unmark(image);  // as the executable writer leaves an image
  // The places are 5120, 6656 and 5376. The first two lie a whole number of 512-byte steps from
  // 5120 and the search finds them; 5376 is half a step on and is missed.
  for (LONG at : {5120L, 5120L + 512 * 3, 5120L + 256}) {
    SCOPED_TRACE(at);
    // The stored offsets count from the start of the executable.
    Bytes img = image;
    WORD end = tarn::get16(img.data() + 16 + ohdr::DescriptorEnd);
    // Only descriptors in use are shifted: data stored at offset 1000 of the image lies at 6120
    // once 5120 bytes stand in front of it.
    for (WORD d = ohdr::FirstDescriptor; d < end; d += heap::kDescriptorBytes)
      if (img[16 + d + heap::segFlags] & heap::sfInUse)
        tarn::put32(img.data() + 16 + d, tarn::get32(img.data() + 16 + d) + static_cast<DWORD>(at));
    Bytes exe(static_cast<size_t>(at), 0);
    exe[0] = 'M';
    exe[1] = 'Z';
    exe.insert(exe.end(), img.begin(), img.end());
    std::string exePath = Path("prog.exe");
    WriteAll(exePath, exe);
    appFileSwitches.executeOnly = TRUE;
    modeltest::AnswerBoxes(IDOK);
    LONG r = Open(exePath);
    if (at == 5120 + 256) {
      EXPECT_EQ(0, r);
    } else {
      ASSERT_GT(r, 0);
      EXPECT_EQ(itype::Application, ItemGetType(ItemFirstChild(modeltest::Root())));
    }
    OutlFreeAll();
    // Given the offset on the command line, any place is found.
    appFileSwitches.executeOnly = FALSE;
    appFileSwitches.imageOffset = at;
    EXPECT_GT(Open(exePath), 0);
    // Reset so that the next round's first open has to search for the image.
    appFileSwitches.imageOffset = 0;
    OutlFreeAll();
  }
}

TEST_F(LoadTest, TextFilesGoToTheTextReader) {
  std::string path = Path("text.apt");
  WriteAll(path, Bytes{'.', 'h', 'e', 'a', 'd', ' ', '0', ' ', '+', ' ', 'A'});
  AppFileRecord rec;
  rec.hFile = OpenFile(path.c_str(), &rec.of, OF_READ);
  // A file that is not binary gets a return code of its own, and the handle stays open at position
  // 0, so the text reader can start from the first byte.
  EXPECT_EQ(kAppFileNotBinary, AppFileLoad(0, &rec, FALSE, FALSE));
  EXPECT_EQ(0, _llseek(rec.hFile, 0, FILE_CURRENT));
  _lclose(rec.hFile);
  modeltest::AnswerBoxes(IDOK);
  EXPECT_EQ(0, Open(path));  // text, but no application line first
  EXPECT_EQ("Invalid application file specified.", Message());
}

TEST_F(LoadTest, TheSampleApplicationOpensFromItsTextAndSavesBackTheSameBytes) {
  std::string sample = std::string(std::getenv("TARN_SOURCE_DIR")) + "/samples/sample.apt";
  LONG opened = Open(sample);
  ASSERT_GT(opened, 0);
  EXPECT_EQ(itype::Application, ItemGetType(ItemFirstChild(modeltest::Root())));
  std::string copy = Path("copy.apt");
  ASSERT_TRUE(OutlSaveToFile(static_cast<WORD>(opened), copy.c_str(), FALSE, FALSE));
  EXPECT_TRUE(ReadAll(copy) == ReadAll(sample));
  // And through the binary form and back.
  std::string bin = Path("sample.app");
  ASSERT_TRUE(OutlSaveToFile(static_cast<WORD>(opened), bin.c_str(), TRUE, FALSE));
  // From here on only the binary file can supply the outline, so equal text at the end shows that
  // the binary form kept all that the text form holds.
  OutlFreeAll();
  LONG again = Open(bin);
  ASSERT_GT(again, 0);
  std::string text = Path("again.apt");
  ASSERT_TRUE(OutlSaveToFile(static_cast<WORD>(again), text.c_str(), FALSE, FALSE));
  EXPECT_TRUE(ReadAll(text) == ReadAll(sample));
}

TEST_F(LoadTest, StringSegmentsComeBackAttachedOnlyWithCompiledCode) {
  HstrFreeSegments();
  HSTRING c = HstrCreate(6);
  ASSERT_TRUE(HstrAssign(c, "hello", 6));
  WORD index = Build(5, 0);
  ASSERT_TRUE(HstrAttachSegments());
  std::string path = Path("c.app");
  for (bool compiled : {true, false}) {
    SCOPED_TRACE(compiled);
    OutlMakeCurrent(index);
    // This header word decides the outcome: nonzero gives a file that loads as compiled with its
    // strings attached, zero gives one that loads with neither. The file header's bit 0, checked
    // below, is set both times and so does not tell them apart.
    tarn::put16(OutlCurrentHeader() + ohdr::SymbolBuckets + 10, compiled ? 1 : 0);
    HFILE f = _lcreat(path.c_str(), 0);
    ASSERT_TRUE(AppFileSaveRunOnly(f));
    EXPECT_EQ(1, ReadAll(path)[8] & 1);
    OutlMakeCurrent(0);
    LONG r = Open(path);
    ASSERT_GT(r, 0);
    BYTE flags = OutlCurrentHeader()[ohdr::Flags];
    EXPECT_EQ(compiled, (flags & ohdr::fStringsAttached) != 0);
    EXPECT_EQ(compiled, (flags & ohdr::fCompiled) != 0);
    if (compiled) {
      DWORD len = 0;
      EXPECT_STREQ("hello", HstrLock(c, &len));
      HstrUnlock(c);
      EXPECT_EQ(-1, HSGetRef(c));
    }
    // Frees just the loaded outline; the one at index is needed again for the second round.
    OutlFree(OutlCurrentHeaderHandle());
  }
}

}  // namespace

// The version comes from the outline version line: "3.1" gives 3100, and text without that line
// gives 0.
TEST_F(LoadTest, TextVersionProbe) {
  struct Case {
    const char* text;
    WORD version;
  } cases[] = {
      {".head 0 +  Application Description: x\r\n.head 1 -  Outline Version - 4.0.22\r\n", appfile::kVersion},
      {".head 0 +  Application Description: x\r\n.head 1 -  Outline Version - 3.1\r\n", 3100},
      {".head 0 +  Application Description: x\r\n", 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.version, AppFileTextVersionProbe(reinterpret_cast<const BYTE*>(c.text), std::strlen(c.text)))
        << c.text;
}
