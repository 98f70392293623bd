/*
 * Keeps the installed hook table and fills in design preferences, starting from defaults that the
 * hook may change.
 */
#include "windows/run_hooks.h"

namespace {
WndRunHooks hooks{};
}

void WndSetRunHooks(const WndRunHooks* h) { hooks = h ? *h : WndRunHooks{}; }
const WndRunHooks& WndGetRunHooks() { return hooks; }

WndDesignPrefs WndGetDesignPrefs() {
  WndDesignPrefs p{FALSE, FALSE, TRUE, 0, 0};
  if (hooks.designPrefs) hooks.designPrefs(&p);
  return p;
}
