/*
 * Drives Catch and Throw through plain, nested and misused calls. Catch runs a callable and
 * answers 0 when it returns, or the thrown code when Throw names its buffer. The buffer carries
 * the link between the two: a frame number that is valid only while its Catch runs, and a thrown
 * flag. CatchDepth shows whether the running frames are balanced again after each way out.
 */
#include "platform/kernel/catch_throw.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct Trace {
  std::vector<std::string>& log;
  std::string name;
  // Writes to a log that outlives the object, so the order of the entries shows the order in which
  // the frames were unwound.
  ~Trace() { log.push_back("~" + name); }
};

TEST(CatchThrow, CatchAnswersEachThrownCode) {
  CATCHBUF buf;
  EXPECT_EQ(Catch(buf, [] {}), 0);
  EXPECT_FALSE(buf.thrown);
  struct Case {
    int thrown;
    int caught;
  };
  // The code passes through a signed 16-bit value: 0x12345 keeps its low word 0x2345, and 0xFFFF
  // reads back as -1.
  const Case cases[] = {{1, 1},           {-1, -1},         {3622, 3622}, {0x7FFF, 0x7FFF},
                        {-32768, -32768}, {0x12345, 0x2345}, {0xFFFF, -1}};
  for (const Case& c : cases) {
    bool after_throw = false;
    EXPECT_EQ(Catch(buf, [&] {
                Throw(buf, c.thrown);
                after_throw = true;
              }),
              c.caught)
        << c.thrown;
    EXPECT_FALSE(after_throw);
    EXPECT_TRUE(buf.thrown);
  }
  // A throw of 0 answers 0 but is told apart by the buffer.
  EXPECT_EQ(Catch(buf, [&] { Throw(&buf, 0); }), 0);
  EXPECT_TRUE(buf.thrown);
  EXPECT_EQ(tarn::CatchDepth(), 0);
}

TEST(CatchThrow, ThrowToAnOuterFrameUnwindsTheInnerOneWithItsDestructors) {
  std::vector<std::string> log;
  CATCHBUF outer, inner;
  int code = Catch(outer, [&] {
    Trace a{log, "outer work"};
    int inner_code = Catch(inner, [&] {
      Trace b{log, "inner work"};
      EXPECT_EQ(tarn::CatchDepth(), 2);
      Throw(outer, 42);
    });
    log.push_back("inner handler " + std::to_string(inner_code));  // never reached
  });
  EXPECT_EQ(code, 42);
  EXPECT_EQ(log, (std::vector<std::string>{"~inner work", "~outer work"}));
  EXPECT_EQ(tarn::CatchDepth(), 0);
  // Both buffers must be back at frame 0, the inner one too, although its Catch was left by
  // unwinding and not by a return.
  EXPECT_EQ(inner.frame, 0u);
  EXPECT_EQ(outer.frame, 0u);
}

TEST(CatchThrow, HandlerPassesTheCodeOn) {
  CATCHBUF outer, inner;
  std::vector<int> seen;
  int code = Catch(outer, [&] {
    // Throw runs here after the inner Catch has returned, so only the outer frame is left to
    // receive 7 + 1 = 8.
    if (int c = Catch(inner, [&] { Throw(inner, 7); })) {
      seen.push_back(c);
      Throw(outer, c + 1);
    }
  });
  EXPECT_EQ(seen, std::vector<int>{7});
  EXPECT_EQ(code, 8);
}

TEST(CatchThrow, NestedCatchOnOneBufferReachesTheInnermostThenTheOuter) {
  CATCHBUF buf;
  // Starts at a value that neither throw uses, so a 1 can only come from the inner Catch.
  int inner = -100, outer = Catch(buf, [&] {
    inner = Catch(buf, [&] { Throw(buf, 1); });
    Throw(buf, 2);  // the outer Catch is the buffer's frame again
  });
  EXPECT_EQ(inner, 1);
  EXPECT_EQ(outer, 2);
}

TEST(CatchThrow, OrdinaryExceptionHandlersLetAThrowPass) {
  CATCHBUF buf;
  bool swallowed = false;
  int code = Catch(buf, [&] {
    try {
      Throw(buf, 5);
    } catch (const std::exception&) {
      swallowed = true;
    }
  });
  EXPECT_EQ(code, 5);
  EXPECT_FALSE(swallowed);
  // And a C++ exception is not a Throw: it passes through Catch.
  EXPECT_THROW(Catch(buf, [] { throw std::runtime_error("x"); }), std::runtime_error);
  EXPECT_EQ(tarn::CatchDepth(), 0);
}

TEST(CatchThrow, ThrowHeldAtALibraryBoundaryIsRaisedAfterwards) {
  CATCHBUF buf;
  int library_calls_finished = 0;
  int code = Catch(buf, [&] {
    // HoldThrow stops the throw and keeps its target and code in held, which lets the code after
    // it finish. RaiseHeld then resumes the throw, and it must happen while the outer Catch still
    // runs.
    tarn::HeldThrow held;
    // The callback runs inside the library; its throw is held there.
    bool was_held = tarn::HoldThrow(held, [&] { Throw(buf, 99); });
    EXPECT_TRUE(was_held);
    EXPECT_EQ(held.code(), 99);
    ++library_calls_finished;
    tarn::RaiseHeld(held);
    ADD_FAILURE() << "RaiseHeld returned";
  });
  EXPECT_EQ(code, 99);
  EXPECT_EQ(library_calls_finished, 1);

  tarn::HeldThrow none;
  EXPECT_FALSE(tarn::HoldThrow(none, [] {}));
  tarn::RaiseHeld(none);  // nothing held: returns
}

using CatchThrowDeathTest = ::testing::Test;

TEST_F(CatchThrowDeathTest, ThrowToAFrameThatIsNoLongerActiveIsFatal) {
  // In this style the child process runs the test binary anew up to the death test instead of
  // continuing from a bare fork.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  CATCHBUF never;
  EXPECT_DEATH(Throw(never, 1), "Throw: no Catch is running");
  CATCHBUF done;
  Catch(done, [] {});
  EXPECT_DEATH(Throw(done, 1), "Throw: no Catch is running");
  // A copy of a buffer whose Catch has returned names a dead frame.
  CATCHBUF copy;
  // The copy is taken while Catch runs, so it keeps a live frame number. When Catch returns, done
  // is cleared but copy is not, hence a different message from the one for a buffer with no frame.
  Catch(done, [&] { copy = done; });
  EXPECT_DEATH(Throw(copy, 1), "Throw: the Catch of this catch buffer has already returned");
  tarn::HeldThrow held;
  Catch(done, [&] { tarn::HoldThrow(held, [&] { Throw(done, 3); }); });
  EXPECT_DEATH(tarn::RaiseHeld(held), "already returned");
  EXPECT_DEATH(Throw(static_cast<const CATCHBUF*>(nullptr), 1), "null catch buffer");
}

}  // namespace
