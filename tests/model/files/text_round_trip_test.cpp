// The text form reads back what it wrote: write, read, write again gives
// the same text, in both forms, for the sample application and for
// classes and tool bars that had no attribute lines of their own (whose
// values are the class placeholders).
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "model/files/text_reader.h"
#include "model/files/text_writer.h"
#include "model/class_names.h"
#include "model/grammar/item_type_codes.h"
#include "model/item_find.h"
#include "model/item_nav.h"
#include "model/item_record.h"
#include "model/outline.h"
#include "tests/model/support/model_world.h"
#include "tests/support/source_tree.h"

namespace {

std::string Write(BOOL indented) {
  std::string out;
  TextWriteOptions o;
  o.indented = indented;
  TextFormWrite(&out, o);
  return out;
}

std::string Lines(std::initializer_list<const char*> lines) {
  std::string s;
  for (const char* l : lines) s += std::string(l) + "\r\n";
  return s;
}

std::string SampleText() { return testsupport::ReadSourceFile("samples/sample.apt"); }

// Classes of every window kind and of a child object without attribute
// lines, instances of them, and the tool bars of derived forms.
std::string ClassesWithoutAttributes() {
  return Lines({
      ".head 0 +  Application Description: classes without attribute lines",
      ".head 1 -  Outline Version - 4.0.22",
      ".head 1 +  Global Declarations",
      ".head 2 +  Class Definitions",
      ".head 3 +  Form Window Class: clsForm",
      ".head 3 +  Dialog Box Class: clsDialog",
      ".head 3 +  Table Window Class: clsTable",
      ".head 3 +  MDI Window Class: clsMdi",
      ".head 3 +  Data Field Class: clsField",
      ".head 3 +  Pushbutton Class: clsButton",
      ".head 3 +  Form Window Class: clsDerived",
      ".head 4 +  Derived From",
      ".head 5 -  Class: clsForm",
      ".head 1 +  Form Window: frmA",
      ".head 2 -  Class: clsForm",
      ".head 2 +  Tool Bar",
      ".head 1 +  Dialog Box: dlgA",
      ".head 2 -  Class: clsDialog",
      ".head 2 +  Tool Bar",
      ".head 1 +  Table Window: tblA",
      ".head 2 -  Class: clsTable",
      ".head 2 +  Tool Bar",
      ".head 1 +  Form Window: frmB",
      ".head 2 -  Class: clsDerived",
  });
}

class TextRoundTripTest : public modeltest::ModelTest {
 protected:
  // Reads the text into a new outline, leaving it current.
  static void Read(const std::string& text) {
    TextReadResult r = TextFormRead(text.data(), static_cast<DWORD>(text.size()), TextReadOptions{});
    ASSERT_TRUE(r.outline);
  }

  static void ExpectSettled(const std::string& source) {
    for (BOOL indented : {FALSE, TRUE}) {
      SCOPED_TRACE(indented ? "indented form" : "head form");
      modeltest::AnswerBoxes(IDCANCEL);
      ASSERT_NO_FATAL_FAILURE(Read(source));
      std::string first = Write(indented);
      OutlFreeAll();
      ASSERT_NO_FATAL_FAILURE(Read(first));
      std::string second = Write(indented);
      OutlFreeAll();
      EXPECT_EQ(0, modeltest::BoxCount()) << modeltest::LastBox().text;
      EXPECT_EQ(first, second);
    }
  }
};

TEST_F(TextRoundTripTest, TheSampleApplicationSettlesAtTheFirstWrite) { ExpectSettled(SampleText()); }

TEST_F(TextRoundTripTest, ClassesAndToolBarsWithoutAttributeLinesReadBackAsWritten) {
  ExpectSettled(ClassesWithoutAttributes());
}

TEST_F(TextRoundTripTest, ClassPlaceholdersAreWrittenAsClassDefault) {
  modeltest::AnswerBoxes(IDCANCEL);
  ASSERT_NO_FATAL_FAILURE(Read(ClassesWithoutAttributes()));
  std::string text = Write(TRUE);
  EXPECT_NE(std::string::npos, text.find("\t\t\t\t\tInitial State: Class Default\r\n")) << text;
  EXPECT_EQ(std::string::npos, text.find("Initial State:\r\n")) << text;
  EXPECT_EQ(std::string::npos, text.find("Visible?\r\n")) << text;
  EXPECT_EQ(std::string::npos, text.find("Width: \r\n")) << text;
  EXPECT_EQ(0, modeltest::BoxCount());
}

// Files written before the placeholders had a text of their own: an empty
// LIST value of a class property is the placeholder, not the list's first
// choice.
TEST_F(TextRoundTripTest, EmptyClassListValuesOfOlderFilesReadAsThePlaceholder) {
  modeltest::AnswerBoxes(IDCANCEL);
  ASSERT_NO_FATAL_FAILURE(Read(Lines({
      ".head 0 +  Application Description: an older file",
      ".head 1 -  Outline Version - 4.0.22",
      ".head 1 +  Global Declarations",
      ".head 2 +  Class Definitions",
      ".head 3 +  Form Window Class: clsForm",
      ".head 4 +  Display Settings",
      ".head 5 -  Initial State:",
      ".head 5 -  Maximizable?",
      ".head 5 +  Window Location and Size",
      ".head 6 -  Width: ",
  })));
  std::string text = Write(FALSE);
  EXPECT_NE(std::string::npos, text.find("Initial State: Class Default\r\n")) << text;
  EXPECT_NE(std::string::npos, text.find("Maximizable? Class Default\r\n")) << text;
  EXPECT_EQ(std::string::npos, text.find("Maximized")) << text;
  EXPECT_EQ(std::string::npos, text.find("0.0\"")) << text;
  EXPECT_EQ(0, modeltest::BoxCount());
}

}  // namespace

