#include "model/catch_frame.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Each level guards the next and passes what reaches it on with its own
// mark added, as every dispatch level re-throws to the one above.
int Nest(int levels, int code, std::vector<int>& seen) {
  if (levels == 0) RunThrow(code);
  int got = RunGuarded([&] { Nest(levels - 1, code, seen); });
  seen.push_back(got);
  // With depth 2 and code 100 the inner level records 100 and throws 101, the outer one records
  // 101 and throws 102, so the caller's guard gets 100 + depth.
  if (got) RunThrow(got + 1);
  return 0;
}

TEST(CatchFrames, EachLevelSeesTheCodeOfTheLevelBelow) {
  for (int depth : {1, 2, 5, 30}) {
    std::vector<int> seen;
    int top = RunGuarded([&] { Nest(depth, 100, seen); });
    ASSERT_EQ(size_t(depth), seen.size());
    for (int i = 0; i < depth; ++i) EXPECT_EQ(100 + i, seen[i]) << depth;
    EXPECT_EQ(100 + depth, top);
    EXPECT_FALSE(RunInCatchFrame());
  }
}

TEST(CatchFrames, PushAndPopAroundGuardedWork) {
  CatchFrame outer, inner;
  EXPECT_FALSE(RunInCatchFrame());
  int code = Catch(*RunCatchFramePush(&outer), [&] {
    EXPECT_EQ(&outer, RunCatchFrameHead());
    int innerCode = Catch(*RunCatchFramePush(&inner), [&] {
      EXPECT_EQ(&outer, inner.link);
      // Popped while the guarded body still runs, so the head is outer again and the later throw
      // of -1 lands there.
      RunCatchFramePop();
    });
    EXPECT_EQ(0, innerCode);
    EXPECT_EQ(&outer, RunCatchFrameHead());
    RunThrow(-1);
  });
  EXPECT_EQ(-1, code);
  EXPECT_FALSE(RunInCatchFrame());
}

TEST(CatchFrames, AThrowPastTheEngineUnlinksItsFrames) {
  CATCHBUF loop;
  int code = Catch(loop, [&] { RunGuarded([&] { RunGuarded([&] { Throw(loop, 7); }); }); });
  EXPECT_EQ(7, code);
  EXPECT_EQ(nullptr, RunCatchFrameHead());
}

TEST(CatchFrames, WithNoFrameTheCodeGoesToTheTopLevelBuffer) {
  CATCHBUF loop;
  RunSetTopLevelCatch(&loop);
  int code = Catch(loop, [] { RunThrow(12); });
  RunSetTopLevelCatch(nullptr);
  EXPECT_EQ(12, code);
}

TEST(CatchFrames, CodesAreSixteenBitSigned) {
  EXPECT_EQ(-1, RunGuarded([] { RunThrow(0xFFFF); }));
  EXPECT_EQ(3629, RunGuarded([] { RunThrow(3629); }));
}

}  // namespace
