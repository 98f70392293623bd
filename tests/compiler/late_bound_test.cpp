// Late-bound function tables: what the compile driver stores for classes
// and their bases, the conflicts of multiple inheritance and redefinition,
// and the run-time check of a function against a late-bound descriptor.
#include <algorithm>
#include <gtest/gtest.h>

#include "app_compile_fixture.h"
#include "compiler/late_bound.h"
#include "model/class_names.h"
#include "model/item_class.h"

namespace {

using cmptest::AppCompileTest;
using cmptest::AppText;

// A functional class: "Name" derived from the bases, with its functions
// given as (name, returns, parameters, action) text.
struct Fn {
  const char* name;
  const char* returns;  // "" for none
  const char* params;   // lines, "" for none
  // One statement, written at the depth of an action line.
  const char* action;
};

// Builds the outline text of one class, where the indentation gives the nesting. Headings such as
// "Derived From" and "Parameters" are written even when nothing stands below them.
std::string Class(const char* name, std::initializer_list<const char*> bases, const char* vars,
                  std::initializer_list<Fn> functions) {
  std::string s = std::string("    Functional Class: ") + name + "\n      Derived From\n";
  for (const char* b : bases) s += std::string("        Class: ") + b + "\n";
  s += "      Instance Variables\n";
  if (*vars) s += std::string("        ") + vars + "\n";
  s += "      Functions\n";
  for (const Fn& f : functions) {
    s += std::string("        Function: ") + f.name + "\n          Returns\n";
    if (*f.returns) s += std::string("            ") + f.returns + "\n";
    s += "          Parameters\n";
    // Only the first line gets its indentation here. Further parameters must bring their own line
    // break and twelve blanks, as "Number: n\n            String: s[*]" does in a test below.
    if (*f.params) s += std::string("            ") + f.params + "\n";
    s += std::string("          Actions\n            ") + f.action + "\n";
  }
  return s;
}

// Puts the classes under "Class Definitions", itself two blanks deep, which is why Class starts
// its text with four.
std::string App(const std::string& classes) { return AppText("Global Declarations\n  Class Definitions\n" + classes); }

TEST_F(AppCompileTest, MergedTablesNameTheImplementationAndWhereItsDataLies) {
  // C derives from A (13 bytes) and B; B's Show calls Tag late-bound, C
  // redefines Tag: C's entry runs C's Tag at C's own data, 13 bytes before
  // the B part that the call in Show is compiled for.
  Open(App(Class("A", {}, "Number: nA", {{"Count", "Number:", "", "Return nA"}}) +
           Class("B", {}, "String: sB",
                 {{"Tag", "String:", "", "Return 'b'"}, {"Show", "String:", "", "Return ..Tag()"}}) +
           Class("C", {"A", "B"}, "", {{"Tag", "String:", "", "Return 'c'"}})));
  // Compile returns the text of the error, so an empty string means that the application compiled.
  ASSERT_EQ("", Compile());
  HITEM b = ClsFindClassByName("B"), c = ClsFindClassByName("C");
  // A late-bound function has one number for its name, and the same number finds the entry of Tag
  // in the table of B and in that of C.
  WORD number = CmpLateFunctionNumber("Tag");
  ASSERT_NE(0, number);
  HITEM fn = 0;
  WORD off[4] = {};
  ASSERT_TRUE(CmpLateBoundEntry(b, number, &fn, off));
  // B is written before C, and its Tag is the one expected here: B's own table leads to B's own
  // function.
  EXPECT_EQ(Find("Function: Tag"), fn);
  // B both declares and implements Tag, so there is no distance to any other part and all four
  // words are 0.
  EXPECT_EQ((std::vector<WORD>{0, 0, 0, 0}), std::vector<WORD>(off, off + 4));
  ASSERT_TRUE(CmpLateBoundEntry(c, number, &fn, off));
  EXPECT_EQ(c, ItemEnclosingClassDef(fn));
  // The first 13 is the distance between C's data, where the implementation runs, and the B part
  // the call is compiled for. The second is where that B part lies in C, behind the 13 bytes of A.
  EXPECT_EQ((std::vector<WORD>{13, 0, 13, 0}), std::vector<WORD>(off, off + 4));
  // Nothing calls Count with "..", so it is not late-bound and has no entry, although C inherits
  // it.
  EXPECT_FALSE(CmpLateBoundEntry(c, CmpLateFunctionNumber("Count"), &fn, off));
}

TEST_F(AppCompileTest, InheritedEntriesKeepTheirImplementationAndMoveTheirDeclaration) {
  // C adds no function of its own here, so its table can only hold what it takes over from B.
  Open(App(Class("A", {}, "Number: nA", {}) +
           Class("B", {}, "", {{"Tag", "String:", "", "Return 'b'"}, {"Show", "String:", "", "Return ..Tag()"}}) +
           Class("C", {"A", "B"}, "", {})));
  ASSERT_EQ("", Compile());
  HITEM fn = 0;
  WORD off[4] = {};
  ASSERT_TRUE(CmpLateBoundEntry(ClsFindClassByName("C"), CmpLateFunctionNumber("Tag"), &fn, off));
  EXPECT_EQ(ClsFindClassByName("B"), ItemEnclosingClassDef(fn));
  // B's Tag runs on B's own part, so the first offset stays 0. That part still lies behind the 13
  // bytes of A within C, so the third word is 13 as in the test above.
  EXPECT_EQ((std::vector<WORD>{0, 0, 13, 0}), std::vector<WORD>(off, off + 4));
}

TEST_F(AppCompileTest, LateBoundConflictsAreReported) {
  struct Case {
    std::string classes;
    const char* expected;
  };
  // The "..F" calls in G and H are what make F late-bound. In the last three cases B changes one
  // thing each: it drops the parameter, returns a String, or takes a String parameter.
  const Case cases[] = {
      // One late-bound function inherited through two direct bases.
      {Class("A", {}, "", {{"F", "Number:", "", "Return 1"}, {"G", "Number:", "", "Return ..F()"}}) +
           Class("B", {}, "", {{"F", "Number:", "", "Return 2"}, {"H", "Number:", "", "Return ..F()"}}) +
           Class("C", {"A", "B"}, "", {}),
       "Class, C, inherits a late-bound function, F, from two direct base classes, A and B."},
      // Redefinitions that change the signature, found when the tables merge.
      {Class("A", {}, "", {{"F", "Number:", "Number: n", "Return n"}, {"G", "Number:", "", "Return ..F(1)"}}) +
           Class("B", {"A"}, "", {{"F", "Number:", "", "Return 2"}}),
       "Class, B, defines function, F, in a way that conflicts with the same-named late-bound function inherited "
       "from its base class, A.  Mismatch in :Parameter Count"},
      {Class("A", {}, "", {{"F", "Number:", "Number: n", "Return n"}, {"G", "Number:", "", "Return ..F(1)"}}) +
           Class("B", {"A"}, "", {{"F", "String:", "Number: n", "Return 'x'"}}),
       "Class, B, defines function, F, in a way that conflicts with the same-named late-bound function inherited "
       "from its base class, A.  Mismatch in :Return Type"},
      {Class("A", {}, "", {{"F", "Number:", "Number: n", "Return n"}, {"G", "Number:", "", "Return ..F(1)"}}) +
           Class("B", {"A"}, "", {{"F", "Number:", "String: n", "Return 2"}}),
       "Class, B, defines function, F, in a way that conflicts with the same-named late-bound function inherited "
       "from its base class, A.  Mismatch in :Parameter Number 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    // The outline of the case before is freed first, so that its classes of the same names cannot
    // mix with the new ones.
    OutlFreeAll();
    Open(App(c.classes));
    EXPECT_EQ(c.expected, Compile());
  }
}

TEST_F(AppCompileTest, ObjectFunctionMustFitTheLateBoundDescriptor) {
  // F takes a Number and a String array and returns a String; G takes nothing and returns a
  // Number. The descriptors below are written to fit these two or to miss by one detail.
  Open(App(Class("A", {}, "",
                 {{"F", "String:", "Number: n\n            String: s[*]", "Return s[n]"},
                  {"G", "Number:", "", "Return 1"}})));
  ASSERT_EQ("", Compile());
  HITEM f = Find("Function: F"), g = Find("Function: G");
  // Reference (5), number, two offsets, result kind, count, kinds.
  auto desc = [](BYTE result, std::vector<BYTE> kinds) {
    // The fixed part is 13 bytes: 5 for the reference, 2 for the number, 4 for the two offsets,
    // then the result kind at 11 and the count at 12. The kinds follow from 13, one byte each. The
    // first 11 bytes stay zero because these cases vary only the signature.
    std::vector<BYTE> d(13 + kinds.size(), 0);
    d[11] = result;
    d[12] = static_cast<BYTE>(kinds.size());
    std::copy(kinds.begin(), kinds.end(), d.begin() + 13);
    return d;
  };
  struct Case {
    HITEM function;
    std::vector<BYTE> descriptor;
    UINT expected;
  };
  // For F the fitting descriptor has result 2 and kinds 1 and 0x82. A wrong result gives 3127, a
  // wrong parameter kind 3169 and a wrong count 3110. Kind 2 in place of 0x82 is refused too, so a
  // plain String does not pass for a String array.
  const Case cases[] = {
      {f, desc(2, {1, 0x82}), 0},     {f, desc(1, {1, 0x82}), 3127}, {f, desc(2, {1, 2}), 3169},
      {f, desc(2, {2, 0x82}), 3169},  {f, desc(2, {1}), 3110},       {f, desc(2, {1, 0x82, 1}), 3110},
      {g, desc(1, {}), 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.expected, CmpCheckLateBoundSignature(c.function, c.descriptor.data(),
                                                     static_cast<WORD>(c.descriptor.size())));
  }
  // A descriptor cut short never reads past its bytes.
  std::vector<BYTE> cut = desc(2, {1, 0x82});
  // The whole descriptor is 13 + 2 = 15 bytes. With a length of 14 its count still says two
  // parameters, but the second kind is outside, so the check must not report a fit.
  EXPECT_NE(0u, CmpCheckLateBoundSignature(f, cut.data(), 14));
}

// A form made from a window class takes the class's late-bound entries;
// a function of the form's own that redefines one must keep its signature.
TEST_F(AppCompileTest, WindowsOfAClassTakeItsLateBoundEntries) {
  // Only the return type and the returned value of the form's own Greeting vary; the class's
  // version stays a String. Show calls ..Greeting(), which makes that function late-bound.
  auto app = [](const char* ownReturns, const char* value) {
    return AppText(std::string("Global Declarations\n  Class Definitions\n    Form Window Class: clsPanel\n"
                               "      Functions\n        Function: Greeting\n          Returns\n            String:\n"
                               "          Parameters\n          Actions\n            Return 'class'\n"
                               "        Function: Show\n          Returns\n            String:\n"
                               "          Parameters\n          Actions\n            Return ..Greeting()\n"
                               "Form Window: frmMain\n  Class: clsPanel\n  Functions\n    Function: Greeting\n"
                               "      Returns\n        ") +
                   ownReturns + "\n      Parameters\n      Actions\n        Return " + value + "\n");
  };
  Open(app("String:", "'own'"));
  ASSERT_EQ("", Compile());
  // The form is looked up by its class name, as an object made from clsPanel, not as "Form Window:
  // frmMain".
  HITEM form = Find("clsPanel: frmMain");
  ASSERT_NE(0u, form);
  std::vector<LateBoundEntry> table = CmpReadLateTable(form);
  // One entry, not two: Show is inherited as well, but nothing calls it late-bound.
  ASSERT_EQ(1u, table.size());
  EXPECT_EQ(ItemGetType(table[0].function), 135);
  // The entry must lead to the Greeting below the form itself and not to the one in clsPanel that
  // it replaces.
  EXPECT_TRUE(ItemIsDescendant(form, table[0].function));
  OutlFreeAll();
  // The value 1 fits the Number return type, so the function is valid by itself and only the
  // difference from the class's String can be reported.
  Open(app("Number:", "1"));
  std::string box = Compile();
  // Only the form's name and the kind of mismatch are looked for, so the rest of the message may
  // change without breaking this test.
  EXPECT_NE(std::string::npos, box.find("frmMain")) << box;
  EXPECT_NE(std::string::npos, box.find("Return Type")) << box;
}

}  // namespace

namespace {

// A window class whose TVM_Create action sends a message to its bases.
// With own set, the class handles the message itself too (so its bases'
// two handlers do not conflict in its table).
std::string SendingApp(const std::string& bases, const char* derivedFrom, const char* send, bool own = false) {
  // nAny is declared so that one case can pass a variable, a valid Number but not a constant, as
  // the message. The bases are written before clsTop, which derives from them.
  std::string s = "Global Declarations\n  Variables\n    Number: nAny\n  Class Definitions\n" + bases +
                  "    Form Window Class: clsTop\n      Derived From\n" + derivedFrom +
                  "      Message Actions\n        On TVM_Create\n          " + send + "\n";
  if (own) s += "        On 5000\n          Return 3\n";
  return AppText(s);
}
// A class with a single message action. The message is inserted as text after "On ", so a number
// or a name can be given.
std::string Handler(const char* cls, const char* message) {
  return std::string("    Form Window Class: ") + cls + "\n      Message Actions\n        On " + message +
         "\n          Return 1\n";
}

TEST_F(AppCompileTest, ClassMessageSendsFindTheirHandlerAtCompileTime) {
  struct Case {
    std::string app;
    const char* expected;
  };
  // The message must be a constant, because its handler is looked up while compiling. 5000 is
  // handled by clsA and compiles, while 5001 has no handler in a base. With two bases handling
  // 5000 the send stays ambiguous even though clsTop handles it too: its own action keeps the
  // tables free of conflict but does not choose between the bases.
  const Case cases[] = {
      {SendingApp(Handler("clsA", "5000"), "        Class: clsA\n", "Call TevSendClassMessage(5000, 1, 2)"), ""},
      {SendingApp(Handler("clsA", "5000"), "        Class: clsA\n", "Call TevSendClassMessage(nAny, 1, 2)"),
       "Error... Constant expression expected or undefined value used in constant expression. @ "
       "Call TevSendClassMessage(nAny, 1, 2)"},
      {SendingApp(Handler("clsA", "5000"), "        Class: clsA\n", "Call TevSendClassMessage(5001, 1, 2)"),
       "Error... Indicated message not inherited by current class. @ Call TevSendClassMessage(5001, 1, 2)"},
      {SendingApp(Handler("clsA", "5000") + Handler("clsB", "5000"), "        Class: clsA\n        Class: clsB\n",
                  "Call TevSendClassMessage(5000, 1, 2)", true),
       "Error... Duplicate messages, with same number, defined in two classes: clsA:5000, clsB:5000. @ "
       "Call TevSendClassMessage(5000, 1, 2)"},
      {SendingApp(Handler("clsA", "5000"), "        Class: clsA\n", "Call TevSendClassMessage(5000, 1)"),
       "Error... Function call has wrong number of arguments. @ Call TevSendClassMessage(5000, 1)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    OutlFreeAll();
    Open(c.app);
    // An error is expected as its message, then " @ " and the source line it belongs to, so these
    // cases also check where the error is placed.
    EXPECT_EQ(c.expected, Compile());
  }
}

}  // namespace

namespace {

// The bases are given as complete lines with indentation and line break, or "" for none. Without
// menu, the class has no Menu heading at all, so it can only get a menu from a base.
std::string MenuClass(const char* name, const char* bases, bool menu) {
  std::string s = std::string("    Form Window Class: ") + name + "\n      Derived From\n" + bases;
  if (menu) s += "      Menu\n        Popup Menu: &File\n          Menu Item: &Open\n";
  return s;
}

TEST_F(AppCompileTest, AMenuIsInheritedFromOneBaseOnly) {
  struct Case {
    std::string classes;
    const char* expected;
  };
  // Two bases with menus are a conflict only while the class has no menu of its own, as the second
  // and third cases show. In the last case clsM has none itself but passes on that of clsB, so the
  // message names clsB as the source and clsM as the way to it.
  const Case cases[] = {
      {MenuClass("clsA", "", true) + MenuClass("clsB", "", false) + MenuClass("clsC", "        Class: clsA\n        Class: clsB\n", false), ""},
      {MenuClass("clsA", "", true) + MenuClass("clsB", "", true) + MenuClass("clsC", "        Class: clsA\n        Class: clsB\n", true), ""},
      {MenuClass("clsA", "", true) + MenuClass("clsB", "", true) + MenuClass("clsC", "        Class: clsA\n        Class: clsB\n", false),
       "Error... Object or class, clsC, inherits multiple menus, from  clsA  and  clsB . @ Form Window Class: clsC"},
      {MenuClass("clsA", "", true) + MenuClass("clsB", "", true) + MenuClass("clsM", "        Class: clsB\n", false) +
           MenuClass("clsC", "        Class: clsA\n        Class: clsM\n", false),
       "Error... Object or class, clsC, inherits multiple menus, from  clsA  and  clsB (through clsM). @ "
       "Form Window Class: clsC"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    // clsA, clsB and clsC come back in each case with different menus, so the previous outline has
    // to go before the next is opened.
    OutlFreeAll();
    Open(AppText("Global Declarations\n  Class Definitions\n" + c.classes));
    EXPECT_EQ(c.expected, Compile());
  }
}

}  // namespace
