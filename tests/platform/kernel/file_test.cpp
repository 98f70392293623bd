/*
 * Covers the Win16-style file calls and the path translation beneath them. The File tests open,
 * read, write and seek through HFILE handles, including ones backed by memory, and check the name,
 * error code and date stamp that OpenFile leaves in its OFSTRUCT. The DosPath tests turn drive
 * letters, backslashes and wrong case into native paths, with TARN_DRIVE_ variables naming the
 * folder behind a drive. ScratchDir supplies the folder for tests that need real files.
 */
#include "platform/kernel/bytes.h"
#include "platform/kernel/dos_path.h"
#include "platform/kernel/file.h"

#include "tests/platform/kernel/scratch_dir.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstring>
#include <string>

using tarn_test::ScratchDir;

TEST(File, ShortReadAtTheEndIsSeenAsShort) {
  ScratchDir dir;
  dir.write("ten.bin", "0123456789");
  HFILE h = _lopen((dir / "ten.bin").c_str(), OF_READ);
  ASSERT_NE(h, HFILE_ERROR);
  char buf[100];
  EXPECT_EQ(_lread(h, buf, 4), 4u);
  EXPECT_EQ(_lread(h, buf, sizeof buf), 6u);  // only six were left
  EXPECT_EQ(std::string(buf, 6), "456789");
  EXPECT_EQ(_lread(h, buf, sizeof buf), 0u);
  // Three back from the end of ten bytes is position 7, which leaves three to read.
  EXPECT_EQ(_llseek(h, -3, FILE_END), 7);
  EXPECT_EQ(_lread(h, buf, sizeof buf), 3u);
  EXPECT_EQ(_lclose(h), 0);
  // _lread returns an unsigned count, so the signed HFILE_ERROR has to be cast to UINT before the
  // two can be compared. The same holds for _lwrite.
  EXPECT_EQ(_lread(h, buf, 1), static_cast<UINT>(HFILE_ERROR));  // closed handle
  EXPECT_EQ(_lclose(h), HFILE_ERROR);
}

TEST(File, ShortWriteWhenTheFileCannotGrowIsSeenAsShort) {
  ScratchDir dir;
  HFILE h = _lcreat((dir / "limited.bin").c_str(), 0);
  ASSERT_NE(h, HFILE_ERROR);
  // A file size limit stands in for a full disk.
  struct rlimit old;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  // Going over the limit raises SIGXFSZ, which by default ends the process. Once it is ignored,
  // the write fails with an error instead.
  auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit lim = old;
  // Only the soft limit is lowered. An ordinary process may raise that again up to the hard limit,
  // which the restore below depends on.
  lim.rlim_cur = 100;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &lim), 0);
  char data[150];
  std::memset(data, 'x', sizeof data);
  // Of 150 bytes the first 100 fit, so the count is short but not an error. The second write
  // starts at the limit, can store nothing and fails.
  UINT first = _lwrite(h, data, sizeof data);
  UINT second = _lwrite(h, data, 10);
  // The limit applies to the whole process, so it is lifted before the checks, whose failure
  // messages may themselves go to a file.
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, old_handler);
  EXPECT_EQ(first, 100u);
  EXPECT_EQ(second, static_cast<UINT>(HFILE_ERROR));
  _lclose(h);
}

TEST(File, WriteOfZeroBytesCutsTheFile) {
  ScratchDir dir;
  HFILE h = _lcreat((dir / "cut.bin").c_str(), 0);
  ASSERT_EQ(_lwrite(h, "abcdef", 6), 6u);
  ASSERT_EQ(_llseek(h, 2, FILE_BEGIN), 2);
  // A write of no bytes sets the file's length to the current position, here 2, so callers must
  // not pass an empty buffer expecting nothing to happen.
  EXPECT_EQ(_lwrite(h, "", 0), 0u);
  _lclose(h);
  EXPECT_EQ(dir.read("cut.bin"), "ab");
}

