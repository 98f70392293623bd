// Routine tables: a lower layer declares a record of routines that a higher
// layer installs at start-up; each entry left null keeps the lower layer's
// least answer.
#pragma once

template <class F>
void TakeRoutine(F& slot, F from, F least) {
  slot = from ? from : least;
}
