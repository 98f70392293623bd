#include "windows/run_hooks.h"

namespace {
WndRunHooks hooks{};
}

void WndSetRunHooks(const WndRunHooks* h) { hooks = h ? *h : WndRunHooks{}; }
const WndRunHooks& WndGetRunHooks() { return hooks; }
