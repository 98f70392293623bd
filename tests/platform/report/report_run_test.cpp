// Reports run over fed records: where the detail line's fields go.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "platform/kernel/bytes.h"
#include "platform/kernel/global_memory.h"
#include "platform/numlib/number.h"
#include "platform/report/report_run.h"
#include "platform/report/template_file.h"

namespace {

using namespace tarn::report;

int fed = 0;
BOOL OneRecord(HWND, WORD, WORD code) {
  if (code == 1) fed = 0;
  return fed++ < 1;
}

// A field moved right by its number variable's value times its step: the
// place is worked out without wrapping, so a huge indent puts the field
// past the page instead of somewhere on it.
TEST(ReportRun, FieldsMoveByTheirIndentWithoutWrapping) {
  Template t;
  int bad = 0;
  ASSERT_TRUE(ParseTemplate("INPUT STRING column1\nVARIABLE NUMBER indent\nOBJECT 64 column1 500 indent 250\n", &t,
                            &bad));
  struct Case {
    int32_t indent;
    int x;
  } cases[] = {
      {0, 500},
      {3, 1250},
      {-5, 0},               // never left of the margin
      {17179870, INT_MAX},   // 250 times it wraps to 204 in 32 bits
      {-17179870, 0},
  };
  for (const Case& c : cases) {
    Report r;
    r.tpl = t;
    r.objectFonts.assign(t.objects.size(), ObjectFont{});
    NUMBER n;
    NumFromLong(&n, c.indent);
    r.variables[1] = Value{RPT_TYPE_NUMBER, std::vector<BYTE>(n.b, n.b + NUMBER_SIZE)};
    r.fetchRecord = OneRecord;
    RunReport(&r);
    ASSERT_EQ(r.pages.size(), 1u);
    ASSERT_EQ(r.pages[0].size(), 1u) << c.indent;
    ASSERT_EQ(r.pages[0][0].runs.size(), 1u);
    EXPECT_EQ(r.pages[0][0].runs[0].x, c.x) << c.indent;
  }
}

}  // namespace
