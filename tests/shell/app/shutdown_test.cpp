// The shutdown: its steps in their order, each once, and a second run
// that finds nothing left to free.
#include <string>
#include <vector>

#include "app_fixture.h"
#include "platform/oleobj/oleobj.h"

namespace {

std::vector<std::string> g_steps;
void Record(const char* step) { g_steps.push_back(step); }

using apptest::AppTest;

TEST_F(AppTest, ShutdownReleasesInItsOrder) {
  ASSERT_TRUE(Start("sample.apt"));
  ASSERT_NE(0u, maiOleClient);
  int clients = tarn::oleobj::client_count();
  g_steps.clear();
  MaiShutdownSetObserver(Record);
  End();
  const std::vector<std::string> expected = {
      "user windows", "shared drawing objects", "outlines", "window layer", "compiler buffers",
      "display resources and main windows", "OLE client", "grammar", "country table", "SQL cursor table",
      "brushes and pens", "yielding", "database client", "evaluation stack", "run-time support library",
      "report engine", "controls library",
  };
  EXPECT_EQ(expected, g_steps);
  EXPECT_EQ(0, hwndOutlineFrame);
  EXPECT_EQ(0u, maiOleClient);
  EXPECT_EQ(clients - 1, tarn::oleobj::client_count());
  EXPECT_EQ(0, maiGrammarHandle);
  EXPECT_EQ(0, OutlApplicationIndex());
  for (int i = 1; i <= kMaiChainLinks; ++i) EXPECT_FALSE(MaiChainLinkPresent(i)) << MaiChainLinkName(i);

  // After a partial start or a second call there is nothing left: each
  // step tests what it frees.
  g_steps.clear();
  MaiShutdown();
  EXPECT_EQ(expected, g_steps);
  EXPECT_EQ(clients - 1, tarn::oleobj::client_count());
}

}  // namespace
