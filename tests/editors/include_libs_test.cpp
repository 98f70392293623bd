// Include libraries on the started environment: a library file merged into
// the application as it opens, refreshed without duplicates when it
// changes, single objects selected, removed, and merged for good; the
// search path.
#include "editors/include_libs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "editors/editors.h"
#include "model/files/app_convert.h"
#include "model/files/app_info.h"
#include "model/data_records.h"
#include "model/grammar/data_kinds.h"
#include "model/grammar/item_type_codes.h"
#include "model/item_find.h"
#include "model/item_flags.h"
#include "model/item_nav.h"
#include "model/outline.h"
#include "model/value_text.h"
#include "tests/shell/app/app_fixture.h"

namespace {

// Both functions and both constants are expected by name and in this order after a merge.
// LIB_QUOTE contains quote marks and blanks on purpose, for the command line test.
const char kLibrary[] =
    ".head 0 +  Application Description: Utility library\r\n"
    ".head 1 -  Outline Version - 4.0.22\r\n"
    ".head 1 +  Global Declarations\r\n"
    ".head 2 +  Constants\r\n"
    ".head 3 -  System\r\n"
    ".head 3 +  User\r\n"
    ".head 4 -  Number: LIB_ANSWER = 42\r\n"
    ".head 4 -  String: LIB_QUOTE = 'say \"hi\"'\r\n"
    ".head 2 +  Internal Functions\r\n"
    ".head 3 +  Function: LibDouble\r\n"
    ".head 4 -  Description: Twice its argument\r\n"
    ".head 4 +  Returns\r\n"
    ".head 5 -  Number:\r\n"
    ".head 4 +  Parameters\r\n"
    ".head 5 -  Number: n\r\n"
    ".head 4 -  Static Variables\r\n"
    ".head 4 -  Local variables\r\n"
    ".head 4 +  Actions\r\n"
    ".head 5 -  Return n * 2\r\n"
    ".head 3 +  Function: LibTriple\r\n"
    ".head 4 -  Description:\r\n"
    ".head 4 +  Returns\r\n"
    ".head 5 -  Number:\r\n"
    ".head 4 +  Parameters\r\n"
    ".head 5 -  Number: n\r\n"
    ".head 4 -  Static Variables\r\n"
    ".head 4 -  Local variables\r\n"
    ".head 4 +  Actions\r\n"
    ".head 5 -  Return n * 3\r\n";

// Builds an application around the given library lines, which must be complete lines of level 2 or
// deeper, since they are placed directly under Libraries. An empty string leaves that section
// empty. The application itself has one function, Own, and no constants, so whatever else turns up
// came from a library.
std::string App(const std::string& libraries) {
  return ".head 0 +  Application Description: Uses a library\r\n"
         ".head 1 -  Outline Version - 4.0.22\r\n"
         ".head 1 +  Libraries\r\n" +
         libraries +
         ".head 1 +  Global Declarations\r\n"
         ".head 2 +  Internal Functions\r\n"
         ".head 3 +  Function: Own\r\n"
         ".head 4 -  Description:\r\n"
         ".head 4 -  Returns\r\n"
         ".head 4 -  Parameters\r\n"
         ".head 4 -  Static Variables\r\n"
         ".head 4 -  Local variables\r\n"
         ".head 4 -  Actions\r\n";
}

// The length decides where the text ends. A null text or a length of zero gives an empty string,
// so an item without a name can still be joined into a list.
std::string Text(HITEM item) {
  int len = 0;
  LPCSTR t = ItemGetValueText(item, kOwnTypeProperty, FALSE, &len, nullptr);
  return t && len > 0 ? std::string(t, static_cast<size_t>(len)) : "";
}

class IncludeLibsTest : public apptest::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // The temporary stream closes at the end of the statement, so the library is complete on disk
    // before Open starts the application. Binary mode keeps the line ends as written.
    std::ofstream(Path("util.apl"), std::ios::binary) << kLibrary;
  }
  void TearDown() override {
    // The search path outlives a test's application, so it is emptied here to keep one test's
    // folders from the next.
    IncSetSearchPath("");
    AppTest::TearDown();
  }
  // Libraries are merged while the application opens, so the file has to be written first. A
  // failed assertion here leaves Open but not the test that called it.
  void Open(const std::string& libraries) {
    std::ofstream(Path("app.apt"), std::ios::binary) << App(libraries);
    ASSERT_TRUE(Start("app.apt"));
  }
  static HITEM Functions() { return ItemFindByTypePath(0, itype::Application, itype::Globals, itype::IntFunctions); }
  static HITEM Libraries() { return ItemFindByTypePath(0, itype::Application, itype::Libraries); }
  // Each function's name, with a star when it is included.
  static std::string FunctionNames() {
    std::string names;
    // Names are joined with a blank after each, the last included, which is why the expected
    // strings end in one. Reading the outline each time shows duplicates and order as well as
    // presence.
    for (HITEM f = ItemFirstChild(Functions()); f; f = ItemNextSibling(f))
      names += Text(f) + (ItemIsIncluded(f) ? "* " : " ");
    return names;
  }
  static std::string UserConstants() {
    std::string names;
    HITEM user = ItemFindByTypePath(0, itype::Application, itype::Globals, itype::Constants, itype::UserConstants);
    for (HITEM c = ItemFirstChild(user); c; c = ItemNextSibling(c)) names += Text(c) + " ";
    return names;
  }
};

