/*
 * Checks the rules for an include search path and the release of a built choice list. The path
 * test runs accepted and refused paths through one table and compares the result and the message
 * box. The choice test puts static and allocated texts into one list and expects it emptied.
 */
#include "editors/editors.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/model/support/model_world.h"

namespace {

using IncludePathTest = modeltest::ModelTest;

TEST_F(IncludePathTest, PathsWithTooManyElementsOrBlanksAreRefused) {
  std::string nineteen, twenty;
  // Nineteen elements are the most that pass; the twentieth is refused.
  for (int i = 0; i < 19; ++i) nineteen += "d;";
  twenty = nineteen + "e;";
  struct Case {
    std::string path;
    BOOL ok;
    const char* message;
  } cases[] = {{"c:\\libs;d:\\more", TRUE, nullptr},
               {nineteen, TRUE, nullptr},
               {twenty, FALSE, "The include file path has too many elements!"},
               {"c:\\my libs", FALSE, "Spaces are not allowed in the include file path."}};
  for (const Case& c : cases) {
    modeltest::AnswerBoxes(IDOK);
    EXPECT_EQ(c.ok, IncCheckSearchPath(0, c.path.c_str())) << c.path;
    if (c.message) {
      ASSERT_EQ(1, modeltest::BoxCount()) << c.path;
      EXPECT_EQ(c.message, modeltest::LastBox().text);
      EXPECT_EQ(static_cast<UINT>(MB_ICONEXCLAMATION | MB_TASKMODAL), modeltest::LastBox().style);
    } else {
      EXPECT_EQ(0, modeltest::BoxCount()) << c.path;
    }
  }
}

}  // namespace

#include <cstring>

#include "model/grammar/grammar_tables.h"
#include "model/memory.h"

namespace {

TEST_F(IncludePathTest, BuiltChoicesReleaseOnlyTheTextsTheyOwn) {
  // Six bytes hold five letters and the terminator. These two texts belong to the list, the
  // default text and marker do not.
  char* font = static_cast<char*>(MemAllocFar(6));
  std::strcpy(font, "Arial");
  char* size = static_cast<char*>(MemAllocFar(3));
  std::strcpy(size, "10");
  static const char kDefault[] = "Default";
  ChoiceEntry list[] = {{kDefault, 1}, {kChoiceInheritMarker, 399}, {font, 2}, {size, 3}, {nullptr, 0}};
  attrBuiltChoices = list;
  AttrFreeBuiltChoices();  // the sanitizer build catches a free of a static text
  for (const ChoiceEntry& e : list) {
    EXPECT_EQ(nullptr, e.text);
    EXPECT_EQ(0, e.value);
  }
  // The list is on the stack, so the global pointer must not outlive it.
  attrBuiltChoices = nullptr;
}

}  // namespace
