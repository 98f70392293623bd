#include "compiler/compile_frames.h"

#include <vector>

namespace {
// The running guards, innermost last; a throw unlinks the guard it reaches.
std::vector<CATCHBUF*>& Frames() {
  static std::vector<CATCHBUF*> frames;
  return frames;
}
}  // namespace

void CmpFramePush(CATCHBUF* frame) { Frames().push_back(frame); }

void CmpFramePop() {
  if (!Frames().empty()) Frames().pop_back();
}

void CmpThrow(int code) {
  CATCHBUF* top = Frames().empty() ? nullptr : Frames().back();
  CmpFramePop();
  Throw(top, code);
}