TEST_F(IncludeLibsTest, AWholeLibraryIsMergedAsTheApplicationOpensAndRefreshedOnce) {
  Open(".head 2 -  File Include: util.apl\r\n");
  EXPECT_EQ("Own LibDouble* LibTriple* ", FunctionNames());
  EXPECT_EQ("LIB_ANSWER = 42 LIB_QUOTE = 'say \"hi\"' ", UserConstants());
  HITEM library = ItemFirstChild(Libraries());
  // Own stands first and the merged functions follow it, so its next sibling is LibDouble.
  HITEM doubled = ItemNextSibling(ItemFirstChild(Functions()));
  EXPECT_EQ(library, IncLibraryOf(doubled));
  EXPECT_EQ(library, IncLibraryOf(ItemFirstChild(doubled))) << "found by climbing to the copied item";
  EXPECT_TRUE(IncIsIncludedOrLibrary(doubled));
  EXPECT_TRUE(IncIsIncludedOrLibrary(library));
  EXPECT_FALSE(IncIsIncludedOrLibrary(ItemFirstChild(Functions())));
  EXPECT_TRUE(ItemHasAttrRecord(library, DK_LONG));

  // An unchanged library is left alone; a refresh replaces its items.
  EXPECT_FALSE(IncCheckFilesChanged(FALSE, FALSE));
  // A refresh has to take the old copies out before it brings in new ones; otherwise each library
  // function would be listed twice.
  IncRefreshItem(library, TRUE, TRUE);
  EXPECT_EQ("Own LibDouble* LibTriple* ", FunctionNames());
  EXPECT_EQ("LIB_ANSWER = 42 LIB_QUOTE = 'say \"hi\"' ", UserConstants());

  // A later file time (DOS times step by two seconds) brings it in again.
  auto path = std::filesystem::path(Path("util.apl"));
  // A step of one second could be lost: DOS times store half the seconds, so 10 and 11 both become
  // 5, while 12 becomes 6.
  std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::seconds(2));
  EXPECT_TRUE(IncCheckFilesChanged(FALSE, FALSE));
  EXPECT_EQ("Own LibDouble* LibTriple* ", FunctionNames());

  // Zero stands for no particular library, and the items of the whole application go. Own is not
  // included and has to survive.
  IncRemoveIncludedItems(0);
  EXPECT_EQ("Own ", FunctionNames());
  EXPECT_EQ("", UserConstants());
}

TEST_F(IncludeLibsTest, ASelectFromBringsOnlyTheObjectsItsSelectorsName) {
  Open(".head 2 +  Select From: util.apl\r\n"
       ".head 3 -  Internal Function: LibTriple\r\n");
  EXPECT_EQ("Own LibTriple* ", FunctionNames());
  EXPECT_EQ("", UserConstants()) << "no constants selector";
  // Refreshing the Select From must apply its selectors again; without them LibDouble and the
  // constants would come in too.
  IncRefreshItem(ItemFirstChild(Libraries()), FALSE, FALSE);
  EXPECT_EQ("Own LibTriple* ", FunctionNames());
}

