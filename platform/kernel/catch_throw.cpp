/*
 * Tracks running Catch calls as a stack of unique frame numbers. CatchScope pushes a frame and
 * writes it to the buffer; Throw raises a signal with the buffer's frame, after Raise has checked
 * that it is still on the stack.
 */
#include "platform/kernel/catch_throw.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace tarn {
namespace {

struct CatchState {
  uint64_t next = 1;
  std::vector<uint64_t> running;  // frames of the Catch calls now running, innermost last
};

CatchState& state() {
  static CatchState* s = new CatchState;  // never destroyed: usable during static teardown
  return *s;
}

[[noreturn]] void DeadFrame(const char* what) {
  std::fprintf(stderr, "Throw: %s\n", what);
  std::fflush(stderr);
  std::abort();
}

bool Running(uint64_t frame) {
  const auto& r = state().running;
  for (auto it = r.rbegin(); it != r.rend(); ++it)
    if (*it == frame) return true;
  return false;
}

[[noreturn]] void Raise(const CatchSignal& s) {
  if (s.frame == 0) DeadFrame("no Catch is running on this catch buffer");
  if (!Running(s.frame)) DeadFrame("the Catch of this catch buffer has already returned");
  throw s;
}

}  // namespace

// The buffer's previous frame is saved, so nested Catch calls on one buffer restore the outer one
// when they end.
CatchScope::CatchScope(CATCHBUF& buf) : buf_(buf), frame_(state().next++), saved_(buf.frame) {
  state().running.push_back(frame_);
  buf_.frame = frame_;
}

CatchScope::~CatchScope() {
  auto& r = state().running;
  if (!r.empty() && r.back() == frame_) r.pop_back();
  buf_.frame = saved_;
}

int CatchDepth() { return static_cast<int>(state().running.size()); }

void RaiseHeld(HeldThrow& held) {
  if (!held.held_) return;
  // Cleared first, because Raise does not return.
  held.held_ = false;
  Raise(held.signal_);
}

}  // namespace tarn

void Throw(const CATCHBUF& buf, int code) {
  // The cast keeps 16 signed bits: 65535 arrives as -1.
  tarn::Raise(tarn::CatchSignal{buf.frame, static_cast<int16_t>(code)});
}

void Throw(const CATCHBUF* buf, int code) {
  if (!buf) tarn::DeadFrame("null catch buffer");
  Throw(*buf, code);
}
