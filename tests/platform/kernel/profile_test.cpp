/*
 * Checks reading and writing of INI files by running the profile calls on real files in a scratch
 * directory. A test makes its ScratchDir first, because bare names such as test.ini must reach the
 * files that dir.write puts there; it then looks at the return value, the buffer or the bytes of
 * the file. Reads of plain values go through Get, while tests of buffer limits call the API
 * directly to choose the size. Write tests compare whole file texts, so a changed comment, blank
 * line or line end fails them.
 */
#include "platform/kernel/profile.h"

#include "tests/platform/kernel/scratch_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <cstring>
#include <string>

using tarn_test::ScratchDir;

namespace {
// Builds the string from the returned length instead of stopping at the first zero, so lists of
// names keep the zeros between their entries.
std::string Get(const char* section, const char* key, const char* def = "", const char* file = "test.ini") {
  char buf[256];
  int n = GetPrivateProfileString(section, key, def, buf, sizeof buf, file);
  return std::string(buf, n);
}
}  // namespace

TEST(Profile, ReadsCaseInsensitivelyWithDefaultsAndQuotes) {
  ScratchDir dir;
  dir.write("test.ini",
            "; a comment\r\n[Tarnwick]\r\nNewApp = 1 \r\nAppExtension=\"app\"\r\nEmpty=\r\n"
            "junk line\r\n[Other]\r\nNewApp=2\r\n[tarnwick]\r\nLate=3\r\n");
  EXPECT_EQ(Get("TARNWICK", "newapp"), "1");
  EXPECT_EQ(Get("tarnwick", "AppExtension"), "app");
  // A key with nothing after the equals sign has an empty value; the default stands in for a
  // missing key, section or file.
  EXPECT_EQ(Get("Tarnwick", "Empty", "dflt"), "");
  EXPECT_EQ(Get("Tarnwick", "Missing", "dflt  "), "dflt");  // the default loses trailing blanks
  EXPECT_EQ(Get("Tarnwick", "Late", "-"), "-");  // only the first section of a name counts
  EXPECT_EQ(Get("Nowhere", "NewApp", "d"), "d");
  EXPECT_EQ(Get("Other", "NewApp", "", "missing.ini"), "");

  EXPECT_EQ(GetPrivateProfileInt("Other", "NewApp", 7, "test.ini"), 2);
  EXPECT_EQ(GetPrivateProfileInt("Other", "Nope", 7, "test.ini"), 7);
  dir.write("num.ini", "[n]\na=12abc\nb=abc\nc=-5\nd=70000\n");
  // Digits are read up to the first other character, so 12abc gives 12 and abc gives 0. The
  // default 9 is not used, because the key exists.
  EXPECT_EQ(GetPrivateProfileInt("n", "a", 9, "num.ini"), 12);
  EXPECT_EQ(GetPrivateProfileInt("n", "b", 9, "num.ini"), 0);
  // The cast reads the low 16 bits as signed, so -5 and 65531 both pass. The next case shows the
  // cut to 16 bits: 70000 - 65536 = 4464.
  EXPECT_EQ(static_cast<int16_t>(GetPrivateProfileInt("n", "c", 9, "num.ini")), -5);
  EXPECT_EQ(GetPrivateProfileInt("n", "d", 9, "num.ini"), 70000 & 0xFFFF);
}

// A profile longer than one read: its last lines, and a line that spans two
// reads, are read whole.
TEST(Profile, ReadsALongFileToItsEnd) {
  ScratchDir dir;
  std::string text = "[Big]\r\n";
  for (int i = 0; text.size() < 4090; ++i) text += "Key" + std::to_string(i) + "=" + std::string(20, 'x') + "\r\n";
  text += "Across=" + std::string(40, 'y') + "\r\n";
  for (int i = 0; text.size() < 20000; ++i) text += "More" + std::to_string(i) + "=1\r\n";
  // No line end follows the last value, so the end of the file has to close it.
  text += "[End]\r\nLast=here";
  dir.write("test.ini", text);
  EXPECT_EQ(Get("Big", "Across"), std::string(40, 'y'));
  EXPECT_EQ(Get("End", "Last"), "here");
}

TEST(Profile, ListsSectionsAndKeysWithDoubleZeroAndCutsAtTheBuffer) {
  ScratchDir dir;
  dir.write("test.ini", "[One]\na=1\nbb=2\n[Two]\n[Three]\n");
  // Names of 3, 3 and 5 characters with a zero after each make 14; the second closing zero is not
  // counted.
  EXPECT_EQ(Get(nullptr, nullptr), std::string("One\0Two\0Three\0", 14));
  EXPECT_EQ(Get("one", nullptr), std::string("a\0bb\0", 5));
  char empty[4] = {'#', '#', '#', '#'};
  EXPECT_EQ(GetPrivateProfileString("Nowhere", nullptr, "", empty, 4, "test.ini"), 0);
  EXPECT_EQ(std::string(empty, 2), std::string("\0\0", 2));
  char buf[8];
  std::memset(buf, '#', sizeof buf);
  // A cut list returns the size less 2: six bytes hold One, its zero and Tw, and two are kept for
  // the double zero. A cut value gives up one byte for its zero.
  EXPECT_EQ(GetPrivateProfileString(nullptr, nullptr, "", buf, 8, "test.ini"), 6);
  EXPECT_EQ(std::string(buf, 8), std::string("One\0Tw\0\0", 8));
  // A cut value.
  EXPECT_EQ(GetPrivateProfileString("One", "bb", "", buf, 1, "test.ini"), 0);
  dir.write("long.ini", "[s]\nk=0123456789\n");
  EXPECT_EQ(GetPrivateProfileString("s", "k", "", buf, 5, "long.ini"), 4);
  EXPECT_STREQ(buf, "0123");
}