TEST_F(IncludeLibsTest, ASelectorNamingNothingSaysSoWhenItIsRefreshed) {
  Open(".head 2 +  Select From: util.apl\r\n"
       ".head 3 -  Internal Function: LibMissing\r\n");
  EXPECT_FALSE(HasBox("This item does not presently match any item in the library file."));
  // The item refreshed is the selector itself, one level below the Select From. While the
  // application opened, the same mismatch raised no such box.
  IncRefreshItem(ItemFirstChild(ItemFirstChild(Libraries())), TRUE, TRUE);
  EXPECT_TRUE(HasBox("This item does not presently match any item in the library file."));
  EXPECT_EQ("Own ", FunctionNames());
}

TEST_F(IncludeLibsTest, ASelectFromOfAWholeIncludedFileIsSkipped) {
  Open(".head 2 -  File Include: util.apl\r\n"
       ".head 2 +  Select From: util.apl\r\n"
       ".head 3 -  Internal Function: LibTriple\r\n");
  // If the second entry were merged too, LibTriple would appear twice.
  EXPECT_EQ("Own LibDouble* LibTriple* ", FunctionNames());
}

TEST_F(IncludeLibsTest, AMissingLibraryIsReportedAndLeavesTheApplicationAlone) {
  Open(".head 2 -  File Include: nosuch.apl\r\n");
  EXPECT_TRUE(HasBox("nosuch.apl"));
  EXPECT_EQ("Own ", FunctionNames());
}

TEST_F(IncludeLibsTest, MergingForGoodKeepsTheItemsAsTheApplicationsOwn) {
  Open(".head 2 -  File Include: util.apl\r\n");
  // The merge asks first, so the answer has to be set before the call.
  answer = IDOK;
  IncMergeIntoApplication();
  EXPECT_EQ(0u, ItemFirstChild(Libraries()));
  // The missing stars show that the functions are no longer marked as included, and the library
  // entry is gone, so a later refresh has nothing to replace them from.
  EXPECT_EQ("Own LibDouble LibTriple ", FunctionNames());
}

TEST_F(IncludeLibsTest, TheSearchPathIsTriedAfterTheCurrentDirectory) {
  Open("");
  std::filesystem::create_directories(Path("lib"));
  std::filesystem::create_directories(Path("more"));
  std::ofstream(Path("more/only.apl")) << "x";
  // The same name exists in the current directory and in lib, which makes the order of the search
  // visible; only.apl exists in the second folder alone.
  std::ofstream(Path("lib/util.apl")) << "x";
  std::string lib = Path("lib"), more = Path("more");
  // The doubled semicolon makes an empty element, which must not use up a slot: lib gets slot 1
  // and more gets slot 2. Slot 0 is the current directory, and each folder is given a closing
  // backslash.
  ASSERT_TRUE(IncSetSearchPath((lib + ";;" + more).c_str()));
  EXPECT_STREQ(".\\", IncSearchSlot(0));
  EXPECT_EQ(lib + "\\", IncSearchSlot(1));
  EXPECT_EQ(more + "\\", IncSearchSlot(2));
  EXPECT_STREQ("", IncSearchSlot(3));
  char found[kIncFileNameMax];
  ASSERT_TRUE(IncFindFileOnPath("util.apl", found));
  EXPECT_STREQ(".\\util.apl", found) << "the current directory first";
  ASSERT_TRUE(IncFindFileOnPath("only.apl", found));
  EXPECT_EQ(more + "\\only.apl", found);
  EXPECT_FALSE(IncFindFileOnPath("nowhere.apl", found));
  // A rejected path leaves the slots as they were.
  EXPECT_FALSE(IncSetSearchPath((lib + "; x").c_str()));
  EXPECT_EQ(more + "\\", IncSearchSlot(2));
  // With no path a plain name is used as it is.
  ASSERT_TRUE(IncSetSearchPath(""));
  // The same missing file was refused while a path was set. Without one the lookup succeeds and
  // hands the name back without checking that the file exists.
  ASSERT_TRUE(IncFindFileOnPath("nowhere.apl", found));
  EXPECT_STREQ("nowhere.apl", found);
}

