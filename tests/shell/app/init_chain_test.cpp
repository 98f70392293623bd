// The initialisation chain: a failure at any link leaves nothing behind,
// and the clean-up frees in its own order.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/kernel/kernel_test_support.h"
#include "platform/kernel/module.h"
#include "shell/app/init_chain.h"
#include "shell/app/startup_state.h"

namespace {

std::vector<std::pair<int, MaiChainEvent>> g_events;
void Record(int link, MaiChainEvent e) { g_events.push_back({link, e}); }

class InitChainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    maiInstance = tarn::ProgramInstance();
    g_events.clear();
    MaiChainSetObserver(Record);
  }
  void TearDown() override {
    MaiFreeChain();
    MaiChainFailAt(0);
    MaiChainSetObserver(nullptr);
    tarn::KernelStopFailingAllocations();
  }
  static bool NothingPresent() {
    for (int i = 1; i <= kMaiChainLinks; ++i)
      if (MaiChainLinkPresent(i)) return false;
    return true;
  }
};

// The clean-up's order by link; the drag cursor (6) is a resource and is
// never freed on its own.
const int kFreeOrder[] = {1, 2, 3, 4, 5, 7, 9, 8};

TEST_F(InitChainTest, AFailureAtEachLinkFreesExactlyWhatWasSetUp) {
  for (int failing = 1; failing <= kMaiChainLinks; ++failing) {
    SCOPED_TRACE(MaiChainLinkName(failing));
    g_events.clear();
    MaiChainFailAt(failing);
    EXPECT_FALSE(MaiInitChain());

    std::vector<std::pair<int, MaiChainEvent>> expected;
    for (int i = 1; i < failing; ++i) expected.push_back({i, MaiChainEvent::Allocated});
    expected.push_back({failing, MaiChainEvent::Failed});
    for (int link : kFreeOrder)
      if (link < failing) expected.push_back({link, MaiChainEvent::Freed});
    EXPECT_EQ(expected, g_events);
    EXPECT_TRUE(NothingPresent());
  }
}

TEST_F(InitChainTest, ARealAllocationFailureStopsTheChainAndLeavesNothing) {
  // The application record comes first and from the native heap; the
  // print settings are the first block of the global allocator.
  tarn::KernelFailAllocations(0);
  EXPECT_FALSE(MaiInitChain());
  EXPECT_TRUE(NothingPresent());
  ASSERT_GE(g_events.size(), 2u);
  EXPECT_EQ((std::pair<int, MaiChainEvent>{2, MaiChainEvent::Failed}), g_events[1]);
}

TEST_F(InitChainTest, TheWholeChainThenTheCleanUpTwice) {
  ASSERT_TRUE(MaiInitChain());
  for (int i = 1; i <= kMaiChainLinks; ++i) EXPECT_TRUE(MaiChainLinkPresent(i)) << MaiChainLinkName(i);
  g_events.clear();
  MaiFreeChain();
  std::vector<std::pair<int, MaiChainEvent>> expected;
  for (int link : kFreeOrder) expected.push_back({link, MaiChainEvent::Freed});
  EXPECT_EQ(expected, g_events);
  EXPECT_TRUE(NothingPresent());
  g_events.clear();
  MaiFreeChain();
  EXPECT_TRUE(g_events.empty());
}

}  // namespace
