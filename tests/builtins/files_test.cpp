/*
 * These tests run the file built-ins against real files in a temporary directory. Files are
 * prepared and inspected with the standard library, so the built-ins are checked against the
 * actual bytes on disk. A stream is a WORD handle that the open call stores, the later calls take,
 * and the close call sets to 0 in the caller's variable. Lines, single characters, blocks,
 * positions, handles, directories, drives, copies and file times are each covered by tests that
 * share only the fixture.
 */
#include "builtins_fixture.h"

#include "builtins/file_dirs.h"
#include "builtins/file_streams.h"
#include "engine/builtin_table.h"
#include "engine/engine.h"
#include "platform/kernel/bytes.h"
#include "string_test_support.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using strtest::At;
using strtest::Bytes;
using strtest::Make;

// LibCallBuiltin finds a function by these numbers alone and takes the argument types from each
// call, so a number and the types written at its calls have to change together.
enum : WORD {
  kTell = 92, kClose = 107, kOpen = 108, kGetChar = 109, kGetStr = 110, kPutChar = 111, kPutStr = 112,
  kRead = 113, kSeek = 114, kWrite = 115, kGetDateTime = 141, kSetDateTime = 142, kOpenExt = 256, kGetC = 301,
  kPutC = 302, kGetDrive = 307, kSetDrive = 308, kGetDir = 309, kSetDir = 310, kCopy = 311, kMakeDir = 312,
  kRemoveDir = 313,
};
// Open modes of the language.
constexpr LONG kRead_ = 0, kWrite_ = 1, kReadWrite = 2, kAppend = 3, kReadAppend = 4, kBinary = 0x10000;