TEST(File, OpenFileModes) {
  ScratchDir dir;
  OFSTRUCT of;
  std::string path = dir / "data.txt";

  EXPECT_EQ(OpenFile(path.c_str(), &of, OF_EXIST), HFILE_ERROR);
  EXPECT_EQ(of.nErrCode, DOSERR_FILE_NOT_FOUND);
  EXPECT_EQ(OpenFile(path.c_str(), &of, OF_READ), HFILE_ERROR);

  HFILE h = OpenFile(path.c_str(), &of, OF_CREATE | OF_WRITE | OF_SHARE_DENY_WRITE);
  ASSERT_GT(h, 0);
  EXPECT_EQ(of.cBytes, sizeof(OFSTRUCT));
  EXPECT_STREQ(of.szPathName, path.c_str());
  EXPECT_EQ(_lwrite(h, "hello", 5), 5u);
  char c;
  EXPECT_EQ(_lread(h, &c, 1), static_cast<UINT>(HFILE_ERROR));  // opened for writing only
  _lclose(h);

  EXPECT_GE(OpenFile(path.c_str(), &of, OF_EXIST), 0);

  OFSTRUCT parsed;
  // The name is worked out from the text alone: sub/.. cancels out and the current folder goes in
  // front, whether or not the file exists.
  EXPECT_EQ(OpenFile("sub/../data.txt", &parsed, OF_PARSE), 0);  // no open, full name only
  std::string expect_parse = std::filesystem::current_path().string() + "/data.txt";
  EXPECT_STREQ(parsed.szPathName, expect_parse.c_str());

  // OF_REOPEN takes the name from the record, not the argument.
  h = OpenFile("ignored", &of, OF_REOPEN | OF_READWRITE);
  ASSERT_GT(h, 0);
  char buf[8] = {0};
  EXPECT_EQ(_lread(h, buf, 8), 5u);
  EXPECT_STREQ(buf, "hello");
  _lclose(h);

  // OF_VERIFY with OF_REOPEN: the file's date and time must not have moved.
  h = OpenFile(nullptr, &of, OF_REOPEN | OF_VERIFY);
  ASSERT_GT(h, 0);
  _lclose(h);
  // The first reserved bytes hold the recorded date, so flipping one bit makes the record disagree
  // with the file, and OF_VERIFY must refuse to open it.
  of.reserved[0] ^= 1;
  EXPECT_EQ(OpenFile(nullptr, &of, OF_REOPEN | OF_VERIFY), HFILE_ERROR);

  EXPECT_EQ(OpenFile(path.c_str(), &of, OF_DELETE), 1);
  EXPECT_EQ(OpenFile(path.c_str(), &of, OF_EXIST), HFILE_ERROR);
  EXPECT_EQ(OpenFile(path.c_str(), &of, OF_DELETE), HFILE_ERROR);
}

TEST(File, FullNameTooLongForTheRecordIsRefused) {
  ScratchDir dir;
  // The folder name alone has 120 characters; with the scratch path before it and /f.txt after it,
  // the full name no longer fits szPathName.
  std::string deep = dir / std::string(120, 'd');
  std::filesystem::create_directories(deep);
  OFSTRUCT of;
  EXPECT_EQ(OpenFile((deep + "/f.txt").c_str(), &of, OF_CREATE | OF_WRITE), HFILE_ERROR);
  EXPECT_EQ(of.nErrCode, DOSERR_PATH_NOT_FOUND);
  // The _l functions keep no record and take it.
  HFILE h = _lcreat((deep + "/f.txt").c_str(), 0);
  EXPECT_NE(h, HFILE_ERROR);
  _lclose(h);
}

TEST(File, MemoryFileReadsAndSeeksWithinItsBytes) {
  static const char kData[] = "resource";
  // The length 8 leaves out the string's terminator, so reading from position 3 gives five bytes.
  HFILE h = tarn::OpenMemoryFile(kData, 8);
  ASSERT_GT(h, 0);
  // No system file stands behind the handle, so code that needs a descriptor must be ready for -1.
  EXPECT_EQ(tarn::NativeFd(h), -1);
  char buf[16];
  EXPECT_EQ(_llseek(h, 3, FILE_BEGIN), 3);
  EXPECT_EQ(_lread(h, buf, 16), 5u);
  EXPECT_EQ(std::string(buf, 5), "ource");
  EXPECT_EQ(_lwrite(h, "x", 1), static_cast<UINT>(HFILE_ERROR));
  EXPECT_EQ(_llseek(h, -1, FILE_BEGIN), HFILE_ERROR);
  _lclose(h);
}

