#include "model/catch_frame.h"

namespace {
CatchFrame* head = nullptr;
const CATCHBUF* topLevel = nullptr;
}  // namespace

LPCATCHBUF RunCatchFramePush(CatchFrame* frame) {
  frame->link = head;
  head = frame;
  return &frame->buf;
}

void RunCatchFramePop() {
  if (head) head = head->link;
}

void RunThrow(int code) {
  CatchFrame* top = head;
  if (!top) Throw(topLevel, code);
  head = top->link;
  Throw(top->buf, code);
}

BOOL RunInCatchFrame() { return head != nullptr; }
CatchFrame* RunCatchFrameHead() { return head; }
void RunSetTopLevelCatch(const CATCHBUF* buf) { topLevel = buf; }

// Normal end and the engine's throws leave the head at the link already;
// a foreign throw unwinding past the frame leaves it on the stack.
CatchFrameScope::~CatchFrameScope() { head = frame_.link; }
