// The designer's custom control class names are those the libraries register.
#include "designer/custom_class_name.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "windows/ctl_libraries.h"

namespace {

TEST(FedCustomClassName, FormatsThePrefixTheHexNumberAndTheClass) {
  struct Case {
    WORD number;
    const char* cls;
    const char* expected;
  } cases[] = {
      {0x1A02, "Spin", "TarnCC:1a02:Spin"},
      {0, "Grid", "TarnCC:0:Grid"},
      {0xFFFF, "", "TarnCC:ffff:"},
  };
  for (const Case& c : cases) {
    char name[64] = {};
    // The result is the length without the terminator: "TarnCC:1a02:Spin" gives 16. The hex digits
    // are lower case and not padded, so 0 is a single digit.
    EXPECT_EQ(static_cast<int>(std::string(c.expected).size()), FedCustomClassName(name, sizeof name, c.number, c.cls));
    EXPECT_STREQ(c.expected, name);
  }
  char layer[64] = {}, designer[64] = {};
  // The library side takes 2 and 0x1A00 separately, the designer the combined 0x1A02; both must
  // arrive at the same name.
  CtlWndClassName(2, 0x1A00, "Spin", layer, sizeof layer);
  FedCustomClassName(designer, sizeof designer, 0x1A02, "Spin");
  EXPECT_STREQ(layer, designer);
}

TEST(FedCustomClassName, StaysInsideTheBuffer) {
  char small[10];
  // Filled with x so that a missing terminator would show in the comparison.
  std::memset(small, 'x', sizeof small);
  EXPECT_EQ(9, FedCustomClassName(small, 10, 0x1A02, "Spin"));
  EXPECT_STREQ("TarnCC:1a", small);
  char name[300] = {};
  std::string longName(400, 'a');
  // The class part is cut to 200 characters. The total of 212 is well below the 300 bytes of the
  // buffer, so it is not the buffer that limits it here.
  EXPECT_EQ(7 + 4 + 1 + 200, FedCustomClassName(name, sizeof name, 0x1A02, longName.c_str()));
}

}  // namespace