TEST(File, TempFileNamesFollowThePrefixRule) {
  ScratchDir dir;
  char name[144];
  int n = GetTempFileName(0, "TQTX", 0, name);
  ASSERT_NE(n, 0);
  char expect[64];
  // Only the first three letters of the prefix are used, so TQTX becomes TQT, followed by the
  // number as four hex digits.
  std::snprintf(expect, sizeof expect, "/~TQT%04X.TMP", n);
  EXPECT_EQ(std::string(name), dir / "tmp" + expect);
  EXPECT_TRUE(std::filesystem::exists(name));  // chosen number: the file is made

  int m = GetTempFileName(TF_FORCEDRIVE | 'C', "TQP", 0, name);
  EXPECT_NE(m, n);  // the first file holds its number

  // A shorter prefix is not padded, and a number given by the caller comes back unchanged.
  EXPECT_EQ(GetTempFileName(0, "AB", 0x1234, name), 0x1234);
  EXPECT_EQ(std::string(name), dir / "tmp/~AB1234.TMP");
  EXPECT_FALSE(std::filesystem::exists(name));  // given number: nothing made
}

TEST(DosPath, DriveLettersAndBackslashes) {
  ::unsetenv("TARN_DRIVE_C");
  ::setenv("TARN_DRIVE_D", "/srv/data/", 1);
  // With no variable set, C: stands for the root folder. D: stands for the folder in its variable,
  // whose trailing slash must not be doubled. Q: has no folder, so the translation fails.
  struct Case {
    const char* in;
    bool ok;
    const char* out;
  } cases[] = {
      {"C:\\WINDOWS\\WIN.INI", true, "/WINDOWS/WIN.INI"},
      {"c:/tmp", true, "/tmp"},
      {"D:\\APPS\\x.app", true, "/srv/data/APPS/x.app"},
      {"sub\\file.txt", true, "sub/file.txt"},
      {"/native/path", true, "/native/path"},
      {"Q:\\nothing", false, ""},
  };
  for (const Case& c : cases) {
    std::string out;
    EXPECT_EQ(tarn::NativePath(c.in, out), c.ok) << c.in;
    if (c.ok) {
      EXPECT_EQ(out, c.out) << c.in;
    }
  }
  ::unsetenv("TARN_DRIVE_D");
}

TEST(DosPath, SeparatorsAndDotsResolveToOneStableSpelling) {
  ::unsetenv("TARN_DRIVE_C");
  ::setenv("TARN_DRIVE_D", "/srv//data/", 1);
  std::string cwd = std::filesystem::current_path().string();
  // A .. can't climb above its starting point, which is / for plain paths and the mapped folder
  // for a drive. D:/a/../../.. therefore drops a and then stays at /srv/data. D:x has no slash
  // after the colon but is still taken from the drive's folder.
  struct Case {
    const char* in;
    std::string out;
  } cases[] = {
      {"/", "/"},
      {"//", "/"},
      {"//\\", "/"},
      {"\\/", "/"},
      {"///x", "/x"},
      {"/a//b/", "/a/b"},
      {"\\a\\\\b\\", "/a/b"},
      {"/a/\\/b\\/", "/a/b"},
      {"/a/./b/../c/.", "/a/c"},
      {"/..", "/"},
      {"/../../a/..", "/"},
      {"\\..\\a", "/a"},
      {"C:", "/"},
      {"C:\\", "/"},
      {"C:\\\\a//b", "/a/b"},
      {"c:/..\\a", "/a"},
      {"D:", "/srv/data"},
      {"D:\\..\\x", "/srv/data/x"},
      {"D:/a/../../..", "/srv/data"},
      {"D:x\\", "/srv/data/x"},
      {"a//b\\", cwd + "/a/b"},
      {".", cwd},
  };
  for (const Case& c : cases) {
    // The second pass feeds the result back in. It has to come out unchanged, so that a stored
    // path can be resolved again without drifting.
    std::string once, twice;
    ASSERT_TRUE(tarn::ResolvePath(c.in, once)) << c.in;
    EXPECT_EQ(once, c.out) << c.in;
    ASSERT_TRUE(tarn::ResolvePath(once.c_str(), twice)) << c.in;
    EXPECT_EQ(twice, once) << c.in << ": resolving again";
  }
  std::string out;
  EXPECT_FALSE(tarn::ResolvePath("", out));
  ::unsetenv("TARN_DRIVE_D");
}