// The include editor's command line: an item's text stays one word, and
// a database library's password never appears on it.
TEST_F(IncludeLibsTest, TheIncludeEditorsCommandLineKeepsValuesWholeAndPasswordsOff) {
  Open(".head 2 -  File Include: util.apl\r\n"
       ".head 2 +  Database Include: tqlib/util\r\n"
       ".head 3 -  Database: nosuch\r\n"
       ".head 3 -  User: alice\r\n"
       ".head 3 -  Password: s3cret\r\n");
  HITEM user = ItemFindByTypePath(0, itype::Application, itype::Globals, itype::Constants, itype::UserConstants);
  HITEM quoted = ItemNextSibling(ItemFirstChild(user));
  ASSERT_TRUE(quoted && ItemIsIncluded(quoted));
  // Emptied so that the last box is certain to come from the call that follows.
  boxes.clear();
  IncRunEditor(quoted);
  ASSERT_FALSE(boxes.empty());
  // The value contains blanks, so the whole -v word stands in quotes, and a quote mark inside it
  // is written as a backslash and two quote marks. Otherwise the word would end at the first inner
  // quote.
  EXPECT_NE(std::string::npos, boxes.back().text.find("\"-vLIB_QUOTE = 'say \\\"\"hi\\\"\"'\" -i ")) << boxes.back().text;
  EXPECT_EQ(0u, boxes.back().text.find("Cannot run Include Editor: TARN41  -n"));

  HITEM db = ItemNextSibling(ItemFirstChild(Libraries()));
  ASSERT_EQ(itype::DBInclude, ItemGetType(db));
  boxes.clear();
  IncRunEditor(db);
  ASSERT_FALSE(boxes.empty());
  // The command line stops at the slash after the user name, where a password would follow. The
  // environment variable is checked as well, so that it does not stay behind in this process.
  EXPECT_EQ("Cannot run Include Editor: TARN41 -d tqlib/util/nosuch/alice/", boxes.back().text);
  EXPECT_EQ(nullptr, std::getenv("TARN_DB_PASSWORD"));
}

// A library file of an older version is converted (the developer agreed)
// and merged; without a converter it is refused as before.
TEST_F(IncludeLibsTest, AnOlderBinaryLibraryIsConvertedAndMerged) {
  std::string tools = Path("tools");
  std::filesystem::create_directory(tools);
  // The folder is set while still empty, so the first opening finds no converter and must leave
  // the library out.
  AppFileSetConverterFolder(tools);
  // The older file: a binary header of version 421, nothing a reader of
  // this version could take.
  std::string old("MKDR", 4);
  // The version follows the four letters with its low byte first: 0x01A5 is 421. The lengths are
  // given explicitly because the header contains zero bytes.
  old += std::string("\xA5\x01", 2) + std::string(10, '\0');
  std::ofstream(Path("util.apl"), std::ios::binary | std::ios::trunc) << old;
  Open(".head 2 -  File Include: util.apl\r\n");
  EXPECT_EQ("Own ", FunctionNames()) << "no converter: not merged";
  std::string newer = old;
  // Changing the low byte to 0xA7 turns 421 into 423, a version newer than this one.
  newer[4] = '\xA7';
  std::ofstream(Path("newer.apl"), std::ios::binary) << newer;
  EXPECT_TRUE(IncCheckFileEntry("util.apl", nullptr)) << "an older file can be converted";
  EXPECT_FALSE(IncCheckFileEntry("newer.apl", nullptr)) << "a newer one cannot";

  std::ofstream(Path("converted.apt"), std::ios::binary) << kLibrary;
  // The version number is part of the converter's name, so it has to agree with the header above.
  std::string script = tools + "/TQCVT421.EXE";
  {
    std::ofstream out(script);
    // The script stands in for the converter. Its argument is an @ and the name of a list file,
    // whose first two lines give the input and output paths. It copies the prepared outline to the
    // output and overwrites the list with 0 as its result.
    out << "#!/bin/sh\nlist=${1#@}\n{ read in; read out; } < \"$list\"\n"
        << "cp '" << Path("converted.apt") << "' \"$out\"\nprintf '0\\n' > \"$list\"\n";
  }
  // Without execute permission the script could not be started.
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  answer = IDOK;
  IncRefreshAll();
  EXPECT_EQ("Own LibDouble* LibTriple* ", FunctionNames());
  AppFileInfo info{};
  // The library's own file is examined, not the converter's output, to show that the conversion
  // replaced it on disk.
  ASSERT_TRUE(AppFileGetInfo(Path("util.apl").c_str(), &info));
  EXPECT_TRUE(info.binary && info.current) << "the library is written back in this version";
  AppFileSetConverterFolder("");
}

}  // namespace
