// The outline built-ins' way into an outline: the outline made current for
// the call, the previous one restored after, and handles from the
// application checked before they are used.
#pragma once

#include "model/item.h"
#include "model/outline.h"

// Runs f() with the outline current; R{} when the outline is not open.
template <class F>
auto LibInOutline(LONG outline, F f) -> decltype(f()) {
  if (outline <= 0 || outline > 0xFFFF) return decltype(f()){};
  return OutlCall(static_cast<WORD>(outline), f);
}

// The same for an item of the outline: R{} also for item 0 or a handle
// that names no item of it.
template <class F>
auto LibOnItem(LONG outline, LONG item, F f) -> decltype(f(HITEM{})) {
  using R = decltype(f(HITEM{}));
  return LibInOutline(outline, [&]() -> R {
    HITEM h = static_cast<HITEM>(item);
    if (!h || !ItemPtr(h)) return R{};
    return f(h);
  });
}