TEST(DosPath, CaseInsensitiveFallbackPerComponent) {
  ScratchDir dir;
  dir.write("Apps/Sample/Orders.APP", "x");
  std::string out;
  // Each component is matched on its own, so the wrong case in all three still leads to the
  // spelling on disk.
  ASSERT_TRUE(tarn::ResolvePath((dir.path() + "\\APPS\\sample\\orders.app").c_str(), out));
  EXPECT_EQ(out, dir / "Apps/Sample/Orders.APP");
  // A missing last component keeps its spelling under the matched folders.
  ASSERT_TRUE(tarn::ResolvePath((dir / "apps/SAMPLE/New.app").c_str(), out));
  EXPECT_EQ(out, dir / "Apps/Sample/New.app");

  // The file functions take the fallback too.
  HFILE h = _lopen((dir / "APPS/SAMPLE/ORDERS.APP").c_str(), OF_READ);
  EXPECT_NE(h, HFILE_ERROR);
  _lclose(h);
  // Creating a name that exists under another case writes that file.
  h = _lcreat((dir / "apps/sample/ORDERS.app").c_str(), 0);
  _lwrite(h, "new", 3);
  _lclose(h);
  EXPECT_EQ(dir.read("Apps/Sample/Orders.APP"), "new");

  // An exact name wins over a case-insensitive one.
  dir.write("apps/x", "y");
  // Now apps and Apps exist side by side; if the search ignored case from the start, it could
  // settle on the wrong folder.
  ASSERT_TRUE(tarn::ResolvePath((dir / "apps/x").c_str(), out));
  EXPECT_EQ(out, dir / "apps/x");
}

TEST(File, DosDateAndTimeOfAnOpenFile) {
  ScratchDir dir;
  HFILE h = _lcreat((dir / "stamp.app").c_str(), 0);
  ASSERT_NE(h, HFILE_ERROR);
  // 1994-03-17 13:45:58
  WORD date = static_cast<WORD>(((1994 - 1980) << 9) | (3 << 5) | 17);
  // DOS time keeps seconds in steps of two: 58 is stored as 29. An odd second would not survive
  // the round trip, so the test uses an even one.
  WORD time = static_cast<WORD>((13 << 11) | (45 << 5) | (58 / 2));
  ASSERT_TRUE(tarn::SetFileDosDateTime(h, date, time));
  WORD d = 0, t = 0;
  ASSERT_TRUE(tarn::GetFileDosDateTime(h, d, t));
  EXPECT_EQ(d, date);
  EXPECT_EQ(t, time);
  EXPECT_FALSE(tarn::SetFileDosDateTime(h, static_cast<WORD>((14 << 9) | (13 << 5) | 1), 0));  // month 13
  _lclose(h);
  // OpenFile records the same stamp.
  OFSTRUCT of;
  h = OpenFile((dir / "stamp.app").c_str(), &of, OF_READ);
  // The record keeps the date in its first two reserved bytes and the time in the next two.
  EXPECT_EQ(tarn::get16(of.reserved), date);
  EXPECT_EQ(tarn::get16(of.reserved + 2), time);
  _lclose(h);

  static const char kData[] = "x";
  HFILE mem = tarn::OpenMemoryFile(kData, 1);
  EXPECT_FALSE(tarn::GetFileDosDateTime(mem, d, t));
  _lclose(mem);
}

TEST(File, ErrorCodesTellAMissingFileFromAMissingFolder) {
  ScratchDir dir;
  OFSTRUCT of;
  EXPECT_EQ(OpenFile((dir / "none.txt").c_str(), &of, OF_READ), HFILE_ERROR);
  EXPECT_EQ(of.nErrCode, DOSERR_FILE_NOT_FOUND);
  // OF_CREATE makes the file but not its folder, so the missing folder is reported as such.
  EXPECT_EQ(OpenFile((dir / "nodir/none.txt").c_str(), &of, OF_CREATE | OF_WRITE), HFILE_ERROR);
  EXPECT_EQ(of.nErrCode, DOSERR_PATH_NOT_FOUND);
  EXPECT_EQ(OpenFile(dir.path().c_str(), &of, OF_EXIST), HFILE_ERROR);  // a folder is no file
  EXPECT_EQ(OpenFile("Q:\\x.txt", &of, OF_READ), HFILE_ERROR);
  EXPECT_EQ(of.nErrCode, DOSERR_INVALID_DRIVE);
}

TEST(File, HandlesStayValidOverManyOpens) {
  ScratchDir dir;
  dir.write("f", "x");
  std::string path = dir / "f";
  // More opens than there are positive 16-bit numbers: freed numbers come
  // back once the others were used.
  for (int i = 0; i < 40000; ++i) {
    HFILE h = _lopen(path.c_str(), OF_READ);
    // A 16-bit handle number above 32767 would read as negative, and 40000 opens go past that, so
    // the check fails if closed numbers are not used again.
    ASSERT_GT(h, 0) << "open " << i;
    ASSERT_EQ(_lclose(h), 0);
  }
}