TEST(Profile, WritesKeepCommentsUnknownLinesAndLineEnds) {
  ScratchDir dir;
  dir.write("test.ini", "; top\r\n[Tarnwick]\r\nNewApp=1\r\n; about grid\r\nGrid=4\r\nodd line\r\n\r\n[Other]\r\nx=1\r\n");
  EXPECT_TRUE(WritePrivateProfileString("tarnwick", "GRID", "8", "test.ini"));  // replace, keeps spelling
  EXPECT_TRUE(WritePrivateProfileString("Tarnwick", "Toolbar", "1", "test.ini"));  // append after last key
  EXPECT_TRUE(WritePrivateProfileString("other", "x", nullptr, "test.ini"));   // delete a key
  EXPECT_TRUE(WritePrivateProfileString("New", "k", "v", "test.ini"));         // new section
  // Toolbar stands after Grid, the last key, and before the odd line. Added lines take the file's
  // CRLF, and a blank line sets off the new section.
  EXPECT_EQ(dir.read("test.ini"),
            "; top\r\n[Tarnwick]\r\nNewApp=1\r\n; about grid\r\nGrid=8\r\nToolbar=1\r\nodd line\r\n\r\n"
            "[Other]\r\n\r\n[New]\r\nk=v\r\n");
  EXPECT_TRUE(WritePrivateProfileString("Tarnwick", nullptr, nullptr, "test.ini"));  // delete a section
  EXPECT_EQ(dir.read("test.ini"), "; top\r\nodd line\r\n\r\n[Other]\r\n\r\n[New]\r\nk=v\r\n");
}

TEST(Profile, WinIniLivesInTheWindowsDirectoryAndIsCreated) {
  ScratchDir dir;
  std::string sub = dir / "win";
  ::setenv("TARN_WINDIR", sub.c_str(), 1);
  // Nothing in this test makes the folder or the file beforehand. The new file gets plain LF ends.
  EXPECT_TRUE(WriteProfileString("Tarnwick", "NewApp", "1"));
  EXPECT_EQ(dir.read("win/WIN.INI"), "[Tarnwick]\nNewApp=1\n");
  char buf[16];
  EXPECT_EQ(GetProfileString("TARNWICK", "NEWAPP", "", buf, sizeof buf), 1);
  EXPECT_EQ(GetProfileInt("Tarnwick", "NewApp", 0), 1);
  // A name with a folder is a path of its own.
  EXPECT_TRUE(WritePrivateProfileString("s", "k", "v", (dir / "elsewhere.ini").c_str()));
  EXPECT_EQ(dir.read("elsewhere.ini"), "[s]\nk=v\n");
}

TEST(Profile, ValuesThatWouldBreakTheFileAreRefused) {
  ScratchDir dir;
  dir.write("test.ini", "[s]\nk=v\n");
  // Written as it is, the value would spill into lines of its own, and [Evil] would read back as a
  // section header.
  EXPECT_FALSE(WritePrivateProfileString("s", "k", "x\r\n[Evil]\r\ny=1", "test.ini"));
  EXPECT_FALSE(WritePrivateProfileString("s", "a=b", "1", "test.ini"));
  EXPECT_FALSE(WritePrivateProfileString("s]x", "k", "1", "test.ini"));
  EXPECT_FALSE(WritePrivateProfileString("s", ";k", "1", "test.ini"));  // would be a comment
  EXPECT_FALSE(WritePrivateProfileString("s", "[k]", "1", "test.ini"));
  EXPECT_EQ(dir.read("test.ini"), "[s]\nk=v\n");
}

TEST(Profile, CrashBetweenWriteAndRenameLeavesTheOldFileWhole) {
  ScratchDir dir;
  ASSERT_TRUE(WritePrivateProfileString("s", "k", "old", "test.ini"));
  std::string seen_tmp;
  tarn::SetProfileBeforeRenameHook([&](const std::string& tmp) {
    seen_tmp = tmp;
    return false;  // the process dies here
  });
  EXPECT_FALSE(WritePrivateProfileString("s", "k", "new", "test.ini"));
  // The hook holds a reference to seen_tmp and would stop the later write too, so it is cleared
  // before going on.
  tarn::SetProfileBeforeRenameHook(nullptr);

  EXPECT_EQ(dir.read("test.ini"), "[s]\nk=old\n");
  EXPECT_EQ(Get("s", "k"), "old");
  // The new text was complete in the temporary file, in the same folder.
  ASSERT_FALSE(seen_tmp.empty());
  // A rename replaces its target in one step just within one file system, hence the same folder.
  EXPECT_EQ(std::filesystem::path(seen_tmp).parent_path(), dir.path());
  std::ifstream in(seen_tmp);
  std::string tmp_text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(tmp_text, "[s]\nk=new\n");

  // The next write goes through and replaces the file.
  EXPECT_TRUE(WritePrivateProfileString("s", "k", "new", "test.ini"));
  EXPECT_EQ(Get("s", "k"), "new");
}

TEST(Profile, RewriteKeepsTheFileModeAndASymlink) {
  ScratchDir dir;
  dir.write("real.ini", "[s]\nk=1\n");
  std::filesystem::permissions(dir / "real.ini", std::filesystem::perms(0640));
  // Renaming a new file onto link.ini would replace the link itself, so the write has to go to the
  // file behind it. The new file must also be given the old mode, here 0640.
  std::filesystem::create_symlink(dir / "real.ini", dir / "link.ini");
  EXPECT_TRUE(WritePrivateProfileString("s", "k", "2", "link.ini"));
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.ini"));
  EXPECT_EQ(dir.read("real.ini"), "[s]\nk=2\n");
  EXPECT_EQ(std::filesystem::status(dir / "real.ini").permissions(), std::filesystem::perms(0640));
}
