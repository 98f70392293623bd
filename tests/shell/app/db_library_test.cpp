// A library kept in a database (-D): the password is taken from the
// environment when the command line leaves it out, and it stays neither
// there nor in the text that is kept.
#include <cstring>

#include "app_fixture.h"
#include "data/lib_store.h"
#include "model/outline_header.h"
#include "shell/app/db_library_store.h"
#include "shell/app/file_open.h"

namespace {

using apptest::AppTest;

TEST_F(AppTest, DbLibraryPasswordComesFromTheEnvironmentAndIsNotKept) {
  ::setenv(kMaiDbPasswordVariable, "s3cret", 1);
  char line[] = "libs/main/SAMPLE/alice/";
  int count = 0;
  char** words = MaiBuildArgVector("tarnwick", line, &count);
  strArgArray = words + 1;
  nArgCount = count - 1;
  // No database of that name is there, so the open fails; the password
  // must be gone all the same.
  EXPECT_FALSE(MaiOpenDbLibrary(line, SW_SHOWNORMAL));
  EXPECT_EQ(nullptr, std::getenv(kMaiDbPasswordVariable));
  EXPECT_STREQ("libs/main/SAMPLE/alice/", maiDbLibraryText);
  for (char c : line) EXPECT_EQ(0, c);
  EXPECT_EQ(nullptr, std::strstr(maiDbLibraryText, "s3cret"));
  EXPECT_STREQ("", strArgArray[0]);
  strArgArray = nullptr;
  nArgCount = 0;
  MaiFreeArgVector(words);
}

TEST_F(AppTest, DbLibraryTextsThatDoNotFitEndTheStart) {
  std::string longLine(166, 'a');
  std::string overlongField = "t/" + std::string(40, 'n') + "/db/u/p";
  for (std::string text : {longLine, overlongField}) {
    std::vector<char> line(text.begin(), text.end());
    line.push_back(0);
    EXPECT_FALSE(MaiOpenDbLibrary(line.data(), SW_SHOWNORMAL));
    EXPECT_STREQ("", maiDbLibraryText);
  }
  EXPECT_FALSE(Start("-D " + longLine));
  EXPECT_EQ(1, InitExitCode());
}

// The fetched library is the program's private copy: a folder only its
// user may enter, never a fixed name in the current folder, and gone at
// the end.
BOOL LoadSample(LPCSTR, LPCSTR, LPCSTR, LPCSTR, LPCSTR, LPCSTR fileName) {
  std::error_code ec;
  std::filesystem::copy_file("sample.apt", fileName, ec);
  return !ec;
}

TEST_F(AppTest, ADbLibraryIsOpenedFromAPrivateCopy) {
  DbSetLibraryLoader(LoadSample);
  ::setenv("TMPDIR", dir.c_str(), 1);
  ASSERT_TRUE(Start("-D libs/main/SAMPLE/alice/pw"));
  std::string copy = maiDbLibraryFile;
  ::unsetenv("TMPDIR");
  DbSetLibraryLoader(nullptr);
  ASSERT_FALSE(copy.empty());
  EXPECT_FALSE(Exists(Path("dbtmp3.app")));
  std::filesystem::path folder = std::filesystem::path(copy).parent_path();
  EXPECT_EQ(std::filesystem::perms::owner_all,
            std::filesystem::status(folder).permissions() & std::filesystem::perms::all);
  EXPECT_TRUE(Exists(copy));
  EXPECT_TRUE(OutlApplicationIndex()) << "the library is the edited application";
  End();
  EXPECT_FALSE(Exists(copy));
  EXPECT_FALSE(Exists(folder.string()));
}

struct SavedRow {
  static inline std::string fields, file;
  static inline BOOL answer = TRUE;
  static BOOL Save(LPCSTR table, LPCSTR name, LPCSTR database, LPCSTR user, LPCSTR password, LPCSTR fileName) {
    fields = std::string(table) + "/" + name + "/" + database + "/" + user + "/" + password;
    file = fileName;
    return answer;
  }
};

// Saving the library writes its copy back into the row the -D text named,
// with the password it gave; a row that cannot be written leaves the
// library modified, since the copy goes at the end.
TEST_F(AppTest, SavingADbLibraryStoresItBackInItsRow) {
  DbSetLibraryLoader(LoadSample);
  DbSetLibrarySaver(SavedRow::Save);
  ::setenv("TMPDIR", dir.c_str(), 1);
  ASSERT_TRUE(Start("-D libs/main/SAMPLE/alice/pw"));
  ::unsetenv("TMPDIR");
  BYTE* hdr = OutlHeaderOf(OutlApplicationIndex());
  ASSERT_TRUE(hdr);
  hdr[ohdr::Flags] |= ohdr::fModified;
  EXPECT_TRUE(OedSaveApplication(FALSE));
  EXPECT_EQ("libs/main/SAMPLE/alice/pw", SavedRow::fields);
  EXPECT_EQ(std::string(maiDbLibraryFile), SavedRow::file);
  EXPECT_FALSE(hdr[ohdr::Flags] & ohdr::fModified);

  SavedRow::answer = FALSE;
  SavedRow::fields.clear();
  EXPECT_FALSE(OedSaveApplication(FALSE));
  EXPECT_EQ("libs/main/SAMPLE/alice/pw", SavedRow::fields);
  hdr = OutlHeaderOf(OutlApplicationIndex());
  EXPECT_TRUE(hdr[ohdr::Flags] & ohdr::fModified) << "the row does not have the changes yet";
  SavedRow::answer = TRUE;
  DbSetLibrarySaver(nullptr);
  DbSetLibraryLoader(nullptr);
  End();
}

// An ordinary application's save touches no database.
TEST_F(AppTest, SavingAFileStoresNothingInADatabase) {
  DbSetLibrarySaver(SavedRow::Save);
  SavedRow::fields.clear();
  ASSERT_TRUE(Start(""));
  EXPECT_FALSE(OedStoreInDatabase());
  DbSetLibrarySaver(nullptr);
  EXPECT_TRUE(SavedRow::fields.empty());
  End();
}

}  // namespace
