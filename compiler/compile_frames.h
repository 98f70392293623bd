// The guards of the compiler: a compile error unwinds to the nearest guard
// with its string id. Guards nest; CmpThrow with no guard running is fatal.
#pragma once

#include <utility>

#include "platform/kernel/catch_throw.h"

void CmpFramePush(CATCHBUF* frame);
void CmpFramePop();
[[noreturn]] void CmpThrow(int code);

// Runs work inside a guard: 0 when it returned, else the code thrown.
template <class F>
int CmpGuard(F&& work) {
  CATCHBUF frame;
  CmpFramePush(&frame);
  int code = Catch(frame, [&] {
    std::forward<F>(work)();
    CmpFramePop();
  });
  return code;
}