// A variable of a functional class is written "<class>: <name>": the
// class may be defined below it, and the line reads back to a class
// reference naming that class, in globals, parameters and locals alike.
TEST_F(TextRoundTripTest, FunctionalClassVariablesCarryTheirClass) {
  std::string source = Lines({
      ".head 0 +  Application Description: class-typed variables",
      ".head 1 -  Outline Version - 4.0.22",
      ".head 1 +  Global Declarations",
      ".head 2 +  Variables",
      ".head 3 -  clsCounter: oCount",
      ".head 3 -  Number: nPlain",
      ".head 2 +  Internal Functions",
      ".head 3 +  Function: Use",
      ".head 4 -  Description:",
      ".head 4 -  Returns",
      ".head 4 +  Parameters",
      ".head 5 -  clsCounter: oIn",
      ".head 4 -  Static Variables",
      ".head 4 +  Local variables",
      ".head 5 -  clsCounter: oMine[*]",
      ".head 4 -  Actions",
      ".head 2 +  Class Definitions",
      ".head 3 +  Functional Class: clsCounter",
      ".head 4 -  Description:",
      ".head 4 -  Derived From",
      ".head 4 -  Class Variables",
      ".head 4 +  Instance Variables",
      ".head 5 -  Number: nCount",
      ".head 4 -  Functions",
  });
  ExpectSettled(source);
  modeltest::AnswerBoxes(IDCANCEL);
  ASSERT_NO_FATAL_FAILURE(Read(source));
  EXPECT_EQ(source, Write(FALSE));
  HITEM variables = ItemFindByTypePath(0, itype::Application, itype::Globals, itype::Variables);
  HITEM o = ItemFirstRealChild(variables);
  ASSERT_EQ(itype::ClsObjFunction, ItemGetType(o));
  EXPECT_TRUE(ItemIsClassRef(o));
  EXPECT_EQ("clsCounter", ClsClassNameOf(o));
  EXPECT_EQ(itype::NumberVar, ItemGetType(ItemNextRealSibling(o)));
  EXPECT_EQ(0, modeltest::BoxCount());
}

// A label that is no single name stays an error where no keyword fits.
TEST_F(TextRoundTripTest, ClassVariableLabelMustBeOneName) {
  modeltest::AnswerBoxes(IDOK);
  std::string text = Lines({
      ".head 0 +  Application Description: a bad label",
      ".head 1 -  Outline Version - 4.0.22",
      ".head 1 +  Global Declarations",
      ".head 2 +  Variables",
      ".head 3 -  not a class: oCount",
  });
  TextReadResult bad = TextFormRead(text.data(), static_cast<DWORD>(text.size()), TextReadOptions{});
  EXPECT_NE(0, modeltest::BoxCount());
  if (bad.outline) {
    HITEM variables = ItemFindByTypePath(0, itype::Application, itype::Globals, itype::Variables);
    EXPECT_EQ(0u, ItemFirstRealChild(variables));
  }
}