// Each test works in an empty directory of its own and makes it the current one, so plain relative
// names are enough. The process id in the name keeps test processes running side by side apart.
class FilesTest : public BuiltinsTest {
 protected:
  void SetUp() override {
    BuiltinsTest::SetUp();
    // The old directory has to be noted before the move, since TearDown returns to it.
    home_ = fs::current_path();
    dir_ = fs::temp_directory_path() / ("tarn-files-" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    fs::current_path(dir_);
    LibFileResetDrives();
  }
  // Streams are closed and the current directory is left before the tree is deleted, so nothing in
  // it is still in use by the test.
  void TearDown() override {
    LibFileCloseAll();
    fs::current_path(home_);
    fs::remove_all(dir_);
    BuiltinsTest::TearDown();
  }
  // Binary mode keeps the bytes as given. The temporary stream is destroyed at the end of the
  // statement, so the file is complete and closed when this returns.
  static void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
  }
  // A file that cannot be opened reads as an empty string.
  static std::string Read(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // A failed open is recorded as a test failure but does not stop the test, which goes on with the
  // handle 0.
  static WORD Open(const char* name, LONG mode) {
    WORD h = 0;
    EXPECT_TRUE((LibCallBuiltin<BOOL, WORD*, LPCSTR, LONG>(kOpen, &h, name, mode))) << name;
    return h;
  }
  // The handle is passed by value, so the built-in sets only this copy to 0 and the caller keeps
  // the old number. The test of stale handles depends on that.
  static BOOL Close(WORD h) { return LibCallBuiltin<BOOL, WORD*>(kClose, &h); }
  // One line, or "EOF" when the read answers FALSE.
  static std::string Line(WORD h, LONG maximum = 100) {
    HSTRING s = 0;
    BOOL ok = LibCallBuiltin<BOOL, WORD, HSTRING*, LONG>(kGetStr, h, &s, maximum);
    std::string text = ok ? Bytes(s) : "EOF";
    HstrRelease(s);
    return text;
  }

  fs::path home_, dir_;
};

// A carriage return is dropped only directly before a line feed, so "a\rb" stays whole, in binary
// mode too. An empty line is still a successful read, and the last line needs no line feed.
TEST_F(FilesTest, LinesEndAtLineFeedsAndKeepLoneCarriageReturns) {
  Write("in.txt", "abc\r\na\rb\nlone\n\nlast");
  for (LONG mode : {kRead_, kRead_ | kBinary}) {
    SCOPED_TRACE(mode);
    WORD h = Open("in.txt", mode);
    EXPECT_EQ("abc", Line(h));
    EXPECT_EQ("a\rb", Line(h));
    EXPECT_EQ("lone", Line(h));
    EXPECT_EQ("", Line(h));
    EXPECT_EQ("last", Line(h));
    EXPECT_EQ("EOF", Line(h));
    EXPECT_TRUE(Close(h));
  }
  Write("long.txt", "abcdefgh\n");
  WORD h = Open("long.txt", kRead_);
  EXPECT_EQ("abc", Line(h, 4)) << "maximum - 1 bytes";
  // The three bytes read above leave "defgh" in the stream, so a line cut by the maximum goes on
  // in the next read.
  EXPECT_EQ("defgh", Line(h));
  EXPECT_EQ("EOF", Line(h, 0)) << "a maximum of 0 reads nothing";
  Close(h);
}

TEST_F(FilesTest, TextModeWritesCarriageReturnLineFeed) {
  for (LONG binary : {0L, static_cast<long>(kBinary)}) {
    SCOPED_TRACE(binary);
    WORD h = Open("out.txt", kWrite_ | binary);
    EXPECT_TRUE((LibCallBuiltin<BOOL, WORD, LPCSTR>(kPutStr, h, "one")));
    EXPECT_EQ('\n', (LibCallBuiltin<LONG, WORD, LONG>(kPutChar, h, '\n')));
    EXPECT_EQ(0, (LibCallBuiltin<LONG, WORD, LONG>(kPutChar, h, 0))) << "byte 0 is written";
    EXPECT_TRUE((LibCallBuiltin<BOOL, WORD, LONG>(kPutC, h, 'z')));
    EXPECT_TRUE(Close(h));
    // Writing a string ends it with CR LF in both modes, but a single '\n' becomes CR LF only in
    // text mode: 3+2+2+1+1 = 9 bytes against 3+2+1+1+1 = 8. The lengths are spelled out because
    // the zero byte would otherwise end the literal.
    EXPECT_EQ(binary ? std::string("one\r\n\n\0z", 8) : std::string("one\r\n\r\n\0z", 9), Read("out.txt"));
  }
  WORD h = Open("out.txt", kRead_);
  std::string got;
  // The end of the file is a negative answer, so the loop tests for >= 0. A test for nonzero would
  // stop at the zero byte before the 'z'.
  for (LONG c; (c = LibCallBuiltin<LONG, WORD>(kGetChar, h)) >= 0;) got += static_cast<char>(c);
  EXPECT_EQ(std::string("one\n\n\0z", 7), got) << "text mode reads CR LF as LF";
  LONG code = 7;
  EXPECT_FALSE((LibCallBuiltin<BOOL, WORD, LONG*>(kGetC, h, &code)));
  Close(h);
}

TEST_F(FilesTest, AppendReadWriteAndPositions) {
  Write("a.txt", "0123456789");
  WORD h = Open("a.txt", kAppend | kBinary);
  EXPECT_EQ(10, (LibCallBuiltin<LONG, WORD>(kTell, h)));
  LibCallBuiltin<LONG, WORD, LONG>(kPutChar, h, 'A');
  Close(h);
  EXPECT_EQ("0123456789A", Read("a.txt"));

  h = Open("a.txt", kReadWrite | kBinary);
  // Reading the '3' at offset 3 moves the position to 4, and the 'x' then replaces the '4' there.
  // No seek stands between the read and the write, although C streams ask for one, so the
  // built-ins have to cope with the change of direction.
  EXPECT_TRUE((LibCallBuiltin<BOOL, WORD, LONG, LONG>(kSeek, h, 3, 0)));
  EXPECT_EQ('3', (LibCallBuiltin<LONG, WORD>(kGetChar, h)));
  EXPECT_EQ(4, (LibCallBuiltin<LONG, WORD>(kTell, h)));
  LibCallBuiltin<LONG, WORD, LONG>(kPutChar, h, 'x');  // over the 4
  EXPECT_EQ(5, (LibCallBuiltin<LONG, WORD>(kTell, h)));
  // Origin 2 counts from the end: the file has 11 bytes, so -2 is offset 9, where the '9' stands.
  EXPECT_TRUE((LibCallBuiltin<BOOL, WORD, LONG, LONG>(kSeek, h, -2, 2)));
  EXPECT_EQ('9', (LibCallBuiltin<LONG, WORD>(kGetChar, h)));
  EXPECT_FALSE((LibCallBuiltin<BOOL, WORD, LONG, LONG>(kSeek, h, 0, 7))) << "no such origin";
  Close(h);
  EXPECT_EQ("0123x56789A", Read("a.txt"));

  h = Open("a.txt", kReadAppend | kBinary);
  // The seek to the start moves only the reading; the 'B' written after it still lands behind the
  // 'A'.
  LibCallBuiltin<BOOL, WORD, LONG, LONG>(kSeek, h, 0, 0);
  EXPECT_EQ('0', (LibCallBuiltin<LONG, WORD>(kGetChar, h)));
  LibCallBuiltin<LONG, WORD, LONG>(kPutChar, h, 'B');
  Close(h);
  EXPECT_EQ("0123x56789AB", Read("a.txt")) << "writes go to the end";

  // OF_CREATE lets read-write mode make the file. Without it the same mode fails on a missing
  // file, as tried below.
  h = Open("new.txt", kReadWrite | OF_CREATE | kBinary);
  LibCallBuiltin<BOOL, WORD, LPCSTR>(kPutStr, h, "hi");
  LibCallBuiltin<BOOL, WORD, LONG, LONG>(kSeek, h, 0, 0);
  EXPECT_EQ("hi", Line(h));
  Close(h);
  WORD none = 0;
  EXPECT_FALSE((LibCallBuiltin<BOOL, WORD*, LPCSTR, LONG>(kOpen, &none, "missing.txt", kReadWrite)));
  EXPECT_FALSE((LibCallBuiltin<BOOL, WORD*, LPCSTR, LONG>(kOpen, &none, "missing.txt", kAppend)));
  EXPECT_EQ(0, none);
}

TEST_F(FilesTest, BlocksMoveStraightAndStopAtTheString) {
  WORD h = Open("b.bin", kWrite_ | kBinary);
  // The length 4 takes in the literal's terminating zero, so the string holds four bytes. Asking
  // for 100 therefore writes 4, and the zero reaches the file as data.
  HSTRING abc = Make(std::string("abc", 4));
  HstrAddRef(abc);  // the reference the built-in releases
  EXPECT_EQ(4, (LibCallBuiltin<LONG, WORD, HSTRING, LONG>(kWrite, h, abc, 100)));
  EXPECT_EQ(1, HSGetRef(abc));
  HstrAddRef(abc);
  EXPECT_EQ(2, (LibCallBuiltin<LONG, WORD, HSTRING, LONG>(kWrite, h, abc, 2)));
  HstrAddRef(abc);
  EXPECT_EQ(0, (LibCallBuiltin<LONG, WORD, HSTRING, LONG>(kWrite, h, abc, -1)));
  Close(h);
  HstrRelease(abc);
  EXPECT_EQ(std::string("abc\0ab", 6), Read("b.bin"));

  h = Open("b.bin", kRead_ | kBinary);
  EXPECT_EQ('a', (LibCallBuiltin<LONG, WORD>(kGetChar, h))) << "through the stream's buffer";
  HSTRING s = 0;
  // The block read has to go on at the second byte, even if the single-character read has already
  // buffered more of the file.
  EXPECT_EQ(4, (LibCallBuiltin<LONG, WORD, HSTRING*, LONG>(kRead, h, &s, 4)));
  // The string's length counts one byte more than the four read. Bytes leaves that byte out.
  EXPECT_EQ(5u, HstrGetLength(s));
  EXPECT_EQ(std::string("bc\0a", 4), Bytes(s));
  // Of the six bytes one was read singly and four as a block, which leaves one. The huge maximum
  // is only an upper limit.
  EXPECT_EQ(1, (LibCallBuiltin<LONG, WORD, HSTRING*, LONG>(kRead, h, &s, 1000000000))) << "only what is there";
  EXPECT_EQ("b", Bytes(s));
  EXPECT_EQ(0, (LibCallBuiltin<LONG, WORD, HSTRING*, LONG>(kRead, h, &s, -1)));
  HstrRelease(s);
  Close(h);
}

TEST_F(FilesTest, HandlesThatNameNoStreamDoNothing) {
  Write("f.txt", "x");
  WORD h = Open("f.txt", kRead_);
  // Close works on a copy, so h still holds the number of a stream that no longer exists.
  WORD kept = h;
  ASSERT_TRUE(Close(h));
  EXPECT_FALSE(Close(0));
  for (WORD bad : {kept, WORD(0x1234), WORD(0xFFFF)}) {
    SCOPED_TRACE(bad);
    WORD var = bad;
    EXPECT_FALSE((LibCallBuiltin<BOOL, WORD*>(kClose, &var)));
    // A failed close leaves the variable alone; only a successful one sets it to 0, as the end of
    // this test shows.
    EXPECT_EQ(bad, var);
    EXPECT_EQ(-1, (LibCallBuiltin<LONG, WORD>(kGetChar, bad)));
    EXPECT_EQ(-1, (LibCallBuiltin<LONG, WORD, LONG>(kPutChar, bad, 'a')));
    EXPECT_FALSE((LibCallBuiltin<BOOL, WORD, LPCSTR>(kPutStr, bad, "a")));
    EXPECT_EQ("EOF", Line(bad));
    EXPECT_EQ(-1, (LibCallBuiltin<LONG, WORD>(kTell, bad)));
    EXPECT_FALSE((LibCallBuiltin<BOOL, WORD, LONG, LONG>(kSeek, bad, 0, 0)));
    HSTRING s = 0;
    EXPECT_EQ(-1, (LibCallBuiltin<LONG, WORD, HSTRING*, LONG>(kRead, bad, &s, 4)));
  }
  // The handle 0 answers 0 here, unlike the other handles without a stream, which answer -1.
  EXPECT_EQ(0, (LibCallBuiltin<LONG, WORD, LONG>(kPutChar, 0, 'a')));
  HSTRING s = 0;
  EXPECT_EQ(0, (LibCallBuiltin<LONG, WORD, HSTRING*, LONG>(kRead, 0, &s, 4)));

  WORD var = Open("f.txt", kRead_);
  EXPECT_TRUE((LibCallBuiltin<BOOL, WORD*>(kClose, &var)));
  EXPECT_EQ(0, var) << "the variable no longer names the stream";
}

TEST_F(FilesTest, AtMostTwentyStreamsAndAllCloseWhenTheRunStops) {
  Write("f.txt", "x");
  // The handles are dropped on purpose, as the streams stay open until LibFileCloseAll.
  for (int i = 0; i < kFileStreams; ++i) Open("f.txt", kRead_);
  WORD h = 0;
  EXPECT_FALSE((LibCallBuiltin<BOOL, WORD*, LPCSTR, LONG>(kOpen, &h, "f.txt", kRead_)));
  EXPECT_EQ(kFileStreams, LibFileOpenCount());

  LibInstallDispatchTable();  // installs the closer the run stop calls
  LibFileCloseAll();
  WORD w = Open("w.txt", kWrite_);
  LibCallBuiltin<LONG, WORD, LONG>(kPutChar, w, 'q');
  // The test never closes w itself. The stop has to do it, and the 'q' must be in the file
  // afterwards.
  RunStopApplication();
  RunClearBuiltins();
  EXPECT_EQ(0, LibFileOpenCount());
  EXPECT_EQ("q", Read("w.txt")) << "written out as it closed";
}

TEST_F(FilesTest, OpenFileFlagsTestParseDeleteAndReopen) {
  Write("e.txt", "e");
  // 77 is a value that would show any change: OF_EXIST leaves it, while OF_PARSE sets it to 0.
  WORD h = 77;
  EXPECT_TRUE((LibCallBuiltin<BOOL, WORD*, LPCSTR, LONG>(kOpen, &h, "  e.txt  ", OF_EXIST))) << "the name is trimmed";
  EXPECT_EQ(77, h) << "no stream, the handle as it was";
  EXPECT_FALSE((LibCallBuiltin<BOOL, WORD*, LPCSTR, LONG>(kOpen, &h, "nope.txt", OF_EXIST)));
  EXPECT_TRUE((LibCallBuiltin<BOOL, WORD*, LPCSTR, LONG>(kOpen, &h, "e.txt", OF_PARSE)));
  EXPECT_EQ(0, h);
  EXPECT_FALSE((LibCallBuiltin<BOOL, WORD*, LPCSTR, LONG>(kOpen, &h, "e.txt", OF_REOPEN)));

  HSTRING of = 0;
  // The extended open also hands back a 136-byte record of the file. With OF_REOPEN that record
  // finds the file again, so the name may be empty; the plain open has no such record and refuses
  // the flag.
  ASSERT_TRUE((LibCallBuiltin<BOOL, WORD*, LPCSTR, LONG, HSTRING*>(kOpenExt, &h, "e.txt", kRead_, &of)));
  EXPECT_EQ(136u, HstrGetLength(of));
  Close(h);
  EXPECT_TRUE((LibCallBuiltin<BOOL, WORD*, LPCSTR, LONG, HSTRING*>(kOpenExt, &h, "", kRead_ | OF_REOPEN, &of)));
  EXPECT_EQ('e', (LibCallBuiltin<LONG, WORD>(kGetChar, h))) << "the same file again";
  Close(h);
  HstrRelease(of);
  // Five bytes are too few for the record, so the reopen fails.
  HSTRING shortOne = Make(std::string("tiny", 5));
  EXPECT_FALSE((LibCallBuiltin<BOOL, WORD*, LPCSTR, LONG, HSTRING*>(kOpenExt, &h, "", OF_REOPEN, &shortOne)));
  HstrRelease(shortOne);

  EXPECT_TRUE((LibCallBuiltin<BOOL, WORD*, LPCSTR, LONG>(kOpen, &h, "e.txt", OF_DELETE)));
  EXPECT_FALSE(fs::exists("e.txt"));
}

TEST_F(FilesTest, DirectoriesAreMadeWithTheirParentsAndRemovedWhenEmpty) {
  // Both slashes separate directories, and the missing parents are made on the way.
  EXPECT_TRUE((LibCallBuiltin<BOOL, LPCSTR>(kMakeDir, "one\\two/three")));
  EXPECT_TRUE(fs::is_directory("one/two/three"));
  EXPECT_FALSE((LibCallBuiltin<BOOL, LPCSTR>(kMakeDir, "one"))) << "already there";
  EXPECT_FALSE((LibCallBuiltin<BOOL, LPCSTR>(kMakeDir, std::string(150, 'd').c_str())));
  EXPECT_FALSE((LibCallBuiltin<BOOL, LPCSTR>(kRemoveDir, "one"))) << "not empty";
  Write("one/file", "keep");
  EXPECT_FALSE((LibCallBuiltin<BOOL, LPCSTR>(kRemoveDir, "one/file"))) << "a file is no directory";
  EXPECT_EQ("keep", Read("one/file"));
  EXPECT_TRUE((LibCallBuiltin<BOOL, LPCSTR>(kRemoveDir, "one/two/three")));
  EXPECT_FALSE(fs::exists("one/two/three"));

  EXPECT_TRUE((LibCallBuiltin<BOOL, LPCSTR>(kSetDir, "one\\two")));
  HSTRING cwd = 0;
  EXPECT_TRUE((LibCallBuiltin<BOOL, HSTRING*>(kGetDir, &cwd)));
  EXPECT_EQ((dir_ / "one" / "two").string(), Bytes(cwd));
  HstrRelease(cwd);
  EXPECT_FALSE((LibCallBuiltin<BOOL, LPCSTR>(kSetDir, "nowhere")));
  EXPECT_TRUE((LibCallBuiltin<BOOL, LPCSTR>(kSetDir, "..\\..")));
  EXPECT_EQ(dir_, fs::current_path());
}

// The environment variable makes the folder q stand for the drive Q:. Each drive keeps its own
// current directory: Q: is left in q/sub, C: returns to the test's directory, and going back to Q:
// leads to q/sub again. The letter is accepted in either case, with or without the colon.
TEST_F(FilesTest, DrivesAreTheKernelsFoldersAndRememberTheirDirectories) {
  fs::create_directories("q/sub");
  ::setenv("TARN_DRIVE_Q", (dir_ / "q").c_str(), 1);
  HSTRING start = LibCallBuiltin<HSTRING>(kGetDrive);
  EXPECT_EQ("C:", Bytes(start));
  HstrRelease(start);
  EXPECT_TRUE((LibCallBuiltin<BOOL, LPCSTR>(kSetDrive, "q")));
  EXPECT_EQ(dir_ / "q", fs::current_path());
  HSTRING drive = LibCallBuiltin<HSTRING>(kGetDrive);
  EXPECT_EQ("Q:", Bytes(drive));
  HstrRelease(drive);
  EXPECT_TRUE((LibCallBuiltin<BOOL, LPCSTR>(kSetDir, "sub")));
  EXPECT_TRUE((LibCallBuiltin<BOOL, LPCSTR>(kSetDrive, "C:")));
  EXPECT_EQ(dir_, fs::current_path()) << "back where C: was left";
  EXPECT_TRUE((LibCallBuiltin<BOOL, LPCSTR>(kSetDrive, "Q")));
  EXPECT_EQ(dir_ / "q" / "sub", fs::current_path());
  // A digit, an empty name and a letter with no folder behind it are all refused.
  for (const char* bad : {"1", "", "R"}) EXPECT_FALSE((LibCallBuiltin<BOOL, LPCSTR>(kSetDrive, bad))) << bad;
  fs::current_path(dir_);
  ::unsetenv("TARN_DRIVE_Q");
}

TEST_F(FilesTest, CopiesKeepWhatMustNotBeOverwritten) {
  std::string big(200000, '\0');
  // Multiplying by 7 runs through all 256 byte values before repeating, so zeros and line ends are
  // included and any text translation would show.
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
  Write("src.bin", big);
  Write("dst.bin", "old");
  auto copy = [](LPCSTR a, LPCSTR b, BOOL over) { return LibCallBuiltin<LONG, LPCSTR, LPCSTR, BOOL>(kCopy, a, b, over); };
  EXPECT_EQ(kFileCopyExist, copy("src.bin", "dst.bin", FALSE));
  EXPECT_EQ("old", Read("dst.bin"));
  EXPECT_EQ(kFileCopyOk, copy("src.bin", "dst.bin", TRUE));
  EXPECT_TRUE(big == Read("dst.bin"));
  EXPECT_EQ(kFileCopyOk, copy("src.bin", "fresh.bin", FALSE));
  EXPECT_TRUE(big == Read("fresh.bin"));
  EXPECT_EQ(kFileCopySrc, copy("missing.bin", "x.bin", TRUE));
  // The other case and the leading ./ still name the source itself, so the copy is refused and the
  // source must keep its bytes.
  EXPECT_EQ(kFileCopyDest, copy("src.bin", "./SRC.BIN", TRUE)) << "onto itself";
  EXPECT_TRUE(big == Read("src.bin"));
  EXPECT_EQ(kFileCopyDest, copy("src.bin", "nodir/x.bin", TRUE));
}

TEST_F(FilesTest, FileTimesAsDates) {
  Write("t.txt", "t");
  NUMBER parts[6];
  int values[6] = {2026, 8, 15, 13, 45, 31};
  for (int i = 0; i < 6; ++i) NumFromLong(&parts[i], values[i]);
  BYTE date[13];
  // Built-in 45 joins year, month, day, hour, minute and second into one 13-byte date.
  LibCallBuiltin<BYTE*, const BYTE*, const BYTE*, const BYTE*, const BYTE*, const BYTE*, const BYTE*, BYTE*>(
      45, parts[0].b, parts[1].b, parts[2].b, parts[3].b, parts[4].b, parts[5].b, date);
  EXPECT_TRUE((LibCallBuiltin<BOOL, LPCSTR, const BYTE*>(kSetDateTime, "t.txt", date)));
  BYTE back[13] = {};
  ASSERT_TRUE((LibCallBuiltin<BOOL, LPCSTR, BYTE*>(kGetDateTime, "t.txt", back)));
  NUMBER got = At(back);
  DATEREC rec;
  ASSERT_TRUE(DateBreak(&got, &rec));
  EXPECT_EQ(2026, rec.year);
  EXPECT_EQ(8, rec.month);
  EXPECT_EQ(15, rec.day);
  EXPECT_EQ(13, rec.hour);
  EXPECT_EQ(45, rec.minute);
  EXPECT_EQ(30, rec.second) << "file times go in two-second steps";

  // DOS file times begin in 1980, so a date in 1975 is refused.
  values[0] = 1975;
  NumFromLong(&parts[0], 1975);
  LibCallBuiltin<BYTE*, const BYTE*, const BYTE*, const BYTE*, const BYTE*, const BYTE*, const BYTE*, BYTE*>(
      45, parts[0].b, parts[1].b, parts[2].b, parts[3].b, parts[4].b, parts[5].b, date);
  EXPECT_FALSE((LibCallBuiltin<BOOL, LPCSTR, const BYTE*>(kSetDateTime, "t.txt", date)));
  NUMBER null;
  NumSetNull(&null);
  EXPECT_FALSE((LibCallBuiltin<BOOL, LPCSTR, const BYTE*>(kSetDateTime, "t.txt", null.b)));
  // The date is a valid one here, so the refusal can only be due to the missing file.
  EXPECT_FALSE((LibCallBuiltin<BOOL, LPCSTR, const BYTE*>(kSetDateTime, "none.txt", got.b)));
  EXPECT_FALSE((LibCallBuiltin<BOOL, LPCSTR, BYTE*>(kGetDateTime, "none.txt", back)));
  EXPECT_FALSE((LibCallBuiltin<BOOL, LPCSTR, BYTE*>(kGetDateTime, std::string(150, 'n').c_str(), back)));
}

}  // namespace
