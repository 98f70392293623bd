// Catch frames: guards pushed on one linked stack around guarded work; a
// failure throws a numeric code to the top frame, and each guard either
// absorbs the code or passes it on to the next frame with RunThrow.
//
// The guard pattern, with the platform's Catch taking the work as a callable:
//     CatchFrame frame;
//     if (int code = Catch(*RunCatchFramePush(&frame), [&] { work(); RunCatchFramePop(); })) {
//       undo own state; then absorb the code or RunThrow(code);
//     }
// RunGuarded does the same and also unlinks the frame when a throw that is
// not the engine's (a throw to the main loop's buffer) passes through.
#pragma once

#include "platform/kernel/catch_throw.h"
#include "platform/kernel/wintypes.h"

struct CatchFrame {
  CATCHBUF buf;
  CatchFrame* link = nullptr;  // the frame pushed before this one
};

// Links the record on top and answers its buffer for Catch.
LPCATCHBUF RunCatchFramePush(CatchFrame* frame);
// Unlinks the top frame after its guarded work ended normally.
void RunCatchFramePop();
// Unlinks the top frame and throws code to it. With no frame on the stack
// the code goes to the top-level buffer (the main loop's); with none of
// those either the throw is the kernel's fatal error.
[[noreturn]] void RunThrow(int code);
BOOL RunInCatchFrame();
// The most recently pushed frame, null when none.
CatchFrame* RunCatchFrameHead();

// The buffer a throw with no engine frame reaches (the main loop's).
void RunSetTopLevelCatch(const CATCHBUF* buf);

// Restores the frame head on every way out of a guarded call.
class CatchFrameScope {
 public:
  explicit CatchFrameScope(CatchFrame& frame) : frame_(frame) {}
  ~CatchFrameScope();
  CatchFrameScope(const CatchFrameScope&) = delete;
  CatchFrameScope& operator=(const CatchFrameScope&) = delete;

 private:
  CatchFrame& frame_;
};

// Runs work under a frame of its own: 0 when it ended normally, else the
// code thrown to the frame (already unlinked).
template <class F>
int RunGuarded(F&& work) {
  CatchFrame frame;
  CatchFrameScope scope(frame);
  return Catch(*RunCatchFramePush(&frame), [&] {
    work();
    RunCatchFramePop();
  });
}

// Runs work; a throw on its way out runs undo and then goes on to where it
// was thrown. With an engine frame outside this costs no frame of its own
// (the outer frame is where the code would be passed on to); with none, a
// frame takes the code and throws it on, as RunGuarded's callers do.
template <class W, class U>
void RunPassingThrough(W&& work, U&& undo) {
  if (!RunInCatchFrame()) {
    if (int code = RunGuarded(work)) {
      undo();
      RunThrow(code);
    }
    return;
  }
  try {
    work();
  } catch (const tarn::CatchSignal&) {
    undo();
    throw;
  }
}
