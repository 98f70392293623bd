/*
 * Checks how opening an application file of an earlier version runs an external converter, and
 * what is left behind when that goes wrong. The fixture saves a real file and patches its version
 * word, and shell scripts named like the converter stand in for it. Each test opens the file, then
 * compares the result, the message texts, the bytes of the original and the names left in the
 * folder. Opening has to happen inside a conversion scope, or no converter is run.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "model/edit_state.h"
#include "model/files/app_convert.h"
#include "tests/model/files/file_fixture.h"

using namespace filetest;

namespace {

class ConvertTest : public FileTest {
 protected:
  void SetUp() override {
    FileTest::SetUp();
    EditStateCreate();
    tools = dir + "/tools";
    std::filesystem::create_directory(tools);
    AppFileSetConverterFolder(tools);
    original = Path("old.app");
    WORD index = Build(10, 500);
    ASSERT_TRUE(OutlSaveToFile(index, original.c_str(), TRUE, FALSE));
    OutlFreeAll();
    Bytes b = ReadAll(original);
    // Bytes 4 and 5 hold the file version. 421 leads the loader to look for TQCVT421.EXE, the name
    // the scripts below are written under.
    tarn::put16(b.data() + 4, 421);
    WriteAll(original, b);
    bytes = b;
  }
  void TearDown() override {
    AppFileSetConverterFolder("");
    EditStateFree();
    FileTest::TearDown();
  }
  // A converter script that logs its arguments and answers with `answer`.
  void Converter(const std::string& answer) {
    // The answer passes through the shell's printf, so "0\\n" here becomes 0 and a newline in the
    // list file. The script copies the list before overwriting it, because the answer goes back in
    // the same file.
    std::string script = tools + "/TQCVT421.EXE";
    std::ofstream out(script);
    out << "#!/bin/sh\n"
        << "printf '%s\\n' \"$@\" > '" << dir << "/args.log'\n"
        << "list=${1#@}\n"
        << "cp \"$list\" '" << dir << "/list.log'\n"
        << "printf '" << answer << "' > \"$list\"\n";
    // Closing flushes the script and ends the write to it before anything runs it.
    out.close();
    ::chmod(script.c_str(), 0755);
  }
  LONG Load() {
    AppFileEnterConversionScope(0);
    LONG r = Open(original);
    AppFileLeaveConversionScope();
    return r;
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> t;
    for (auto& b : modeltest::Boxes()) t.push_back(b.text);
    return t;
  }
  bool NoTemporaries() const {
    // rfind from position 0 matches only at the start of a name.
    for (auto& n : Entries())
      if (n.rfind("~TQ", 0) == 0) return false;
    return true;
  }
  std::string tools, original;
  Bytes bytes;
};

TEST_F(ConvertTest, ConvertersRunFromTheirFolderWithAnArgumentVector) {
  Converter("0\\n");
  EditState->autoConvert = 1;
  modeltest::AnswerBoxes(IDOK);
  EXPECT_EQ(0, Load());  // the fake converter writes no application
  EXPECT_EQ(std::vector<std::string>{"Invalid application file specified."}, Texts());
  std::string args = [&] {
    std::ifstream in(dir + "/args.log");
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }();
  ASSERT_EQ(0u, args.rfind("@" + dir + "/~TQ", 0)) << args;
  // The script prints one line per argument, so a path split at a blank would give more than one
  // newline.
  EXPECT_EQ(1, std::count(args.begin(), args.end(), '\n'));  // one argument
  std::ifstream list(dir + "/list.log");
  std::string in, out, more;
  std::getline(list, in);
  std::getline(list, out);
  EXPECT_EQ(original, in);
  EXPECT_EQ(0u, out.rfind(dir + "/~TQ", 0));
  // The list holds exactly two lines, the input path and then the temporary output path.
  EXPECT_FALSE(std::getline(list, more));
  EXPECT_TRUE(ReadAll(original) == bytes);
  EXPECT_TRUE(NoTemporaries());
}

TEST_F(ConvertTest, RefusedOrFailedConversionsLeaveTheOriginal) {
  struct Case {
    const char* what;
    const char* answer;  // null: no converter
    bool scope;
    // A nonzero value turns autoConvert off, so the question is shown and gets this answer.
    int question;        // answer to the question (0: AutoConvert)
    WORD version;
    // "?" stands for the question, whose text needs the path known only at run time.
    std::vector<std::string> boxes;
    bool ran;
  } cases[] = {
      {"no converter", nullptr, true, 0, 421,
       {"Attempting to load older version of outline file.  Cannot find or load conversion program TQCVT421.EXE "
        "for conversion to current format."},
       false},
      {"an answer with a second line", "0\\nbad\\n", true, 0, 421, {"Incorrect outline file version."}, true},
      {"an answer that is not 0", "1\\n", true, 0, 421, {"Incorrect outline file version."}, true},
      {"cancelled", "0\\n", true, IDCANCEL, 421, {"?", "Incorrect outline file version."}, false},
      {"outside a conversion scope", "0\\n", false, 0, 421, {"Incorrect outline file version."}, false},
      {"a newer version", "0\\n", true, 0, 423, {"Incorrect outline file version."}, false},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(tools + "/TQCVT421.EXE");
    // The log shows whether the converter ran, so one from the previous case would give a false
    // result.
    std::filesystem::remove(dir + "/args.log");
    if (c.answer) Converter(c.answer);
    Bytes b = bytes;
    tarn::put16(b.data() + 4, c.version);
    WriteAll(original, b);
    EditState->autoConvert = c.question == 0;
    modeltest::AnswerBoxes(c.question ? c.question : IDOK);
    LONG r = c.scope ? Load() : Open(original);
    EXPECT_EQ(0, r) << c.what;
    std::vector<std::string> boxes = c.boxes;
    if (!boxes.empty() && boxes[0] == "?")  // the conversion question, on the file's path
      boxes[0] = original + " requires conversion to the current Tarnwick application file format.  "
                 "Conversion also applies to included files and causes them to be written back to disk.  "
                 "Click on OK if you are ready to proceed with conversion.";
    EXPECT_EQ(boxes, Texts()) << c.what;
    EXPECT_EQ(c.ran, std::filesystem::exists(dir + "/args.log")) << c.what;
    EXPECT_TRUE(ReadAll(original) == b) << c.what;
    EXPECT_TRUE(NoTemporaries()) << c.what;
    EXPECT_EQ(0, OutlCurrentIndex()) << c.what;
  }
}

TEST_F(ConvertTest, AConvertedFileThatCannotReplaceTheOriginalIsToldAndTheOriginalStays) {
  // The converter hands back a real application in text form.
  std::string text = Path("converted.txt");
  WORD index = Build(3, 500);
  ASSERT_TRUE(OutlSaveToFile(index, text.c_str(), FALSE, FALSE));
  OutlFreeAll();
  std::string script = tools + "/TQCVT421.EXE";
  {
    std::ofstream out(script);
    out << "#!/bin/sh\n"
        << "list=${1#@}\n"
        << "out=$(sed -n 2p \"$list\")\n"
        << "cp '" << text << "' \"$out\"\n"
        << "printf '0\\n' > \"$list\"\n";
  }
  ::chmod(script.c_str(), 0755);
  EditState->autoConvert = 1;
  // Returning false makes the replacement fail after the conversion itself has succeeded. The hook
  // outlives the call, so it is cleared before the second load.
  AppFileSetBeforeReplaceHook([](const std::string&) { return false; });
  EXPECT_EQ(0, Load());
  AppFileSetBeforeReplaceHook(nullptr);
  EXPECT_EQ(std::vector<std::string>{"Couldn't delete " + original +
                                     " to replace with converted file.  Conversion has not been completed."},
            Texts());
  EXPECT_TRUE(ReadAll(original) == bytes);
  EXPECT_TRUE(NoTemporaries());
  // Once the replacement can be made, the same file converts.
  modeltest::Boxes().clear();
  EXPECT_GT(Load(), 0);
  EXPECT_TRUE(Texts().empty());
  EXPECT_TRUE(NoTemporaries());
}

}  // namespace
