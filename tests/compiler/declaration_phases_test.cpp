// The declaration phases: class checks, control ids and external function
// declarations, over small applications in text form.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "app_compile_fixture.h"
#include "compiler/library_files.h"
#include "model/data_records.h"
#include "model/grammar/data_kinds.h"

namespace {

using cmptest::AppCompileTest;
using cmptest::AppText;
using cmptest::Record;
using cmptest::Word;


// Joins the texts of the recorded boxes, each in brackets, with line ends shown as a bar. The
// replacing loop ends because a bar never forms a new line end.
std::string Boxes() {
  std::string all;
  for (const auto& b : modeltest::Boxes()) all += "[" + b.text + "]";
  for (size_t at; (at = all.find("\r\n")) != std::string::npos;) all.replace(at, 2, "|");
  return all;
}

// Writes a Class Definitions section from pairs of a class name and its bases. A class may name a
// base that comes later in the list, which is how the tests build rings.
std::string Classes(const std::vector<std::pair<std::string, std::vector<std::string>>>& classes) {
  std::string body = "Global Declarations\n  Class Definitions\n";
  for (const auto& [name, bases] : classes) {
    body += "    Form Window Class: " + name + "\n      Derived From\n";
    for (const auto& b : bases) body += "        Class: " + b + "\n";
  }
  return body;
}

// A ring of two fits in one box. A ring of five has one link too many: the first box shows four
// links and closes with "more...", the second opens with "more..." and shows c5 back to c1. Each
// ring ends with the general box about compiling variables.
TEST_F(AppCompileTest, CircularClassesAreShownLinkByLinkFourToABox) {
  Open(AppText(Classes({{"clsA", {"clsB"}}, {"clsB", {"clsA"}}})));
  Compile();
  EXPECT_EQ("[Error:  Circularly defined class.||clsA is derived from clsB|clsB is derived from clsA|]"
            "[Error...|Error compiling variables]",
            Boxes());
  // The first application must be freed before another one is opened in the same test.
  OutlFreeAll();
  Open(AppText(Classes({{"c1", {"c2"}}, {"c2", {"c3"}}, {"c3", {"c4"}}, {"c4", {"c5"}}, {"c5", {"c1"}}})));
  Compile();
  EXPECT_EQ("[Error:  Circularly defined class.||c1 is derived from c2|c2 is derived from c3|c3 is derived from c4|"
            "c4 is derived from c5|more...||][more...||c5 is derived from c1|][Error...|Error compiling variables]",
            Boxes());
}

TEST_F(AppCompileTest, LongClassNamesStayInsideTheBox) {
  std::vector<std::pair<std::string, std::vector<std::string>>> ring;
  // Each name is 3 + 29 = 32 characters long, and the remainder by 4 leads the last class back to
  // the first. Written in full, a link takes 32 + 17 + 32 characters and a two-character line end,
  // 83 in all, so four links take 332 before the heading is added.
  for (int i = 0; i < 4; ++i)
    ring.push_back({"cls" + std::string(29, 'A' + i), {"cls" + std::string(29, 'A' + (i + 1) % 4)}});
  Open(AppText(Classes(ring)));
  Compile();
  // Stops the test before the first box is read from an empty list.
  ASSERT_GE(modeltest::BoxCount(), 1);
  EXPECT_LE(modeltest::Boxes()[0].text.size(), 512u);
}

TEST_F(AppCompileTest, ClassMessagesFromTwoBasesConflictUnlessTheClassHandlesThem) {
  auto app = [](bool own) {
    std::string body =
        "Global Declarations\n  Class Definitions\n"
        "    Form Window Class: clsLeft\n      Derived From\n      Message Actions\n        On TVM_Create\n"
        "          Return 1\n"
        "    Form Window Class: clsRight\n      Derived From\n      Message Actions\n        On TVM_Create\n"
        "          Return 2\n"
        "    Form Window Class: clsBoth\n      Derived From\n        Class: clsLeft\n        Class: clsRight\n"
        "      Message Actions\n";
    // This action is the one difference between the two applications, so it alone decides whether
    // the two inherited actions conflict.
    if (own) body += "        On TVM_Create\n          Return 3\n";
    return AppText(body);
  };
  Open(app(false));
  // Finding the text at position 0 with rfind tests how the result begins; what follows, such as
  // the class names, is left open.
  EXPECT_EQ(0u, Compile().rfind("Error... Duplicate messages, with same number, defined in two classes:", 0));
  OutlFreeAll();
  Open(app(true));
  EXPECT_EQ("", Compile());
  WORD len = 0;
  BYTE* table = ItemFindAttr(Find("Form Window Class: clsBoth"), DK_CLASS_MSGS, &len);
  ASSERT_TRUE(table);
  // Of the eleven bytes the test reads the first two words: 1, then 0x1001 at offset 2.
  ASSERT_EQ(11, len);
  EXPECT_EQ(1, tarn::get16(table));
  EXPECT_EQ(0x1001, tarn::get16(table + 2));
}

TEST_F(AppCompileTest, AClassReachedThroughTwoBasesIsDerivedTwice) {
  // clsTop handles a message; clsLeft and clsRight both derive from it, so
  // clsBoth holds clsTop's data twice and cannot tell which copy answers.
  auto app = [](bool own) {
    std::string body =
        "Global Declarations\n  Class Definitions\n"
        "    Form Window Class: clsTop\n      Derived From\n      Message Actions\n        On TVM_Create\n"
        "          Return 1\n"
        "    Form Window Class: clsLeft\n      Derived From\n        Class: clsTop\n      Message Actions\n"
        "    Form Window Class: clsRight\n      Derived From\n        Class: clsTop\n      Message Actions\n"
        "    Form Window Class: clsBoth\n      Derived From\n        Class: clsLeft\n        Class: clsRight\n"
        "      Message Actions\n";
    if (own) body += "        On TVM_Create\n          Return 3\n";
    return AppText(body);
  };
  Open(app(false));
  // Only the beginning is compared here too, so the item named after the message is not checked.
  EXPECT_EQ(0u, Compile().rfind("Error... The current object or class is derived more than once from class, clsTop.", 0));
  OutlFreeAll();
  // Its own action answers the message, so no copy is asked.
  Open(app(true));
  EXPECT_EQ("", Compile());
}

TEST_F(AppCompileTest, BaseClassDataComesFirstInTheDerivedClass) {
  Open(AppText(
      "Global Declarations\n  Class Definitions\n"
      "    Form Window Class: clsBase\n      Derived From\n      Instance Variables\n        Number: nBase\n"
      "    Form Window Class: clsDerived\n      Derived From\n        Class: clsBase\n"
      "      Instance Variables\n        String: sOwn\n"
      "Form Window: frmA\n  Class: clsDerived\n  Window Variables\n    Number: nMine\n"));
  ASSERT_EQ("", Compile());
  // The section heading's own record holds where the class's data ends: 13 after clsBase's one
  // Number. The 4 bytes of sOwn bring the derived class to 17.
  EXPECT_EQ(17, Word(Find("Instance Variables"), DK_VAROFFSET) + 4);  // clsBase: 13
  // sOwn starts at 13 and not at 0, because the base class's Number lies in front of it.
  EXPECT_EQ(13, Word(Find("String: sOwn"), DK_VAROFFSET));
  // The form's own variables follow its class's 17 bytes.
  EXPECT_EQ(17, Word(Find("Number: nMine"), DK_VAROFFSET));
  // The form's line now begins with its class, hence the text searched for. Its record holds the
  // full size: 17 bytes from the class and 13 for nMine make 30.
  EXPECT_EQ(30, Word(Find("clsDerived: frmA"), DK_VAROFFSET));
}

// A class's own object made from another class keeps that class's data
// after the class's variables, not over them.
TEST_F(AppCompileTest, AClassesObjectsMadeFromClassesFollowItsVariables) {
  Open(AppText("Global Declarations\n  Class Definitions\n"
               "    Pushbutton Class: clsButton\n      Instance Variables\n        Number: nPress\n"
               "    Form Window Class: clsPanel\n      Contents\n        Pushbutton: pbGo\n          Class: clsButton\n"
               "      Instance Variables\n        Number: nMade\n        String: sName\n"
               "Form Window: frmA\n  Class: clsPanel\n  Window Variables\n    Number: nPad\n"));
  ASSERT_EQ("", Compile());
  EXPECT_EQ(0, Word(Find("Number: nMade"), DK_VAROFFSET));
  // Contents stands before Instance Variables in the text, yet the button's data comes after both
  // variables: 13 for nMade and 4 for sName give 17.
  EXPECT_EQ(17, Word(Find("clsButton: pbGo"), DK_VAROFFSET));
  WORD classData = 0;
  // The same offset is also kept under the button's class name field, so both records have to
  // agree.
  ItemGetAttrDefault(Find("clsButton: pbGo"), itype::ClassName, DK_VAROFFSET, &classData);
  EXPECT_EQ(17, classData);
  // The class takes 17 bytes of variables and 13 for the button's nPress, so the form's first own
  // variable starts at 30.
  EXPECT_EQ(30, Word(Find("Number: nPad"), DK_VAROFFSET));
}

TEST_F(AppCompileTest, TableColumnIdsAreUnsignedFrom0x8000) {
  Open(AppText("Table Window: tblA\n  Contents\n    Column: colA\n    Column: colB\n"));
  ASSERT_EQ("", Compile());
  // 0x8000 has the top bit of a word set. Taken as a signed 16-bit number it would be -32768 and
  // differ from the value expected here.
  EXPECT_EQ(0x8000, Word(Find("Column: colA"), DK_DLGITEM));
  EXPECT_EQ(0x8001, Word(Find("Column: colB"), DK_DLGITEM));
}

// A class's children take the application-wide class ids, so that a
// form made from the class never gives its own child the same id.
TEST_F(AppCompileTest, ClassChildrenShareTheClassIdsApartFromTheFormsOwn) {
  // The key 1 on the class's button and the reference key 1 on the forms' buttons tie the three
  // together.
  Open(AppText("Global Declarations\n  Class Definitions\n    Form Window Class: clsPanel\n      Contents\n"
               "        Pushbutton: pbGo\n          Class ChildKey: 1\n"
               "Form Window: frmA\n  Class: clsPanel\n  Contents\n    Data Field: dfOwn\n    Pushbutton: pbGo\n"
               "      Class Child Ref Key: 1\n      Class: clsPanel\n"
               "Form Window: frmB\n  Class: clsPanel\n  Contents\n    Pushbutton: pbGo\n"
               "      Class Child Ref Key: 1\n      Class: clsPanel\n"));
  ASSERT_EQ("", Compile());
  // The form's own field is numbered from another range than the class's button, which gets 0x2001
  // below.
  EXPECT_EQ(0x1001, Word(Find("Data Field: dfOwn"), DK_DLGITEM));
  std::vector<WORD> ids;
  // The whole tree is walked because three items are wanted: the button in the class and its
  // counterpart in each form. A line may show the button under its type or as coming from
  // clsPanel, so both wordings are accepted.
  for (HITEM h = ItemFirstChild(Root()); h; h = ItemNextInTree(h))
    if (LineOf(h).find("Pushbutton: pbGo") != std::string::npos || LineOf(h).find("pbGo from clsPanel") != std::string::npos)
      ids.push_back(Word(h, DK_DLGITEM));
  EXPECT_EQ((std::vector<WORD>{0x2001, 0x2001, 0x2001}), ids);
}

// Wraps function declarations in an application with a single external library.
std::string Externals(const std::string& library, const std::string& functions) {
  return AppText("Global Declarations\n  External Functions\n    Library name: " + library + "\n" + functions);
}
// An ordinal of 0 asks the compiler to look the function up in the library by name; another
// number, such as 7, is taken as written. Parameter lines must bring their own indentation of ten
// spaces.
std::string Function(const std::string& name, int ordinal, const std::string& parameters = "") {
  return "      Function: " + name + "\n        Export Ordinal: " + std::to_string(ordinal) +
         "\n        Parameters\n" + parameters;
}

// Points the library search at the directory of the sample library, so that tests can name it
// without a path. Both environment variables belong to the whole process and are removed after
// each test.
class ExternalsTest : public AppCompileTest {
 protected:
  void SetUp() override {
    AppCompileTest::SetUp();
    setenv("LD_LIBRARY_PATH", TARN_EXTSAMPLE_DIR, 1);
  }
  void TearDown() override {
    unsetenv("LD_LIBRARY_PATH");
    unsetenv("TARN_EXTSAMPLE_MARK");
    AppCompileTest::TearDown();
  }
  static std::string Library() { return std::string(TARN_EXTSAMPLE_DIR) + "/libtarn_extsample.so"; }
};

TEST_F(ExternalsTest, ExportNamesOfASharedObjectAreNumberedAndFoundInAnyCase) {
  std::vector<ExportName> names;
  ASSERT_EQ(0u, CmpReadExportNames(Library(), &names));
  WORD add = CmpFindExportOrdinal(names, "ext_add");
  EXPECT_NE(0, add);
  // Case is ignored when a name is looked up, but the name given back for an ordinal keeps the
  // library's own spelling.
  EXPECT_EQ(add, CmpFindExportOrdinal(names, "EXT_ADD"));
  EXPECT_EQ("ext_add", CmpExportNameOfOrdinal(names, add));
  EXPECT_NE(0, CmpFindExportOrdinal(names, "ext_version"));
  EXPECT_EQ(0, CmpFindExportOrdinal(names, "ext_missing"));
  EXPECT_EQ(0, CmpFindExportOrdinal(names, "started"));  // not exported
  // Files that are no shared object of this machine's form.
  std::string text = testing::TempDir() + "/not_a_library.so";
  FILE* f = std::fopen(text.c_str(), "wb");
  std::fputs("this is a text file and no library at all, long enough to be read", f);
  std::fclose(f);
  EXPECT_EQ(3305u, CmpReadExportNames(text, &names));
  std::string cut = testing::TempDir() + "/cut_library.so";
  // The temporary directory may still hold the copy from an earlier run, and without this option
  // copying over it would fail.
  std::filesystem::copy_file(Library(), cut, std::filesystem::copy_options::overwrite_existing);
  // The first 200 bytes keep the genuine ELF header, at most 64 bytes long, so this case passes
  // for a library at its start and fails on what the header points to. The text file above is
  // wrong from its first byte.
  std::filesystem::resize_file(cut, 200);
  EXPECT_EQ(3305u, CmpReadExportNames(cut, &names));
}

TEST_F(ExternalsTest, LibraryNamesMapToFiles) {
  EXPECT_EQ(Library(), CmpLibraryPath("libtarn_extsample.so", ""));
  EXPECT_EQ(Library(), CmpLibraryPath("LIBTARN_EXTSAMPLE.SO", ""));
  // A Windows-style name finds the shared object: "lib" is put in front and ".dll" gives way to
  // ".so".
  EXPECT_EQ(Library(), CmpLibraryPath("tarn_extsample.dll", ""));
  EXPECT_EQ(Library(), CmpLibraryPath(Library(), ""));
  EXPECT_EQ("", CmpLibraryPath("libtarn_nowhere.so", ""));
  unsetenv("LD_LIBRARY_PATH");
  // With the environment variable gone, the directory in the second argument is what leads to the
  // file.
  EXPECT_EQ(Library(), CmpLibraryPath("libtarn_extsample.so", TARN_EXTSAMPLE_DIR));
}

TEST_F(ExternalsTest, OrdinalsAreFoundWithoutLoadingTheLibrary) {
  std::string mark = testing::TempDir() + "/extsample_loaded";
  // A mark left by an earlier run would look like a loaded library, so it is removed first.
  std::remove(mark.c_str());
  setenv("TARN_EXTSAMPLE_MARK", mark.c_str(), 1);
  Open(Externals("libtarn_extsample.so", Function("Ext_Add", 0) + Function("ext_version", 0)));
  ASSERT_EQ("", Compile());
  struct stat st{};
  // The stat has to fail: a mark file would mean that the library had been loaded and not just
  // read.
  EXPECT_NE(0, ::stat(mark.c_str(), &st)) << "compiling ran the library's start-up code";
  std::vector<ExportName> names;
  ASSERT_EQ(0u, CmpReadExportNames(Library(), &names));
  // The source spells the function Ext_Add, so this also covers a lookup that ignores case during
  // a compile.
  EXPECT_EQ(CmpFindExportOrdinal(names, "ext_add"), Word(Find("Export Ordinal"), DK_ORDINAL));
  // A function not in the library.
  OutlFreeAll();
  Open(Externals("libtarn_extsample.so", Function("ext_missing", 0)));
  EXPECT_EQ("Error... Cannot find function within external library. @ Function: ext_missing", Compile());
}

TEST_F(ExternalsTest, AWrittenOrdinalNeverOpensTheLibrary) {
  // No file of this name can be found, so the compile succeeds only if the ordinal 7 is used
  // without looking for the library.
  Open(Externals("libtarn_nowhere.so", Function("anything", 7)));
  EXPECT_EQ("", Compile());
}

TEST_F(ExternalsTest, StructureParametersTakeOneSlotAMember) {
  Open(Externals("libtarn_nowhere.so",
                 Function("f", 1,
                          "          Number: LONG\n          struct\n            Number: LONG\n"
                          "            Number: LONG\n            Number: LONG\n") +
                     Function("g", 2, "          structPointer\n            Number: LONG\n") + Function("h", 3)));
  ASSERT_EQ("", Compile());
  WORD len = 0;
  BYTE* f = ItemFindAttr(Find("Function: f"), DK_STRUCT, &len);
  ASSERT_TRUE(f);
  ASSERT_EQ(8, len);
  // Four slots of two bytes: the plain Number gives 0, and the struct's three members give 1, 0
  // and 4, so its first and last members are marked and the middle one is not.
  EXPECT_EQ((std::vector<BYTE>{0, 0, 1, 0, 0, 0, 4, 0}), std::vector<BYTE>(f, f + len));
  BYTE* g = ItemFindAttr(Find("Function: g"), DK_STRUCT, &len);
  ASSERT_TRUE(g);
  ASSERT_EQ(2, len);
  EXPECT_EQ(6, g[0]);
  // A function without parameters gets no record at all, not an empty one.
  EXPECT_FALSE(ItemHasAttrRecord(Find("Function: h"), DK_STRUCT));
  EXPECT_EQ(0, Word(Find("Function: h"), DK_INT));
  OutlFreeAll();
  // A struct with no members would fill no slot, and it is refused at the struct's own line.
  Open(Externals("libtarn_nowhere.so", Function("e", 1, "          struct\n")));
  EXPECT_EQ("Error... Empty struct parameter in an external function. @ struct", Compile());
}

}  // namespace
