// The compile driver over whole applications in text form: the records it
// leaves, recompiles of what changed, and errors at their items.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "app_compile_fixture.h"
#include "compiler/stored_symbols.h"
#include "compiler/symbol_table.h"
#include "model/change_notify.h"
#include "model/data_records.h"
#include "model/files/blob_store.h"
#include "model/grammar/data_kinds.h"
#include "model/grammar/item_type_grammar.h"
#include "model/item_flags.h"
#include "model/outline.h"
#include "model/status_box_hooks.h"

namespace {

using cmptest::AppCompileTest;
using cmptest::AppText;
using cmptest::Record;
using cmptest::Word;

BOOL HeaderFlag(BYTE bit) { return (OutlCurrentHeader()[ohdr::Flags] & bit) != 0; }

void Edit(HITEM item, const char* text) {
  ASSERT_TRUE(ItemSetDataFromText(item, ItemGetType(item), text, 0, FALSE));
  ItemNotifyChanged(0, item, kOwnTypeProperty, FALSE);
}

// Every application of the corpus compiles (the shared object that one
// declares is found through LD_LIBRARY_PATH).
TEST_F(AppCompileTest, CorpusApplicationsCompile) {
  setenv("LD_LIBRARY_PATH", TARN_EXTSAMPLE_DIR, 1);
  std::vector<std::string> apps{"samples/sample.apt"};
  for (const auto& entry : std::filesystem::directory_iterator(testsupport::SourcePath("tests/apps")))
    if (entry.path().extension() == ".apt") apps.push_back("tests/apps/" + entry.path().filename().string());
  for (const std::string& app : apps) {
    SCOPED_TRACE(app);
    OutlFreeAll();
    Open(ReadSource(app));
    EXPECT_EQ("", Compile());
  }
  unsetenv("LD_LIBRARY_PATH");
}

TEST_F(AppCompileTest, StorageCodeAndIdsAreWrittenOntoTheItems) {
  Open(ReadSource("tests/apps/layout.apt"));
  ASSERT_EQ("", Compile());
  EXPECT_FALSE(declarationsWereValid);
  EXPECT_TRUE(HeaderFlag(ohdr::fCompiled));
  EXPECT_TRUE(HeaderFlag(ohdr::fStringsAttached));
  // Globals from offset 2; an array takes its handle's 2 bytes.
  HITEM count = Find("Number: nCount"), names = Find("String: sNames");
  EXPECT_EQ(2, Word(count, DK_VAROFFSET));
  EXPECT_EQ(13, Word(count, DK_INT));
  EXPECT_EQ(15, Word(names, DK_VAROFFSET));
  EXPECT_EQ(4, Word(names, DK_INT));
  std::vector<BYTE> bounds = Record(names, DK_ARRAYBOUNDS);
  ASSERT_EQ(8u, bounds.size());
  EXPECT_EQ(0x80000000u, tarn::get32(bounds.data() + 4));
  // The system variables follow the globals.
  EXPECT_GT(Word(Find("Variables"), DK_VAROFFSET), 17);
  // The function record: actions, return kind, locals and parameters sizes.
  std::vector<BYTE> fn = Record(Find("Function: Twice"), DK_STRUCT);
  ASSERT_EQ(18u, fn.size());
  EXPECT_EQ(Find("Actions"), tarn::get32(fn.data()));
  EXPECT_EQ(1, tarn::get16(fn.data() + 12));
  EXPECT_EQ(13, tarn::get16(fn.data() + 14));
  EXPECT_EQ(13, tarn::get16(fn.data() + 16));
  // Constants keep their value; On items their message number, no code.
  std::vector<BYTE> twice = Record(Find("Number: nTwice"), DK_STRUCT);
  ASSERT_EQ(13u, twice.size());
  NUMBER n;
  std::memcpy(n.b, twice.data(), 13);
  char text[32];
  NumToText(&n, text, sizeof text);
  EXPECT_STREQ("20", text);
  HITEM on = Find("On TVM_AppStartup");
  EXPECT_EQ(0x2001, Word(on, DK_INT));
  EXPECT_FALSE(ItemHasAttrRecord(on, DK_CODE));
  // Statements have their code block, its size and the compiled flag.
  HITEM ret = Find("Return nValue * 2");
  std::vector<BYTE> code = Record(ret, DK_CODE);
  ASSERT_GE(code.size(), 7u);
  EXPECT_EQ(code.size(), Word(ret, DK_INT));
  EXPECT_TRUE(ItemGetFlag0100(ret));
  // Control ids of the form's children; the window's data area.
  EXPECT_EQ(0x1001, Word(Find("Data Field: dfName"), DK_DLGITEM));
  EXPECT_EQ(0x1002, Word(Find("Pushbutton: pbOk"), DK_DLGITEM));
  EXPECT_EQ(13, Word(Find("Form Window: frmMain"), DK_VAROFFSET));
  // The packed symbol table is stored with the outline and reads back.
  CmpFreePackedSymbols();
  ASSERT_TRUE(CmpLoadStoredSymbols());
  SymbolCursor cursor;
  SymbolInfo s;
  ASSERT_TRUE(CmpLookup("nCount", &cursor, &s));
  EXPECT_EQ(2u, s.value);
}

// A name declared as a local in thousands of functions fills its bucket
// past 64 KB: the build goes on, and the stored table gives every one back.
TEST_F(AppCompileTest, ThousandsOfLocalsOfOneNameBuildAndReadBack) {
  constexpr int kFunctions = 3000;
  std::string body = "Global Declarations\n  Internal Functions\n";
  for (int k = 1; k <= kFunctions; ++k)
    body += "    Function: F" + std::to_string(k) + "\n      Returns\n        Number:\n      Local variables\n"
            "        Number: nLoop\n      Actions\n        Set nLoop = " + std::to_string(k) +
            "\n        Return nLoop\n";
  Open(AppText(body));
  ASSERT_EQ("", Compile());
  ASSERT_GT(CmpPackedBlock(CmpSymbolHash("nLoop")).size(), 0xFFFFu);
  CmpFreePackedSymbols();
  ASSERT_TRUE(CmpLoadStoredSymbols());
  SymbolCursor cursor;
  SymbolInfo s;
  int found = 0;
  for (BOOL more = CmpLookup("nLoop", &cursor, &s); more; more = CmpLookupNext(&cursor, &s)) {
    EXPECT_EQ(kSymLocal, s.SymClass());
    ++found;
  }
  EXPECT_EQ(kFunctions, found);
  ASSERT_TRUE(CmpLookup("F3000", &cursor, &s));
  HITEM last = s.item;
  SymbolCursor mine;
  ASSERT_TRUE(CmpLookup("nLoop", &mine, &s));
  ASSERT_TRUE(s.owner == last || CmpLookupOwned(last, &mine, &s));
  EXPECT_EQ(last, s.owner);
}

// The status box names each phase in turn and its meter moves with every
// compiled item.
struct BoxRecord {
  std::vector<UINT> phases;
  LONG steps = 0;
  LONG total = -1;
};
BoxRecord& Box() {
  static BoxRecord r;
  return r;
}

TEST_F(AppCompileTest, TheStatusBoxNamesEachPhaseAndMovesItsMeter) {
  StatusBoxRoutines r{};
  r.MaiStatusBoxCreate = [](HWND) { return TRUE; };
  r.MaiStatusBoxSetProgress = [](LONG v) { Box().steps += v == 1 ? 1 : 0; };
  r.MaiStatusBoxShow = [](LONG total) { Box().total = total; };
  r.MaiStatusBoxSetLine2 = [](UINT id) {
    if (Box().phases.empty() || Box().phases.back() != id) Box().phases.push_back(id);
  };
  ModelSetStatusBox(&r);
  Box() = BoxRecord{};
  Open(ReadSource("tests/apps/layout.apt"));
  std::string result = Compile();
  ModelSetStatusBox(nullptr);
  ASSERT_EQ("", result);
  EXPECT_EQ((std::vector<UINT>{3541, 3511, 3510, 3504, 3506, 3509, 3540, 3502, 3539, 3507, 3503, 3508, 3512, 3505}),
            Box().phases);
  EXPECT_GT(Box().steps, 5);  // one step per compiled item (exactly: below)
  // A freshly read outline has never been compiled: the meter's total is
  // what it holds to compile.
  EXPECT_EQ(static_cast<LONG>(tarn::get32(OutlCurrentHeader() + ohdr::WeightedCount)), Box().total);
  EXPECT_GT(Box().total, 10);
}

// Each statement and each external function moves the meter one step.
TEST_F(AppCompileTest, TheMeterMovesOnceForEachCompiledItem) {
  StatusBoxRoutines r{};
  r.MaiStatusBoxCreate = [](HWND) { return TRUE; };
  r.MaiStatusBoxSetProgress = [](LONG v) { Box().steps += v; };
  ModelSetStatusBox(&r);
  auto steps = [this](int statements, int externals) {
    std::string body = "Global Declarations\n  External Functions\n    Library name: libtarn_extsample.so\n";
    for (int i = 0; i < externals; ++i)
      body += std::string(i ? "      Function: ext_version\n" : "      Function: ext_add\n") + "        Export Ordinal: 0\n";
    body += "  Variables\n    Number: n\n  Application Actions\n    On TVM_AppStartup\n";
    for (int i = 0; i < statements; ++i) body += "      Set n = n + 1\n";
    OutlFreeAll();
    Open(AppText(body));
    Box() = BoxRecord{};
    EXPECT_EQ("", Compile());
    return Box().steps;
  };
  setenv("LD_LIBRARY_PATH", TARN_EXTSAMPLE_DIR, 1);
  LONG base = steps(1, 1);
  EXPECT_EQ(base + 5, steps(6, 1));
  EXPECT_EQ(base + 1, steps(1, 2));
  unsetenv("LD_LIBRARY_PATH");
  ModelSetStatusBox(nullptr);
}

// An item with a Menu gets a menu record: empty for a menu of its own or
// none to take; else the class that supplies it and, in its last word, that
// class's offset within the item's object.
TEST_F(AppCompileTest, MenusTakenFromClassesAreRecordedWithTheirClassesOffset) {
  Open(AppText("Global Declarations\n  Variables\n  Class Definitions\n"
               "    Form Window Class: clsFirst\n      Instance Variables\n        Number: nFirst\n"
               "    Form Window Class: clsMenued\n      Menu\n        Menu Item: Go\n"
               "    Form Window Class: clsBoth\n      Derived From\n        Class: clsFirst\n        Class: clsMenued\n"
               "      Menu\n"
               "Form Window: frmBoth\n  Class: clsBoth\n  Menu\n"
               "Form Window: frmOwn\n  Class: clsBoth\n  Menu\n    Menu Item: Mine\n"
               "Form Window: frmNone\n  Menu\n"));
  ASSERT_EQ("", Compile());
  HITEM menued = Find("Form Window Class: clsMenued");
  ASSERT_TRUE(menued && Find("clsBoth: frmBoth") && Find("clsBoth: frmOwn") && Find("Form Window: frmNone"));
  auto record = [&](const char* line) { return Record(Find(line), DK_STRUCT); };
  std::vector<BYTE> inherited = {0, 0, 0, 0, 13, 0};
  tarn::put32(inherited.data(), menued);
  EXPECT_EQ(inherited, record("clsBoth: frmBoth"));
  EXPECT_EQ(inherited, record("Form Window Class: clsBoth"));
  EXPECT_EQ(std::vector<BYTE>{}, record("clsBoth: frmOwn"));
  EXPECT_EQ(std::vector<BYTE>{}, record("Form Window: frmNone"));
  EXPECT_FALSE(ItemHasAttrRecord(Find("Form Window Class: clsFirst"), DK_STRUCT)) << "no Menu, no record";
}

TEST_F(AppCompileTest, OnlyWhatChangedIsCompiledAgain) {
  Open(ReadSource("tests/apps/layout.apt"));
  ASSERT_EQ("", Compile());
  // Compiled and current: nothing is done at all.
  HITEM kept = Find("Return nValue * 2"), changed = Find("Return nMax");
  std::vector<BYTE> marker(Record(kept, DK_CODE));
  marker[0] = 0x5A;  // shows whether the block is written again
  ASSERT_TRUE(ItemStoreAttr(kept, DK_CODE, marker.data(), static_cast<WORD>(marker.size())));
  ASSERT_EQ("", Compile());
  EXPECT_EQ(0x5A, Record(kept, DK_CODE)[0]);
  // One statement edited: the declarations stay, that statement alone is
  // compiled again.
  Edit(changed, "nMax + 1");
  EXPECT_FALSE(HeaderFlag(ohdr::fStringsAttached));
  EXPECT_FALSE(ItemGetFlag0100(changed));
  ASSERT_EQ("", Compile());
  EXPECT_TRUE(declarationsWereValid);
  EXPECT_EQ(0x5A, Record(kept, DK_CODE)[0]);
  EXPECT_TRUE(ItemGetFlag0100(changed));
  EXPECT_EQ(0, Record(changed, DK_CODE)[0]);
  // A new declaration makes everything compile again.
  Edit(Find("Number: nLocal"), "nLocalToo");
  ASSERT_EQ("", Compile());
  EXPECT_FALSE(declarationsWereValid);
  EXPECT_EQ(0, Record(kept, DK_CODE)[0]);
}

// A discard and a failed compile take the constants' sizes with their
// values: no constant is left looking evaluated.
TEST_F(AppCompileTest, DiscardAndFailureClearTheConstantsSizes) {
  Open(ReadSource("tests/apps/layout.apt"));
  ASSERT_EQ("", Compile());
  HITEM twice = Find("Number: nTwice");
  EXPECT_EQ(13, Word(twice, DK_INT));
  Edit(Find("Number: nLocal"), "nLocalToo");  // a declaration: the compiled state goes
  EXPECT_FALSE(ItemHasAttrRecord(twice, DK_INT));
  ASSERT_EQ("", Compile());
  EXPECT_EQ(13, Word(twice, DK_INT));
  Edit(Find("Number: nLocalToo"), "nLocal");
  Edit(Find("Return nMax"), "nMax +");
  EXPECT_NE("", Compile());
  EXPECT_FALSE(ItemHasAttrRecord(twice, DK_INT));
}

// One small application per error group: the message and the item it is
// shown at. A failed compile leaves no symbol table and declarations not
// valid.
TEST_F(AppCompileTest, ErrorsAreShownAtTheirItems) {
  struct Case {
    std::string body;
    const char* expected;
    Case(const char* b, const char* e) : body(b), expected(e) {}
    // A statement of the start-up actions after a prefix of declarations.
    Case(const char* prefix, const char* statement, const char* e) : body(std::string(prefix) + statement), expected(e) {}
  };
  const char* kArrayCalls =
      "Global Declarations\n  Variables\n    Number: nOne\n    Number: nMany[3]\n    String: sMany[*]\n"
      "  Internal Functions\n    Function: FArray\n      Parameters\n        Number: nA[*]\n"
      "    Function: FOne\n      Parameters\n        Number: n\n"
      "  Application Actions\n    On TVM_AppStartup\n      ";
  const char* kConstants = "Global Declarations\n  Constants\n    System\n    User\n      Number: NUM_Five = 5\n      ";
  const char* kHandleRefs =
      "Form Window: frmA\n  Window Variables\n    Number: nWin\nForm Window: frmB\n"
      "Global Declarations\n  Variables\n    Window Handle: hW\n"
      "  Application Actions\n    On TVM_AppStartup\n      ";
  const Case cases[] = {
      {"Global Declarations\n  Internal Functions\n    Function: F\n      Actions\n        Return 1 +\n",
       "Error... Invalid expression. @ Return 1 +"},
      {"Global Declarations\n  Internal Functions\n    Function: F\n      Actions\n        Return 'a' * 2\n",
       "Error... Numeric required. @ Return 'a' * 2"},
      {"Global Declarations\n  Internal Functions\n    Function: F\n      Actions\n        Return nNowhere\n",
       "Error... Symbol is undefined or unable to be referenced from current location: nNowhere @ Return nNowhere"},
      {"Global Declarations\n  Internal Functions\n    Function: F\n      Actions\n        While 1 = 1\n"
       "          Else\n",
       "Error... Else or Else If statement is not preceded by If statement. @ Else"},
      {"Global Declarations\n  Internal Functions\n    Function: F\n      Actions\n        Break\n",
       "Error... Break with no loop or corresponding loop name. @ Break"},
      {"Global Declarations\n  Internal Functions\n    Function: F\n      Actions\n        Loop Outer\n"
       "          Break Inner\n",
       "Error... Break with no loop or corresponding loop name. @ Break Inner"},
      {"Global Declarations\n  Variables\n    Number: nPick\n  Internal Functions\n    Function: F\n"
       "      Actions\n        Select Case 1\n          Case nPick\n",
       "Error... A system or user defined constant or numeric value is required here. @ Case nPick"},
      {"Global Declarations\n  Variables\n    Number: nPick\n  Constants\n    System\n    User\n"
       "      Number: nBad = nPick + 1\n",
       "Error... Constant expression expected or undefined value used in constant expression. @ Number: nBad = nPick + 1"},
      // A constant's value is of the kind it is declared with.
      {kConstants, "String: sBad = 5\n", "Error... Data type mismatch @ String: sBad = 5"},
      {kConstants, "Number: nBad = 'five'\n", "Error... Data type mismatch @ Number: nBad = 'five'"},
      {kConstants, "String: sBad = NUM_Five\n", "Error... Data type mismatch @ String: sBad = NUM_Five"},
      {kConstants, "Date/Time: dtBad = 'today'\n", "Error... Data type mismatch @ Date/Time: dtBad = 'today'"},
      {"Global Declarations\n  Variables\n    Number: nTwin\n    String: nTwin\n",
       "Error... Duplicate symbol. @ String: nTwin"},
      {"Global Declarations\n  Application Actions\n    On TVM_Create\n    On 4097\n",
       "Error... Duplicate ON message. @ On 4097"},
      {"Form Window: frmA\n  Class: clsNowhere\n", "Error... Does not reference a defined class. @ clsNowhere: frmA"},
      {"Global Declarations\n  Variables\n    Window Handle: hW\n  Class Definitions\n    Functional Class: clsF\n"
       "      Functions\n        Function: F\n          Actions\n            Return 1\n"
       "  Application Actions\n    On TVM_AppStartup\n      Call hW.clsF.F()\n",
       "Error... Functional classes are not window classes, hence they can not be qualified with a window handle. "
       "@ Call hW.clsF.F()"},
      // An array goes only to an array parameter of the same kind of element.
      {kArrayCalls, "Call FArray(nOne)\n", "Error... Function parameter 1 does not match declared data type @ Call FArray(nOne)"},
      {kArrayCalls, "Call FArray(sMany)\n", "Error... Function parameter 1 does not match declared data type @ Call FArray(sMany)"},
      {kArrayCalls, "Call FOne(nMany)\n", "Error... Function parameter 1 does not match declared data type @ Call FOne(nMany)"},
      // After a handle, a form's name reaches that form's own names; a name
      // that no form has is still refused.
      {kHandleRefs, "Set hW.nNowhere = 1\n",
       "Error... Handle Semi-qualified reference not allowed because nNowhere is not a child window or variable of a "
       "form, dialog, or table. @ Set hW.nNowhere = 1"},
      {kHandleRefs, "Set hW.frmA.nNowhere = 1\n",
       "Error... Symbol is undefined or unable to be referenced from current location: nNowhere @ Set hW.frmA.nNowhere = 1"},
      {kHandleRefs, "Set hW.frmB.nWin = 1\n",
       "Error... Symbol is undefined or unable to be referenced from current location: nWin @ Set hW.frmB.nWin = 1"},
      {"Form Window: frmA\n  Icon File: /nonexistent/tarn.ico\n", "Error... Cannot open icon file. @ Form Window: frmA"},
      {"Global Declarations\n  External Functions\n    Library name: libtarn_nowhere.so\n"
       "      Function: nothing\n        Export Ordinal: 0\n",
       "Error... Cannot find external library. @ Library name: libtarn_nowhere.so"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    OutlFreeAll();
    Open(AppText(c.body));
    EXPECT_EQ(c.expected, Compile());
    // A build without the outline says the same, its values filled in.
    std::string said = c.expected;
    said = said.substr(std::strlen("Error... "), said.find(" @ ") - std::strlen("Error... "));
    EXPECT_EQ(0u, std::string(CmpLastFailure()).rfind(said, 0)) << CmpLastFailure();
    EXPECT_FALSE(HeaderFlag(ohdr::fCompiled));
    EXPECT_FALSE(HeaderFlag(ohdr::fStringsAttached));
  }
}

TEST_F(AppCompileTest, EmptyConditionsGetEmptyBlocksAndEmptyStatementsFail) {
  Open(AppText("Form Window: frmA\n  Contents\n    Pushbutton: pbA\n"
               "  Message Actions\n    On TVM_Create\n      If 1 = 1\n        Return 1\n"));
  ASSERT_EQ("", Compile());
  for (const char* line : {"If", "Return"}) {
    SCOPED_TRACE(line);
    OutlFreeAll();
    std::string body = std::string("Global Declarations\n  Internal Functions\n    Function: F\n      Actions\n        ") +
                       line + "\n";
    Open(AppText(body));
    EXPECT_EQ("Error... Invalid expression. @ " + std::string(line), Compile());
  }
}

TEST_F(AppCompileTest, IconFilesLoadByTheirDosNamesAndEmptyOnesAreRefused) {
  std::string folder = testing::TempDir() + "/icon_names";
  std::filesystem::create_directories(folder + "/Icons");
  const std::string bytes = "icon bytes, read whole";
  std::ofstream(folder + "/Icons/App.ico", std::ios::binary) << bytes;
  std::ofstream(folder + "/Icons/Empty.ico", std::ios::binary);
  // Backslashes and another case, as applications written elsewhere name them.
  Open(AppText("Form Window: frmA\n  Icon File: " + folder + "\\icons\\APP.ICO\n"));
  ASSERT_EQ("", Compile());
  HITEM form = Find("Form Window: frmA");
  WORD blob = ItemGetPicture(OutlCurrentIndex(), form, 128);
  ASSERT_TRUE(blob);
  DWORD size = 0;
  LPVOID copy = BlobGetData(OutlCurrentIndex(), blob, &size);
  ASSERT_TRUE(copy);
  EXPECT_EQ(bytes, std::string(static_cast<const char*>(copy), size));
  BlobFreeCopy(copy);
  OutlFreeAll();
  Open(AppText("Form Window: frmA\n  Icon File: " + folder + "/Icons/Empty.ico\n"));
  EXPECT_EQ("Error... Improper icon file format. @ Form Window: frmA", Compile());
  EXPECT_FALSE(ItemGetPicture(OutlCurrentIndex(), Find("Form Window: frmA"), 128));
  std::filesystem::remove_all(folder);
}

}  // namespace

